// Time of a chart: the 18 bodies the Swiss Ephemeris files also hold, computed by the engine
// and by the Swiss Ephemeris at the same instants, with their ratio; and a full chart of 96
// bodies. The program's data files are read from the folder of this program.

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/chart.h"
#include "engine/coordinate_tables.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "tables/tables.h"

namespace {

using namespace tavix;

void SetUpProgram() {
  programDirectory = platform::ExecutableDirectory();
  if (programDirectory.empty() || programDirectory.back() != '/') programDirectory += "/";
  AllocateTables();
  ReadDataTables();
  LoadTheoryFilesAndTables();
  deltaTFlag = true;
  chartClearedFlag = true;
  gregorianFlag = true;
  chartKind = 0;
  timeKind = 1;
  lunarNodeMode = 1;
  lunarApogeeMode = 1;
  chartSite(4) = 48.85;
  chartSite(6) = -2.35;
  swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR));
}

// Instants spread over 1990..2010, a different one at every call, so that no cache helps.
double Instant(long i) { return 726832.0 + (i % 7300) * 1.0007; }

void BM_Engine18Bodies(benchmark::State& state) {
  long i = 0;
  for (auto _ : state) {
    dayNumber = Instant(i++);
    centaursFlag = false;
    ComputeChart(2, 10);  // the Sun, the Moon with node and apogee, Mercury..Pluto
    OpenDataChannel(5);
    ComputeBodies(11, 12);  // Chiron, Pholus
    CloseDataChannel(5);
    ComputeBodies(93, 96);  // Ceres..Vesta
    benchmark::DoNotOptimize(positionTable(96, 1));
  }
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
    benchmark::DoNotOptimize(positionTable(96, 1));
  }
  state.SetLabel("bodyCount " + std::to_string(bodyCount));
}

BENCHMARK(BM_Engine18Bodies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwissEphemeris18Bodies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFullChart96)->Unit(benchmark::kMicrosecond);

// Prints the engine's time for the 18 bodies as a multiple of the Swiss Ephemeris's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto ours = times_.find("BM_Engine18Bodies"), swe = times_.find("BM_SwissEphemeris18Bodies");
    if (ours != times_.end() && swe != times_.end() && swe->second > 0)
      std::printf("18 bodies: engine %.1f us, Swiss Ephemeris %.1f us, ratio %.2f\n", ours->second,
                  swe->second, ours->second / swe->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SetUpProgram();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
