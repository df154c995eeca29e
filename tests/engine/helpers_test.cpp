// The numeric helpers: interpolation, angle reduction, the orbit series and the body walks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "common/arrays.h"
#include "engine/angles.h"
#include "engine/body_sets.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/interpolation.h"
#include "engine/orbit_series.h"
#include "engine/planetary_series.h"
#include "engine/series_sums.h"
#include "engine/state.h"
#include "engine/time_scales.h"
#include "tables/tables.h"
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
    elementsTable(kWorkBody, 3) = e;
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
  elementsTable(kWorkBody, 3) = 0;
  EXPECT_EQ(EquationOfCentre(97, 123, -1), 0);
}

TEST_F(OrbitSeries, LongitudeAndRightAscension) {
  EXPECT_NEAR(ReduceLongitude(2, 0, -1), 0, 1e-12);
  EXPECT_NEAR(ReduceLongitude(2, 90, -1), 90, 1e-12);
  const double eps = chartConstants(kTrueObliquity) * M_PI / 180;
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

namespace {

using namespace tavix;

// The sums of the series at each vector width, the narrower ones made to run on a processor
// with wider vectors: against sums term by term in long double with the library's sine and
// cosine. The vectors' sine and cosine agree with the library's to two units in the last place
// (4.5e-16 for values up to 1), so a sum of terms within 4.5e-16 times the sum of |A| (and of
// |A C| for the derivative), plus 2e-16 of it for the rounding of the sum itself.
TEST(SeriesSums, EveryVectorWidthGivesTheSums) {
  std::vector<double> terms, A, B, C;
  for (int k = 0; k < 37; ++k) {
    const double a = 0.3 / (1 + k), b = 0.7 * k + 0.1, c = 2.5 * k - 40;
    terms.insert(terms.end(), {a, b, c});
    A.push_back(a);
    B.push_back(b);
    C.push_back(c);
  }
  const double t = 0.4321;
  long double S = 0, D = 0, sumA = 0, sumAC = 0;
  for (int k = 0; k < 37; ++k) {
    S += A[k] * std::cos(static_cast<long double>(B[k] + C[k] * t));
    D -= A[k] * C[k] * std::sin(static_cast<long double>(B[k] + C[k] * t));
    sumA += std::fabs(A[k]);
    sumAC += std::fabs(A[k] * C[k]);
  }
  // Lunar rows: angles of four multiplier columns, their sines and cosines, and their sums.
  const int rows = 21, stride = 24;
  std::vector<double> columns(4 * stride, 0.0);
  const double args[5] = {0, 297.85, 93.27, 134.96, 357.53}, rates[5] = {0, 445267.1, 483202.0, 477198.9, 35999.1};
  for (int r = 0; r < rows; ++r)
    for (int j = 1; j <= 4; ++j) columns[(j - 1) * stride + r] = ((r * 7 + j * 3) % 5) - 2;
  // A column no row of the first block uses: packed without it there.
  for (int r = 0; r < 8; ++r) columns[2 * stride + r] = 0;
  LunarPackedColumns packed;
  PackLunarColumns(columns.data(), stride, 4, rows, packed);
  ASSERT_EQ(packed.blockStart.size(), 4u);
  EXPECT_EQ(packed.blockStart[1] - packed.blockStart[0], 3u);
  for (SeriesLanes lanes : {SeriesLanes::Eight, SeriesLanes::Four, SeriesLanes::Two}) {
    if (!SeriesLanesAvailable(lanes)) continue;
    SCOPED_TRACE(static_cast<int>(lanes));
    LimitSeriesLanes(lanes);
    double s, d;
    SumCosineSeries(terms.data(), 37, t, s, d);
    EXPECT_NEAR(s, static_cast<double>(S), 6.5e-16 * static_cast<double>(sumA));
    EXPECT_NEAR(d, static_cast<double>(D), 6.5e-16 * static_cast<double>(sumAC));
    SumCosineColumns(A.data(), B.data(), C.data(), 37, t, s, d);
    EXPECT_NEAR(s, static_cast<double>(S), 6.5e-16 * static_cast<double>(sumA));
    EXPECT_NEAR(d, static_cast<double>(D), 6.5e-16 * static_cast<double>(sumAC));
    double radians[rows], radianRates[rows], sine[rows], cosine[rows];
    LunarAngles(packed, rows, args, rates, radians, radianRates);
    SinCosArray(radians, rows, sine, cosine);
    // The angles with their sines at once: the same, bit for bit, the last block partly used.
    double radians2[rows], radianRates2[rows], sine2[rows], cosine2[rows];
    LunarAnglesAndSines(packed, rows, args, rates, radians2, radianRates2, sine2, cosine2);
    for (int r = 0; r < rows; ++r) {
      EXPECT_EQ(radians2[r], radians[r]) << r;
      EXPECT_EQ(radianRates2[r], radianRates[r]) << r;
      EXPECT_EQ(sine2[r], sine[r]) << r;
      EXPECT_EQ(cosine2[r], cosine[r]) << r;
    }
    double amplitude[rows], zero[rows] = {};
    long double sum = 0, derivative = 0;
    for (int r = 0; r < rows; ++r) {
      long double angle = 0, rate = 0;
      for (int j = 1; j <= 4; ++j) {
        angle += columns[(j - 1) * stride + r] * args[j];
        rate += columns[(j - 1) * stride + r] * rates[j];
      }
      angle = std::fmod(angle, 360.0L);
      if (angle < 0) angle += 360;
      EXPECT_NEAR(radians[r], static_cast<double>(angle * kDeg), 1e-13) << r;
      EXPECT_NEAR(radianRates[r], static_cast<double>(rate * kDeg), 1e-9) << r;
      EXPECT_NEAR(sine[r], std::sin(radians[r]), 4.5e-16) << r;
      EXPECT_NEAR(cosine[r], std::cos(radians[r]), 4.5e-16) << r;
      amplitude[r] = 1.0 / (r + 1);
      sum += amplitude[r] * std::sin(static_cast<long double>(radians[r]));
      derivative += amplitude[r] * std::cos(static_cast<long double>(radians[r])) * radianRates[r];
    }
    SumSineCosineRows(amplitude, zero, sine, cosine, radianRates, rows, s, d);
    EXPECT_NEAR(s, static_cast<double>(sum), 1e-14);
    EXPECT_NEAR(d, static_cast<double>(derivative), 1e-14 * 8e3);
    // The rows moved on by half a day at their rates a day (up to 1.4 radians) with accelerations
    // and jerks of their own: the sine and cosine of angle + (rate + (acceleration / 2 + jerk dT /
    // 6) dT) dT, within two roundings of the moved angle (below 8 radians, 8.9e-16 each) and the
    // polynomials' 4.5e-16; the rates moved on by (acceleration + jerk dT / 2) dT. The count of rows
    // is no multiple of a vector.
    const double dT = 0.5;
    double dayRate[rows], acceleration[rows], jerk[rows], movedSine[rows], movedCosine[rows], movedRate[rows];
    for (int r = 0; r < rows; ++r) {
      dayRate[r] = radianRates[r] / 36525;
      acceleration[r] = (r % 3 - 1) * 0.04 + r * 1e-3;
      jerk[r] = (r % 5 - 2) * 0.03;
    }
    MovedSinCosArray(radians, dayRate, acceleration, jerk, dT, rows, movedSine, movedCosine, movedRate);
    for (int r = 0; r < rows; ++r) {
      const long double x =
          static_cast<long double>(radians[r]) +
          (static_cast<long double>(dayRate[r]) + (acceleration[r] / 2.0L + jerk[r] * dT / 6.0L) * dT) * dT;
      EXPECT_NEAR(movedSine[r], static_cast<double>(sinl(x)), 2.5e-15) << r;
      EXPECT_NEAR(movedCosine[r], static_cast<double>(cosl(x)), 2.5e-15) << r;
      EXPECT_NEAR(movedRate[r], dayRate[r] + (acceleration[r] + jerk[r] * dT / 2) * dT, 1e-15) << r;
    }
    // Angles past the reach of the vectors' reduction (1.6e6) in single lanes among ordinary
    // ones: those lanes take the library's sine and cosine, the others stay within its 4.5e-16.
    double wide[11], wideSine[11], wideCosine[11];
    for (int r = 0; r < 11; ++r) wide[r] = 0.37 * r - 1.1;
    wide[3] = 2.5e6;
    wide[8] = -7.25e9;
    wide[10] = 1e300;
    SinCosArray(wide, 11, wideSine, wideCosine);
    for (int r = 0; r < 11; ++r) {
      if (r == 3 || r == 8 || r == 10) {
        EXPECT_EQ(wideSine[r], std::sin(wide[r])) << r;
        EXPECT_EQ(wideCosine[r], std::cos(wide[r])) << r;
      } else {
        EXPECT_NEAR(wideSine[r], std::sin(wide[r]), 4.5e-16) << r;
        EXPECT_NEAR(wideCosine[r], std::cos(wide[r]), 4.5e-16) << r;
      }
    }
    // Turned on by a hair's breadth, x = rate dT below 1e-4: the sine and cosine of the angle
    // plus x, within the series' 1e-22 and the rounding of the products (a few 1e-16).
    const double hair = 5e-5;
    double turnedSine[rows], turnedCosine[rows];
    TurnSinCosArray(sine, cosine, dayRate, hair, rows, turnedSine, turnedCosine);
    for (int r = 0; r < rows; ++r) {
      const long double x = static_cast<long double>(dayRate[r]) * hair;
      const long double so = sine[r] * cosl(x) + cosine[r] * sinl(x),
                        co = cosine[r] * cosl(x) - sine[r] * sinl(x);
      EXPECT_NEAR(turnedSine[r], static_cast<double>(so), 1e-15) << r;
      EXPECT_NEAR(turnedCosine[r], static_cast<double>(co), 1e-15) << r;
    }
  }
  LimitSeriesLanes(SeriesLanes::Eight);
}

// The shared series of one to four powers of time, the rows of each power fewer than of the one
// below, at every vector width: each power's three sums and their derivatives against its terms
// one by one in long double with the library's sine and cosine of the same twice-rounded phases,
// within 6.5e-16 of the sum of |K| + |S| (of |C| (|K| + |S|) for the derivatives), as for the
// cosine series, and the rows of the blocks that take the near sines (terms below 0.1) within
// 6.5e-14 more. The phases lie within the reach of the vectors' reduction, told by their bound or
// not (an infinite bound), and at t = 1e9 most lie far beyond it (up to 4e10 radians). The work
// rows start as NaN, so that a power reading a sine never made fails. Two series have a block of
// eight rows without terms among blocks with terms of the others, which the sums pass over for
// them alone. Where C t is exact (t = 0.375 and 1e9), so that fusing the phase's product and sum
// rounds alike, the expansions to the third order too: the n-th derivative over n! within the
// same bounds of the sum of |C|^n (|K| + |S|) / n!, the fourth 0.
TEST(SeriesSums, SharedSeriesOfEveryPowerAtEveryWidth) {
  struct Shape {
    int powers;
    int counts[4];
  };
  const Shape shapes[] = {{1, {16}}, {2, {24, 8}}, {3, {16, 16, 8}}, {4, {32, 24, 8, 8}}};
  struct Instant {
    double t;
    bool bounded;
  };
  const Instant instants[] = {{0.4321, true}, {0.4321, false}, {1e9, true}, {0.375, true}};
  for (const Shape& shape : shapes) {
    const int rows = shape.counts[0];
    std::vector<double> B(rows), C(rows), K[4][3], S[4][3];
    double largestB = 0, largestC = 0;
    for (int r = 0; r < rows; ++r) {
      B[r] = 0.7 * r + 0.1;
      C[r] = 2.5 * r - 40;
      largestB = std::max(largestB, std::fabs(B[r]));
      largestC = std::max(largestC, std::fabs(C[r]));
    }
    const double* Kp[4][3] = {};
    const double* Sp[4][3] = {};
    for (int p = 0; p < shape.powers; ++p)
      for (int i = 0; i < 3; ++i) {
        for (int r = 0; r < shape.counts[p]; ++r) {
          // A block of eight rows without a term of one series among blocks with terms of
          // the others, which the sums must pass over for that series alone.
          const bool emptied =
              (p == 0 && i == 1 && r / 8 == 1) || (p == shape.powers - 1 && i == 2 && r < 8);
          K[p][i].push_back(emptied ? 0 : ((r * 5 + p * 3 + i) % 7 - 3) * 0.1 / (1 + r));
          S[p][i].push_back(emptied ? 0 : ((r * 3 + p + 2 * i) % 5 - 2) * 0.2 / (2 + r));
        }
        Kp[p][i] = K[p][i].data();
        Sp[p][i] = S[p][i].data();
      }
    const std::vector<std::uint32_t> blockTerms =
        SharedBlockTerms(shape.powers, shape.counts, Kp, Sp, 1.0, 0.1);
    ASSERT_FALSE(blockTerms.back() & kBlockTakesFullSines);
    ASSERT_TRUE(blockTerms.front() & kBlockTakesFullSines);
    // The bound of a row's sine and cosine: its block's.
    auto sineError = [&](int r) {
      return (blockTerms[r / 8] & kBlockTakesFullSines) ? 6.5e-16 : 6.5e-16 + 6.5e-14;
    };
    for (const Instant& instant : instants)
      for (SeriesLanes lanes : {SeriesLanes::Eight, SeriesLanes::Four, SeriesLanes::Two}) {
        if (!SeriesLanesAvailable(lanes)) continue;
        SCOPED_TRACE(testing::Message()
                     << "powers " << shape.powers << " t " << instant.t << " bounded "
                     << instant.bounded << " lanes " << static_cast<int>(lanes));
        LimitSeriesLanes(lanes);
        const double t = instant.t;
        const double bound =
            instant.bounded ? largestB + largestC * t : std::numeric_limits<double>::infinity();
        std::vector<double> sine(rows, std::nan("")), cosine(rows, std::nan(""));
        double sums[4][3][2] = {};
        SumSharedSeries(B.data(), C.data(), shape.powers, shape.counts, Kp, Sp, blockTerms.data(),
                        t, bound, sine.data(), cosine.data(), sums);
        for (int p = 0; p < shape.powers; ++p)
          for (int i = 0; i < 3; ++i) {
            long double value = 0, rate = 0, size = 0, rateSize = 0;
            for (int r = 0; r < shape.counts[p]; ++r) {
              volatile double product = C[r] * t;
              const long double phase = B[r] + product;
              value += K[p][i][r] * cosl(phase) + S[p][i][r] * sinl(phase);
              rate += C[r] * (S[p][i][r] * cosl(phase) - K[p][i][r] * sinl(phase));
              const double term = std::fabs(K[p][i][r]) + std::fabs(S[p][i][r]);
              size += sineError(r) * term;
              rateSize += sineError(r) * std::fabs(C[r]) * term;
            }
            EXPECT_NEAR(sums[p][i][0], static_cast<double>(value), static_cast<double>(size))
                << p << i;
            EXPECT_NEAR(sums[p][i][1], static_cast<double>(rate), static_cast<double>(rateSize))
                << p << i;
          }
        if (t != 1e9 && t != 0.375) continue;
        std::fill(sine.begin(), sine.end(), std::nan(""));
        std::fill(cosine.begin(), cosine.end(), std::nan(""));
        double jet[4][3][kJetOrder + 1];
        SumSharedJets(B.data(), C.data(), rows, shape.powers, shape.counts, Kp, Sp,
                      blockTerms.data(), t, bound, 3, sine.data(), cosine.data(), jet);
        for (int p = 0; p < shape.powers; ++p)
          for (int i = 0; i < 3; ++i) {
            long double factorial = 1;
            for (int n = 0; n <= 3; ++n) {
              if (n > 0) factorial *= n;
              long double value = 0, size = 0;
              for (int r = 0; r < shape.counts[p]; ++r) {
                const long double phase = B[r] + C[r] * t, power = powl(C[r], n);
                const long double cs = cosl(phase), sn = sinl(phase);
                // K cos + S sin derived n times: C^n times itself, its derivative over C, and their
                // negatives for n mod 4.
                const long double w0 = K[p][i][r] * cs + S[p][i][r] * sn,
                                  w1 = S[p][i][r] * cs - K[p][i][r] * sn;
                value += power * (n % 4 == 0 ? w0 : n % 4 == 1 ? w1 : n % 4 == 2 ? -w0 : -w1);
                size +=
                    sineError(r) * fabsl(power) * (std::fabs(K[p][i][r]) + std::fabs(S[p][i][r]));
              }
              EXPECT_NEAR(jet[p][i][n], static_cast<double>(value / factorial),
                          static_cast<double>(size / factorial))
                  << p << i << n;
            }
            EXPECT_EQ(jet[p][i][4], 0) << p << i;
          }
      }
  }
  LimitSeriesLanes(SeriesLanes::Eight);
}

// A row's sine and cosine, read through the series of a single term (K = 1 in the first, S = 1 in
// the second), over phases up to the reach of the reduction, next to every multiple of pi/4 up
// to a thousand turns, and a small one: the full ones within 4.5e-16 of the library's (as
// SinCosArray), the near ones within 6.5e-14, at every vector width.
TEST(SeriesSums, NearSinesOfASingleTerm) {
  std::vector<double> phases = {1e-300, 3e-9, -0.5, 1.6e6, -1.6e6, 1234567.891};
  for (int k = -8000; k <= 8000; k += 7)
    for (double d : {-1e-12, 0.0, 1e-12}) phases.push_back(k * 0.78539816339744830962 + d);
  for (int k = 0; k < 500; ++k) phases.push_back(std::ldexp(std::sin(k * 12.9898) * 1.5, 20));
  const int counts[1] = {8};
  std::vector<double> B(8, 0.0), C(8, 0.0), K0(8, 0.0), S1(8, 0.0), zero(8, 0.0);
  K0[0] = 1;
  S1[0] = 1;
  const double* Kp[1][3] = {{K0.data(), zero.data(), zero.data()}};
  const double* Sp[1][3] = {{zero.data(), S1.data(), zero.data()}};
  for (double nearTerm : {0.0, 1.0}) {
    const std::vector<std::uint32_t> blockTerms =
        SharedBlockTerms(1, counts, Kp, Sp, 1.0, nearTerm);
    ASSERT_EQ(!(blockTerms[0] & kBlockTakesFullSines), nearTerm > 0);
    const double bound = nearTerm > 0 ? 6.5e-14 : 4.5e-16;
    for (SeriesLanes lanes : {SeriesLanes::Eight, SeriesLanes::Four, SeriesLanes::Two}) {
      if (!SeriesLanesAvailable(lanes)) continue;
      SCOPED_TRACE(testing::Message()
                   << "near " << nearTerm << " lanes " << static_cast<int>(lanes));
      LimitSeriesLanes(lanes);
      for (double phase : phases) {
        B[0] = phase;
        double sums[1][3][2], sine[8], cosine[8];
        SumSharedSeries(B.data(), C.data(), 1, counts, Kp, Sp, blockTerms.data(), 0.0,
                        std::fabs(phase), sine, cosine, sums);
        const double c = static_cast<double>(cosl(phase)), s = static_cast<double>(sinl(phase));
        ASSERT_NEAR(sums[0][0][0], c, bound) << phase;
        ASSERT_NEAR(sums[0][1][0], s, bound) << phase;
      }
    }
  }
  LimitSeriesLanes(SeriesLanes::Eight);
}

// The Moon and Mars computed at each vector width agree with the widest to the rounding of the
// sums, 1e-12 of a radian in longitude and latitude and 5e-15 AU in distance: each width rounds
// the products and sums of the largest terms (1.5 AU of Mars, 1 AU of the Earth) in its own way,
// a few units of their last place (2.2e-16 AU) each.
TEST(SeriesSums, PositionsAtEveryVectorWidth) {
  engine_test::ResetEngineState();
  double widest[2][3] = {};
  for (SeriesLanes lanes : {SeriesLanes::Eight, SeriesLanes::Four, SeriesLanes::Two}) {
    if (!SeriesLanesAvailable(lanes)) continue;
    SCOPED_TRACE(static_cast<int>(lanes));
    LimitSeriesLanes(lanes);
    int k = 0;
    for (int body : {1, 5}) {
      dayNumber = 738000.25;
      ComputeBody(body);
      const double p[3] = {positionTable(body, kApparentLongitude),
                           positionTable(body, kEclipticLatitude),
                           positionTable(body, kGeocentricDistance)};
      if (lanes == SeriesLanes::Eight || widest[k][2] == 0)
        for (int c = 0; c < 3; ++c) widest[k][c] = p[c];
      EXPECT_NEAR(AngleDiff(p[0], widest[k][0]) * kDeg, 0, 1e-12);
      EXPECT_NEAR((p[1] - widest[k][1]) * kDeg, 0, 1e-12);
      EXPECT_NEAR(p[2], widest[k][2], 5e-15);
      ++k;
    }
  }
  LimitSeriesLanes(SeriesLanes::Eight);
}

// The planetary series, summed by their shared frequencies, are the sums of their terms one by
// one (in long double) at every vector width, for Earth..Neptune from 600 to 3400: within what
// rounding the phase B + C t twice (a unit in the last place of C t and of the phase, times the
// term's amplitude and power of time) gives, the rounding of the sums of the largest terms
// (1e-14 AU) and of the frame's rotation (a few units of the last place of the distance).
TEST(SeriesSums, PlanetarySeriesAreTheirTermsOneByOne) {
  engine_test::ResetEngineState();
  auto ulp = [](long double x) {
    const double d = static_cast<double>(fabsl(x));
    return std::nextafter(d, std::numeric_limits<double>::infinity()) - d;
  };
  for (SeriesLanes lanes : {SeriesLanes::Eight, SeriesLanes::Four, SeriesLanes::Two}) {
    if (!SeriesLanesAvailable(lanes)) continue;
    LimitSeriesLanes(lanes);
    for (double day : {220000.5, 480000.25, 730456.0, 738000.75, 1000000.5, 1240000.5}) {
      dayNumber = day;
      SetUpInstant();
      const long double tau = julianCenturies / 10.0;
      for (int body = 2; body <= 9; ++body) {
        SCOPED_TRACE(testing::Message() << "lanes " << static_cast<int>(lanes) << " day " << day << " body " << body);
        long double P[4] = {}, V[4] = {}, bound[4] = {}, rateBound[4] = {};
        int term = vsop87Index(body, 1, 1);
        for (int c = 1; c <= 3; ++c)
          for (int j = 2; j <= 7; ++j) {
            const int alpha = j - 2;
            const long double power = powl(tau, alpha), lower = alpha > 0 ? alpha * powl(tau, alpha - 1) : 0;
            for (int k = 0; k < vsop87Index(body, c, j); ++k, ++term) {
              const long double A = vsop87Coefficients(3 * term - 2), B = vsop87Coefficients(3 * term - 1),
                                C = vsop87Coefficients(3 * term);
              const long double phase = B + C * tau, error = ulp(C * tau) + ulp(phase);
              P[c] += A * cosl(phase) * power;
              V[c] += -A * C * sinl(phase) * power + A * cosl(phase) * lower;
              bound[c] += fabsl(A * power) * error;
              rateBound[c] += (fabsl(A * C * power) + fabsl(A * lower)) * error;
            }
          }
        Vector3 p, v, expected, expectedRate;
        for (int c = 1; c <= 3; ++c) {
          expected(c) = static_cast<double>(body == 2 ? -P[c] : P[c]);
          expectedRate(c) = static_cast<double>((body == 2 ? -V[c] : V[c]) / 365250.0L);
        }
        ApplyFrameMatrix(8, 1, expected);
        ApplyFrameMatrix(8, 1, expectedRate);
        EvaluateVsop87(body, p, v);
        const double distance = VectorLength(expected), speed = VectorLength(expectedRate);
        double worst = 0, worstRate = 0, allowed = 0, allowedRate = 0;
        for (int c = 1; c <= 3; ++c) {
          worst = std::max(worst, std::fabs(p(c) - expected(c)));
          worstRate = std::max(worstRate, std::fabs(v(c) - expectedRate(c)));
          allowed = std::max(allowed, static_cast<double>(bound[c]));
          allowedRate = std::max(allowedRate, static_cast<double>(rateBound[c] / 365250.0L));
        }
        EXPECT_LE(worst, allowed + 1e-14 + 8 * ulp(distance));
        EXPECT_LE(worstRate, allowedRate + 1e-14 / 365.25 + 8 * ulp(speed));
      }
    }
  }
  LimitSeriesLanes(SeriesLanes::Eight);
}

}  // namespace
