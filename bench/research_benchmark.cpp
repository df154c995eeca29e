// Two research commands as they do their work, beside the Swiss Ephemeris doing the same:
//   ephemeris_listing  100 years of the daily table of the ten main bodies (Generate Ephemerides,
//                      "regular planets") written to a file by the command's own listing code;
//                      the peer computes the same positions and speeds with swe_calc_ut and
//                      writes the same cells (short compact longitudes with the station marks).
//   phenomena_search   the Moon's conjunctions with the Sun and oppositions (kind 11 with factor
//                      1) over 100 years, by the command's search loop with its default step; the
//                      peer is the reference's best method for them, Newton steps on the
//                      elongation from swe_calc_ut with speeds, each event started from the last
//                      at the mean synodic rate. A second line times the program against the
//                      reference's lunar crossing function iterated on the Sun's longitude.
//   phenomena_mars_ingresses  Mars's sign ingresses (kind 12) over the same years, the command's
//                      loop and step; the peer takes Mars's longitude and speed from swe_calc_ut in
//                      the same grid and refinement.
// Each listing and search of the program starts from no segment of the series, as the first after
// start-up.
// What was found is checked against the reference: the cells of the table, the instants of the
// events, each within the bound written beside its check; a "check NAME ok|FAILED" line each,
// and a failed check ends the run with exit code 1. The run ends with "compare NAME PROGRAM_US
// PEER_US RATIO". The program's data files are read from the folder of this program.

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
#include "engine/borrowed_global.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/engine_client.h"
#include "engine/event_search.h"
#include "engine/root_finder.h"
#include "engine/series_cache.h"
#include "engine/state.h"
#include "engine/time_scales.h"
#include "output/formatting.h"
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

bool ranListing = false;

// The daily table by the command's code, to a file as with file output.
void ProgramEphemerisListing(benchmark::State& state) {
  ranListing = true;
  for (auto _ : state) {
    // As the first listing after start-up, whatever ran before it in the interleaved rounds.
    ReleaseSeriesSegments();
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
// in whole minutes within the sign. A cell may differ only by the rounding of a place within the
// engine's accuracy, 1" (the Moon's; the others' are better), of a half minute: by 1', with the
// reference's place within 1" of the half minute between the two.
bool CompareTables() {
  std::vector<std::string> ours;
  ReadTextLines(ProgramTable(), ours);
  long cells = 0, differing = 0, worst = 0, day = 0, unexplained = 0;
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
      if (diff != 0) {
        ++differing;
        const double minutes = x[0] * 60;
        const double fromHalf = std::fabs(minutes - std::floor(minutes) - 0.5) * 60;  // arcseconds
        if (diff > 1 || fromHalf > 1.0) ++unexplained;
      }
      worst = std::max(worst, diff);
    }
  }
  std::printf(
      "ephemeris_listing: %ld days, %ld cells, %ld differ from the reference's at the same "
      "dynamical time "
      "(by at most %ld'), %ld of them not by the rounding of a place within 1\" of a half minute\n",
      day, cells, differing, worst, unexplained);
  return day == static_cast<long>(kEnd - kStart) && unexplained == 0;
}

std::vector<double> programEvents, peerEvents, crossingEvents, programIngresses, peerIngresses;

// The command's search loop for a kind over the 100 years, with the command's default step, the
// line of each event made as the command makes it (its instant's date and time, the position
// text). Each round starts from no segment of the series, as the first search after start-up.
long evaluations = 0;
void CountEvaluation(double) { ++evaluations; }

void RunCommandSearch(benchmark::State& state, int kind, int first, int second, double factor,
                      std::vector<double>& events) {
  // The command's progress display counts the instants evaluated.
  const BorrowedGlobal counting(engineClient.searchInstant, &CountEvaluation);
  evaluations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ReleaseSeriesSegments();
    state.ResumeTiming();
    events.clear();
    ClearSearchState();
    menuCommand = kPhenomenaCommand;
    const PhenomenonSetup setup = PhenomenonSetupOf(kind);
    searchKind = kind;
    wrapAngleFlag = setup.wrap;
    phenomenonParameter = factor;
    cancelFlag = false;
    RunPhenomenaSearch(
        first, second, setup.component, DefaultPhenomenonStep(first, second), kStart, kEnd,
        [&](double t) {
          events.push_back(t);
          DayNumberToDate(dayNumber);
          std::string time;
          FormatSexagesimal(24, 0, utHours, 0, time);
          benchmark::DoNotOptimize(PhenomenonPositionText(kind, first, second) + time);
        });
    ClearSearchState();
  }
  state.counters["evaluations_per_event"] =
      events.empty() ? 0
                     : static_cast<double>(evaluations) /
                           static_cast<double>(state.iterations() * events.size());
}

// Kind 11 with factor 1: the Moon's conjunctions with the Sun and oppositions, the Moon's default
// step of 0.75 day.
void ProgramPhenomenaSearch(benchmark::State& state) {
  RunCommandSearch(state, 11, 1, 2, 1.0, programEvents);
}

// Kind 12: Mars's sign ingresses, its default step of 5 days.
void ProgramMarsIngresses(benchmark::State& state) {
  RunCommandSearch(state, 12, 5, 0, 0, programIngresses);
}

double Longitude(int ipl, double jd) {
  double x[6];
  char err[256];
  swe_calc_ut(jd, ipl, SEFLG_SWIEPH, x, err);
  return x[0];
}

// The mean synodic motion of the Moon, degrees per day (a synodic month of 29.530589 days).
constexpr double kSynodicRate = 360.0 / 29.530589;
// A Newton step below this (days) ends the refinement: the error after a step d is at most
// A d^2 / (2 v) + e |d|, with the elongation's acceleration A below 0.78 degree per day squared,
// its rate v above 10.4 degrees per day and the relative error e of the reported speeds below
// 1e-3: 1e-9 day (1e-4 s) here.
constexpr double kNewtonSettled = 1e-6;

// The Moon's elongation from the Sun (0..360) and its rate (degrees per day) at jd (UT).
double Elongation(double jd, double& rate) {
  double moon[6], sun[6];
  char err[256];
  swe_calc_ut(jd, SE_MOON, SEFLG_SWIEPH | SEFLG_SPEED, moon, err);
  swe_calc_ut(jd, SE_SUN, SEFLG_SWIEPH | SEFLG_SPEED, sun, err);
  rate = moon[3] - sun[3];
  return std::fmod(moon[0] - sun[0] + 720, 360);
}

// The reference's best method: Newton steps on the elongation from swe_calc_ut with speeds, each
// event started from the last at the mean synodic rate (the first from the elongation at the
// start), the target 0 and 180 degrees by turns.
void PeerPhenomenaSearch(benchmark::State& state) {
  for (auto _ : state) {
    peerEvents.clear();
    double rate;
    const double e0 = Elongation(kStart + kJdOffset, rate);
    double target = e0 < 180 ? 180 : 0;
    double t = kStart + kJdOffset + std::fmod(target - e0 + 360, 360) / kSynodicRate;
    for (;;) {
      for (int n = 0; n < 20; ++n) {
        const double d = WrapEventAngle(Elongation(t, rate) - target) / rate;
        t -= d;
        if (std::fabs(d) < kNewtonSettled) break;
      }
      if (t >= kEnd + kJdOffset) break;
      if (t >= kStart + kJdOffset) peerEvents.push_back(t - kJdOffset);
      target = target == 0 ? 180 : 0;
      t += 180 / kSynodicRate;
    }
  }
}

// The second line: from each instant, the next elongation of 0 or 180 degrees by the reference's
// lunar crossing function on the Sun's longitude, repeated until the instant moves less than 1e-8
// day.
void PeerCrossingSearch(benchmark::State& state) {
  char err[256];
  for (auto _ : state) {
    crossingEvents.clear();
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
      crossingEvents.push_back(event - kJdOffset);
      t = event + 0.1;
    }
  }
}

// Mars's sign ingresses by the reference: its longitude and speed from swe_calc_ut in the grid and
// refinement the program takes (the same step, the same passing over the grid points that its
// speed bounds prove, the same Newton steps), as the reference would search them.
void PeerMarsIngresses(benchmark::State& state) {
  for (auto _ : state) {
    peerIngresses.clear();
    auto F = [](double t, double& rate) {
      double x[6];
      char err[256];
      swe_calc_ut(t + kJdOffset, SE_MARS, SEFLG_SWIEPH | SEFLG_SPEED, x, err);
      rate = 0.5 * x[3];
      return SignIngressFunction(x[0]);
    };
    RootFinderBounds bounds = TransitQuantityBounds(1, 5, 0, 0.5);
    bounds.jump = 15;
    EventRootFinder search(F, DefaultPhenomenonStep(5), kEnd, bounds);
    double t = kStart;
    while (search.Next(t, t) == EventRootFinder::kEvent) peerIngresses.push_back(t);
  }
}

double ProgramTt(double t) { return t + DeltaT(t); }
double PeerTt(double t) {
  char err[256];
  return t + swe_deltat_ex(t + kJdOffset, SEFLG_SWIEPH, err);
}

// Two lists of the same events in order: the same count, and each pair within `bound(i)` seconds.
// Prints the counts and the largest difference.
template <typename Bound>
bool SameEvents(const char* name, const std::vector<double>& a, const std::vector<double>& b,
                Bound bound) {
  double worst = 0;
  bool within = a.size() == b.size();
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    const double seconds = std::fabs(a[i] - b[i]) * 86400;
    worst = std::max(worst, seconds);
    if (!(seconds <= bound(i))) within = false;
  }
  std::printf("%s: %zu events, the peer %zu; largest difference %.4f s\n", name, a.size(), b.size(),
              worst);
  return within;
}

void CompareEvents() {
  if (!peerEvents.empty() && !crossingEvents.empty()) {
    // The two methods of the reference find the same instants: both settle within 1e-4 s of a
    // root of the reference's values, which themselves step by up to 2e-7 degree of elongation
    // between neighbouring instants (1.8e-7 at JD 2485421.88661540): a root at such a step lies
    // anywhere within that over the elongation's rate, 10.4 degrees a day at the least, 0.0017 s.
    bench::Check(SameEvents("phenomena_search peers (Newton, crossing function)", peerEvents,
                            crossingEvents, [](std::size_t) { return 0.002; }),
                 "phenomena_search_peers");
  }
  if (!programEvents.empty() && !peerEvents.empty()) {
    // In dynamical time, each side by its own delta-T: the engine's places of the Moon and the Sun
    // are good to 1" each, the elongation to 2", which the slowest elongation (10.4 degrees a
    // day) covers in 4.6 s.
    std::vector<double> ours, peer;
    for (double t : programEvents) ours.push_back(ProgramTt(t));
    for (double t : peerEvents) peer.push_back(PeerTt(t));
    bench::Check(SameEvents("phenomena_search", ours, peer, [](std::size_t) { return 4.6; }),
                 "phenomena_search");
  }
  if (!programIngresses.empty() && !peerIngresses.empty()) {
    // Mars's place is good to 1": the time its motion takes for it at the event (the reference's
    // speed there), and never below 2 s.
    std::vector<double> ours, peer;
    for (double t : programIngresses) ours.push_back(ProgramTt(t));
    for (double t : peerIngresses) peer.push_back(PeerTt(t));
    bench::Check(SameEvents("phenomena_mars_ingresses", ours, peer,
                            [&](std::size_t i) {
                              double x[6];
                              char err[256];
                              swe_calc(peer[i] + kJdOffset, SE_MARS, SEFLG_SWIEPH | SEFLG_SPEED, x,
                                       err);
                              return std::max(2.0, 1.0 / 3600 / std::fabs(x[3]) * 86400);
                            }),
                 "phenomena_mars_ingresses");
  }
}

BENCHMARK(ProgramEphemerisListing)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PeerEphemerisListing)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ProgramPhenomenaSearch)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PeerPhenomenaSearch)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PeerCrossingSearch)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ProgramMarsIngresses)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PeerMarsIngresses)->Unit(benchmark::kMillisecond)->Iterations(1);

// What was found, then the comparisons of the medians.
class ResearchReporter : public bench::CompareReporter {
 public:
  ResearchReporter()
      : CompareReporter(
            {{"ephemeris_listing", "ProgramEphemerisListing", "PeerEphemerisListing"},
             {"phenomena_search", "ProgramPhenomenaSearch", "PeerPhenomenaSearch"},
             {"phenomena_search_crossing_peer", "ProgramPhenomenaSearch", "PeerCrossingSearch"},
             {"phenomena_mars_ingresses", "ProgramMarsIngresses", "PeerMarsIngresses"}}) {}
  void Finalize() override {
    if (ranListing) bench::Check(CompareTables(), "ephemeris_listing");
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
