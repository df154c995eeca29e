// The searches of the returns, the solar-arc key and the comparison and Davison instants against
// the Swiss Ephemeris, on one fixed radix, and the crossing test that the return tables share.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/orbit_series.h"
#include "engine/state.h"
#include "interaction/chart_state.h"
#include "output/formatting.h"
#include "output/state.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "techniques/comparison_charts.h"
#include "chart/houses.h"
#include "techniques/lunar_return.h"
#include "techniques/return_crossings.h"
#include "techniques/solar_arcs.h"
#include "techniques/solar_return.h"
#include "chart/state.h"
#include "tests/support/engine_test_support.h"

namespace {

using namespace tavix;
using engine_test::AngleDiff;
using engine_test::Jd;

constexpr double kSecond = 1.0 / 86400.0;
// The engine's Sun is within 1" of the reference over 1800..2200 (the engine's reference tests);
// at the Sun's mean motion of 3548" a day that is 24 s of time.
constexpr double kSunCrossing = 25 * kSecond;
// The truncated lunar series leaves out terms that add up to a few arcseconds (up to 5"); at the
// Moon's slowest motion of 0.49" a second that is about 10 s of time.
constexpr double kMoonCrossing = 12 * kSecond;

// Crossings are compared in dynamical time: outside the observed years the two programs'
// delta-T differ by minutes, the places at the same dynamical time do not.
double DynamicalOurs(double day) {
  dayNumber = day;
  ComputeChart(0, 0);
  return engine_test::Jd(day) + chartConstants(6);
}
double DynamicalRef(double jdUt) { return jdUt + swe_deltat(jdUt); }

// The radix: 5 March 1990 9h05m30s UT at Madrid (3w42, 40n25).
constexpr double kRadixJd = 2447955.5 + (9 + 5 / 60.0 + 30 / 3600.0) / 24;
constexpr double kRadixLatitude = 40 + 25 / 60.0;
constexpr double kRadixWestLongitude = 3 + 42 / 60.0;

class Returns : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR)); }
  void SetUp() override {
    engine_test::ResetEngineState();
    textBoxModeFlag = false;
    centaursFlag = false;
    bodyCount = 10;
    engine_test::SetInstant(engine_test::DayNumberOfJd(kRadixJd), kRadixLatitude, kRadixWestLongitude);
    ComputeChart(2, bodyCount);
    ComputeAngles();
    ComputeHouseCusps();
    StoreRadix();
    chartClearedFlag = false;
  }
  static double SweSunCrossing(double longitude, double jdStart) {
    char err[256];
    return swe_solcross_ut(longitude, jdStart, SEFLG_SWIEPH, err);
  }
  static double SweMoonCrossing(double longitude, double jdStart) {
    char err[256];
    return swe_mooncross_ut(longitude, jdStart, SEFLG_SWIEPH, err);
  }
};

TEST_F(Returns, SolarReturnsOfTheYearAgainstTheReference) {
  const double radixSun = radixTable(2, 1);
  const struct {
    int year, direction;
  } cases[] = {{1991, 1}, {2000, 1}, {2013, 1}, {2020, 1}, {2050, 1}, {2000, -1}, {1960, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + (c.direction < 0 ? " converse" : ""));
    const double found =
        RefineSolarReturn(ReturnFirstGuess(c.year, c.direction, false, radixSun, 1), radixSun, 1, 0);
    // The engine's own Sun stands on the target at the found instant.
    ComputeChart(2, 2);
    EXPECT_LT(std::fabs(AngleDiff(positionTable(2, 1), radixSun)), 1e-6);
    // The mirrored year: as many years before birth as the year lies after it.
    const double years = c.direction * (c.year - 1990);
    const double ref = SweSunCrossing(radixSun, kRadixJd + years * 365.2422 - 20);
    EXPECT_NEAR(Jd(found), ref, kSunCrossing);
  }
}

TEST_F(Returns, AFirstGuessPastTheTargetStepsBack) {
  // A radix Sun at 29 50' Pisces: a first guess after the Sun has entered Aries comes back.
  const double target = 359 + 50 / 60.0;
  const double ref = SweSunCrossing(target, Jd(radixDayNumber) + 360);
  const double guessAfter = engine_test::DayNumberOfJd(ref) + 0.4;
  const double found = RefineSolarReturn(guessAfter, target, 1, 0);
  EXPECT_NEAR(Jd(found), ref, kSunCrossing);
}

TEST_F(Returns, DemiReturnsLieHalfAYearFromTheBirthday) {
  const double opposite = Norm360(radixTable(2, 1) + 180);
  for (int direction : {1, -1}) {
    SCOPED_TRACE(direction);
    const double found =
        RefineSolarReturn(ReturnFirstGuess(2020, direction, true, opposite, 1), opposite, 1, 0);
    const double birthday = kRadixJd + direction * 30 * 365.2422;
    // Direct: the crossing of the opposite point before the birthday of the year; converse: the
    // one after the mirrored birthday.
    const double ref = direction > 0 ? SweSunCrossing(opposite, birthday - 250) : SweSunCrossing(opposite, birthday);
    EXPECT_NEAR(Jd(found), ref, kSunCrossing);
    EXPECT_NEAR(std::fabs(Jd(found) - birthday), 182.6, 5.0);
  }
}

TEST_F(Returns, CardinalIngressesOfTheYear) {
  // Published times (UT) of the equinoxes and solstices, to the minute.
  const struct {
    int year, n;
    double publishedJd;  // 0: the reference only
  } cases[] = {
      {2000, 1, 2451623.5 + (7 + 35 / 60.0) / 24},  {2000, 2, 2451716.5 + (1 + 48 / 60.0) / 24},
      {2000, 3, 2451809.5 + (17 + 27 / 60.0) / 24}, {2000, 4, 2451899.5 + (13 + 37 / 60.0) / 24},
      {2024, 1, 2460389.5 + (3 + 6 / 60.0) / 24},   {2024, 2, 2460481.5 + (20 + 51 / 60.0) / 24},
      {2024, 3, 2460575.5 + (12 + 44 / 60.0) / 24}, {2024, 4, 2460665.5 + (9 + 20 / 60.0) / 24},
      {1850, 3, 0},                                 {1850, 4, 0},
      {2150, 3, 0},                                 {2150, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + " ingress " + std::to_string(c.n));
    const double target = (c.n - 1) * 90.0;
    const double found = RefineSolarReturn(IngressFirstGuess(c.year, target, 1, c.n), target, 1, c.n);
    DateToDayNumber(1, 1, c.year);
    const double january1 = Jd(dayNumber);
    // The crossing of the year itself: the Libra and Capricorn ingresses do not step back.
    EXPECT_NEAR(DynamicalOurs(found), DynamicalRef(SweSunCrossing(target, january1)), kSunCrossing);
    DayNumberToDate(found);
    EXPECT_EQ(dateYear, c.year);
    // A published minute is rounded (30 s), and the engine's Sun adds up to 24 s.
    if (c.publishedJd != 0) EXPECT_NEAR(Jd(found), c.publishedJd, 60 * kSecond);
  }
}

TEST_F(Returns, LunarReturnsAgainstTheReference) {
  const double radixMoon = radixTable(1, 1);
  for (double monthsAfter : {1.0, 13.0, 300.0, -40.0, 1000.0}) {
    SCOPED_TRACE(monthsAfter);
    dayNumber = radixDayNumber + monthsAfter * 27.3216;
    ComputeChart(0, 0);
    const double found = FindLunarReturn(radixMoon, julianCenturies);
    ComputeChart(2, 2);
    EXPECT_LT(std::fabs(AngleDiff(positionTable(1, 1), radixMoon)), 1.0 / 3600);
    EXPECT_NEAR(DynamicalOurs(found), DynamicalRef(SweMoonCrossing(radixMoon, Jd(found) - 3)), kMoonCrossing);
  }
}

// The key of the directions: the days in which the true Sun advances by the arc. The key is the
// Sun's Keplerian motion; the true Sun differs by its perturbations and the change of nutation
// and aberration between the two instants (together under 1', 0.016 day).
TEST_F(Returns, SolarArcKeysAgainstTheSunsMotion) {
  const double sun = radixTable(2, 1);
  for (double arc : {1.0, 10.0, 30.0, 60.0, 100.0}) {
    SCOPED_TRACE(arc);
    const double ref = SweSunCrossing(Norm360(sun + arc), kRadixJd) - kRadixJd;
    EXPECT_NEAR(SolarArcToDays(arc), ref, 0.02);
    EXPECT_NEAR(std::fabs(SolarArcToDays(-arc)), kRadixJd - SweSunCrossing(Norm360(sun - arc), kRadixJd - 200), 0.02);
    // In right ascension: the ecliptic degree whose right ascension is the radix Sun's plus the
    // arc (tan RA = cos eps tan longitude), its distance from the radix Sun in the Sun's days.
    const double a = (radixTable(2, 4) + arc) * M_PI / 180, eps = radixChartConstants(3) * M_PI / 180;
    const double lambda = std::atan2(std::sin(a), std::cos(a) * std::cos(eps)) * 180 / M_PI;
    const double d = std::fabs(AngleDiff(lambda, sun));
    EXPECT_NEAR(RightAscensionArcToDays(arc), SweSunCrossing(Norm360(sun + d), kRadixJd) - kRadixJd, 0.02);
  }
  EXPECT_NEAR(SolarArcToDays(0), 0, 0.02);
}

TEST_F(Returns, SolarArcListingOfTheFixedChart) {
  ComputeAngles();
  const int L = 2;  // conjunction and opposition
  for (int b = 1; b <= 106; ++b) bodySelected.Clear(b);
  for (int b : {1, 2, 3, 4, 5}) bodySelected.Set(b);
  lunarNodeMode = 0;
  lunarApogeeMode = 0;
  // The Sun's listing pairs the Sun with Mercury, Venus and the angles, never with the Moon.
  const int n = CollectSolarArcs(2, 2, L);
  ASSERT_GT(n, 0);
  for (int r = 1; r <= n; ++r) {
    const int e = listOrder(r);
    EXPECT_EQ(listLines(e).find("Moon"), std::string::npos) << listLines(e);
    if (r > 1) EXPECT_LE(listKeys(r - 1), listKeys(r));
  }
  // Every direct row: its age is the arc from the moved body to the aspect point, in the Sun's
  // days, as the reference measures them.
  const char* names[] = {"", "Moon", "Sun ", "Merc", "Venu", "Mars"};
  for (int r = 1; r <= n; ++r) {
    const int e = listOrder(r);
    const std::string text = listLines(e);
    int moved = 0, fixed = 0;
    for (int b = 1; b <= 5; ++b) {
      if (text.substr(1, 4) == names[b]) moved = b;
      if (text.substr(10, 4) == names[b]) fixed = b;
    }
    if (moved == 0 || fixed == 0) continue;  // an angle
    const double aspect = text.substr(6, 3) == aspectCodes(1) ? 0 : 180;
    const double arc = Norm360(chartLongitudes(fixed) + aspect - chartLongitudes(moved));
    const double refDays = SweSunCrossing(Norm360(radixTable(2, 1) + arc), kRadixJd) - kRadixJd;
    SCOPED_TRACE(text);
    EXPECT_NEAR(listKeys(r) / 10000.0, refDays, 0.02);
  }
}

TEST(ComparisonInstants, DirectAndMirrored) {
  const double r = 730000, t = r + 3652.5;
  EXPECT_EQ(ComparisonInstant(1, r, t), t);
  EXPECT_EQ(ComparisonInstant(2, r, t), r - 3652.5);  // ten years before birth
  EXPECT_EQ(ComparisonInstant(3, r, t), r + 7305);    // twenty years after birth
}

TEST(DavisonPlace, MidpointOfTheShorterArc) {
  const struct {
    double a, b, mid;
  } cases[] = {
      {-170, 170, 180},  // 170 E and 170 W meet at 180, not at 0
      {170, -170, 180}, {-10, 20, 5}, {3.7, 3.7, 3.7}, {-179, -175, -177}, {90, -90, 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(std::fabs(MidpointLongitude(c.a, c.b)), std::fabs(c.mid), 1e-12) << c.a << " " << c.b;
  EXPECT_NEAR(MidpointLongitude(-10, 20), 5, 1e-12);
}

// The windows of consecutive steps tile the circle: each point is passed once, also at 0/360.
TEST(ReturnCrossings, WindowsTileTheStepsAcrossZero) {
  const struct {
    double x, v, step;
    int direction;
    bool hit;
  } cases[] = {
      {10.5, 10, 1, 1, true},    {11, 10, 1, 1, false},   {10, 10, 1, 1, true},    {9.9, 10, 1, 1, false},
      {0.2, 359.5, 1.1, 1, true}, {359.8, 359.5, 1.1, 1, true}, {0.7, 359.5, 1.1, 1, false},
      {359.6, 0.3, 1.0, -1, true}, {0.3, 0.3, 1, -1, true}, {359.3, 0.3, 1.0, -1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CrossesInStep(c.x, c.v, c.step, c.direction), c.hit) << c.x << " " << c.v << " " << c.direction;
  // Steps of 0.9 to 1.3 degrees over three turns, forward and backward: every point once.
  for (int direction : {1, -1}) {
    for (double x : {0.0, 0.05, 123.4, 359.99}) {
      int hits = 0;
      double v = 358.0;
      for (int i = 0; i < 1000; ++i) {
        const double step = 0.9 + 0.4 * ((i * 37) % 11) / 10.0;
        if (CrossesInStep(x, v, step, direction)) ++hits;
        v = Norm360(v + direction * step);
      }
      double turns = 0;
      for (int i = 0; i < 1000; ++i) turns += 0.9 + 0.4 * ((i * 37) % 11) / 10.0;
      EXPECT_NEAR(hits, turns / 360, 1.0) << x;
    }
  }
}

}  // namespace
