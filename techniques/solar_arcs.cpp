/*
 * Lists the ages at which one body, moved by the solar arc, completes an aspect to another, with
 * the converse age beside the direct one. ChooseSolarArcs recomputes the radix and runs
 * ListSolarArcs for three ranges of first bodies. CollectSolarArcs fills the shared result list
 * from chartLongitudes and sorts it, and ListSolarArcs prints it. A direct entry n has its
 * converse twin at n + kConverseOffset, and both halves must be written together.
 */
#include "techniques/solar_arcs.h"

#include <cmath>
#include <string>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/body_sets.h"
#include "engine/chart.h"
#include "engine/solar_arc_keys.h"
#include "engine/state.h"
#include "interaction/chart_state.h"
#include "interaction/dialog_kit.h"
#include "interaction/end_of_output.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/page_header.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/chart_listing.h"
#include "chart/state.h"

namespace tavix {

namespace {

// Entries 6001.. hold the converse directions.
constexpr int kConverseOffset = 6000;

// Ages in years are kept as keys of ten-thousandths of a year.
constexpr double kKeyScale = 10000.0;

std::string Name4(int body) { return Left(bodyNames(body), 4); }

// The days of solar motion are read as years of life, one for one: 12.34567 days become the key
// 123457, shown as 12.35 years.
std::int32_t AgeKey(double days) { return static_cast<std::int32_t>(std::lround(days * kKeyScale)); }

// "Mon dd yyyy" of the radix plus an age in years.
std::string AgeDate(double years) {
  std::uint8_t day, month;
  std::int32_t year;
  DayNumberToDate(radixDayNumber + years * tropicalYear, day, month, year);
  const std::string monthName = month >= 1 && month <= 12 ? monthNames(month) : std::string();
  return Left(monthName, 3) + " " + IntText(day, 2) + " " + std::to_string(year) +
         CalendarMark(radixDayNumber + years * tropicalYear);
}

}  // namespace

void ChooseSolarArcs() {
  limitingAspect = ChooseLimitingAspect("SOLAR|ARCS");
  if (limitingAspect == 7 || limitingAspect == 0) return;
  RecomputeRadix();
  ListSolarArcs(2, 2, limitingAspect);
  ListSolarArcs(1, 1, limitingAspect);
  ListSolarArcs(3, 10, limitingAspect);
}

// Pairs body i of first..last with the shown bodies after it, so no pair comes twice. Bodies
// without a computed position are skipped and reported through leftOut, which may be null.
int CollectSolarArcs(int first, int last, int L, BodySet<106>* leftOut) {
  BodySet<106> missing;
  int n = 0;
  for (int i = first; i <= last; ++i) {
    NextShownObject(listBodyLimit, i);
    if (i > last || (i >= 79 && i <= 97)) break;
    if (!computedBodies.Test(i)) {
      missing.Set(i);
      continue;
    }
    for (int j = i + 1; j <= 102; ++j) {
      NextShownObject(listBodyLimit, j);
      if (j > 102 || (j > bodyCount && j < 98)) break;
      if (!computedBodies.Test(j)) {
        missing.Set(j);
        continue;
      }
      const double d0 = Norm360(chartLongitudes(j) - chartLongitudes(i));
      const double d = d0 <= 180 ? d0 : 360 - d0;
      for (int a = 1; a <= L; ++a) {
        // The cap keeps direct entries out of the converse half, which starts just above 6000.
        if (n >= kConverseOffset) {
          if (leftOut) *leftOut = missing;
          return n;
        }
        const double A = aspectTable(a, 1) / 100.0;
        const float x = static_cast<float>(d - A);
        const double arc = std::fabs(x);
        // The two are computed separately because the Sun's speed varies, so the same arc takes a
        // different time after birth than before it.
        const double direct = SolarArcToDays(arc), converse = std::fabs(SolarArcToDays(-arc));
        // No age can be given for this arc, so no entry is made and body 2 goes into the note on
        // missing data.
        if (!std::isfinite(direct) || !std::isfinite(converse)) {
          missing.Set(2);
          continue;
        }
        ++n;
        listOrder(n) = n;
        const std::string code = " " + aspectCodes(a) + " ";
        listKeys(n) = AgeKey(direct);
        listKeys(n + kConverseOffset) = AgeKey(converse);
        // The body behind the aspect point is the one that reaches it by a direct arc.
        if ((x < 0 && d0 < 180) || (x >= 0 && d0 >= 180)) {
          // Example: i at 10 and j at 95 degrees, aspect 90. d is 85 and x is -5, so j moves 5
          // degrees on to 100 and is named first. With j at 105, x is +5 and i is named first. The
          // converse text swaps the names.
          listLines(n) = " " + Name4(j) + code + Name4(i) + " ";
          listLines(n + kConverseOffset) = "c" + Name4(i) + code + Name4(j) + " ";
        } else {
          listLines(n) = " " + Name4(i) + code + Name4(j) + " ";
          listLines(n + kConverseOffset) = "c" + Name4(j) + code + Name4(i) + " ";
        }
      }
    }
  }
  listCount = n;
  SortResultList();
  if (leftOut) *leftOut = missing;
  return n;
}

void ListSolarArcs(int first, int last, int L) {
  ComputeAngles();
  if (cancelFlag) return;
  PrintPageHeader("   SolARCS");
  BodySet<106> leftOut;
  const int n = CollectSolarArcs(first, last, L, &leftOut);
  textBoxModeFlag = true;
  controls.tb.SetVisible(true);
  controls.tb.SetText("\r\n");
  controls.tb.SetScrolling(true);
  // An empty list still gets a maximum of 1.
  controls.pb.SetMaximum(n > 0 ? n : 1);
  controls.pb.SetValue(0);
  controls.pb.SetVisible(true);
  NewLines(1);
  for (int r = 1; r <= n; ++r) {
    controls.pb.SetValue(r);
    ++lineCount;
    // The sort puts the direct keys themselves in order, so they are read by rank r. Texts and
    // converse keys stay where they were collected and are reached through e; mixing the two
    // indices would pair an age with the wrong aspect.
    const int e = listOrder(r);
    const double y = listKeys(r) / kKeyScale;
    const double yc = listKeys(e + kConverseOffset) / kKeyScale;
    // Lines with aspect 1 are coloured, except in the run whose last body is 2. The colour is set
    // back after the row.
    if (last != 2 && InStr(listLines(e), aspectCodes(1)) > 0) SetColour(kCyan);
    PrintAt(Fixed(y, 6, 2) + listLines(e), 2);
    PrintAt(AgeDate(y), 24);
    PrintAt(Fixed(yc, 6, 2) + listLines(e + kConverseOffset), 42);
    PrintAt(AgeDate(yc), 64);
    SetColour(kLightGrey);
    controls.tb.AppendText(Left(lineBuffer, 78) + "\r\n");
    NewLines(1);
  }
  // With the chart's other bodies beyond their data, as the Radix names them.
  for (int b = 1; b <= kLastBody; ++b)
    if (unavailableBodies.Test(b)) leftOut.Set(b);
  if (const std::string note = OutOfRangeText(leftOut); !note.empty()) {
    PrintAt(note, 0);
    controls.tb.AppendText(Left(lineBuffer, 78) + "\r\n");
    NewLines(1);
  }
  EndListing();
  textBoxModeFlag = false;
}

}  // namespace tavix
