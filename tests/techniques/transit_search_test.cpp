// The transit search against the Swiss Ephemeris: every event of every kind found where the
// reference puts the searched quantity on its target, a dense scan with the reference that finds
// no event the search missed, the passes, steps and body ranges, and the hit line.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/chart.h"
#include "engine/engine_client.h"
#include "engine/event_search.h"
#include "engine/state.h"
#include "interaction/chart_state.h"
#include "engine/calendar.h"
#include "output/formatting.h"
#include "output/state.h"
#include "chart/chart_angles.h"
#include "chart/chart_listing.h"
#include "chart/houses.h"
#include "techniques/transit_search.h"
#include "tables/tables.h"
#include "tests/support/engine_test_support.h"

namespace {

using namespace tavix;
using engine_test::AngleDiff;
using engine_test::DayOf;
using engine_test::Jd;

// The radix of the searches: 5 March 1990, 9h05m30s UT, Madrid.
double RadixDay() { return DayOf(1990, 3, 5) + (9 + 5.5 / 60) / 24; }

// The radix of a chart at a UT day number and a place (latitude north positive, longitude west
// positive, degrees); by default the searches' radix.
void StoreTestRadix(double day = RadixDay(), double latitude = 40.4167,
                    double longitudeWest = 3.7) {
  engine_test::ResetEngineState();
  InstallChartListing();
  chartClearedFlag = false;
  dayNumber = day;
  chartSite(kSiteLatitude) = latitude;
  chartSite(kSiteLongitude) = longitudeWest;
  chartKind = kOtherChart;
  OpenEphemerisChannels(true);
  ComputeChart(2, bodyCount);
  ComputeAngles();
  ComputeHouseCusps();
  StoreRadix();
}

class TransitSearch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR));
    StoreTestRadix();
  }
  void SetUp() override {
    menuCommand = kTransitCommand;
    abortFlag = false;
    cancelFlag = false;
    harmonicFactor = 1;
  }
  void TearDown() override {
    ClearSearchState();
    fastModeFlag = false;
    harmonicFactor = 1;
    menuCommand = 0;
    abortFlag = false;
    cancelFlag = false;
  }
};

int SweBody(int body) {
  static const int bodies[] = {0, SE_MOON, SE_SUN, SE_MERCURY, SE_VENUS, SE_MARS, SE_JUPITER, SE_SATURN,
                               SE_URANUS, SE_NEPTUNE, SE_PLUTO};
  return body >= 1 && body <= 10 ? bodies[body] : -1;
}

// The reference coordinate of a body (component 1 geocentric or heliocentric longitude, 4 right
// ascension, 5 declination; degrees) and its rate per day, at the engine's dynamical time of
// the UT day number.
struct Coordinate {
  double value, rate;
};
Coordinate Reference(int body, int component, bool helio, double day) {
  dayNumber = day;
  engine_test::SetInstant(day);
  const double jdEt = Jd(day) + chartConstants(kDeltaT);
  int flags = SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_NOGDEFL;
  if (helio) flags = SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_NONUT;
  if (component != 1) flags |= SEFLG_EQUATORIAL;
  double x[6];
  char err[256];
  swe_calc(jdEt, SweBody(body), flags, x, err);
  if (component == 5) return {x[1], x[4]};
  return {x[0], x[3]};
}

// a reduced into -h/2..h/2.
double Reduce(double a, double h) {
  double r = std::fmod(a, h);
  if (r > h / 2) r -= h;
  if (r < -h / 2) r += h;
  return r;
}

// The searched quantity by the reference at a UT day number, minus its target, reduced into
// -90..90 for the longitudes and right ascensions (so that the event's point and its opposite
// both give 0), with its rate (degrees, per day); `arc` is the residual with the harmonic factor's
// multiple of the longitudes divided out again, an angle of the sky.
struct ReferenceQuantity {
  double residual, rate, arc;
};
// The separations at which each kind's events fall, degrees (the kinds' table): conjunction and
// opposition, every 90, 36, 180/7 and 30 degrees for the harmonics.
double Separation(int kind) {
  switch (kind) {
    case kTransitFourth: return 90;
    case kTransitFifth: return 36;
    case kTransitSeventh: return 180.0 / 7;
    case kTransitTwelfth: return 30;
    default: return 180;
  }
}

ReferenceQuantity Quantity(const TransitSetup& setup, double target, double day) {
  const bool helio = setup.kind == kTransitHeliocentric;
  const int component = TransitComponent(setup.kind);
  // The multiple of the longitudes that puts the events on multiples of 180 degrees.
  const double F = component == 1 ? 180 / Separation(setup.kind) : 1;
  double residual, rate;
  const Coordinate a = Reference(setup.transiting, component, helio, day);
  if (setup.transitToTransit) {
    const Coordinate b = Reference(setup.other, component, helio, day);
    if (component == 5) {
      residual = std::fabs(b.value) - std::fabs(a.value);
      rate = (b.value < 0 ? -b.rate : b.rate) - (a.value < 0 ? -a.rate : a.rate);
    } else {
      residual = Reduce(F * (b.value - a.value), 180);
      rate = F * (b.rate - a.rate);
    }
  } else if (component == 5) {
    residual = std::fabs(a.value) - target;
    rate = a.value < 0 ? -a.rate : a.rate;
  } else if (component == 1) {
    // The radix point of the other body (or the typed longitude), by its own place in the radix.
    const double point = setup.kind == kTransitUserLongitude ? setup.userLongitude
                         : helio                             ? radixHelioTable(setup.other, 1)
                                 : radixTable(setup.other, kApparentLongitude);
    residual = Reduce(F * (a.value - point), 180);
    rate = F * a.rate;
  } else {
    residual = Reduce(a.value - target, 180);
    rate = a.rate;
  }
  (void)target;
  return {residual, rate, component == 1 ? residual / F : residual};
}

// The instants at which the reference quantity passes through 0 (not its jumps at +-90), by a
// scan at `scanStep` days and the chord within each step.
std::vector<double> ReferenceEvents(const TransitSetup& setup, double target, double scanStep) {
  std::vector<double> roots;
  double prevDay = setup.start, prev = Quantity(setup, target, prevDay).residual;
  for (double d = setup.start + scanStep; d <= setup.end; d += scanStep) {
    const double q = Quantity(setup, target, d).residual;
    if (prev * q < 0 && std::fabs(prev - q) < 45) roots.push_back(prevDay + scanStep * prev / (prev - q));
    prev = q;
    prevDay = d;
  }
  return roots;
}

std::vector<TransitHit> Search(TransitSetup setup, int pass, double* targetOut = nullptr) {
  SetTransitSearchState(setup);
  const double target = TransitTarget(setup);
  if (targetOut) *targetOut = target;
  std::vector<TransitHit> hits;
  RunTransitPass(setup, pass, target, [&](const TransitHit& h) { hits.push_back(h); });
  return hits;
}

TransitSetup Make(int kind, int a, int b, double start, double end, double step, bool both = false) {
  TransitSetup s;
  s.kind = kind;
  s.transiting = a;
  s.other = b;
  s.transitToTransit = both;
  s.start = start;
  s.end = end;
  s.step = step;
  return s;
}

// Every event of every kind against the reference: as many events as the reference has in the
// range (by a scan at a tenth of the search's step), each where the reference puts the searched
// quantity on its target to the accuracy of the engine's theories: the planetary series and the
// outer planets' table reproduce the reference to 1" and the truncated lunar series to 2" (also in
// the fast planetary mode, whose roots are polished by the full theory), the quantity of two
// moving bodies to the sum of theirs.
TEST_F(TransitSearch, EveryEventLiesOnItsTargetByTheReference) {
  const double start = DayOf(2024, 1, 1);
  struct Case {
    const char* name;
    TransitSetup setup;
    double boundArcsec;
  } cases[] = {
      {"Moon conjunction/opposition radix Sun", Make(1, 1, 2, start, start + 120, 0.6), 2},
      {"Moon 4th harmonic radix Moon", Make(2, 1, 1, start, start + 60, 0.6), 2},
      {"Moon 5th harmonic radix Venus", Make(3, 1, 4, start, start + 30, 0.6), 2},
      {"Moon 7th harmonic radix Mars", Make(4, 1, 5, start, start + 30, 0.6), 2},
      {"Moon 12th harmonic radix Jupiter", Make(5, 1, 6, start, start + 30, 0.6), 2},
      {"Moon declination radix Venus", Make(6, 1, 4, start, start + 60, 0.6), 2},
      {"Moon right ascension radix Mars", Make(7, 1, 5, start, start + 60, 0.6), 2},
      {"Sun high precision radix Sun", Make(8, 2, 2, start, start + 730, 3), 1},
      {"Sun user longitude", Make(10, 2, 0, start, start + 730, 3), 1},
      {"Moon high precision radix Saturn", Make(8, 1, 7, start, start + 60, 0.6), 2},
      {"Sun 4th harmonic radix Moon (fast mode)", Make(2, 2, 1, start, start + 365, 3), 1},
      {"Mercury 12th harmonic radix Sun (fast mode)", Make(5, 3, 2, start, start + 365, 3), 1},
      {"Mars helio radix Jupiter (fast mode)", Make(9, 5, 6, start, start + 730, 6), 1},
      {"Sun/Moon transit to transit", Make(1, 1, 2, start, start + 60, 0.6, true), 3},
      {"Sun/Moon right ascension transit to transit", Make(7, 1, 2, start, start + 60, 0.6, true), 3},
      {"Sun/Moon declination transit to transit", Make(6, 1, 2, start, start + 60, 0.6, true), 3},
      {"Mars/Venus heliocentric transit to transit", Make(9, 4, 5, start, start + 1460, 6, true), 2},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    if (c.setup.kind == kTransitUserLongitude) c.setup.userLongitude = 194.033;
    double target = 0;
    const std::vector<TransitHit> hits = Search(c.setup, 2, &target);
    const std::vector<double> reference = ReferenceEvents(c.setup, target, c.setup.step / 10);
    EXPECT_EQ(hits.size(), reference.size());
    double worst = 0;
    for (const TransitHit& h : hits) {
      EXPECT_GE(h.day, c.setup.start);
      EXPECT_LT(h.day, c.setup.end);
      const double arcsec = std::fabs(Quantity(c.setup, target, h.day).arc) * 3600;
      EXPECT_LT(arcsec, c.boundArcsec) << h.day;
      worst = std::max(worst, arcsec);
      // The hit's longitudes (heliocentric for the heliocentric kind) are the bodies' own.
      const bool helio = c.setup.kind == kTransitHeliocentric;
      EXPECT_LT(std::fabs(AngleDiff(h.longitude, Reference(c.setup.transiting, 1, helio, h.day).value)) * 3600,
                c.boundArcsec);
      if (c.setup.transitToTransit) {
        EXPECT_LT(std::fabs(AngleDiff(h.otherLongitude, Reference(c.setup.other, 1, helio, h.day).value)) * 3600,
                  c.boundArcsec);
      }
    }
    std::printf("[ report ] %-45s %3zu events, largest residual %.2f\"\n", c.name, hits.size(), worst);
  }
}

// A dense scan with the reference finds every event the search found and no other, each at the
// found instant to the theories' accuracy as time of the quantity's motion, apart from events
// closer together than one search step (they cancel in the sign test of the stepping). Each
// range starts just before an event, within the first step: the search evaluates its start.
TEST_F(TransitSearch, DenseReferenceScanFindsNoEventTheSearchMissed) {
  const double start = DayOf(2024, 1, 1);
  struct Case {
    const char* name;
    TransitSetup setup;
    double scanStep;  // days
    double boundArcsec;
  } cases[] = {
      {"Moon over radix Sun", Make(1, 1, 2, start, start + 365, 0.6), 0.05, 2},
      {"Moon 7th harmonic over radix Moon", Make(4, 1, 1, start, start + 120, 0.6), 0.02, 2},
      {"Mercury over radix Venus", Make(8, 3, 4, start, start + 730, 3), 0.25, 1},
      {"Mercury over radix Venus (fast mode)", Make(1, 3, 4, start, start + 730, 3), 0.25, 1},
      {"Venus declination over radix Mars", Make(6, 4, 5, start, start + 730, 3), 0.25, 1},
      {"Jupiter over radix Moon (fast mode)", Make(1, 6, 1, start, start + 3650, 10), 0.5, 1},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    SetTransitSearchState(c.setup);
    double target = TransitTarget(c.setup);
    // The range from just before the first event (a third of a step).
    const std::vector<double> first = ReferenceEvents(c.setup, target, c.scanStep);
    ASSERT_FALSE(first.empty());
    c.setup.start = first[0] - c.setup.step / 3;
    c.setup.end = c.setup.start + (c.setup.end - start);
    const std::vector<TransitHit> hits = Search(c.setup, 2, &target);
    const std::vector<double> roots = ReferenceEvents(c.setup, target, c.scanStep);
    // Events closer than one step to each other are the documented misses.
    std::vector<double> expected;
    for (std::size_t i = 0; i < roots.size(); ++i) {
      const bool nearPrevious = i > 0 && roots[i] - roots[i - 1] < c.setup.step;
      const bool nearNext = i + 1 < roots.size() && roots[i + 1] - roots[i] < c.setup.step;
      if (!nearPrevious && !nearNext) expected.push_back(roots[i]);
    }
    ASSERT_FALSE(expected.empty());
    // (The scans' chords place a root to far better than a hundredth of a day.)
    EXPECT_NEAR(expected[0], c.setup.start + c.setup.step / 3, 0.01);
    for (double r : expected) {
      bool found = false;
      for (const TransitHit& h : hits) found = found || std::fabs(h.day - r) < 0.05;
      EXPECT_TRUE(found) << "missed the event near day " << r << " of " << hits.size();
    }
    for (const TransitHit& h : hits) {
      bool real = false;
      for (double r : roots) real = real || std::fabs(h.day - r) < 0.05;
      EXPECT_TRUE(real) << "an event the reference does not have at day " << h.day;
      // At the instant found the reference has the quantity on its target.
      EXPECT_LT(std::fabs(Quantity(c.setup, target, h.day).arc) * 3600, c.boundArcsec) << h.day;
    }
    std::printf("[ report ] %-40s reference %zu events, search %zu\n", c.name, roots.size(), hits.size());
  }
}

// The converse passes mirror the range about the radix; each event found lies in its pass and
// on its target, and the printed dates map back into the range.
TEST_F(TransitSearch, ConversePassesMirrorTheRangeAboutTheRadix) {
  const double r = radixDayNumber, start = DayOf(2024, 1, 1), end = start + 60;
  const TransitSetup setup = Make(1, 1, 2, start, end, 0.6);
  for (int pass = 1; pass <= 3; ++pass) {
    SCOPED_TRACE(pass);
    double s, e;
    TransitPassRange(pass, r, start, end, s, e);
    double target;
    const std::vector<TransitHit> hits = Search(setup, pass, &target);
    // As many events as the reference has in the pass's own range.
    TransitSetup range = setup;
    range.start = s;
    range.end = e;
    EXPECT_EQ(hits.size(), ReferenceEvents(range, target, setup.step / 10).size());
    for (const TransitHit& h : hits) {
      EXPECT_GE(h.day, s);
      EXPECT_LT(h.day, e);
      EXPECT_GE(h.printedDay, start - 1e-6);
      EXPECT_LE(h.printedDay, end + 1e-6);
      EXPECT_LT(std::fabs(Quantity(setup, target, h.day).arc) * 3600, 2.0);
    }
  }
  double s, e;
  TransitPassRange(1, r, start, end, s, e);
  EXPECT_DOUBLE_EQ(s, 2 * r - end);
  EXPECT_DOUBLE_EQ(e, 2 * r - start);
  TransitPassRange(3, r, start, end, s, e);
  EXPECT_DOUBLE_EQ(s, 2 * start - r);
  EXPECT_DOUBLE_EQ(TransitPrintedDay(3, r, s), start);
  EXPECT_DOUBLE_EQ(TransitPrintedDay(1, r, 2 * r - end), end);
}

// A stop between the steps (the stop button or the space key sets abortFlag; Esc sets
// cancelFlag) ends the pass at the next evaluation: no event is reported after it, and the next
// pass starts afresh.
int evaluations = 0;
int stopAfter = 0;
bool* stopFlag = nullptr;
void CountAndStop(double) {
  if (++evaluations == stopAfter) *stopFlag = true;
}

TEST_F(TransitSearch, StopBetweenStepsEndsThePass) {
  const double start = DayOf(2024, 1, 1);
  const TransitSetup setup = Make(1, 1, 2, start, start + 120, 0.6);
  const std::vector<TransitHit> all = Search(setup, 2);
  ASSERT_GE(all.size(), 8u);
  for (bool* flag : {&abortFlag, &cancelFlag}) {
    SCOPED_TRACE(flag == &abortFlag ? "abort" : "cancel");
    abortFlag = false;
    cancelFlag = false;
    evaluations = 0;
    stopAfter = 20;  // some evaluations past the first events
    stopFlag = flag;
    engineClient.searchInstant = CountAndStop;
    std::vector<TransitHit> hits = Search(setup, 2);
    engineClient.searchInstant = nullptr;
    EXPECT_TRUE(*flag);
    ASSERT_LT(hits.size(), all.size());
    for (std::size_t i = 0; i < hits.size(); ++i) EXPECT_DOUBLE_EQ(hits[i].day, all[i].day);
    // The events found before the stop are those of the search without it.
    if (flag == &abortFlag) {
      // The next pass clears the stop of the previous one.
      hits = Search(setup, 2);
      EXPECT_EQ(hits.size(), all.size());
    }
  }
  cancelFlag = false;
  abortFlag = false;
}

// A range that starts before the radix starts at the radix (no transit before birth): the
// converse-1 pass then ends at the radix and the converse-2 pass starts there. A backward range
// and one wholly before the radix are not searched (the command prints "OUT OF RANGE").
TEST_F(TransitSearch, RangesStartAtTheRadix) {
  const double r = radixDayNumber;
  double start = r - 3650;
  ASSERT_TRUE(TransitRangeSearched(start, r + 365, 0.6, r));
  EXPECT_EQ(start, r);
  double s, e;
  TransitPassRange(1, r, start, r + 365, s, e);
  EXPECT_EQ(e, r);
  TransitPassRange(3, r, start, r + 365, s, e);
  EXPECT_EQ(s, r);
  start = r + 100;
  EXPECT_TRUE(TransitRangeSearched(start, r + 200, 3, r));
  EXPECT_EQ(start, r + 100);
  start = r + 200;
  EXPECT_FALSE(TransitRangeSearched(start, r + 100, -3, r));  // backward
  start = r - 900;
  EXPECT_FALSE(TransitRangeSearched(start, r - 300, 3, r));  // wholly before the radix
  start = r + 100;
  EXPECT_FALSE(TransitRangeSearched(start, r + 100, 3, r));  // empty
}

TEST_F(TransitSearch, DefaultStepsByBody) {
  const struct {
    int body;
    double step;
  } cases[] = {{1, 0.6}, {2, 3}, {5, 3}, {6, 10}, {7, 10}, {8, 20}, {10, 20}, {11, 20}, {60, 20}, {93, 3},
               {98, 3}, {99, 1.0 / 3}, {100, 0.01}, {101, 0.01}, {102, 0.01}, {104, 3}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(DefaultTransitStep(c.body), c.step) << c.body;
}

// The instants in start..end (day numbers) at which the reference longitude `value` passes
// `point` or its opposite, by a scan at `step` days (a sign change without the jump at +-90).
template <typename F>
std::size_t ScannedEvents(double start, double end, double step, double point, F value) {
  std::size_t count = 0;
  double previous = Reduce(value(Jd(start)) - point, 180);
  for (double d = start + step; d < end + step; d += step) {
    const double q = Reduce(value(Jd(std::min(d, end))) - point, 180);
    count += previous * q < 0 && std::fabs(previous - q) < 45;
    previous = q;
  }
  return count;
}

// Each body is clamped to its own data: the node and a trans-Neptunian object of 53..92 are
// found after 2018, and the Vertex with its default step finds its daily transits.
TEST_F(TransitSearch, BodiesAreSearchedOverTheirOwnData) {
  const double start = DayOf(2024, 1, 1);
  const std::vector<TransitHit> node = Search(Make(1, 98, 2, start, start + 3650, DefaultTransitStep(98)), 2);
  // The node returns to the radix Sun and its opposite point about every 9.3 years: the events of
  // the reference's mean node (the node of the test set-up) over the range, by a scan at 10 days.
  EXPECT_EQ(node.size(), ScannedEvents(start, start + 3650, 10,
                                       radixTable(kSun, kApparentLongitude), [](double jdUt) {
                                         double x[6];
                                         char err[256];
                                         swe_calc_ut(jdUt, SE_MEAN_NODE, SEFLG_SWIEPH, x, err);
                                         return x[0];
                                       }));
  // A slow body of 53..92 as the transiting body, against the moving Sun: conjunction and
  // opposition every year.
  const std::vector<TransitHit> tno = Search(Make(8, 60, 2, start, start + 3650, DefaultTransitStep(60), true), 2);
  // The reference has no data of these bodies: the events are the sign changes of the engine's
  // own longitudes of the two, taken a day apart (the Sun gains a degree a day on the slow body).
  std::size_t meetings = 0;
  double previous = 0;
  for (double d = start; d < start + 3650 + 1; d += 1) {
    dayNumber = std::min(d, start + 3650);
    ComputeChart(2, 60);
    const double q = Reduce(
        positionTable(60, kApparentLongitude) - positionTable(kSun, kApparentLongitude), 180);
    if (d > start) meetings += previous * q < 0 && std::fabs(previous - q) < 45;
    previous = q;
  }
  EXPECT_EQ(tno.size(), meetings);
  const std::vector<TransitHit> vertex = Search(Make(1, 101, 100, start, start + 5, DefaultTransitStep(101)), 2);
  // Twice a day over the radix Ascendant and its opposite point: the reference's Vertex at the
  // radix place (3.7 degrees west), scanned every 0.002 day (it turns at most a degree in that).
  EXPECT_EQ(vertex.size(),
            ScannedEvents(start, start + 5, 0.002, radixTable(kAscendantBody, kApparentLongitude),
                          [](double jdUt) {
                            double cusps[13], ascmc[10];
                            swe_houses(jdUt, 40.4167, -3.7, 'P', cusps, ascmc);
                            return ascmc[3];
                          }));
  // A body without data over the whole pass finds nothing and ends the pass.
  const std::vector<TransitHit> ceres = Search(Make(1, 93, 2, start, start + 365, 3), 2);
  EXPECT_TRUE(ceres.empty());
  EXPECT_TRUE(abortFlag);
  // Data that cover only part of a range: the pass runs over that part.
  double s = DayOf(2015, 1, 1), e = DayOf(2022, 1, 1);
  const double instant = dayNumber;
  ASSERT_TRUE(ClampToBodyData(93, s, e));
  EXPECT_EQ(dayNumber, instant);  // the instants tried are put back
  EXPECT_DOUBLE_EQ(s, DayOf(2015, 1, 1));
  EXPECT_NEAR(e, 737283.5, 0.002);
}

// The hit line shows the body's own longitude and its arc to the radix body, whatever the
// harmonic: a 4th-harmonic event lies at 0, 90 or 180 degrees from the radix place.
TEST_F(TransitSearch, HitLineShowsTheBodysOwnLongitude) {
  const double start = DayOf(2024, 1, 1);
  TransitSetup setup = Make(2, 1, 2, start, start + 30, 0.6);
  const std::vector<TransitHit> hits = Search(setup, 2);
  ASSERT_GE(hits.size(), 4u);
  scratchText = bodyNames(kMoon);
  for (const TransitHit& h : hits) {
    dayNumber = h.day;
    std::string rest, time;
    FormatTransitHit(setup, h, rest, time);
    const Coordinate moon = Reference(1, 1, false, h.day);
    std::int32_t sign;
    std::string longText, compact;
    FormatZodiac(0, moon.value, 0, sign, longText, compact);
    EXPECT_NE(rest.find(longText), std::string::npos) << rest;
    const double arc = std::fabs(AngleDiff(moon.value, radixTable(kSun, kApparentLongitude)));
    EXPECT_NEAR(std::fabs(Reduce(arc, 90)), 0, 0.02) << rest;
    EXPECT_NE(rest.find(" d.  "), std::string::npos);
  }
}

// The command's loop over FindEventRoot for `setup` over `target`: with the fast planetary mode
// on at every call, or off, the grid then on the fast mode's signs or not.
std::vector<double> PassEvents(const TransitSetup& setup, double target, bool fastMode,
                               bool fastSigns) {
  SetTransitSearchState(setup);
  const int B = setup.transitToTransit ? setup.other : 0;
  std::vector<double> found;
  searchEndDay = setup.end;
  abortFlag = false;
  for (double t = setup.start;;) {
    fastModeFlag = fastMode;
    t = FindEventRoot(t, setup.transiting, B, TransitComponent(setup.kind), setup.step, target,
                      fastSigns);
    if (abortFlag || cancelFlag || t >= setup.end) break;
    found.push_back(t);
  }
  fastModeFlag = false;
  ClearSearchState();
  return found;
}

// The direct pass by the full theory at every evaluation, for any kind (the heliocentric one has
// no full-precision kind of its own). With `target` the searched point instead of the setup's.
std::vector<double> FullTheoryEvents(const TransitSetup& setup, const double* target = nullptr) {
  SetTransitSearchState(setup);
  return PassEvents(setup, target ? *target : TransitTarget(setup), false, false);
}

// The same in the full theory on the fast mode's signs, as the command's pass has it in full
// precision.
std::vector<double> FastSignsEvents(const TransitSetup& setup, double target) {
  return PassEvents(setup, target, false, true);
}

// The same with the fast planetary mode on at every call, as the command's pass has it.
std::vector<double> FastModeEvents(const TransitSetup& setup, double target) {
  return PassEvents(setup, target, true, false);
}

// The searches of `cases` over a century, each over its radix points or beside its second
// transiting body: the fast planetary mode finds the events of the full theory, each at the full
// theory's instant. It only brackets the roots, which the full theory polishes (for Pluto and the
// minor bodies too, whose geocentric places take the fast mode's Earth). Both instants lie within 1e-10 day of the
// same sign change of the full theory and a day number near 730,000 is resolved to 1.2e-10 day;
// the full theory's values at neighbouring instants scatter by up to 4e-11 degree about their
// smooth motion (a body's and its radix point's or partner's), which moves a sign change by up
// to twice that over the rate of the searched quantity.
struct FastModeCase {
  const char* name;
  int kind, transiting;
  std::vector<int> others;  // radix bodies, or the second transiting bodies
  bool transitToTransit;
};
// The events `found` of a search against the full theory's (`full`) of the same set-up.
void ExpectTheSameEvents(const TransitSetup& setup, double target, const std::vector<double>& full,
                         const std::vector<double>& found) {
  ASSERT_FALSE(full.empty());
  ASSERT_EQ(found.size(), full.size());
  const int B = setup.transitToTransit ? setup.other : 0, component = TransitComponent(setup.kind);
  for (std::size_t k = 0; k < full.size(); ++k) {
    if (std::fabs(found[k] - full[k]) <= 3e-10) continue;
    // The rate of the searched quantity, by the full theory over a hundredth of a day.
    SetTransitSearchState(setup);
    abortFlag = false;
    const double d = 0.01;
    const double before =
        EvaluateEventFunction(full[k] - d, setup.transiting, B, component, target);
    const double after = EvaluateEventFunction(full[k] + d, setup.transiting, B, component, target);
    ClearSearchState();
    const double rate = std::fabs(WrapEventAngle(after - before)) / (2 * d);
    ASSERT_GT(rate, 0);
    EXPECT_NEAR(found[k], full[k], 3e-10 + 2 * 2 * 4e-11 / rate)
        << "event " << k << ", rate " << rate;
  }
}

void ExpectTheFullTheorysEvents(const std::vector<FastModeCase>& cases,
                                std::vector<double> (*events)(const TransitSetup&,
                                                              double) = FastModeEvents) {
  const double start = DayOf(1950, 1, 1), end = DayOf(2050, 1, 1);
  for (const FastModeCase& c : cases) {
    for (int other : c.others) {
      SCOPED_TRACE(testing::Message() << c.name << ", other body " << other);
      TransitSetup setup = Make(c.kind, c.transiting, other, start, end,
                                DefaultTransitStep(c.transiting), c.transitToTransit);
      if (c.kind == kTransitHeliocentric) setup.step *= 2;
      SetTransitSearchState(setup);
      const double target = TransitTarget(setup);
      ExpectTheSameEvents(setup, target, FullTheoryEvents(setup), events(setup, target));
    }
  }
}

TEST_F(TransitSearch, FastModeFindsTheFullTheorysEvents) {
  const std::vector<int> radixPoints = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 98, 100, 102};
  ExpectTheFullTheorysEvents({
      {"Mercury over radix points", 1, 3, {2, 5, 9, 100}, false},
      {"Venus over radix points", 1, 4, {1, 3, 102}, false},
      {"Mars over radix points", 1, 5, {2, 4, 6, 8, 98, 100}, false},
      {"Jupiter over radix points", 1, 6, radixPoints, false},
      {"Saturn over radix points", 1, 7, radixPoints, false},
      {"Uranus over radix points", 1, 8, radixPoints, false},
      {"Neptune over radix points", 1, 9, radixPoints, false},
      {"Pluto over radix points", 1, 10, radixPoints, false},
      {"a centaur over radix points", 1, 11, {2, 5, 100}, false},
      {"Mercury over transiting planets", 1, 3, {2, 6}, true},
      {"Venus over transiting planets", 1, 4, {2, 7}, true},
      {"Mars over transiting planets", 1, 5, {2, 6, 10}, true},
      {"Jupiter over transiting planets", 1, 6, {7, 8, 9, 10}, true},
      {"Pluto over the transiting Sun", 1, 10, {2}, true},
  });
}

// The fast mode's geocentric longitude of the Sun..Neptune, as a grid point of the full
// precision's search computes it, stays within FastModeDifference of the full theory's across the
// fast mode's years (every 997 days, apart from the 3.7 days of its measurement); and the two
// differ by more than a tenth of it somewhere, so that the profile is the fast mode's.
TEST_F(TransitSearch, TheFastModesDifferenceBoundsItsLongitudes) {
  for (int body = 2; body <= 9; ++body) {
    SCOPED_TRACE(body);
    TransitSetup setup = Make(kTransitHighPrecision, body, body, 0, 0, 1);
    SetTransitSearchState(setup);
    const InstantProfile fast = FastSignsProfile(body);
    double largest = 0;
    for (double t = 218753.5 + 1; t < 1242160.5 - 1; t += 997) {
      double r;
      const double full = EvaluateEventFunction(t, body, 0, 1, 0, &r);
      const double v = EvaluateEventFunction(t, body, 0, 1, 0, &r, fast);
      largest = std::max(largest, std::fabs(AngleDiff(v, full)));
    }
    EXPECT_LE(largest, FastModeDifference(body));
    EXPECT_GT(largest, 0.1 * FastModeDifference(body));
    ClearSearchState();
  }
}

// In full precision the grid takes the fast mode's value where it lies farther from the sign
// change than the fast mode's difference, and finds the full theory's events of every grid point.
TEST_F(TransitSearch, FullPrecisionOnTheFastModesSignsFindsTheFullTheorysEvents) {
  ExpectTheFullTheorysEvents(
      {
          {"the Sun over radix points", kTransitHighPrecision, 2, {1, 5}, false},
          {"Mercury over radix points", kTransitHighPrecision, 3, {2, 5, 9, 100}, false},
          {"Venus over radix points", kTransitHighPrecision, 4, {1, 3, 102}, false},
          {"Mars over radix points", kTransitHighPrecision, 5, {2, 4, 6, 8, 98, 100}, false},
          {"Jupiter over radix points", kTransitHighPrecision, 6, {3, 10}, false},
          {"Saturn over radix points", kTransitHighPrecision, 7, {2, 7}, false},
          {"Uranus over a radix point", kTransitHighPrecision, 8, {5}, false},
          {"Neptune over a radix point", kTransitHighPrecision, 9, {4}, false},
          {"Mars in the fifth harmonic", kTransitFifth, 5, {2, 6}, false},
          {"Venus over a typed longitude", kTransitUserLongitude, 4, {0}, false},
      },
      FastSignsEvents);
}

// Typed longitudes that put a grid point of the search between the full theory's and the fast
// mode's longitude there, half their difference from each, next to 0 and next to the jump at 180
// degrees: the fast mode's value there has the other sign, and the full theory's decides.
TEST_F(TransitSearch, FullPrecisionTakesTheFullTheoryWhereTheFastModesSignDiffers) {
  // Far from 2000, where the mean elements part from the full theory.
  const double start = DayOf(1301, 1, 1), end = DayOf(1303, 1, 1);
  for (int body : {3, 5, 7}) {
    const double h = DefaultTransitStep(body);
    TransitSetup setup = Make(kTransitUserLongitude, body, 0, start, end, h);
    SetTransitSearchState(setup);
    abortFlag = false;
    // The first grid point from the 40th on where the two differ by more than 5".
    double at = 0, full = 0, difference = 0;
    for (int k = 40; k < 200 && std::fabs(difference) < 5.0 / 3600; ++k) {
      at = start + k * h;
      double r;
      full = EvaluateEventFunction(at, body, 0, 1, 0, &r);
      difference = WrapEventAngle(
          EvaluateEventFunction(at, body, 0, 1, 0, &r, FastSignsProfile(body)) - full);
    }
    ClearSearchState();
    ASSERT_GT(std::fabs(difference), 5.0 / 3600) << body;
    for (double offset : {0.0, 180.0}) {
      SCOPED_TRACE(testing::Message()
                   << "body " << body << ", " << offset << " from the grid point's longitude");
      setup.userLongitude = Norm360(full + 0.5 * difference - offset);
      SetTransitSearchState(setup);
      const std::vector<double> events = FastSignsEvents(setup, setup.userLongitude);
      ExpectTheSameEvents(setup, setup.userLongitude, FullTheoryEvents(setup), events);
    }
  }
}

TEST_F(TransitSearch, HeliocentricFastModeFindsTheFullTheorysEvents) {
  ExpectTheFullTheorysEvents({
      {"heliocentric Mercury over a radix point", 9, 3, {6}, false},
      {"heliocentric Venus over a radix point", 9, 4, {7}, false},
      {"heliocentric Mars over radix points", 9, 5, {3, 10}, false},
      {"heliocentric Jupiter over radix points", 9, 6, {3, 5, 8, 10}, false},
      {"heliocentric Saturn over radix points", 9, 7, {3, 4, 6}, false},
      {"heliocentric Uranus over radix points", 9, 8, {2, 9}, false},
      {"heliocentric Neptune over radix points", 9, 9, {5, 10}, false},
      {"heliocentric Pluto over radix points", 9, 10, {4, 6}, false},
      {"heliocentric Mars over transiting planets", 9, 5, {6, 7}, true},
      {"heliocentric Saturn over transiting Uranus", 9, 7, {8}, true},
  });
}

// Crossings close together about a station: every station (where the reference's rate changes
// sign) of Mercury in 2000..2025, of Venus and Mars in 1950..2050 and of Jupiter..Pluto in
// 2000..2030, each with points short of the station's longitude that the planet passes twice,
// 0.7 to 1.6 steps of the search apart (by the reference's acceleration there). Near a station
// the cubic of a bracket's ends places its root poorly, and Newton's steps from it head for the
// pair's other root. Over a window about the station whose grid points keep their signs in the
// fast mode (the grid shifted by tenths of a step until every grid point lies farther from 0 by
// the full theory than twice the fast mode's difference there and 1e-4 degree, above the 0.06"
// of the nutation's terms that the grid leaves out; pairs too close for any such grid are left
// out), the fast mode finds the full theory's events at its instants, as over a century.
TEST_F(TransitSearch, FastModeFindsBothCrossingsAboutAStation) {
  const struct {
    int body;
    int firstYear, lastYear;
  } bodies[] = {{3, 2000, 2025}, {4, 1950, 2050}, {5, 1950, 2050}, {6, 2000, 2030},
                {7, 2000, 2030}, {8, 2000, 2030}, {9, 2000, 2030}, {10, 2000, 2030}};
  for (const auto& b : bodies) {
    SCOPED_TRACE(b.body);
    std::size_t pairs = 0;
    const double h = DefaultTransitStep(b.body);
    auto rate = [&](double day) {
      double x[6];
      char err[256];
      swe_calc_ut(Jd(day), SweBody(b.body), SEFLG_SWIEPH | SEFLG_SPEED, x, err);
      return x[3];
    };
    const double scan = b.body == 3 ? 1 : 4;
    double a = DayOf(b.firstYear, 1, 1), ra = rate(a);
    for (double t = a + scan; t < DayOf(b.lastYear, 1, 1); t += scan) {
      const double rt = rate(t);
      if (ra * rt < 0) {
        double lo = a, hi = t;
        while (hi - lo > 1e-5) {
          const double m = 0.5 * (lo + hi);
          ((rate(m) < 0) == (ra < 0) ? lo : hi) = m;
        }
        const double station = 0.5 * (lo + hi);
        const double longitude = Reference(b.body, 1, false, station).value;
        const double acceleration = std::fabs(rate(station + 0.5) - rate(station - 0.5));
        // The side of the station's longitude that the planet reaches on both sides of it.
        const double side = ra > 0 ? -1 : 1;
        for (double apart : {0.7, 0.9, 1.2, 1.6}) {
          SCOPED_TRACE(testing::Message()
                       << "station at day " << station << ", pair " << apart << " steps apart");
          const double half = 0.5 * apart * h;
          const double target = Norm360(longitude + side * 0.5 * acceleration * half * half);
          TransitSetup setup = Make(kTransitConjunction, b.body, 2, 0, 0, h);
          SetTransitSearchState(setup);
          abortFlag = false;
          bool agree = false;
          for (int shift = 0; shift < 10 && !agree; ++shift) {
            setup.start = station - half - 2 * h + 0.1 * shift * h;
            setup.end = setup.start + 2 * half + 4 * h;
            agree = true;
            for (double g = setup.start; g < setup.end + h && agree; g += h) {
              const double x = std::min(g, setup.end);
              fastModeFlag = true;
              const double fast = EvaluateEventFunction(x, b.body, 0, 1, target);
              fastModeFlag = false;
              const double full = EvaluateEventFunction(x, b.body, 0, 1, target);
              agree = std::fabs(full) > 2 * std::fabs(fast - full) + 1e-4;
            }
          }
          if (!agree) continue;
          const std::vector<double> full = FullTheoryEvents(setup, &target);
          const std::vector<double> fast = FastModeEvents(setup, target);
          pairs += full.size() == 2;
          ASSERT_EQ(fast.size(), full.size());
          for (std::size_t k = 0; k < full.size(); ++k)
            EXPECT_NEAR(fast[k], full[k], 3e-10 + 2 * 2 * 4e-11 / std::fabs(rate(full[k])))
                << "event " << k;
        }
      }
      a = t;
      ra = rt;
    }
    EXPECT_GT(pairs, 0u) << "no pair of crossings compared";
  }
}

// The instants in start..end at which the reference's geocentric longitude of a body passes a
// point or its opposite, by a scan at `scan` days and bisection to 1e-9 day, with the rate there.
struct ReferenceCrossing {
  double day, rate;
};
std::vector<ReferenceCrossing> ReferenceCrossings(int body, double point, double start, double end,
                                                  double scan) {
  auto off = [&](double day) { return Reduce(Reference(body, 1, false, day).value - point, 180); };
  std::vector<ReferenceCrossing> found;
  double a = start, fa = off(a);
  for (double b = start + scan; b < end + scan; b += scan) {
    const double fb = off(std::min(b, end));
    if (fa * fb < 0 && std::fabs(fa - fb) < 45) {
      double lo = a, hi = std::min(b, end), flo = fa;
      while (hi - lo > 1e-9) {
        const double m = 0.5 * (lo + hi), fm = off(m);
        if ((fm < 0) == (flo < 0)) {
          lo = m;
          flo = fm;
        } else {
          hi = m;
        }
      }
      found.push_back({0.5 * (lo + hi), Reference(body, 1, false, 0.5 * (lo + hi)).rate});
    }
    a = b;
    fa = fb;
  }
  return found;
}

// The worked examples of two charts of Cape Town. Mercury over the radix Sun of 21 October 1950,
// 2h57m07s UT, in 2024..2025: its crossings of 31 March and 3 April 2024 lie 2.2 days apart, less
// than a step, about the station of 1 April 0.07 degree past the point. Pluto over the radix Sun
// of 5 January 1950, 12h UT, in 2012..2020, slow near its stations. The fast mode (kind 1) and
// the full precision (kind 8) list the events of the reference, each at the reference's instant
// within what the positions allow: the engine's longitudes of the planets and of Pluto and the
// radix Sun each within 1" of the reference's over these years, 2" of the searched quantity
// over its rate.
TEST_F(TransitSearch, WorkedExamplesListTheReferencesEvents) {
  const double capeTownLatitude = -(33 + 54 / 60.0), capeTownLongitude = -(18 + 24 / 60.0);
  const struct {
    const char* name;
    double radix;
    int body;
    double start, end, scan;
    std::size_t events;
  } cases[] = {
      {"Mercury over the radix Sun", DayOf(1950, 10, 21) + (2 + 57 / 60.0 + 7 / 3600.0) / 24, 3,
       DayOf(2024, 1, 1), DayOf(2026, 1, 1), 0.25, 6},
      {"Pluto over the radix Sun", DayOf(1950, 1, 5.5), 10, DayOf(2012, 1, 1), DayOf(2020, 1, 1), 2,
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTestRadix(c.radix, capeTownLatitude, capeTownLongitude);
    menuCommand = kTransitCommand;
    const double point = Reference(2, 1, false, c.radix).value;
    const std::vector<ReferenceCrossing> reference =
        ReferenceCrossings(c.body, point, c.start, c.end, c.scan);
    ASSERT_EQ(reference.size(), c.events);
    std::vector<TransitHit> fullPrecision;
    for (int kind : {kTransitHighPrecision, kTransitConjunction}) {
      SCOPED_TRACE(kind);
      const std::vector<TransitHit> hits =
          Search(Make(kind, c.body, 2, c.start, c.end, DefaultTransitStep(c.body)), 2);
      ASSERT_EQ(hits.size(), reference.size());
      for (std::size_t k = 0; k < hits.size(); ++k) {
        EXPECT_NEAR(hits[k].day, reference[k].day, 2.0 / 3600 / std::fabs(reference[k].rate))
            << "event " << k;
        // The fast mode at the full theory's instant, as in the searches over a century.
        if (kind == kTransitConjunction)
          EXPECT_NEAR(hits[k].day, fullPrecision[k].day,
                      3e-10 + 2 * 2 * 4e-11 / std::fabs(reference[k].rate))
              << "event " << k;
      }
      fullPrecision = hits;
    }
  }
  StoreTestRadix();
}

}  // namespace
