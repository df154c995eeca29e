/*
 * Carries a listing from one date to the next, with the instant held in the shared globals
 * dayNumber and utHours. A caller shows the range, then for each line runs SetUpLine, computes its
 * body, prints, and lets EndOfLine break the page or end the line. EndOfLine hands over to
 * NextListingDate, which lets the window take keys, moves the date and reports the end. The flag
 * cancelFlag carries a cancelled dialog or page wait back to the callers.
 */
#include "research/ephemerides.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "chart/chart_angles.h"
#include "common/basic.h"
#include "engine/borrowed_global.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/coordinate_tables.h"
#include "engine/frames.h"
#include "engine/lunar_theory.h"
#include "engine/state.h"
#include "interaction/chart_state.h"
#include "interaction/end_of_output.h"
#include "interaction/option_dialogs.h"
#include "interaction/range_dialogs.h"
#include "output/main_window.h"
#include "output/state.h"
#include "output/writer.h"
#include "platform/platform.h"
#include "tables/tables.h"

namespace tavix {

namespace {

// The window is kept drawn and its keys reach lastKey: every 50 ms of a running listing.
std::chrono::steady_clock::time_point lastWindowPass;

void KeepWindowResponsive() {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastWindowPass < std::chrono::milliseconds(50)) return;
  lastWindowPass = now;
  platform::ProcessPendingEvents();
  platform::RefreshMainWindow();
}

}  // namespace

// DateToDayNumber delivers its result in dayNumber, which is also the running listing's date, so
// both clock globals are saved and put back around the conversion.
double FirstOfMonth(double day) {
  std::uint8_t d, m;
  std::int32_t y;
  const double saved = dayNumber, hours = utHours;
  DayNumberToDate(day, d, m, y);
  DateToDayNumber(1, m, y);
  const double first = dayNumber;
  dayNumber = saved;
  utHours = hours;
  return first;
}

double FirstOfPreviousMonth(double day) {
  std::uint8_t d, m;
  std::int32_t y;
  const double saved = dayNumber, hours = utHours;
  DayNumberToDate(day, d, m, y);
  if (m == 1)
    DateToDayNumber(1, 12, y - 1);
  else
    DateToDayNumber(1, m - 1, y);
  const double first = dayNumber;
  dayNumber = saved;
  utHours = hours;
  return first;
}

void NextListingDate(float step, double end, int kind, double& date, bool& done) {
  KeepWindowResponsive();
  // RoundWithin bounds the date first, so the cast to int cannot overflow.
  controls.pb.SetValue(static_cast<int>(RoundWithin(date, -2147483647LL, 2147483647LL)));
  // Read only after the window pass above, which may have just delivered the key.
  const bool back = lastKey == "P";
  const double s = step;
  switch (kind) {
    case 1:
    case 6:
      // Back on the normal screen is a net 85 steps: with a step of 2 days, 2 - 86 * 2 = -170
      // days.
      date += back ? s - (extendedScreenFlag ? 102 : 86) * s : s;
      break;
    case 2:
      date = back ? FirstOfPreviousMonth(date) : date + 1;
      break;
    case 3:
    case 4:
    case 5:
      date += back ? s - (extendedScreenFlag ? 64 : 54) * s : s;
      break;
    default:
      break;
  }
  // The comparisons are strict, so a date equal to `end` still gets its line. The sign of the step
  // picks the test even for kind 2, which ignores its size.
  done = (s > 0 && date > end) || (s < 0 && date < end) || lastKey == Chr(27);
  // Emptied so that one key press acts on one line only.
  lastKey.clear();
}

void AskPrecessionCorrection(double& correction) {
  correction = 0;
  if (radixDayNumber == 0) return;
  lastAnswer = platform::MessageBox(
      " precession correction from the time of the radix found in memory|"
      " will be added to all longitudes unless otherwise specified now.",
      "precessed|                plain-tropical                ", 1);
  if (lastAnswer == 2) return;
  // Computed for dayNumber as it stands, so callers set it to the listing's start first; the one
  // correction then serves every line.
  ComputeChart(0, 0);
  const double nutation = chartConstants(kNutationInLongitude);
  // With precession 1.0, nutation 0.004 now and -0.002 at the radix, the correction is -1.0 -
  // 0.004 - 0.002 = -1.006 degrees.
  correction = -PrecessionBetweenEpochs(radixDayNumber, dayNumber) - nutation +
               radixChartConstants(kNutationInLongitude);
}

bool PageFull(int lines, int pageLines) { return !redirectFlag && lines > pageLines; }

bool ListingPageBreak() {
  WaitEndOfOutput();
  if (cancelFlag) return false;
  // The next page starts on a cleared screen.
  ClearTextScreen();
  textLineY = 0;
  return true;
}

void PrintWindowNote(const std::string& text) {
  platform::SetDrawColour(kLightGrey);
  platform::DrawText(0, textLineY, text);
  textLineY += lineHeight;
}

void UseSmallListingFont(std::int32_t colour) {
  SetTextFont(9);
  lineWidth = 96;
  lineBuffer = Space(lineWidth);
  SetColour(colour);
}

// Ordering the ends lets a backward listing use the bar too: 100.5 to 90.2 gives 90..101, starting
// at 100.
void ShowListingRange(double start, double end) {
  controls.pb.SetMinimum(static_cast<int>(std::floor(std::min(start, end))));
  controls.pb.SetMaximum(static_cast<int>(std::ceil(std::max(start, end))));
  controls.pb.SetValue(static_cast<int>(std::floor(start)));
  controls.pb.SetVisible(true);
}

void PrintDataEnded() {
  PrintAt("    OUT OF RANGE", 0);
  NewLines(1);
}

void HideListingRange() {
  controls.pb.SetVisible(false);
  controls.pb.SetMinimum(0);
}

void SetUpLine(const InstantProfile& profile) {
  ComputeChart(0, 0, profile);
  ComputeBodies(2, 2, profile);
}

void ComputeListedBody(int body, const InstantProfile& profile) {
  // SetUpLine must have run for this instant, as it has already computed body 2.
  if (body == 2) return;
  if (body == 1) {
    ComputeMoon(julianCenturies, true, profile);
    ComputeAngles();
    return;
  }
  ComputeBodies(body, body, profile);
}

// On a cancelled wait the date stays where it is; otherwise it advances whether the page broke or
// not.
bool EndOfLine(float step, double end, int kind, int pageLines, bool& pageStart, bool& done) {
  if (PageFull(lineCount, pageLines)) {
    if (!ListingPageBreak()) return false;
    lineCount = 0;
    pageStart = true;
  } else {
    NewLines(1);
    ++lineCount;
  }
  NextListingDate(step, end, kind, dayNumber, done);
  return true;
}

int ChooseOneBody(const std::string& title, int highest) {
  int first = 0, last = 0;
  ChooseBodies(title, first, last, highest, 1);
  return cancelFlag ? 0 : first;
}

bool ListingRange(int body, bool forwardOnly, double& start, double& end, float& step) {
  EnterDateRange(start, end, step);
  if (cancelFlag) return false;
  if (!CheckLongFileRange(start, end, body)) return false;
  // Refuses a step of 0 as well as a negative one.
  if (forwardOnly && !(step > 0)) {
    cancelFlag = true;
    return false;
  }
  return true;
}

void StartListingPasses() { lastWindowPass = std::chrono::steady_clock::now(); }

}  // namespace tavix
