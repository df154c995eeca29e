#include "graphics/chart_screen.h"

#include <cmath>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "shell/end_of_output.h"
#include "shell/formatting.h"
#include "shell/main_window.h"
#include "shell/menu_bar.h"
#include "shell/state.h"
#include "shell/writer.h"
#include "tables/tables.h"
#include "techniques/houses.h"
#include "techniques/state.h"

namespace tavix {

double scaleX = 1.1;
double scaleY = 1.0;
std::int32_t paperColour = 0xdcdcdc;
bool radixAnglesFlag = false;
bool doubleWheelFlag = false;
bool innerWheelFlag = false;
bool mundaneWheelFlag = false;
bool azimuthWheelFlag = false;
bool obliqueWheelFlag = false;

namespace {

constexpr double kDeg = M_PI / 180.0;

// Colours of the kit (0x00BBGGRR).
constexpr std::int32_t kBandYellow = 0x40ffff;
constexpr std::int32_t kSpokeGrey = 0x505050;
constexpr std::int32_t kCuspCyan = 0xffff00;
constexpr std::int32_t kDotBlue = 0xad0000;
constexpr std::int32_t kLabelGrey = 0xc1c1c1;
constexpr std::int32_t kShading = 0xffa0a0;
constexpr std::int32_t kBandGrey = 0xdcdcdc;
constexpr std::int32_t kHeaderOrange = 0x99ccff;
constexpr std::int32_t kWhite = 0xffffff;

// The body count of the chart when the screen opened, put back when it closes.
std::int32_t chartBodyCount = 0;
bool chartBodyCountKept = false;

std::int32_t Round(double x) { return static_cast<std::int32_t>(std::nearbyint(x)); }

// A full circle of ring k in the current pen.
void RingCircle(double k) {
  const double r = RingRadius(k);
  platform::DrawEllipse(centreX, centreY, Round(r * scaleX), Round(r), false);
}

// A filled disc of ring k in one colour and fill style.
void RingDisc(double k, std::int32_t colour, int fillStyle) {
  const double r = RingRadius(k);
  platform::SetDrawColour(colour);
  platform::SetFillColour(colour);
  platform::SetFillStyle(fillStyle);
  platform::DrawEllipse(centreX, centreY, Round(r * scaleX), Round(r), true);
  platform::SetFillStyle(1);
}

// A line from the centre to ring k at a wheel angle.
void Spoke(double angle, double k) {
  std::int32_t x, y;
  PolarToScreen(angle, RingRadius(k), x, y);
  platform::DrawLine(centreX, centreY, x, y);
}

// An arc of ring k between two arc angles (counter-clockwise from 3 o'clock); a piece of no
// length is not drawn (the platform would take it for the whole circle).
void RingArc(double k, double start, double end) {
  if (start == end) return;
  const double r = RingRadius(k);
  platform::DrawArc(centreX, centreY, Round(r * scaleX), Round(r), start, end);
}

// The label of body b for the outer or the inner wheel (8 characters).
std::string WheelLabel(const Array2<double, 106, 12>& table, int b) {
  if (!innerWheelFlag) return bodyGlyphs(b) + bodyZodiacTexts(b);
  std::int32_t sign;
  std::string longText, compact;
  FormatZodiac(0, table(b, 1), 0, sign, longText, compact);
  return bodyGlyphs(b) + compact + "  ";
}

}  // namespace

void SelectWheelGlyphFont() {
  if (centaurGlyphsFlag)
    platform::SetSurfaceFont("tavix", 12);
  else
    platform::SetSurfaceFont("tavix32", 8);
}

void OpenChartScreen() {
  platform::ProcessPendingEvents();
  platform::ClearSurface(backColour);
  if (extendedScreenFlag) controls.win.Move(0, 0, displayHeight + 100, displayHeight - 100);
  scaleX = 1.1;
  ReadClientGeometry();
  platform::SetClip(originX, originY, screenWidth + 1, screenHeight + 1);
  SelectWheelGlyphFont();
  if (menuCommand == 55 || menuCommand == 56) {
    backColour = 0;
    controls.win.SetBackColour(0);
    platform::ClearSurface(0);
  }
  if (whiteBackgroundFlag) {
    platform::SetDrawMode(13);
    paperColour = kWhite;
    platform::SetDrawColour(kWhite);
    platform::SetFillColour(kWhite);
    platform::DrawBox(originX, originY, screenWidth + 1, screenHeight + 1, true);
  } else {
    paperColour = kBandGrey;
  }
  // Copy pen: every element then takes the colour it is given (the blackness mode would draw the
  // figures drawn before a wheel sets its own mode in black).
  platform::SetDrawMode(13);
  controls.win.SetCaption(windowCaption);
  if (graphicFlag && menuCommand != 52) scratchText = menuTexts(menuLayout(menuCommand));
  chartBodyCount = bodyCount;
  chartBodyCountKept = true;
  if (namedOnlyFlag && bodyCount > 10) bodyCount = 45;
  platform::SetClip(0, 0, screenWidth, screenHeight);
}

void CloseChartScreen() {
  if (centaursFlag && centaurGlyphsFlag) controls.cmdGlyph.SetVisible(true);
  if (!cancelFlag) WaitEndOfOutput();
  SetTextFont(14);
  // The count the chart had: a later wheel of the same chart draws the same bodies.
  if (chartBodyCountKept) bodyCount = chartBodyCount;
  chartBodyCountKept = false;
  platform::SetDrawMode(13);
  platform::SetTextOpaque(true);
  platform::SetDrawStyle(0);
  platform::SetDrawWidth(1);
  platform::ClearClip();
  platform::ProcessPendingEvents();
  InstallMenuBar();
  ToggleExtendedScreen();
  backColour = 0;
  controls.win.SetBackColour(0);
  controls.win.SetForeColour(kLightGrey);
  controls.win.SetCaption(windowCaption);
  controls.cmdGlyph.SetVisible(false);
  platform::RefreshMainWindow();
}

double RingRadius(double k) {
  return (k + 3 - (innerWheelFlag ? 30 : 0)) * screenHeight / 100.0 * 0.5;
}

void PolarToScreen(double angle, double radius, std::int32_t& x, std::int32_t& y) {
  x = centreX - Round(scaleX * radius * std::cos(angle * kDeg));
  y = centreY - Round(radius * std::sin(angle * kDeg));
}

double WheelAngle(double longitude) {
  double L = longitude;
  double c = 0;
  if (radixAnglesFlag && !innerWheelFlag) {
    L = Norm360(L + chartConstants(14));
    if (siderealFlag) c = -chartConstants(14);
  }
  const double cuspOfI = radixAnglesFlag ? radixCuspTable(4) : cuspTable(4);
  if (unequalFlag) return Norm360(360 - Norm360(L - cuspOfI + c));
  const std::int32_t H = radixAnglesFlag ? RadixHouseOfLongitude(L) : HouseOfLongitude(L);
  const auto& offsets = radixAnglesFlag ? radixCuspOffsets : cuspOffsets;
  const double w = Norm360(offsets(H + 1) - offsets(H));
  const double t = Norm360(L - offsets(H) - cuspOfI + c) * 30 / w;
  signNumber = H;
  return Norm360(360 - t - (H - 1) * 30);
}

void DrawWheelRings() {
  platform::SetDrawMode(13);
  platform::SetTextOpaque(true);
  platform::SetDrawStyle(0);
  platform::SetDrawWidth(1);
  RingDisc(90, whiteBackgroundFlag ? 0 : kBandYellow, 0);
  RingDisc(86, paperColour, whiteBackgroundFlag ? 8 : 38);
  platform::SetDrawStyle(2);
  platform::SetDrawWidth(1);
  platform::SetDrawColour(0);
  platform::SetTextBackColour(paperColour);
  const bool equalSectors = !unequalFlag || mundaneWheelFlag || azimuthWheelFlag;
  for (int i = 1; i <= 12; ++i) {
    if (equalSectors) {
      platform::SetDrawColour(kSpokeGrey);
      platform::SetDrawStyle(2);
      Spoke(30.0 * i, 86);
    } else {
      const bool angle = i == 1 || i == 4 || i == 7 || i == 10;
      platform::SetDrawColour(angle ? 0 : kSpokeGrey);
      platform::SetDrawStyle(angle ? 0 : 4);
      Spoke(360 - (radixAnglesFlag ? radixCuspOffsets(i) : cuspOffsets(i)), 86);
    }
  }
  platform::SetDrawStyle(0);
  if (!unequalFlag) DrawCuspTexts();
}

void DrawCuspTexts() {
  if ((menuCommand == 58 || menuCommand == 59) && !obliqueWheelFlag) return;
  platform::SetDrawMode(13);
  platform::SetTextOpaque(true);
  const double r = RingRadius(unequalFlag ? 93 : 92);
  platform::SetDrawColour(whiteBackgroundFlag ? 0 : kCuspCyan);
  platform::SetTextBackColour(whiteBackgroundFlag ? kWhite : backColour);
  for (int i = 1; i <= 12; ++i) {
    const double angle = unequalFlag ? 360 - (radixAnglesFlag ? radixCuspOffsets(i) : cuspOffsets(i))
                                     : 360 - Norm360(30.0 * (i - 1));
    std::int32_t x, y;
    PolarToScreen(angle, r, x, y);
    y -= 7;
    const std::string text = Trim(radixAnglesFlag ? radixCuspTexts(i) : cuspTexts(i));
    const int len = static_cast<int>(text.size());
    switch (i) {
      case 1: x -= 10 * len - 12; break;
      case 2: x -= 10 * len - 8; y -= 4; break;
      case 3: x -= len * charWidth - 3; y -= 2; break;
      case 4: x -= 7 * len / 2; y += 3; break;
      case 5: x -= 2; y += 2; break;
      case 6: x -= 3; y -= 1; break;
      case 7: x -= 4; y += 2; break;
      case 8: x -= 2; y += 3; break;
      case 9: y += 2; break;
      case 10: x -= 7 * len / 2; break;
      default: x -= 8 * len; break;
    }
    platform::DrawText(x, y, text);
  }
}

void SortWheelObjects(std::int32_t n, std::int32_t stage) {
  // The ascending sort of the result list, read backwards.
  listCount = n;
  SortResultList();
  for (int i = 1, j = n; i < j; ++i, --j) {
    std::swap(listKeys(i), listKeys(j));
    std::swap(listOrder(i), listOrder(j));
  }
  for (int i = 1; i <= n; ++i) listLines(i) = listLines(stage + listOrder(i));
}

void PrepareWheelObjects(const Array2<double, 106, 12>& table, std::int32_t& n) {
  const bool zodiacal = houseMenuCommand == 81;
  int skip = 103;
  int m;
  if (zodiacal) {
    m = std::max<int>(bodyCount, lunarApogeeMode > 0 ? 99 : 0);
  } else {
    const auto& cusps = radixAnglesFlag ? radixCuspTable : cuspTable;
    m = std::fabs(table(102, 1) - cusps(1)) < 0.0001 ? 101 : 102;
    if (std::fabs(table(100, 1) - cusps(4)) < 0.0001) skip = 100;
  }
  n = 0;
  for (int b = 1; b <= m; ++b) {
    // Only what the chart computed: the bodies up to bodyCount, then the node, the apogee and
    // the angles as their modes allow.
    if (b > bodyCount && b < 98) continue;
    if (b == 98 && lunarNodeMode == 0) continue;
    if (b == 99 && lunarApogeeMode == 0) continue;
    if (b == skip || !bodySelected.Test(b)) continue;
    ++n;
    listOrder(n) = n;
    listKeys(n) = zodiacal ? Round(10000 * (360 - Norm360(table(b, 1) + chartConstants(14))))
                           : Round(10000 * WheelAngle(table(b, 1)));
    listLines(100 + n) = WheelLabel(table, b);
  }
  SortWheelObjects(n, 100);
}

void SpreadLabelKeys(std::int32_t n, std::int32_t gap) {
  const std::int32_t h = gap / 2;
  for (int i = 1; i <= n - 1; ++i) {
    if (listKeys(i) > 3600000 - h) listKeys(i) = 3600000 - h;
    if (listKeys(i) - listKeys(i + 1) < gap) listKeys(i + 1) = listKeys(i) - gap;
  }
  for (int i = n; i >= 2; --i) {
    if (listKeys(i) < h) listKeys(i) = h;
    if (listKeys(i - 1) - listKeys(i) < gap) listKeys(i - 1) = listKeys(i) + gap;
  }
}

void DrawObjectGlyphs(std::int32_t n) {
  platform::SetFillStyle(1);
  platform::SetDrawColour(kDotBlue);
  platform::SetFillColour(kDotBlue);
  double r = RingRadius(innerWheelFlag ? 80 : 83);
  if (unequalFlag) {
    for (int i = 1; i <= n; ++i) {
      std::int32_t x, y;
      PolarToScreen(listKeys(i) / 10000.0, r, x, y);
      platform::DrawEllipse(x, y, 2, 2, true);
    }
  }
  SpreadLabelKeys(n, innerWheelFlag ? 60000 : 40000);
  platform::SetDrawStyle(1);
  platform::SetDrawWidth(16);
  r = RingRadius(76 - (unequalFlag ? 1 : 0) - (innerWheelFlag ? 3 : 0));
  platform::SetDrawMode(15);
  platform::SetDrawColour(0);
  platform::SetTextBackColour(whiteBackgroundFlag ? kWhite : kLabelGrey);
  const bool motionLine = menuCommand != 58 && !doubleWheelFlag;
  for (int i = 1; i <= n; ++i) {
    const double a = listKeys(i) / 10000.0;
    const int s = 12 - Round(Round(a) / 30.0);
    const double cosA = std::cos(a * kDeg);
    double r1 = r;
    if (s >= 9 && s <= 11) r1 = r + 3 + 6 * std::fabs(cosA);
    else if (s == 0 || s == 12) r1 = r + 12;
    else if (s == 1 || s == 2) r1 = r + 14;
    else if (s == 3 || s == 4) r1 = r + 10;
    else if (s == 5) r1 = r + 5;
    else if (s == 6) r1 = r + 2;
    const std::string& label = listLines(i);
    auto line = [&](double radius, int dx, const std::string& text) {
      // A blank part (the motion label of a body in direct motion) shows nothing.
      if (Trim(text).empty()) return;
      std::int32_t x, y;
      PolarToScreen(a, radius, x, y);
      platform::DrawText(x + dx, y - charWidth, text);
    };
    line(r1, 0, Mid(label, 1, 1));
    double radius = r1 - (cosA + lineHeight);
    line(radius, -4, Mid(label, 2, 2));
    radius -= lineHeight;
    line(radius, -4, Mid(label, 4, 1));
    radius -= lineHeight;
    line(radius, -4, Mid(label, 5, 2));
    if (motionLine) {
      radius -= lineHeight - 1;
      line(radius, -4, Mid(label, 7, 2));
    }
  }
  platform::SetDrawMode(13);
  platform::SetDrawStyle(0);
  platform::SetDrawWidth(1);
}

void DrawZodiacBand() {
  if (!unequalFlag) {
    for (int i = 1; i <= 12; ++i) {
      double B;
      if (!siderealFlag) {
        B = Norm360(30.0 * i) - chartConstants(14);
      } else {
        double S = 3.9466667;
        for (int j = 1; j <= i; ++j) S += constellationWidths(j);
        B = Norm360(std::fabs(chartConstants(13) - 360) + S);
      }
      listKeys(i) = Round(Norm360(180 - WheelAngle(B)));
    }
    listKeys(13) = listKeys(1);
    platform::SetDrawColour(0);
    platform::SetDrawMode(15);
    platform::SetDrawStyle(0);
    if (whiteBackgroundFlag) {
      platform::SetDrawMode(13);
      platform::SetDrawColour(kBandGrey);
      platform::SetDrawWidth(11);
      RingCircle(88);
      platform::SetDrawColour(0);
      platform::SetDrawWidth(1);
      RingCircle(90);
      RingCircle(86);
    }
    platform::SetDrawWidth(1);
    RingCircle(90);
    platform::SetDrawColour(kShading);
    platform::SetDrawWidth(11);
    for (int i = 1; i <= 11; i += 2) {
      const double start = listKeys(i), end = listKeys(i + 1);
      if (end < start) {
        RingArc(88, 0, end);
        RingArc(88, start, 360);
      } else {
        RingArc(88, start, end);
      }
    }
    platform::SetDrawWidth(1);
    platform::SetDrawMode(13);
    return;
  }
  platform::SetDrawColour(kBandGrey);
  platform::SetDrawStyle(1);
  platform::SetDrawWidth(13);
  RingCircle(88);
  if (whiteBackgroundFlag) {
    platform::SetDrawMode(13);
    platform::SetDrawColour(0);
    platform::SetDrawStyle(0);
    platform::SetDrawWidth(1);
    RingCircle(90);
  }
  platform::SetDrawMode(1);
  platform::SetDrawStyle(0);
  platform::SetDrawWidth(1);
  for (int d = 0; d <= 360; ++d) {
    const double angle = (mundaneWheelFlag || azimuthWheelFlag) ? d : WheelAngle(d - chartConstants(14));
    std::int32_t x1, y1, x2, y2;
    PolarToScreen(angle, RingRadius(91), x1, y1);
    PolarToScreen(angle, RingRadius(d % 30 == 0 ? 79 : 86), x2, y2);
    platform::DrawLine(x1, y1, x2, y2);
  }
  platform::SetDrawMode(13);
  DrawCuspTexts();
}

std::int32_t CentredTextX() { return centreX - Round(3.7 * static_cast<double>(workString.size())); }

void DrawWheelHeader(const std::string& label) {
  const int x0 = centreX - 60, y0 = centreY - 50;
  // On white paper the box is left out: the paper shows through.
  if (!whiteBackgroundFlag) {
    platform::SetDrawMode(13);
    platform::SetDrawColour(kLabelGrey);
    platform::SetFillColour(kLabelGrey);
    platform::SetFillStyle(38);
    platform::DrawBox(x0, y0, x0 + 120, y0 + 105, true);
    platform::SetFillStyle(1);
  }
  platform::SetTextOpaque(true);
  auto centred = [](int dy, const std::string& text) {
    workString = text;
    platform::DrawText(CentredTextX(), centreY + dy, workString);
  };
  platform::SetDrawColour(0);
  platform::SetTextBackColour(kHeaderOrange);
  centred(-46, label);
  platform::SetSurfaceFont("fixedsys", 9);
  platform::SetTextBackColour(whiteBackgroundFlag ? kWhite : kLabelGrey);
  centred(-33, chartName.empty() ? std::string("no name") : chartName);
  BuildChartHeaderFields();
  centred(-20, Trim(headerFields(4)) + " " + Left(headerFields(5), 3) + " " + Trim(headerFields(6)));
  centred(-7, Trim(headerFields(3) + " UT"));
  if (menuCommand != 54) {
    centred(6, headerFields(8) + "/" + headerFields(9));
    std::string t;
    FormatSexagesimal(24, 1, ramc / 15, 0, t);
    centred(19, "TS " + Trim(t));
  }
  if (menuCommand == 53)
    centred(32, "CAMPANUS");
  else if (menuCommand == 52 || mundaneWheelFlag || obliqueWheelFlag)
    centred(32, UCase(Trim(houseSystemNames(houseSystem))));
  platform::SetSurfaceFont("tavix32", 8);
}

}  // namespace tavix
