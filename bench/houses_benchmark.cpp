// The fifteen house systems for one chart (48.2 N, RAMC 123.4), beside swe_houses_armc for the
// twelve systems it shares, on the same sphere.

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <cmath>
#include <string>

#include "bench/bench_support.h"

#include "engine/state.h"
#include "output/state.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"
#include "chart/state.h"

namespace tavix {
namespace {

constexpr double kObliquity = 23.4376;
constexpr double kLatitude = 48.2;
constexpr double kRamc = 123.4;

const char* const kNames[] = {"Placidus", "Campanus",   "Regiomontanus", "Alchabitius", "Svarogich",
                              "APC",      "Koch",       "Topocentric",   "Porphyry",    "Morin",
                              "Meridian", "Horizontal", "Equal House",   "Zodiacal",    "Geodetic"};

void SetUpChart(int command) {
  const double deg = M_PI / 180;
  chartConstants(kSinObliquity) = std::sin(kObliquity * deg);
  chartConstants(kCosObliquity) = std::cos(kObliquity * deg);
  chartConstants(kTrueObliquity) = kObliquity;
  obliquityTable(1, 1) = chartConstants(kSinObliquity);
  obliquityTable(1, 2) = chartConstants(kCosObliquity);
  chartSite(kSiteLatitude) = kLatitude;
  chartSite(kSiteLongitude) = -16.4;
  chartSite(kSiteSinLatitude) = std::sin(kLatitude * deg);
  chartSite(kSiteCosLatitude) = std::cos(kLatitude * deg);
  ramc = kRamc;
  houseMenuCommand = command;
  menuCommand = 0;
}

// The cusps and mid-house points of one system from the angles of the chart.
void HouseCusps(benchmark::State& state) {
  const int command = static_cast<int>(state.range(0));
  SetUpChart(command);
  ComputeAngles();
  for (auto _ : state) {
    ComputeHouseCusps();
    benchmark::DoNotOptimize(cuspTable.data());
  }
  state.SetLabel(kNames[command - 68]);
}
BENCHMARK(HouseCusps)->DenseRange(68, 82);

// The angles alone (with their zodiac texts), which every computation of cusps follows.
void Angles(benchmark::State& state) {
  SetUpChart(68);
  for (auto _ : state) {
    ComputeAngles();
    benchmark::DoNotOptimize(cuspTable.data());
  }
}
BENCHMARK(Angles);

// swe_houses_armc computes angles and cusps together.
void SweHousesArmc(benchmark::State& state) {
  const char system = static_cast<char>(state.range(0));
  double cusps[13], ascmc[10];
  for (auto _ : state) {
    swe_houses_armc(kRamc, kLatitude, kObliquity, system, cusps, ascmc);
    benchmark::DoNotOptimize(cusps);
  }
  state.SetLabel(swe_house_name(system));
}
BENCHMARK(SweHousesArmc)
    ->Arg('P')
    ->Arg('C')
    ->Arg('R')
    ->Arg('B')
    ->Arg('Y')
    ->Arg('K')
    ->Arg('T')
    ->Arg('O')
    ->Arg('M')
    ->Arg('X')
    ->Arg('H')
    ->Arg('E');

}  // namespace
}  // namespace tavix

// The systems both compute: the program's angles and cusps beside swe_houses_armc, which
// computes both together.
namespace {

struct SharedSystem {
  const char* name;
  int command;
  char system;
};
constexpr SharedSystem kShared[] = {{"placidus", 68, 'P'},    {"campanus", 69, 'C'},   {"regiomontanus", 70, 'R'},
                                    {"alchabitius", 71, 'B'}, {"apc", 73, 'Y'},        {"koch", 74, 'K'},
                                    {"topocentric", 75, 'T'}, {"porphyry", 76, 'O'},   {"morin", 77, 'M'},
                                    {"meridian", 78, 'X'},    {"horizontal", 79, 'H'}, {"equal", 80, 'E'}};

class HousesReporter : public bench::CompareReporter {
 public:
  HousesReporter() : CompareReporter({}) {}
  void Finalize() override {
    CompareReporter::Finalize();
    for (const SharedSystem& s : kShared)
      Compare(std::string("houses_") + s.name, Median("HouseCusps/" + std::to_string(s.command)) + Median("Angles"),
              Median("SweHousesArmc/" + std::to_string(static_cast<int>(s.system))));
  }
};

}  // namespace

int main(int argc, char** argv) {
  HousesReporter reporter;
  return bench::RunInterleaved(argc, argv, 5, nullptr, reporter);
}
