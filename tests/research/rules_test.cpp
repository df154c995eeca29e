// The rules of the research tools that need no window: the near-earth and distant classes, the
// table cells, the station marks of the daily tables, the next date of a listing and its page
// back, the integration table of an integrated orbit.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/calendar.h"
#include "engine/state.h"
#include "output/state.h"
#include "readers/element_records.h"
#include "research/accuracy_fit.h"
#include "research/ephemerides.h"
#include "research/ephemeris_listings.h"
#include "research/minor_body_tables.h"
#include "research/multi_body_listings.h"
#include "research/orbit_dialogs.h"
#include "tests/support/engine_test_support.h"

namespace {

using namespace tavix;

TEST(ResearchRules, NearEarthClasses) {
  // q = a (1 - e): exactly 1.3 AU is not near-earth.
  EXPECT_EQ(NearEarthClass(2.6, 0.5), "");
  EXPECT_EQ(NearEarthClass(1.0, 0.1), " ATEN ");
  EXPECT_EQ(NearEarthClass(1.0000001, 1 - 1.017 / 1.0000001), " APOLLO ");
  EXPECT_EQ(NearEarthClass(1.4583, 0.2227), " AMOR ");
  EXPECT_EQ(NearEarthClass(2.7666, 0.0785), "");
}

TEST(ResearchRules, DistantClassesAndCells) {
  const struct {
    double a, q;
    const char* orbitClass;
  } cases[] = {{20, 5.2, "centaur"},   {40, 5.19, "damocloid"}, {39.5, 30, "plutino"}, {39.5, 20, "pluto steed"},
               {50, 40, "scattered"}, {45, 38, "cubewano"}};
  for (const auto& c : cases) EXPECT_EQ(DistantOrbitClass(c.a, 1 - c.q / c.a), c.orbitClass) << c.a << " " << c.q;
  EXPECT_NEAR(EstimatedDiameter(7), std::pow(10.0, 2.2684550065040282), 1e-9);
  EXPECT_NEAR(EstimatedDiameter(7), 185.5, 0.05);
  EXPECT_EQ(UncertaintyCell(1000), "     1000.0");
  EXPECT_EQ(UncertaintyCell(1000.5), "    0.3 deg");
}

// The station marks: the sign letters of the first line, "Rx" and "Dx" the days the motion turns,
// blanks where the sign repeats, the sign again when it changes and on the first of the month.
TEST(ResearchRules, StationMarks) {
  EXPECT_EQ(StationCell("12Ar34", 1, 1, 0, 0, 1, 15), "12Ar34");  // first line of a page
  EXPECT_EQ(StationCell("12Ar34", 1, 1, 1, 1, 2, 15), "12  34");  // second line, same sign
  EXPECT_EQ(StationCell("12Ar34", -1, 1, -1, 1, 2, 15), "12Rx34");  // retrograde on the second line
  EXPECT_EQ(StationCell("12Ar34", -1, 1, 1, 1, 9, 15), "12Rx34");  // turns retrograde
  EXPECT_EQ(StationCell("12Ar34", 1, 1, -1, 1, 9, 15), "12Dx34");  // turns direct
  EXPECT_EQ(StationCell("12Ar34", 0, 1, -1, 1, 9, 15), "12Dx34");  // motion exactly 0
  EXPECT_EQ(StationCell("12Ar34", 1, 1, 1, 1, 9, 15), "12  34");
  EXPECT_EQ(StationCell(" 0Ta01", 1, 2, 1, 1, 9, 15), " 0Ta01");  // a new sign
  EXPECT_EQ(StationCell("12Ar34", 1, 1, 1, 1, 9, 1), "12Ar34");   // the first of the month
  EXPECT_EQ(StationCell("12Ar34", 1, 1, 1, 1, 9, 2), "12  34");   // the second, same sign
  EXPECT_EQ(StationCell("12Ar34", -1, 1, -1, 1, 9, 2), "12Rx34");  // the second, retrograde
}

// The orbit dialogs' checks at their bounds: the inclination up to a half turn, the other angles
// up to a turn, the target year 600..3400 (the span of the integration's planetary theory).
TEST(ResearchRules, OrbitElementsAndTargetDateBounds) {
  engine_test::ResetEngineState();
  const double epoch = 730456.0;  // J2000
  const struct {
    double a, L, e, i, node;
    bool valid;
  } orbits[] = {
      {2.77, 1.0, 0.08, 0.2, 1.4, true},
      {2.77, 1.0, 0.08, M_PI, 1.4, true},
      {2.77, 1.0, 0.08, M_PI + 1e-9, 1.4, false},
      {2.77, 1.0, 0.08, -1e-9, 1.4, false},
      {2.77, 2 * M_PI, 0.08, 0.2, 2 * M_PI, true},
      {2.77, 2 * M_PI + 1e-9, 0.08, 0.2, 1.4, false},
      {2.77, 1.0, 0.08, 0.2, 2 * M_PI + 1e-9, false},
      {0, 1.0, 0.08, 0.2, 1.4, false},
      {2.77, 1.0, 1.0, 0.2, 1.4, false},
  };
  for (const auto& o : orbits) {
    oscSemiMajorAxis = o.a;
    oscMeanLongitude = o.L;
    oscEccentricity = o.e;
    oscInclination = o.i;
    oscNode = o.node;
    EXPECT_EQ(ElementsValid(epoch), o.valid)
        << o.a << " " << o.L << " " << o.e << " " << o.i << " " << o.node;
  }
  gregorianFlag = true;
  const struct {
    const char* text;
    bool valid;
  } dates[] = {{"01 01 0600", true}, {"31 12 0599", false}, {"15 06 3001", true},
               {"31 12 3400", true}, {"01 01 3401", false}, {"01 13 2000", false}};
  for (const auto& d : dates) EXPECT_EQ(ReadTargetDate(d.text), d.valid) << d.text;
}

class ListingDates : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_test::ResetEngineState();
    lastKey.clear();
    extendedScreenFlag = false;
  }
};

// The next date by the paging kind; "P" pages back; done past the end either way or on Esc.
TEST_F(ListingDates, NextDateAndPageBack) {
  double date = 1000;
  bool done = false;
  NextListingDate(2, 1100, 1, date, done);
  EXPECT_EQ(date, 1002);
  EXPECT_FALSE(done);
  lastKey = "P";
  NextListingDate(2, 1100, 1, date, done);
  EXPECT_EQ(date, 1002 + 2 - 86 * 2);
  EXPECT_TRUE(lastKey.empty());
  extendedScreenFlag = true;
  lastKey = "P";
  date = 1000;
  NextListingDate(1, 1100, 3, date, done);
  EXPECT_EQ(date, 1000 + 1 - 64);
  lastKey = "P";
  date = 1000;
  NextListingDate(1, 1100, 6, date, done);
  EXPECT_EQ(date, 1000 + 1 - 102);
  // A negative step runs backwards and stops below the end.
  date = 1000;
  NextListingDate(-5, 990, 1, date, done);
  EXPECT_FALSE(done);
  NextListingDate(-5, 990, 1, date, done);
  NextListingDate(-5, 990, 1, date, done);
  EXPECT_TRUE(done);
  lastKey = "\x1b";
  date = 1000;
  NextListingDate(1, 2000, 1, date, done);
  EXPECT_TRUE(done);
  // Any other kind leaves the date alone.
  date = 1000;
  NextListingDate(1, 2000, 7, date, done);
  EXPECT_EQ(date, 1000);
}

TEST_F(ListingDates, DailyTablesPageBackToTheFirstOfThePreviousMonth) {
  DateToDayNumber(17, 3, 2024);
  double date = dayNumber;
  bool done = false;
  lastKey = "P";
  NextListingDate(1, date + 100, 2, date, done);
  std::uint8_t d, m;
  std::int32_t y;
  DayNumberToDate(date, d, m, y);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(m, 2);
  EXPECT_EQ(y, 2024);
  DateToDayNumber(9, 1, 2024);
  date = dayNumber;
  lastKey = "P";
  NextListingDate(1, date + 100, 2, date, done);
  DayNumberToDate(date, d, m, y);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(m, 12);
  EXPECT_EQ(y, 2023);
  DateToDayNumber(9, 1, 2024);
  EXPECT_EQ(FirstOfMonth(dayNumber + 0.75), dayNumber - 8);
}

// The table of an integrated orbit: the span over the step in absolute value (a backward range
// has a negative span), and its rows put into ascending order of date.
TEST(ResearchRules, IntegrationTableOfAListing) {
  EXPECT_EQ(IntegrationTableSteps(730000, 730000 + 365 + 48, 12), 34);
  EXPECT_EQ(IntegrationTableSteps(730000, 730000 - 365 - 48, -12), 34);
  integrationTable.Dimension(4);
  for (int r = 0; r <= 4; ++r) integrationTable(1, r) = r;
  ReverseIntegrationRows(5);
  for (int r = 0; r <= 4; ++r) EXPECT_EQ(integrationTable(1, r), 4 - r);
  integrationTable.Free();
}

// The least-squares quadratic in Julian centuries: exact on a quadratic, its statistics, and no
// fit from fewer than three dates (the recurrence would divide by zero).
TEST(AccuracyFit, QuadraticInCenturies) {
  std::vector<double> days, values;
  for (int i = 0; i < 11; ++i) {
    const double day = 730456.0 + 3652.5 * (i - 5);
    const double T = (day - 730456.0) / 36525;
    days.push_back(day);
    values.push_back(1.5 * T * T - 2.25 * T + 0.75);
  }
  QuadraticFit fit;
  ASSERT_TRUE(FitQuadratic(days, values, fit));
  EXPECT_NEAR(fit.c2, 1.5, 1e-9);
  EXPECT_NEAR(fit.c1, -2.25, 1e-9);
  EXPECT_NEAR(fit.c0, 0.75, 1e-9);
  EXPECT_NEAR(fit.variance, 0, 1e-12);
  EXPECT_NEAR(fit.determination, 1, 1e-12);
  FitPolynomial(11, days, values);
  EXPECT_EQ(fitTexts(1), "   1.5000");
  EXPECT_EQ(fitTexts(2), "  -2.2500");
  EXPECT_EQ(fitTexts(3), "   0.7500");
  EXPECT_EQ(fitTexts(4), "");
  EXPECT_EQ(fitTexts(7), "   1.00");
  // Noise about a line: the residual variance is that of the noise, the determination below 1.
  values.clear();
  for (int i = 0; i < 11; ++i) values.push_back(2.0 + (i % 2 == 0 ? 0.5 : -0.5));
  ASSERT_TRUE(FitQuadratic(days, values, fit));
  EXPECT_GT(fit.variance, 0.2);
  EXPECT_LT(fit.determination, 0.2);
  // Three dates fit exactly; two give no fit and empty texts.
  EXPECT_TRUE(FitQuadratic({730000, 730100, 730200}, {1, 2, 5}, fit));
  EXPECT_EQ(fit.variance, 0);
  EXPECT_FALSE(FitQuadratic({730000, 730100}, {1, 2}, fit));
  FitPolynomial(2, {730000, 730100}, {1, 2});
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(fitTexts(k), "") << k;
}

TEST(AccuracyFit, DifferencesRangesAndSteps) {
  // Across 0 degrees a small negative difference, not one near 360 degrees.
  EXPECT_NEAR(AccuracyDifference(1, 359.999, 0.001), -7.2, 1e-9);
  EXPECT_NEAR(AccuracyDifference(2, 0.001, 359.999), 7.2, 1e-9);
  EXPECT_NEAR(AccuracyDifference(3, 1.0000001, 1.0), 14.9597870691, 1e-6);
  EXPECT_EQ(AccuracyCell(3, 14.9597870691), "    14.960");
  EXPECT_EQ(AccuracyCell(1, -7.2), "    -7.20");
  AccuracyStatistics s;
  EXPECT_EQ(s.Rms(), 0);
  s.Add(3);
  s.Add(-4);
  EXPECT_NEAR(s.Rms(), std::sqrt(12.5), 1e-12);
  EXPECT_EQ(s.largest, -4);
  EXPECT_EQ(AccuracyDateCount(730000, 730010, 1), 11);
  EXPECT_EQ(AccuracyDateCount(730010, 730000, -2.5), 5);
  EXPECT_EQ(AccuracyDateCount(730000, 730000, 1), 1);
  // A step of 1e-6 day over 100 years: far more dates than a test takes.
  EXPECT_GT(AccuracyDateCount(730000, 730000 + 36525, 1e-6), kMaxAccuracyDates);
  EXPECT_EQ(AccuracyIntegrationStep(false, 0.3), 12);
  EXPECT_EQ(AccuracyIntegrationStep(true, 0.34), 0.6);
  // Below 0.05 AU twice q to one decimal would be a step of 0.
  EXPECT_EQ(AccuracyIntegrationStep(true, 0.04), 0.2);
}

// Four dates a century apart and a quadratic plus 0.1 times the cubic orthogonal polynomial of
// four equally spaced points (-1, 3, -3, 1), which no quadratic takes up: the fit is the
// quadratic, the residual sum of squares 20 x 0.01 over n - 3 = 1 degree of freedom, and the
// determination 1 - SSR / SST of the values about their mean.
TEST(AccuracyFit, ResidualVarianceOverTheDegreesOfFreedom) {
  const double p3[4] = {-1, 3, -3, 1};
  std::vector<double> days, values;
  double mean = 0;
  for (int i = 0; i < 4; ++i) {
    const double T = i - 1.0;
    days.push_back(730456.0 + 36525 * T);
    values.push_back(1.5 * T * T - 2.25 * T + 0.75 + 0.1 * p3[i]);
    mean += values.back() / 4;
  }
  double sst = 0;
  for (double v : values) sst += (v - mean) * (v - mean);
  QuadraticFit fit;
  ASSERT_TRUE(FitQuadratic(days, values, fit));
  EXPECT_NEAR(fit.c2, 1.5, 1e-9);
  EXPECT_NEAR(fit.c1, -2.25, 1e-9);
  EXPECT_NEAR(fit.c0, 0.75, 1e-9);
  EXPECT_NEAR(fit.variance, 0.2, 1e-12);
  EXPECT_NEAR(fit.determination, 1 - 0.2 / sst, 1e-12);
  FitPolynomial(4, days, values);
  EXPECT_EQ(fitTexts(6), "   0.20");
}

}  // namespace
