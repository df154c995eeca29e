// Two research commands as they do their work, beside the Swiss Ephemeris doing the same:
//   ephemeris_listing  100 years of the daily table of the ten main bodies (Generate Ephemerides,
//                      "regular planets") written to a file by the command's own listing code;
//                      the peer computes the same positions and speeds with swe_calc_ut and
//                      writes the same cells (short compact longitudes with the station marks).
//   phenomena_search   the Moon's conjunctions with the Sun (and oppositions, which the search
//                      of the aspect kind with factor 1 finds as well) over 100 years, by the
//                      command's search loop with its default step; the peer iterates its lunar
//                      crossing function on the Sun's longitude to the same instants.
// What was found is compared: the cells that differ (a minute's rounding at most) and the
// largest difference of the instants. The run ends with "compare NAME PROGRAM_US PEER_US RATIO".
// The program's data files are read from the folder of this program.

#include <benchmark/benchmark.h>
#include <swephexp.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/basic.h"
#include "common/text_file.h"
#include "engine/chart.h"
#include "engine/event_search.h"
#include "engine/state.h"
#include "engine/time_scales.h"
#include "output/state.h"
#include "output/writer.h"
#include "research/multi_body_listings.h"
#include "research/phenomena_search.h"

namespace {

using namespace tavix;

constexpr double kJdOffset = 1721089.0;
// 1 January 2000 0h and 1 January 2100 0h as day numbers.
constexpr double kStart = 730455.5, kEnd = 730455.5 + 36525;
const int kBodies[] = {0, SE_MOON, SE_SUN, SE_MERCURY, SE_VENUS, SE_MARS, SE_JUPITER, SE_SATURN, SE_URANUS,
                       SE_NEPTUNE, SE_PLUTO};
const char* const kSigns[] = {"Ar", "Ta", "Ge", "Ca", "Le", "Vi", "Li", "Sc", "Sa", "Cp", "Aq", "Pi"};

std::string TempFile(const char* name) {
  return (std::filesystem::temp_directory_path() / (name + std::to_string(getpid()) + ".txt")).string();
}
std::string ProgramTable() { return TempFile("tavix_bench_listing_"); }
std::string PeerTable() { return TempFile("tavix_bench_peer_"); }

void SetUpProgram() {
  bench::SetUpEngine(0, 0);
  menuCommand = kEphemeridesCommand;
  bodyCount = kLastBody;
  centaursFlag = false;
  columnBar = Chr(179);
  degreeSign = Chr(248);
  lineWidth = 80;
  lineBuffer = Space(lineWidth);
  textBoxModeFlag = true;
}

// The daily table by the command's code, to a file as with file output.
void ProgramEphemerisListing(benchmark::State& state) {
  for (auto _ : state) {
    outputChannel.Close();
    std::filesystem::remove(ProgramTable());
    outputChannel.Open(ProgramTable(), TextChannel::Mode::Append);
    redirectFlag = true;
    cancelFlag = false;
    abortFlag = false;
    WriteDailyTable(kStart, kEnd - 1, 1, 0, false);
    outputChannel.Close();
    redirectFlag = false;
  }
}

// The short compact cell "ddSgmm" of a longitude, rounded to whole minutes.
std::string PeerCell(double lon, int& sign) {
  long minutes = std::lround(lon * 60);
  minutes %= 21600;
  sign = static_cast<int>(minutes / 1800);
  const long inSign = minutes % 1800;
  char t[8];
  std::snprintf(t, sizeof t, "%2ld%s%02ld", inSign / 60, kSigns[sign], inSign % 60);
  sign += 1;
  return t;
}

// The same cells by the reference: positions and speeds of the ten bodies at 0h of each day.
void PeerEphemerisListing(benchmark::State& state) {
  for (auto _ : state) {
    std::FILE* f = std::fopen(PeerTable().c_str(), "w");
    int previousMotion[11] = {}, previousSign[11] = {};
    int counter = 0;
    for (double day = kStart; day < kEnd; day += 1) {
      ++counter;
      int y, m, d;
      double hours;
      swe_revjul(day + kJdOffset, SE_GREG_CAL, &y, &m, &d, &hours);
      std::string line = std::to_string(d) + "|";
      for (int b = 1; b <= 10; ++b) {
        double x[6];
        char err[256];
        swe_calc_ut(day + kJdOffset, kBodies[b], SEFLG_SWIEPH | SEFLG_SPEED, x, err);
        int sign = 0;
        const std::string compact = PeerCell(x[0], sign);
        const int motion = x[3] > 0 ? 1 : (x[3] < 0 ? -1 : 0);
        line += StationCell(compact, motion, sign, previousMotion[b], previousSign[b], counter, d) + "|";
        previousMotion[b] = motion;
        previousSign[b] = sign;
      }
      line += "\n";
      std::fputs(line.c_str(), f);
    }
    std::fclose(f);
  }
}

// The engine's delta-T at a day number (days).
double DeltaT(double day) {
  dayNumber = day;
  SetUpInstant();
  return chartConstants(kDeltaT);
}

// What was found: the program's cells against the reference's at the same dynamical time (the
// delta-T models of the two part by minutes of time towards 2100, a minute of arc of the Moon),
// in whole minutes within the sign; a cell may differ by the rounding of a place that lies within
// an arcsecond of a half minute.
void CompareTables() {
  std::vector<std::string> ours;
  ReadTextLines(ProgramTable(), ours);
  long cells = 0, differing = 0, worst = 0, day = 0;
  for (const std::string& l : ours) {
    if (l.size() < 76 || l.compare(5, 2, "||") != 0) continue;
    const double t = kStart + static_cast<double>(day++);
    const double tt = t + kJdOffset + DeltaT(t);
    for (int b = 1; b <= 10; ++b) {
      double x[6];
      char err[256];
      swe_calc(tt, kBodies[b], SEFLG_SWIEPH, x, err);
      int sign = 0;
      const std::string c = PeerCell(x[0], sign), a = l.substr(7 * b, 6);
      const long ma = std::atol(a.substr(0, 2).c_str()) * 60 + std::atol(a.substr(4, 2).c_str());
      const long mc = std::atol(c.substr(0, 2).c_str()) * 60 + std::atol(c.substr(4, 2).c_str());
      long diff = std::labs(ma - mc);
      diff = std::min(diff, 1800 - diff);
      ++cells;
      if (diff != 0) ++differing;
      worst = std::max(worst, diff);
    }
  }
  std::printf("ephemeris_listing: %ld days, %ld cells, %ld differ from the reference's at the same dynamical time "
              "(by at most %ld')\n",
              day, cells, differing, worst);
}

std::vector<double> programEvents, peerEvents;

// The command's search loop: kind 11 with factor 1, the Moon's default step of 0.75 day, the
// position text of each event made as the command makes it.
void ProgramPhenomenaSearch(benchmark::State& state) {
  for (auto _ : state) {
    programEvents.clear();
    ClearSearchState();
    menuCommand = kPhenomenaCommand;
    searchKind = 11;
    wrapAngleFlag = true;
    phenomenonParameter = 1.0;
    cancelFlag = false;
    RunPhenomenaSearch(1, 2, 1, DefaultPhenomenonStep(1, 2), kStart, kEnd, [](double t) {
      programEvents.push_back(t);
      benchmark::DoNotOptimize(PhenomenonPositionText(11, 1, 2));
    });
    ClearSearchState();
  }
}

double Longitude(int ipl, double jd) {
  double x[6];
  char err[256];
  swe_calc_ut(jd, ipl, SEFLG_SWIEPH, x, err);
  return x[0];
}

// The reference: from each instant, the next elongation of 0 or 180 degrees, by its lunar
// crossing function on the Sun's longitude, repeated until the instant moves less than 1e-8 day.
void PeerPhenomenaSearch(benchmark::State& state) {
  char err[256];
  for (auto _ : state) {
    peerEvents.clear();
    double t = kStart + kJdOffset;
    while (t < kEnd + kJdOffset) {
      const double elongation = std::fmod(Longitude(SE_MOON, t) - Longitude(SE_SUN, t) + 720, 360);
      const double offset = elongation < 180 ? 180 : 0;
      double event = t;
      for (int n = 0; n < 20; ++n) {
        const double next =
            swe_mooncross_ut(std::fmod(Longitude(SE_SUN, event) + offset, 360), event - 0.5, SEFLG_SWIEPH, err);
        const bool settled = std::fabs(next - event) < 1e-8;
        event = next;
        if (settled) break;
      }
      if (event >= kEnd + kJdOffset) break;
      peerEvents.push_back(event - kJdOffset);
      t = event + 0.1;
    }
  }
}

// The instants found, in dynamical time by each side's own delta-T.
void CompareEvents() {
  double worst = 0;
  std::size_t k = 0;
  for (double t : programEvents) {
    const double tt = t + DeltaT(t);
    double nearest = 1e9;
    for (; k < peerEvents.size(); ++k) {
      const double p = peerEvents[k] + swe_deltat(peerEvents[k] + kJdOffset);
      nearest = std::min(nearest, std::fabs(p - tt));
      if (p > tt) break;
    }
    if (k > 0) --k;
    worst = std::max(worst, nearest);
  }
  std::printf("phenomena_search: %zu events, the peer %zu; largest difference in dynamical time %.1f s\n",
              programEvents.size(), peerEvents.size(), worst * 86400);
}

BENCHMARK(ProgramEphemerisListing)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PeerEphemerisListing)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ProgramPhenomenaSearch)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PeerPhenomenaSearch)->Unit(benchmark::kMillisecond)->Iterations(1);

// What was found, then the comparisons of the medians.
class ResearchReporter : public bench::CompareReporter {
 public:
  ResearchReporter()
      : CompareReporter({{"ephemeris_listing", "ProgramEphemerisListing", "PeerEphemerisListing"},
                         {"phenomena_search", "ProgramPhenomenaSearch", "PeerPhenomenaSearch"}}) {}
  void Finalize() override {
    CompareTables();
    CompareEvents();
    CompareReporter::Finalize();
  }
};

}  // namespace

// Three rounds of each; the figures are their medians.
int main(int argc, char** argv) {
  ResearchReporter reporter;
  const int result = bench::RunInterleaved(argc, argv, 3, SetUpProgram, reporter);
  std::filesystem::remove(ProgramTable());
  std::filesystem::remove(PeerTable());
  return result;
}
