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
#include "graphics_fixture.h"
#include "output/state.h"
#include "shell/commands.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"

namespace tavix::graphics_test {
namespace {

using Op = platform::DrawCall::Op;
constexpr double kMadridJd = 2447955.878819;
constexpr double kLatitude = 40.4167, kWestLongitude = 3.7;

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
  const double h = swe_house_pos(armc, kLatitude, obliquity, system, xpin, err);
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
  void SetUp() override { MakeRadix(kMadridJd, kLatitude, kWestLongitude); }
  static void Run(int command) {
    menuCommand = command;
    graphicFlag = true;
    cancelFlag = false;
    RunTechnique(command);
  }
};

TEST_F(MundaneWheels, MundoscopeDotsAtTheHousePositions) {
  std::vector<double> expected;
  for (int b = 1; b <= 10; ++b)
    expected.push_back(HouseAngle(ramc, positionTable(b, kApparentLongitude), positionTable(b, kEclipticLatitude), chartConstants(kTrueObliquity)));
  Recording rec;
  Run(58);
  ExpectDots(DotsOf(rec.Calls()), expected);
  EXPECT_EQ(unequalFlag, false);
}

TEST_F(MundaneWheels, AzimuthDotsAroundTheCentreMovedLeft) {
  std::vector<double> expected;
  for (int b = 1; b <= 10; ++b) {
    double geopos[3] = {-kWestLongitude, kLatitude, 0}, xin[3] = {positionTable(b, kRightAscension), positionTable(b, kDeclination), 1}, xaz[3];
    swe_azalt(kMadridJd, SE_EQU2HOR, geopos, 0, 10, xin, xaz);
    // The azimuth from the south through the west; north up, west to the left.
    expected.push_back(std::fmod(xaz[0] - 90 + 360, 360.0));
  }
  Recording rec;
  Run(58);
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
  MoveCurrentChart(kMadridJd + 110 * 365.25);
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
  Run(58);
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
  MoveElsewhere(kMadridJd + 20 * 365.25);
  const double transitRamc = ramc;
  std::vector<double> outer, inner;
  for (int b = 1; b <= 10; ++b) {
    double lon, lat;
    EclipticOf(positionTable(b, kRightAscension), positionTable(b, kDeclination) + 0.000001, radixChartConstants(kTrueObliquity), lon, lat);
    outer.push_back(HouseAngle(radixRamc, lon, lat, radixChartConstants(kTrueObliquity)));
    inner.push_back(HouseAngle(radixRamc, radixTable(b, kApparentLongitude), radixTable(b, kEclipticLatitude), radixChartConstants(kTrueObliquity)));
  }
  Recording rec;
  Run(58);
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
  MoveElsewhere(kMadridJd + 5 * 365.25);
  const double keptRamc = ramc;
  const double years = (2458913.5 - 1721089 - radixDayNumber) / 365.25;
  std::vector<double> directed, radix;
  for (int b : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 98, 99, 100, 101, 102}) {
    directed.push_back(
        HouseAngle(swe_degnorm(radixRamc + years), radixTable(b, kApparentLongitude), radixTable(b, kEclipticLatitude), radixChartConstants(kTrueObliquity)));
    if (b <= 10) radix.push_back(HouseAngle(radixRamc, radixTable(b, kApparentLongitude), radixTable(b, kEclipticLatitude), radixChartConstants(kTrueObliquity)));
  }
  Recording rec;
  Run(59);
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
    expected.push_back(
        HouseAngle(swe_degnorm(radixRamc + years), radixTable(b, kApparentLongitude), radixTable(b, kEclipticLatitude), chartConstants(kTrueObliquity)));
  Recording rec;
  Run(59);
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

TEST_F(MundaneWheels, KeyThreeReadsTheRadixSun) {
  // A transit in June on screen, key 3, progressions: the first pass and a second one at the
  // same date draw the same outer wheel, both from the radix Sun's rate in right ascension.
  MoveCurrentChart(2453542.0);
  Recording rec;
  Run(59);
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

}  // namespace
}  // namespace tavix::graphics_test
