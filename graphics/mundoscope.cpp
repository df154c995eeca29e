#include "graphics/mundoscope.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/borrowed_global.h"
#include "engine/chart.h"
#include "engine/frames.h"
#include "engine/lunar_theory.h"
#include "engine/solar_arc_keys.h"
#include "engine/state.h"
#include "graphics/chart_screen.h"
#include "interaction/chart_state.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/state.h"
#include "output/writer.h"
#include "platform/platform.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/chart_listing.h"
#include "chart/mundane_positions.h"
#include "chart/state.h"

namespace tavix {

namespace {

// The labels wait at listLines 361.. until the sort; the azimuth variant's altitude rows at 1001..
constexpr int kLabelStage = 360;
constexpr int kAltitudeStage = 1000;

// The place of the radix for the radix's sphere while it lasts: the current chart may stand
// elsewhere (a table of houses for another latitude, a chart moved to another place), and the
// radix's houses are those of its own latitude and longitude (chartSite 5 and 7). The current
// place comes back when it ends; the caller computes the current chart again after that.
class RadixPlace {
 public:
  RadixPlace() : latitude_(chartSite(kSiteLatitude)), longitude_(chartSite(kSiteLongitude)) {
    chartSite(kSiteLatitude) = chartSite(kSiteRadixLatitude);
    chartSite(kSiteLongitude) = chartSite(kSiteRadixLongitude);
  }
  ~RadixPlace() { Restore(); }
  RadixPlace(const RadixPlace&) = delete;
  RadixPlace& operator=(const RadixPlace&) = delete;
  void Restore() {
    chartSite(kSiteLatitude) = latitude_;
    chartSite(kSiteLongitude) = longitude_;
  }

 private:
  double latitude_, longitude_;
};

void ClearWheelFlags() {
  mundaneWheelFlag = obliqueWheelFlag = azimuthWheelFlag = false;
  doubleWheelFlag = radixAnglesFlag = innerWheelFlag = false;
}

// Object n of a wheel at a wheel angle (degrees), labelled with the body's glyph and the compact
// zodiac text of a value (the display offset of FormatZodiac added to it).
void StageObject(int n, int body, double angle, double labelValue) {
  listOrder(n) = n;
  listKeys(n) = RoundToInt(10000 * angle);
  listLines(kLabelStage + n) = bodyGlyphs(body) + ZodiacTextsOf(labelValue).compact + "  ";
}

// The note of the bodies left out because the chart's date lies beyond their data, at the foot
// of the chart screen.
void DrawOutOfRange(const BodySet<106>& missing) {
  const std::string note = OutOfRangeText(missing);
  if (note.empty()) return;
  platform::SetTextOpaque(true);
  platform::SetDrawColour(kBlack);
  platform::SetTextBackColour(kWhite);
  platform::DrawText(0, screenHeight - 2 * lineHeight, Trim(note));
}

// A full circle of ring k in the current pen.
void Circle(double k) {
  const double r = RingRadius(k);
  platform::DrawEllipse(centreX, centreY, RoundToInt(r * scaleX), RoundToInt(r), false);
}

// The radix in its houses on the inner wheel: the radix's sidereal time, its bodies at their
// mundane positions, the rings and the objects. n receives the count.
void DrawRadixInner(int last, bool jumpToNode) {
  radixAnglesFlag = true;
  innerWheelFlag = true;
  dayNumber = radixDayNumber;
  ComputeChart(0, 0);
  int n = 0;
  for (int b = 1; b <= last; ++b) {
    if (jumpToNode && b == bodyCount + 1) b = kNodeBody;
    if (b > last) break;
    if (!bodySelected.Test(b) || !radixComputedBodies.Test(b)) continue;
    const double m =
        MundanePosition(radixTable(b, kRightAscension), radixTable(b, kDeclination) + 0.000001);
    if (mundaneUndefinedFlag) continue;
    ++n;
    StageObject(n, b, 360 - m, m - radixZodiacOffset);
  }
  SortWheelObjects(n, kLabelStage);
  DrawWheelRings();
  // The band of the inner wheel, drawn by its rings in black on white paper, in the grey of the
  // outer band with its degree ticks.
  DrawZodiacBand();
  DrawObjectGlyphs(n);
}

// The azimuth variant's list of altitudes, highest first, at the right, and the compass letters.
void DrawAltitudes(int n) {
  std::vector<std::pair<std::int32_t, std::string>> rows;
  for (int i = 1; i <= n; ++i) rows.emplace_back(listKeys(kAltitudeStage + i), listLines(kAltitudeStage + i));
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  SetTextFont(14);
  platform::SetSurfaceFont("terminal", 14);
  platform::SetTextOpaque(true);
  platform::SetDrawColour(kBlack);
  platform::SetTextBackColour(kWhite);
  // The list at the font's own size: rows a line of the font apart, the heading two lines above
  // the first row, the last row ending above y0, the widest text ending inside the right edge.
  // A list too long for the room above y0 starts at the top, its rows closer together where the
  // whole window cannot hold them a line apart.
  const int y0 = screenHeight - 60;
  int step = std::max(14, platform::TextHeight());
  int top = y0 - step * (n + 2);
  if (top < 0) {
    top = 0;
    if (step * (n + 2) > screenHeight) step = std::max(1, screenHeight / (n + 2));
  }
  int widest = platform::TextWidth("ALTITUDE") + 1;
  for (const auto& row : rows) widest = std::max(widest, platform::TextWidth(row.second));
  const int left = std::min(screenWidth - 106, screenWidth - widest - 2);
  platform::DrawText(left + 1, top, "ALTITUDE");
  for (int i = 1; i <= n; ++i) platform::DrawText(left, top + step * (i + 1), rows[i - 1].second);
  platform::SetDrawColour(kWhite);
  platform::SetTextBackColour(kBlack);
  const int x = centreX - charWidth / 2, y = centreY - lineHeight / 2;
  platform::DrawText(x, centreY - charWidth - 65, "N");
  platform::DrawText(x, centreY + 60, "S");
  platform::DrawText(centreX - charWidth - 67, y, "W");
  platform::DrawText(centreX + 65, y, "E");
  SelectWheelGlyphFont();
}

}  // namespace

void MundoscopeWheel() {
  ClearWheelFlags();
  const int answer = platform::MessageBox("", "Mundoscope|Oblique Longitude|Azimuth|Cancel", 1, "", 0);
  lastAnswer = answer;
  if (answer == 4 || answer == 0) return;
  ComputeAngles();
  if ((answer == 1 || answer == 2) && CheckMundaneHouseSystem()) return;
  whiteBackgroundFlag = true;
  const BorrowedGlobal keptUnequal(unequalFlag);
  const double transitDay = dayNumber;
  const BodySet<106> missing = unavailableBodies;
  bool radixInstant = false;
  std::optional<RadixPlace> radixPlace;
  bool first = true;
  int n = 0;
  cancelFlag = false;
  for (int b = 1; b <= bodyCount && !cancelFlag; ++b) {
    if (!bodySelected.Test(b) || !computedBodies.Test(b)) continue;
    double ra = positionTable(b, kRightAscension), dec = positionTable(b, kDeclination);
    // Every body is referred to the radix from the transit's own instant.
    if (siderealFlag || precessedFlag) PrecessEquatorial(radixDayNumber, transitDay, ra, dec);
    double azimuth, altitude;
    EquatorialToHorizontal(ra, dec, azimuth, altitude);
    double m = 0, o = 0;
    const bool obliqueDefined = SpeculumValues(ra, dec, m, o);
    const bool positioned = obliqueDefined || !mundaneUndefinedFlag;
    const bool atFirst = first;
    first = false;
    if (answer == 1) {
      if (atFirst) {
        listingTitle = "MUNDOSCOPE";
        mundaneWheelFlag = true;
        unequalFlag = true;
        if (!chartClearedFlag && radixDayNumber != 0 && std::fabs(transitDay - radixDayNumber) >= 1e-6) {
          const int q = platform::MessageBox("", " transits double wheel |transits single wheel|cancel", 1, "", 0);
          lastAnswer = q;
          if (q == 1) {
            doubleWheelFlag = true;
            radixPlace.emplace();
            dayNumber = radixDayNumber;
            ComputeChart(0, 0);
            radixInstant = true;
          } else if (q == 2) {
            doubleWheelFlag = false;
          } else {
            cancelFlag = true;
            break;
          }
        }
      }
      bool defined = positioned;
      if (doubleWheelFlag) {
        m = MundanePosition(ra, dec + 0.000001);
        defined = !mundaneUndefinedFlag;
      }
      if (!defined) continue;
      ++n;
      StageObject(n, b, 360 - m, m - chartConstants(kDisplayOffset));
    } else if (answer == 2) {
      if (atFirst) {
        listingTitle = "OBLIQUE LONG";
        obliqueWheelFlag = true;
      }
      if (!obliqueDefined) continue;
      ++n;
      StageObject(n, b, WheelAngle(o), o);
    } else {
      if (atFirst) {
        listingTitle = "ACIMUT";
        azimuthWheelFlag = true;
        unequalFlag = true;
      }
      ++n;
      listKeys(kAltitudeStage + n) = RoundToInt(altitude * -10000);
      listOrder(kAltitudeStage + n) = n;
      std::string t;
      FormatAngleDM(360, altitude, 0, 0, t);
      listLines(kAltitudeStage + n) = Left(bodyNames(b), 4) + t;
      const double angle = Norm360(azimuth - 90);
      StageObject(n, b, angle, Norm360(angle + 180) - chartConstants(kDisplayOffset));
    }
  }
  bool opened = false;
  if (!cancelFlag) {
    SortWheelObjects(n, kLabelStage);
    OpenChartScreen();
    opened = true;
    // Room for the altitudes at the right: the wheel moves left once the screen has its centre.
    if (azimuthWheelFlag) centreX -= 54;
    DrawWheelRings();
    DrawObjectGlyphs(n);
    DrawZodiacBand();
    if (doubleWheelFlag) {
      radixAnglesFlag = true;
      innerWheelFlag = true;
      platform::SetDrawMode(platform::kCopyPenMode);
      platform::SetTextOpaque(false);
      platform::SetDrawStyle(0);
      platform::SetDrawColour(kBlueGrey);
      platform::SetDrawWidth(11);
      Circle(82);
      platform::SetDrawColour(kDarkGrey);
      platform::SetDrawWidth(1);
      Circle(84);
      DrawRadixInner(bodyCount, false);
      innerWheelFlag = false;
    } else if (azimuthWheelFlag) {
      DrawAltitudes(n);
    }
    // The transit chart again, for the data block of the wheel and for what follows.
    if (radixInstant) {
      radixPlace.reset();
      dayNumber = transitDay;
      ComputeChart(2, bodyCount);
      ComputeAngles();
    }
    DrawOutOfRange(missing);
    DrawWheelHeader(listingTitle);
  }
  unavailableBodies = missing;
  unequalFlag = keptUnequal.Kept();
  if (opened) CloseChartScreen();
  ClearWheelFlags();
}

double DirectionArcOfYears(double years, int key) {
  const double y = std::fabs(years);
  double arc;
  switch (key) {
    case 2: arc = y * sunMeanMotion; break;
    case 3: arc = y * radixTable(kSun, kRightAscensionRate); break;
    case 4: {
      // The arc whose days by the listing's key 4 are the years: that key grows with the arc, so
      // the arc is found by halving between 0 and twice the years and more.
      double lo = 0, hi = 2 * y + 10;
      for (int k = 0; k < 80; ++k) {
        const double mid = (lo + hi) / 2;
        if (RightAscensionArcToDays(mid) < y)
          lo = mid;
        else
          hi = mid;
      }
      arc = (lo + hi) / 2;
      break;
    }
    default: arc = y; break;
  }
  return years < 0 ? -arc : arc;
}

WheelFit FitWheelBesideControls(const std::vector<ScreenRect>& controls, int width, int height,
                                double paperRadius, double stretch) {
  const int cy = height / 2;
  for (int step = 0; step <= 100; ++step) {
    const double scale = 1 - step / 200.0;
    const double r = paperRadius * scale, halfWidth = stretch * r;
    const int lo = static_cast<int>(std::ceil(halfWidth)),
              hi = static_cast<int>(std::floor(width - halfWidth));
    if (lo > hi) continue;
    // The centres at which the disc meets a rectangle: its x range widened by the disc's half
    // width at the rectangle's nearest row, and a pixel more.
    std::vector<std::pair<double, double>> blocked;
    for (const ScreenRect& c : controls) {
      if (c.x2 <= c.x1 || c.y2 <= c.y1) continue;
      const int dy = cy < c.y1 ? c.y1 - cy : cy >= c.y2 ? cy - (c.y2 - 1) : 0;
      if (dy >= r + 1) continue;
      const double reach = stretch * std::sqrt(std::max(0.0, (r + 1) * (r + 1) - double(dy) * dy));
      blocked.emplace_back(c.x1 - reach, c.x2 - 1 + reach);
    }
    const auto free = [&](int x) {
      for (const auto& [a, b] : blocked)
        if (x > a && x < b) return false;
      return true;
    };
    // The free centre nearest the middle.
    const int middle = std::clamp(width / 2, lo, hi);
    for (int d = 0; middle - d >= lo || middle + d <= hi; ++d) {
      for (int x : {middle - d, middle + d})
        if (x >= lo && x <= hi && free(x)) return {scale, x, true};
    }
  }
  return {1, width / 2, false};
}

void PrimaryDirectionsWheel() {
  ClearWheelFlags();
  ComputeAngles();
  if (CheckMundaneHouseSystem()) return;
  const int key =
      platform::MessageBox("||KEY|TO|CONVERT|ARC|INTO|TIME?",
                           "1 degree = 1 year|NAIBOD ARC|BIRTH RATE IN R.A.|SOLAR ARC IN R.A.|cancel", 1, "", 0);
  lastAnswer = key;
  if (key < 1 || key > 4) return;
  const int mode = platform::MessageBox("", "primary direction| primary progression|cancel", 1, "", 0);
  lastAnswer = mode;
  if (mode != 1 && mode != 2) return;
  const BorrowedGlobal keptUnequal(unequalFlag, true);
  const double keptDay = dayNumber;
  const BodySet<106> missing = unavailableBodies;
  whiteBackgroundFlag = true;
  mundaneWheelFlag = true;
  doubleWheelFlag = true;
  // The radix, its directions and its progressions at the radix's own place.
  RadixPlace radixPlace;
  OpenChartScreen();
  // The dialog on the chart screen: the calendar with the date, ROTATE and exit, and the sense.
  platform::Control calendar = platform::FindControl("rotate");
  if (!calendar.Valid())
    calendar = platform::AddControl(controls.win, platform::ControlKind::Calendar, "rotate", 2, 2, 226, 198);
  calendar.Move(2, 2, 226, 198);
  calendar.SetFont("verdana", 8);
  calendar.SetBackColour(kWhite);
  calendar.SetForeColour(kBlack);
  std::uint8_t d0, m0;
  std::int32_t y0;
  DayNumberToDate(keptDay, d0, m0, y0);
  calendar.SetDate(y0, m0, d0);
  calendar.SetVisible(true);
  const int w = calendar.Width();
  const auto control = [&](platform::ControlKind kind, const char* name, int x, int y, int cw, int ch) {
    platform::Control c = platform::FindControl(name);
    if (!c.Valid()) c = platform::AddControl(controls.win, kind, name, x, y, cw, ch);
    c.Move(x, y, cw, ch);
    c.SetBackColour(kLightGrey);
    c.SetForeColour(0);
    c.SetFont("verdana", kind == platform::ControlKind::Button ? 9 : 7);
    c.SetVisible(true);
    return c;
  };
  platform::Control rotate = control(platform::ControlKind::Button, "cmdOK", screenWidth - w, 2, w, 24);
  rotate.SetCaption("ROTATE");
  platform::Control quit = control(platform::ControlKind::Button, "cmdQuit", screenWidth - w, 28, w, 24);
  quit.SetCaption("exit");
  quit.SetCancel(true);
  platform::Control converse = control(platform::ControlKind::OptionButton, "optCon", screenWidth - 82, 54, 80, 16);
  converse.SetCaption("converse");
  platform::Control direct = control(platform::ControlKind::OptionButton, "optDir", screenWidth - 82, 70, 80, 16);
  direct.SetCaption("direct");
  direct.SetValue(1);
  // The wheel beside the dialog: no object or label of it under a control.
  std::vector<ScreenRect> rects;
  for (const platform::Control* c : {&calendar, &rotate, &quit, &converse, &direct})
    rects.push_back({c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()});
  const WheelFit fit =
      FitWheelBesideControls(rects, screenWidth, screenHeight, RingRadius(86), scaleX);
  wheelScale = fit.scale;
  centreX = fit.centreX;
  DrawWheelRings();
  DrawRadixInner(98, true);
  const double radixRamc = ramc;
  const double radixRate = siderealRate;
  radixAnglesFlag = false;
  innerWheelFlag = false;
  doneFlag = false;
  cancelFlag = false;
  // The radix bodies of the selection that the radix did not compute.
  BodySet<106> radixMissing;
  for (int b = 2; b <= std::max<int>(bodyCount, 10) && b <= kVesta; ++b)
    if (bodySelected.Test(b) && !radixComputedBodies.Test(b)) radixMissing.Set(b);
  DrawOutOfRange(radixMissing);
  bool firstPass = true;
  while (!cancelFlag) {
    if (!firstPass) {
      doneFlag = false;
      cancelFlag = false;
      WaitOnForm(controls.win);
      if (!controls.win.Valid()) break;
    }
    if (cancelFlag) break;
    doneFlag = false;
    int year, month, day;
    calendar.GetDate(year, month, day);
    DateToDayNumber(day, month, year);
    const double chosen = dayNumber;
    if (!firstPass) {
      // The outer wheel goes: white rings a pixel apart at any screen height from the inner edge
      // of the inner wheel's band (its ring 86; the outer labels may reach into that band) to the
      // outer wheel's band (ring 86); then the inner band and the spokes through the outer wheel
      // again, and the data block in the middle, written anew below.
      innerWheelFlag = true;
      const double inner = RingRadius(86), innerEdge = RingRadius(90);
      innerWheelFlag = false;
      const double outer = RingRadius(86);
      platform::SetDrawMode(platform::kCopyPenMode);
      platform::SetDrawStyle(0);
      platform::SetDrawWidth(3);
      platform::SetDrawColour(kWhite);
      for (double r = inner + 1; r <= outer; r += 1)
        platform::DrawEllipse(centreX, centreY, RoundToInt(r * scaleX), RoundToInt(r), false);
      innerWheelFlag = true;
      DrawZodiacBand();
      innerWheelFlag = false;
      platform::SetDrawWidth(1);
      platform::SetDrawStyle(2);
      platform::SetDrawColour(kDarkGrey);
      for (int i = 1; i <= 12; ++i) {
        std::int32_t x1, y1, x2, y2;
        PolarToScreen(30.0 * i, innerEdge, x1, y1);
        PolarToScreen(30.0 * i, outer, x2, y2);
        platform::DrawLine(x1, y1, x2, y2);
      }
      platform::SetDrawStyle(0);
      platform::SetDrawColour(kWhite);
      platform::SetFillColour(kWhite);
      platform::SetFillStyle(0);
      platform::DrawBox(centreX - 60, centreY - 50, centreX + 60, centreY + 55, true);
      platform::SetFillStyle(1);
    }
    // The years from the radix to the chosen date, turned into an arc by the key; the instant
    // whose sidereal time lies that arc past the radix's.
    const double years = (chosen - radixDayNumber) / 365.25;
    const double arc = DirectionArcOfYears(converse.Value() == 1 ? -years : years, key);
    const double A = arc / 360 / radixRate;
    listingTitle = "MUNDOSCOPE";
    dayNumber = radixDayNumber + A;
    ComputeChart(0, 0);
    if (mode == 1) {
      chartName = "PRIMARY DIR";
      ramc = Norm360(radixRamc + arc);
    } else {
      chartName = "PRIMARY PRG";
      ComputeMoon(julianCenturies);
      ComputeBodies(2, bodyCount);
      ComputeAngles();
    }
    int n = 0;
    for (int b = 1; b <= kMidheavenBody; ++b) {
      if (b == bodyCount + 1) b = kNodeBody;
      if (!bodySelected.Test(b) || !radixComputedBodies.Test(b)) continue;
      const auto& table = mode == 1 ? radixTable : positionTable;
      const double m = MundanePosition(table(b, 4), table(b, 5) + 0.000001);
      if (mundaneUndefinedFlag) continue;
      ++n;
      StageObject(n, b, 360 - m, m - chartConstants(kDisplayOffset));
    }
    SortWheelObjects(n, kLabelStage);
    DrawObjectGlyphs(n);
    DrawZodiacBand();
    DrawWheelHeader(listingTitle);
    platform::RefreshMainWindow();
    firstPass = false;
  }
  for (platform::Control* c : {&calendar, &rotate, &quit, &converse, &direct}) c->SetVisible(false);
  unequalFlag = keptUnequal.Kept();
  radixPlace.Restore();
  dayNumber = keptDay;
  ComputeChart(0, 0);
  ComputeMoon(julianCenturies);
  ComputeBodies(2, bodyCount);
  ComputeAngles();
  unavailableBodies = missing;
  CloseChartScreen();
  ClearWheelFlags();
}

}  // namespace tavix
