#include "techniques/lunar_return.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/borrowed_global.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/lunar_theory.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "engine/calendar.h"
#include "interaction/chart_state.h"
#include "interaction/end_of_output.h"
#include "interaction/entry_dialogs.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/page_header.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/tables.h"
#include "techniques/return_crossings.h"
#include "chart/state.h"

namespace tavix {

namespace {

// One row every two hours.
constexpr double kRowStep = 1.0 / 12.0;


}  // namespace

double FindLunarReturn(double target, double T) {
  dayNumber = T * 36525 + kJ2000 - chartConstants(kDeltaT);
  for (int k = 0; k < 50; ++k) {
    ComputeChart(2, 2);
    const double d = SignedAngle(target, positionTable(kMoon, kApparentLongitude));
    dayNumber += d / positionTable(kMoon, kLongitudeRate);
    if (std::fabs(d) <= 1.0 / 3600) break;
  }
  return dayNumber;
}

void ComputeLunarReturn() {
  if (!EnterDate() || !EnterLongitude() || !EnterLatitude()) {
    // The typed date and place do not stay as the current chart.
    RecomputeRadix();
    return;
  }
  if (timeKind >= kApparentSolarTime && timeKind <= kSunsetTime) timeKind = -timeKind;
  const double m = std::trunc((dayNumber - radixDayNumber) / tropicalMonth) * tropicalMonth;
  const bool corrected = siderealFlag || precessedFlag;
  lastAnswer = platform::MessageBox(std::string(corrected ? "Precession-corrected|" : "|") + "  LUNAR RETURN",
                                    "  Direct  |  Converse  ", 1);
  const int s = lastAnswer == 2 ? -1 : 1;
  dayNumber = radixDayNumber + s * m;
  ComputeChart(0, 0);
  const double offset = corrected ? radixSiderealOffset - chartConstants(kSiderealOffset) : 0;
  FindLunarReturn(radixTable(kMoon, kApparentLongitude) + offset, julianCenturies);
  cancelFlag = false;
  PrintPageHeader("  LUNReturn");
  chartName = Trim(listingTitle);
  chartKind = kComparisonChart;
  ComputeChart(2, bodyCount);
  EndListing();
  returnTable = positionTable;
  lastAnswer = platform::MessageBox("PROGRESS THE|LUNAR RETURN?|(Nicewander method)", "  YES |  NO", 2);
  if (lastAnswer == 1) ListProgressedLunarReturn(s);
  RecomputeRadix();
  cancelFlag = false;
}

void ListProgressedLunarReturn(int s) {
  const double r0 = dayNumber;
  // 0h of the return's day (day numbers are whole at noon), in both directions.
  const double base = std::floor(r0 + 0.5) - 0.5;
  const double ramc0 = ramc;
  const double alpha0 = positionTable(kMoon, kRightAscension);
  NewLines(1);
  abortFlag = false;
  textBoxModeFlag = true;
  // The return's listing gives way to the table.
  controls.rtb.SetVisible(false);
  controls.tb.SetVisible(true);
  controls.tb.SetText("");
  controls.tb.SetScrolling(true);
  controls.pb.SetMaximum(28);
  controls.pb.SetValue(0);
  controls.pb.SetVisible(true);
  // The Moon every two hours and at progressed instants close together: the series are reused
  // across them.
  const InstantProfile steps = ReusingProfile(SeriesReuse::kSteps);
  // The Moon's advance in right ascension at every row and at the row after the last, so that
  // each row's crossings run up to the next row's angle.
  const int rows = static_cast<int>(std::floor(tropicalMonth / kRowStep + 1e-9)) + 1;
  std::vector<double> advance(static_cast<std::size_t>(rows) + 1);
  for (int r = 0; r <= rows; ++r) {
    const double h = r * kRowStep;
    dayNumber = base + s * h;
    fastModeFlag = InFastModeWindow(dayNumber);
    ComputeChart(2, 2, steps);
    double a = s >= 0 ? positionTable(kMoon, kRightAscension) - alpha0
                      : alpha0 - positionTable(kMoon, kRightAscension);
    if (h > 1) a = ContinuedAdvance(Norm360(a), advance[static_cast<std::size_t>(r) - 1]);
    advance[static_cast<std::size_t>(r)] = a;
  }
  for (int r = 0; r < rows && !abortFlag; ++r) {
    const double h = r * kRowStep;
    const double dA = advance[static_cast<std::size_t>(r)];
    const double step = std::fabs(SignedAngle(advance[static_cast<std::size_t>(r) + 1], dA));
    controls.pb.SetValue(static_cast<int>(std::lround(h)));
    dayNumber = base + s * h;
    fastModeFlag = InFastModeWindow(dayNumber);
    int column = 49;
    ComputeChart(2, 5, steps);
    std::string text;
    // Converse rows show the mirrored instant: its date and its own hour.
    const double shown = s >= 0 ? dayNumber : 2 * radixDayNumber - dayNumber;
    FormatDate(shown, 0, 0, 0, 0, text);
    // The hour one column after the date, which fills columns 2..12; the two-hour steps are
    // whole hours up to the rounding of the day number.
    const std::string hour = std::to_string(static_cast<int>(std::trunc(utHours + 1e-6))) + "h";
    if (JulianCalendarDate(shown)) {
      // The full date leaves no column for the mark: a Julian row gives the year's last two
      // digits, the mark, and the hour one column later, a blank before the Moon at column 19.
      PrintAt(Left(text, 7) + Right(text, 2) + " OS", 2);
      PrintAt(hour, 15);
    } else {
      PrintAt(text, 2);
      PrintAt(hour, 14);
    }
    const double theta = Norm360(ramc0 + s * dA);
    {
      const BorrowedGlobal moonInstant(dayNumber, r0 + s * dA / siderealRate / 360);
      ComputeChart(0, 0, steps);
      Vector3 moon, moonRate;
      MoonState(julianCenturies, 3, moon, moonRate, steps.reuse);
      PrintAt(CompactZodiacText(moon(1) + chartConstants(kNutationInLongitude)), 19);
    }
    PrintAt(CompactZodiacText(MidheavenOfRamc(theta)), 27);
    PrintAt(CompactZodiacText(AscendantOfRamc(theta)), 34);
    FormatFixed(theta, 3, 2, 41, text);
    const int last = std::min(bodyCount, 45);
    for (bodyIndex = 1; bodyIndex <= last && !abortFlag; ++bodyIndex) {
      const int b = bodyIndex;
      if (returnTable(b, kGeocentricDistance) != 0)
        TestBodyCrossings(returnTable(b, kRightAscension), returnTable(b, kDeclination), 'L', theta,
                          step, s, column);
      if (radixTable(b, kGeocentricDistance) != 0)
        TestBodyCrossings(radixTable(b, kRightAscension), radixTable(b, kDeclination), 'R', theta,
                          step, s, column);
      if (b >= 2 && b <= 5)
        TestBodyCrossings(positionTable(b, kRightAscension), positionTable(b, kDeclination), 'T',
                          theta, step, s, column);
    }
    controls.tb.AppendText(Left(lineBuffer, 78) + "\r\n");
    NewLines(1);
    ++lineCount;
    platform::ProcessPendingEvents();
  }
  doneFlag = false;
  fastModeFlag = false;
  SetColour(Rgb(0, 0, 0));
  platform::SetTextBackColour(kLightGrey);
  platform::SetTextOpaque(true);
  platform::DrawText(2 * charWidth, 0,
                     "Progressed date    Moon    M.C.    Asc   RAMC   a=Asc, d=desc, i=IC, m=MC");
  platform::SetTextOpaque(false);
  SetColour(kLightGrey);
  platform::SetTextBackColour(backColour);
  EndListing();
}

}  // namespace tavix
