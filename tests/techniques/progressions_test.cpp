// The progressions: the progressed instants and positions of a fixed chart against the Swiss
// Ephemeris at r + (t - r) / Y, and the aspects that the listing keeps.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <vector>

#include "engine/chart.h"
#include "engine/state.h"
#include "interaction/chart_state.h"
#include "engine/calendar.h"
#include "output/state.h"
#include "chart/chart_angles.h"
#include "chart/chart_listing.h"
#include "chart/houses.h"
#include "techniques/progressions.h"
#include "tests/support/engine_test_support.h"

namespace {

using namespace tavix;
using engine_test::AngleDiff;
using engine_test::DayOf;
using engine_test::Jd;

class Progressions : public ::testing::Test {
 protected:
  void SetUp() override {
    swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR));
    engine_test::ResetEngineState();
    InstallChartListing();
    chartClearedFlag = false;
    cancelFlag = false;
  }
};

// The fixed chart: 5 March 1990, 9h05m30s UT, Madrid; target 15 June 2024. Each progressed
// chart lies at r + (t - r) / Y (Y the tropical year, or month) and its bodies agree with the
// reference there: the planetary series to 1", the truncated lunar series to a few arcseconds.
TEST_F(Progressions, ProgressedChartsLieAtTheirInstants) {
  const double r = DayOf(1990, 3, 5) + (9 + 5.5 / 60) / 24;
  dayNumber = r;
  chartSite(kSiteLatitude) = 40.4167;
  chartSite(kSiteLongitude) = 3.7;
  ComputeChart(2, bodyCount);
  StoreRadix();
  const double target = DayOf(2024, 6, 15);
  const double year = tropicalYear, month = tropicalMonth;
  EXPECT_NEAR(year, 365.24219, 1e-4);   // days, the tropical year of 1990
  EXPECT_NEAR(month, 27.321582, 1e-5);  // days, the tropical month
  const struct {
    int k;
    double unit;
  } kinds[] = {{1, year}, {-1, year}, {2, month}, {-2, month}};
  const int sweBodies[] = {0, SE_MOON, SE_SUN, SE_MERCURY, SE_VENUS, SE_MARS, SE_JUPITER, SE_SATURN, SE_URANUS,
                           SE_NEPTUNE, SE_PLUTO};
  for (const auto& c : kinds) {
    SCOPED_TRACE(c.k);
    const double day = ProgressedDay(c.k, r, target, c.unit);
    EXPECT_NEAR(day, c.k > 0 ? r + (target - r) / c.unit : r - (target - r) / c.unit, 1e-9);
    dayNumber = day;
    chartKind = kProgressedChart;
    ComputeChart(2, bodyCount);
    const double jdEt = Jd(day) + chartConstants(kDeltaT);
    for (int b = 1; b <= 10; ++b) {
      double x[6];
      char err[256];
      swe_calc(jdEt, sweBodies[b], SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_NOGDEFL, x, err);
      const double tolerance = b == 1 ? 5.0 : 1.0;  // arcseconds
      EXPECT_LT(std::fabs(AngleDiff(positionTable(b, kApparentLongitude), x[0])) * 3600, tolerance)
          << b;
    }
  }
  chartKind = kOtherChart;
}

// A small chart of three bodies and the angles, to show which aspects the listing keeps.
void AspectChart(double moonRate) {
  bodySelected.ClearAll();
  for (int b : {1, 2, 3}) bodySelected.Set(b);
  bodyCount = 10;
  lunarNodeMode = 0;
  lunarApogeeMode = 0;
  radixZodiacOffset = 0;
  chartConstants(kDisplayOffset) = 0;
  const double radix[] = {0, 10, 100, 250};
  const double progressed[] = {0, 110, 101.5, 252};
  const double rates[] = {0, moonRate, 1, 1.5};
  for (int b = 1; b <= 3; ++b) {
    radixTable(b, kApparentLongitude) = radix[b];
    positionTable(b, kApparentLongitude) = progressed[b];
    positionTable(b, kLongitudeRate) = rates[b];
  }
  // The angles far from every aspect of the bodies.
  const double radixAngles[] = {330, 335, 350}, progressedAngles[] = {60, 62, 64};
  for (int i = 0; i < 3; ++i) {
    radixTable(100 + i, kApparentLongitude) = radixAngles[i];
    positionTable(100 + i, kApparentLongitude) = progressedAngles[i];
    positionTable(100 + i, kLongitudeRate) = 361;
  }
}

TEST_F(Progressions, AspectsWithinTheirWindowAndTime) {
  AspectChart(13);
  struct Expected {
    int aspect, partner;
    bool progressed;
    double delta;
  };
  const struct {
    const char* name;
    int b, k;
    std::vector<Expected> lines;
  } cases[] = {
      // The Moon's 12-degree window: the square to its radix place and the conjunction with the
      // radix Sun, both 10 degrees past exactness: 10 / 13 of a progressed day (years) ago.
      {"Moon against the radix", 1, 1, {{3, 1, false, -10.0 / 13}, {1, 2, false, -10.0 / 13}}},
      {"Moon converse", 1, -1, {{3, 1, false, 10.0 / 13}, {1, 2, false, 10.0 / 13}}},
      // Progressed to progressed: the Moon 8.5 degrees past the progressed Sun, marked " pr".
      {"Moon to the progressed Sun", -1, 1, {{1, 2, true, -8.5 / 12}}},
      {"tertiary Moon", 1, 2, {}},
      {"tertiary converse Moon", 1, -2, {}},
      {"tertiary converse Moon to the progressed Sun", -1, -2, {}},
      // Every other body keeps its tertiary aspects: twelve months.
      {"tertiary converse Mercury", 3, -2, {{1, 3, false, 2 / 1.5}}},
      // A body conjunct its own radix place, 2 degrees past at 1.5 degrees a day.
      {"Mercury on its radix place", 3, 1, {{1, 3, false, -2 / 1.5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ProgressionAspectLine> lines = ProgressionAspects(c.b, c.k, 3);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].aspect, c.lines[i].aspect);
      EXPECT_EQ(lines[i].partner, c.lines[i].partner);
      EXPECT_EQ(lines[i].progressedPartner, c.lines[i].progressed);
      EXPECT_NEAR(lines[i].delta, c.lines[i].delta, 1e-9);
    }
  }
  // A Moon aspect more than 3 years from exactness is not listed although its angle passes.
  AspectChart(2);
  EXPECT_TRUE(ProgressionAspects(1, 1, 3).empty());
  // Tertiary progressions keep twelve months: 5 progressed days are listed.
  EXPECT_EQ(ProgressionAspects(-1, 2, 3).size(), 0u);  // the tertiary Moon has none
  EXPECT_EQ(ProgressionAspects(3, 2, 3).size(), 1u);
  // The windows: 3 degrees for bodies other than the Moon.
  double angle = 0;
  EXPECT_EQ(ProgressionAspect(3, 2.9, 3, angle), 1);
  EXPECT_EQ(ProgressionAspect(3, 3.0, 3, angle), 0);
  EXPECT_EQ(ProgressionAspect(1, 11.9, 3, angle), 1);
  EXPECT_EQ(ProgressionAspect(1, 101.9, 3, angle), 3);
  EXPECT_EQ(angle, 90);
  EXPECT_EQ(ProgressionAspect(2, 121, 3, angle), 0);  // the trine lies beyond a limit of 3
  EXPECT_EQ(ProgressionAspect(2, 121, 4, angle), 4);
}

// The 12-degree window belongs to the Moon alone. Each shown point in turn, the only body of the
// chart, stands 5 or 2.5 degrees past an aspect to its own radix place, 3 degrees a day fast
// (5 / 3 progressed days from exactness, within the three years): at 5 degrees only the Moon's
// aspect is listed, at 2.5 every point's. The angles stand far from every aspect.
TEST_F(Progressions, OnlyTheMoonHasTheTwelveDegreeWindow) {
  const int points[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 98};
  const struct {
    int aspect;
    double angle;
  } aspects[] = {{1, 0}, {2, 180}, {3, 90}};
  for (int b : points) {
    for (const auto& a : aspects) {
      for (double past : {5.0, -5.0, 2.5, -2.5}) {
        SCOPED_TRACE(std::to_string(b) + " aspect " + std::to_string(a.aspect) + " past " + std::to_string(past));
        AspectChart(3);
        bodySelected.ClearAll();
        if (b <= kVesta) bodySelected.Set(b);
        lunarNodeMode = b == kNodeBody ? 1 : 0;
        radixTable(b, kApparentLongitude) = 200;
        positionTable(b, kApparentLongitude) = 200 + a.angle + past;
        positionTable(b, kLongitudeRate) = 3;
        const std::vector<ProgressionAspectLine> lines = ProgressionAspects(b, 1, 3);
        const bool listed = b == 1 || std::fabs(past) < 3;
        ASSERT_EQ(lines.size(), listed ? 1u : 0u);
        if (!listed) continue;
        EXPECT_EQ(lines[0].aspect, a.aspect);
        EXPECT_EQ(lines[0].partner, b);
        // Past the aspect in the direction of motion: exact |past| / 3 days ago.
        EXPECT_NEAR(lines[0].delta, -past / 3, 1e-9);
      }
    }
  }
}

}  // namespace
