// Drawing a natal wheel with its labels onto the offscreen drawing surface, beside the cost of
// computing the chart it shows (bodies 1..10, node, apogee, angles and Placidus houses) and the
// Swiss Ephemeris computing the same chart (swe_calc_ut for the ten bodies and the mean node and
// apogee, swe_houses for the cusps), both at a new instant at every call so that neither answers
// from a cache of its last instant. The run ends with the line "compare chart ...".

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <cstdlib>

#include "bench/bench_support.h"

#include "engine/chart.h"
#include "engine/state.h"
#include "graphics/chart_screen.h"
#include "platform/platform.h"
#include "output/engine_notices.h"
#include "output/main_window.h"
#include "shell/startup.h"
#include "output/state.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/chart_listing.h"
#include "chart/houses.h"

namespace tavix {
namespace {

// 5 March 1990, 9h05m30s UT, Madrid.
constexpr double kJd = 2447955.878819;
constexpr double kLatitude = 40.4167, kWestLongitude = 3.7;

void StartOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "wheel_benchmark";
  static char* argv[] = {name, nullptr};
  platform::Initialise(argc, argv);
  programDirectory = TAVIX_PROGRAM_DIR "/";
  AllocateTables();
  houseSystemPrefix = "PLAC";
  ReadDataTables();
  InstallEngineNotices();
  InstallChartListing();
  bench::LoadDataFilesOrExit();
  windowCaption = "tavix";
  CreateMainControls();
  deltaTFlag = true;
  lunarNodeMode = 1;
  lunarApogeeMode = 1;
  gregorianFlag = true;
  timeKind = kUniversalTime;
  harmonicFactor = 1;
  bodyCount = 10;
  houseMenuCommand = kPlacidusCommand;
  textBoxModeFlag = true;
  for (int b = 1; b <= 10; ++b) bodySelected.Set(b);
  for (int b = kNodeBody; b <= kMidheavenBody; ++b) bodySelected.Set(b);
  chartName = "Madrid";
  dayNumber = kJd - 1721089.0;
  chartSite(kSiteLatitude) = kLatitude;
  chartSite(kSiteLongitude) = kWestLongitude;
}

// Instants spread over 1990..2010, a different one at every call.
double Instant(long i) { return kJd - 1721089.0 + (i % 7300) * 1.0007 - 3650; }

void ComputeTheChart() {
  ComputeChart(2, bodyCount);
  ComputeAngles();
  ComputeHouseCusps();
  FormatCusps(0);
}

void ComputeNatalChart(benchmark::State& state) {
  StartOnce();
  long i = 0;
  for (auto _ : state) {
    dayNumber = Instant(i++);
    ComputeTheChart();
    benchmark::DoNotOptimize(positionTable.data());
  }
}
BENCHMARK(ComputeNatalChart);

// The wheel as command 52 draws it, without its pause: screen, objects, rings, labels, band and
// header block.
void DrawNatalWheel(benchmark::State& state) {
  StartOnce();
  dayNumber = kJd - 1721089.0;
  ComputeTheChart();
  menuCommand = kNatalChartCommand;
  graphicFlag = true;
  for (auto _ : state) {
    OpenChartScreen();
    std::int32_t n = 0;
    PrepareWheelObjects(positionTable, computedBodies, n);
    DrawWheelRings();
    DrawObjectGlyphs(n);
    DrawZodiacBand();
    DrawWheelHeader("RADIX");
    benchmark::DoNotOptimize(platform::PixelAt(centreX, centreY));
  }
}
BENCHMARK(DrawNatalWheel)->Unit(benchmark::kMicrosecond);

void SwissEphemerisChart(benchmark::State& state) {
  char path[] = TAVIX_SWE_EPHE_DIR;
  swe_set_ephe_path(path);
  const int bodies[] = {SE_MOON, SE_SUN, SE_MERCURY, SE_VENUS, SE_MARS, SE_JUPITER, SE_SATURN,
                        SE_URANUS, SE_NEPTUNE, SE_PLUTO, SE_MEAN_NODE, SE_MEAN_APOG};
  long i = 0;
  for (auto _ : state) {
    double x[6], cusps[13], ascmc[10];
    char err[256];
    const double jd = Instant(i++) + 1721089.0;
    for (int b : bodies) {
      swe_calc_ut(jd, b, SEFLG_SWIEPH | SEFLG_SPEED, x, err);
      benchmark::DoNotOptimize(x[0]);
    }
    swe_houses(jd, kLatitude, -kWestLongitude, 'P', cusps, ascmc);
    benchmark::DoNotOptimize(cusps[1]);
  }
}
BENCHMARK(SwissEphemerisChart);

}  // namespace
}  // namespace tavix

int main(int argc, char** argv) {
  bench::CompareReporter reporter({{"chart", "ComputeNatalChart", "SwissEphemerisChart"}});
  return bench::RunInterleaved(argc, argv, 5, nullptr, reporter);
}
