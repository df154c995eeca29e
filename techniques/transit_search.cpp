/*
 * Finds the instants at which a transiting body meets a radix place, a typed longitude or another
 * moving body, and lists them. SearchTransits puts the questions, checks the answers and sets the
 * shared search state, from which the target is then derived. RunTransitPass covers a mirrored, a
 * direct and a stretched range of days in turn, narrowed to the days for which the bodies have
 * data. A hit goes through a callback to FormatTransitHit and the output while its instant is
 * still current. Afterwards the radix is recomputed, or the chart cleared, and the search state is
 * reset.
 */
#include "techniques/transit_search.h"

#include <cmath>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/borrowed_global.h"
#include "engine/chart.h"
#include "engine/engine_client.h"
#include "engine/event_search.h"
#include "engine/state.h"
#include "engine/time_scales.h"
#include "platform/platform.h"
#include "engine/body_count.h"
#include "engine/calendar.h"
#include "interaction/chart_state.h"
#include "interaction/end_of_output.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "interaction/option_dialogs.h"
#include "interaction/range_dialogs.h"
#include "output/state.h"
#include "output/writer.h"
#include "readers/dialog_values.h"
#include "tables/tables.h"

namespace tavix {

namespace {

constexpr int kTransitChartKind = 8;
// The engine computes Mercury..Neptune by mean elements inside this window of day numbers.

const char* const kKindButtons =
    " conjunction / opposition |  4th harmonic  |5th harmonic|7th harmonic|12th harmonic"
    "|declination|right ascension|high precision longitude|heliocentric longitude|user-defined longitude"
    "|CANCEL";

std::string Name(int body) { return bodyNames(body); }

// High-precision and user-defined longitude searches keep the full computation even inside the
// fast-mode window.
bool FastModeKind(int kind) { return kind != kTransitHighPrecision && kind != kTransitUserLongitude; }

// Whether the data of a body cover day number x; dayNumber is left at x, set up.
bool AvailableAfterMovingTo(int body, double x) {
  dayNumber = x;
  SetUpInstant();
  return BodyAvailable(body);
}

// The edge between an instant with data and one without, to within 0.001 day.
double DataEdge(int body, double inside, double outside) {
  // Bisection: inside stays an instant with data and outside one without, so the value returned
  // has data. A gap of 1000 days closes in 20 halvings; the limit of 80 ends the loop in any case.
  for (int n = 0; n < 80 && std::fabs(outside - inside) > 0.001; ++n) {
    const double m = 0.5 * (inside + outside);
    if (AvailableAfterMovingTo(body, m))
      inside = m;
    else
      outside = m;
  }
  return inside;
}

std::string LongText(double longitude) { return ZodiacTextsOf(longitude).longText; }

std::string ArcText(double arc) {
  std::string t;
  FormatAngleDM(360, arc, 0, 0, t);
  return t;
}

std::string PrefixOf(int kind) { return kind == kTransitHeliocentric ? "helio " : ""; }

// The text box of the listing receives a hit line, unless the lines go to a file or the printer.
void AppendToTextBox(const std::string& text) {
  if (redirectFlag) return;
  controls.tb.AppendText(text);
}

// Asks which body transits which; FALSE when cancelled.
bool ChooseTransitRoles(TransitSetup& setup, const std::string& prefix) {
  const std::string a = Trim(Name(setup.transiting)), b = Trim(Name(setup.other));
  if (setup.transiting == setup.other) {
    const int answer = platform::MessageBox("", " transits of " + prefix + a + " over radix " + prefix + a + "|CANCEL",
                                            1, "", 0);
    return answer == 1;
  }
  const int answer = platform::MessageBox(
      "",
      " transits of " + prefix + b + " over radix " + prefix + a + "| transits of " + prefix + a + " over radix " +
          prefix + b + "| transits of " + prefix + a + " over transiting" + prefix + b + "|CANCEL",
      1, "", 0);
  if (answer == 0 || answer == 4) return false;
  // The first button has the second body moving over the radix place of the first, and transiting
  // must name the moving one.
  if (answer == 1) std::swap(setup.transiting, setup.other);
  if (answer == 3) setup.transitToTransit = true;
  return true;
}

// Run after a refused search as well as a finished one, so that fast mode and the search settings
// do not carry over into the next command.
void ClearTransitState() {
  fastModeFlag = false;
  ClearSearchState();
  scratchText.clear();
}

}  // namespace

// The table column to compare, used for radixTable and handed to FindEventRoot. Heliocentric
// longitude shares column 1 with the other longitudes, but is read from the helio tables.
int TransitComponent(int kind) {
  if (kind == kTransitDeclinationKind) return 5;
  if (kind == kTransitRightAscensionKind) return 4;
  return 1;
}

// Declination rises and falls instead of running round a circle, so it must not be folded at 360
// degrees.
bool TransitWraps(int kind) { return kind != kTransitDeclinationKind; }

// Multiplying makes several longitudes share one value: with factor 2, 10 and 190 degrees both
// become 20; with factor 5, longitudes 72 degrees apart coincide, and with factor 6 those 60
// apart.
double TransitHarmonic(int kind) {
  switch (kind) {
    case kTransitFourth: return 2.0;
    case kTransitFifth: return 5.0;
    case kTransitSeventh: return 7.0;
    case kTransitTwelfth: return 6.0;
    default: return 1.0;
  }
}

double DefaultTransitStep(int body) {
  if (body == kApogeeBody) return 1.0 / 3.0;
  // The Vertex runs its daily circuit like the other angles.
  if (body >= kAscendantBody && body <= kMidheavenBody) return 0.01;
  if (body == 1) return 0.6;
  if ((body >= 2 && body <= 5) || body == kNodeBody || (body >= kCeres && body <= kVesta) ||
      (body >= kFirstFurtherBody && body <= kLastBody))
    return 3;
  if (body == 6 || body == 7) return 10;
  return 20;
}

// Two moving bodies are compared with each other, hence a target of 0. A radix longitude is
// multiplied by harmonicFactor: 100 degrees with no offset and factor 7 gives 700, reduced to 340.
// A declination loses its sign, so -12 gives 12.
double TransitTarget(const TransitSetup& setup) {
  if (setup.transitToTransit) return 0;
  if (setup.kind == kTransitUserLongitude) return setup.userLongitude;
  const int component = TransitComponent(setup.kind);
  double x = std::fabs(radixTable(setup.other, component));
  if (component == 1) {
    if (setup.kind == kTransitHeliocentric) x = radixHelioTable(setup.other, 1);
    return Norm360((x + radixZodiacOffset) * harmonicFactor);
  }
  return x;
}

// With birth r = 1000 and a range of 1100 to 1200, pass 1 searches 800 to 900, the range mirrored
// at birth; pass 2 searches the range itself; pass 3 searches 1200 to 1400, at twice the distance
// from birth.
void TransitPassRange(int pass, double r, double start, double end, double& s, double& e) {
  if (pass == 1) {
    s = 2 * r - end;
    e = 2 * r - start;
  } else if (pass == 2) {
    s = start;
    e = end;
  } else {
    s = 2 * start - r;
    e = 2 * end - r;
  }
}

// Undoes TransitPassRange, so that the printed dates fall in the range the user asked for: with r
// = 1000, a hit at 850 in pass 1 and one at 1300 in pass 3 both print as 1150.
double TransitPrintedDay(int pass, double r, double t) {
  if (pass == 1) return 2 * r - t;
  if (pass == 3) return (t + r) / 2;
  return t;
}

namespace {

// The range narrowed to the instants where the body has data; the instants tried are borrowed.
bool NarrowToBodyData(int body, double& s, double& e) {
  const BorrowedGlobal instant(dayNumber);
  const bool first = AvailableAfterMovingTo(body, s), last = AvailableAfterMovingTo(body, e);
  // An instant with data: an end of the range, or one inside it when the data lie wholly within.
  double inside = first ? s : e;
  bool any = first || last;
  // Neither end has data, so the 63 inner points that cut the range into 64 equal parts are tried,
  // for a range of 6400 days one every 100 days.
  for (int k = 1; k < 64 && !any; ++k) {
    inside = s + (e - s) * k / 64.0;
    any = AvailableAfterMovingTo(body, inside);
  }
  if (any) {
    const double from = first ? s : DataEdge(body, inside, s);
    const double to = last ? e : DataEdge(body, inside, e);
    s = from;
    e = to;
  }
  return any;
}

}  // namespace

// SetUpInstant has to wait until NarrowToBodyData has returned and dayNumber has its old value
// back; before that, the instant set up is the last one tried.
bool ClampToBodyData(int body, double& s, double& e) {
  const bool any = NarrowToBodyData(body, s, e);
  SetUpInstant();
  return any;
}

// The caller's start is moved up to birth as well. With start not before r, pass 1 stays at or
// before birth and pass 3 at or after it.
bool TransitRangeSearched(double& start, double end, double step, double r) {
  if (start < r) start = r;
  return step > 0 && end > start;
}

// Clearing comes first, as it would otherwise undo the settings below. For declination and right
// ascension harmonicFactor stays as ClearSearchState leaves it.
void SetTransitSearchState(const TransitSetup& setup) {
  ClearSearchState();
  searchKind = setup.kind;
  helioSearchFlag = setup.kind == kTransitHeliocentric;
  transitToTransitFlag = setup.transitToTransit;
  wrapAngleFlag = TransitWraps(setup.kind);
  if (setup.kind != kTransitDeclinationKind && setup.kind != kTransitRightAscensionKind)
    harmonicFactor = TransitHarmonic(setup.kind);
}

void RunTransitPass(const TransitSetup& setup, int pass, double target,
                    const std::function<void(const TransitHit&)>& hit) {
  // B = 0 stands for a fixed target, with no second body to compute.
  const int A = setup.transiting, B = setup.transitToTransit ? setup.other : 0;
  const int component = TransitComponent(setup.kind);
  double s, e;
  TransitPassRange(pass, radixDayNumber, setup.start, setup.end, s, e);
  abortFlag = false;
  // B is narrowed within what A has left, so both have data at the ends of the range. If nothing
  // remains, the pass ends without a hit; the next pass resets abortFlag and is still tried.
  if (!ClampToBodyData(A, s, e) || (B != 0 && !ClampToBodyData(B, s, e)) || e <= s) {
    abortFlag = true;
    return;
  }
  controls.pb.SetMinimum(static_cast<int>(std::floor(s)));
  controls.pb.SetMaximum(static_cast<int>(std::ceil(e)));
  controls.pb.SetValue(static_cast<int>(std::floor(s)));
  searchEndDay = e;
  double t = s;
  do {
    // Decided anew for each search from the day it starts at, since a long pass can enter or leave
    // the window.
    fastModeFlag = InFastModeWindow(t) && FastModeKind(setup.kind);
    t = FindEventRoot(t, A, B, component, setup.step, target, true);
    // The range is half open: a root at e or beyond ends the pass unreported.
    if (t < s || t >= e) break;
    if (abortFlag || cancelFlag) break;
    TransitHit h;
    h.pass = pass;
    // The hit is the current instant here, so its day and places are copied from the shared state
    // before the next search changes them.
    h.day = dayNumber;
    h.printedDay = TransitPrintedDay(pass, radixDayNumber, dayNumber);
    h.coordinate = transitCoordinate;
    h.longitude = setup.kind == kTransitHeliocentric ? helioPositionTable(A, 1)
                                                     : positionTable(A, kApparentLongitude);
    if (B != 0)
      h.otherLongitude = setup.kind == kTransitHeliocentric ? helioPositionTable(B, 1)
                                                            : positionTable(B, kApparentLongitude);
    hit(h);
  } while (s <= t && t < e && !abortFlag && !cancelFlag);
}

// The time is taken from utHours and fastModeFlag, not from the hit, so this must be called while
// the instant of the hit is still set up.
void FormatTransitHit(const TransitSetup& setup, const TransitHit& h, std::string& rest, std::string& timeText) {
  const int kind = setup.kind;
  std::string P;
  if (kind == kTransitRightAscensionKind) {
    FormatAngleDM(360, h.coordinate, 1, 0, P);
  } else if (kind == kTransitDeclinationKind) {
    FormatLatitude(h.coordinate, 0, P);
  } else if (setup.transitToTransit) {
    P = CompactZodiacText(h.longitude) + "  " + CompactZodiacText(h.otherLongitude);
  } else if (kind == kTransitUserLongitude) {
    P = LongText(h.longitude) + "  " +
        ArcText(ArcDistance(Norm360(h.longitude + chartConstants(kDisplayOffset)),
                            setup.userLongitude)) +
        "  ";
  } else {
    const double radix = kind == kTransitHeliocentric ? radixHelioTable(setup.other, 1)
                                                      : radixTable(setup.other, kApparentLongitude);
    // Each longitude gets the offset of its own chart before the arc is measured. The arc shows
    // which aspect was met, as several can share one target.
    P = LongText(h.longitude) + "  " +
        ArcText(ArcDistance(Norm360(h.longitude + chartConstants(kDisplayOffset)),
                            Norm360(radix + radixZodiacOffset)));
  }
  if (setup.transitToTransit)
    rest = scratchText + "/" + Name(setup.other) + " " + P + "  ";
  else if (kind == kTransitUserLongitude)
    rest = scratchText + "   " + P;
  else
    rest = scratchText + "   " + P + " " + Name(setup.other);
  // Indexed by pass, which counts from 1, so the first entry is only a filler.
  static const char* const tags[] = {"", "c1", "d.", "c2"};
  std::uint8_t day, month;
  std::int32_t year;
  DayNumberToDate(h.printedDay, day, month, year);
  rest += std::string(tags[h.pass]) + "  " + IntText(day, 2) + "/" + IntText(month, 2) + "/" + IntText(year, 4) +
          CalendarMark(h.printedDay);
  FormatAngleDM(24, utHours, fastModeFlag ? 0 : 1, 0, timeText);
}

void SearchTransits() {
  ClearSearchState();
  TransitSetup setup;
  lastAnswer = platform::MessageBox("", kKindButtons, 1, "", 0);
  // The button number is the kind itself, so the order of kKindButtons must match the kTransit
  // constants. Button 11 is CANCEL and fails the range test.
  setup.kind = lastAnswer;
  if (setup.kind < 1 || setup.kind > 10) return;
  if (setup.kind == kTransitUserLongitude) {
    const std::string answer = platform::InputBox(
        "Enter user-defined position here, then choose the transiting planet. Please use decimal and whole-circle "
        "notation.",
        "   USER LONGITUDE", "194.033");
    double value = 0;
    if (!ReadUserLongitude(answer, value)) return;
    // A longitude typed outside 0..360 is the same point of the circle.
    setup.userLongitude = Norm360(value);
  }
  platform::ProcessPendingEvents();
  int first = 0, last = 0;
  ChooseBodies("only 1 or 2 planets", first, last, 102, 2);
  if (cancelFlag) return;
  setup.transiting = first;
  // 0 marks that only one body was chosen; further down it becomes the transiting body, which is
  // then searched over its own radix place.
  setup.other = last == first ? 0 : last;
  const std::string prefix = PrefixOf(setup.kind);
  abortFlag = false;
  if (setup.kind == kTransitHeliocentric) {
    // The bodies from kWorkBody to kMidheavenBody are refused for heliocentric searches. Body 1
    // becomes 0, which is refused as the transiting body, while as the other one it is replaced by
    // the transiting body.
    auto bad = [](int b) { return b >= kWorkBody && b <= kMidheavenBody; };
    if (bad(setup.transiting) || bad(setup.other)) abortFlag = true;
    if (setup.transiting == 1) setup.transiting = 0;
    if (setup.other == 1) setup.other = 0;
  }
  if (setup.transiting == 97 || setup.other == 97 || setup.transiting == 0) abortFlag = true;
  if (!abortFlag) {
    if (setup.kind == kTransitUserLongitude) {
      setup.other = 0;
    } else {
      if (setup.other == 0) setup.other = setup.transiting;
      if (!ChooseTransitRoles(setup, prefix)) {
        cancelFlag = true;
        return;
      }
      // Between two moving bodies no radix place is needed, so there these bodies are allowed.
      if (setup.other > 102 && !setup.transitToTransit) {
        platform::SetDrawColour(kLightGrey);
        platform::DrawText(0, textLineY, "extra planets not allowed as radix yet... sorry!");
        textLineY += lineHeight;
        abortFlag = true;
      }
    }
  }
  float step = 0;
  if (!abortFlag) {
    double start = 0, end = 0;
    EnterDateRange(start, end, step);
    if (cancelFlag) return;
    if (!TransitRangeSearched(start, end, step, radixDayNumber)) abortFlag = true;
    setup.start = start;
    setup.end = end;
    dayNumber = start;
    // BodyAvailable answers for the instant set up, so the start of the range must be set up
    // before it is asked.
    SetUpInstant();
    if ((setup.transiting > 10 && !BodyAvailable(setup.transiting)) || (setup.other > 10 && !BodyAvailable(setup.other)))
      abortFlag = true;
  }
  if (abortFlag || step <= 0 || setup.end <= setup.start) {
    ShowOutOfRange();
    ClearTransitState();
    EndListing();
    return;
  }
  // A step of exactly 1 selects the default for the body. Body 5 thus gets 3, and 6 in a
  // heliocentric search.
  setup.step = step == 1.0f ? DefaultTransitStep(setup.transiting) : step;
  if (setup.kind == kTransitHeliocentric) setup.step *= 2;
  menuCommand = kTransitCommand;
  SetTransitSearchState(setup);
  OpenEphemerisChannels(true);
  scratchText = prefix + Name(setup.transiting);
  textBoxModeFlag = true;
  controls.cmdStop.SetVisible(true);
  controls.tb.SetText("");
  if (redirectFlag && !printerOutputFlag) controls.tb.SetText("WRITING TO " + outputFilePath);
  controls.tb.SetVisible(true);
  controls.tb.AppendText("\r\n");
  // Must follow SetTransitSearchState, because a longitude target is multiplied by the
  // harmonicFactor set there.
  const double target = TransitTarget(setup);
  chartKind = kTransitChartKind;
  lineCount = 0;
  const BorrowedGlobal progress(engineClient.searchInstant, &ShowSearchProgress);
  StartSearchProgress();
  controls.pb.SetVisible(true);
  // Only cancelFlag ends the series; abortFlag ends the current pass alone.
  for (int pass = 1; pass <= 3 && !cancelFlag; ++pass) {
    RunTransitPass(setup, pass, target, [&](const TransitHit& h) {
      std::string rest, timeText;
      FormatTransitHit(setup, h, rest, timeText);
      // The time, a blank between it and the body's name, and the rest.
      PrintAt(timeText + " " + rest, 0);
      NewLines(1);
      // The text box has the time at the end of the line, whereas the printed line begins with it.
      AppendToTextBox(Space(6) + rest + " " + timeText + "\r\n");
      if (lineCount >= (normalScreenFlag ? 25 : 27)) controls.tb.SetScrolling(true);
      ++lineCount;
      TakeHitLineStopKey();
    });
    PrintAt(std::string(64, '_'), 0);
    NewLines(2);
    // The rules reach the text box with file and printer output too.
    controls.tb.AppendText(Space(6) + std::string(64, '_') + "\r\n\r\n");
    ++lineCount;
  }
  controls.pb.SetVisible(false);
  // The passes set the minimum to a day number; other users of the bar, such as
  // SearchSolarQuotidian, count from 0.
  controls.pb.SetMinimum(0);
  fastModeFlag = false;
  EndListing();
  OpenEphemerisChannels(false);
  cancelFlag = true;
  // The search has overwritten the current positions, so they are computed again from the radix,
  // or cleared when there is none.
  if (radixDayNumber != 0)
    RecomputeRadix();
  else
    ClearChart();
  ClearTransitState();
  abortFlag = false;
}

}  // namespace tavix
