// Start-up as the user meets it: from exec of the program to its first wait (the about box),
// under a script that ends there, beside a bare Qt main window with a menu bar that quits at its
// first idle moment; both offscreen, their rounds interleaved in one run. Run it pinned to one
// core (taskset -c N): the children inherit the affinity. Each figure is the elapsed time from
// the spawn to the end of the child; the run also reports each side's processor time (user and
// system) and its peak resident memory, and fails when the program did not reach its first wait
// or the bare window did not quit cleanly.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The folder of this run's script and log, made for it and removed at its end.
fs::path workFolder;

struct ChildRun {
  bool started = false;
  int exitCode = -1;
  double elapsedMs = 0, processorMs = 0;
  long peakKb = 0;
};

// Spawns `program` with the environment of this process and `extra`, waits for it and takes its
// resource use.
ChildRun Spawn(const std::string& program, const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string key = entry.substr(0, entry.find('='));
    if (key == "QT_QPA_PLATFORM" || key == "TAVIX_SCRIPT" || key == "TAVIX_SCRIPT_LOG") continue;
    env.push_back(entry);
  }
  env.push_back("QT_QPA_PLATFORM=offscreen");
  for (const std::string& e : extra) env.push_back(e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string name = program;
  char* argv[] = {name.data(), nullptr};

  // The children's output (Qt's notices) goes to the log folder, not into the report.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = (workFolder / "child_output.txt").string();
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);

  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return run;
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid) return run;
  const auto end = std::chrono::steady_clock::now();
  run.started = true;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.elapsedMs = std::chrono::duration<double, std::milli>(end - start).count();
  run.processorMs = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 +
                    (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
  run.peakKb = use.ru_maxrss;
  return run;
}

std::string ProgramPath() { return std::string(TAVIX_PROGRAM_DIR) + "/tavix"; }
std::string BarePath() { return std::string(TAVIX_PROGRAM_DIR) + "/bare_qt_window"; }
std::string ScriptPath() { return (workFolder / "first_wait.script").string(); }
std::string LogPath() { return (workFolder / "first_wait.log").string(); }

ChildRun RunProgram() {
  return Spawn(ProgramPath(), {"TAVIX_SCRIPT=" + ScriptPath(), "TAVIX_SCRIPT_LOG=" + LogPath()});
}
ChildRun RunBare() { return Spawn(BarePath(), {}); }

// What the last run of each side found, checked at the end.
ChildRun lastProgram, lastBare;

void Time(benchmark::State& state, ChildRun (*run)(), ChildRun& last) {
  double processor = 0, peak = 0;
  for (auto _ : state) {
    last = run();
    if (!last.started) {
      state.SkipWithError("the child could not be started");
      return;
    }
    state.SetIterationTime(last.elapsedMs / 1e3);
    processor += last.processorMs;
    peak = std::max(peak, static_cast<double>(last.peakKb));
  }
  state.counters["processor_ms"] = processor / static_cast<double>(state.iterations());
  state.counters["peak_kb"] = peak;
}

void ProgramToFirstWait(benchmark::State& state) { Time(state, RunProgram, lastProgram); }
void BareWindowToFirstIdle(benchmark::State& state) { Time(state, RunBare, lastBare); }

BENCHMARK(ProgramToFirstWait)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BareWindowToFirstIdle)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The elapsed times through the shared reporter; the processor times and the peak memory from the
// counters, medians of the rounds.
class StartupReporter : public bench::CompareReporter {
 public:
  StartupReporter()
      : CompareReporter({{"startup_elapsed", "ProgramToFirstWait", "BareWindowToFirstIdle"}}) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    CompareReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate) continue;
      for (const char* counter : {"processor_ms", "peak_kb"}) {
        auto it = r.counters.find(counter);
        if (it != r.counters.end())
          counters_[r.run_name.function_name + "/" + counter].push_back(it->second);
      }
    }
  }
  void Finalize() override {
    CompareReporter::Finalize();
    Print("startup_processor_ms", "processor_ms");
    Print("startup_peak_kb", "peak_kb");
  }

 private:
  double Median(const std::string& key) {
    std::vector<double>& v = counters_[key];
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
  void Print(const char* name, const std::string& counter) {
    const double program = Median("ProgramToFirstWait/" + counter),
                 bare = Median("BareWindowToFirstIdle/" + counter);
    if (program > 0 && bare > 0)
      std::printf("compare %s %.1f %.1f %.3f\n", name, program, bare, program / bare);
  }
  std::map<std::string, std::vector<double>> counters_;
};

// The program reached its first wait when the script ran out there: exit code 3, the about box
// open and the script's end logged while the program waits.
bool ProgramReachedItsFirstWait(const ChildRun& run) {
  if (!run.started || run.exitCode != 3) return false;
  std::ifstream in(LogPath());
  std::stringstream text;
  text << in.rdbuf();
  const std::string log = text.str();
  return log.find("form dlginfo") != std::string::npos &&
         log.find("error script ended while the program waits") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  std::string pattern = (fs::temp_directory_path() / "tavix_startup_XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("startup_benchmark: no temporary folder");
    return 1;
  }
  workFolder = pattern;
  std::ofstream(ScriptPath()) << "# ends at the program's first wait\n";
  StartupReporter reporter;
  int code = bench::RunInterleaved(argc, argv, 7, nullptr, reporter);
  const bool programOk = ProgramReachedItsFirstWait(lastProgram);
  const bool bareOk = lastBare.started && lastBare.exitCode == 0;
  std::printf("found program first wait %s (exit %d), bare window quit %s (exit %d)\n",
              programOk ? "reached" : "NOT REACHED", lastProgram.exitCode,
              bareOk ? "cleanly" : "NOT CLEANLY", lastBare.exitCode);
  if (!programOk || !bareOk) code = 1;
  fs::remove_all(workFolder);
  return code;
}
