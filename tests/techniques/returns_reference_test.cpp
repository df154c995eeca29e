// The searches of the returns, the solar-arc key and the comparison and Davison instants against
// the Swiss Ephemeris, on one fixed radix, and the crossing test that the return tables share.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/calendar.h"
#include "engine/constants.h"
#include "engine/chart.h"
#include "engine/solar_arc_keys.h"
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
  return engine_test::Jd(day) + chartConstants(kDeltaT);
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
  const double radixSun = radixTable(kSun, kApparentLongitude);
  const struct {
    int year, direction;
  } cases[] = {{1991, 1}, {2000, 1}, {2013, 1}, {2020, 1}, {2050, 1}, {2000, -1}, {1960, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + (c.direction < 0 ? " converse" : ""));
    const double found =
        RefineSolarReturn(ReturnFirstGuess(c.year, c.direction, false, radixSun, 1), radixSun, 1, 0);
    // The engine's own Sun stands on the target at the found instant.
    ComputeChart(2, 2);
    EXPECT_LT(std::fabs(AngleDiff(positionTable(kSun, kApparentLongitude), radixSun)), 1e-6);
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
  const double opposite = Norm360(radixTable(kSun, kApparentLongitude) + 180);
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

// The sidereal ingresses (the precession-corrected answer): at the instant found the sidereal
// Sun stands on 0, 90, 180 and 270 degrees of the Fagan/Bradley zodiac, by the reference's
// sidereal Sun: the engine's Sun is good to 1" and its ayanamsa agrees with the reference's to
// 3" (the ayanamsa test of the engine).
TEST_F(Returns, SiderealIngressesPutTheSiderealSunOnTheCardinalPoints) {
  ayanamsaNumber = 1;
  swe_set_sid_mode(SE_SIDM_FAGAN_BRADLEY, 0, 0);
  for (int year : {1950, 2024}) {
    for (int n = 1; n <= 4; ++n) {
      SCOPED_TRACE(std::to_string(year) + " ingress " + std::to_string(n));
      const double target = (n - 1) * 90.0;
      const double found = RefineSolarReturn(IngressFirstGuess(year, target, 2, n), target, 2, n);
      double x[6];
      char err[256];
      swe_calc(DynamicalOurs(found), SE_SUN, SEFLG_SWIEPH | SEFLG_SIDEREAL, x, err);
      EXPECT_LT(std::fabs(AngleDiff(x[0], target)) * 3600, 4.0);
    }
  }
}

// The fields of a row of the solar tables (separated by ";").
std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (std::size_t semicolon; (semicolon = row.find(';', at)) != std::string::npos; at = semicolon + 1)
    fields.push_back(row.substr(at, semicolon - at));
  fields.push_back(row.substr(at));
  return fields;
}

// The PSSR and solar quotidian tables of the returns of 2015..2030, direct and converse: the
// PSSR's ratio k is the advance of the RAMC from this return to the next over a turn, 1 <= k < 2,
// by the reference's sidereal time at its own crossings (the table takes the next return by one
// Newton step, which leaves it within 1e-4 day and k within 2e-4); the first row is the return's
// civil day (for a converse table the mirror of its 0h); and the progressed RAMC of the rows advances
// by k times the Sun's daily motion in right ascension (0.91 to 1.11 degrees, the fast mode of the
// rows good to 0.1 degree), forward or, converse, backward, to the last row also past a whole turn.
TEST_F(Returns, SolarQuotidianTablesFollowTheProgressedRamc) {
  const double radixSun = radixTable(kSun, kApparentLongitude);
  static const char* const months[] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int year = 2015; year <= 2030; ++year) {
    for (int s : {1, -1}) {
      SCOPED_TRACE(std::to_string(year) + (s < 0 ? " converse" : ""));
      // The return and the set-up by the full theory (the rows set the fast mode by their days).
      fastModeFlag = false;
      const double found = RefineSolarReturn(ReturnFirstGuess(year, s, false, radixSun, 1), radixSun, 1, 0);
      dayNumber = found;
      chartKind = kOtherChart;
      ComputeChart(2, bodyCount);
      returnTable = positionTable;
      // The RAMC of an instant by the reference, at the chart's place (east longitude).
      auto ramcOf = [](double jdUt) { return Norm360(swe_sidtime(jdUt) * 15 - kRadixWestLongitude); };
      const double jd0 = Jd(found);
      const double next = SweSunCrossing(radixSun, jd0 + s * 360);
      const double next1 = s > 0 ? next : SweSunCrossing(radixSun, jd0 - 375);
      double a = s > 0 ? ramcOf(next1) + 360 - ramcOf(jd0) : ramcOf(jd0) + 360 - ramcOf(next1);
      while (a >= 720) a -= 360;
      while (a < 360) a += 360;
      const QuotidianSetUp pssr = PrepareSolarQuotidian(1, s, 1, radixSun);
      EXPECT_GE(pssr.k, 1);
      EXPECT_LT(pssr.k, 2);
      EXPECT_NEAR(pssr.k, a / 360, 2e-4);
      for (int kind : {1, 2}) {
        fastModeFlag = false;
        dayNumber = found;
        ComputeChart(2, bodyCount);
        const QuotidianSetUp q = PrepareSolarQuotidian(kind, s, 1, radixSun);
        std::vector<std::string> rows;
        ComputeSolarQuotidianRows(q, s, [&](int, const std::string& row) { rows.push_back(row); });
        ASSERT_EQ(rows.size(), 366u);
        int y, m, d;
        double h;
        // 0h of the return's civil day, mirrored about the radix for a converse table.
        const double day0 = std::floor(jd0 - 0.5) + 0.5;
        swe_revjul(s > 0 ? day0 : 2 * Jd(radixDayNumber) - day0, SE_GREG_CAL, &y, &m, &d, &h);
        char day[16];
        std::snprintf(day, sizeof day, "%2d %s %02d", d, months[m], y % 100);
        EXPECT_EQ(rows[0].substr(0, 9), day) << rows[0];
        double previous = std::stod(Fields(rows[0])[4]);
        for (std::size_t i = 1; i < rows.size(); ++i) {
          const double theta = std::stod(Fields(rows[i])[4]);
          const double advance = s * SignedAngle(theta, previous);
          EXPECT_GT(advance, 0.85 * q.k) << "row " << i << ": " << rows[i];
          EXPECT_LT(advance, 1.15 * q.k) << "row " << i << ": " << rows[i];
          previous = theta;
        }
      }
    }
  }
  fastModeFlag = false;
}

// The lunar return of a date: the return the whole tropical months since birth lead to, the one
// before the date, also for a date more than half a month after it (the nearest return would
// then be the next one); by the reference's crossings of the radix Moon.
TEST_F(Returns, LunarReturnOfADateIsTheOneBeforeIt) {
  const double radixMoon = radixTable(kMoon, kApparentLongitude);
  for (double days : {3.0, 13.0, 16.0, 20.0, 26.0}) {
    SCOPED_TRACE(days);
    // A date `days` after a return of 2021.
    const double previous = SweMoonCrossing(radixMoon, swe_julday(2021, 6, 1, 0, SE_GREG_CAL));
    const double date = previous + days;
    const double m = std::trunc((engine_test::DayNumberOfJd(date) - radixDayNumber) / tropicalMonth) * tropicalMonth;
    dayNumber = radixDayNumber + m;
    ComputeChart(0, 0);
    const double found = FindLunarReturn(radixMoon, julianCenturies);
    EXPECT_NEAR(DynamicalOurs(found), DynamicalRef(previous), kMoonCrossing);
  }
}

TEST_F(Returns, LunarReturnsAgainstTheReference) {
  const double radixMoon = radixTable(kMoon, kApparentLongitude);
  for (double monthsAfter : {1.0, 13.0, 300.0, -40.0, 1000.0}) {
    SCOPED_TRACE(monthsAfter);
    dayNumber = radixDayNumber + monthsAfter * 27.3216;
    ComputeChart(0, 0);
    const double found = FindLunarReturn(radixMoon, julianCenturies);
    ComputeChart(2, 2);
    EXPECT_LT(std::fabs(AngleDiff(positionTable(kMoon, kApparentLongitude), radixMoon)),
              1.0 / 3600);
    EXPECT_NEAR(DynamicalOurs(found), DynamicalRef(SweMoonCrossing(radixMoon, Jd(found) - 3)), kMoonCrossing);
  }
}

// The keys of the directions against the reference Sun's own advance from its radix place. The
// two Suns agree within 1" (kSunCrossing), so the advances within 2", 0.0006 day at the Sun's
// mean motion: 0.001 day, a third of a day of life, keeps every printed date.
constexpr double kKeyDays = 0.001;

// The reference instant after jdStart (universal time) at which the Sun's right ascension has
// advanced by arc degrees (0 < arc < 360) from its value at jdStart: daily steps, then halving.
double SweRightAscensionAdvance(double jdStart, double arc) {
  char err[256];
  double x[6];
  const auto ra = [&](double jd) {
    swe_calc_ut(jd, SE_SUN, SEFLG_SWIEPH | SEFLG_EQUATORIAL, x, err);
    return x[0];
  };
  const double a0 = ra(jdStart);
  const auto advance = [&](double jd) { return Norm360(ra(jd) - a0); };
  double lo = jdStart, hi = jdStart + 1;
  while (advance(hi) < arc && hi < jdStart + 400) lo = hi++;
  for (int i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2;
    (advance(mid) < arc ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// The keys of two radices: the fixed one, and 2 September 2031 15h20m UT at 87w38, 41n53.
TEST_F(Returns, SolarArcKeysAgainstTheSunsMotion) {
  const double radices[] = {kRadixJd, swe_julday(2031, 9, 2, 15 + 20 / 60.0, SE_GREG_CAL)};
  for (double radixJd : radices) {
    SCOPED_TRACE(radixJd);
    if (radixJd != kRadixJd) {
      engine_test::SetInstant(engine_test::DayNumberOfJd(radixJd), 41 + 53 / 60.0, 87 + 38 / 60.0);
      ComputeChart(2, bodyCount);
      StoreRadix();
    }
    char err[256];
    double x[6];
    swe_calc_ut(radixJd, SE_SUN, SEFLG_SWIEPH, x, err);
    const double sun = x[0];
    // No arc, no time: the radix itself.
    EXPECT_EQ(SolarArcToDays(0), 0);
    EXPECT_EQ(RightAscensionArcToDays(0), 0);
    for (double arc : {0.25, 1.0, 10.0, 30.0, 60.0, 100.0, 179.5}) {
      SCOPED_TRACE(arc);
      EXPECT_NEAR(SolarArcToDays(arc), SweSunCrossing(Norm360(sun + arc), radixJd) - radixJd,
                  kKeyDays);
      EXPECT_NEAR(SolarArcToDays(-arc), SweSunCrossing(Norm360(sun - arc), radixJd - 200) - radixJd,
                  kKeyDays);
      EXPECT_NEAR(RightAscensionArcToDays(arc), SweRightAscensionAdvance(radixJd, arc) - radixJd,
                  kKeyDays);
    }
  }
}

// The first key of a radix computes the Sun at other instants: the tables of the chart are the
// same afterwards, also those of a chart that is not the plain chart of its instant (a derived
// chart's rows, here Venus moved by 10 degrees).
TEST_F(Returns, SolarArcKeysLeaveTheChartAsItWas) {
  ComputeChart(2, bodyCount);
  positionTable(kVenus, kApparentLongitude) =
      Norm360(positionTable(kVenus, kApparentLongitude) + 10);
  const auto positions = positionTable;
  const auto constants = chartConstants;
  const double day = dayNumber, hours = utHours, sidereal = ramc;
  ASSERT_GT(SolarArcToDays(40), 40);
  EXPECT_EQ(dayNumber, day);
  EXPECT_EQ(utHours, hours);
  EXPECT_EQ(ramc, sidereal);
  for (int b = 1; b <= 10; ++b)
    for (int c = 1; c <= 12; ++c) EXPECT_EQ(positionTable(b, c), positions(b, c)) << b << " " << c;
  for (int c = 1; c <= 15; ++c) EXPECT_EQ(chartConstants(c), constants(c)) << c;
}

// Where the Sun's data end (after 30 December 7999) the keys end too: a radix of 1 November 7999
// has keys for arcs the Sun makes before then, and none beyond; a radix of 31 December 7999 has
// none but that of no arc. The solar arcs leave out the pairs without a key and name the Sun. The
// reference has no Sun in 7999: the engine's own Sun stands at the radix Sun plus the arc at the
// key's instant (the trace's interpolation keeps 0.01", under 1e-5 degree).
TEST_F(Returns, SolarArcKeysEndWithTheSunsData) {
  const double november = engine_test::DayNumberOfJd(swe_julday(7999, 11, 1, 12, SE_GREG_CAL));
  engine_test::SetInstant(november, 40, 0);
  ComputeChart(2, bodyCount);
  StoreRadix();
  const double sun = radixTable(kSun, kApparentLongitude);
  for (double arc : {10.0, 40.0, -100.0}) {
    SCOPED_TRACE(arc);
    const double days = SolarArcToDays(arc);
    ASSERT_TRUE(std::isfinite(days));
    dayNumber = november + days;
    ComputeChart(2, 2);
    EXPECT_NEAR(AngleDiff(positionTable(kSun, kApparentLongitude), Norm360(sun + arc)), 0, 1e-5);
  }
  dayNumber = november;
  ComputeChart(2, bodyCount);
  EXPECT_TRUE(std::isnan(SolarArcToDays(70)));
  EXPECT_TRUE(std::isnan(RightAscensionArcToDays(70)));
  ComputeAngles();
  BodySet<106> leftOut;
  const int n = CollectSolarArcs(1, 1, 2, &leftOut);
  EXPECT_GT(n, 0);
  EXPECT_TRUE(leftOut.Test(2));
  for (int r = 1; r <= n; ++r) EXPECT_LT(listKeys(r), 60 * 10000) << listLines(listOrder(r));

  engine_test::SetInstant(engine_test::DayNumberOfJd(swe_julday(7999, 12, 31, 0, SE_GREG_CAL)), 40,
                          0);
  ComputeChart(2, bodyCount);
  ASSERT_FALSE(computedBodies.Test(2));
  StoreRadix();
  EXPECT_EQ(SolarArcToDays(0), 0);
  EXPECT_TRUE(std::isnan(SolarArcToDays(5)));
  EXPECT_TRUE(std::isnan(RightAscensionArcToDays(5)));
  ComputeAngles();
  EXPECT_EQ(CollectSolarArcs(1, 1, 2, &leftOut), 0);
  EXPECT_TRUE(leftOut.Test(2));
}

TEST_F(Returns, SolarArcListingOfTheFixedChart) {
  ComputeAngles();
  const int L = 2;  // conjunction and opposition
  for (int b = 1; b <= kLastBody; ++b) bodySelected.Clear(b);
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
  // days, as the reference measures them (kKeyDays).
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
    const double refDays =
        SweSunCrossing(Norm360(radixTable(kSun, kApparentLongitude) + arc), kRadixJd) - kRadixJd;
    SCOPED_TRACE(text);
    EXPECT_NEAR(listKeys(r) / 10000.0, refDays, kKeyDays);
    // Its converse partner (entry e + 6000): the same arc travelled backward, in the days the
    // Sun took to come to the radix place from that far behind it.
    const double converseDays =
        kRadixJd -
        SweSunCrossing(Norm360(radixTable(kSun, kApparentLongitude) - arc), kRadixJd - 366.5);
    EXPECT_NEAR(listKeys(e + 6000) / 10000.0, converseDays, kKeyDays);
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
      {170, -170, 180}, {-10, 20, 5},      {3.7, 3.7, 3.7},  {-179, -175, -177},
      {90, -90, 0},     {179, -177, -179}, {-179, 177, 179},  // across 180: 181 and -181 are -179 and 179
  };
  // The same meridian with its sign (180 and -180 are one), within -180..180, where the chart
  // database takes a longitude.
  for (const auto& c : cases) {
    const double m = MidpointLongitude(c.a, c.b);
    EXPECT_LE(std::fabs(m), 180) << c.a << " " << c.b;
    EXPECT_NEAR(std::remainder(m - c.mid, 360), 0, 1e-12) << c.a << " " << c.b;
  }
}

// The horizon points of a body are the right ascensions of the Midheaven at which it rises and
// sets: with the RAMC on the point a (ra - semi-arc) the body stands on the horizon in the east,
// on d (ra + semi-arc) on the horizon in the west, and on m it culminates. By the altitude and
// azimuth of the hour angle H = RAMC - ra on the sphere, sin h = sin phi sin dec + cos phi cos dec
// cos H, for declinations from -25 to 25 degrees at 40 degrees north.
TEST(ReturnCrossings, HorizonPointsAreWhereTheBodyRisesAndSets) {
  const double latitude = 40.4167, phi = latitude * kDeg;
  chartSite(kSiteLatitude) = latitude;
  chartSite(kSiteSinLatitude) = std::sin(phi);
  chartSite(kSiteCosLatitude) = std::cos(phi);
  tanLatitude = std::tan(phi);
  // Altitude and the sine of the hour angle (east of the meridian where negative).
  auto altitude = [&](double ramcDegrees, double ra, double dec, double& sinH) {
    const double H = (ramcDegrees - ra) * kDeg, d = dec * kDeg;
    sinH = std::sin(H);
    return std::asin(std::sin(phi) * std::sin(d) + std::cos(phi) * std::cos(d) * std::cos(H)) / kDeg;
  };
  for (double dec : {-25.0, -8.5, 0.3, 12.0, 25.0}) {
    const double ra = 123.4;
    const AnglePoints p = BodyAnglePoints(ra, dec);
    double sinH;
    EXPECT_NEAR(altitude(p.a, ra, dec, sinH), 0, 1e-9) << dec;
    EXPECT_LT(sinH, 0) << dec;  // rising: east of the meridian
    EXPECT_NEAR(altitude(p.d, ra, dec, sinH), 0, 1e-9) << dec;
    EXPECT_GT(sinH, 0) << dec;  // setting: west of it
    EXPECT_NEAR(altitude(p.m, ra, dec, sinH), 90 - std::fabs(latitude - dec), 1e-9) << dec;
    EXPECT_NEAR(p.i, Norm360(ra + 180), 1e-12);
  }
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
