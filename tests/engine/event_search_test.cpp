// The event function and the root finder: the events found where the Swiss Ephemeris puts them,
// never outside the searched interval, stations told apart from crossings of 0 Aries, and the
// stop requests and the ends of the range.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/apparent_place.h"
#include "engine/borrowed_global.h"
#include "engine/chart.h"
#include "engine/engine_client.h"
#include "engine/event_search.h"
#include "engine/lunar_theory.h"
#include "engine/root_finder.h"
#include "engine/state.h"
#include "engine/time_scales.h"
#include "engine/calendar.h"
#include "tests/support/engine_test_support.h"

namespace {

using namespace tavix;
using engine_test::AngleDiff;
using engine_test::DayOf;
using engine_test::Jd;

class EventSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_test::ResetEngineState();
    swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR));
    ClearSearchState();
    abortFlag = false;
    cancelFlag = false;
    menuCommand = 0;
  }
  void TearDown() override {
    ClearSearchState();
    abortFlag = false;
    cancelFlag = false;
    fastModeFlag = false;
  }
};

// Ecliptic longitude and its rate (degrees, degrees per day) by the Swiss Ephemeris at the
// engine's dynamical time of the UT day number (delta-T as the engine has it).
struct SwePlace {
  double lon, rate;
};
SwePlace Swe(int sweBody, double day) {
  dayNumber = day;
  engine_test::SetInstant(day);
  const double jdEt = Jd(day) + chartConstants(kDeltaT);
  double x[6];
  char err[256];
  swe_calc(jdEt, sweBody, SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_NOGDEFL, x, err);
  return {x[0], x[3]};
}

// The callers' loop: FindEventRoot from the start until the end or a stop, keeping what a
// search would print.
std::vector<double> Search(double start, double end, int body1, int body2, int component, double step,
                           double target) {
  std::vector<double> events;
  searchEndDay = end;
  abortFlag = false;
  double t = start;
  for (int guard = 0; guard < 10000; ++guard) {
    t = FindEventRoot(t, body1, body2, component, step, target);
    if (abortFlag || cancelFlag || t >= end) break;
    events.push_back(t);
  }
  return events;
}

// The sign ingresses of the Sun over a year: twelve, each where the Swiss Ephemeris has the
// Sun on a multiple of 30 degrees. The engine's Sun agrees with the reference to about 1",
// which is 24 s of the Sun's motion.
TEST_F(EventSearch, SignIngressesOfTheSunFallOnTheSignBoundaries) {
  searchKind = kSignIngress;
  const double start = DayOf(2024, 1, 1), end = DayOf(2025, 1, 1);
  const std::vector<double> events = Search(start, end, 2, 0, 1, 3, 0);
  ASSERT_EQ(events.size(), 12u);
  for (double t : events) {
    EXPECT_GE(t, start);
    EXPECT_LT(t, end);
    const SwePlace p = Swe(SE_SUN, t);
    const double off = AngleDiff(p.lon, 30.0 * std::round(p.lon / 30.0));
    EXPECT_LT(std::fabs(off / p.rate) * 86400, 24.0) << t;
  }
}

// Stations of Mercury in 2024: the reference rate is zero there. The engine's rate of Mercury agrees with the reference to
// about 0.0005 degree per day.
TEST_F(EventSearch, StationsAreWhereTheRateIsZero) {
  searchKind = kStationary;
  const std::vector<double> events = Search(DayOf(2024, 1, 1), DayOf(2025, 1, 1), 3, 0, 1, 3, 0);
  // Mercury turned direct on 2 January (within the first step of the search, which the first
  // evaluation, at the start itself, finds), retrograde on 1 April, direct on 25 April,
  // retrograde on 5 August, direct on 28 August, retrograde on 26 November, direct on 15 December.
  ASSERT_EQ(events.size(), 7u);
  EXPECT_LT(events[0], DayOf(2024, 1, 3));
  for (double t : events) EXPECT_LT(std::fabs(Swe(SE_MERCURY, t).rate), 0.0005) << t;
}

// A sample that falls in the seconds before the Sun's longitude wraps from 360 to 0 straddles
// the wrap in the forward difference; it must not read as a station (the Sun has none).
TEST_F(EventSearch, CrossingOfZeroAriesIsNoStation) {
  // The instant at which the engine's longitude of the Sun wraps, to 1e-9 day: a longitude
  // above 180 before it, below after it (the apparent longitude may dip just under 0 first).
  auto wrapped = [](double t) {
    dayNumber = t;
    int sun = 2;
    ComputeBody(sun);
    return positionTable(kSun, kApparentLongitude) < 180;
  };
  double before = DayOf(2024, 3, 19), after = DayOf(2024, 3, 21);
  ASSERT_FALSE(wrapped(before));
  ASSERT_TRUE(wrapped(after));
  while (after - before > 1e-9) {
    const double m = 0.5 * (before + after);
    (wrapped(m) ? after : before) = m;
  }
  searchKind = kStationary;
  for (double seconds : {3.0, 2.0, 1.0, 0.2}) {  // seconds before the wrap
    const double step = 0.5;
    // The first sample of FindEventRoot lies one step after its start.
    const double start = before - seconds / 86400.0 - step;
    const std::vector<double> events = Search(start, start + 20, 2, 0, 1, step, 0);
    EXPECT_TRUE(events.empty()) << seconds << " s before the wrap: " << events.size();
  }
}

// A range is searched from its start to its end, whatever its length: the Sun's ingress into
// Aries of 20 March 2024 (3h06m UT) is found in the first step, in a last step shorter than the
// others, and in a range shorter than one step; a range that ends before it finds nothing and
// is done (abortFlag), and so is one that starts after its end.
TEST_F(EventSearch, RangesAreSearchedFromTheirStartToTheirEnd) {
  searchKind = kSignIngress;
  const double equinox = DayOf(2024, 3, 20) + 3.1 / 24;
  const struct {
    double start, end;
    std::size_t events;
  } ranges[] = {
      {equinox - 0.5, equinox + 20, 1},   // in the first step
      {equinox - 4.5, equinox + 0.5, 1},  // in the last step, of 2 days
      {equinox - 0.2, equinox + 0.3, 1},  // a range of half a day
      {equinox - 5, equinox - 0.01, 0},
  };
  for (const auto& r : ranges) {
    SCOPED_TRACE(r.start - equinox);
    const std::vector<double> events = Search(r.start, r.end, 2, 0, 1, 3, 0);
    ASSERT_EQ(events.size(), r.events);
    if (r.events) {
      EXPECT_NEAR(events[0], equinox, 2.0 / 1440);
    }
    EXPECT_TRUE(abortFlag);
  }
  searchEndDay = equinox;
  abortFlag = false;
  EXPECT_GE(FindEventRoot(equinox + 1, 2, 0, 1, 3, 0), equinox);
  EXPECT_TRUE(abortFlag);
}

// An event that lies after the end of the range, inside the last step, is not reported: the
// value returned lies past the end or comes with the stop flag.
TEST_F(EventSearch, NoRootIsReportedOutsideTheInterval) {
  searchKind = kSignIngress;
  const std::vector<double> ingress = Search(DayOf(2024, 3, 10), DayOf(2024, 3, 30), 2, 0, 1, 3, 0);
  ASSERT_EQ(ingress.size(), 1u);
  const double equinox = ingress[0];
  for (double margin : {0.1, 1.0, 2.9, 3.5, 5.9}) {
    const double end = equinox - margin;
    const std::vector<double> events = Search(end - 20, end, 2, 0, 1, 3, 0);
    for (double t : events) EXPECT_LT(t, end) << margin;
    EXPECT_TRUE(events.empty()) << margin;
  }
  // With the event inside the range it is found.
  EXPECT_EQ(Search(equinox - 20, equinox + 0.1, 2, 0, 1, 3, 0).size(), 1u);
}

// A stop request ends the stepping at once, with the flag set for the caller.
TEST_F(EventSearch, StopRequestsEndTheSearch) {
  searchKind = kSignIngress;
  const double start = DayOf(2024, 1, 1);
  searchEndDay = start + 365;
  cancelFlag = true;
  FindEventRoot(start, 2, 0, 1, 3, 0);
  EXPECT_TRUE(cancelFlag);
  cancelFlag = false;
  abortFlag = true;
  EXPECT_EQ(EvaluateEventFunction(start, 2, 0, 1, 0), 0);
  abortFlag = false;
}

// The wrapped difference changes sign at the conjunction (continuously) and at the opposition
// (the jump from +180 to -180): both are found, and a body without data stops the search.
TEST_F(EventSearch, WrappedAngleFindsConjunctionAndOpposition) {
  menuCommand = kTransitCommand;
  searchKind = 1;
  wrapAngleFlag = true;
  harmonicFactor = 1;
  const double start = DayOf(2024, 1, 1);
  const std::vector<double> events = Search(start, start + 30, 1, 0, 1, 0.6, 100.0);
  ASSERT_EQ(events.size(), 2u);
  double lons[2];
  for (int i = 0; i < 2; ++i) {
    const SwePlace p = Swe(SE_MOON, events[i]);
    lons[i] = p.lon;
    // The truncated lunar series is good to a few arcseconds: 2 s of the Moon's motion is 1.1".
    const double off = AngleDiff(p.lon, 100.0);
    const double residual = std::fabs(off) > 90 ? AngleDiff(p.lon, 280.0) : off;
    EXPECT_LT(std::fabs(residual / p.rate) * 86400, 2.0) << events[i];
  }
  EXPECT_NEAR(std::fabs(AngleDiff(lons[0], lons[1])), 180, 0.01);
  // A minor body past its data stops the search with abortFlag.
  menuCommand = 0;
  searchKind = kUserPosition;
  const double late = DayOf(2030, 1, 1);
  EvaluateEventFunction(late, 93, 0, 1, 0);
  EXPECT_TRUE(abortFlag);
}

// Further kinds of the event function against the reference at the events found in 2024: the
// rates of the distances are zero at the apsides, the Moon's declination reaches the obliquity
// when it goes out of bounds, and two declinations are equal at a parallel.
TEST_F(EventSearch, ApsidesBoundsAndParallelsByTheReference) {
  const double start = DayOf(2024, 1, 1);
  char err[256];
  auto reference = [&](int body, int flags, double day, double x[6]) {
    engine_test::SetInstant(day);
    swe_calc(Jd(day) + chartConstants(kDeltaT), body,
             SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_NOGDEFL | flags, x, err);
  };
  struct Case {
    const char* name;
    int kind, body1, body2, component;
    bool wrap;
    double step, span;
    int minimum;
  } cases[] = {
      {"perihelion and aphelion of Mars", kPerihelia, 5, 0, 3, false, 10, 700, 1},
      {"perigees and apogees of the Moon", kApogeePerigee, 1, 0, 3, false, 0.6, 60, 4},
      {"the Moon out of bounds", kOutOfBounds, 1, 0, 5, false, 0.6, 60, 4},
      {"parallels of the Sun and the Moon", kParallel, 2, 1, 5, false, 0.6, 60, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    searchKind = c.kind;
    wrapAngleFlag = c.wrap;
    const std::vector<double> events = Search(start, start + c.span, c.body1, c.body2, c.component, c.step, 0);
    // As many as the reference's quantity changes sign in the range, by a scan at a tenth of the
    // step (the events of each kind lie days apart).
    auto quantity = [&](double t) {
      double x[6], y[6];
      switch (c.kind) {
        case kPerihelia: reference(SE_MARS, SEFLG_HELCTR | SEFLG_TRUEPOS, t, x); return x[5];
        case kApogeePerigee: reference(SE_MOON, 0, t, x); return x[5];
        case kOutOfBounds:
          reference(SE_MOON, SEFLG_EQUATORIAL, t, x);
          swe_calc(Jd(t) + chartConstants(kDeltaT), SE_ECL_NUT, 0, y, err);
          return std::fabs(x[1]) - y[0];
        default:
          reference(SE_SUN, SEFLG_EQUATORIAL, t, x);
          reference(SE_MOON, SEFLG_EQUATORIAL, t, y);
          return std::fabs(x[1]) - std::fabs(y[1]);
      }
    };
    int changes = 0;
    double previous = quantity(start);
    for (double t = start + c.step / 10; t < start + c.span + c.step / 10; t += c.step / 10) {
      const double q = quantity(std::min(t, start + c.span));
      changes += previous * q < 0;
      previous = q;
    }
    EXPECT_EQ(static_cast<int>(events.size()), changes);
    EXPECT_GE(changes, c.minimum);
    for (double t : events) {
      double x[6], y[6];
      switch (c.kind) {
        case kPerihelia:
          // The radius vector's rate is 0.0007 AU a day at most; the series' rate is good to
          // 1e-8 AU a day, and the event within its bisection.
          reference(SE_MARS, SEFLG_HELCTR | SEFLG_TRUEPOS, t, x);
          EXPECT_LT(std::fabs(x[5]), 1e-7) << t;
          break;
        case kApogeePerigee:
          // The Moon's distance changes by up to 1.7e-5 AU a day; at the apsides by none.
          reference(SE_MOON, 0, t, x);
          EXPECT_LT(std::fabs(x[5]), 2e-7) << t;
          break;
        case kOutOfBounds: {
          // |declination| equals the true obliquity, to the Moon's 2" and the obliquity's 0.1".
          reference(SE_MOON, SEFLG_EQUATORIAL, t, x);
          swe_calc(Jd(t) + chartConstants(kDeltaT), SE_ECL_NUT, 0, y, err);
          EXPECT_LT(std::fabs(std::fabs(x[1]) - y[0]) * 3600, 2.5) << t;
          break;
        }
        case kParallel:
          reference(SE_SUN, SEFLG_EQUATORIAL, t, x);
          reference(SE_MOON, SEFLG_EQUATORIAL, t, y);
          EXPECT_LT(std::fabs(std::fabs(x[1]) - std::fabs(y[1])) * 3600, 2.5) << t;
          break;
      }
    }
  }
}

TEST(SignIngress, ChangesSignAtEveryThirtyDegrees) {
  EXPECT_DOUBLE_EQ(SignIngressFunction(10), 5);
  EXPECT_DOUBLE_EQ(SignIngressFunction(29.9), 29.9 / 2);
  EXPECT_NEAR(SignIngressFunction(30.1), -14.95, 1e-9);
  EXPECT_NEAR(SignIngressFunction(59.9), -0.05, 1e-9);
  EXPECT_NEAR(SignIngressFunction(60.1), 0.05, 1e-9);
}

}  // namespace

namespace {

// What the root finder must reproduce: the event function evaluated at every point of the grid
// start + k h and at the end, with the full theory, each sign change halved until the half-width
// is below 1e-10 day on the side where the function is not positive, the search going on from
// the grid point after it. Returns the roots.
std::vector<double> PlainEvents(double start, double end, int body, int component, double h,
                                double target, int second = 0) {
  std::vector<double> roots;
  auto F = [&](double x) { return EvaluateEventFunction(x, body, second, component, target); };
  double t = start, f0 = F(t);
  while (t < end && !abortFlag) {
    const double next = std::min(t + h, end);
    const double f1 = F(next);
    if (f0 * f1 < 0) {
      double base = f0 < 0 ? t : next, d = f0 < 0 ? next - t : t - next;
      for (int n = 1; n <= 100; ++n) {
        d /= 2;
        const double fm = F(base + d);
        if (fm <= 0) base += d;
        if (fm == 0 || std::fabs(d) < 1e-10) break;
      }
      roots.push_back(base);
    }
    t = next;
    f0 = f1;
  }
  return roots;
}

}  // namespace

// The root finder finds the events of plain stepping and bisection with the full theory, each
// within 3e-10 day of it: both lie within 1e-10 day of the same sign change, and a day number
// near 730,000 is resolved to 1.2e-10 day; the instant evaluated last (which the transit listing
// prints) lies as close. It passes over the grid points whose sign a value proves and refines by
// Newton steps; in the fast planetary mode of the searches it polishes each root by the full
// theory. The cases: the Moon's conjunctions and oppositions (the opposition is the jump of the
// wrapped angle from +180 to -180), the Sun's and Mercury's in the fast mode, Mercury's stations
// (a rate crossing zero, slow near the root), the Moon's declination (no wrap) and the Moon's
// sign ingresses (a saw-tooth function). A station is the root of a forward difference over
// 1/24000 day, and the root finder's series come from segments where its instants come back to
// them (within 1e-13 AU of the full series, which the reference sums): at Mercury's distance of
// 0.55 AU or more that moves the difference by up to 2e-13 / 0.55 rad in 1/24000 day, 5e-7 degree
// per day, and Mercury's rate changes by 0.1 degree per day and day or more there: 5e-6 day.
TEST_F(EventSearch, RootsAreThoseOfPlainBisection) {
  struct Case {
    const char* name;
    int command, kind, body, component;
    bool wrap, fast;
    double step, target, days, tolerance;
    int second = 0;
    double factor = 0;
    // Whether the bounds pass over the grid points: 10 evaluations an event at most, where the
    // halving of one bracket of plain stepping alone takes some 33.
    bool passesOver = false;
  };
  const Case cases[] = {
      {"Moon over 123.4 degrees", 24, 1, 1, 1, true, true, 0.6, 123.4, 3650, 3e-10},
      {"Sun over 300 degrees", 24, 1, 2, 1, true, true, 3, 300.0, 18000, 3e-10},
      {"Mercury over 15 degrees", 24, 1, 3, 1, true, true, 3, 15.0, 5000, 3e-10},
      {"Mercury's stations", 0, kStationary, 3, 1, false, false, 3, 0, 1500, 5e-6},
      {"Moon's declination 10 degrees", 24, 6, 1, 5, false, true, 0.6, 10.0, 300, 3e-10},
      {"Moon's sign ingresses", 0, kSignIngress, 1, 1, false, false, 0.6, 0, 200, 3e-10, 0, 0,
       true},
      {"Mars's sign ingresses", 0, kSignIngress, 5, 1, true, false, 5, 0, 3000, 3e-10, 0, 0, true},
      {"Moon at 194.06 degrees and opposite", 0, kUserPosition, 1, 1, true, false, 0.75, 0, 300,
       3e-10, 0, 194.06, true},
      {"Moon/Sun conjunctions and oppositions", 0, kGeocentricAspects, 1, 1, true, false, 0.75, 0,
       600, 3e-10, 2, 1, true},
      {"Sun/Moon squares", 0, kGeocentricAspects, 2, 1, true, false, 0.75, 0, 300, 3e-10, 1, 2,
       true},
      // At six times their elongation the two move by up to 65 degrees a step: no grid point is
      // passed over, the refinement takes Newton steps.
      {"Venus/Mars sextiles and trines", 0, kGeocentricAspects, 4, 1, true, false, 5, 0, 3000,
       3e-10, 5, 6},
  };
  // The instants evaluated, as the command's progress display sees them.
  static int evaluations = 0;
  const BorrowedGlobal counting(engineClient.searchInstant, [](double) { ++evaluations; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double start = DayOf(2021, 3, 1), end = start + c.days;
    auto setUp = [&] {
      ClearSearchState();
      menuCommand = c.command;
      searchKind = c.kind;
      wrapAngleFlag = c.wrap;
      phenomenonParameter = c.factor;
      harmonicFactor = 1;
      fastModeFlag = false;
      searchEndDay = end;
      abortFlag = false;
    };
    setUp();
    evaluations = 0;
    const std::vector<double> expected =
        PlainEvents(start, end, c.body, c.component, c.step, c.target, c.second);
    const int plainEvaluations = evaluations;
    ASSERT_GT(expected.size(), 4u);
    setUp();
    evaluations = 0;
    std::size_t k = 0;
    for (double t = start;; ++k) {
      fastModeFlag = c.fast;
      t = FindEventRoot(t, c.body, c.second, c.component, c.step, c.target);
      if (abortFlag || t >= end) break;
      ASSERT_LT(k, expected.size()) << "an event more at " << t;
      EXPECT_NEAR(t, expected[k], c.tolerance) << "event " << k;
      EXPECT_NEAR(dayNumber, expected[k], c.tolerance) << "event " << k;
      // The places a phenomenon in longitude lists are those of its instant.
      if (c.command == 0 &&
          (c.kind == kGeocentricAspects || c.kind == kSignIngress || c.kind == kUserPosition)) {
        const double at = dayNumber, first = positionTable(c.body, kApparentLongitude),
                     second = positionTable(c.second, kApparentLongitude);
        double rate;
        EvaluateEventFunction(at, c.body, c.second, c.component, c.target, &rate);
        EXPECT_NEAR(AngleDiff(first, positionTable(c.body, kApparentLongitude)), 0, 1e-9)
            << "event " << k;
        if (c.second != 0)
          EXPECT_NEAR(AngleDiff(second, positionTable(c.second, kApparentLongitude)), 0, 1e-9)
              << "event " << k;
      }
      // The places a transit lists are those of its instant: the searched coordinate on the
      // target (or its opposite) within the coordinate's motion over the tolerance.
      if (c.command == 24) {
        const double rate = std::fabs(positionTable(c.body, c.component == 1 ? 6 : 10));
        double off = std::fabs(std::fabs(positionTable(c.body, kDeclination)) - c.target);
        if (c.component == 1) {
          off = std::fabs(WrapEventAngle(positionTable(c.body, kApparentLongitude) - c.target));
          off = std::min(off, 180 - off);
        }
        EXPECT_LT(off, rate * c.tolerance + 1e-12) << "event " << k;
        // The grid and the polish of a transit in longitude leave out the equatorial and
        // heliocentric places, and the grid the sidereal time: the longitude the listing prints,
        // its hour and the sidereal time are the full theory's at the instant, where the polish
        // evaluated it or carried the places of its last evaluation there by their rates and
        // the bias it measured. Within the rounding of the series' phases, which the expansion
        // and the sums round apart: the phase of Mercury's main term (some 900 radians in these
        // years, 0.39 AU seen from 0.55 AU or more) has a unit of 1.1e-13 radian in its last
        // place, 4.6e-12 degree of the longitude; a few of them.
        if (!c.fast || c.body < 2) continue;
        const double longitude = positionTable(c.body, kApparentLongitude), listedHours = utHours,
                     sidereal = ramc;
        const double at = dayNumber;
        const BorrowedGlobal fullTheory(fastModeFlag, false);
        double rate2;
        EvaluateEventFunction(at, c.body, 0, c.component, c.target, &rate2);
        EXPECT_NEAR(longitude, positionTable(c.body, kApparentLongitude), 3e-11) << "event " << k;
        EXPECT_EQ(listedHours, utHours) << "event " << k;
        EXPECT_EQ(sidereal, ramc) << "event " << k;
      }
    }
    EXPECT_EQ(k, expected.size());
    std::printf("[ report ] %-40s %zu events, %d evaluations, plain stepping %d\n", c.name, k,
                evaluations, plainEvaluations);
    if (c.passesOver) EXPECT_LE(evaluations, 10 * static_cast<int>(k));
  }
  fastModeFlag = false;
  menuCommand = 0;
}

// The polish's first instants set up only what the full theory's longitudes take: the longitudes and rates of the Sun..Neptune, the
// bodies a polish refines, are those of instants set up in full, bit for bit, over the fast
// mode's years, each instant set up after another (the cells it leaves out hold that other
// instant's values).
TEST_F(EventSearch, ThePolishsLongitudeInstantsGiveTheFullTheorysLongitudes) {
  menuCommand = 24;
  searchKind = 1;
  wrapAngleFlag = true;
  harmonicFactor = 1;
  fastModeFlag = false;
  constexpr int kInstants = 300;
  auto instant = [](int i) { return 219105.3 + i * 3409.37; };
  for (int body = 2; body <= 9; ++body) {
    SCOPED_TRACE(body);
    InstantProfile longitudes;
    longitudes.longitudesOnly = true;
    longitudes.sunPlace = body == 2;
    std::vector<double> value(kInstants), rate(kInstants), longitude(kInstants);
    for (int i = 0; i < kInstants; ++i) {
      value[i] = EvaluateEventFunction(instant(i), body, 0, 1, 17.5, &rate[i], longitudes);
      longitude[i] = positionTable(body, kApparentLongitude);
    }
    InstantProfile fullTheory = longitudes;
    fullTheory.instant = InstantSetUp::kLongitudes;
    for (int i = kInstants - 1; i >= 0; --i) {
      double r;
      EXPECT_EQ(EvaluateEventFunction(instant(i), body, 0, 1, 17.5, &r, fullTheory), value[i]) << i;
      EXPECT_EQ(r, rate[i]) << i;
      EXPECT_EQ(positionTable(body, kApparentLongitude), longitude[i]) << i;
    }
  }
  menuCommand = 0;
}

// A pass that asks for the fast theories computes the Sun and Mercury..Neptune, and Pluto's
// geocentric place that takes the Earth, as the fast mode does, bit for bit, and leaves the fast
// mode off: the fast grid of the phenomena search is the fast mode's, chosen by its caller alone.
TEST_F(EventSearch, AProfilesFastTheoriesAreTheFastModes) {
  fastModeFlag = false;
  searchKind = kUserPosition;
  phenomenonParameter = 100;
  wrapAngleFlag = true;
  auto instant = [](int i) { return 219105.3 + i * 34093.7; };
  InstantProfile fast;
  fast.fastTheory = true;
  for (int body = 2; body <= 10; ++body) {
    SCOPED_TRACE(body);
    double largest = 0;
    for (int i = 0; i < 30; ++i) {
      double r, rFast, rMode;
      const double full = EvaluateEventFunction(instant(i), body, 0, 1, 0, &r);
      const double v = EvaluateEventFunction(instant(i), body, 0, 1, 0, &rFast, fast);
      EXPECT_FALSE(fastModeFlag);
      fastModeFlag = true;
      EXPECT_EQ(EvaluateEventFunction(instant(i), body, 0, 1, 0, &rMode), v) << i;
      fastModeFlag = false;
      EXPECT_EQ(rMode, rFast) << i;
      largest = std::max(largest, std::fabs(AngleDiff(v, full)));
    }
    // The fast theories part from the full theory by more than its rounding (1e-9 degree).
    EXPECT_GT(largest, 1e-9);
  }
}

// A topocentric Moon moves up to 5 degrees a day away from its reported (geocentric) rate, 20 in
// the fourth harmonic: no grid point is passed over and no step taken on the rate's word, and the
// events are those of plain stepping and bisection as for the geocentric Moon (the bounds of the
// geocentric motion passed over some of them).
TEST_F(EventSearch, TopocentricMoonTransitsAreThoseOfPlainBisection) {
  const double start = DayOf(1985, 1, 1), end = start + 3650;
  auto setUp = [&] {
    ClearSearchState();
    topocentricFlag = true;
    chartSite(kSiteLatitude) = 40.4167;
    chartSite(kSiteLongitude) = 3.7;
    menuCommand = 24;
    searchKind = 1;
    wrapAngleFlag = true;
    harmonicFactor = 4;
    fastModeFlag = false;
    searchEndDay = end;
    abortFlag = false;
  };
  setUp();
  const std::vector<double> expected = PlainEvents(start, end, 1, 1, 0.6, 123.4);
  ASSERT_GT(expected.size(), 1000u);
  setUp();
  std::size_t k = 0;
  for (double t = start;; ++k) {
    t = FindEventRoot(t, 1, 0, 1, 0.6, 123.4);
    if (abortFlag || t >= end) break;
    ASSERT_LT(k, expected.size()) << "an event more at " << t;
    EXPECT_NEAR(t, expected[k], 3e-10) << "event " << k;
  }
  EXPECT_EQ(k, expected.size());
  topocentricFlag = false;
  harmonicFactor = 1;
  menuCommand = 0;
}

// The Moon over a point, geocentric, under the fast mode: the model of its motion takes the search
// from one instant to the earliest at which the value can reach its target, less the model's
// error bound at the Moon's slowest (0.39 degree, 0.034 day in these centuries). Each event takes
// the evaluation where the step lands, short of the event by up to that margin, one after it and
// the polish's: three and a fraction on average; a margin ten times the bound takes a half more.
TEST_F(EventSearch, TheMoonsTransitsTakeAFewEvaluationsEach) {
  for (double year : {1950.0, 2021.0, 2100.0}) {
    SCOPED_TRACE(year);
    const double start = DayOf(static_cast<int>(year), 3, 1), end = start + 730;
    ClearSearchState();
    menuCommand = 24;
    searchKind = 1;
    wrapAngleFlag = true;
    harmonicFactor = 1;
    searchEndDay = end;
    abortFlag = false;
    engine_test::RecordingClient client;
    std::size_t events = 0;
    for (double t = start;; ++events) {
      fastModeFlag = true;
      t = FindEventRoot(t, 1, 0, 1, 0.6, 123.4);
      if (abortFlag || t >= end) break;
    }
    fastModeFlag = false;
    const auto moon = std::count(client.reduced.begin(), client.reduced.end(), 1);
    ASSERT_GT(events, 50u);
    EXPECT_LE(static_cast<double>(moon), 3.5 * static_cast<double>(events));
  }
  menuCommand = 0;
}

// The model of the Moon's motion that guesses its events stays within its own bound of the
// engine's apparent longitude, over spans up to 16 days, from 500 BC to AD 3000; and the bound is
// below a step of the Moon's search (0.6 day at the slowest 11.76 degrees a day).
TEST_F(EventSearch, TheMoonsModelOfMotionStaysWithinItsBound) {
  menuCommand = 24;
  auto longitude = [](double day, double& T) {
    engine_test::SetInstant(day);
    int moon = 1;
    ComputeBody(moon);
    T = julianCenturies;
    return positionTable(kMoon, kApparentLongitude);
  };
  for (double from : {-170000.3, 365000.7, 693500.1, 711000.5, 730000.9, 740123.4, 766000.2, 1095000.6}) {
    for (double span : {0.5, 3.0, 9.7, 16.0}) {
      double T0, T;
      const double l0 = longitude(from, T0), l1 = longitude(from + span, T);
      double rate;
      const double modelled = MoonLongitudeChange(T0, T, rate);
      const double bound = MoonLongitudeModelError(T);
      EXPECT_LT(std::fabs(AngleDiff(l1, l0 + modelled)), bound) << from << " + " << span;
      EXPECT_LT(bound, 0.6 * 11.76) << from;
    }
  }
  menuCommand = 0;
}

namespace {

// The last Newton step that the bounds prove is taken without evaluating at its end, and ends
// within the tolerance of the root: f(t) = u + a u^2 / 2 + a u^4 / 12 with u = t - 0.3 on 0..1
// (|f''| <= 1.5 |a|), whose reported rate is off by eps (the bound's rate error). Were the rate
// error left out of the proof, a step of 1e-5 day with eps = 0.02 would end 2e-7 day from the root.
TEST(RootRefinement, ProvenLastStepEndsWithinTheTolerance) {
  struct Case {
    double a, eps;
    bool fewer;  // whether the proof spares an evaluation (not where the rate error is large)
  };
  for (const Case& c : {Case{0.8, 0.0, true}, Case{0.8, 0.02, true}, Case{-0.5, -0.02, false}, Case{0.0, 0.02, true}}) {
    SCOPED_TRACE(testing::Message() << "a " << c.a << " eps " << c.eps);
    int evaluations = 0;
    auto f = [&](double t, double& rate) {
      ++evaluations;
      const double u = t - 0.3;
      rate = 1 + c.a * u + c.a * u * u * u / 3 + c.eps;
      return u + 0.5 * c.a * u * u + c.a * u * u * u * u / 12;
    };
    RootFinderBounds bounds;
    bounds.acceleration = 1.5 * std::fabs(c.a);
    bounds.rateError = std::fabs(c.eps);
    auto run = [&](const RootFinderBounds& b) {
      double low = 0, high = 1, rLow = 0, rHigh = 0;
      const double fLow = f(low, rLow), fHigh = f(high, rHigh);
      evaluations = 0;
      return RefineRoot(f, low, high, fLow, fHigh, rLow, rHigh, 0, {}, b);
    };
    const double plain = run(RootFinderBounds{});
    const int plainEvaluations = evaluations;
    const double proven = run(bounds);
    EXPECT_NEAR(plain, 0.3, kRootTolerance);
    EXPECT_NEAR(proven, 0.3, 0.5 * kRootTolerance);
    if (c.fewer)
      EXPECT_LT(evaluations, plainEvaluations);
    else
      EXPECT_LE(evaluations, plainEvaluations);
  }
}

}  // namespace
