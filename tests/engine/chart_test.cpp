// The whole chart: the bodies it computes, the tables it clears, what it reports to its client.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>
#include <set>
#include <string>

#include "common/basic.h"
#include "engine/chart.h"
#include "engine/engine_client.h"
#include "engine/instant_profile.h"
#include "engine/kepler.h"
#include "engine/state.h"
#include "tables/tables.h"
#include "tests/support/engine_test_support.h"

namespace {

using namespace tavix;

class Chart : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_test::ResetEngineState();
    centaursFlag = false;
    dayNumber = 729000.3;  // 1996
    chartSite(kSiteLatitude) = 40.42;
    chartSite(kSiteLongitude) = 3.7;
  }
  void TearDown() override { chartKind = kOtherChart; }
};

TEST_F(Chart, ReportsEveryReducedBodyAndClosesAListedChart) {
  engine_test::RecordingClient record;
  chartKind = kRadixChart;
  ComputeChart(2, bodyCount);
  // The Sun first, then the Moon, then Mercury..Pluto; a chart with a position for its last
  // body is closed by the listing itself, not by the engine.
  ASSERT_GE(record.reduced.size(), 10u);
  EXPECT_EQ(record.reduced.front(), 2);
  EXPECT_EQ(record.reduced[1], 1);
  EXPECT_EQ(record.reduced.back(), 10);
  EXPECT_EQ(record.listingsDue, 0);
  // Without a client the engine computes the same numbers.
  const double moon = positionTable(kMoon, kApparentLongitude),
               pluto = positionTable(kPluto, kApparentLongitude);
  engineClient = EngineClient{};
  ComputeChart(2, bodyCount);
  EXPECT_EQ(positionTable(kMoon, kApparentLongitude), moon);
  EXPECT_EQ(positionTable(kPluto, kApparentLongitude), pluto);
}

// A chart beyond the data of bodies of its selection keeps which they were, for its listing to
// name; a chart within every range keeps none.
TEST_F(Chart, BodiesBeyondTheirDataAreKept) {
  const struct {
    double day;
    const char* bodies;  // "" for none
  } cases[] = {
      {2921910.0, "Sun..Pluto"},  // 31 December 7999, the dialogs' last year
      {729000.3, ""},
      {1400000.0, "Pluto"},  // 3833: Pluto's table ends in 3000
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    bodySelected.ClearAll();
    for (int b = 1; b <= 10; ++b) bodySelected.Set(b);
    engine_test::SetInstant(c.day);
    chartKind = kRadixChart;
    ComputeChart(2, 10);
    EXPECT_EQ(BodyRunsText(unavailableBodies), c.bodies);
  }
  BodySet<106> set;
  EXPECT_EQ(BodyRunsText(set), "");
  for (int b : {2, 3, 5, 6, 7, 93, 94, 96}) set.Set(b);
  EXPECT_EQ(BodyRunsText(set), "Sun, Mercury, Mars..Saturn, Ceres, Pallas, Vesta");
}

// Rows of bodies not computed are cleared; the Sun, the Moon and Mercury..Pluto are there, and
// the walk over the bodies ends past the count.
TEST_F(Chart, ComputesTheBodiesOfTheCountAndClearsTheOtherRows) {
  chartKind = kOtherChart;
  positionTable(50, kApparentLongitude) = 77;
  elementsTable(50, 1) = 77;
  ComputeChart(2, bodyCount);
  EXPECT_EQ(positionTable(50, kApparentLongitude), 0);
  EXPECT_EQ(elementsTable(50, 1), 0);
  for (int b = 1; b <= 10; ++b) EXPECT_GT(positionTable(b, kGeocentricDistance), 0) << b;
  EXPECT_EQ(bodyIndex, bodyCount + 1);
}

// After a full chart, a count of 2 leaves the Sun and the Moon and clears Mercury's row.
TEST_F(Chart, CountOfTwoComputesTheSunAndTheMoonOnly) {
  ComputeChart(2, bodyCount);
  ComputeChart(2, 2);
  EXPECT_GT(positionTable(kMoon, kGeocentricDistance), 0);
  EXPECT_GT(positionTable(kSun, kGeocentricDistance), 0);
  EXPECT_EQ(positionTable(kMercury, kGeocentricDistance), 0);
}

// Row 2 of the heliocentric position table describes the geocentric Sun vector: the Earth's
// heliocentric longitude plus 180 degrees.
TEST_F(Chart, HeliocentricRowOfTheSunIsTheEarthOppositeTheSunVector) {
  ComputeChart(2, bodyCount);
  EXPECT_NEAR(engine_test::AngleDiff(
                  helioPositionTable(kSun, 1) + 180.0,
                  std::atan2(-helioVectorTable(kSun, 2), -helioVectorTable(kSun, 1)) * 180 / M_PI),
              0.0, 1e-9);
}

// Without GEOMETRIC the Sun's longitude is about 20" smaller (aberration).
TEST_F(Chart, ApparentSunLiesTheAberrationBehindTheGeometricOne) {
  ComputeChart(2, 2);
  const double apparent = positionTable(kSun, kApparentLongitude);
  geometricFlag = true;
  ComputeChart(2, 2);
  EXPECT_NEAR((positionTable(kSun, kApparentLongitude) - apparent) * 3600, 20.5, 0.6);
  geometricFlag = false;
}

// A pass that asks for less leaves the other cells unfilled: NaN in a Debug build, so that a read
// of them fails, and in a Release build the values of the instant computed before. The cells it
// fills are those of a whole pass at its instant, bit for bit.
TEST_F(Chart, CellsAPassLeavesOutAreUnfilled) {
  InstantProfile longitudes;
  longitudes.longitudesOnly = true;
  InstantProfile sunless = longitudes;
  sunless.sunPlace = false;
  InstantProfile longitudeInstant;
  longitudeInstant.instant = InstantSetUp::kLongitudes;
  InstantProfile fastInstant;
  fastInstant.instant = InstantSetUp::kFastLongitudes;
  using Cell = std::function<double&()>;
  const Cell marsRa = []() -> double& { return positionTable(kMars, kRightAscension); };
  const Cell marsDeclinationRate = []() -> double& {
    return positionTable(kMars, kDeclinationRate);
  };
  const Cell marsHelio = []() -> double& { return helioPositionTable(kMars, 1); };
  const Cell sunLongitude = []() -> double& { return positionTable(kSun, kApparentLongitude); };
  const Cell sunRa = []() -> double& { return positionTable(kSun, kRightAscension); };
  const Cell marsLongitude = []() -> double& { return positionTable(kMars, kApparentLongitude); };
  const Cell marsRate = []() -> double& { return positionTable(kMars, kLongitudeRate); };
  const Cell theRamc = []() -> double& { return ramc; };
  const Cell siderealTime = []() -> double& { return chartConstants(kSiderealTimeAt0h); };
  const Cell equationOfTime = []() -> double& { return chartConstants(kEquationOfTime); };
  const Cell sunMeanPlace = []() -> double& { return apparentSunLongitude; };
  const Cell ayanamsa = []() -> double& { return chartConstants(kSiderealOffset); };
  const Cell nutation = []() -> double& { return chartConstants(kNutationInLongitude); };
  const Cell nutationRotation = []() -> double& { return nutationMatrix(1, 2); };
  const struct {
    const char* name;
    const InstantProfile& profile;
    std::vector<Cell> unfilled, filled;
  } cases[] = {
      {"longitudes only",
       longitudes,
       {marsRa, marsDeclinationRate, marsHelio, sunRa},
       {marsLongitude, marsRate, sunLongitude}},
      {"without the Sun's place",
       sunless,
       {marsRa, marsHelio, sunLongitude, sunRa},
       {marsLongitude, marsRate}},
      {"the longitudes' instant",
       longitudeInstant,
       {theRamc, siderealTime, equationOfTime, sunMeanPlace, ayanamsa},
       {nutation, nutationRotation, marsLongitude, marsRa}},
      {"the fast grid's instant",
       fastInstant,
       {theRamc, siderealTime, equationOfTime, sunMeanPlace, ayanamsa, nutationRotation},
       {}},
      {"the whole instant",
       kWholeInstant,
       {},
       {theRamc, siderealTime, equationOfTime, sunMeanPlace, ayanamsa, marsRa}},
  };
  constexpr double kEarlier = 729000.3, kLater = 729311.8;
  auto compute = [](double day, const InstantProfile& profile) {
    dayNumber = day;
    int mars = kMars;
    ComputeBody(mars, profile);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    compute(kLater, kWholeInstant);
    std::vector<double> whole;
    for (const Cell& cell : c.filled) whole.push_back(cell());
    compute(kEarlier, kWholeInstant);
    std::vector<double> earlier;
    for (const Cell& cell : c.unfilled) earlier.push_back(cell());
    compute(kLater, c.profile);
    for (std::size_t k = 0; k < c.filled.size(); ++k)
      EXPECT_EQ(c.filled[k](), whole[k]) << "filled cell " << k;
    for (std::size_t k = 0; k < c.unfilled.size(); ++k) {
#ifdef NDEBUG
      EXPECT_EQ(c.unfilled[k](), earlier[k]) << "unfilled cell " << k;
#else
      EXPECT_TRUE(std::isnan(c.unfilled[k]()))
          << "unfilled cell " << k << " holds " << c.unfilled[k]();
#endif
    }
  }
}

// A second body at the instant that the first set up: its place is that of the first's instant
// although dayNumber has moved on, and the command number is left as it was.
TEST_F(Chart, SecondBodyAtTheInstantSetUpBefore) {
  int mercury = kMercury, mars = kMars;
  dayNumber = 729000.3;
  ComputeBody(mercury);
  const double alone = positionTable(kMercury, kApparentLongitude);
  dayNumber = 729311.8;
  ComputeBody(mars);
  menuCommand = 24;
  dayNumber = 729000.3;
  ComputeBodyAtInstant(mercury);
  EXPECT_NE(positionTable(kMercury, kApparentLongitude), alone);
  dayNumber = 729311.8;
  ComputeBodyAtInstant(mercury);
  const double atMars = positionTable(kMercury, kApparentLongitude);
  ComputeBody(mercury);
  EXPECT_EQ(positionTable(kMercury, kApparentLongitude), atMars);
  menuCommand = 0;
}

// The Moon computed alone leaves its osculating elements for a reader that completes them: the
// semi-major axis (in AU) and eccentricity, and with them the distance's percentage, at once; the
// rest, completed later, those of its own instant, bit for bit as the whole chart makes them.
TEST_F(Chart, TheMoonAloneCompletesTheElementsOfItsInstant) {
  int moon = kMoon, mars = kMars;
  ComputeChart(2, bodyCount);
  double whole[7];
  for (int c = 1; c <= 6; ++c) whole[c] = elementsTable(kMoon, c);
  const double percent = positionTable(kMoon, kDistancePercent);
  ASSERT_GT(whole[1], 0.0025);
  ASSERT_LT(whole[1], 0.0027);
  elementsTable.Fill(0);
  ComputeBody(moon);
  EXPECT_EQ(elementsTable(kMoon, 1), whole[1]);
  EXPECT_EQ(elementsTable(kMoon, 3), whole[3]);
  EXPECT_EQ(positionTable(kMoon, kDistancePercent), percent);
  // Another body at another instant, then the Moon's elements completed.
  dayNumber = 729311.8;
  ComputeBodyAtInstant(mars);
  oscSemiMajorAxis = 7;
  CompleteElements(kMoon);
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(elementsTable(kMoon, c), whole[c]) << c;
  EXPECT_EQ(oscSemiMajorAxis, 7);
  // Written since, the column is not completed over.
  ComputeBody(moon);
  elementsTable(kMoon, 1) = 5;
  CompleteElements(kMoon);
  EXPECT_EQ(elementsTable(kMoon, 1), 5);
}

}  // namespace
