/*
 * Prepares the engine and the Swiss Ephemeris for a benchmark run, times both in shuffled rounds
 * and turns the figures into comparison lines. RunInterleaved drives the run: the reporter passed
 * to it collects a time per repetition in ReportRuns, and Finalize reduces these to medians.
 * Accuracy travels a separate path, from LargestPlaceDifference through Check into a process-wide
 * flag that decides the exit code. SetUpEngine has to come before any places are computed or
 * compared.
 */
#include "bench/bench_support.h"

#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/series_sums.h"
#include "engine/state.h"
#include "tables/tables.h"

namespace bench {

using namespace tavix;

void LoadDataFilesOrExit() {
  if (LoadTheoryFilesAndTables()) return;
  std::fprintf(stderr, "the data files in %s are missing or do not match their digests: build them first\n",
               programDirectory.c_str());
  std::exit(1);
}

void SetUpEngine(double latitude, double longitude) {
  programDirectory = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
  SetEngineStartValues();
  ReadDataTables();
  LoadDataFilesOrExit();
  deltaTFlag = true;
  chartClearedFlag = true;
  gregorianFlag = true;
  chartKind = kOtherChart;
  timeKind = kUniversalTime;
  lunarNodeMode = 1;
  lunarApogeeMode = 1;
  chartSite(kSiteLatitude) = latitude;
  chartSite(kSiteLongitude) = longitude;
  swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR));
}

void PrintSeriesVectors() {
  const char* widest = SeriesLanesAvailable(SeriesLanes::Eight)  ? "512-bit, 8 lanes"
                       : SeriesLanesAvailable(SeriesLanes::Four) ? "256-bit with fused multiply-add, 4 lanes"
                                                                 : "128-bit, 2 lanes";
  std::printf("series_vectors %s\n", widest);
}

void CompareReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& r : runs) {
    // Aggregate rows (mean, median, deviation) would otherwise enter the samples as if they were
    // repetitions and shift the median.
    if (r.run_type == Run::RT_Aggregate) continue;
    // The adjusted time comes in the benchmark's own unit, so 2.5 from a millisecond benchmark is
    // stored as 2500.
    const double us = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond  ? 1000.0
                                                 : r.time_unit == benchmark::kNanosecond ? 0.001
                                                                                         : 1.0);
    // A benchmark with an argument is named with it: "HouseCusps/68".
    samples_[r.run_name.function_name + (r.run_name.args.empty() ? std::string() : "/" + r.run_name.args)].push_back(
        us);
  }
}

void CompareReporter::Finalize() {
  ConsoleReporter::Finalize();
  for (const Pair& p : pairs_) Compare(p.name, Median(p.program), Median(p.peer));
}

// Sorts the stored samples in place and takes the element at size / 2: the third of five, and for
// an even count the upper of the middle two.
double CompareReporter::Median(const std::string& function) {
  std::vector<double>& v = samples_[function];
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void CompareReporter::Compare(const std::string& name, double program, double peer) {
  // A benchmark left out by a filter has median 0; its pair then prints no line, which also avoids
  // a division by zero.
  if (program <= 0 || peer <= 0) return;
  std::printf("compare %s %.3f %.3f %.3f\n", name.c_str(), program, peer, program / peer);
}

namespace {
// Once false it stays false, so a later passing check cannot hide an earlier failure.
bool checksPassed = true;
}  // namespace

void Check(bool ok, const std::string& name) {
  std::printf("check %s %s\n", name.c_str(), ok ? "ok" : "FAILED");
  if (!ok) checksPassed = false;
}

bool ChecksPassed() { return checksPassed; }

double LargestPlaceDifference() {
  // Indexed by the engine's body number; the 0 in front is padding, as the loop starts at 1.
  static const int bodies[] = {0,          SE_MOON,   SE_SUN,    SE_MERCURY, SE_VENUS, SE_MARS,
                               SE_JUPITER, SE_SATURN, SE_URANUS, SE_NEPTUNE, SE_PLUTO};
  // swe_calc expects dynamical time, hence the added delta-T, which must belong to the same
  // dayNumber as the places in positionTable.
  const double jdEt = dayNumber + 1721089.0 + chartConstants(kDeltaT);
  double worst = 0;
  for (int b = 1; b <= 10; ++b) {
    double x[6];
    char err[256];
    swe_calc(jdEt, bodies[b], SEFLG_SWIEPH | SEFLG_NOGDEFL, x, err);
    // The remainder keeps the difference within 180 degrees either way: 359.9999 against 0.0001
    // gives -0.0002, not 359.9998.
    const double lon = std::remainder(positionTable(b, kApparentLongitude) - x[0], 360.0) *
                       std::cos(x[1] * M_PI / 180);
    worst =
        std::max({worst, std::fabs(lon), std::fabs(positionTable(b, kEclipticLatitude) - x[1])});
  }
  return worst * 3600;
}

int RunInterleaved(int argc, char** argv, int repetitions, void (*setUp)(), CompareReporter& reporter) {
  std::vector<char*> args = {argv[0]};
  // These strings are named locals because args keeps bare pointers into them, which must stay
  // valid while the flags are parsed.
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::string rounds = "--benchmark_repetitions=" + std::to_string(repetitions);
  std::string plain = "--benchmark_color=false";
  args.push_back(interleave.data());
  args.push_back(rounds.data());
  args.push_back(plain.data());
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (setUp) setUp();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return checksPassed ? 0 : 1;
}

}  // namespace bench
