// The primary directions of the ten bodies, the node and the angles under every aspect of the
// limiting question (a span of 100 years under key 1: arcs below 100 degrees), and the speculum's
// values of 45 bodies, beside the Swiss Ephemeris doing the same work by its house positions
// (swe_house_pos) and its horizontal coordinates (swe_azalt): the same arcs found by a secant
// search of the RAMC, the same mundo longitudes by a secant search along the ecliptic. The
// program's chart is the radix of 5 March 1990 at Madrid. The run prints the largest difference
// of what both found and checks it ("check NAME ok|FAILED"; a failure ends the run with exit code
// 1), then one line per comparison: "compare NAME PROGRAM_US PEER_US RATIO".

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/bench_support.h"
#include "engine/angles.h"
#include "engine/body_count.h"
#include "engine/chart.h"
#include "engine/state.h"
#include "interaction/chart_state.h"
#include "output/state.h"
#include "platform/platform.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"
#include "chart/mundane_positions.h"
#include "techniques/primary_directions.h"
#include "techniques/mundane_listing.h"
#include "tests/support/chart_setup.h"

namespace {

using namespace tavix;

constexpr double kRadixJd = 2447955.5 + (9 + 5 / 60.0 + 30 / 3600.0) / 24;
constexpr double kLatitude = 40 + 25 / 60.0, kWestLongitude = 3 + 42 / 60.0;

double Wrap(double a) { return SignedAngle(a); }

// The work of the directions as the peer does it: each promissor's ecliptic place, its target
// mundane position and the arc's start, from the program's list.
struct PeerDirection {
  double lon, lat, target, start;
};
std::vector<PeerDirection> peerDirections;
std::vector<double> programArcs;
double radixRamc = 0, obliquity = 0;

double HousePosition(double armc, double lon, double lat) {
  double xpin[2] = {lon, lat};
  char err[256];
  return 30 * (swe_house_pos(armc, kLatitude, obliquity, 'P', xpin, err) - 1);
}

// How far the peer's roots may lie from the program's, degrees: its secants stop within 0.0001
// degree of house position, which moves by at least 0.6 degree for a degree of RAMC or of
// ecliptic longitude at Madrid (the semi-arcs of declinations within 28 degrees at latitude 40.4
// lie within 63..117 degrees, 90 degrees of house position each); the program's own iterations
// end far closer.
constexpr double kSecantBound = 0.0001 / 0.6;

// The root of f (a difference of positions, degrees) by secants from a, to 0.0001 degree.
template <typename F>
double Secant(F f, double a) {
  double fa = f(a);
  double b = a + fa, fb = f(b);
  for (int k = 0; k < 60 && std::fabs(fb) >= 0.0001; ++k) {
    const double next = fb == fa ? b + fb : b - fb * (b - a) / (fb - fa);
    a = b;
    fa = fb;
    b = next;
    fb = f(b);
  }
  return b;
}

// The arc at which the promissor's Placidus position is the target.
double PeerArc(const PeerDirection& d) {
  return Wrap(Secant(
      [&](double arc) { return Wrap(HousePosition(swe_degnorm(radixRamc + arc), d.lon, d.lat) - d.target); }, d.start));
}

void ProgramDirections100Years(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CollectDirections(10, 6, 100));
}

void PeerDirections100Years(benchmark::State& state) {
  for (auto _ : state) {
    double last = 0;
    for (const PeerDirection& d : peerDirections) last = PeerArc(d);
    benchmark::DoNotOptimize(last);
  }
}

// The speculum's values of 45 bodies: semi-arcs, poles, horizontal coordinates, mundane
// position and mundo longitude.
struct PeerBody {
  double lon, lat, ra, dec;
};
std::vector<int> speculumBodies;
std::vector<PeerBody> peerBodies;
std::vector<double> programMundo;

void ProgramSpeculum45(benchmark::State& state) {
  for (auto _ : state) {
    double sum = 0;
    for (int b : speculumBodies) {
      double azimuth, altitude, mundane, mundo;
      SpeculumRow(positionTable(b, kRightAscension), positionTable(b, kDeclination), b);
      EquatorialToHorizontal(positionTable(b, kRightAscension), positionTable(b, kDeclination),
                             azimuth, altitude);
      SpeculumValues(b, mundane, mundo);
      sum += mundo + azimuth;
    }
    benchmark::DoNotOptimize(sum);
  }
}

// The ecliptic degree whose Placidus position is that of the body.
double PeerMundo(const PeerBody& p) {
  const double target = HousePosition(radixRamc, p.lon, p.lat);
  return swe_degnorm(
      Secant([&](double x) { return Wrap(target - HousePosition(radixRamc, swe_degnorm(x), 0)); }, p.lon));
}

void PeerSpeculum45(benchmark::State& state) {
  double geopos[3] = {-kWestLongitude, kLatitude, 0};
  for (auto _ : state) {
    double sum = 0;
    for (const PeerBody& p : peerBodies) {
      double xin[3] = {p.ra, p.dec, 1}, xaz[3];
      swe_azalt(kRadixJd, SE_EQU2HOR, geopos, 0, 10, xin, xaz);
      sum += PeerMundo(p) + xaz[0];
    }
    benchmark::DoNotOptimize(sum);
  }
}

void SetUp() {
  bench::SetUpEngine(kLatitude, kWestLongitude);
  centaursFlag = true;
  namedOnlyFlag = true;
  maxBodyCount = 96;
  for (int b = 1; b <= kLastBody; ++b) bodySelected.Set(b);
  houseMenuCommand = 68;
  dayNumber = kRadixJd - 1721089;
  tavix::support::StoreComputedRadix(45);
  radixRamc = ramc;
  obliquity = chartConstants(kTrueObliquity);
  // The program's directions once, for the peer's work and the comparison.
  const int n = CollectDirections(10, 6, 100);
  for (int e = 1; e <= n; ++e) {
    const Direction& d = directionsFound[e];
    if (!d.converged) continue;
    peerDirections.push_back(
        {positionTable(d.promissor, kApparentLongitude),
         positionTable(d.promissor, kEclipticLatitude), d.target,
         Wrap(HousePosition(radixRamc, positionTable(d.promissor, kApparentLongitude),
                            positionTable(d.promissor, kEclipticLatitude)) -
              d.target)});
    programArcs.push_back(d.arc);
  }
  for (int b = 1; b <= bodyCount; ++b) {
    if (unavailableBodies.Test(b)) continue;
    speculumBodies.push_back(b);
    peerBodies.push_back({positionTable(b, kApparentLongitude), positionTable(b, kEclipticLatitude),
                          positionTable(b, kRightAscension), positionTable(b, kDeclination)});
    double mundane, mundo;
    SpeculumValues(b, mundane, mundo);
    programMundo.push_back(mundo);
  }
  // What both found.
  double worstArc = 0, worstMundo = 0;
  for (std::size_t i = 0; i < peerDirections.size(); ++i)
    worstArc = std::max(worstArc, std::fabs(Wrap(PeerArc(peerDirections[i]) - programArcs[i])));
  for (std::size_t i = 0; i < peerBodies.size(); ++i)
    worstMundo = std::max(worstMundo, std::fabs(Wrap(PeerMundo(peerBodies[i]) - programMundo[i])));
  std::printf("directions %zu, largest difference of the arcs %.6f degree\n", peerDirections.size(), worstArc);
  std::printf("speculum bodies %zu, largest difference of the mundo longitudes %.6f degree\n", peerBodies.size(),
              worstMundo);
  bench::Check(!peerDirections.empty() && peerDirections.size() == programArcs.size() &&
                   worstArc <= kSecantBound,
               "directions100y");
  bench::Check(peerBodies.size() == 45 && worstMundo <= kSecantBound, "speculum45");
}

}  // namespace

BENCHMARK(ProgramDirections100Years)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerDirections100Years)->Unit(benchmark::kMillisecond);
BENCHMARK(ProgramSpeculum45)->Unit(benchmark::kMicrosecond);
BENCHMARK(PeerSpeculum45)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  if (!platform::Initialise(argc, argv)) return 1;
  std::vector<char*> args = {argv[0]};
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char repetitions[] = "--benchmark_repetitions=5";
  args.push_back(interleave);
  args.push_back(repetitions);
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  SetUp();
  bench::CompareReporter reporter({{"directions100y", "ProgramDirections100Years", "PeerDirections100Years"},
                                   {"speculum45", "ProgramSpeculum45", "PeerSpeculum45"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return bench::ChecksPassed() ? 0 : 1;
}
