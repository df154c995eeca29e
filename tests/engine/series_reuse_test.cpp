// The work the engine saves between instants must not change its results: the Chebyshev
// segments of the planetary series against the full series, a chart with the series reused
// against one without, and the lunar series with its rates from the derivative against the same
// series summed term by term with the library's sine and cosine.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/angles.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/lunar_theory.h"
#include "engine/planetary_series.h"
#include "engine/series_cache.h"
#include "engine/series_sums.h"
#include "engine/state.h"
#include "engine/time_scales.h"
#include "tables/tables.h"
#include "tests/support/engine_test_support.h"

namespace {

using namespace tavix;


class SeriesReuse : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_test::ResetEngineState();
    centaursFlag = false;
    chartSite(kSiteLatitude) = 40.42;
    chartSite(kSiteLongitude) = 3.7;
  }
};

// Instants from 2000 BC to AD 6000 at an irregular step, and runs of days, so that they fall
// anywhere within the segments.
std::vector<double> Instants() {
  std::vector<double> days;
  for (double d = -730000; d < 2190000; d += 7919.37) days.push_back(d);
  for (double start : {712224.0, 730455.5, 740000.25})
    for (int k = 0; k < 600; ++k) days.push_back(start + k * 1.0);
  return days;
}

void Vsop87At(double day, int body, Vector3& p, Vector3& v, const LocalSeriesJets* jets = nullptr,
              tavix::SeriesReuse reuse = tavix::SeriesReuse::kNone) {
  dayNumber = day;
  SetUpInstant(ReusingProfile(reuse));
  EvaluateVsop87(body, p, v, jets, reuse);
}

// Each segment, fitted to the slow terms, with the fast terms summed at the instant, stays within
// 1e-12 AU of the full series (the bound of the split is 1e-13) over five centuries from J2000.
// Beyond, the full series itself rounds the phases C t of its largest terms (C up to 26,088
// radians per millennium, A up to 0.39 AU for Mercury) to a unit in the last place, 3.6e-12
// radians at 26,000 radians: there the bound is 1e-11. The difference of the two varies no faster
// than the fastest term, 26,088 radians per millennium (0.0714 radians a day): the rates stay
// within 0.0714 of the positions' bound per day, 7.2e-14 and 7.2e-13 AU per day.
TEST_F(SeriesReuse, SegmentsAgreeWithTheFullSeries) {
  deltaTFlag = false;
  const std::vector<double> days = Instants();
  std::vector<std::array<Vector3, 2>> full(days.size() * 11);
  for (int body = 2; body <= 10; ++body)
    for (std::size_t i = 0; i < days.size(); ++i) {
      auto& f = full[i * 11 + body];
      Vsop87At(days[i], body, f[0], f[1]);
    }
  for (int body = 2; body <= 10; ++body) {
    double worst[2][2] = {};  // [near, far][position, rate]
    for (std::size_t i = 0; i < days.size(); ++i) {
      Vector3 p, v;
      Vsop87At(days[i], body, p, v, nullptr, tavix::SeriesReuse::kSteps);
      const auto& f = full[i * 11 + body];
      const int far = std::fabs(days[i] - 730456.0) > 182625 ? 1 : 0;
      for (int c = 1; c <= 3; ++c) {
        worst[far][0] = std::max(worst[far][0], std::fabs(p(c) - f[0](c)));
        worst[far][1] = std::max(worst[far][1], std::fabs(v(c) - f[1](c)));
      }
    }
    double length;
    int n, slow, fast;
    ASSERT_TRUE(SegmentShape(0, body, length, n, slow, fast));
    std::printf("body %d: %g days, %d coefficients, %d slow and %d fast terms; near %.1e AU %.1e AU/day, far "
                "%.1e AU %.1e AU/day\n",
                body, length, n, slow, fast, worst[0][0], worst[0][1], worst[1][0], worst[1][1]);
    constexpr double kFastest = 26088.0 / 365250.0;  // radians per day
    EXPECT_LT(worst[0][0], 1e-12) << "body " << body;
    EXPECT_LT(worst[0][1], 1e-12 * kFastest) << "body " << body;
    EXPECT_LT(worst[1][0], 1e-11) << "body " << body;
    EXPECT_LT(worst[1][1], 1e-11 * kFastest) << "body " << body;
  }
}

// An instant that does not reuse the series, after one that did from a segment: the full series
// again, bit for bit.
TEST_F(SeriesReuse, WithoutReuseTheFullSeries) {
  Vector3 p, v, pc, vc, after, afterRate;
  Vsop87At(729000.3, 3, p, v);
  ReleaseSeriesSegments();
  Vsop87At(729000.3, 3, pc, vc, nullptr, tavix::SeriesReuse::kSearch);
  EXPECT_TRUE(pc(1) != p(1) || pc(2) != p(2) || pc(3) != p(3));
  Vsop87At(729000.3, 3, after, afterRate);
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(after(c), p(c));
    EXPECT_EQ(afterRate(c), v(c));
  }
}

// A run of charts with the series reused gives the positions and rates of charts computed one by
// one, within 1e-12 (radians, radians per day, AU).
TEST_F(SeriesReuse, ChartsOfAnEphemerisAreUnchanged) {
  constexpr int kDays = 400;
  std::vector<std::array<double, 4>> single(kDays * 11);
  for (int d = 0; d < kDays; ++d) {
    dayNumber = 712224.0 + d * 1.25;
    ComputeChart(2, 10);
    for (int b = 1; b <= 10; ++b)
      single[d * 11 + b] = {
          positionTable(b, kApparentLongitude), positionTable(b, kEclipticLatitude),
          positionTable(b, kGeocentricDistance), positionTable(b, kLongitudeRate)};
  }
  for (int d = 0; d < kDays; ++d) {
    dayNumber = 712224.0 + d * 1.25;
    ComputeChart(2, 10, ReusingProfile(tavix::SeriesReuse::kSteps));
    for (int b = 1; b <= 10; ++b) {
      SCOPED_TRACE(testing::Message() << "day " << d << " body " << b);
      const auto& s = single[d * 11 + b];
      EXPECT_NEAR(engine_test::AngleDiff(positionTable(b, kApparentLongitude), s[0]) * kDeg, 0,
                  1e-12);
      EXPECT_NEAR((positionTable(b, kEclipticLatitude) - s[1]) * kDeg, 0, 1e-12);
      EXPECT_NEAR(positionTable(b, kGeocentricDistance), s[2], 1e-12);
      EXPECT_NEAR((positionTable(b, kLongitudeRate) - s[3]) * kDeg, 0, 1e-12);
    }
  }
}

// The lunar series term by term with the library's sine and cosine, as written in its tables:
// longitude and latitude in degrees (the longitude without its mean part), distance in AU.
void LunarSeriesByTerms(double T, double out[4]) {
  ComputeFundamentalArguments(T);
  const double* args = lunarSeriesArguments.data();
  int mainRow = 1, extraRow = 1;
  for (int c = 1; c <= 3; ++c) {
    double total = 0;
    for (int k = 0; k < vsop87Index(1, c, 1); ++k, ++mainRow) {
      double a = 0;
      for (int j = 1; j <= 4; ++j) a += lunarMainTerms(mainRow, j) * args[j];
      a = Norm360(a) * M_PI / 180;
      total += lunarMainTerms(mainRow, 5) * (c == 3 ? std::cos(a) : std::sin(a));
    }
    double power = 1;
    for (int s = 2; s <= 5; ++s) {
      double slot = 0;
      for (int k = 0; k < vsop87Index(1, c, s); ++k, ++extraRow) {
        double a = 0;
        for (int j = 1; j <= 13; ++j) a += lunarExtraTerms(extraRow, j) * args[j];
        a = Norm360(a) * M_PI / 180;
        slot += lunarExtraTerms(extraRow, 14) * std::sin(a) + lunarExtraTerms(extraRow, 15) * std::cos(a);
      }
      total += slot * power;
      power *= T;
    }
    out[c] = c == 3 ? (total + 385000.56) / 149597870.691 : total / 3600.0;
  }
  out[1] += chartConstants(kMoonMeanLongitude);
}

// The Moon from one evaluation agrees with the series term by term within 1e-12 (radians, AU) at
// any instant. Its rates agree with the five-point difference of the series over h = 0.02 day,
// off by f^(5) h^4 / 30 (f^(5) below 0.004 degrees per day^5: 2e-11 degrees per day) plus the
// rounding of the mean longitude (481,266 T degrees, a unit in the last place 2.3e-10 degrees at
// T = 3) over the stencil: 3e-8 degrees per day for the longitude, 1e-9 for the latitude, 1e-14
// AU per day for the distance. A term left out of the rates would be off by more than 1e-6.
TEST_F(SeriesReuse, MoonFromOneEvaluationOfTheSeries) {
  for (double day : {-700000.3, 100000.7, 620000.4, 700000.0, 712224.5, 729000.3, 738000.9,
                     839000.2, 900000.1}) {
    SCOPED_TRACE(day);
    dayNumber = day;
    SetUpInstant();
    const double T = julianCenturies;
    Vector3 p, v;
    MoonState(T, 3, p, v);
    double ref[4];
    LunarSeriesByTerms(T, ref);
    EXPECT_NEAR(engine_test::AngleDiff(p(1), ref[1]) * M_PI / 180, 0, 1e-12);
    EXPECT_NEAR((p(2) - ref[2]) * M_PI / 180, 0, 1e-12);
    EXPECT_NEAR(p(3), ref[3], 1e-12);
    if (std::fabs(T) > 3) continue;
    const double h = 0.02 / 36525.0;
    const double at[4] = {T - 2 * h, T - h, T + h, T + 2 * h};
    double f[4][4];
    for (int k = 0; k < 4; ++k) LunarSeriesByTerms(at[k], f[k]);
    const double step = (at[2] - at[1]) * 36525.0 / 2;  // days, as rounded
    for (int c = 1; c <= 3; ++c) {
      double g[4];
      for (int k = 0; k < 4; ++k) g[k] = c == 1 ? engine_test::AngleDiff(f[k][c], ref[c]) : f[k][c] - ref[c];
      const double derivative = (g[0] - 8 * g[1] + 8 * g[2] - g[3]) / (12 * step);
      EXPECT_NEAR(v(c), derivative, c == 1 ? 3e-8 : (c == 2 ? 1e-9 : 1e-14)) << "coordinate " << c;
    }
  }
}

// Under a search every instant takes the Moon from its 16-day segment: within 1e-12 of the full
// series (radians, AU, and their rates per day), and as much again as the full series itself is
// off by rounding the phases of its rows, twice a unit in the last place of 481,266 T degrees
// times the 0.11 radian main term (3e-13 radians near J2000, 7e-12 at T = -34). The instants run
// over three segments and more, at an irregular step.
TEST_F(SeriesReuse, MoonUnderASearchFromItsSegments) {
  for (double day : {-500000.5, 620000.0, 712224.75, 729000.3, 738000.9, 900000.1}) {
    SCOPED_TRACE(day);
    std::vector<double> centuries;
    for (int k = 0; k < 60; ++k)
      centuries.push_back((day - 730456.0 + 0.37 * k + 0.0113 * k * k) / 36525.0);
    std::vector<std::array<Vector3, 2>> full(centuries.size());
    for (std::size_t i = 0; i < centuries.size(); ++i)
      MoonState(centuries[i], 3, full[i][0], full[i][1]);
    ReleaseSeriesSegments();
    double worst[6] = {};
    for (std::size_t i = 0; i < centuries.size(); ++i) {
      Vector3 p, v;
      MoonState(centuries[i], 3, p, v, tavix::SeriesReuse::kSearch);
      // The arguments are those of the instant, whatever the fit evaluated.
      const double mean = chartConstants(kMoonMeanLongitude);
      double ref[4];
      LunarSeriesByTerms(centuries[i], ref);
      EXPECT_EQ(chartConstants(kMoonMeanLongitude), mean);
      worst[0] = std::max(worst[0], std::fabs(engine_test::AngleDiff(p(1), full[i][0](1))) * kDeg);
      worst[1] = std::max(worst[1], std::fabs(p(2) - full[i][0](2)) * kDeg);
      worst[2] = std::max(worst[2], std::fabs(p(3) - full[i][0](3)));
      worst[3] = std::max(worst[3], std::fabs(v(1) - full[i][1](1)) * kDeg);
      worst[4] = std::max(worst[4], std::fabs(v(2) - full[i][1](2)) * kDeg);
      worst[5] = std::max(worst[5], std::fabs(v(3) - full[i][1](3)));
    }
    std::printf("Moon from segments, day %.2f: %.1e %.1e rad, %.1e AU; rates %.1e %.1e rad/day, "
                "%.1e AU/day\n",
                day, worst[0], worst[1], worst[2], worst[3], worst[4], worst[5]);
    const double phase = 481266.0 * std::max(std::fabs(centuries[0]), 1.0);
    const double bound = 1e-12 + 2 * 0.11 * (std::nextafter(phase, 2 * phase) - phase) * kDeg;
    for (double w : worst) EXPECT_LT(w, bound);
  }
}

// The Moon's place and rate (degrees, AU, per day) within `bound` (radians, AU) of P and V.
void ExpectMoonWithin(const Vector3& p, const Vector3& v, const Vector3& P, const Vector3& V, double bound) {
  EXPECT_LT(std::fabs(engine_test::AngleDiff(p(1), P(1))) * kDeg, bound);
  EXPECT_LT(std::fabs(p(2) - P(2)) * kDeg, bound);
  EXPECT_LT(std::fabs(p(3) - P(3)), bound);
  EXPECT_LT(std::fabs(v(1) - V(1)) * kDeg, bound);
  EXPECT_LT(std::fabs(v(2) - V(2)) * kDeg, bound);
  EXPECT_LT(std::fabs(v(3) - V(3)), bound);
}

// Under a root finder the instants within 2000 days of one whose lunar rows were computed take
// those rows moved on by their rates, accelerations and jerks, and the instants a hair's breadth
// from the last take its rows turned on: within 1e-12 (radians, AU, and their rates per day) of the
// full series, with the rounding of the phases as above; an instant farther than 2000 days from the
// rows computed last, one after the root finder or one of an ephemeris's steps is the full series
// bit for bit. The steps: a bracket of 0.6 day, an estimate inside it and Newton steps from there,
// a step of 0.9 day, then 2, 5 and 20 days, 399.9, 1200 and 1999.9 days from the first, then 2005
// days from it and a step on.
TEST_F(SeriesReuse, MoonUnderARootFinderFromItsRowsMovedOn) {
  // The rows moved and turned on at every vector width: a processor takes only its widest.
  for (SeriesLanes lanes : {SeriesLanes::Eight, SeriesLanes::Four, SeriesLanes::Two}) {
    if (!SeriesLanesAvailable(lanes)) continue;
    SCOPED_TRACE(testing::Message() << "lanes " << static_cast<int>(lanes));
    LimitSeriesLanes(lanes);
    for (double day : {-500000.5, 712224.75, 729000.3, 900000.1}) {
      SCOPED_TRACE(day);
      const double offsets[] = {0,    0.6,   0.2471, 0.2471 + 3e-7, 0.2471 + 3e-7 - 2e-12,
                                0.9,  2.9,   7.9,    27.9,          28.5,
                                399.9, 1200.0, 1999.9, 2005.0,      2005.6};
      const bool full[] = {true,  false, false, false, false, false, false, false,
                           false, false, false, false, false, true,  false};
      std::vector<std::array<Vector3, 2>> single;
      for (double o : offsets) {
        Vector3 p, v;
        MoonState((day + o - 730456.0) / 36525.0, 3, p, v);
        single.push_back({p, v});
      }
      Vector3 after, afterRate;
      MoonState((day + 28.6 - 730456.0) / 36525.0, 3, after, afterRate);
      ReleaseSeriesSegments();
      {
        const double phase = 481266.0 * std::max(std::fabs((day - 730456.0) / 36525.0), 1.0);
        const double bound = 1e-12 + 2 * 0.11 * (std::nextafter(phase, 2 * phase) - phase) * kDeg;
        for (std::size_t i = 0; i < std::size(offsets); ++i) {
          SCOPED_TRACE(offsets[i]);
          Vector3 p, v;
          MoonState((day + offsets[i] - 730456.0) / 36525.0, 3, p, v,
                    tavix::SeriesReuse::kScattered);
          const Vector3 &P = single[i][0], &V = single[i][1];
          if (full[i]) {
            for (int c = 1; c <= 3; ++c) {
              EXPECT_EQ(p(c), P(c));
              EXPECT_EQ(v(c), V(c));
            }
            continue;
          }
          ExpectMoonWithin(p, v, P, V, bound);
          // Not the full series bit for bit: these rows came from the ones before.
          EXPECT_TRUE(p(1) != P(1) || p(2) != P(2) || p(3) != P(3));
        }
      }
      // After the root finder, within a day of its rows, and under an ephemeris's steps.
      Vector3 p, v;
      MoonState((day + 28.6 - 730456.0) / 36525.0, 3, p, v);
      for (int c = 1; c <= 3; ++c) EXPECT_EQ(p(c), after(c));
      for (std::size_t i : {0, 1, 2, 3}) {
        MoonState((day + offsets[i] - 730456.0) / 36525.0, 3, p, v, tavix::SeriesReuse::kSteps);
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(p(c), single[i][0](c)) << "step " << i;
      }
    }
  }
  LimitSeriesLanes(SeriesLanes::Eight);
}

// With LocalSeriesJets (the polish of a root) the series of the instants near the first come
// from its Taylor expansion: within the full series' own rounding of the phases (1e-12 AU and AU
// per day within five centuries of J2000, as above) at the distances of a polish's steps, and no
// longer the full series bit for bit; after it, the full series bit for bit again. The
// expansions of the narrower vectors too, and those to the second and third powers, which reach
// less far.
TEST_F(SeriesReuse, SeriesNearAnInstantFromItsExpansion) {
  for (SeriesLanes lanes : {SeriesLanes::Eight, SeriesLanes::Four, SeriesLanes::Two}) {
  if (!SeriesLanesAvailable(lanes)) continue;
  LimitSeriesLanes(lanes);
  for (int order : {kJetOrder, 3, 2})
  for (double day : {712224.3, 730455.5, 748000.7}) {
    for (int body : {2, 3, 4, 5}) {
      SCOPED_TRACE(testing::Message() << "day " << day << " body " << body << " order " << order);
      // The second power's radius is down to 7.6e-5 day (Mercury): its steps a hundredth as far.
      const double scale = order == 2 ? 0.01 : 1;
      const double steps[] = {0, 1e-4 * scale, -0.004 * scale, 0.011 * scale, -0.02 * scale};
      Vector3 full[5][2];
      for (int k = 0; k < 5; ++k) Vsop87At(day + steps[k], body, full[k][0], full[k][1]);
      bool other = false;
      {
        const LocalSeriesJets jets(order);
        for (int k = 0; k < 5; ++k) {
          Vector3 p, v;
          Vsop87At(day + steps[k], body, p, v, &jets);
          for (int c = 1; c <= 3; ++c) {
            EXPECT_NEAR(p(c), full[k][0](c), 1e-12) << "step " << steps[k];
            EXPECT_NEAR(v(c), full[k][1](c), 1e-12) << "step " << steps[k];
            other = other || p(c) != full[k][0](c);
          }
        }
      }
      EXPECT_TRUE(other);
      Vector3 p, v;
      Vsop87At(day + steps[3], body, p, v);
      for (int c = 1; c <= 3; ++c) EXPECT_EQ(p(c), full[3][0](c));
    }
  }
  }
  LimitSeriesLanes(SeriesLanes::Eight);
}

// Under LocalSeriesJets the lunar sums at the instants near the one summed first come from their
// expansion there, within the bound of the expansion's radius (1e-13 radian and radian a day) and
// the phases' rounding (as above, 1e-12 in all); past the radius (6e-4 day) and after the jets
// they are summed again, and after them the full series bit for bit.
TEST_F(SeriesReuse, MoonNearAnInstantFromItsExpansion) {
  for (SeriesLanes lanes : {SeriesLanes::Eight, SeriesLanes::Four, SeriesLanes::Two}) {
    if (!SeriesLanesAvailable(lanes)) continue;
    LimitSeriesLanes(lanes);
    for (double day : {-500000.5, 712224.3, 730455.5, 748000.7}) {
      SCOPED_TRACE(testing::Message() << "day " << day << " lanes " << static_cast<int>(lanes));
      const double steps[] = {0, 2e-5, -1.3e-4, 4e-4, -0.01};
      auto T = [day](double step) { return (day + step - 730456.0) / 36525.0; };
      Vector3 full[5][2];
      for (int k = 0; k < 5; ++k) MoonState(T(steps[k]), 3, full[k][0], full[k][1]);
      const double phase = 481266.0 * std::max(std::fabs(T(0)), 1.0);
      const double bound = 1e-12 + 2 * 0.11 * (std::nextafter(phase, 2 * phase) - phase) * kDeg;
      bool other = false;
      {
        const LocalSeriesJets jets;
        for (int k = 0; k < 5; ++k) {
          SCOPED_TRACE(steps[k]);
          Vector3 p, v;
          MoonState(T(steps[k]), 3, p, v, tavix::SeriesReuse::kNone, false, &jets);
          const Vector3 &P = full[k][0], &V = full[k][1];
          ExpectMoonWithin(p, v, P, V, bound);
          if (k > 0 && k < 4) other = other || p(1) != P(1) || p(2) != P(2) || p(3) != P(3);
        }
      }
      EXPECT_TRUE(other);
      Vector3 p, v;
      MoonState(T(steps[3]), 3, p, v);
      for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(p(c), full[3][0](c));
        EXPECT_EQ(v(c), full[3][1](c));
      }
    }
  }
  LimitSeriesLanes(SeriesLanes::Eight);
}

// A new search forgets the rows that the one before left: its first instant is the full series
// bit for bit (a search from the radix starts on the radix's own Moon), where the rows kept would
// have moved it by their rounding.
TEST_F(SeriesReuse, ForgottenLunarRowsGiveTheFullSeries) {
  const double T = (729000.3 - 730456.0) / 36525.0, earlier = T - 20 / 36525.0;
  Vector3 full, fullRate;
  MoonState(T, 3, full, fullRate);
  ReleaseSeriesSegments();
  constexpr tavix::SeriesReuse kRoots = tavix::SeriesReuse::kScattered;
  Vector3 p, v;
  MoonState(earlier, 3, p, v, kRoots);
  MoonState(T, 3, p, v, kRoots);
  EXPECT_TRUE(p(1) != full(1) || p(2) != full(2) || p(3) != full(3));
  MoonState(earlier, 3, p, v, kRoots);
  ForgetLunarRows();
  MoonState(T, 3, p, v, kRoots);
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(p(c), full(c));
    EXPECT_EQ(v(c), fullRate(c));
  }
}

// Outside a search, a run of single instants a day apart (an ephemeris) never pays for a fit:
// the Moon and nutation are those of the full series, bit for bit; a run of instants two hours
// apart takes the Moon from its segments once 32 instants fell in one, within the bound above
// (near J2000: 1e-12 plus 3e-13 radians).
TEST_F(SeriesReuse, RunsOfInstantsFitOnlyWherePaid) {
  ReleaseSeriesSegments();
  std::vector<std::array<double, 5>> single;
  for (int d = 0; d < 100; ++d) {
    dayNumber = 729000.3 + d;
    SetUpInstant();
    Vector3 p, v;
    MoonState(julianCenturies, 3, p, v);
    single.push_back({p(1), p(2), p(3), chartConstants(kNutationInLongitude),
                      chartConstants(kNutationInObliquity)});
  }
  const InstantProfile steps = ReusingProfile(tavix::SeriesReuse::kSteps);
  {
    for (int d = 0; d < 100; ++d) {
      dayNumber = 729000.3 + d;
      SetUpInstant(steps);
      Vector3 p, v;
      MoonState(julianCenturies, 3, p, v, steps.reuse);
      const std::array<double, 5> now = {p(1), p(2), p(3), chartConstants(kNutationInLongitude),
                                         chartConstants(kNutationInObliquity)};
      EXPECT_EQ(now, single[static_cast<std::size_t>(d)]) << "day " << d;
    }
  }
  std::vector<std::array<double, 3>> hourly;
  for (int k = 0; k < 400; ++k) {
    dayNumber = 729000.3 + k / 12.0;
    SetUpInstant();
    Vector3 p, v;
    MoonState(julianCenturies, 3, p, v);
    hourly.push_back({p(1), p(2), p(3)});
  }
  double worst = 0;
  for (int k = 0; k < 400; ++k) {
    dayNumber = 729000.3 + k / 12.0;
    SetUpInstant(steps);
    Vector3 p, v;
    MoonState(julianCenturies, 3, p, v, steps.reuse);
    const std::array<double, 3>& f = hourly[static_cast<std::size_t>(k)];
    worst = std::max({worst, std::fabs(engine_test::AngleDiff(p(1), f[0])) * kDeg, std::fabs(p(2) - f[1]) * kDeg,
                      std::fabs(p(3) - f[2])});
  }
  // Some instants came from segments, all within the bound.
  EXPECT_GT(worst, 0);
  EXPECT_LT(worst, 1.3e-12);
  EXPECT_LT(worst, 1.3e-12);
}

// Instants every ten years over ±5 centuries of J2000, and a run of 200 at 0.61 day.
std::vector<double> CenturiesAndARun() {
  std::vector<double> days;
  for (double d = 547831.0; d < 912456.0; d += 3651.37) days.push_back(d);
  for (int k = 0; k < 200; ++k) days.push_back(730400.0 + 0.61 * k);
  return days;
}

// Nutation and the rates of the true node and the osculating apogee from their segments under a
// search agree with their full sums within 1e-12 radians and radians per day (the fastest
// nutation rows, 2F + 2 Omega and 2F - D + 2 Omega, 0.46 and 0.23 radians a day, and the rate
// rows' frequencies leave far less at 32 coefficients), over ±5 centuries.
TEST_F(SeriesReuse, NutationAndPointRatesFromTheirSegments) {
  lunarNodeMode = 2;
  lunarApogeeMode = 2;
  const std::vector<double> days = CenturiesAndARun();
  auto at = [](double day, const InstantProfile& profile = kWholeInstant) {
    dayNumber = day;
    ComputeChart(2, 2, profile);
    return std::array<double, 4>{
        chartConstants(kNutationInLongitude), chartConstants(kNutationInObliquity),
        positionTable(kNodeBody, kLongitudeRate), positionTable(kApogeeBody, kLongitudeRate)};
  };
  std::vector<std::array<double, 4>> full;
  for (double d : days) full.push_back(at(d));
  ReleaseSeriesSegments();
  double worst[4] = {};
  for (std::size_t i = 0; i < days.size(); ++i) {
    const std::array<double, 4> now = at(days[i], ReusingProfile(tavix::SeriesReuse::kSearch));
    for (int q = 0; q < 4; ++q) worst[q] = std::max(worst[q], std::fabs(now[q] - full[i][q]) * kDeg);
  }
  std::printf("from segments: nutation %.1e %.1e rad, node and apogee rates %.1e %.1e rad/day\n", worst[0],
              worst[1], worst[2], worst[3]);
  for (double w : worst) EXPECT_LT(w, 1e-12);
}

// The short nutation of a search's grid stays within the sizes of the terms it leaves out (0.06"
// in longitude, 0.02" in obliquity near J2000) and does not reach the segments: its instants fit
// none, so that the instants evaluated after it, from segments, keep the full series' nutation
// within 1e-12 radian.
TEST_F(SeriesReuse, ShortNutationWithinItsBoundAndOutOfTheSegments) {
  const std::vector<double> days = CenturiesAndARun();
  InstantProfile grid;
  grid.shortNutation = true;
  auto at = [](double day, const InstantProfile& profile = kWholeInstant) {
    dayNumber = day;
    ComputeChart(0, 0, profile);
    return std::array<double, 2>{chartConstants(kNutationInLongitude),
                                 chartConstants(kNutationInObliquity)};
  };
  std::vector<std::array<double, 2>> full;
  for (double d : days) full.push_back(at(d));
  double worstShort[2] = {}, largestBound[2] = {};
  {
    for (std::size_t i = 0; i < days.size(); ++i) {
      const std::array<double, 2> now = at(days[i], grid);
      double bound[2];
      ShortNutationError(julianCenturies, bound[0], bound[1]);
      for (int q = 0; q < 2; ++q) {
        const double d = std::fabs(now[q] - full[i][q]);
        EXPECT_LE(d, bound[q]) << days[i] << " " << q;
        worstShort[q] = std::max(worstShort[q], d);
        if (std::fabs(julianCenturies) < 1) largestBound[q] = std::max(largestBound[q], bound[q]);
      }
    }
  }
  std::printf("short nutation off by %.4f\" and %.4f\"; bounds near J2000 %.4f\" and %.4f\"\n", worstShort[0] * 3600,
              worstShort[1] * 3600, largestBound[0] * 3600, largestBound[1] * 3600);
  // The terms left out are there (a tenth of their sizes at least) and small.
  EXPECT_GT(worstShort[0], 0.1 * largestBound[0]);
  EXPECT_LT(largestBound[0] * 3600, 0.07);
  EXPECT_LT(largestBound[1] * 3600, 0.025);

  ReleaseSeriesSegments();
  grid.reuse = tavix::SeriesReuse::kSearch;
  for (double d : days) at(d, grid);
  double worst[2] = {};
  for (std::size_t i = 0; i < days.size(); ++i) {
    const std::array<double, 2> now = at(days[i], ReusingProfile(tavix::SeriesReuse::kSearch));
    for (int q = 0; q < 2; ++q) worst[q] = std::max(worst[q], std::fabs(now[q] - full[i][q]) * kDeg);
  }
  for (double w : worst) EXPECT_LT(w, 1e-12);
}

// The Moon by its short series (the grid of a search) lies within ShortLunarSeriesError of the
// full series' apparent longitude over the fast mode's years 600..3400 and a run of days, its
// rate within the rates of the rows left out (41" a day times their fastest argument, 0.85 radian
// a day: 0.01 degree a day); the rows it leaves out are there, and the bound stays a fraction of
// a minute. The short series keeps none of the full series' rows: a root finder's rows moved on
// are the same with short instants between them.
TEST_F(SeriesReuse, ShortLunarSeriesWithinItsBound) {
  std::vector<double> days;
  for (double d = 218760.5; d < 1242160.5; d += 3651.37) days.push_back(d);
  for (int k = 0; k < 200; ++k) days.push_back(730400.0 + 0.61 * k);
  InstantProfile shortMoon;
  shortMoon.shortLunarSeries = true;
  auto at = [](double day, const InstantProfile& profile) {
    dayNumber = day;
    int moon = kMoon;
    ComputeBody(moon, profile);
    return std::array<double, 2>{positionTable(kMoon, kApparentLongitude),
                                 positionTable(kMoon, kLongitudeRate)};
  };
  double worst = 0, largestBound = 0;
  for (double d : days) {
    const std::array<double, 2> full = at(d, kWholeInstant), brief = at(d, shortMoon);
    const double bound = ShortLunarSeriesError(julianCenturies);
    const double off = std::fabs(engine_test::AngleDiff(brief[0], full[0]));
    EXPECT_LE(off, bound) << d;
    EXPECT_LT(std::fabs(brief[1] - full[1]), 0.01) << d;
    worst = std::max(worst, off / bound);
    largestBound = std::max(largestBound, bound);
  }
  std::printf("short lunar series off by %.2f of its bound at most; largest bound %.1f\"\n", worst,
              largestBound * 3600);
  EXPECT_GT(worst, 0.1);
  EXPECT_LT(largestBound * 3600, 60);

  const InstantProfile scattered = ReusingProfile(tavix::SeriesReuse::kScattered);
  shortMoon.reuse = tavix::SeriesReuse::kScattered;
  const double offsets[] = {0, 0.3, 0.3 + 2e-4, 9.7, 40.1};
  std::vector<std::array<double, 2>> alone;
  ForgetLunarRows();
  for (double o : offsets) alone.push_back(at(730400.0 + o, scattered));
  ForgetLunarRows();
  for (std::size_t i = 0; i < std::size(offsets); ++i) {
    at(730400.0 + offsets[i] + 0.37, shortMoon);
    const std::array<double, 2> now = at(730400.0 + offsets[i], scattered);
    EXPECT_EQ(now[0], alone[i][0]) << offsets[i];
    EXPECT_EQ(now[1], alone[i][1]) << offsets[i];
  }
}

}  // namespace

namespace {

using namespace tavix;

// The topocentric lunar points wait for their reader: made later, after another instant and
// observer were set up, they are those of their own instant bit for bit, the osculating apogee's
// as TopocentricVector gives it there.
TEST_F(SeriesReuse, TopocentricLunarPointsMadeWhereRead) {
  lunarApogeeMode = 2;
  chartSite(kSiteLatitude) = 40.42;
  chartSite(kSiteLongitude) = 3.7;
  dayNumber = 729000.3;
  ComputeChart(2, 2);
  CompleteLunarPoints();
  double apogee, lat, r;
  TopocentricVector(positionTable(kApogeeBody, kApparentLongitude),
                    positionTable(kApogeeBody, kEclipticLatitude),
                    positionTable(kApogeeBody, kGeocentricDistance), apogee, lat, r);
  const std::array<double, 5> now = {
      lunarPoints(kTopocentricTrueNode), lunarPoints(kTopocentricDescendingNode),
      lunarPoints(kTopocentricTrueApogee), lunarPoints(kTopocentricPerigee),
      lunarPoints(kTopocentricEmptyFocus)};
  EXPECT_EQ(lunarPoints(kTopocentricTrueApogee), apogee);
  dayNumber = 729000.3;
  ComputeChart(2, 2);
  engine_test::SetInstant(735000.7, -33.9, -151.2);
  CompleteLunarPoints();
  const std::array<double, 5> later = {
      lunarPoints(kTopocentricTrueNode), lunarPoints(kTopocentricDescendingNode),
      lunarPoints(kTopocentricTrueApogee), lunarPoints(kTopocentricPerigee),
      lunarPoints(kTopocentricEmptyFocus)};
  EXPECT_EQ(later, now);
}

}  // namespace
