/*
 * Asks for a kind of phenomenon, the bodies and a date range, then lists every event found as a
 * row of text. PhenomenaSearch runs the dialogs and checks; RunPhenomenaSearch steps from root to
 * root with FindEventRoot and hands each one to a callback that formats the row. The callback
 * reads the engine's tables as that root's evaluation left them, so it has to finish before the
 * search goes on. The kind and its flags travel as globals, set before the loop, and each way out
 * goes through ClearPhenomenaState.
 */
#include "research/phenomena_search.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/body_count.h"
#include "engine/borrowed_global.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/engine_client.h"
#include "engine/event_search.h"
#include "engine/state.h"
#include "engine/time_scales.h"
#include "interaction/chart_state.h"
#include "interaction/dialog_kit.h"
#include "interaction/end_of_output.h"
#include "interaction/option_dialogs.h"
#include "interaction/range_dialogs.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/state.h"
#include "output/writer.h"
#include "platform/platform.h"
#include "research/ephemerides.h"
#include "research/listing_texts.h"
#include "tables/tables.h"

namespace tavix {

namespace {

using platform::Control;
using platform::ControlKind;

const char* const kOptionTexts[21] = {"",
                                      "PERIHELIA / APHELIA",
                                      "HELIOCENTRIC DISTANCE CROSSING",
                                      "HELIOCENTRIC LATITUDE = 0",
                                      "HELIO LONGITUDE: 4th HARMONIC",
                                      "GEOCENTRIC LATITUDE = 0",
                                      "MAXIMUM NORTH/SOUTH LATITUDE",
                                      "DECLINATION = 0",
                                      "MAXIMUM NORTH/SOUTH DECLINATION",
                                      "APOGEE / PERIGEE",
                                      "STATIONARY IN LONGITUDE",
                                      "ASPECTS IN GEOCENTRIC LONGITUDE",
                                      "PLANETARY SIGN INGRESS",
                                      "OUT OF BOUNDS",
                                      "PARALLEL / CONTRA-PARALLEL",
                                      "GALACTIC CENTER AXIS",
                                      "USER DEFINED POSITION",
                                      "PLANETOCENTRIC DISTANCE",
                                      "MAX/MIN TRUE ANGULAR SEPARATION",
                                      "STATIONARY SOLAR BARYCENTER",
                                      "FIXED STAR INGRESS"};
const char* const kOutOfRange = "    OUT OF RANGE";
// The mean equatorial radius of the Earth, km (the horizontal parallaxes).
constexpr double kEarthRadiusKm = 6378.137;

// Handles of the open form, indexed by kind. ChoosePhenomenon empties them when the form closes,
// so code that can run at another time tests Valid() first.
Control options[21];
Control userBox;

bool HelioKind(int kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 17; }

// Whether the data of a body cover day number x, the instant set up on a borrowed day number.
bool AvailableAtBorrowedDay(int body, double x) {
  const BorrowedGlobal day(dayNumber, x);
  SetUpInstant();
  return BodyAvailable(body);
}

std::string Short(double longitude) { return CompactZodiacText(longitude); }

std::string DegreesMinutes(double x) {
  std::string t;
  FormatAngleDM(360, x, 0, 0, t);
  return t;
}

// The angle that the Earth's radius subtends at the distance, in degrees; the distance must not be
// smaller than that radius. The Moon at 384400 km gives asin(0.01659), about 0.95.
double HorizontalParallax(double distanceKm) { return std::asin(kEarthRadiusKm / distanceKm) / kDeg; }

// The first five letters of a body's name, trimmed.
std::string Short5(int body) { return Trim(Left(Trim(bodyNames(body)), 5)); }

void TickOnly(int kind) {
  for (int k = 1; k <= 20; ++k)
    if (options[k].Valid()) options[k].SetValue(k == kind ? 1 : 0);
}

int TickedKind() {
  for (int k = 1; k <= 20; ++k)
    if (options[k].Valid() && options[k].Value() != 0) return k;
  return 0;
}

void AppendToTextBox(const std::string& text) {
  if (redirectFlag) return;
  AppendListingText(controls.tb, text);
}

// The form of the twenty kinds; the kind chosen, 0 when cancelled.
int ChoosePhenomenon() {
  doneFlag = false;
  cancelFlag = false;
  OpenDialogForm("", 9280, 345, 60, 4440);
  platform::Bind("dialog", platform::EventKind::Close, [](const platform::Event&) { cmdQuit_Click(); });
  for (int k = 1; k <= 20; ++k) {
    const int column = (k - 1) / 10, row = (k - 1) % 10;
    options[k] = AddDialogBox(ControlKind::OptionButton, "srch" + std::to_string(k), kOptionTexts[k], 10 + 300 * column,
                              8 + 22 * row, 250, 20, "terminal");
  }
  // Beside its option, the sixth of the second column.
  userBox = AddDialogControl(ControlKind::TextBox, "user16", 470, 8 + 22 * 5, 120, 20);
  userBox.SetFont("terminal", 14);
  userBox.SetBackColour(Rgb(255, 255, 255));
  userBox.SetForeColour(Rgb(0, 0, 0));
  userBox.SetText(userPositionText);
  userBox.SetEnabled(false);
  AddDialogButtons("OK", 150, 236, 140, 30, "Cancel", 320, 236, 140, 30);
  WaitOnForm(dialogForm, [] {
    if (userBox.Valid()) userBox.SetEnabled(options[16].Valid() && options[16].Value() != 0);
  });
  // A form already gone when the wait ends counts as cancelled, because its controls can no longer
  // be read.
  if (!DialogOpen()) cancelFlag = true;
  int kind = 0;
  if (!cancelFlag) {
    kind = TickedKind();
    if (kind == 16) {
      userPositionText = userBox.Text();
      phenomenonParameter = Val(userPositionText);
      // The longitude must lie strictly between 0 and 360: 0.5 is accepted, while 0 and 360 end as
      // a cancel.
      if (!(phenomenonParameter > 0 && phenomenonParameter < 360)) cancelFlag = true;
    }
  }
  CloseDialogForm();
  for (Control& c : options) c = Control();
  userBox = Control();
  return cancelFlag ? 0 : kind;
}

// The end of every run: the search state reset.
void ClearPhenomenaState() {
  savedPositionText.clear();
  ClearSearchState();
  abortFlag = false;
}

}  // namespace

PhenomenonSetup PhenomenonSetupOf(int kind) {
  // The table component of each kind, indexed by kind. A number has its meaning only together with
  // helio: kinds 3 and 5 both use 2, one for the heliocentric latitude, the other for the
  // geocentric.
  static const int components[21] = {0, 5, 3, 2, 1, 2, 12, 5, 10, 11, 6, 1, 1, 5, 5, 1, 1, 5, 1, 6, 0};
  PhenomenonSetup s;
  if (kind < 1 || kind > 20) return s;
  s.component = components[kind];
  s.helio = HelioKind(kind);
  s.twoBodies = kind == 2 || kind == 4 || kind == 11 || kind == 14 || kind == 17 || kind == 18;
  // These are exactly the kinds with component 1, a longitude, whose value jumps from 360 back to
  // 0.
  s.wrap = kind == 4 || kind == 11 || kind == 12 || kind == 15 || kind == 16 || kind == 18;
  return s;
}

// In these body numbers 1 is the Moon, 2 the Sun, and 0 stands for none. The general refusals come
// first; the switch then adds those of single kinds.
bool PhenomenonRefuses(int kind, int first, int second) {
  if (kind == 20) return first == 0;
  // The work body cannot be chosen: its table entries hold the barycenter and the star whose
  // places kinds 19 and 20 print.
  if (first == 0 || first == kWorkBody || second == kWorkBody) return true;
  auto either = [&](int b) { return first == b || second == b; };
  if (HelioKind(kind) && ((first >= kWorkBody && first <= kMidheavenBody) ||
                          (second >= kWorkBody && second <= kMidheavenBody)))
    return true;
  switch (kind) {
    case 1:
    case 3:
      return first == 1 || first == 2;
    case 2:
      return either(1) || either(2) || second == 0;
    case 4:
      return second == 0 || either(1);
    case 9: return first == kApogeeBody;
    case 11:
    case 14:
    case 18:
      return second == 0;
    case 15:
      return first == 1;
    case 17:
      return either(1);
    default:
      return false;
  }
}

// Days from one evaluation to the next, short for fast bodies and long for slow ones. A search by
// sign change misses two crossings inside one step, so a larger value can lose events.
double DefaultPhenomenonStep(int body) {
  if (body == kApogeeBody) return 0.5;
  // The three angles run their daily circuit: the Vertex like the Ascendant and the Midheaven.
  if (body >= kAscendantBody && body <= kMidheavenBody) return 0.01;
  if (body == 1) return 0.75;
  if ((body >= 2 && body <= 5) || body == kNodeBody || (body >= kCeres && body <= kVesta) ||
      (body >= kFirstFurtherBody && body <= kLastBody))
    return 5;
  if (body == 6 || body == 7) return 20;
  return 40;
}

double DefaultPhenomenonStep(int first, int second) {
  const double a = DefaultPhenomenonStep(first);
  return second == 0 ? a : std::min(a, DefaultPhenomenonStep(second));
}

double AspectFactorOfButton(int button) {
  // In the order of the buttons 2, 4, 5, 7, 12 and 24. The even harmonics are held as half their
  // number (4 as 2.0, 24 as 12.0), 5 and 7 as they stand.
  static const double factors[7] = {0, 1.0, 2.0, 5.0, 7.0, 6.0, 12.0};
  return button >= 1 && button <= 6 ? factors[button] : 0;
}

// With semi-diameters of 0.267 and 0.259 and parallaxes of 0.002 (Sun) and 0.951 (Moon), the solar
// limit is 0.267 + 0.259 + 0.951 - 0.002 = 1.475 degrees, and the lunar one 1.02 * 1.220 + 0.259 =
// 1.503.
bool EclipseAtSeparation(double s, double sunSemiDiameter, double moonSemiDiameter, double sunParallax,
                         double moonParallax) {
  // Solar: the discs as seen from some place of the Earth overlap. Lunar: the Moon reaches the
  // penumbra, whose radius the atmosphere widens by 2 per cent (Meeus, Astronomical Algorithms,
  // ch. 54).
  if (s <= 90) return s < sunSemiDiameter + moonSemiDiameter + moonParallax - sunParallax;
  // Past 90 degrees the distance is measured from the point opposite the Sun, where the Earth's
  // shadow lies: 179 counts as 1.
  return 180 - s < 1.02 * (moonParallax + sunSemiDiameter + sunParallax) + moonSemiDiameter;
}

std::string PhenomenonPositionText(int kind, int first, int second) {
  std::string t;
  switch (kind) {
    case 1:
    case 2:
      return Fixed(helioPositionTable(first, 3), 8, 4);
    case 3:
      return LatitudeText(helioPositionTable(first, 2));
    case 4:
      return Short(helioPositionTable(first, 1)) + " " + Short(helioPositionTable(second, 1));
    case 5:
    case 6: FormatSexagesimalTenths(360, positionTable(first, kEclipticLatitude), 0, t); return t;
    case 7:
    case 8: return LatitudeText(positionTable(first, kDeclination));
    case 9:
      if (first == 1)
        return Short(positionTable(kMoon, kApparentLongitude)) + "  " +
               Fixed(positionTable(kMoon, kGeocentricDistance) * kAuKm, 6, 0) + "Km";
      return Fixed(positionTable(first, kGeocentricDistance), 16, 12);
    case 10:
    case 12:
    case 15:
    case 16: return ZodiacTextsOf(positionTable(first, kApparentLongitude)).longText;
    case 11:
      return Short(positionTable(first, kApparentLongitude)) + " " +
             Short(positionTable(second, kApparentLongitude)) + " " +
             DegreesMinutes(AngularSeparation(first, second));
    case 13:
      return LatitudeText(positionTable(first, kDeclination)) +
             (positionTable(first, kDeclinationRate) < 0 ? " -->S" : " -->N");
    case 14:
      return LatitudeText(positionTable(first, kDeclination)) + " " +
             LatitudeText(positionTable(second, kDeclination));
    case 17:
      return savedPositionText;
    case 18: {
      const double s = AngularSeparation(first, second);
      FormatSexagesimal(360, 1, s, 0, t);
      std::string text = Short(positionTable(first, kApparentLongitude)) + " " +
                         Short(positionTable(second, kApparentLongitude)) + " " + "  " + t;
      bool eclipse;
      // For the Moon with the Sun the parallaxes count, since the Moon's place shifts between
      // observers by more than the discs measure. Other pairs are judged by their semi-diameters
      // alone, near opposition as well as conjunction.
      if (first == 1 && second == 2) {
        eclipse = EclipseAtSeparation(
            s, positionTable(kSun, kSemiDiameter), positionTable(kMoon, kSemiDiameter),
            HorizontalParallax(positionTable(kSun, kGeocentricDistance) * kAuKm),
            HorizontalParallax(positionTable(kMoon, kGeocentricDistance) * kAuKm));
      } else {
        const double s1 = s > 90 ? 180 - s : s;
        eclipse = positionTable(first, kSemiDiameter) + positionTable(second, kSemiDiameter) > s1;
      }
      if (eclipse) return text + "   ECLIPSE  ";
      return text + "  (" +
             DegreesMinutes(ArcDistance(positionTable(first, kApparentLongitude),
                                        positionTable(second, kApparentLongitude))) +
             ")";
    }
    case 19: return "BARYCENTER  " + ZodiacTextsOf(helioVectorTable(kWorkBody, 1)).longText;
    case 20: return ZodiacTextsOf(positionTable(kWorkBody, kApparentLongitude)).longText;
    default:
      return std::string();
  }
}

bool RunPhenomenaSearch(int first, int second, int component, double step, double start, double end,
                        const std::function<void(double t)>& found) {
  searchEndDay = end;
  abortFlag = false;
  // The first call evaluates from the start on, so that an event in the first step is found.
  double t = start - step;
  do {
    // The root just found is the next starting point. With start 100 and step 5 the first call
    // sets out from 95.
    t = FindEventRoot(t, first, second, component, step, 0);
    // Tested before t is used, because after a stop t need not be an event.
    if (abortFlag || cancelFlag) break;
    // The range includes its start and excludes its end; a root outside it is dropped.
    if (t >= start && t < searchEndDay) found(t);
  } while (t < searchEndDay && !abortFlag && !cancelFlag);
  // Without abortFlag the loop simply reached the end of the range, and a star is not a body whose
  // data could be tested.
  if (!abortFlag || cancelFlag || starSearchFlag) return false;
  // A stop at the end of the range or by the user is no end of the data.
  const double at = dayNumber;
  return (first > 10 && !AvailableAtBorrowedDay(first, at)) ||
         (second > 10 && !AvailableAtBorrowedDay(second, at));
}

void srch11_Click() {
  TickOnly(11);
  lastAnswer = platform::MessageBox("|CHOOSE|THE|ASPECT|HARMONIC|TO SEARCH", "2|4|5|7|12|24|CANCEL", 2);
  const double factor = AspectFactorOfButton(lastAnswer);
  // CANCEL gives 0. The tick is taken back, so that pressing OK cannot start this kind without a
  // factor.
  if (factor == 0) {
    if (options[11].Valid()) options[11].SetValue(0);
    return;
  }
  // Kind 16 keeps its longitude in the same global, so the meaning of the value depends on the
  // kind.
  phenomenonParameter = factor;
}

void srch16_Click() {
  TickOnly(16);
  if (userBox.Valid()) {
    // Enabled at once instead of at the next pass of the wait callback, because a disabled box
    // cannot take the focus.
    userBox.SetEnabled(true);
    userBox.SetFocus();
    // Its text ready to be typed over, as a box entered by Tab.
    userBox.SelectAll();
  }
}

void PhenomenaSearch() {
  ClearSearchState();
  abortFlag = false;
  const int kind = ChoosePhenomenon();
  if (kind == 0) {
    ClearPhenomenaState();
    cancelFlag = false;
    return;
  }
  searchKind = kind;
  platform::ProcessPendingEvents();
  int first = 0, second = 0;
  // For kind 20 first is a star number, for the others a body; kind 19 asks nothing, as it is
  // fixed on the Sun.
  if (kind == 20) {
    PickFixedStar(first);
  } else if (kind == 19) {
    first = 2;
  } else {
    int last = 0;
    ChooseBodies("only 1 or 2 planets", first, last, 106, 2);
    second = last;
  }
  // The same body picked twice counts as one, so kinds such as 11 and 18, which need a pair, then
  // refuse the choice.
  if (second == first) second = 0;
  const PhenomenonSetup setup = PhenomenonSetupOf(kind);
  if (!setup.twoBodies) second = 0;
  const bool refused = cancelFlag || PhenomenonRefuses(kind, first, second);
  float step = 0;
  double start = 0, end = 0;
  bool outOfRange = refused;
  if (!refused) {
    helioSearchFlag = setup.helio;
    wrapAngleFlag = setup.wrap;
    starSearchFlag = kind == 20;
    EnterDateRange(start, end, step);
    if (cancelFlag || !(step > 0)) {
      ClearPhenomenaState();
      if (radixDayNumber != 0) RecomputeRadix();
      return;
    }
    dayNumber = start;
    SetUpInstant();
    // A body whose data do not cover the first day is turned away before the listing starts; data
    // that end later are noticed by RunPhenomenaSearch.
    if (kind != 20 && ((first > 10 && !BodyAvailable(first)) || (second > 10 && !BodyAvailable(second))))
      outOfRange = true;
  }
  if (outOfRange) {
    cancelFlag = false;
    PrintWindowNote(kOutOfRange);
    EndListing();
    ClearPhenomenaState();
    if (radixDayNumber != 0) RecomputeRadix();
    return;
  }
  // A typed step of 1 cannot be told from an untouched one and also gives the default. A star goes
  // in as 1000 because its own number could match a body's: star 1 would get the Moon's step of
  // 0.75.
  const double searchStep = step == 1.0f ? DefaultPhenomenonStep(kind == 20 ? 1000 : first, second) : step;
  const std::string prefix = setup.helio ? "helio " : "";
  if (kind == 20) {
    scratchText = Trim(std::string(starCatalogue(first).name, 21));
  } else {
    scratchText = prefix + Short5(first);
    if (second != 0) scratchText += "/" + Short5(second);
  }
  controls.tb.SetText("");
  controls.tb.SetScrolling(false);
  if (redirectFlag && !printerOutputFlag) controls.tb.SetText("WRITING TO " + outputFilePath);
  controls.tb.SetVisible(true);
  controls.tb.AppendText("\r\n");
  // Rounded outward so that the bar covers the whole range: 100.3 to 200.2 becomes 100 to 201.
  controls.pb.SetMinimum(static_cast<int>(std::floor(start)));
  controls.pb.SetMaximum(static_cast<int>(std::ceil(end)));
  controls.pb.SetValue(static_cast<int>(std::floor(start)));
  controls.pb.SetVisible(true);
  OpenEphemerisChannels(true);
  textBoxModeFlag = true;
  controls.cmdStop.SetVisible(true);
  lineCount = 0;
  // The progress hook is lent to the engine for the rest of this function. The object needs its
  // name, as an unnamed temporary would be gone before the search begins.
  const BorrowedGlobal progress(engineClient.searchInstant, &ShowSearchProgress);
  StartSearchProgress();
  const bool dataEnded =
      RunPhenomenaSearch(first, second, setup.component, searchStep, start, end, [&](double t) {
        DayNumberToDate(dayNumber);
        const std::string position = PhenomenonPositionText(kind, first, second);
        std::string line = scratchText + "   " + position + "   ";
        if (kind != 18) line += Fixed(t + kJulianDayOffset, 12, 4) + "   ";
        line +=
            IntText(dateDay, 2) + "/" + IntText(dateMonth, 2) + "/" + IntText(dateYear, 4) + CalendarMark(dayNumber);
        std::string time;
        FormatSexagesimal(24, 0, utHours, 0, time);
        PrintAt(line + "  " + time, 3);
        NewLines(1);
        AppendToTextBox("  " + line + " " + time + "\r\n");
        ++lineCount;
        TakeHitLineStopKey();
      });
  controls.pb.SetVisible(false);
  controls.pb.SetMinimum(0);
  if (dataEnded) {
    // The lines found stay; the note says why the search stopped early.
    PrintWindowNote(kOutOfRange);
    AppendToTextBox(std::string(kOutOfRange) + "\r\n");
  }
  EndListing();
  abortFlag = false;
  OpenEphemerisChannels(false);
  // The search has moved dayNumber and overwritten the tables, so the chart is computed again, or
  // cleared when there was none.
  if (radixDayNumber != 0)
    RecomputeRadix();
  else
    ClearChart();
  ClearPhenomenaState();
  scratchText.clear();
}

void BindPhenomenaEvents() {
  using platform::Bind;
  using platform::Event;
  using platform::EventKind;
  // The names must match those ChoosePhenomenon gives its options, srch plus the kind. These two
  // kinds have handlers because they need a value besides the tick.
  Bind("srch11", EventKind::Click, [](const Event&) { srch11_Click(); });
  Bind("srch16", EventKind::Click, [](const Event&) { srch16_Click(); });
}

}  // namespace tavix
