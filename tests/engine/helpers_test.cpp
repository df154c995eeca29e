// The numeric helpers: interpolation, angle reduction, the orbit series and the body walks.

#include <gtest/gtest.h>

#include <cmath>

#include "common/arrays.h"
#include "engine/angles.h"
#include "engine/body_sets.h"
#include "engine/interpolation.h"
#include "engine/orbit_series.h"
#include "engine/state.h"
#include "tests/support/engine_test_support.h"

namespace {

using namespace tavix;
using engine_test::AngleDiff;

TEST(Interpolation, EverettIsExactOnPolynomialsUpToDegreeFive) {
  // f(k) = sum c_j k^j on the six points -2..3; value and derivative at any fraction.
  const double polynomials[][6] = {{7, 0, 0, 0, 0, 0},      {1, -3, 0, 0, 0, 0},
                                   {2, 1, -4, 0, 0, 0},     {0, 5, 0, 2, 0, 0},
                                   {-1, 0, 3, 0, -1, 0},    {3, -2, 1, 4, -2, 1}};
  for (const auto& c : polynomials) {
    Array1<std::int32_t, 12> table;
    auto f = [&](double x) {
      double y = 0;
      for (int j = 5; j >= 0; --j) y = y * x + c[j];
      return y;
    };
    auto df = [&](double x) {
      double y = 0;
      for (int j = 5; j >= 1; --j) y = y * x + j * c[j];
      return y;
    };
    for (int k = -2; k <= 3; ++k) table(6 + k) = static_cast<std::int32_t>(f(k));
    for (double p : {0.0, 0.25, 0.5, 0.99, -0.5, 2.0, 3.0}) {
      double value, rate;
      EverettInterpolate(6, p, table, value, rate);
      EXPECT_NEAR(value, f(p), 1e-9) << "p " << p;
      EXPECT_NEAR(rate, df(p), 1e-9) << "p " << p;
    }
  }
}

TEST(Interpolation, LagrangeThroughItsPoints) {
  Array2<double, 6, 2> points;
  for (int i = 1; i <= 4; ++i) {
    points(i, 1) = i * 1.5;
    points(i, 2) = 2 - points(i, 1) + 0.5 * points(i, 1) * points(i, 1) * points(i, 1);
  }
  for (double x : {1.5, 2.2, 4.0, 7.0})
    EXPECT_NEAR(LagrangeInterpolate(4, x, points), 2 - x + 0.5 * x * x * x, 1e-9);
}

TEST(Angles, Norm360KeepsANegativeWholeTurnAsAFullTurn) {
  EXPECT_EQ(Norm360(-360), 360);
  EXPECT_EQ(Norm360(360), 0);
  EXPECT_EQ(Norm360(720), 0);
  EXPECT_DOUBLE_EQ(Norm360(-0.5), 359.5);
  EXPECT_DOUBLE_EQ(Norm2Pi(-2 * M_PI), 2 * M_PI);
}

TEST(Angles, ShorterArcAndAtan2FromZeroToTwoPi) {
  EXPECT_DOUBLE_EQ(ArcDistance(10, 350), 20);
  EXPECT_DOUBLE_EQ(ArcDistance(0, 180), 180);
  EXPECT_DOUBLE_EQ(Atan2Pos(-1, 0), 1.5 * M_PI);
}

TEST(Angles, PackedDegreesMinutesSecondsAndCyclicIndexes) {
  EXPECT_NEAR(PackedDmsToDegrees(0.01357), 1.0 / 60 + 35.7 / 3600, 1e-9);
  EXPECT_NEAR(PackedDmsToDegrees(-77.0357), -(77 + 3.0 / 60 + 57.0 / 3600), 1e-9);
  EXPECT_EQ(PackedDmsToDegrees(0), 0);
  EXPECT_EQ(WrapIndex(0, 12), 12);
  EXPECT_EQ(WrapIndex(25, 12), 1);
}

TEST(Angles, MultipleAngleSinesAreTheSinesOfTheMultiples) {
  double s[5];
  MultipleAngleSines(37, s[0], s[1], s[2], s[3], s[4]);
  for (int n = 1; n <= 5; ++n) EXPECT_NEAR(s[n - 1], std::sin(n * 37 * M_PI / 180), 1e-12);
}

TEST(Angles, SignedAngleIsHalfOpenAtTheHalfTurn) {
  // SignedAngle keeps -180 and gives it for +180; SignedAngleUpper keeps +180; whole turns give
  // 0; everything else is the same reduction both ways, exact.
  struct Case {
    double x, lower, upper;
  };
  const Case cases[] = {
      {0, 0, 0},           {180, -180, 180},       {-180, -180, 180},  {540, -180, 180},
      {-540, -180, 180},   {360, 0, 0},            {-720, 0, 0},       {179.5, 179.5, 179.5},
      {-179.5, -179.5, -179.5}, {190, -170, -170}, {-190, 170, 170},   {725, 5, 5},
      {300, -60, -60},     {1e-13, 1e-13, 1e-13},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SignedAngle(c.x), c.lower) << c.x;
    EXPECT_EQ(SignedAngleUpper(c.x), c.upper) << c.x;
  }
  EXPECT_EQ(SignedAngle(10, 350), 20);
  EXPECT_EQ(SignedAngle(350, 10), -20);
  EXPECT_EQ(SignedAngle(270, 90), -180);
  EXPECT_TRUE(std::isnan(SignedAngle(NAN)));
}

class OrbitSeries : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_test::ResetEngineState();
    engine_test::SetInstant(730456.0);
  }
};

TEST_F(OrbitSeries, EquationOfTheCentreBothWays) {
  // A set of orbits: the series from the mean anomaly and the closed form from the true one
  // must be inverse to each other to the e^6 truncation of the series.
  for (double e : {0.0, 0.0167, 0.09, 0.2}) {
    elementsTable(97, 3) = e;
    for (double M : {0.0, 30.0, 90.0, 180.0, 250.0}) {
      SCOPED_TRACE(testing::Message() << "e " << e << " M " << M);
      const double v = M + EquationOfCentre(97, M, 1);
      const double back = v - EquationOfCentre(97, v, -1);
      EXPECT_NEAR(AngleDiff(back, M), 0, 3 * std::pow(e, 6) * 57.3 + 1e-9);
      // At peri- and aphelion the true and mean anomalies coincide: a finite 0, not 0 / 0.
      if (M == 0 || M == 180) {
        EXPECT_TRUE(std::isfinite(EquationOfCentre(97, M, -1)));
        EXPECT_NEAR(EquationOfCentre(97, M, -1), 0, 1e-12);
      }
    }
  }
  elementsTable(97, 3) = 0;
  EXPECT_EQ(EquationOfCentre(97, 123, -1), 0);
}

TEST_F(OrbitSeries, LongitudeAndRightAscension) {
  EXPECT_NEAR(ReduceLongitude(2, 0, -1), 0, 1e-12);
  EXPECT_NEAR(ReduceLongitude(2, 90, -1), 90, 1e-12);
  const double eps = chartConstants(3) * M_PI / 180;
  for (double lon : {10.0, 45.0, 123.0, 200.0, 300.0}) {
    const double ra = ReduceLongitude(2, lon, -1);
    const double exact = std::atan2(std::sin(lon * M_PI / 180) * std::cos(eps), std::cos(lon * M_PI / 180));
    // Fifth-order series in tan^2(eps / 2) = 0.043: the sixth term is below 1e-9 rad.
    EXPECT_NEAR(AngleDiff(ra, exact * 180 / M_PI), 0, 1e-6) << lon;
    EXPECT_NEAR(AngleDiff(ReduceLongitude(2, ra, 1), lon), 0, 1e-6) << lon;
  }
  EXPECT_NEAR(45 - ReduceLongitude(2, 45, -1), 2.5, 0.1);
}

TEST(BodyWalk, NextShownObjectSkipsUnselectedBodiesAndPointsWithoutMode) {
  engine_test::ResetEngineState();
  bodySelected.ClearAll();
  for (int b : {1, 2, 3, 7, 54}) bodySelected.Set(b);
  bodyCount = 10;
  maxBodyCount = 96;
  struct Case {
    int nodeMode, apogeeMode, last, start, expected;
  } cases[] = {{1, 1, 10, 4, 7},  {1, 1, 10, 98, 98}, {0, 2, 10, 98, 99},
               {0, 0, 10, 98, 100}, {1, 1, 54, 54, 98}, {1, 1, 10, 8, 54}};
  for (const Case& c : cases) {
    lunarNodeMode = c.nodeMode;
    lunarApogeeMode = c.apogeeMode;
    int i = c.start;
    NextShownObject(c.last, i);
    EXPECT_EQ(i, c.expected) << "from " << c.start;
  }
  ClearMarks();
  EXPECT_EQ(FirstMark(), 0);
  EXPECT_EQ(LastMark(), 0);
  SetMark(12);
  SetMark(103);
  EXPECT_EQ(FirstMark(), 12);
  EXPECT_EQ(LastMark(), 103);
  EXPECT_TRUE(IsMarked(103));
  EXPECT_FALSE(IsMarked(13));
}

}  // namespace
