// Start-up: its time (the tables allocated and read, the theory files loaded and checked against
// their digests) and the memory it leaves resident, beside the Swiss Ephemeris opening its own
// files; and the cost of the digests of "vsopm.fle" and "pluton.fle" (taken at every start) and of
// "long.fle" (at the first chart that needs it). The run ends with the line "compare startup ..."
// and the resident memory after the first start-up, "resident_kb startup N" (before it:
// "resident_kb before N"), then the check of the places the files loaded compute against the
// reference's ("check startup_places ok|FAILED"; a failure ends the run with exit code 1). The
// data files are read from the folder of this program.

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"

#include "common/sha256.h"
#include "engine/chart.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "shell/startup.h"
#include "output/state.h"
#include "tables/data_files.h"
#include "tables/tables.h"

namespace {

using namespace tavix;

std::string Directory() {
  std::string d = platform::ExecutableDirectory();
  if (d.empty() || d.back() != '/') d += "/";
  return d;
}

std::vector<unsigned char> Bytes(const char* name) {
  std::vector<unsigned char> bytes;
  ReadDataFile(Directory() + name, std::size_t{1} << 30, false, bytes);
  return bytes;
}

void DigestOf(benchmark::State& state, const char* name) {
  const std::vector<unsigned char> bytes = Bytes(name);
  for (auto _ : state) benchmark::DoNotOptimize(Sha256Hex(bytes.data(), bytes.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  if (bytes.empty()) state.SkipWithError("the data file is missing");
}

void BM_DigestStartUpFiles(benchmark::State& state) {
  const std::vector<unsigned char> vsop = Bytes("vsopm.fle"), pluton = Bytes("pluton.fle");
  for (auto _ : state) {
    benchmark::DoNotOptimize(Sha256Hex(vsop.data(), vsop.size()));
    benchmark::DoNotOptimize(Sha256Hex(pluton.data(), pluton.size()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (vsop.size() + pluton.size())));
}

void BM_DigestLongFile(benchmark::State& state) { DigestOf(state, "long.fle"); }

// The resident memory of the process, kB (VmRSS of /proc/self/status).
long ResidentKb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// What start-up does with the tables and files: allocate, read the built-in tables, read and check
// the theory files and copy them into the tables.
void StartUp() {
  programDirectory = Directory();
  AllocateTables();
  ReadDataTables();
  bench::LoadDataFilesOrExit();
}

void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) StartUp();
}

void BM_LoadTheoryFilesAndTables(benchmark::State& state) {
  programDirectory = Directory();
  for (auto _ : state)
    if (!LoadTheoryFilesAndTables()) state.SkipWithError("the data files do not match their digests");
}

void BM_ReadDataTables(benchmark::State& state) {
  for (auto _ : state) ReadDataTables();
}

// The Swiss Ephemeris opening its files: a first position after the library was closed.
void BM_SwissEphemerisOpensItsFiles(benchmark::State& state) {
  double x[6];
  char error[AS_MAXCH];
  for (auto _ : state) {
    swe_close();
    swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR));
    swe_calc_ut(2451545.0, SE_MARS, SEFLG_SWIEPH, x, error);
    swe_calc_ut(2451545.0, SE_CHIRON, SEFLG_SWIEPH, x, error);
    benchmark::DoNotOptimize(x[0]);
  }
}

}  // namespace

BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DigestStartUpFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DigestLongFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTheoryFilesAndTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDataTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwissEphemerisOpensItsFiles)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  const long before = ResidentKb();
  StartUp();
  const long after = ResidentKb();
  bench::CompareReporter reporter({{"startup", "BM_StartUp", "BM_SwissEphemerisOpensItsFiles"}});
  const int code = bench::RunInterleaved(argc, argv, 5, nullptr, reporter);
  std::printf("resident_kb before %ld\nresident_kb startup %ld\n", before, after);
  // What the files loaded compute: the places of a chart on each 1 January of 1990..2010 against
  // the reference's.
  bench::SetUpEngine(0, 0);
  double worst = 0;
  for (int year = 0; year <= 20; ++year) {
    dayNumber = 726832.5 + 365.25 * year;
    ComputeChart(2, 10);
    worst = std::max(worst, bench::LargestPlaceDifference());
  }
  std::printf("places after start-up: largest difference %.3f\"\n", worst);
  bench::Check(worst <= bench::kPlaceAccuracy, "startup_places");
  return code != 0 || !bench::ChecksPassed() ? 1 : 0;
}
