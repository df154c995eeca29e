// The four- and eight-lane functions against the scalar ones of the C library, lane by lane,
// within the 4 units in the last place that the vector functions promise, on arguments that
// differ from lane to lane so that a lane taken for another shows.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/orbit_series.h"
#include "engine/state.h"
#include "engine/vector_math.h"

namespace tavix {
namespace {

// 4 units in the last place of the larger of the two values.
bool WithinFourUlp(double a, double b) {
  if (a == b) return true;
  const double scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) <= 4 * scale * 2.220446049250313e-16;
}

// The arguments of case i of the full-circle arctangent in lane `lane` of `width`: every
// quadrant, and the axes (y 0 every 50th case, x 0 every 70th).
void Atan2Arguments(int i, int lane, int width, double& y, double& x) {
  const double a = 0.001 * (i * width + lane) * 3.7;
  y = i % 50 == 0 ? 0.0 : std::sin(a) * (1 + lane);
  x = i % 70 == 0 ? 0.0 : std::cos(a) * (2 - lane * 0.3);
}

struct OneArgument {
  const char* name;
  void (*four)(const double*, double*);
  double (*scalar)(double);
  double low, high;
};

TEST(VectorMath, EachLaneAsTheScalarFunction) {
  const OneArgument cases[] = {
      {"sin", SinFour, [](double x) { return std::sin(x); }, -7, 7},
      {"asin", AsinFour, [](double x) { return std::asin(x); }, -1, 1},
      {"atan", AtanFour, [](double x) { return std::atan(x); }, -50, 50},
  };
  for (const OneArgument& c : cases) {
    SCOPED_TRACE(c.name);
    int misses = 0;
    for (int i = 0; i < 2000; ++i) {
      double x[4], out[4];
      for (int lane = 0; lane < 4; ++lane)
        x[lane] = c.low + (c.high - c.low) * ((i * 4 + lane) % 7919) / 7918.0;
      c.four(x, out);
      for (int lane = 0; lane < 4; ++lane)
        if (!WithinFourUlp(out[lane], c.scalar(x[lane])) && misses++ < 5)
          ADD_FAILURE() << "x " << x[lane] << " lane " << lane << ": " << out[lane] << " vs "
                        << c.scalar(x[lane]);
    }
  }
  for (int i = 0; i < 2000; ++i) {
    double x[4], s[4], co[4];
    for (int lane = 0; lane < 4; ++lane) x[lane] = -7 + 14 * ((i * 4 + lane) % 7919) / 7918.0;
    SinCosFour(x, s, co);
    for (int lane = 0; lane < 4; ++lane) {
      ASSERT_TRUE(WithinFourUlp(s[lane], std::sin(x[lane]))) << "sin " << x[lane];
      ASSERT_TRUE(WithinFourUlp(co[lane], std::cos(x[lane]))) << "cos " << x[lane];
    }
  }
  // Every quadrant of the full-circle arctangent, and its axes.
  for (int i = 0; i < 2000; ++i) {
    double y[4], x[4], out[4];
    for (int lane = 0; lane < 4; ++lane) Atan2Arguments(i, lane, 4, y[lane], x[lane]);
    Atan2Four(y, x, out);
    for (int lane = 0; lane < 4; ++lane)
      ASSERT_TRUE(WithinFourUlp(out[lane], std::atan2(y[lane], x[lane])))
          << y[lane] << ", " << x[lane];
  }
}

// The functions of eight values by each width, the narrower ones as a processor without wider
// vectors takes them: each lane as the scalar function (bit for bit one by one), on arguments
// that differ from lane to lane, and every quadrant and axis of the full-circle arctangent.
TEST(VectorMath, EightValuesByEachWidth) {
  struct OneOfEight {
    const char* name;
    void (*eight)(const double*, double*, MathLanes);
    double (*scalar)(double);
    double low, high;
  };
  const OneOfEight cases[] = {
      {"sin", SinEight, [](double x) { return std::sin(x); }, -7, 7},
      {"asin", AsinEight, [](double x) { return std::asin(x); }, -1, 1},
      {"atan", AtanEight, [](double x) { return std::atan(x); }, -50, 50},
  };
  for (MathLanes lanes : {MathLanes::One, MathLanes::Four, MathLanes::Eight}) {
    SCOPED_TRACE(static_cast<int>(lanes));
    const auto agree = [lanes](double a, double b) {
      return lanes == MathLanes::One ? a == b : WithinFourUlp(a, b);
    };
    for (const OneOfEight& c : cases) {
      SCOPED_TRACE(c.name);
      for (int i = 0; i < 1000; ++i) {
        double x[8], out[8];
        for (int lane = 0; lane < 8; ++lane)
          x[lane] = c.low + (c.high - c.low) * ((i * 8 + lane) % 7919) / 7918.0;
        c.eight(x, out, lanes);
        for (int lane = 0; lane < 8; ++lane)
          ASSERT_TRUE(agree(out[lane], c.scalar(x[lane])))
              << "x " << x[lane] << " lane " << lane << ": " << out[lane];
      }
    }
    for (int i = 0; i < 1000; ++i) {
      double y[8], x[8], out[8];
      for (int lane = 0; lane < 8; ++lane) Atan2Arguments(i, lane, 8, y[lane], x[lane]);
      Atan2Eight(y, x, out, lanes);
      for (int lane = 0; lane < 8; ++lane)
        ASSERT_TRUE(agree(out[lane], std::atan2(y[lane], x[lane]))) << y[lane] << ", " << x[lane];
    }
  }
}

// The reductions between right ascension and longitude of many values at once, each as the
// reduction of one value gives it, in both senses and for counts that leave lanes over.
TEST(VectorMath, ReductionsOfManyValuesAsOfEachAlone) {
  // A new obliquity between the calls must give the series of that obliquity.
  for (double obliquity : {23.4376, 0.0, 45.0}) {
    chartConstants(kCosObliquity) = std::cos(obliquity * M_PI / 180);
    for (int direction : {1, -1}) {
      for (int n : {1, 3, 4, 5, 11}) {
        double x[11], out[11];
        for (int round = 0; round < 200; ++round) {
          for (int i = 0; i < n; ++i) x[i] = -400 + 0.37 * (round * 11 + i) * 3.1;
          ReduceEquatorLongitudes(x, n, direction, out);
          for (int i = 0; i < n; ++i)
            ASSERT_NEAR(out[i], ReduceLongitude(2, x[i], direction), 1e-12)
                << "x " << x[i] << " direction " << direction << " count " << n << " obliquity "
                << obliquity;
        }
      }
    }
  }
}

// Degrees reduced together, each bit for bit as Norm360 reduces it alone: zeros of both signs,
// whole turns either side, values just below a turn, tiny ones, values past the range of the
// lanes and not a number, at every position of a pair and for odd counts.
TEST(VectorMath, TurnsReducedTogetherAsOneByOne) {
  const double values[] = {
      0.0,   -0.0,   360.0,  -360.0, 720.0, -720.0,       359.99999999999994, -1e-300, 1e-300,
      123.4, -123.4, -720.5, 5e12,   -5e12, std::nan(""), 1079.999,           -0.25};
  const int count = sizeof values / sizeof values[0];
  for (int shift = 0; shift < count; ++shift) {
    for (int n = 1; n <= count; ++n) {
      double v[count];
      for (int i = 0; i < n; ++i) v[i] = values[(i + shift) % count];
      Norm360All(v, n);
      for (int i = 0; i < n; ++i) {
        const double alone = Norm360(values[(i + shift) % count]);
        if (std::isnan(alone)) {
          EXPECT_TRUE(std::isnan(v[i]));
        } else {
          EXPECT_EQ(std::bit_cast<std::uint64_t>(v[i]), std::bit_cast<std::uint64_t>(alone))
              << "value " << values[(i + shift) % count] << " gives " << v[i] << " for " << alone;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tavix
