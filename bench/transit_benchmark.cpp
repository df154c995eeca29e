// The transit search as the command runs it: one radix point (each body over its own radix
// longitude, conjunction and opposition; Pluto, which never meets its own in these ranges, over
// the radix Sun), the three passes of the command (the direct range
// 1 January 2000 .. 1 January 2050, its mirror about the radix and its converse-2 image), the
// command's default steps and its fast planetary mode, by the command's own pass loop. Beside it
// the Swiss Ephemeris finding the same events by its best method: swe_mooncross_ut and
// swe_solcross_ut for the Moon and the Sun, and for the planets its positions (with their speed)
// in the same grid and refinement as the program. A full-precision case (the command's "high
// precision longitude": no fast mode, the full theory's events, its grid points on the fast mode's
// values where their signs are the full theory's) stands beside the fast mode for Mars.
//
// Before the timings, the events found by both are compared in dynamical time (each side with its
// own delta-T): one "found" line per search with the counts, the largest difference and the
// largest arc that it makes at the body's rate; and the fast mode's events with those of the full
// theory at every evaluation (the command's "high precision longitude"), a "fast" line. The
// program must find the reference's events, each within the arc that its positions allow, and
// the fast mode the full theory's at its instants; otherwise the benchmark says which search
// failed and ends with exit code 1 before timing anything. The run ends with one line per search:
// "compare NAME PROGRAM_US PEER_US RATIO". A line before them names the vectors the program's
// series take on this processor. The program's data files are read from the folder of this
// program.

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/angles.h"
#include "engine/chart.h"
#include "engine/event_search.h"
#include "engine/root_finder.h"
#include "engine/series_cache.h"
#include "engine/state.h"
#include "engine/time_scales.h"
#include "interaction/chart_state.h"
#include "tables/menu_commands.h"
#include "tables/tables.h"
#include "techniques/transit_search.h"

namespace {

using namespace tavix;

constexpr double kJdOffset = 1721089.0;
// 5 March 1990, 9h05m30s UT, Madrid; the direct range 1 January 2000 .. 1 January 2050.
constexpr double kRadixDay = 726866.878819;
constexpr double kStart = 730455.5, kEnd = 730455.5 + 18263.0;
const int kSweBodies[] = {0, SE_MOON, SE_SUN, SE_MERCURY, SE_VENUS, SE_MARS, SE_JUPITER, SE_SATURN, SE_URANUS,
                          SE_NEPTUNE, SE_PLUTO};
const char* const kNames[] = {"",        "moon",   "sun",    "mercury", "venus", "mars",
                              "jupiter", "saturn", "uranus", "neptune", "pluto"};

void SetUpProgram() {
  bench::SetUpEngine(40.4167, 3.7);
  chartClearedFlag = false;
  dayNumber = kRadixDay;
  chartKind = kOtherChart;
  harmonicFactor = 1;
  ComputeChart(2, 10);
  StoreRadix();
}

// The radix point of a transiting body: its own, Pluto's the Sun's.
int RadixBody(int body) { return body == 10 ? 2 : body; }

// The program: the command's three passes of the body over its radix point.
std::vector<double> ProgramSearch(int body, int kind) {
  TransitSetup setup;
  setup.kind = kind;
  setup.transiting = body;
  setup.other = RadixBody(body);
  setup.start = kStart;
  setup.end = kEnd;
  setup.step = DefaultTransitStep(body);
  menuCommand = kTransitCommand;
  SetTransitSearchState(setup);
  const double target = TransitTarget(setup);
  std::vector<double> found;
  for (int pass = 1; pass <= 3; ++pass)
    RunTransitPass(setup, pass, target, [&](const TransitHit& h) { found.push_back(h.day); });
  fastModeFlag = false;
  ClearSearchState();
  menuCommand = 0;
  abortFlag = false;
  return found;
}

double RadixPoint(int body) {
  return Norm360(radixTable(body, kApparentLongitude) + radixZodiacOffset);
}

void PassRange(int pass, double& s, double& e) { TransitPassRange(pass, kRadixDay, kStart, kEnd, s, e); }

// The Swiss Ephemeris: the crossings of the point and of its opposite by its crossing functions.
std::vector<double> PeerCrossings(int body) {
  const double x = RadixPoint(body);
  std::vector<double> found;
  char err[256];
  for (int pass = 1; pass <= 3; ++pass) {
    double s, e;
    PassRange(pass, s, e);
    for (double point : {x, Norm360(x + 180)}) {
      double jd = s + kJdOffset;
      for (;;) {
        jd = body == 1 ? swe_mooncross_ut(point, jd, SEFLG_SWIEPH, err) : swe_solcross_ut(point, jd, SEFLG_SWIEPH, err);
        if (jd < 0 || jd >= e + kJdOffset) break;
        found.push_back(jd - kJdOffset);
        jd += body == 1 ? 1.0 : 10.0;
      }
    }
  }
  return found;
}

// The Swiss Ephemeris for a planet: its apparent longitude and speed in the program's grid and
// refinement (the same steps, the same skipping of grid points by the body's speed bounds and
// guesses of the grid point before a sign change, the same Newton and chord steps), without the
// light's deflection by the Sun, which the program's apparent places leave out.
std::vector<double> PeerGridSearch(int body) {
  const double x = RadixPoint(RadixBody(body));
  const double h = DefaultTransitStep(body);
  std::vector<double> found;
  auto F = [&](double t, double& rate) {
    double r[6];
    char err[256];
    swe_calc_ut(t + kJdOffset, kSweBodies[body], SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_NOGDEFL, r,
                err);
    rate = r[3];
    return WrapEventAngle(r[0] - x);
  };
  const RootFinderBounds bounds = TransitQuantityBounds(1, body, 0, 1.0);
  for (int pass = 1; pass <= 3; ++pass) {
    double s, e;
    PassRange(pass, s, e);
    EventRootFinder search(F, h, e, bounds);
    double t = s;
    while (search.Next(t, t) == EventRootFinder::kEvent) found.push_back(t);
  }
  return found;
}

std::vector<double> PeerSearch(int body) { return body <= 2 ? PeerCrossings(body) : PeerGridSearch(body); }

// Dynamical time of a found instant (UT day number): the program's by its delta-T, the peer's by
// the reference's.
double ProgramTt(double day) {
  dayNumber = day;
  SetUpInstant();
  return day + chartConstants(kDeltaT);
}
double PeerTt(double day) {
  char err[256];
  return day + swe_deltat_ex(day + kJdOffset, SEFLG_SWIEPH, err);
}

// The largest arc between a found event and the reference's, in arcseconds: the difference of
// the instants times the body's rate there. The engine's Sun and planets (VSOP87) and the
// outer planets' table agree with the reference to 1" over 1800..2200, and the truncated lunar
// series to 2" (the program's reference tests); the passes of these searches lie in 1930..2110.
double ArcBound(int body) { return body == 1 ? 2.0 : 1.0; }

// The events of both, matched in dynamical time: counts, the largest difference (seconds) and the
// largest arc it makes at the body's rate. TRUE when every event of each has its match, within
// the body's arc.
bool CompareFound(const char* name, int body, std::vector<double> ours, std::vector<double> peer) {
  for (double& t : ours) t = ProgramTt(t);
  for (double& t : peer) t = PeerTt(t);
  std::sort(ours.begin(), ours.end());
  std::sort(peer.begin(), peer.end());
  std::size_t matched = 0, j = 0;
  double worst = 0, worstArc = 0;
  for (double t : ours) {
    while (j < peer.size() && peer[j] < t - 0.01) ++j;
    if (j < peer.size() && std::fabs(peer[j] - t) < 0.01) {
      ++matched;
      double r[6];
      char err[256];
      swe_calc(peer[j] + kJdOffset, kSweBodies[body], SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_NOGDEFL, r,
               err);
      worst = std::max(worst, std::fabs(peer[j] - t) * 86400);
      worstArc = std::max(worstArc, std::fabs(peer[j] - t) * std::fabs(r[3]) * 3600);
      ++j;
    }
  }
  const bool same = matched == ours.size() && matched == peer.size() && worstArc <= ArcBound(body);
  std::printf(
      "found %s program %zu peer %zu matched %zu largest_difference_s %.2f largest_arc_arcsec %.3f "
      "bound %.1f%s\n",
      name, ours.size(), peer.size(), matched, worst, worstArc, ArcBound(body),
      same ? "" : " FAILED");
  return same;
}

// The fast mode's events against the full theory's: the same events, each within what the two
// refinements leave (both within 1e-10 day of the full theory's sign change, the day number
// resolved to 1.2e-10 day, the values' scatter of 4e-11 degree at neighbouring instants, twice
// over the rate). TRUE when they agree.
bool CompareFastMode(const char* name, int body, const std::vector<double>& fast,
                     const std::vector<double>& full) {
  bool same = fast.size() == full.size();
  double worst = 0;
  for (std::size_t k = 0; same && k < full.size(); ++k) {
    double r[6];
    char err[256];
    swe_calc_ut(full[k] + kJdOffset, kSweBodies[body], SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_NOGDEFL,
                r, err);
    const double bound = 3e-10 + 2 * 2 * 4e-11 / std::fabs(r[3]);
    worst = std::max(worst, std::fabs(fast[k] - full[k]) * 86400);
    same = std::fabs(fast[k] - full[k]) <= bound;
  }
  std::printf("fast %s program %zu full_theory %zu largest_difference_s %.2g%s\n", name,
              fast.size(), full.size(), worst, same ? "" : " FAILED");
  return same;
}

// Each round from no segment of the series at all, as the first search after start-up.
void BM_Program(benchmark::State& state, int body, int kind) {
  std::size_t events = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ReleaseSeriesSegments();
    state.ResumeTiming();
    events = ProgramSearch(body, kind).size();
  }
  state.counters["events"] = static_cast<double>(events);
}

void BM_Peer(benchmark::State& state, int body) {
  std::size_t events = 0;
  for (auto _ : state) events = PeerSearch(body).size();
  state.counters["events"] = static_cast<double>(events);
}

}  // namespace

int main(int argc, char** argv) {
  SetUpProgram();
  bench::PrintSeriesVectors();
  std::vector<bench::CompareReporter::Pair> comparisons;
  bool same = true;
  for (int body = 1; body <= 10; ++body) {
    const std::string name = std::string("search_") + kNames[body];
    const std::vector<double> fast = ProgramSearch(body, kTransitConjunction);
    same = CompareFound(name.c_str(), body, fast, PeerSearch(body)) && same;
    same = CompareFastMode(name.c_str(), body, fast, ProgramSearch(body, kTransitHighPrecision)) &&
           same;
    benchmark::RegisterBenchmark((name + "/program").c_str(), BM_Program, body, kTransitConjunction)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark((name + "/peer").c_str(), BM_Peer, body)->Unit(benchmark::kMillisecond)->Iterations(1);
    comparisons.push_back({name, name + "/program", name + "/peer"});
  }
  // Mars with the full theory at every evaluation.
  same = CompareFound("search_mars_full_precision", 5, ProgramSearch(5, kTransitHighPrecision),
                      PeerSearch(5)) &&
         same;
  if (!same) {
    std::printf("the program's events are not the reference's or the full theory's: no timing\n");
    return 1;
  }
  benchmark::RegisterBenchmark("search_mars_full_precision/program", BM_Program, 5, kTransitHighPrecision)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  comparisons.push_back({"search_mars_full_precision", "search_mars_full_precision/program", "search_mars/peer"});
  bench::CompareReporter reporter(comparisons);
  return bench::RunInterleaved(argc, argv, 5, nullptr, reporter);
}
