/*
 * Lists the bodies of the current chart in sorted order, in the text box and on the output.
 * EnterSortAllRows fills the shared result list while channel 6 is open, SortResultList then
 * orders it, and the rows are read back through listOrder. Bodies without data are gathered on the
 * way and named in a last line.
 */
#include "techniques/sort_all.h"

#include <string>

#include "common/basic.h"
#include "engine/apparent_place.h"
#include "engine/borrowed_global.h"
#include "engine/body_count.h"
#include "engine/chart.h"
#include "engine/coordinate_tables.h"
#include "engine/state.h"
#include "interaction/end_of_output.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/page_header.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/tables.h"
#include "chart/chart_listing.h"

namespace tavix {

namespace {

// Enters the rows the chart filled, and the four further minor bodies computed from channel 6;
// the bodies beyond their data are returned for the OUT OF RANGE line.
BodySet<106> EnterSortAllRows() {
  // The rows are built with a comma for the degree sign.
  const BorrowedGlobal comma(degreeSign, ",");
  listCount = 0;
  BodySet<106> leftOut;
  // A body up to Vesta that was not computed is reported only if its data are lacking; a later one
  // is passed over without a word.
  for (int b = 1; b <= kMidheavenBody; ++b) {
    if (b == kWorkBody) continue;
    if (computedBodies.Test(b))
      AddSortEntry(b, positionTable(b, kApparentLongitude));
    else if (b <= kVesta)
      leftOut.Set(b, !BodyAvailable(b));
  }
  // These bodies are computed here, so computedBodies can be asked about them only after
  // ComputeBody has run.
  for (int b = kFirstFurtherBody; b <= kLastBody; ++b) {
    if (BodyAvailable(b)) {
      int body = b;
      ComputeBody(body);
    }
    if (BodyAvailable(b) && computedBodies.Test(b))
      AddSortEntry(b, positionTable(b, kApparentLongitude));
    else
      leftOut.Set(b);
  }
  return leftOut;
}

}  // namespace

void SortAllBodies() {
  chartKind = kOtherChart;
  if (!centaursFlag) return;
  if (BodyAvailable(92)) {
    OpenDataChannel(6);
    const BodySet<106> leftOut = EnterSortAllRows();
    // Closed before cancelFlag is looked at, so that a cancelled listing leaves no channel open.
    CloseDataChannel(6);
    if (!cancelFlag) {
      PrintPageHeader("   SORT ALL");
      SortResultList();
      textBoxModeFlag = true;
      controls.rtb.SetText("");
      controls.rtb.SetVisible(true);
      controls.rtb.SetForeColour(kLightGrey);
      AppendListingText(controls.rtb, Space(13) + "Lon       Lat     Dec           Hdis   Yrs    i      range\n",
                        kLightGrey);
      for (int i = 1; i <= listCount; ++i) {
        // listOrder holds body numbers, which lead to the name, the colour and the text of the row
        // alike.
        const int b = listOrder(i);
        SetObjectColour(b);
        const std::string line = bodyNames(b) + "= " + listLines(b);
        AppendListingText(controls.rtb, line + "\n", richTextColour);
        PrintAt(line, 6);
        NewLines(1);
      }
      SetColour(kLightGrey);
      if (const std::string outOfRange = OutOfRangeText(leftOut); !outOfRange.empty()) {
        AppendListingText(controls.rtb, outOfRange + "\n", kLightGrey);
        PrintAt(outOfRange, 0);
        NewLines(1);
      }
    }
  }
  EndListing();
}

}  // namespace tavix
