// The solar returns of 100 years of one radix: the program's search (a Newton step from the
// birthday, then steps until the change is below 1e-8 day) beside the Swiss Ephemeris finding the
// same crossings with its own function. Before the timings the returns of both are checked
// against each other ("check solar_returns ok|FAILED"; a failure ends the run with exit code 1).
// The run ends with the line "compare solar_returns ...".

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "bench/bench_support.h"

#include "engine/chart.h"
#include "engine/state.h"
#include "engine/time_scales.h"
#include "platform/platform.h"
#include "interaction/chart_state.h"
#include "shell/startup.h"
#include "output/state.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "techniques/solar_return.h"

namespace {

using namespace tavix;

// The radix: 5 March 1990 9h05m30s UT at Madrid.
constexpr double kRadixDay = 2447955.5 + (9 + 5 / 60.0 + 30 / 3600.0) / 24 - 1721089.0;

void SetUpProgram() {
  // The program's tables as start-up makes them, then the engine's set-up of every benchmark.
  AllocateTables();
  bench::SetUpEngine(40.4167, 3.7);
  centaursFlag = false;
  dayNumber = kRadixDay;
  ComputeChart(2, 10);
  ComputeAngles();
  StoreRadix();
  chartClearedFlag = false;
}

void BM_SolarReturns100Years(benchmark::State& state) {
  const double target = radixTable(kSun, kApparentLongitude);
  for (auto _ : state) {
    double last = 0;
    for (int year = 1991; year <= 2090; ++year)
      last = RefineSolarReturn(ReturnFirstGuess(year, 1, false, target, 1), target, 1, 0);
    benchmark::DoNotOptimize(last);
  }
}

void BM_SwissEphemerisSolarReturns100Years(benchmark::State& state) {
  const double target = radixTable(kSun, kApparentLongitude);
  char err[256];
  for (auto _ : state) {
    double jd = kRadixDay + 1721089.0 + 1;
    for (int year = 1991; year <= 2090; ++year) jd = swe_solcross_ut(target, jd + 1, SEFLG_SWIEPH, err);
    benchmark::DoNotOptimize(jd);
  }
}

// The returns of both in dynamical time, each by its own delta-T: the same hundred, each within
// the time the Sun takes for 1" (the engine's accuracy of its place) at its slowest, 0.953 degree
// a day: 25.2 s.
void CheckReturns() {
  const double target = radixTable(kSun, kApparentLongitude);
  char err[256];
  double jd = kRadixDay + 1721089.0 + 1, worst = 0;
  int found = 0;
  for (int year = 1991; year <= 2090; ++year) {
    const double ours =
        RefineSolarReturn(ReturnFirstGuess(year, 1, false, target, 1), target, 1, 0);
    dayNumber = ours;
    SetUpInstant();
    const double oursTt = ours + 1721089.0 + chartConstants(kDeltaT);
    jd = swe_solcross_ut(target, jd + 1, SEFLG_SWIEPH, err);
    const double peerTt = jd + swe_deltat_ex(jd, SEFLG_SWIEPH, err);
    worst = std::max(worst, std::fabs(oursTt - peerTt) * 86400);
    ++found;
  }
  std::printf("solar_returns: %d returns, largest difference in dynamical time %.3f s\n", found,
              worst);
  bench::Check(worst <= 25.2, "solar_returns");
}

}  // namespace

BENCHMARK(BM_SolarReturns100Years)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwissEphemerisSolarReturns100Years)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (!platform::Initialise(argc, argv)) return 1;
  SetUpProgram();
  CheckReturns();
  bench::CompareReporter reporter(
      {{"solar_returns", "BM_SolarReturns100Years", "BM_SwissEphemerisSolarReturns100Years"}});
  return bench::RunInterleaved(argc, argv, 5, nullptr, reporter);
}
