// What the program does for a chart, for its houses and for a long ephemeris, beside the Swiss
// Ephemeris doing the same work in the same run. A chart is ComputeChart(2, n) followed by
// ComputeAngles, as the chart state computes it, with the chart listing installed as the engine's
// client, so the zodiac texts of every reduced body and of the angles are made and counted in the
// figure; the peer computes the same bodies with its own files and SEFLG_SPEED. Before the timings
// the places of the charts and of the ephemeris are checked against the reference's ("check NAME
// ok|FAILED"; a failure ends the run with exit code 1). The run ends with one line per
// comparison: "compare NAME PROGRAM_US PEER_US RATIO". The program's data files are read from the
// folder of this program.

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/basic.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/series_cache.h"
#include "engine/state.h"
#include "output/state.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/chart_listing.h"
#include "chart/houses.h"
#include "chart/state.h"
#include "tests/chart/house_chart.h"

namespace {

using namespace tavix;


void SetUpProgram() {
  bench::SetUpEngine(48.85, -2.35);
  InstallChartListing();
  degreeSign = Chr(248);
  harmonicFactor = 1;
  menuCommand = 0;
  houseMenuCommand = kPlacidusCommand;
}

// Instants spread over 1990..2010, a different one at every call, so that no cache of either
// side helps.
double Instant(long i) { return 726832.0 + (i % 7300) * 1.0007; }
double JulianDay(double day) { return day + 1721089.0; }

const int kMainBodies[] = {SE_SUN,     SE_MOON,   SE_MERCURY, SE_VENUS,  SE_MARS,
                           SE_JUPITER, SE_SATURN, SE_URANUS,  SE_NEPTUNE, SE_PLUTO};
const int kMoreBodies[] = {SE_MEAN_NODE, SE_MEAN_APOG, SE_CHIRON, SE_PHOLUS,
                           SE_CERES,     SE_PALLAS,    SE_JUNO,   SE_VESTA};
// The minor bodies whose files the peer has.
const int kPeerMinorBodies[] = {SE_CHIRON, SE_PHOLUS, SE_CERES, SE_PALLAS, SE_JUNO, SE_VESTA};

void PeerBodies(double jd, const int* bodies, int count, double* x) {
  char err[256];
  for (int k = 0; k < count; ++k) swe_calc_ut(jd, bodies[k], SEFLG_SWIEPH | SEFLG_SPEED, x, err);
}

// The chart of the program: the Sun, the Moon with its node and apogee, Mercury..Pluto.
void ProgramChart10(benchmark::State& state) {
  long i = 0;
  for (auto _ : state) {
    dayNumber = Instant(i++);
    centaursFlag = false;
    ComputeChart(2, 10);
    ComputeAngles();
    benchmark::DoNotOptimize(positionTable(kPluto, kApparentLongitude));
  }
}
void PeerChart10(benchmark::State& state) {
  long i = 0;
  double x[6];
  for (auto _ : state) {
    PeerBodies(JulianDay(Instant(i++)), kMainBodies, 10, x);
    benchmark::DoNotOptimize(x[0]);
  }
}

// 18 bodies: the ten, Chiron and Pholus from "long.fle", Ceres..Vesta.
void ProgramChart18(benchmark::State& state) {
  long i = 0;
  for (auto _ : state) {
    dayNumber = Instant(i++);
    centaursFlag = false;
    ComputeChart(2, 10);
    ComputeBodies(11, 12);
    ComputeBodies(93, 96);
    ComputeAngles();
    benchmark::DoNotOptimize(positionTable(kVesta, kApparentLongitude));
  }
}
void PeerChart18(benchmark::State& state) {
  long i = 0;
  double x[6];
  for (auto _ : state) {
    const double jd = JulianDay(Instant(i++));
    PeerBodies(jd, kMainBodies, 10, x);
    PeerBodies(jd, kMoreBodies, 8, x);
    benchmark::DoNotOptimize(x[0]);
  }
}

// Every body of the program.
void ProgramChart96(benchmark::State& state) {
  long i = 0;
  for (auto _ : state) {
    dayNumber = Instant(i++);
    centaursFlag = true;
    ComputeChart(2, 96);
    ComputeAngles();
    benchmark::DoNotOptimize(positionTable(kVesta, kApparentLongitude));
  }
  centaursFlag = false;
  state.SetLabel("bodyCount " + std::to_string(bodyCount));
}
// One minor body of the peer (taken in turn from those whose files it has).
void PeerMinorBody(benchmark::State& state) {
  long i = 0;
  double x[6];
  for (auto _ : state) {
    const int body = kPeerMinorBodies[i % 6];
    PeerBodies(JulianDay(Instant(i / 6)), &body, 1, x);
    ++i;
    benchmark::DoNotOptimize(x[0]);
  }
}

// The twelve house systems both compute: the angles (with their texts) and the cusps of each.
const int kSharedCommands[] = {68, 69, 70, 71, 73, 74, 75, 76, 77, 78, 79, 80};
const char kSharedSystems[] = {'P', 'C', 'R', 'B', 'Y', 'K', 'T', 'O', 'M', 'X', 'H', 'E'};
constexpr double kObliquity = 23.4376, kLatitude = 48.2, kRamc = 123.4;

// The sphere of the house tests' charts (tests/chart), outside any command.
void SetUpHouseChart() {
  tavix::test::SetChart(kLatitude, kRamc, -16.4, kObliquity);
  menuCommand = 0;
}
void ProgramHouses12(benchmark::State& state) {
  SetUpHouseChart();
  long i = 0;
  for (auto _ : state) {
    const double r = kRamc + 0.01 * static_cast<double>(i++ % 100);
    for (int command : kSharedCommands) {
      ramc = r;
      houseMenuCommand = command;
      ComputeAngles();
      ComputeHouseCusps();
    }
    benchmark::DoNotOptimize(cuspTable.data());
  }
  houseMenuCommand = kPlacidusCommand;
}
void PeerHouses12(benchmark::State& state) {
  double cusps[13], ascmc[10];
  long i = 0;
  for (auto _ : state) {
    const double r = kRamc + 0.01 * static_cast<double>(i++ % 100);
    for (char system : kSharedSystems) swe_houses_armc(r, kLatitude, kObliquity, system, cusps, ascmc);
    benchmark::DoNotOptimize(cusps);
  }
}

// 100 years of daily charts of the ten main bodies from 1 Jan 1950, as an ephemeris command asks
// for them: the instants in order, the series reused across them, from no segment at all (each
// round starts as the program does).
constexpr int kEphemerisDays = 36525;
constexpr double kEphemerisStart = 712224.0;  // 1 Jan 1950 0h as a day number

void ProgramEphemeris100y(benchmark::State& state) {
  for (auto _ : state) {
    ReleaseSeriesSegments();
    centaursFlag = false;
    for (int d = 0; d < kEphemerisDays; ++d) {
      dayNumber = kEphemerisStart + d;
      ComputeChart(2, 10, ReusingProfile(SeriesReuse::kSteps));
      benchmark::DoNotOptimize(positionTable(kPluto, kApparentLongitude));
    }
  }
}
void PeerEphemeris100y(benchmark::State& state) {
  double x[6];
  for (auto _ : state) {
    for (int d = 0; d < kEphemerisDays; ++d)
      PeerBodies(JulianDay(kEphemerisStart + d), kMainBodies, 10, x);
    benchmark::DoNotOptimize(x[0]);
  }
}

constexpr double kChartTime = 0.1;
BENCHMARK(ProgramChart10)->Unit(benchmark::kMicrosecond)->MinTime(kChartTime);
BENCHMARK(PeerChart10)->Unit(benchmark::kMicrosecond)->MinTime(kChartTime);
BENCHMARK(ProgramChart18)->Unit(benchmark::kMicrosecond)->MinTime(kChartTime);
BENCHMARK(PeerChart18)->Unit(benchmark::kMicrosecond)->MinTime(kChartTime);
BENCHMARK(ProgramChart96)->Unit(benchmark::kMicrosecond)->MinTime(kChartTime);
BENCHMARK(PeerMinorBody)->Unit(benchmark::kMicrosecond)->MinTime(kChartTime);
BENCHMARK(ProgramHouses12)->Unit(benchmark::kMicrosecond)->MinTime(kChartTime);
BENCHMARK(PeerHouses12)->Unit(benchmark::kMicrosecond)->MinTime(kChartTime);
BENCHMARK(ProgramEphemeris100y)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PeerEphemeris100y)->Unit(benchmark::kMillisecond)->Iterations(1);

// The places of the charts' instants (every 37th) and of the ephemeris (every day computed as its
// benchmark does, every 101st compared) against the reference's.
void CheckPlaces() {
  double worst = 0;
  for (long i = 0; i < 7300; i += 37) {
    dayNumber = Instant(i);
    centaursFlag = false;
    ComputeChart(2, 10);
    worst = std::max(worst, bench::LargestPlaceDifference());
  }
  std::printf("chart places of the Moon, the Sun and Mercury..Pluto: largest difference %.3f\"\n",
              worst);
  bench::Check(worst <= bench::kPlaceAccuracy, "chart_places");
  worst = 0;
  ReleaseSeriesSegments();
  for (int d = 0; d < kEphemerisDays; ++d) {
    dayNumber = kEphemerisStart + d;
    ComputeChart(2, 10, ReusingProfile(SeriesReuse::kSteps));
    if (d % 101 == 0) worst = std::max(worst, bench::LargestPlaceDifference());
  }
  std::printf(
      "ephemeris places of the Moon, the Sun and Mercury..Pluto: largest difference %.3f\"\n",
      worst);
  bench::Check(worst <= bench::kPlaceAccuracy, "ephemeris_places");
}

// Keeps each round's figure and ends the run with the comparisons of the medians.
// The chart of 96 bodies is compared with the peer's 18 and its 78 further minor bodies.
class ProgramReporter : public bench::CompareReporter {
 public:
  ProgramReporter()
      : CompareReporter({{"chart10", "ProgramChart10", "PeerChart10"},
                         {"chart18", "ProgramChart18", "PeerChart18"},
                         {"houses12", "ProgramHouses12", "PeerHouses12"},
                         {"ephemeris100y", "ProgramEphemeris100y", "PeerEphemeris100y"}}) {}
  void Finalize() override {
    CompareReporter::Finalize();
    Compare("chart96", Median("ProgramChart96"), Median("PeerChart18") + 78 * Median("PeerMinorBody"));
  }
};

}  // namespace

// The rounds of all benchmarks alternate in a random order, nine of each, so that a change in
// the machine's load falls on the program and the peer alike; the figures are their medians.
// Flags given on the command line come after these and take precedence.
int main(int argc, char** argv) {
  std::vector<char*> args = {argv[0]};
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char repetitions[] = "--benchmark_repetitions=9";
  args.push_back(interleave);
  args.push_back(repetitions);
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  SetUpProgram();
  CheckPlaces();
  ProgramReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return bench::ChecksPassed() ? 0 : 1;
}
