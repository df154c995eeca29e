/*
 * Reduced bodies become display texts and, for listed chart kinds, entries in a shared result list
 * that is sorted and printed to the text box. The engine drives this through the pointers set by
 * InstallChartListing: BodyReduced enters bodies as they arrive, and the last one leads to
 * FinishChartListing. Keys, order and names sit in parallel arrays counted by listCount, which is
 * not reset here, so a new list needs it cleared beforehand. Rows are assembled in the shared
 * lineBuffer, then copied to the box.
 */
#include "chart/chart_listing.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/body_sets.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/engine_client.h"
#include "engine/kepler.h"
#include "engine/stars.h"
#include "engine/state.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/position_texts.h"
#include "chart/state.h"

namespace tavix {

namespace {


// The texts of a reduced body, and its entry in the listing of a listed chart: Mercury brings
// the Sun with it, and the last body of the chart closes the listing.
void BodyReduced(int body) {
  MakePositionTexts(body);
  if (chartKind >= kRadixChart && chartKind <= 7 && body != 2) {
    if (body == 3) {
      AddSortEntry(2, positionTable(kSun, kApparentLongitude));
      AddSortEntry(3, positionTable(kMercury, kApparentLongitude));
    } else if (bodySelected.Test(body)) {
      AddSortEntry(body, positionTable(body, kApparentLongitude));
    }
    // Comes after the entry above, because the list is sorted and printed at once and a later
    // entry would miss it.
    if (body == bodyCount) FinishChartListing();
  }
}

}  // namespace

void InstallChartListing() {
  engineClient.bodyReduced = &BodyReduced;
  engineClient.chartListingDue = &FinishChartListing;
  engineClient.computeAngles = &ComputeAngles;
}

void FinishChartListing() {
  // Must precede the loop, which reads chart points that ComputeAngles fills.
  ComputeAngles();
  for (int k = 98; k <= 102; ++k) {
    // Moves k itself past hidden points, possibly beyond 102, hence the second range test.
    NextShownObject(listBodyLimit, k);
    if (k > 102) break;
    AddSortEntry(k, Norm360(positionTable(k, kApparentLongitude)));
  }
  SortResultList();
  for (int i = 1; i <= listCount; ++i) {
    PrintPositionRow(i, listOrder(i));
    NewLines(1);
  }
  // The bodies of the selection that the chart's date puts beyond their data: named on one line.
  if (const std::string outOfRange = OutOfRangeText(); !outOfRange.empty() && listCount > 0) {
    // An empty list prints no first row, so the box was never cleared for this chart and the note
    // is left out too.
    PrintAt(outOfRange, 0);
    AppendListingText(controls.rtb, "\n" + Left(lineBuffer, 78) + "\n", kLightGrey);
    NewLines(1);
  }
}

int NextShownBody(int b) {
  NextShownObject(listBodyLimit, b);
  if (b == kWorkBody) {
    // The node may itself be hidden, so the walk is resumed from there rather than returning it
    // directly.
    b = kNodeBody;
    NextShownObject(listBodyLimit, b);
  }
  return b;
}

std::string OutOfRangeText() { return OutOfRangeText(unavailableBodies); }

std::string OutOfRangeText(const BodySet<106>& bodies) {
  if (bodies == BodySet<106>()) return std::string();
  return Left("    OUT OF RANGE: " + BodyRunsText(bodies), 78);
}

void NextListedBody(int& b) {
  // Restarting at b + 1 keeps the walk from stopping again at a shown body that was not computed.
  for (b = NextShownBody(b); b <= kMidheavenBody && !computedBodies.Test(b);
       b = NextShownBody(b + 1)) {
  }
}

void AddSortEntry(int body, double value) {
  // The list holds 13,000 entries; nothing is written past them.
  if (listCount >= listKeys.upper) return;
  listCount += 1;
  std::int32_t key;
  if (harmonicFactor > 0) {
    const double L = Norm360(value + chartConstants(kDisplayOffset));
    const double x = L / 30.0;
    // The fraction of a sign times 300,000 is the degree within the sign times 10,000: 95.5 with
    // no offset gives 3.18333, then 55,000 for 5.5 degrees. Bodies thus sort together whatever
    // their sign.
    key = static_cast<std::int32_t>(RoundWithin((x - std::trunc(x)) * 300000.0, INT32_MIN, INT32_MAX));
  } else {
    key = static_cast<std::int32_t>(RoundWithin(value * 10000.0, INT32_MIN, INT32_MAX));
  }
  listKeys(listCount) = key;
  listOrder(listCount) = body;
  sortNames(listCount) = (body >= 1 && body <= bodyNames.upper) ? bodyNames(body) : std::string();
  // A code without a text line still keeps its key and place in the list.
  if (body < 0 || body > listLines.upper) return;
  std::string longText;
  FormatZodiac(0, value, 0, signNumber, longText, workString2);
  CompactZodiac();
  listLines(body) = workString2;
  if (menuCommand == kSortAllCommand && body != 107) {
    // Codes above 107 share work slot 97, so its positions must belong to this entry when it is
    // added.
    const int k = body > 107 ? 97 : body;
    std::string row = workString2 + " " + motionLabels(motionCodeTable(k)) + "  ";
    std::string t;
    FormatLatitude(positionTable(k, kEclipticLatitude), 0, t);
    row += t + "   ";
    FormatLatitude(positionTable(k, kDeclination), 0, t);
    row += t + "   ";
    std::string abbreviation;
    ConstellationOf(positionTable(k, kRightAscension), positionTable(k, kDeclination),
                    abbreviation);
    row += abbreviation;
    if ((body >= 1 && body <= kVesta) || body > kMidheavenBody) {
      // Has to run before the elements are read below; the angles and other chart points skip this
      // block, having no orbit.
      CompleteElements(k);
      const double a = elementsTable(k, 1), e = elementsTable(k, 3);
      FormatFixed(helioPositionTable(k, 3), 3, 1, 0, t);
      row += "   " + t + " ";
      FormatFixed(SortAllPeriod(a), 4, 0, 0, t);
      row += t + " ";
      FormatFixed(elementsTable(k, 5) / kDeg, 3, 1, 0, t);
      row += t;
      // Perihelion and aphelion distances, rounded down to whole AU: a = 39.5 and e = 0.25 give 29
      // and 49.
      if (body > 9)
        row += "  " + IntText(static_cast<long>(TruncWithin(std::floor(a * (1 - e)), LONG_MIN, LONG_MAX)), 4) + "->" +
               IntText(static_cast<long>(TruncWithin(std::floor(a * (1 + e)), LONG_MIN, LONG_MAX)), 4);
    }
    listLines(body) = row;
  }
}

// For a = 4 the power is 8 and the result about 7.978.
double SortAllPeriod(double semiMajorAxis) { return std::pow(semiMajorAxis, 1.5) / siderealRate; }

void PrintPositionRow(int row, int body) {
  if (row == 1) {
    // Only row 1 clears the box and writes the headings, so a listing has to start there.
    textBoxModeFlag = true;
    controls.rtb.SetText("");
    controls.rtb.SetVisible(true);
    controls.rtb.SetForeColour(kLightGrey);
    if ((chartKind == kSolarReturnChart || chartKind == kComparisonChart) && !chartClearedFlag) {
      PrintAt("Radix", 28);
      if (!siderealFlag) {
        std::string t;
        FormatSexagesimal(360, 1, chartConstants(kDisplayOffset), 0, t);
        PrintAt("p=" + Trim(t), 43);
      } else {
        PrintAt("Transit", 44);
      }
    } else {
      PrintAt("Lat", 46);
      PrintAt("Dec", 56);
    }
    // The line buffer holds the degree sign of the file (176); the box shows the listing's own.
    std::string head = Left(lineBuffer, 78);
    for (char& c : head)
      if (CharCode(c) == 176) c = degreeSign[0];
    AppendListingText(controls.rtb, head + "\n\n", kLightGrey);
    NewLines(1);
  }
  SetObjectColour(body);
  const std::string name = (body >= 1 && body <= bodyNames.upper) ? bodyNames(body) : std::string();
  PrintAt(name + "  =  ", 12);
  std::string t;
  if ((chartKind == kSolarReturnChart || chartKind == kComparisonChart) && radixDayNumber != 0) {
    double radixLongitude = radixTable(body, kApparentLongitude);
    if (siderealFlag) radixLongitude += radixZodiacOffset;
    const double offset = chartConstants(kDisplayOffset);
    // The radix longitude already carries its own zodiac offset where needed, so the current
    // chart's display offset is set to zero for this conversion and restored before anything else
    // uses it.
    chartConstants(kDisplayOffset) = 0;
    const std::string longText = ZodiacTextsOf(radixLongitude).longText;
    chartConstants(kDisplayOffset) = offset;
    PrintAt(longText, 28);
    PrintAt(positionTextTable(body), 45);
  } else {
    PrintAt(positionTextTable(body), 28);
    // With a column given, the text goes straight into the line; t is not read afterwards.
    FormatLatitude(positionTable(body, kEclipticLatitude), 47, t);
    FormatLatitude(positionTable(body, kDeclination), 57, t);
  }
  AppendListingText(controls.rtb, Right(lineBuffer, 78) + "\n", richTextColour);
  // Back to grey so that this body's colour does not carry over into later text.
  richTextColour = kLightGrey;
  SetColour(kLightGrey);
}

}  // namespace tavix
