#include "techniques/solar_return.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/borrowed_global.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/lunar_theory.h"
#include "engine/sidereal_time.h"
#include "engine/state.h"
#include "graphics/natal_wheel.h"
#include "platform/platform.h"
#include "interaction/chart_database.h"
#include "interaction/chart_state.h"
#include "interaction/end_of_output.h"
#include "interaction/entry_dialogs.h"
#include "output/formatting.h"
#include "interaction/list_pages.h"
#include "output/main_window.h"
#include "output/page_header.h"
#include "interaction/range_dialogs.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"
#include "techniques/return_crossings.h"
#include "chart/state.h"

namespace tavix {

namespace {

// Day numbers inside which the searches compute Mercury..Neptune by mean elements.

// The search target after the Sun of the instant has been computed: with the sidereal answer an
// ingress moves by the ayanamsa, a return by the precession since birth.
double StepTarget(double target, int sidereal, int n) {
  if (sidereal != 2) return target;
  if (n != 0) return Norm360(target + 360 - chartConstants(kSiderealOffset));
  return Norm360(target + radixSiderealOffset - chartConstants(kSiderealOffset));
}

// Degrees from a into 0..360 (0 included, 360 excluded).
double Forward(double a) {
  double d = std::fmod(a, 360.0);
  return d < 0 ? d + 360 : d;
}

// The Sun of the instant, alone (chartKind 8 leaves the Moon out); false when its data do not
// reach the instant (nothing computed).
bool ComputeSun(double day, const InstantProfile& profile = kWholeInstant) {
  dayNumber = day;
  chartKind = kSunSearchChart;
  ComputeChart(2, 2, profile);
  return computedBodies.Test(2);
}

// The search cannot be made: said in the window, then the pause.
void ReturnOutOfRange() {
  ShowOutOfRange();
  cancelFlag = false;
  EndListing();
}

}  // namespace

double SolarReturnStep(double t, double target, int sidereal, int n) {
  if (!ComputeSun(t)) return t;
  const double d =
      SignedAngle(StepTarget(target, sidereal, n), positionTable(kSun, kApparentLongitude));
  return t + d / positionTable(kSun, kLongitudeRate);
}

bool SunDataReach(double day) {
  const BorrowedGlobal instant(dayNumber);
  return ComputeSun(day);
}

double RefineSolarReturn(double firstGuess, double target, int sidereal, int n) {
  double t = firstGuess;
  for (int k = 0; k < 50; ++k) {
    const double next = SolarReturnStep(t, target, sidereal, n);
    const double change = next - t;
    t = next;
    if (std::fabs(change) < 1e-8) break;
  }
  return t;
}

double ReturnFirstGuess(int year, int direction, bool demiReturn, double target, int sidereal) {
  // The birth year by the floor: the decimal year of a BCE radix is negative.
  const int birthYear = static_cast<int>(std::floor(DayNumberToDecimalYear(radixDayNumber)));
  double g = radixDayNumber + direction * (year - birthYear) * 365.25;
  // Years of 365.25 days run ahead of the calendar (some 45 days in 6000 years): where that puts
  // the guess beyond the Sun's data, it moves back a month at a time (up to a year), so that a
  // return in the last weeks of the data is still found.
  for (int k = 0; k < 12 && !SunDataReach(g); ++k) g -= 30;
  if (!demiReturn) return SolarReturnStep(g, target, sidereal, 0);
  // The opposite point half a year before the birthday of the year; converse, after the
  // mirrored birthday.
  if (!ComputeSun(g)) return g;
  double d = Forward(StepTarget(target, sidereal, 0) - positionTable(kSun, kApparentLongitude));
  if (direction >= 0 && d > 0) d -= 360;
  return g + d / positionTable(kSun, kLongitudeRate);
}

double IngressFirstGuess(int year, double target, int sidereal, int n) {
  DateToDayNumber(1, 1, year);
  const double january1 = dayNumber;
  if (!ComputeSun(january1)) return january1;
  // Forward from 1 January, so that the Libra and Capricorn ingresses stay in the year.
  const double d =
      Forward(StepTarget(target, sidereal, n) - positionTable(kSun, kApparentLongitude));
  return january1 + d / positionTable(kSun, kLongitudeRate);
}

namespace {

// The return of the year at the place typed next, listed, then its quotidian; false when no place
// was given or the Sun's data do not reach the return. Sidereal kind 2 borrows precessedFlag for
// it.
bool ListSolarReturn(int year, int direction, int sidereal, int ingress, bool demiReturn) {
  const BorrowedGlobal precession(precessedFlag, sidereal == 2);
  if (cancelFlag || !EnterLongitude() || !EnterLatitude()) return false;
  // The search instants are universal time.
  if (timeKind >= kApparentSolarTime && timeKind <= kSunsetTime) timeKind = -timeKind;
  double target, found;
  {
    // An ingress is found in the calendar of the cleared chart that it replaces the radix with.
    const BorrowedGlobal calendar(gregorianFlag, ingress >= 1 || gregorianFlag);
    double guess;
    if (ingress >= 1) {
      target = (ingress - 1) * 90.0;
      direction = 1;
      guess = IngressFirstGuess(year, target, sidereal, ingress);
    } else {
      target = radixTable(kSun, kApparentLongitude);
      if (demiReturn) target = Norm360(target + 180);
      guess = ReturnFirstGuess(year, direction, demiReturn, target, sidereal);
    }
    found = RefineSolarReturn(guess, target, sidereal, ingress);
  }
  // Where the Sun's data end (the year 8000) there is no return to find: nothing is computed, and
  // the radix stays as it is.
  if (!SunDataReach(found)) {
    ReturnOutOfRange();
    return false;
  }
  if (ingress >= 1) {
    // The ingress chart replaces the radix: an unsaved radix is offered for saving first.
    if (radixDayNumber != 0) SaveChart(true);
    ClearChart();
  }
  dayNumber = found;
  cancelFlag = false;
  chartKind = kSolarReturnChart;
  PrintPageHeader("  SolRETURN");
  chartName = Trim(listingTitle);
  ComputeChart(2, bodyCount);
  EndListing();
  returnTable = positionTable;
  if (chartClearedFlag) {
    // The ingress chart becomes the radix, with its own cusps.
    ComputeAngles();
    ComputeHouseCusps();
    FormatCusps(0);
    StoreRadix();
  } else {
    lastAnswer = platform::MessageBox("", "PSSR|SOLAR QUOTIDIAN|CANCEL", 3);
    if (lastAnswer == 1 || lastAnswer == 2) {
      SearchSolarQuotidian(lastAnswer, direction, sidereal, target);
      RecomputeRadix();
    }
  }
  return true;
}

}  // namespace

void ComputeSolarReturn() {
  RecomputeRadix();
  // The year of the return and the dates of the listing and its tables are the reform calendar's.
  UseReformCalendar();
  int direction = 1, sidereal = 1, ingress = 0;
  bool demiReturn = false;
  EnterReturnYear(direction, sidereal, ingress, demiReturn);
  // The year before anything else writes dateYear.
  const int year = dateYear;
  if (!ListSolarReturn(year, direction, sidereal, ingress, demiReturn)) {
    RecomputeRadix();
    return;
  }
  cancelFlag = false;
}

QuotidianSetUp PrepareSolarQuotidian(int kind, int s, int sidereal, double target) {
  QuotidianSetUp q{};
  q.r0 = dayNumber;
  // 0h of the return's day (day numbers are whole at noon), in both directions.
  q.base = std::floor(q.r0 + 0.5) - 0.5;
  q.ramc0 = ramc;
  q.alpha0 = positionTable(kSun, kRightAscension);
  q.k = 1;
  // The Sun's data must reach the day after the table's last one and, for PSSR, the next return.
  q.inRange = SunDataReach(q.base + s * 366.0) && (kind != 1 || SunDataReach(q.r0 + s * 366.0));
  if (kind == 1 && q.inRange) {
    // The next year's return, one step, and the RAMC there.
    ComputeSun(q.r0 + s * 365.25);
    const double adjusted =
        sidereal == 2 ? Norm360(target + radixSiderealOffset - chartConstants(kSiderealOffset))
                      : target;
    dayNumber += SignedAngle(adjusted, positionTable(kSun, kApparentLongitude)) /
                 positionTable(kSun, kLongitudeRate);
    ComputeSiderealTime(dayNumber);
    double a = s >= 0 ? ramc + 360 - q.ramc0 : q.ramc0 + 360 - ramc;
    if (a < 360) a += 360;
    q.k = a / 360;
  }
  dayNumber = q.r0;
  return q;
}

void ComputeSolarQuotidianRows(const QuotidianSetUp& q, int s,
                               const std::function<void(int day, const std::string& row)>& addRow) {
  constexpr int kDays = 366;
  // The same bodies day after day, and the Moon at progressed instants close together: the
  // series are reused across them.
  const InstantProfile steps = ReusingProfile(SeriesReuse::kSteps);
  // The Sun's advance in right ascension since the return, at 0h of each day and of the day
  // after the last, so that each row's crossings run up to the next row's angle.
  std::vector<double> advance(kDays + 1);
  for (int i = 0; i <= kDays; ++i) {
    const double day = q.base + s * i;
    fastModeFlag = InFastModeWindow(day);
    ComputeSun(day, steps);
    double a = s >= 0 ? positionTable(kSun, kRightAscension) - q.alpha0
                      : q.alpha0 - positionTable(kSun, kRightAscension);
    if (i >= 1) a = ContinuedAdvance(Forward(a), advance[static_cast<std::size_t>(i) - 1]);
    advance[static_cast<std::size_t>(i)] = a;
  }
  for (int i = 0; i < kDays && !abortFlag; ++i) {
    const double day = q.base + s * i;
    const double dA = advance[static_cast<std::size_t>(i)];
    const double step = q.k * std::fabs(SignedAngle(advance[static_cast<std::size_t>(i) + 1], dA));
    dayNumber = day;
    fastModeFlag = InFastModeWindow(day);
    chartKind = kSunSearchChart;
    ComputeChart(2, 45, steps);
    const double gast0 = chartConstants(kSiderealTimeAt0h);
    const double shown = s >= 0 ? day : 2 * radixDayNumber - day;
    std::string date;
    FormatDate(shown, 0, 0, 0, 0, date);
    listRowText = Left(date, 7) + Right(date, 2) + " " + Left(weekdayNames(DayNumberToWeekday(shown + 0.5)), 3) +
                  CalendarMark(shown);
    // The progressed instant moves with the progressed RAMC, forward or, converse, backward.
    const double theta = Norm360(q.ramc0 + s * q.k * dA);
    dayNumber = q.r0 + s * dA / siderealRate / 360 * q.k;
    ComputeChart(0, 0, steps);
    Vector3 moon, moonRate;
    MoonState(julianCenturies, 3, moon, moonRate, steps.reuse);
    const double hours = Norm360(chartSite(kSiteLongitude) + theta - gast0) / siderealRate / 15;
    std::string ramcText, dayText;
    FormatFixed(theta, 3, 2, 0, ramcText);
    FormatFixed(day + hours / 24, 7, 6, 0, dayText);
    listRowText += ";" + CompactZodiacText(moon(1) + chartConstants(kNutationInLongitude)) + ";" +
                   CompactZodiacText(MidheavenOfRamc(theta)) + ";" +
                   CompactZodiacText(AscendantOfRamc(theta)) + ";" + ramcText + ";" + dayText + ";";
    int column = 0;
    const int last = std::min(bodyCount, 45);
    for (bodyIndex = 1; bodyIndex <= last && !abortFlag; ++bodyIndex) {
      const int b = bodyIndex;
      // A body without data in a table (outside its range) has no place to cross.
      if (returnTable(b, kGeocentricDistance) != 0)
        TestBodyCrossings(returnTable(b, kRightAscension), returnTable(b, kDeclination), 'S', theta,
                          step, s, column);
      if (b != 2 && radixTable(b, kGeocentricDistance) != 0)
        TestBodyCrossings(radixTable(b, kRightAscension), radixTable(b, kDeclination), 'R', theta,
                          step, s, column);
      if (b != 1 && positionTable(b, kGeocentricDistance) != 0)
        TestBodyCrossings(positionTable(b, kRightAscension), positionTable(b, kDeclination), 'T',
                          theta, step, s, column);
    }
    addRow(i, listRowText);
  }
  doneFlag = false;
}

void SearchSolarQuotidian(int kind, int s, int sidereal, double target) {
  const QuotidianSetUp q = PrepareSolarQuotidian(kind, s, sidereal, target);
  if (!q.inRange) {
    // The return's listing gives way to the message.
    controls.rtb.SetVisible(false);
    controls.tb.SetVisible(false);
    platform::ClearSurface(backColour);
    textLineY = 0;
    ReturnOutOfRange();
    return;
  }
  OpenListPage(9, 366, false);
  // The return's listing gives way to the page.
  controls.rtb.SetVisible(false);
  controls.tb.SetVisible(false);
  abortFlag = false;
  platform::Control& sv = controls.SV[9];
  ComputeSolarQuotidianRows(q, s, [&](int day, const std::string& row) {
    controls.pb.SetValue(day);
    std::vector<std::string> fields;
    SplitText(row, ';', [&](const std::string& f) { fields.push_back(f); });
    sv.AddRow(fields);
    platform::ProcessPendingEvents();
  });
  // The table is done; a chosen row is a chart, computed in full.
  fastModeFlag = false;
  controls.pb.SetVisible(false);
  auto showList = [&](bool on) {
    sv.SetVisible(on);
    controls.cmdEsc.SetVisible(on);
    controls.cmdSave.SetVisible(on);
  };
  showList(true);
  doneFlag = false;
  cancelFlag = false;
  lastKey.clear();
  for (;;) {
    const platform::Event e = platform::WaitForEvent();
    if (!controls.win.Valid() || cancelFlag) break;
    const bool chosen = doneFlag || (e.kind == platform::EventKind::DblClick && e.control == "SV");
    doneFlag = false;
    const int row = sv.SelectedRow();
    if (!chosen || row < 1) continue;
    dayNumber = Val(sv.Row(row)[5]);
    chartKind = kOtherChart;
    ComputeChart(2, bodyCount);
    showList(false);
    graphicFlag = true;
    NatalChartWheel();
    showList(true);
    sv.SetFocus();
    doneFlag = false;
    cancelFlag = false;
    lastKey.clear();
  }
  fastModeFlag = false;
  SetColour(kLightGrey);
  platform::SetTextBackColour(backColour);
  FinishListing();
  degreeSign = Chr(248);
}

}  // namespace tavix
