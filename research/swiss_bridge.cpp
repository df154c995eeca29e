/*
 * Wraps the C calls of the Swiss Ephemeris and lists its positions for the chart's instant.
 * SwissCalc leaves its numbers in sweResult and its message in sweText, where the next call
 * overwrites them, so each result is printed or saved at once. SwissEphemerisTable first sets the
 * file path, then lists the asteroids, the main bodies and three angles, and ends with notes on
 * analytical or failed positions. The library is closed after the last calculation.
 */
#include "research/swiss_bridge.h"

#include <swephexp.h>

#include <chrono>

#include "common/basic.h"
#include "common/constants.h"
#include "common/text_file.h"
#include "engine/state.h"
#include "interaction/end_of_output.h"
#include "interaction/list_pages.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/state.h"
#include "platform/platform.h"
#include "tables/tables.h"

namespace tavix {

// Counted from 1: longitude, latitude, distance, then their daily speeds when the flags ask for
// them.
Array1<double, 6> sweResult;
std::string sweText;
std::int32_t sweFlags = 0;

namespace {

// The library's error texts hold up to this many characters with their NUL.
constexpr int kSwissTextSize = AS_MAXCH;

// The long zodiac text of a longitude, display offset added.
std::string ZodiacText(double longitude) { return ZodiacTextsOf(longitude).longText; }

std::string TenthsText(double x) {
  std::string t;
  FormatSexagesimalTenths(360, x, 0, t);
  return t;
}

}  // namespace

std::string SwissVersion() {
  char text[kSwissTextSize] = {};
  swe_version(text);
  return text;
}

bool SetSwissEphemerisPath() {
  if (!DirectoryExists(sweEphePath)) return false;
  swe_set_ephe_path(sweEphePath.c_str());
  return true;
}

void SetSwissJplFile() { swe_set_jpl_file(kSwissJplFile); }

// jd is in ephemeris time, as swe_calc expects. A negative return means failure; sweResult and
// sweText are overwritten in that case too, so the return value has to be tested before the
// numbers are used.
std::int32_t SwissCalc(double jd, std::int32_t ipl, std::int32_t flags) {
  double x[6] = {};
  char error[kSwissTextSize] = {};
  const std::int32_t result = swe_calc(jd, ipl, flags, x, error);
  for (int k = 1; k <= 6; ++k) sweResult(k) = x[k - 1];
  sweText = error;
  return result;
}

void SwissHouses(double jd, double latitude, double eastLongitude, Array1<double, 13>& cusps,
                 Array1<double, 10>& angles) {
  double c[13] = {}, a[10] = {};
  swe_houses(jd, latitude, eastLongitude, 'P', c, a);
  // The library leaves element 0 of the cusps unused but fills the angles from 0, hence the
  // different shifts in the two loops.
  for (int k = 1; k <= 12; ++k) cusps(k) = c[k];
  for (int k = 1; k <= 10; ++k) angles(k) = a[k - 1];
}

void CloseSwiss() { swe_close(); }

SwissSource SwissSourceOf(std::int32_t asked, std::int32_t returned) {
  if (returned <= 0) return SwissSource::AsAsked;
  // Tested before the JPL case: a JPL request answered by the analytical theory lacks the JPL flag
  // as well and would otherwise be reported as coming from the files.
  if ((returned & kSwissAnalyticalFlag) && !(asked & kSwissAnalyticalFlag)) return SwissSource::Analytical;
  if ((asked & kSwissJplFlag) && !(returned & kSwissJplFlag)) return SwissSource::FilesForJpl;
  return SwissSource::AsAsked;
}

std::string SwissSourceNote(SwissSource source) {
  switch (source) {
    case SwissSource::FilesForJpl:
      return std::string("THE JPL FILE ") + kSwissJplFile + " IS NOT INSTALLED: POSITIONS FROM THE SE FILES";
    case SwissSource::Analytical:
      return "NO SE FILES IN " + sweEphePath + ": POSITIONS FROM THE ANALYTICAL THEORY (MOSHIER)";
    case SwissSource::AsAsked: break;
  }
  return "";
}

void GetSwissPlanetName(std::int32_t ipl, std::string& name) {
  char buffer[kSwissTextSize] = {};
  swe_get_planet_name(ipl, buffer);
  // Replaces any message SwissCalc left in sweText, so a caller that needs it must copy it first.
  sweText = buffer;
  name = FitText(sweText, 9);
}

void ShowSwissError(std::int32_t code, const std::string& text) {
  if (code > 10000) code -= 10000;
  lastAnswer = platform::MessageBox("SWISS EPHEM ERROR|" + std::to_string(code) + " = " + UCase(text),
                                    Space(20) + "ENTER" + Space(20), 1);
}

void ShowWrongEphemerisPath() {
  lastAnswer = platform::MessageBox("|THE SE EPHEMERIS PATH IS WRONG!", Space(34) + "ENTER" + Space(34), 1);
}

void PrintSwissRow(std::int32_t ipl, std::string& row, const Array1<double, 6>& result, std::string& name) {
  GetSwissPlanetName(ipl, name);
  // The table passes sweText as row, and fetching the name overwrites sweText; the row can
  // therefore be started only after that call.
  row = name;
  // The number comes from listCount, not from ipl, so listCount must still point at this asteroid.
  if (ipl > 10000) row = IntText(asteroidNumbers(listCount), 6) + " " + name;
  if (ipl >= 40 && ipl <= 47) row = "UR " + name;
  std::string distance;
  FormatFixed(result(3), 4, 7, 0, distance);
  row += ";" + TenthsText(result(1)) + ";" + ZodiacText(result(1)) + ";" + TenthsText(result(4)) + ";" +
         TenthsText(result(2)) + ";" + distance;
  AddListRow(row);
}

void SwissEphemerisTable() {
  OpenListPage(7, 17501, false);
  controls.SV[7].SetFont("courier new", 9);
  // Delta T is added because swe_calc works in ephemeris time; SwissHouses further down gets the
  // day without it, in universal time.
  const double t = dayNumber + kJulianDayOffset + chartConstants(kDeltaT);
  AddListRow("SWISS EPHEMERIS;" + SwissVersion() + ";;;;");
  // What the library could not compute, and what it computed from its analytical theory.
  long failed = 0, analytical = 0;
  std::string firstMessage;
  auto calc = [&](std::int32_t ipl) {
    sweFlags = kSwissTableFlags;
    const std::int32_t result = SwissCalc(t, ipl, sweFlags);
    if (result <= 0) {
      ++failed;
      if (firstMessage.empty()) firstMessage = sweText;
      return;
    }
    if (SwissSourceOf(sweFlags, result) == SwissSource::Analytical) ++analytical;
    PrintSwissRow(ipl, sweText, sweResult, workString);
  };
  if (SetSwissEphemerisPath()) {
    // The running count, over its last value.
    platform::SetDrawColour(kLightGrey);
    platform::SetTextBackColour(backColour);
    platform::SetTextOpaque(true);
    // The window is brought up to date, and a key looked for, every 50 ms: a library call takes
    // a few microseconds, a repaint of the window a millisecond.
    auto lastLook = std::chrono::steady_clock::time_point();
    // Starts at 5; Ceres to Vesta get their rows from the later loop, as ipl 17 to 20.
    for (listCount = 5; listCount <= 17501; ++listCount) {
      const auto now = std::chrono::steady_clock::now();
      // The last entry is drawn whatever the time, so the count and the bar finish at 17501.
      if (now - lastLook >= std::chrono::milliseconds(50) || listCount == 17501) {
        lastLook = now;
        platform::DrawText(charWidth, 2 * lineHeight, IntText(listCount, 6));
        controls.pb.SetValue(listCount);
        // Escape ends the asteroids alone; the main bodies, the angles and the notes still follow.
        if (platform::TakePendingKey() == platform::kKeyEscape) break;
      }
      if (asteroidNumbers(listCount) == 0) continue;
      calc(10000 + asteroidNumbers(listCount));
    }
    platform::SetTextOpaque(false);
  } else {
    // Without the path the asteroids are left out, but the bodies below are still asked for.
    ShowWrongEphemerisPath();
  }
  // The planets, the lunar points, Chiron and Pholus, Ceres..Vesta and the hypothetical bodies.
  for (std::int32_t ipl = 0; ipl <= 47; ++ipl) {
    if (ipl == 14) ipl = 17;
    if (ipl == 21) ipl = 40;
    calc(ipl);
  }
  Array1<double, 13> cusps;
  Array1<double, 10> angles;
  // The chart counts west longitude as positive and the library east, hence the sign: 70 west is
  // passed as -70.
  SwissHouses(dayNumber + kJulianDayOffset, chartSite(kSiteLatitude), -chartSite(kSiteLongitude),
              cusps, angles);
  const struct {
    const char* label;
    int element;
  } kAngles[] = {{"Ascendant", 1}, {"Midheaven", 2}, {"Vertex", 4}};
  // Element 3, the sidereal time as an angle, is passed over, so the Vertex is read from 4.
  for (const auto& a : kAngles)
    AddListRow(std::string(a.label) + ";" + TenthsText(angles(a.element)) + ";" + ZodiacText(angles(a.element)) +
               ";;;");
  // A position from the analytical theory is not one from the files: said, never silent.
  if (analytical > 0)
    AddListRow(std::to_string(analytical) + " ANALYTICAL;" + SwissSourceNote(SwissSource::Analytical) + ";;;;");
  // A body the library could not compute has no row: their count and the first reason.
  if (failed > 0) AddListRow(std::to_string(failed) + " NOT COMPUTED;" + firstMessage + ";;;;");
  CloseSwiss();
  WaitEndOfOutput();
  FinishListing();
}

}  // namespace tavix
