// Set-up shared by the benchmarks of the engine: the program's data beside the benchmark program,
// and the options of a plain chart.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// The program directory of the build beside the benchmark, the engine's start values and tables,
// the theory files loaded, the options of an apparent tropical chart with delta-T and no radix,
// at `latitude` (north positive) and `longitude` (west positive), degrees; the Swiss Ephemeris
// pointed at its files.
void SetUpEngine(double latitude, double longitude);

// The theory files and tables loaded into the engine; without them (not built, or not matching
// their digests) the benchmark ends with a message instead of timing a program that computes
// nothing.
void LoadDataFilesOrExit();

// One line naming the widest vectors the series sums take on this processor ("series_vectors
// 256-bit ..."): the figures of the benchmarks depend on it.
void PrintSeriesVectors();

// The console report, then one line per pair of benchmarks (functions by name, with the argument
// after a "/" where they have one: "HouseCusps/68"), the medians of their repetitions in
// microseconds: "compare NAME PROGRAM_US PEER_US RATIO", in plain text.
class CompareReporter : public benchmark::ConsoleReporter {
 public:
  struct Pair {
    std::string name, program, peer;
  };
  // Tabular without colour codes: a reporter of one's own does not take --benchmark_color.
  explicit CompareReporter(std::vector<Pair> pairs) : ConsoleReporter(OO_Tabular), pairs_(std::move(pairs)) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;
  // The median of a benchmark's repetitions, microseconds; 0 when it did not run.
  double Median(const std::string& function);
  static void Compare(const std::string& name, double program, double peer);

 private:
  std::vector<Pair> pairs_;
  std::map<std::string, std::vector<double>> samples_;
};

// A check of what a benchmark found against the reference: prints "check NAME ok" or "check NAME
// FAILED"; after a failed one RunInterleaved returns 1, so that a faster wrong answer fails the
// run.
void Check(bool ok, const std::string& name);
bool ChecksPassed();

// The largest difference (arcseconds) of the apparent ecliptic places of the Moon, the Sun and
// Mercury..Pluto that positionTable holds for the instant dayNumber from the reference's at the
// engine's dynamical time, light deflection left out as the engine's apparent place has none: the
// larger of the longitude's (times the cosine of the latitude) and the latitude's.
double LargestPlaceDifference();
// What the engine reaches for those places over 1800..2200, arcseconds: its series and the
// outer-planets' table reproduce the reference's numerical ephemeris to 1" there.
constexpr double kPlaceAccuracy = 1.0;

// The main of a comparing benchmark: the rounds of every benchmark alternate in a random order,
// `repetitions` of each, so that a change in the machine's load falls on the program and the peer
// alike (flags of the command line come after these and take precedence); without terminal colour
// codes; `setUp` runs once the flags are read; the reporter prints the comparisons. Returns 1
// when a check failed, 0 otherwise.
int RunInterleaved(int argc, char** argv, int repetitions, void (*setUp)(), CompareReporter& reporter);

}  // namespace bench
