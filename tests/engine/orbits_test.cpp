// Two-body motion, the user orbit, the fast theory and the numerical integration.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/angles.h"
#include "engine/chart.h"
#include "engine/coordinate_tables.h"
#include "engine/integration.h"
#include "engine/kepler.h"
#include "engine/lunar_theory.h"
#include "engine/planetary_series.h"
#include "engine/state.h"
#include "tables/tables.h"
#include "tests/support/engine_test_support.h"

namespace {

using namespace tavix;
using engine_test::AngleDiff;

class Orbits : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_test::ResetEngineState();
    deltaTFlag = false;
    engine_test::SetInstant(730456.0);  // J2000: the equinox of date is the J2000 one
  }
  void TearDown() override {
    for (int j = 2; j <= 10; ++j) gravityFactor(j) = saved[j];
  }
  void Remember() {
    for (int j = 2; j <= 10; ++j) saved[j] = gravityFactor(j);
  }
  double saved[11] = {};
};

void SetOrbit(int column, double a, double e, double iDeg, double nodeDeg, double periDeg,
              double LDeg) {
  const double d = M_PI / 180;
  elementsTable(column, 1) = a;
  elementsTable(column, 2) = LDeg * d;
  elementsTable(column, 3) = e;
  elementsTable(column, 4) = periDeg * d;
  elementsTable(column, 5) = iDeg * d;
  elementsTable(column, 6) = nodeDeg * d;
}

TEST_F(Orbits, ElementsAndStatesRoundTrip) {
  const double orbits[][6] = {{2.77, 0.079, 10.6, 80.3, 153.0, 200.0},
                              {1.0, 0.0167, 0.01, 175.0, 102.9, 100.5},
                              {13.7, 0.38, 6.9, 209.0, 339.0, 10.0},
                              {0.39, 0.2056, 7.0, 48.3, 77.5, 252.3},
                              {17.8, 0.967, 162.3, 58.4, 170.0, 3.0}};
  for (const auto& o : orbits) {
    SCOPED_TRACE(o[0]);
    SetOrbit(103, o[0], o[1], o[2], o[3], o[4], o[5]);
    Vector3 r, v;
    ASSERT_TRUE(ElementsToState(103, r, v));
    const double before[6] = {
        elementsTable(kFirstFurtherBody, 1), elementsTable(kFirstFurtherBody, 2),
        elementsTable(kFirstFurtherBody, 3), elementsTable(kFirstFurtherBody, 4),
        elementsTable(kFirstFurtherBody, 5), elementsTable(kFirstFurtherBody, 6)};
    StateToElements(103, r, v);
    // Kepler's equation is solved to 1e-6 rad, which leaves up to e / (1 - e) times that in
    // the eccentric anomaly; the rest of the conversion is exact.
    const double e = o[1], kepler = 1e-6 * (1 + e / (1 - e));
    EXPECT_NEAR(elementsTable(kFirstFurtherBody, 1), before[0], 2 * kepler * before[0]);
    EXPECT_NEAR(elementsTable(kFirstFurtherBody, 3), before[2], 2 * kepler);
    EXPECT_NEAR(elementsTable(kFirstFurtherBody, 5), before[4], 1e-9);
    for (int k : {2, 4, 6})
      EXPECT_NEAR(
          AngleDiff(elementsTable(kFirstFurtherBody, k) * 180 / M_PI, before[k - 1] * 180 / M_PI),
          0, 2 * kepler * 180 / M_PI)
          << "element " << k;
  }
}

TEST_F(Orbits, KeplerEquationAndItsLimits) {
  oscMeanLongitude = 1.3;
  oscPerihelionLongitude = 0.2;
  double E = 0;
  oscEccentricity = 0;
  ASSERT_TRUE(SolveKepler(E));
  EXPECT_NEAR(E, 1.1, 1e-12);
  oscEccentricity = 0.97;
  ASSERT_TRUE(SolveKepler(E));
  EXPECT_NEAR(E - 0.97 * std::sin(E), 1.1, 1e-5);
  // No elliptic solution: reported, not iterated for ever.
  for (double e : {1.0, 1.5, std::numeric_limits<double>::quiet_NaN()}) {
    oscEccentricity = e;
    EXPECT_FALSE(SolveKepler(E)) << e;
  }
  // A user orbit with e >= 1 has no position; its row keeps what it held.
  inputSemiMajorAxis = 3.0;
  inputEccentricity = 1.2;
  positionTable(kWorkBody, kApparentLongitude) = 123.0;
  int body = kWorkBody;
  dayNumber = 735000.0;
  ComputeBody(body);
  EXPECT_EQ(positionTable(kWorkBody, kApparentLongitude), 123.0);
}

// Kepler's equation by the fixed-point iteration with the library's sines, stopped as the engine
// stops it.
double LibraryKepler(double M, double e) {
  double E = M + e * std::sin(M) / (1.0 - std::sin(M + e) + std::sin(M));
  for (;;) {
    const double next = M + e * std::sin(E);
    if (std::fabs(E - next) < 1e-6) return next;
    E = next;
  }
}

// Up to e = 0.22 the iterates' sines come from those of the mean anomaly and of the small angle
// between: the anomaly and the state are those of the library's sines over the whole circle, to
// the rounding (half a unit of 2 pi's last place, 4.4e-16, in the anomaly, and e times a few
// units, 2.2e-16 each, of the sines); above it the library's sines serve as before.
TEST_F(Orbits, KeplerBySmallAnglesIsTheLibrarysIteration) {
  for (double e : {0.0, 0.0167, 0.093, 0.2056, 0.22, 0.38}) {
    SCOPED_TRACE(e);
    SetOrbit(103, 0.39, e, 7.0, 48.3, 77.5, 0);
    for (int k = 0; k < 720; ++k) {
      const double M = (k * 0.5 + 0.123) * M_PI / 180;
      elementsTable(kFirstFurtherBody, 2) = elementsTable(kFirstFurtherBody, 4) + M;
      Vector3 r, v;
      ASSERT_TRUE(ElementsToState(103, r, v));
      double E = 0;
      ASSERT_TRUE(SolveKepler(E));
      const double reference = LibraryKepler(Norm2Pi(oscMeanLongitude - oscPerihelionLongitude), e);
      EXPECT_NEAR(E, reference, 1.2e-15) << k;
      // The state from the library's sine and cosine of that anomaly (P and Q of the orbit).
      for (int c = 1; c <= 3; ++c)
        EXPECT_NEAR(r(c),
                    orbitVectorTable(2, c) * std::sin(reference) + orbitVectorTable(1, c) * (std::cos(reference) - e),
                    0.39 * 2e-15)
            << k << " " << c;
    }
  }
}

TEST_F(Orbits, UserOrbitFollowsTwoBodyMotion) {
  // The default user orbit (Ceres at its epoch, as the program starts) against Ceres from the
  // built-in elements: both are osculating orbits of the same body, at the epoch itself they
  // coincide.
  ASSERT_EQ(userObjectName, "1 Ceres");
  deltaTFlag = true;
  dayNumber = engine_test::DayNumberOfJd(inputEpochJd);
  int body = kWorkBody;
  ComputeBody(body);
  EXPECT_EQ(bodyIndex, 98);
  const double userLon = positionTable(kWorkBody, kApparentLongitude),
               userLat = positionTable(kWorkBody, kEclipticLatitude);
  int ceres = 93;
  ComputeBody(ceres);
  EXPECT_NEAR(AngleDiff(userLon, positionTable(kCeres, kApparentLongitude)) * 3600, 0, 30.0);
  EXPECT_NEAR((userLat - positionTable(kCeres, kEclipticLatitude)) * 3600, 0, 30.0);
}

TEST_F(Orbits, FastTheoryStaysNearTheSeries) {
  deltaTFlag = true;
  for (double day : {700000.0, 730456.0, 760000.0}) {
    for (int body = 2; body <= 9; ++body) {
      dayNumber = day;
      fastModeFlag = false;
      ComputeBody(body);
      const double lon = positionTable(body, kApparentLongitude),
                   lat = positionTable(body, kEclipticLatitude);
      fastModeFlag = true;
      ComputeBody(body);
      // Mean elements with the largest periodic terms: a few arcminutes at most.
      EXPECT_LT(std::fabs(AngleDiff(positionTable(body, kApparentLongitude), lon)), 0.1)
          << body << " " << day;
      EXPECT_LT(std::fabs(positionTable(body, kEclipticLatitude) - lat), 0.05)
          << body << " " << day;
      if (body == 2) {
        // The Sun's row is the negated Earth state.
        Vector3 p, v;
        for (int c = 1; c <= 3; ++c) {
          p(c) = -helioVectorTable(kSun, c);
        }
        EXPECT_NEAR(std::sqrt(p(1) * p(1) + p(2) * p(2) + p(3) * p(3)),
                    positionTable(kSun, kGeocentricDistance), 1e-3);
      }
    }
  }
  fastModeFlag = false;
}

// A Ceres-like start state.
void StartState() {
  SetOrbit(97, 2.77, 0.079, 10.6, 80.3, 153.0, 200.0);
  ElementsToState(97, workPosition, workVelocity);
}

TEST_F(Orbits, IntegrationWithoutPlanetsIsKeplerMotion) {
  Remember();
  for (int j = 2; j <= 9; ++j) gravityFactor(j) = kGauss;
  StartState();
  ASSERT_TRUE(IntegrateOrbits(730456.0, 731456.0, 4.0));
  EXPECT_EQ(dayNumber, 731456.0);
  EXPECT_DOUBLE_EQ(integrationStep, 2.0);
  const Vector3 integrated = workPosition;
  // The same orbit moved by its mean motion.
  SetOrbit(97, 2.77, 0.079, 10.6, 80.3, 153.0, 200.0);
  elementsTable(kWorkBody, 2) += 1000.0 * kGauss / std::pow(2.77, 1.5);
  Vector3 r, v;
  ASSERT_TRUE(ElementsToState(97, r, v));
  // A fifth-order step of 2 days on a 4.6-year orbit stays far below 1e-9 AU after 500 steps;
  // the Kepler reference itself is solved to 1e-6 rad (e a times that: 2.2e-7 AU).
  for (int c = 1; c <= 3; ++c) EXPECT_NEAR(integrated(c), r(c), 3e-7);
}

TEST_F(Orbits, IntegrationRangesAndSteps) {
  // Without the planets' masses the backward run retraces the forward one exactly to the order
  // of the method (with them, the perturbers are placed at the start of each step, which
  // differs between the two directions).
  Remember();
  for (int j = 2; j <= 9; ++j) gravityFactor(j) = kGauss;
  StartState();
  const Vector3 start = workPosition, startVelocity = workVelocity;
  // A step of 0 or one that is not a number is refused, the state kept.
  for (double step : {0.0, std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(IntegrateOrbits(730456.0, 730556.0, step));
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(workPosition(c), start(c));
  }
  // Start equal to end returns the start state.
  EXPECT_TRUE(IntegrateOrbits(730500.0, 730500.0, 10.0));
  EXPECT_EQ(dayNumber, 730500.0);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(workPosition(c), start(c));
  // Forwards and back again in counted steps that end on the day.
  menuCommand = kTestAccuracyCommand;
  integrationTable.Dimension(40);
  ASSERT_TRUE(IntegrateOrbits(730456.0, 730856.0, 20.0));
  EXPECT_EQ(dayNumber, 730856.0);
  EXPECT_DOUBLE_EQ(integrationStep, 10.0);
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(integrationTable(c, 40), workPosition(c));
    EXPECT_EQ(integrationTable(c, 0), start(c));
  }
  ASSERT_TRUE(IntegrateOrbits(730856.0, 730456.0, 20.0));
  EXPECT_DOUBLE_EQ(integrationStep, 10.0);
  // 80 steps of 10 days (0.02 rad of the orbit each, local error 2e-10 AU).
  for (int c = 1; c <= 3; ++c) {
    EXPECT_NEAR(workPosition(c), start(c), 1e-7);
    EXPECT_NEAR(workVelocity(c), startVelocity(c), 1e-9);
  }
  // A step larger than the range is halved until one step fits.
  StartState();
  ASSERT_TRUE(IntegrateOrbits(730456.0, 730466.0, 1000.0));
  EXPECT_DOUBLE_EQ(integrationStep, 10.0);
  menuCommand = 0;
  integrationTable.Free();
}

TEST_F(Orbits, IntegrationTableReadsDistantBodies) {
  // A straight track 300 AU out, far beyond what 32-bit units of 1e-7 AU hold.
  integrationTable.Dimension(20);
  integrationStep = 5.0;
  for (int row = 0; row <= 20; ++row) {
    integrationTable(1, row) = 300.0 + 0.01 * row * 5.0;
    integrationTable(2, row) = -250.0;
    integrationTable(3, row) = 12.5 - 0.002 * row * 5.0;
  }
  deltaTFlag = false;
  engine_test::SetInstant(730456.0);
  const double start = 730456.0 - 52.5;  // the instant falls halfway between rows 10 and 11
  ASSERT_TRUE(InterpolateIntegration(start));
  // At J2000 the frame of date is the J2000 frame.
  EXPECT_NEAR(workPosition(1), 300.0 + 0.01 * 52.5, 1e-6);
  EXPECT_NEAR(workPosition(2), -250.0, 1e-6);
  EXPECT_NEAR(workPosition(3), 12.5 - 0.002 * 52.5, 1e-6);
  EXPECT_NEAR(workVelocity(1), 0.01, 1e-9);
  // Outside the table there is nothing to read.
  EXPECT_FALSE(InterpolateIntegration(730456.0 + 10.0));
  integrationTable.Free();
}

TEST_F(Orbits, NaturalApsidesMoveSmoothly) {
  // Nine years, a full turn of the perigee, every other day: the longitude interpolated through
  // six passages changes by a few degrees, also where a passage steps back across 0.
  deltaTFlag = true;
  for (int column : {5, 4}) {
    SCOPED_TRACE(column);
    double previous = 0, largest = 0;
    for (int d = 0; d < 9 * 365; d += 2) {
      engine_test::SetInstant(729000.0 + d);
      const double lambda = FindLunarApsides(column == 5 ? 0 : 0.5, column);
      if (d > 0) largest = std::max(largest, std::fabs(AngleDiff(lambda, previous)));
      previous = lambda;
    }
    EXPECT_LT(largest, 10.0);
    std::printf("[ report ] natural apsis (column %d): largest change in 2 days %.2f deg\n", column, largest);
  }
}

TEST_F(Orbits, NaturalApsidesKeptForTheMonthAreThoseComputedAnew) {
  // Day by day over three months, perigee and apogee by turns (each keeps its own passages): each
  // value equals the one computed after a call at a day years away, which takes other passages,
  // within the rounding of longitudes near 300 degrees carried through the six-point
  // interpolation (1e-10 degree; the precession of a day, which the kept passages must take,
  // is 4e-5).
  deltaTFlag = true;
  for (double offset : {0.0, 0.5}) {
    SCOPED_TRACE(offset);
    const int column = offset == 0 ? 5 : 4;
    for (int d = 0; d < 90; ++d) {
      engine_test::SetInstant(739000.0 + d);
      FindLunarApsides(offset, column);
      // The second call of the day takes the kept passages, the arguments elsewhere before it.
      ComputeFundamentalArguments(0.5);
      const double kept = FindLunarApsides(offset, column);
      const double keptArgument = delaunayArguments(1);
      FindLunarApsides(offset == 0 ? 0.5 : 0, column == 5 ? 4 : 5);
      const double afterOtherKind = FindLunarApsides(offset, column);
      // Years away and by a reuse of its own, which no kept passages match.
      engine_test::SetInstant(739000.0 + d + 4000);
      FindLunarApsides(offset, column, SeriesReuse::kSteps);
      engine_test::SetInstant(739000.0 + d);
      const double anew = FindLunarApsides(offset, column);
      ASSERT_NEAR(kept, anew, 1e-10) << "day " << d;
      ASSERT_NEAR(afterOtherKind, anew, 1e-10) << "day " << d;
      // The arguments are left at the instant either way.
      ASSERT_EQ(keptArgument, delaunayArguments(1)) << "day " << d;
    }
  }
}

}  // namespace
