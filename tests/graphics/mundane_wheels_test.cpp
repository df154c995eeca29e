// The wheels in house space on a recording surface against the Swiss Ephemeris: each body's dot
// at 360 - 30 (house position - 1) of swe_house_pos at the wheel's RAMC, the azimuth wheel's dots
// at the azimuths of swe_azalt around the centre moved left, the directions wheel at the directed
// RAMC, every transit body of the double wheel precessed, and key 3 from the radix Sun. Each test
// runs in a process of its own with the answers its command needs (TAVIX_TEST_ACTIONS).
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/state.h"
#include "graphics/chart_screen.h"
#include "graphics/mundoscope.h"
#include "graphics_fixture.h"
#include "output/main_window.h"
#include "output/state.h"
#include "shell/commands.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"

namespace tavix::graphics_test {
namespace {

using Op = platform::DrawCall::Op;

struct Wheel {
  int cx = 0, cy = 0;
  std::vector<double> dots;  // wheel angles of the dots, in drawing order
};

// A ring of the outer wheel's wipe: an unfilled white circle.
bool IsWipe(const platform::DrawCall& c) { return c.op == Op::Ellipse && !c.filled && c.colour == 0xffffff; }

// The index of the last wipe's last ring (0 when there is none): what follows is the last pass.
std::size_t LastWipe(const std::vector<platform::DrawCall>& calls) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (IsWipe(calls[i])) last = i;
  return last;
}

// The dots of the outer wheel (ring 83) around the centre of the largest disc (the zodiac band's).
Wheel DotsOf(const std::vector<platform::DrawCall>& calls, std::size_t from = 0) {
  Wheel w;
  int biggest = 0;
  for (const auto& c : calls)
    if (c.op == Op::Ellipse && c.filled && c.y2 > biggest) {
      biggest = c.y2;
      w.cx = c.x1;
      w.cy = c.y1;
    }
  // Ring 83 on the chart screen's own scale: the band's disc is ring 90.
  const double r83 = biggest * 86 / 93.0;
  for (std::size_t i = from; i < calls.size(); ++i) {
    const auto& c = calls[i];
    if (c.op != Op::Ellipse || c.x2 != 2 || c.y2 != 2 || c.fillColour != 0xad0000) continue;
    const double dx = (w.cx - c.x1) / 1.1, dy = w.cy - c.y1;
    if (std::fabs(std::hypot(dx, dy) - r83) > 3) continue;
    double a = std::atan2(dy, dx) / kDeg;
    if (a < 0) a += 360;
    w.dots.push_back(a);
  }
  return w;
}

// Each expected angle has a dot within a pixel and a half of ring 83 (0.3 degree more than 250
// pixels out), and no dot is left over.
void ExpectDots(const Wheel& w, const std::vector<double>& expected) {
  EXPECT_EQ(w.dots.size(), expected.size());
  for (double e : expected) {
    double best = 360;
    for (double a : w.dots) best = std::min(best, std::fabs(AngleDiff(a, e)));
    EXPECT_LT(best, 0.3) << e;
  }
}

// The dots of the inner wheel: those well inside ring 83 of the outer wheel.
std::vector<double> InnerDots(const std::vector<platform::DrawCall>& calls, const Wheel& w) {
  int biggest = 0;
  for (const auto& c : calls)
    if (c.op == Op::Ellipse && c.filled) biggest = std::max(biggest, c.y2);
  const double r83 = biggest * 86 / 93.0;
  std::vector<double> dots;
  for (const auto& c : calls) {
    if (c.op != Op::Ellipse || c.x2 != 2 || c.y2 != 2 || c.fillColour != 0xad0000) continue;
    const double dx = (w.cx - c.x1) / 1.1, dy = w.cy - c.y1;
    if (std::hypot(dx, dy) > r83 - 20) continue;
    double a = std::atan2(dy, dx) / kDeg;
    if (a < 0) a += 360;
    dots.push_back(a);
  }
  return dots;
}

double HouseAngle(double armc, double lon, double lat, double obliquity, char system = 'P') {
  double xpin[2] = {lon, lat};
  char err[256] = "";
  const double h = swe_house_pos(armc, kMadridLatitude, obliquity, system, xpin, err);
  return 360 - 30 * (h - 1);
}

void EclipticOf(double ra, double dec, double obliquity, double& lon, double& lat) {
  const double a = ra * kDeg, d = dec * kDeg, e = obliquity * kDeg;
  lon = std::atan2(std::sin(a) * std::cos(e) + std::tan(d) * std::sin(e), std::cos(a)) / kDeg;
  if (lon < 0) lon += 360;
  lat = std::asin(std::sin(d) * std::cos(e) - std::cos(d) * std::sin(e) * std::sin(a)) / kDeg;
}

class MundaneWheels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    StartProgram();
    swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR));
  }
  void SetUp() override { MakeMadridRadix(); }
};

TEST_F(MundaneWheels, MundoscopeDotsAtTheHousePositions) {
  std::vector<double> expected;
  for (int b = 1; b <= 10; ++b)
    expected.push_back(HouseAngle(ramc, positionTable(b, kApparentLongitude),
                                  positionTable(b, kEclipticLatitude),
                                  chartConstants(kTrueObliquity)));
  Recording rec;
  RunGraphicCommand(58);
  ExpectDots(DotsOf(rec.Calls()), expected);
  EXPECT_EQ(unequalFlag, false);
}

TEST_F(MundaneWheels, AzimuthDotsAroundTheCentreMovedLeft) {
  std::vector<double> expected;
  for (int b = 1; b <= 10; ++b) {
    double geopos[3] = {-kMadridWestLongitude, kMadridLatitude, 0},
           xin[3] = {positionTable(b, kRightAscension), positionTable(b, kDeclination), 1}, xaz[3];
    swe_azalt(kMadridRadixJd, SE_EQU2HOR, geopos, 0, 10, xin, xaz);
    // The azimuth from the south through the west; north up, west to the left.
    expected.push_back(std::fmod(xaz[0] - 90 + 360, 360.0));
  }
  Recording rec;
  RunGraphicCommand(58);
  const Wheel w = DotsOf(rec.Calls());
  ExpectDots(w, expected);
  // The wheel stands 54 pixels left of the middle of the chart screen (the white paper that
  // covers it), as the compass letters do.
  int width = 0, paperHeight = 0;
  for (const auto& c : rec.Of(Op::Box))
    if (c.filled && c.fillColour == 0xffffff && c.x1 == 0 && c.y1 == 0) {
      width = c.x2 - 1;
      paperHeight = c.y2 - 1;
      break;
    }
  ASSERT_GT(width, 0);
  EXPECT_EQ(w.cx, width / 2 - 54);
  const auto n = rec.Texts("N");
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].x1, w.cx - charWidth / 2);
  // The altitude list, the texts between its heading and the compass letters, whole inside the
  // chart screen at its own font: every text ends inside the right edge and its rows stand a line
  // of the font apart, highest first, the last above the 60 pixels at the foot.
  const auto& calls = rec.Calls();
  std::size_t heading = calls.size();
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i].op == Op::Text && calls[i].text == "ALTITUDE") heading = i;
  ASSERT_LT(heading, calls.size());
  platform::SetSurfaceFont(calls[heading].font, calls[heading].fontSize);
  const int height = platform::TextHeight();
  ASSERT_GT(height, 0);
  std::vector<platform::DrawCall> rows;
  for (std::size_t i = heading + 1; i < calls.size() && calls[i].text != "N"; ++i)
    if (calls[i].op == Op::Text) rows.push_back(calls[i]);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_LE(calls[heading].x1 + platform::TextWidth("ALTITUDE"), width);
  EXPECT_GE(rows[0].y1, calls[heading].y1 + height);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_LE(rows[i].x1 + platform::TextWidth(rows[i].text), width) << rows[i].text;
    if (i > 0) {
      EXPECT_GE(rows[i].y1 - rows[i - 1].y1, height) << rows[i].text;
    }
  }
  EXPECT_LE(rows.back().y1 + height, paperHeight - 60);
}

TEST_F(MundaneWheels, TransitsInTheRadixHousesAllPrecessed) {
  // A transit a century after the radix, PRECESSED: every body referred to the radix before it
  // is placed in the radix houses.
  precessedFlag = true;
  const double radixRamc = ramc;
  MoveCurrentChart(kMadridRadixJd + 110 * 365.25);
  const double transitDay = dayNumber;
  std::vector<double> expected;
  for (int b = 1; b <= 10; ++b) {
    double ra = positionTable(b, kRightAscension), dec = positionTable(b, kDeclination) + 0.000001;
    PrecessEquatorial(radixDayNumber, transitDay, ra, dec);
    double lon, lat;
    EclipticOf(ra, dec, radixChartConstants(kTrueObliquity), lon, lat);
    expected.push_back(HouseAngle(radixRamc, lon, lat, radixChartConstants(kTrueObliquity)));
  }
  Recording rec;
  RunGraphicCommand(58);
  ExpectDots(DotsOf(rec.Calls()), expected);
  precessedFlag = false;
}

// The current chart at another instant and another place, 33 degrees south and 151 east: the
// radix and its houses stay those of the radix's own place.
void MoveElsewhere(double jdUt) {
  chartSite(kSiteLatitude) = -33.87;
  chartSite(kSiteLongitude) = -151.21;
  MoveCurrentChart(jdUt);
}

TEST_F(MundaneWheels, TransitsElsewhereInTheRadixHouses) {
  const double radixRamc = ramc;
  MoveElsewhere(kMadridRadixJd + 20 * 365.25);
  const double transitRamc = ramc;
  std::vector<double> outer, inner;
  for (int b = 1; b <= 10; ++b) {
    double lon, lat;
    EclipticOf(positionTable(b, kRightAscension), positionTable(b, kDeclination) + 0.000001,
               radixChartConstants(kTrueObliquity), lon, lat);
    outer.push_back(HouseAngle(radixRamc, lon, lat, radixChartConstants(kTrueObliquity)));
    inner.push_back(HouseAngle(radixRamc, radixTable(b, kApparentLongitude),
                               radixTable(b, kEclipticLatitude),
                               radixChartConstants(kTrueObliquity)));
  }
  Recording rec;
  RunGraphicCommand(58);
  const Wheel w = DotsOf(rec.Calls());
  ExpectDots(w, outer);
  Wheel innerWheel = w;
  innerWheel.dots = InnerDots(rec.Calls(), w);
  ExpectDots(innerWheel, inner);
  // The transit chart again at its own place.
  EXPECT_NEAR(chartSite(kSiteLatitude), -33.87, 1e-12);
  EXPECT_NEAR(chartSite(kSiteLongitude), -151.21, 1e-12);
  EXPECT_NEAR(ramc, transitRamc, 1e-9);
}

TEST_F(MundaneWheels, DirectionsOfTheRadixAtItsOwnPlace) {
  // As DirectionsAtTheDirectedRamc, with the current chart elsewhere: the radix's RAMC turned
  // by the thirty years, at the radix's latitude, inner wheel and outer.
  const double radixRamc = ramc;
  MoveElsewhere(kMadridRadixJd + 5 * 365.25);
  const double keptRamc = ramc;
  const double years = (2458913.5 - 1721089 - radixDayNumber) / 365.25;
  std::vector<double> directed, radix;
  for (int b : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 98, 99, 100, 101, 102}) {
    directed.push_back(HouseAngle(swe_degnorm(radixRamc + years), radixTable(b, kApparentLongitude),
                                  radixTable(b, kEclipticLatitude),
                                  radixChartConstants(kTrueObliquity)));
    if (b <= 10)
      radix.push_back(HouseAngle(radixRamc, radixTable(b, kApparentLongitude),
                                 radixTable(b, kEclipticLatitude),
                                 radixChartConstants(kTrueObliquity)));
  }
  Recording rec;
  RunGraphicCommand(59);
  const std::size_t from = LastWipe(rec.Calls());
  ASSERT_GT(from, 0u);
  ExpectDots(DotsOf(rec.Calls(), from), directed);
  // The ten bodies of the radix on the inner wheel (its points and angles are not all dots).
  const std::vector<platform::DrawCall> first(rec.Calls().begin(), rec.Calls().begin() + from);
  const std::vector<double> innerDots = InnerDots(first, DotsOf(first));
  for (double e : radix) {
    double best = 360;
    for (double a : innerDots) best = std::min(best, std::fabs(AngleDiff(a, e)));
    EXPECT_LT(best, 0.3) << e;
  }
  EXPECT_NEAR(chartSite(kSiteLatitude), -33.87, 1e-12);
  EXPECT_NEAR(chartSite(kSiteLongitude), -151.21, 1e-12);
  EXPECT_NEAR(ramc, keptRamc, 1e-9);
}

TEST_F(MundaneWheels, DirectionsAtTheDirectedRamc) {
  // Key 1, directions, the calendar at 5 March 2020: thirty years, the RAMC turned by as many
  // degrees as years.
  const double radixRamc = ramc;
  const double years = (2458913.5 - 1721089 - radixDayNumber) / 365.25;
  // The ten bodies, the node, the apogee and the three angles of the radix.
  std::vector<double> expected;
  for (int b : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 98, 99, 100, 101, 102})
    expected.push_back(HouseAngle(swe_degnorm(radixRamc + years), radixTable(b, kApparentLongitude),
                                  radixTable(b, kEclipticLatitude),
                                  chartConstants(kTrueObliquity)));
  Recording rec;
  RunGraphicCommand(59);
  // The last pass: the dots drawn after the last wipe of the outer wheel.
  const std::size_t from = LastWipe(rec.Calls());
  ASSERT_GT(from, 0u);
  ExpectDots(DotsOf(rec.Calls(), from), expected);
  // The wipe covers the outer wheel, from the inner wheel's band (its ring 86) to the outer band
  // (ring 86), without a gap, at this screen height as at any: the rings it draws are those of
  // the wheel's own scale, a pixel apart.
  std::vector<int> radii;
  for (const auto& c : rec.Calls())
    if (IsWipe(c)) radii.push_back(c.y2);
  std::sort(radii.begin(), radii.end());
  radii.erase(std::unique(radii.begin(), radii.end()), radii.end());
  ASSERT_FALSE(radii.empty());
  // The scale of the rings on the chart screen, from the zodiac band's disc (ring 90).
  int r90 = 0;
  for (const auto& c : rec.Calls())
    if (c.op == Op::Ellipse && c.filled) r90 = std::max(r90, c.y2);
  const double perPoint = r90 / 93.0;
  EXPECT_LE(radii.front(), (86 + 3 - 30) * perPoint + 2);
  EXPECT_GE(radii.back(), (86 + 3) * perPoint - 2);
  for (std::size_t i = 1; i < radii.size(); ++i) EXPECT_LE(radii[i] - radii[i - 1], 2);
  EXPECT_EQ(chartName, "PRIMARY DIR");
  EXPECT_NEAR(ramc, radixRamc, 1e-9);
  EXPECT_EQ(unequalFlag, false);
}

TEST_F(MundaneWheels, ProgressionsAtTheProgressedInstant) {
  // Key 1, progressions, the calendar at 5 March 2020: thirty years make an arc of as many
  // degrees, and the progressed chart is that of the instant whose sidereal time lies the arc
  // past the radix's (about two hours later), at the radix's place: its bodies in its houses.
  const double radixRamc = ramc;
  const double years = (2458913.5 - 1721089 - radixDayNumber) / 365.25;
  const double radixJd = radixDayNumber + 1721089;
  const auto armc = [](double jd) {
    return swe_degnorm(swe_sidtime(jd) * 15 - kMadridWestLongitude);
  };
  ASSERT_NEAR(AngleDiff(armc(radixJd), radixRamc), 0, 1e-4);
  // The instant by the sidereal time of the library: 360.9856 degrees a day, refined twice.
  double jd = radixJd + years / 360.9856;
  for (int k = 0; k < 2; ++k) jd -= AngleDiff(armc(jd), armc(radixJd) + years) / 360.9856;
  double eps[6];
  char err[256] = "";
  swe_calc_ut(jd, SE_ECL_NUT, 0, eps, err);
  const int sweBodies[] = {SE_MOON,    SE_SUN,    SE_MERCURY, SE_VENUS,   SE_MARS,
                           SE_JUPITER, SE_SATURN, SE_URANUS,  SE_NEPTUNE, SE_PLUTO};
  std::vector<double> expected;
  for (int b : sweBodies) {
    double x[6];
    swe_calc_ut(jd, b, SEFLG_SWIEPH, x, err);
    expected.push_back(HouseAngle(armc(jd), x[0], x[1], eps[0]));
  }
  Recording rec;
  RunGraphicCommand(59);
  const std::size_t from = LastWipe(rec.Calls());
  ASSERT_GT(from, 0u);
  // Each of the ten bodies has a dot within a pixel and a half (the Moon moves 0.3 degree in 36
  // minutes: an instant that far off is seen).
  const Wheel w = DotsOf(rec.Calls(), from);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    double best = 360;
    for (double a : w.dots) best = std::min(best, std::fabs(AngleDiff(a, expected[i])));
    EXPECT_LT(best, 0.3) << "body " << i + 1;
  }
  EXPECT_EQ(chartName, "PRIMARY PRG");
  EXPECT_NEAR(ramc, radixRamc, 1e-9);
}

TEST_F(MundaneWheels, KeyThreeReadsTheRadixSun) {
  // A transit in June on screen, key 3, progressions: the first pass and a second one at the
  // same date draw the same outer wheel, both from the radix Sun's rate in right ascension.
  MoveCurrentChart(2453542.0);
  Recording rec;
  RunGraphicCommand(59);
  std::vector<std::size_t> wipes;
  for (std::size_t i = 0; i < rec.Calls().size(); ++i)
    if (IsWipe(rec.Calls()[i]) && (wipes.empty() || i > wipes.back() + 400)) wipes.push_back(i);
  ASSERT_EQ(wipes.size(), 1u);
  std::vector<platform::DrawCall> first(rec.Calls().begin(), rec.Calls().begin() + wipes[0]);
  // The inner wheel's dots (ring 80 of the inner wheel) are not counted.
  const Wheel a = DotsOf(first), b = DotsOf(rec.Calls(), wipes[0]);
  ASSERT_EQ(a.dots.size(), 15u);
  ASSERT_EQ(a.dots.size(), b.dots.size());
  for (std::size_t i = 0; i < b.dots.size(); ++i) EXPECT_NEAR(AngleDiff(a.dots[i], b.dots[i]), 0, 0.3);
}

// The controls of the directions dialog as the wheel places them on a window `width` wide.
std::vector<ScreenRect> DialogRects(int width) {
  return {{2, 2, 228, 200},
          {width - 226, 2, width, 26},
          {width - 226, 28, width, 52},
          {width - 82, 54, width - 2, 70},
          {width - 82, 70, width - 2, 86}};
}

// Whether the paper disc of a fit (radius r at its scale, stretched by 1.1 across) lies in the
// window and at least a pixel from every rectangle: each pixel of each rectangle tried.
bool DiscClear(const WheelFit& f, double r, int width, int height,
               const std::vector<ScreenRect>& rects) {
  const double cy = height / 2;
  if (f.centreX - 1.1 * r < 0 || f.centreX + 1.1 * r > width) return false;
  for (const ScreenRect& c : rects)
    for (int y = c.y1; y < c.y2; ++y)
      for (int x = c.x1; x < c.x2; ++x)
        if (std::hypot((x - f.centreX) / 1.1, y - cy) < r + 1) return false;
  return true;
}

TEST(WheelFit, TheLargestWheelNearestTheMiddleClearOfTheControls) {
  // The paper disc (ring 86) of the three screen layouts: 89 / 200 of the drawing area's height.
  // The widths and heights: the small layout, the normal one, the extended one on a display 800
  // pixels high. By hand: the extended screen's wheel needs only to move right (from 450 to
  // between about 517 and 570); the others must also shrink, by about 3 per cent.
  const struct {
    int width, height;
    double lowest, highest;
    int left, right;
  } cases[] = {{800, 554, 0.95, 0.995, 400, 560},
               {800, 598, 0.95, 0.995, 400, 560},
               {900, 658, 1, 1, 515, 575}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const double paper = 89 * c.height / 200.0;
    const std::vector<ScreenRect> rects = DialogRects(c.width);
    const WheelFit f = FitWheelBesideControls(rects, c.width, c.height, paper, 1.1);
    ASSERT_TRUE(f.fits);
    EXPECT_GE(f.scale, c.lowest);
    EXPECT_LE(f.scale, c.highest);
    EXPECT_GE(f.centreX, c.left);
    EXPECT_LE(f.centreX, c.right);
    EXPECT_TRUE(DiscClear(f, paper * f.scale, c.width, c.height, rects));
    // A wheel a step larger meets a control wherever it stands.
    if (f.scale < 1) {
      WheelFit larger = f;
      for (larger.centreX = 0; larger.centreX <= c.width; ++larger.centreX)
        EXPECT_FALSE(DiscClear(larger, paper * (f.scale + 0.005), c.width, c.height, rects))
            << larger.centreX;
    }
  }
  // Without controls the wheel stays whole in the middle; under a control that covers the window
  // no wheel serves, and it is drawn as it would be without the control.
  const WheelFit free = FitWheelBesideControls({}, 800, 598, 266, 1.1);
  EXPECT_TRUE(free.fits);
  EXPECT_EQ(free.scale, 1);
  EXPECT_EQ(free.centreX, 400);
  const WheelFit covered = FitWheelBesideControls({{0, 0, 800, 598}}, 800, 598, 266, 1.1);
  EXPECT_FALSE(covered.fits);
  EXPECT_EQ(covered.scale, 1);
  EXPECT_EQ(covered.centreX, 400);
}

// The box of a drawn text in its font, or of an object's dot.
ScreenRect BoxOf(const platform::DrawCall& c) {
  if (c.op == Op::Ellipse) return {c.x1 - c.x2, c.y1 - c.y2, c.x1 + c.x2 + 1, c.y1 + c.y2 + 1};
  platform::SetSurfaceFont(c.font, c.fontSize);
  return {c.x1, c.y1, c.x1 + platform::TextWidth(c.text), c.y1 + platform::TextHeight()};
}

bool Meet(const ScreenRect& a, const ScreenRect& b) {
  return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

TEST_F(MundaneWheels, DirectionsWheelStandsClearOfItsDialog) {
  // 2 September 2031 15h20m UT at 87 38 W, 41 53 N, key 1, directed to 2 September 2061: the
  // directed Ascendant stands in house XII, where the calendar would cover it on a wheel in the
  // middle of the window. On the extended screen and on the normal one (800 pixels wide).
  const bool keptExtended = extendedScreenFlag;
  for (const bool extended : {true, false}) {
    SCOPED_TRACE(extended ? "extended screen" : "normal screen");
    extendedScreenFlag = extended;
    ApplyWindowSize();
    ReadClientGeometry();
    MakeRadix(swe_julday(2031, 9, 2, 15 + 20 / 60.0, SE_GREG_CAL), 41 + 53 / 60.0, 87 + 38 / 60.0);
    Recording rec;
    RunGraphicCommand(59);
    std::vector<ScreenRect> controls;
    for (const char* name : {"rotate", "cmdOK", "cmdQuit", "optCon", "optDir"}) {
      const platform::Control c = platform::FindControl(name);
      ASSERT_TRUE(c.Valid()) << name;
      controls.push_back({c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height()});
    }
    // The wheel: its centre and scale from the outer band's disc (ring 90, 93 points of it).
    int cx = 0, cy = 0, r90 = 0;
    for (const auto& c : rec.Calls())
      if (c.op == Op::Ellipse && c.filled && c.y2 > r90) {
        r90 = c.y2;
        cx = c.x1;
        cy = c.y1;
      }
    ASSERT_GT(r90, 0);
    const double point = r90 / 93.0;
    // The inner wheel's band: from its ring 86 out to the ticks at its ring 91 and the grey
    // stroke of 13 pixels round its ring 88.
    const double bandInner = (86 + 3 - 30) * point,
                 bandOuter = std::max((91 + 3 - 30) * point, (88 + 3 - 30) * point + 6.5);
    int texts = 0, dots = 0;
    for (const auto& c : rec.Calls()) {
      const bool dot = c.op == Op::Ellipse && c.filled && c.x2 == 2 && c.y2 == 2;
      if (c.op != Op::Text && !dot) continue;
      const ScreenRect b = BoxOf(c);
      (dot ? dots : texts) += 1;
      for (const ScreenRect& k : controls)
        EXPECT_FALSE(Meet(b, k)) << (dot ? "dot" : c.text) << " at " << c.x1 << " " << c.y1
                                 << " under the control at " << k.x1 << " " << k.y1;
      // No text stands on the inner band: its nearest point outside it, or its farthest inside.
      // The normal screen's wheel has less room between the dots and the band than a label of
      // the smallest font takes at the sides: there the labels of this chart may reach it.
      if (dot || !extended) continue;
      const double nx = std::clamp(cx, b.x1, b.x2 - 1) - cx,
                   ny = std::clamp(cy, b.y1, b.y2 - 1) - cy;
      const double fx = std::max(std::abs(b.x1 - cx), std::abs(b.x2 - 1 - cx)),
                   fy = std::max(std::abs(b.y1 - cy), std::abs(b.y2 - 1 - cy));
      const double nearest = std::hypot(nx / 1.1, ny), farthest = std::hypot(fx / 1.1, fy);
      EXPECT_TRUE(nearest >= bandOuter || farthest <= bandInner)
          << "[" << c.text << "] at " << c.x1 << " " << c.y1 << ": " << nearest << ".." << farthest
          << " on the band " << bandInner << ".." << bandOuter;
    }
    // Both wheels were drawn, twice the outer one.
    EXPECT_GT(dots, 40);
    EXPECT_GT(texts, 100);
  }
  extendedScreenFlag = keptExtended;
  ApplyWindowSize();
  ReadClientGeometry();
}

}  // namespace
}  // namespace tavix::graphics_test
