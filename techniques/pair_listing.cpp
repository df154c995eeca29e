/*
 * Measures the shown bodies pair by pair and prints the results two pairs to a line, while the
 * same values fill one row each of a page control. AspectOfPair works a pair out from the
 * position, elements and aspect tables; ListAspectarian walks the pairs, formats each result and
 * handles the display state. The control is cleared and shown first, and hidden again only after
 * EndListing returns.
 */
#include "techniques/pair_listing.h"

#include <cmath>
#include <string>
#include <vector>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/body_sets.h"
#include "engine/chart.h"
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

AspectPair AspectOfPair(int i, int j) {
  AspectPair p;
  p.first = i;
  p.second = j;
  double d = Norm360(positionTable(i, kApparentLongitude) - positionTable(j, kApparentLongitude));
  // Up to here d is how far i stands ahead of j. When j has the smaller axis the direction is
  // turned round, so that d still counts from the slower body to the faster.
  if (j < 97 && elementsTable(j, 1) < elementsTable(i, 1)) d = 360 - d;
  p.phase = static_cast<int>(d / 45) + 1;
  // A turned 0 becomes 360, and 360 / 45 + 1 = 9, hence the cap. The phase must be taken before d
  // is folded: 350 gives phase 8 but a distance of 10.
  if (p.phase > 8) p.phase = 8;
  if (d > 180) d = 360 - d;
  p.distance = d;
  p.trueDistance = AngularSeparation(i, j);
  // The search stops at the first fit in table order, so where orbs overlap the earlier row wins,
  // even if a later angle is nearer.
  for (int a = 1; a <= 28; ++a) {
    const double A = aspectTable(a, 1) / 100.0, W = aspectTable(a, 2) / 100.0;
    if (A - W < d && d < A + W) {
      p.aspect = a;
      p.orb = std::fabs(d - A);
      break;
    }
  }
  // Signs are dropped, so bodies on opposite sides of the equator also count: +20.5 and -20.1
  // differ by 0.4 degrees, which gives 24 minutes.
  const double parallel = std::fabs(std::fabs(positionTable(i, kDeclination)) -
                                    std::fabs(positionTable(j, kDeclination)));
  if (parallel < 1) {
    p.parallel = true;
    p.parallelMinutes = parallel * 60;
  }
  return p;
}

void ListAspectarian() {
  textBoxModeFlag = true;
  platform::Control& page = controls.SV[1];
  page.ClearRows();
  page.SetVisible(true);
  listKind = 1;
  degreeSign = ",";
  PrintPageHeader("  ASPECTAR");
  const std::string heading = "F  true   dist   Aspect";
  PrintAt(heading, 11);
  PrintAt(heading, 50);
  NewLines(2);
  lineCount = 0;
  // Bodies the chart's date puts beyond their data have no position: they are left out.
  const BodySet<106> missing = unavailableBodies;
  const int n = listBodyLimit + 3;
  controls.pb.SetValue(0);
  controls.pb.SetMaximum(n * (n - 1) / 2);
  controls.pb.SetVisible(true);
  for (int i = 1; i <= 102 && !cancelFlag; ++i) {
    NextListedBody(i);
    // NextListedBody can carry the index past the last body, so the bound is tested again before
    // the index is used.
    if (i > 102) break;
    for (int j = i + 1; j <= 102; ++j) {
      NextListedBody(j);
      if (j > 102) break;
      ++lineCount;
      controls.pb.SetValue(lineCount);
      const int c = lineCount % 2 == 1 ? 0 : 39;
      PrintAt(columnBar + Left(bodyNames(i), 3) + "/" + Left(bodyNames(j), 3), c + 1);
      const AspectPair p = AspectOfPair(i, j);
      std::vector<std::string> row = {Trim(bodyNames(i)), Trim(bodyNames(j)), std::to_string(p.phase)};
      PrintAt(std::to_string(p.phase), c + 11);
      std::string t;
      FormatFixed(p.trueDistance, 3, 2, 0, t);
      PrintAt(t, c + 13);
      row.push_back(Trim(t));
      FormatFixed(p.distance, 3, 1, 0, t);
      PrintAt(t, c + 20);
      row.push_back(Trim(t));
      if (p.aspect > 0) {
        FormatAngleDM(360, p.orb, 0, 0, t);
        row.push_back(aspectCodes(p.aspect));
        row.push_back(Trim(t));
        PrintAt(aspectCodes(p.aspect) + " " + Trim(t), c + 27);
      } else {
        row.push_back("");
        row.push_back("");
      }
      if (p.parallel) {
        const std::string minutes = Fixed(p.parallelMinutes, 2, 0) + "'";
        row.push_back(minutes);
        PrintAt("*" + minutes, c + 36);
      } else {
        row.push_back("");
      }
      // Only the right-hand pair ends the line; after an odd number of pairs the line is still
      // open, and the note below has to close it first.
      if (c == 39) NewLines(1);
      page.AddRow(row);
    }
  }
  const std::string note = OutOfRangeText(missing);
  if (!note.empty()) {
    if (lineCount % 2 == 1) NewLines(1);
    PrintAt(note, 0);
    NewLines(1);
    page.AddRow({Trim(note)});
  }
  controls.pb.SetVisible(false);
  EndListing();
  // The page's own button goes with it.
  controls.cmdSave.SetVisible(false);
  page.SetVisible(false);
  page.ClearRows();
  listKind = 0;
}

}  // namespace tavix
