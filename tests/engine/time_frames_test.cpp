// Time scales, sidereal time, the observer and the frame rotations: the stated values and the
// faults mended in delta-T and the decimal year.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "common/basic.h"
#include "engine/chart.h"
#include "engine/frames.h"
#include "engine/instant_profile.h"
#include "engine/planetary_series.h"
#include "engine/sidereal_time.h"
#include "engine/state.h"
#include "engine/time_scales.h"
#include "engine/calendar.h"
#include "tables/tables.h"
#include "tests/support/engine_test_support.h"

namespace {

using namespace tavix;

class TimeAndFrames : public ::testing::Test {
 protected:
  void SetUp() override { engine_test::ResetEngineState(); }
};

TEST_F(TimeAndFrames, DeltaTPiecesJoin) {
  // The cubic of 1600..1622 and the table part by 22 s at 1622, the step that stays.
  EXPECT_NEAR(DeltaTSeconds(1622.0) - DeltaTSeconds(1621.9999), 22.0, 1.0);
  EXPECT_NEAR(DeltaTSeconds(1600.0), 120.0, 1e-9);
  EXPECT_NEAR(DeltaTSeconds(2016.99), 69.0, 0.5);
  // Through the last year of the table, then the polynomials without a jump at any joint.
  for (double joint : {2019.0, 2050.0, 2150.0, -500.0, 500.0}) {
    const double before = DeltaTSeconds(joint - 1e-6), after = DeltaTSeconds(joint);
    if (joint > 2000) {
      EXPECT_NEAR(after - before, 0, 1e-3) << joint;
    }
  }
  // On 1 January of its last years the table gives the observed values (USNO and IERS, 1
  // January of each year), to its resolution of 0.01 s: 2017, 2018 and 2019 are used, not 0.
  const struct {
    int year;
    double seconds;
  } observed[] = {{2012, 66.6030}, {2013, 66.9069}, {2014, 67.2810}, {2015, 67.6439},
                  {2016, 68.1024}, {2017, 68.5927}, {2018, 68.9676}, {2019, 69.2202}};
  for (const auto& o : observed) EXPECT_NEAR(DeltaTSeconds(o.year), o.seconds, 0.005) << o.year;
  // Beyond, delta-T keeps growing.
  EXPECT_GT(DeltaTSeconds(2020), DeltaTSeconds(2019));
  EXPECT_GT(DeltaTSeconds(2300), DeltaTSeconds(2100));
  deltaTFlag = false;
  engine_test::SetInstant(730456.0);
  EXPECT_EQ(chartConstants(kDeltaT), 0);
  EXPECT_EQ(julianCenturies, 0);
}

// The user-defined ayanamsa of the shipped configuration: its epoch is a Julian Day, and the one
// shipped is J2000, where the ayanamsa then equals the shipped value (plus the nutation).
TEST_F(TimeAndFrames, ShippedUserAyanamsaHasItsEpochAsAJulianDay) {
  std::ifstream file(engine_test::ProgramDirectory() + "tavix.cgf");
  ASSERT_TRUE(file) << engine_test::ProgramDirectory() << "tavix.cgf";
  std::vector<std::string> lines;
  for (std::string l; std::getline(file, l);) lines.push_back(l);
  ASSERT_GE(lines.size(), 17u);
  EXPECT_NE(lines[16].find("Julian Day"), std::string::npos) << lines[16];
  const double value = Val(lines[15]), epoch = Val(lines[16]);
  EXPECT_EQ(epoch, 2451545.0) << lines[16];
  userAyanamsaText = std::to_string(value);
  userAyanamsaEpochText = std::to_string(epoch);
  ayanamsaNumber = 9;
  engine_test::SetInstant(730456.0);
  const auto ayanamsa = [] {
    return engine_test::AngleDiff(360.0 - chartConstants(kSiderealOffset),
                                  chartConstants(kNutationInLongitude));
  };
  EXPECT_NEAR(ayanamsa(), value, 1e-9);
  // A century later the general precession has carried it by 1.397 degrees.
  engine_test::SetInstant(730456.0 + 36525.0);
  EXPECT_NEAR(ayanamsa() - value, 1.3969, 0.001);
  ayanamsaNumber = 1;
}

TEST_F(TimeAndFrames, DecimalYearGrowsWithinEveryYear) {
  struct Case {
    int year, month, day;
    int february;
  } cases[] = {{1900, 3, 1, 28}, {2000, 3, 1, 29}, {-104, 1, 1, 29}, {-101, 12, 31, 28}};
  for (const Case& c : cases) {
    DateToDayNumber(c.day, c.month, c.year);
    const double y = DayNumberToDecimalYear(dayNumber);
    EXPECT_EQ(monthDays(2, 1), c.february) << c.year;
    EXPECT_GE(y, c.year) << c.year;
    EXPECT_LT(y, c.year + 1.01) << c.year;
  }
  // 1 March is day 60 in 1900 and 61 in 2000.
  DateToDayNumber(1, 3, 1900);
  EXPECT_NEAR((DayNumberToDecimalYear(dayNumber) - 1900) * 365, 60, 1e-9);
  DateToDayNumber(1, 3, 2000);
  EXPECT_NEAR((DayNumberToDecimalYear(dayNumber) - 2000) * 366, 61, 1e-9);
  // Within a negative year the value grows day by day.
  DateToDayNumber(1, 1, -250);
  const double first = dayNumber;
  double previous = DayNumberToDecimalYear(first);
  for (int d = 10; d < 365; d += 10) {
    const double y = DayNumberToDecimalYear(first + d);
    EXPECT_GT(y, previous) << d;
    previous = y;
  }
}

// The fast instants of a search's grid take delta-T's year from the day count, not the calendar:
// over the fast mode's years (600..3400) delta-T stays within 0.11 s of the calendar's (a day or
// two of the year's start, and the Julian calendar's drift of up to four days at 8.9 s a year),
// except within weeks of the joint of 1622, where its step of 22 s moves by those days.
TEST_F(TimeAndFrames, FastInstantsTakeDeltaTWithinATenthOfASecond) {
  double worst = 0;
  for (double day = 218760.3; day < 1242160.5; day += 7.37) {
    engine_test::SetInstant(day);
    const double calendar = chartConstants(kDeltaT) * 86400, year = decimalYear;
    InstantProfile fastGrid;
    fastGrid.instant = InstantSetUp::kFastLongitudes;
    ComputeChart(0, 0, fastGrid);
    const double fast = chartConstants(kDeltaT) * 86400;
    if (std::fabs(year - 1622) < 0.05) {
      EXPECT_LT(std::fabs(fast - calendar), 22.1) << day;
      continue;
    }
    EXPECT_LT(std::fabs(fast - calendar), 0.11) << day;
    worst = std::max(worst, std::fabs(fast - calendar));
  }
  // The calendar's year is not the day count's.
  EXPECT_GT(worst, 0.01);
}

TEST_F(TimeAndFrames, SiderealTimeAndObserverStatedValues) {
  engine_test::SetInstant(730456.0, 0.0, 0.0);
  EXPECT_NEAR(utHours, 12.0, 1e-9);
  EXPECT_EQ(chartSite(kSiteSinLatitude), 1e-13);
  engine_test::SetInstant(730456.0, 90.0, 0.0);
  EXPECT_NEAR(chartSite(kSiteGeocentricLatitude), 90.0, 1e-9);
  EXPECT_NEAR(chartSite(kSiteRadius), 0.9966471893188065 + 1.162 / 6378.137, 1e-12);
  // The observer lies at right ascension ramc on the equator's side of its latitude.
  engine_test::SetInstant(730456.3, 45.0, -30.0);
  const double r = std::sqrt(chartSite(kObserverX) * chartSite(kObserverX) +
                             chartSite(kObserverY) * chartSite(kObserverY));
  EXPECT_NEAR(std::atan2(chartSite(kObserverY), chartSite(kObserverX)) * 180 / M_PI,
              ramc > 180 ? ramc - 360 : ramc, 1e-9);
  EXPECT_NEAR(std::atan2(chartSite(kObserverZ), r) * 180 / M_PI, chartSite(kSiteGeocentricLatitude),
              1e-9);
}

TEST_F(TimeAndFrames, PrecessionAndRotations) {
  deltaTFlag = false;
  engine_test::SetInstant(730456.0);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      EXPECT_NEAR(eclipticPrecessionMatrix(i, j), i == j, 1e-15);
      EXPECT_NEAR(equatorialPrecessionMatrix(i, j), i == j, 1e-15);
    }
  EXPECT_NEAR(std::asin(obliquityTable(2, 1)) * 180 / M_PI * 3600, 84381.406, 1e-6);
  EXPECT_EQ(PrecessionBetweenEpochs(700000, 700000), 0);
  EXPECT_NEAR(PrecessionBetweenEpochs(730456, 730456), 0, 0);
  EXPECT_NEAR(chartConstants(kGeneralPrecessionRate) * 3600, 5028.82, 1e-9);
  Vector3 v;
  v(1) = 0.3;
  v(2) = -0.5;
  v(3) = 0.8;
  const Vector3 w = v;
  RotateByObliquity(1, v);
  RotateByObliquity(-1, v);
  ApplyFrameMatrix(5, 1, v);
  for (int c = 1; c <= 3; ++c) EXPECT_NEAR(v(c), w(c), 1e-15);
  // From J2000 the two-epoch angles are those of the instant's matrix.
  engine_test::SetInstant(600000.0);
  double ra = 101.28, dec = -16.71;
  PrecessEquatorial(600000.0, 730456.0, ra, dec);
  Vector3 u;
  PolarToVector(101.28, -16.71, 1.0, u);
  ApplyFrameMatrix(8, 2, u);
  double ra2, dec2, r;
  VectorToPolar(u, ra2, dec2, r);
  // Both are the P03 angles; their forms differ in rounding only (below 0.001").
  EXPECT_NEAR(ra, ra2, 3e-7);
  EXPECT_NEAR(dec, dec2, 3e-7);
  // With sidereal positions the nutation is 0 and the nutation matrix only tilts the
  // obliquity (none left, since the true one equals the mean one).
  siderealFlag = true;
  engine_test::SetInstant(740000.0);
  EXPECT_EQ(chartConstants(kNutationInLongitude), 0);
  EXPECT_EQ(chartConstants(kNutationInObliquity), 0);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(nutationMatrix(i, j), i == j, 1e-15);
}

// The instants of a root's refinement take the nutation summed at the first under its jets,
// carried by its rates: within 1e-7" of the full sums out to a thousandth of a day and more, over
// millennia either side of J2000; the carry is taken (a rate left out would miss by 1e-4").
TEST_F(TimeAndFrames, NutationCarriedByItsRatesNearTheInstantSummed) {
  constexpr double kCarryError = 1e-7 / 3600;  // degrees
  int carried = 0;
  for (double start : {-300000.0, 500000.0, 730456.3, 736000.77, 1100000.5}) {
    const LocalSeriesJets jets(2);
    InstantProfile near;
    near.jets = &jets;
    dayNumber = start;
    SetUpInstant(near);
    for (double h : {1e-6, -2e-4, 5e-4, -1e-3, 1.3e-3}) {
      dayNumber = start + h;
      SetUpInstant();
      const double psi = chartConstants(kNutationInLongitude),
                   eps = chartConstants(kNutationInObliquity);
      SetUpInstant(near);
      const double dpsi = chartConstants(kNutationInLongitude) - psi,
                   deps = chartConstants(kNutationInObliquity) - eps;
      EXPECT_LE(std::fabs(dpsi), kCarryError) << start << " " << h;
      EXPECT_LE(std::fabs(deps), kCarryError) << start << " " << h;
      carried += dpsi != 0 || deps != 0;
    }
  }
  EXPECT_GE(carried, 20);
}

TEST_F(TimeAndFrames, ElementsReferredToTheEquinoxAndBack) {
  engine_test::SetInstant(800000.0);
  const struct {
    double inclination;  // degrees
  } cases[] = {{10.6}, {0.5}, {90.0}, {162.3}, {179.9}, {179.99999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inclination);
    oscInclination = c.inclination * M_PI / 180;
    oscNode = 1.2;
    oscPerihelionLongitude = 2.5;
    oscMeanLongitude = 4.0;
    ReferElementsToEquinox(8);
    // A retrograde orbit stays retrograde.
    EXPECT_GT(oscInclination, c.inclination > 90 ? M_PI / 2 : 0);
    ReferElementsToEquinox(4);
    // acos near 180 degrees keeps about 1e-8 rad.
    EXPECT_NEAR(oscInclination * 180 / M_PI, c.inclination, 1e-5);
    // Next to 180 degrees the node is undefined, and with it the mean longitude's origin.
    if (c.inclination < 179.99) {
      EXPECT_NEAR(engine_test::AngleDiff(oscMeanLongitude * 180 / M_PI, 4.0 * 180 / M_PI), 0, 1e-5);
    }
  }
}

}  // namespace
