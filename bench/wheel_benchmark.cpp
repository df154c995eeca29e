// Drawing a natal wheel with its labels onto the offscreen drawing surface, beside the cost of
// computing the chart it shows (bodies 1..10, node, apogee, angles and Placidus houses) and the
// Swiss Ephemeris computing the same chart (swe_calc_ut for the ten bodies and the mean node and
// apogee, swe_houses for the cusps), both at a new instant at every call so that neither answers
// from a cache of its last instant. Before the timings the chart is checked against the
// reference's ("check NAME ok|FAILED"; a failure ends the run with exit code 1). The run ends
// with the line "compare chart ...".

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
#include "chart/state.h"
#include "tests/support/chart_setup.h"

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
  support::SetNatalChartOptions(kJd, kLatitude, kWestLongitude);
  chartName = "Madrid";
}

// The cusps' agreement with the reference, arcseconds: the program's Placidus iteration stops
// where two rounds differ by less than 1", and at its contraction of at most 5/6 a round the last
// lies within 5 times that of its fixed point; the angles, from the sidereal time and the
// obliquity alone, agree far closer.
constexpr double kCuspAccuracy = 5.0;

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
    support::DrawNatalWheelWithoutPause();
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

// The chart the wheel shows at the instants of the chart benchmarks (every 37th) against the
// reference's: the places, and the twelve Placidus cusps with the Ascendant and the Midheaven
// (slots 1..14) against swe_houses at the same instant.
void CheckChart() {
  StartOnce();
  swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR));
  double places = 0, cusps = 0;
  for (long i = 0; i < 7300; i += 37) {
    dayNumber = Instant(i);
    ComputeTheChart();
    places = std::max(places, bench::LargestPlaceDifference());
    double c[13], ascmc[10];
    swe_houses(dayNumber + 1721089.0, kLatitude, -kWestLongitude, 'P', c, ascmc);
    // Slots 1..12 hold houses X, XI, XII, I..IX; 13 the Ascendant, 14 the Midheaven.
    for (int s = 1; s <= 14; ++s) {
      const double reference = s <= 12 ? c[(s + 8) % 12 + 1] : ascmc[s == 13 ? 0 : 1];
      cusps = std::max(cusps, std::fabs(std::remainder(cuspTable(s) - reference, 360.0)) * 3600);
    }
  }
  std::printf(
      "wheel chart: largest difference of the places %.3f\", of the cusps and angles %.3f\"\n",
      places, cusps);
  bench::Check(places <= bench::kPlaceAccuracy, "wheel_places");
  bench::Check(cusps <= kCuspAccuracy, "wheel_cusps");
}

}  // namespace
}  // namespace tavix

int main(int argc, char** argv) {
  tavix::CheckChart();
  bench::CompareReporter reporter({{"chart", "ComputeNatalChart", "SwissEphemerisChart"}});
  return bench::RunInterleaved(argc, argv, 5, nullptr, reporter);
}
