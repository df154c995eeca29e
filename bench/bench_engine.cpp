// Time of a chart: the 18 bodies the Swiss Ephemeris files also hold, computed by the engine
// and by the Swiss Ephemeris at the same instants (a different one at every call); a full chart of
// 96 bodies; single bodies as a search asks for them, beside the Swiss Ephemeris computing the
// same body; and the planetary series sum at each vector width the processor has. The coordinate
// file of the centaurs stays open over the run, as over a command. The run ends with one line per
// comparison: "compare NAME PROGRAM_US PEER_US RATIO". Before the timings the places of the chart
// are checked against the reference's ("check places ok|FAILED"; a failure ends the run with exit
// code 1). The program's data files are read from the folder of this program.

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "engine/chart.h"
#include "engine/coordinate_tables.h"
#include "engine/series_sums.h"
#include "engine/state.h"
#include "tables/tables.h"

namespace {

using namespace tavix;

void SetUpProgram() { bench::SetUpEngine(48.85, -2.35); }

// Instants spread over 1990..2010, a different one at every call, so that no cache helps.
double Instant(long i) { return 726832.0 + (i % 7300) * 1.0007; }

void BM_Engine18Bodies(benchmark::State& state) {
  long i = 0;
  OpenDataChannel(5);
  for (auto _ : state) {
    dayNumber = Instant(i++);
    centaursFlag = false;
    ComputeChart(2, 10);    // the Sun, the Moon with node and apogee, Mercury..Pluto
    ComputeBodies(11, 12);  // Chiron, Pholus
    ComputeBodies(93, 96);  // Ceres..Vesta
    benchmark::DoNotOptimize(positionTable(kVesta, kApparentLongitude));
  }
  CloseDataChannel(5);
  if (!DataChannelFilePresent(5)) state.SetLabel("without long.fle: 16 bodies");
}

void BM_SwissEphemeris18Bodies(benchmark::State& state) {
  const int bodies[] = {SE_SUN,     SE_MOON,   SE_MERCURY,   SE_VENUS,     SE_MARS,   SE_JUPITER,
                        SE_SATURN,  SE_URANUS, SE_NEPTUNE,   SE_PLUTO,     SE_MEAN_NODE,
                        SE_MEAN_APOG, SE_CHIRON, SE_PHOLUS,  SE_CERES,     SE_PALLAS, SE_JUNO,
                        SE_VESTA};
  long i = 0;
  double x[6];
  char err[256];
  for (auto _ : state) {
    const double jd = Instant(i++) + 1721089.0;
    for (int b : bodies) swe_calc_ut(jd, b, SEFLG_SWIEPH | SEFLG_SPEED, x, err);
    benchmark::DoNotOptimize(x[0]);
  }
}

void BM_EngineFullChart96(benchmark::State& state) {
  long i = 0;
  for (auto _ : state) {
    dayNumber = Instant(i++);
    centaursFlag = true;
    ComputeChart(2, 96);
    benchmark::DoNotOptimize(positionTable(kVesta, kApparentLongitude));
  }
  state.SetLabel("bodyCount " + std::to_string(bodyCount));
}

// One body at a new instant, the way a search over days asks for it: the instant, the Earth and
// the body.
void BM_EngineBody(benchmark::State& state) {
  long i = 0;
  const int body = static_cast<int>(state.range(0));
  menuCommand = 0;
  OpenEphemerisChannels(true);
  for (auto _ : state) {
    dayNumber = Instant(i++);
    int b = body;
    ComputeBody(b);
    benchmark::DoNotOptimize(positionTable(body, kApparentLongitude));
  }
  OpenEphemerisChannels(false);
  state.SetLabel(bodyNames(body));
}

// The same body by the Swiss Ephemeris at a new instant at every call.
void BM_SwissEphemerisBody(benchmark::State& state) {
  long i = 0;
  const int body = static_cast<int>(state.range(0));
  const int swe = body == 1 ? SE_MOON : SE_MERCURY;
  double x[6];
  char err[256];
  for (auto _ : state) {
    swe_calc_ut(Instant(i++) + 1721089.0, swe, SEFLG_SWIEPH | SEFLG_SPEED, x, err);
    benchmark::DoNotOptimize(x[0]);
  }
}

// The terms of all the series of Mars (7,073), summed at a new time argument at every call.
void BM_CosineSeries(benchmark::State& state) {
  const auto lanes = static_cast<SeriesLanes>(state.range(0));
  if (!SeriesLanesAvailable(lanes)) {
    state.SkipWithError("not on this processor");
    return;
  }
  const double* terms = vsop87Coefficients.data() + 3 * vsop87Index(5, 1, 1) - 2;
  int count = 0;
  for (int c = 1; c <= 3; ++c)
    for (int j = 2; j <= 7; ++j) count += vsop87Index(5, c, j);
  long i = 0;
  for (auto _ : state) {
    double S, D;
    SumCosineSeriesWith(lanes, terms, count, 0.01 * static_cast<double>(i++ % 100), S, D);
    benchmark::DoNotOptimize(S);
    benchmark::DoNotOptimize(D);
  }
  state.SetItemsProcessed(state.iterations() * count);
  const char* names[] = {"8 lanes", "4 lanes", "2 lanes"};
  state.SetLabel(names[state.range(0)]);
}

BENCHMARK(BM_Engine18Bodies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwissEphemeris18Bodies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFullChart96)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineBody)->Arg(1)->Arg(3)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwissEphemerisBody)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CosineSeries)
    ->Arg(static_cast<int>(SeriesLanes::Eight))
    ->Arg(static_cast<int>(SeriesLanes::Four))
    ->Arg(static_cast<int>(SeriesLanes::Two))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// The places the engine computes at the instants the chart benchmarks take (every 37th), against
// the reference's.
void CheckPlaces() {
  double worst = 0;
  for (long i = 0; i < 7300; i += 37) {
    dayNumber = Instant(i);
    ComputeChart(2, 10);
    worst = std::max(worst, bench::LargestPlaceDifference());
  }
  std::printf("places of the Moon, the Sun and Mercury..Pluto: largest difference %.3f\"\n", worst);
  bench::Check(worst <= bench::kPlaceAccuracy, "places");
}

int main(int argc, char** argv) {
  SetUpProgram();
  CheckPlaces();
  bench::CompareReporter reporter({{"bodies18", "BM_Engine18Bodies", "BM_SwissEphemeris18Bodies"},
                                   {"moon", "BM_EngineBody/1", "BM_SwissEphemerisBody/1"},
                                   {"mercury", "BM_EngineBody/3", "BM_SwissEphemerisBody/3"}});
  return bench::RunInterleaved(argc, argv, 5, nullptr, reporter);
}
