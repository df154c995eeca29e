#include "graphics/graphic_transits.h"

#include <algorithm>
#include <cmath>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/body_count.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/kepler.h"
#include "engine/state.h"
#include "engine/vectors.h"
#include "graphics/chart_screen.h"
#include "interaction/chart_state.h"
#include "interaction/dialog_kit.h"
#include "interaction/end_of_output.h"
#include "interaction/option_dialogs.h"
#include "interaction/range_dialogs.h"
#include "output/formatting.h"
#include "output/state.h"
#include "output/writer.h"
#include "platform/platform.h"
#include "tables/tables.h"

namespace tavix {

std::int32_t transitPlotKind = 0;
double transitPlotStart = 0;
double transitPlotEnd = 0;
std::int32_t transitPlotMargin = 0;
std::int32_t transitPlotHeight = 0;
double transitPlotScale = 0;
std::int32_t transitSecondBody = 0;
std::int32_t transitPrevX = 0;
std::int32_t transitPrevY = 0;

namespace {

// The largest distance of the Moon, AU, the scale of the distance plots of the lunar points.
constexpr double kMoonReach = 0.003086257676270861;
// Drift of the declination per year, degrees.
constexpr double kDeclinationDrift = 0.005566;

void ResetPlotState() {
  transitPlotKind = 0;
  transitPlotStart = transitPlotEnd = 0;
  transitPlotMargin = transitPlotHeight = 0;
  transitPlotScale = 0;
  transitSecondBody = 0;
  transitPrevX = transitPrevY = 0;
  abortFlag = false;
}

// The chart on screen again after the command: the radix, or none.
void RestoreChart() {
  if (radixDayNumber == 0)
    ClearChart();
  else
    RecomputeRadix();
}

// (1 + e) a of a body's orbit, AU.
double OrbitReach(int body) { return (1 + elementsTable(body, 3)) * elementsTable(body, 1); }

// Bodies without an orbit of their own: the node, the apogee and the angles.
bool HasNoOrbit(int body) { return body >= kNodeBody && body <= kMidheavenBody; }

// The y of a displayed longitude (kinds 1 and 2).
std::int32_t LongitudeY(double displayed) {
  return 16 + RoundToInt(Norm360(displayed * transitPlotScale) * transitPlotHeight / 360);
}

// The y of a value of kinds 3 to 6.
std::int32_t ValueY(double v) {
  if (!(transitPlotScale > 0)) return screenHeight - 32;
  return screenHeight - (RoundToInt(v * transitPlotHeight / transitPlotScale) + 32);
}

std::string TitleOf(int kind) {
  switch (kind) {
    case 1: return "LONGITUDE OF ";
    case 2: return "4TH HARMONIC ";
    case 3: return "DECLINATION OF ";
    case 4: return "GEODISTANCE OF ";
    case 5: return "HELIODISTANCE OF ";
    default: return "SEMIMAJOR AXIS OF ";
  }
}

std::string UpperName(int body) { return UCase(Trim(bodyNames(body))); }

void DrawTitles(int first, int second) {
  const std::string title = TitleOf(transitPlotKind) + UpperName(first);
  if (second == 0) {
    platform::SetDrawColour(kCyan);
    platform::DrawText(centreX - 95, 1, title);
    return;
  }
  platform::SetDrawColour(kCyan);
  if (transitPlotKind == 6) {
    platform::DrawText(centreX - 200, 1, title);
    platform::SetDrawColour(kYellow);
    platform::DrawText(centreX + 10, 1, "DISTANCE FROM " + UpperName(second));
    return;
  }
  platform::DrawText(centreX - 186, 1, title);
  platform::SetDrawColour(kYellow);
  platform::DrawText(centreX + 10, 1, TitleOf(transitPlotKind) + UpperName(second));
}

// One step of a body's curve at dayNumber: computed, then joined to its previous point.
void PlotTransitPoint(int b, std::int32_t colour, bool firstBody, std::int32_t& prevX, std::int32_t& prevY) {
  int body = b;
  ComputeBody(body);
  double v = 0;
  switch (transitPlotKind) {
    case 1:
    case 2: v = positionTable(b, kApparentLongitude); break;
    case 3: {
      double dec = positionTable(b, kDeclination);
      if (radixDayNumber != 0) dec += std::cos(dec * kDeg) * (dayNumber - radixDayNumber) * kDeclinationDrift / 365.25;
      v = std::fabs(dec);
      break;
    }
    case 4: v = positionTable(b, kGeocentricDistance); break;
    case 5: v = helioPositionTable(b, 3); break;
    default: v = elementsTable(b, 1); break;
  }
  const std::int32_t x = TransitPlotX(dayNumber);
  const std::int32_t y = transitPlotKind <= 2 ? TransitPlotY(v) : ValueY(v);
  if (transitPlotKind == 5 && firstBody) {
    const double a = elementsTable(b, 1), e = elementsTable(b, 3);
    platform::SetDrawColour(kDarkGrey);
    platform::SetDrawStyle(6);
    platform::SetDrawWidth(1);
    platform::DrawLine(x, ValueY((1 + e) * a), x, ValueY((1 - e) * a));
    platform::SetDrawStyle(0);
    platform::SetDrawWidth(3);
  }
  if (transitPlotKind == 6 && transitSecondBody != 0) {
    const int s = transitSecondBody;
    double distance;
    if (s == 2) {
      distance = helioPositionTable(b, 3);
    } else {
      int other = s;
      ComputeBody(other);
      Vector3 d;
      for (int c = 1; c <= 3; ++c) d(c) = helioVectorTable(b, c) - helioVectorTable(s, c);
      distance = VectorLength(d);
    }
    platform::DrawPixel(x, ValueY(distance), kYellow);
  }
  platform::SetDrawColour(colour);
  if (lineCount > 1 && std::abs(y - prevY) < centreY && x != prevX) platform::DrawLine(prevX, prevY, x, y);
  prevX = x;
  prevY = y;
}

// The scale of kinds 3 to 6 fixed before the first point from the bodies at the start: the larger
// of the two bodies' scales; the distance of kind 6 adds the reach of the second body.
void FixScale(int first, int second) {
  int body = first;
  ComputeBody(body);
  double scale = TransitBodyScale(transitPlotKind, first);
  if (second != 0) {
    body = second;
    ComputeBody(body);
    if (transitPlotKind == 6) {
      CompleteElements(second);
      if (second != 2) scale += OrbitReach(second);
    } else {
      scale = std::max(scale, TransitBodyScale(transitPlotKind, second));
    }
  }
  transitPlotScale = scale;
}

void DrawReferenceLines() {
  platform::SetDrawWidth(1);
  for (int b = 1; b <= 10; ++b) {
    if (!radixComputedBodies.Test(b)) continue;
    std::int32_t y;
    switch (transitPlotKind) {
      case 1:
      case 2: y = LongitudeY(radixTable(b, kApparentLongitude) + radixZodiacOffset); break;
      case 3: y = ValueY(std::fabs(radixTable(b, kDeclination))); break;
      case 4: y = ValueY(radixTable(b, kGeocentricDistance)); break;
      case 5: y = ValueY(radixHelioTable(b, 3)); break;
      default:
        if (!(elementsTable(b, 1) > 0)) continue;
        y = ValueY(elementsTable(b, 1));
        break;
    }
    if (y < 16 || y > screenHeight - 16) continue;
    platform::SetDrawColour(kBrown);
    platform::DrawLine(0, y, screenWidth, y);
    platform::SetDrawColour(kPeach);
    platform::DrawText(screenWidth - 12 * b, y - 5, bodyGlyphs(b));
  }
}

void GraphicTransitsReadout() {
  SetTextFont(9);
  platform::SetDrawColour(kWhite);
  platform::SetTextBackColour(backColour);
  platform::SetTextOpaque(true);
  platform::SetPointerShape(2);
  const int m = transitPlotKind <= 2 ? 16 : 32;
  int lastX = -1, lastY = -1;
  for (;;) {
    if (platform::MouseButtons() != 0) break;
    int x, y;
    platform::MousePosition(x, y);
    if ((x != lastX || y != lastY) && y >= m && y <= screenHeight - m && x >= 0 && x < screenWidth) {
      lastX = x;
      lastY = y;
      platform::DrawText(centreX - 110, screenHeight - 18, TransitReadoutText(x, y));
    }
    if (!platform::ScriptActive()) platform::Pause(10);
  }
  platform::SetTextOpaque(false);
  platform::SetPointerShape(0);
  // The press that ended the read-out is not also a press in the pause after it.
  platform::ProcessPendingEvents();
  mouseButton = 0;
}

// The chosen bodies, each with an orbit where the kind needs one; false when cancelled.
bool ChoosePlotBodies(int& first, int& second) {
  for (;;) {
    ChooseBodies("only 1 or 2 planets", first, second, 106, 2);
    if (second == first) second = 0;
    if (cancelFlag || first == 0) return false;
    // A semi-major axis needs an orbit: the node, the apogee and the angles have none.
    if (transitPlotKind == 6 && (HasNoOrbit(first) || HasNoOrbit(second))) {
      ShowInputError();
      continue;
    }
    return true;
  }
}

// The date range, refused while it is empty; false when cancelled.
bool EnterPlotRange(double& start, double& end, float& step) {
  for (;;) {
    EnterDateRange(start, end, step);
    if (cancelFlag) return false;
    if (start != end) return true;
    ShowInputError();
  }
}

// Whether the data of the pair cover the day: the chart is computed there and left so.
bool AvailableAfterComputingChart(double day, int first, int second) {
  dayNumber = day;
  ComputeChart(0, 0);
  return BodyAvailable(first) && (second == 0 || BodyAvailable(second));
}

}  // namespace

std::int32_t TransitPlotX(double day) {
  return RoundToInt((day - transitPlotStart) * screenWidth / (transitPlotEnd - transitPlotStart));
}

std::int32_t TransitPlotY(double value) {
  if (transitPlotKind <= 2) return LongitudeY(value + chartConstants(kDisplayOffset));
  return ValueY(value);
}

double TransitBodyScale(int kind, int body) {
  CompleteElements(body);
  const double a = elementsTable(body, 1), e = elementsTable(body, 3);
  if (kind == 3) {
    double s;
    if (body == 1 || body == kApogeeBody)
      s = 6;
    else if (body == kNodeBody || body == kAscendantBody || body == kMidheavenBody)
      s = 0;
    else
      s = 1.2 * elementsTable(body, 5) / kDeg;
    return s + chartConstants(kTrueObliquity);
  }
  if (kind == 4 || kind == 5) {
    if (body == 1 || body == kNodeBody || body == kApogeeBody) return kMoonReach;
    return 1.2 * ((1 + e) * a + 1);
  }
  return 1.2 * (1 + e) * a;
}

std::string TransitReadoutText(int x, int y) {
  const double d = transitPlotStart + (transitPlotEnd - transitPlotStart) * x / screenWidth;
  std::uint8_t day, month;
  std::int32_t year;
  DayNumberToDate(d, day, month, year);
  const std::string date = IntText(day, 2) + "/" + IntText(month, 2) + "/" + IntText(year, 4) + " ";
  const int m = transitPlotKind <= 2 ? 16 : 32;
  std::string value;
  if (transitPlotKind <= 2) {
    // The height holds the displayed longitude: the display offset is taken off before the
    // zodiac text adds it.
    const double v = (y - m) * 360.0 / (transitPlotHeight * transitPlotScale);
    value = ZodiacTextsOf(v - chartConstants(kDisplayOffset)).longText;
  } else {
    const double v = (screenHeight - y - m) * transitPlotScale / transitPlotHeight;
    if (transitPlotKind == 3) {
      FormatAngleDM(360, v, 0, 0, value);
    } else if (v < 0.01) {
      FormatFixed(v * kAuKm, 6, 0, 0, value);
      value += "Km";
    } else {
      FormatFixed(v, 3, 4, 0, value);
      value += "AU";
    }
  }
  return " " + value + " - " + date;
}

void GraphicTransitsPlot() {
  ResetPlotState();
  const int kind = platform::MessageBox("",
                                        "LONGITUDE|4th HARMONIC LONGITUDE|DECLINATION|GEO DISTANCE"
                                        "|HELIO DISTANCE|SEMI-MAJOR AXIS|cancel",
                                        1);
  lastAnswer = kind;
  if (kind < 1 || kind > 6) return;
  transitPlotKind = kind;
  int first = 0, second = 0;
  if (!ChoosePlotBodies(first, second)) {
    ResetPlotState();
    return;
  }
  double start = 0, end = 0;
  float step = 1;
  if (!EnterPlotRange(start, end, step)) {
    RestoreChart();
    ResetPlotState();
    return;
  }
  if (!AvailableAfterComputingChart(start, first, second) ||
      !AvailableAfterComputingChart(end, first, second)) {
    ShowOutOfRange();
    WaitEndOfOutput();
    RestoreChart();
    ResetPlotState();
    return;
  }
  OpenEphemerisChannels(true);
  OpenChartScreen();
  transitPlotStart = start;
  transitPlotEnd = end;
  transitPlotMargin = 32;
  transitPlotHeight = screenHeight - 32;
  if (kind == 6 && second != 0) std::swap(first, second);
  transitSecondBody = second;
  platform::SetDrawColour(kDarkGrey);
  platform::SetDrawStyle(0);
  platform::SetDrawWidth(6);
  const int guide = kind <= 2 ? 16 : 32;
  platform::DrawLine(0, guide, screenWidth, guide);
  platform::DrawLine(0, screenHeight - guide, screenWidth, screenHeight - guide);
  platform::SetDrawWidth(1);
  DrawTitles(first, second);
  if (kind <= 2) {
    transitPlotScale = kind == 2 ? 4 : 1;
  } else {
    dayNumber = start;
    fastModeFlag = InFastModeWindow(start);
    FixScale(first, second);
  }
  platform::SetDrawStyle(0);
  platform::SetDrawWidth(2);
  std::int32_t prev2X = 0, prev2Y = 0;
  lineCount = 0;
  for (double d = start; step > 0 ? d <= end : d >= end; d += step) {
    ++lineCount;
    fastModeFlag = InFastModeWindow(d);
    dayNumber = d;
    PlotTransitPoint(first, kCyan, true, transitPrevX, transitPrevY);
    if (kind <= 5 && second != 0) {
      dayNumber = d;
      PlotTransitPoint(second, kYellow, false, prev2X, prev2Y);
    }
    TakeHitLineStopKey();
    if (abortFlag || cancelFlag) break;
  }
  if (radixDayNumber != 0 && !cancelFlag) DrawReferenceLines();
  GraphicTransitsReadout();
  CloseChartScreen();
  OpenEphemerisChannels(false);
  RestoreChart();
  fastModeFlag = false;
  ResetPlotState();
}

}  // namespace tavix
