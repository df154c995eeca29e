// The fifteen house systems at 48.2 N, beside swe_houses_armc_ex2 for the twelve systems it
// shares, on the same sphere. Each shared system is timed as the program casts a chart, the
// angles (with their texts) and then the cusps, beside the reference computing its cusps and
// angles in one call (without speeds); both take a new RAMC each chart, from one cycle of 64
// around the circle, so that neither the texts the program keeps from its last chart nor
// anything the reference might keep answers. Before it exits the benchmark compares the
// program's cusps and angles with the reference's around the circle of RAMC and fails past the
// bounds written beside the check.

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"

#include "engine/state.h"
#include "tables/tables.h"
#include "output/state.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"
#include "chart/state.h"

namespace tavix {
namespace {

constexpr double kObliquity = 23.4376;
constexpr double kLatitude = 48.2;
constexpr double kRamc = 123.4;

// The RAMCs of the charts a timed loop casts one after another: 64 steps of 5.625 degrees from
// kRamc, none on a quarter point.
constexpr int kRamcCycle = 64;
struct RamcCycle {
  double ramc[kRamcCycle];
  RamcCycle() {
    for (int k = 0; k < kRamcCycle; ++k) ramc[k] = std::fmod(kRamc + 360.0 * k / kRamcCycle, 360.0);
  }
  double operator()(std::int64_t i) const { return ramc[i & (kRamcCycle - 1)]; }
};
const RamcCycle kRamcs;

// Each benchmark runs many short rounds interleaved with the others' (see main): 20 ms each.
constexpr double kRoundSeconds = 0.02;

const char* const kNames[] = {"Placidus", "Campanus",   "Regiomontanus", "Alchabitius", "Svarogich",
                              "APC",      "Koch",       "Topocentric",   "Porphyry",    "Morin",
                              "Meridian", "Horizontal", "Equal House",   "Zodiacal",    "Geodetic"};

void SetUpChart(int command, double ramcDegrees) {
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
  ramc = ramcDegrees;
  houseMenuCommand = command;
  menuCommand = 0;
}

// The cusps and mid-house points of one system from the angles of one chart (RAMC kRamc).
void HouseCusps(benchmark::State& state) {
  const int command = static_cast<int>(state.range(0));
  SetUpChart(command, kRamc);
  ComputeAngles();
  for (auto _ : state) {
    ComputeHouseCusps();
    benchmark::DoNotOptimize(cuspTable.data());
  }
  state.SetLabel(kNames[command - 68]);
}
BENCHMARK(HouseCusps)->DenseRange(68, 82)->MinTime(kRoundSeconds);

// The angles alone, which every computation of cusps follows.
void Angles(benchmark::State& state) {
  SetUpChart(68, kRamc);
  std::int64_t chart = 0;
  for (auto _ : state) {
    ramc = kRamcs(chart++);
    ComputeAngles();
    benchmark::DoNotOptimize(cuspTable.data());
  }
}
BENCHMARK(Angles)->MinTime(kRoundSeconds);

// A chart's houses as the program casts them: the angles, then the cusps of the system.
void AnglesAndCusps(benchmark::State& state) {
  const int command = static_cast<int>(state.range(0));
  SetUpChart(command, kRamc);
  std::int64_t chart = 0;
  for (auto _ : state) {
    ramc = kRamcs(chart++);
    ComputeAngles();
    ComputeHouseCusps();
    benchmark::DoNotOptimize(cuspTable.data());
  }
  state.SetLabel(kNames[command - 68]);
}
BENCHMARK(AnglesAndCusps)->DenseRange(68, 80)->MinTime(kRoundSeconds);

// swe_houses_armc_ex2 computes angles and cusps together.
void SweHousesArmcEx2(benchmark::State& state) {
  const char system = static_cast<char>(state.range(0));
  double cusps[13], ascmc[10];
  char error[AS_MAXCH];
  std::int64_t chart = 0;
  for (auto _ : state) {
    swe_houses_armc_ex2(kRamcs(chart++), kLatitude, kObliquity, system, cusps, ascmc, nullptr,
                        nullptr, error);
    benchmark::DoNotOptimize(cusps);
  }
  state.SetLabel(swe_house_name(system));
}
BENCHMARK(SweHousesArmcEx2)
    ->MinTime(kRoundSeconds)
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

// The systems both compute.
struct SharedSystem {
  const char* name;
  int command;
  char system;
};
constexpr SharedSystem kShared[] = {{"placidus", 68, 'P'},    {"campanus", 69, 'C'},   {"regiomontanus", 70, 'R'},
                                    {"alchabitius", 71, 'B'}, {"apc", 73, 'Y'},        {"koch", 74, 'K'},
                                    {"topocentric", 75, 'T'}, {"porphyry", 76, 'O'},   {"morin", 77, 'M'},
                                    {"meridian", 78, 'X'},    {"horizontal", 79, 'H'}, {"equal", 80, 'E'}};

// Placidus stops iterating when two rounds differ by less than 1/3600 degree; at 48.2 degrees
// the iteration contracts by at most 2 * tan(eps) * tan(phi) / 3 = 0.33 a round, so a cusp lies
// within 0.33 / 0.67 / 3600 degree of right ascension of its limit, 1.09 times that in longitude:
// 0.00015 degree. The bound is the house tests' 0.001 degree.
constexpr double kIteratedBound = 0.001;
// The other systems and the angles are closed formulas on both sides; the reduction between right
// ascension and longitude is a series whose first omitted term is below 1e-7 degree.
constexpr double kClosedFormBound = 1e-6;

double Separation(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

// The twelve cusps, the Ascendant, the Midheaven and the Vertex of every shared system against
// the reference's, at RAMC 123.4 and every 15 degrees; prints the largest difference of each
// system and returns false when one exceeds its bound.
bool CuspsAgreeWithTheReference() {
  bool agree = true;
  for (const SharedSystem& s : kShared) {
    const double bound = s.system == 'P' ? kIteratedBound : kClosedFormBound;
    double largest = 0;
    for (int k = 0; k <= 24; ++k) {
      const double r = k == 24 ? kRamc : 15.0 * k + 0.25;
      SetUpChart(s.command, r);
      ComputeAngles();
      ComputeHouseCusps();
      double cusps[13], ascmc[10];
      char error[AS_MAXCH];
      swe_houses_armc_ex2(r, kLatitude, kObliquity, s.system, cusps, ascmc, nullptr, nullptr,
                          error);
      for (int h = 1; h <= 12; ++h) {
        const double d = Separation(cuspTable((h + 2) % 12 + 1), cusps[h]);
        if (d > largest) largest = d;
      }
      for (const auto& [slot, index] : {std::pair{13, 0}, std::pair{14, 1}, std::pair{15, 3}}) {
        const double d = Separation(cuspTable(slot), ascmc[index]);
        if (d > largest) largest = d;
      }
    }
    const bool within = largest <= bound;
    std::printf("found houses_%s largest difference %.3g degree (bound %.3g)%s\n", s.name, largest,
                bound, within ? "" : " EXCEEDED");
    agree = agree && within;
  }
  return agree;
}

// The comparisons take the processor time of each round (both sides run on one thread), so that
// other work on the machine does not fall on one side's rounds more than on the other's. On a
// shared virtual machine the rounds are bimodal: in stretches of tens of milliseconds to minutes
// both sides run slower, the reference (scalar library calls) by up to 1.6 times, the program by
// about 1.2, while a chain of dependent multiplications keeps its speed (not the clock). A median
// of a few rounds falls into either mode and the ratio swings with it; the compare line takes
// each side's tenth percentile of many rounds instead, the speed it reaches undisturbed, and a
// second line shows the spread (tenth, fiftieth and ninetieth percentiles).
class HousesReporter : public bench::CompareReporter {
 public:
  HousesReporter() : CompareReporter({}) {}
  // Only the aggregates on the console; every round kept for the comparisons.
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> aggregates;
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate) {
        aggregates.push_back(r);
      } else if (r.time_unit == benchmark::kNanosecond) {
        cpuNs_[r.run_name.function_name + "/" + r.run_name.args].push_back(r.GetAdjustedCPUTime());
      }
    }
    if (!aggregates.empty()) ConsoleReporter::ReportRuns(aggregates);
  }
  void Finalize() override {
    CompareReporter::Finalize();
    for (const SharedSystem& s : kShared) {
      const std::string name = std::string("houses_") + s.name;
      std::vector<double>& program = cpuNs_["AnglesAndCusps/" + std::to_string(s.command)];
      std::vector<double>& peer =
          cpuNs_["SweHousesArmcEx2/" + std::to_string(static_cast<int>(s.system))];
      Compare(name, Percentile(program, 0.1) / 1000, Percentile(peer, 0.1) / 1000);
      std::printf("spread %s program %.3f %.3f %.3f peer %.3f %.3f %.3f rounds %zu\n", name.c_str(),
                  Percentile(program, 0.1) / 1000, Percentile(program, 0.5) / 1000,
                  Percentile(program, 0.9) / 1000, Percentile(peer, 0.1) / 1000,
                  Percentile(peer, 0.5) / 1000, Percentile(peer, 0.9) / 1000, program.size());
    }
  }

 private:
  // The value below which the fraction p of the rounds lie (the lower one of two).
  static double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
  }
  std::map<std::string, std::vector<double>> cpuNs_;
};

}  // namespace
}  // namespace tavix

int main(int argc, char** argv) {
  // The texts of the angles as the program makes them: its motion labels and sign names.
  tavix::SetEngineStartValues();
  tavix::ReadDataTables();
  tavix::HousesReporter reporter;
  // 41 rounds of each benchmark, in a random order among the others'.
  const int code = bench::RunInterleaved(argc, argv, 41, nullptr, reporter);
  if (!tavix::CuspsAgreeWithTheReference()) return 1;
  return code;
}
