/*
 * Starts the program once with scripted answers, then gives tests charts to draw and a record of
 * the drawing. StartProgram writes the script and sets the environment before the platform
 * initialises. The chart and command helpers work through the program's global state, so a value
 * set for one test stays until something sets it again.
 */
#include "graphics_fixture.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/basic.h"
#include "engine/chart.h"
#include "engine/state.h"
#include "graphics/chart_screen.h"
#include "interaction/chart_state.h"
#include "output/main_window.h"
#include "shell/commands.h"
#include "shell/startup.h"
#include "output/state.h"
#include "tables/tables.h"
#include "tests/support/chart_setup.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"

namespace tavix::graphics_test {

namespace {

std::string logPath;

// The Madrid radix, 2447955.878819, becomes 726866.878819.
double DayNumberOfJd(double jd) { return jd - 1721089.0; }

void ComputeCurrentChart() {
  ComputeChart(2, bodyCount);
  ComputeAngles();
  ComputeHouseCusps();
  FormatCusps(0);
}

}  // namespace

void StartProgram() {
  static bool started = false;
  if (started) return;
  started = true;
  // The process id keeps test processes running side by side from sharing a script or log.
  const std::string base =
      (std::filesystem::temp_directory_path() / ("tavix_graphics_test_" + std::to_string(::getpid()))).string();
  // Static because the exit handler, a plain function pointer, can capture nothing.
  static const std::string scriptPath = base + ".script";
  logPath = base + ".log";
  // The script and its log go when the test program ends.
  std::atexit([] {
    std::remove(scriptPath.c_str());
    std::remove(logPath.c_str());
  });
  {
    std::ofstream script(scriptPath);
    if (const char* first = std::getenv("TAVIX_TEST_ACTIONS")) {
      std::string actions = first;
      std::size_t start = 0;
      // With "<=", text after the last separator is written too, and a trailing separator adds an
      // empty line: "a;" gives "a" and "".
      while (start <= actions.size()) {
        std::size_t end = actions.find_first_of(";|", start);
        if (end == std::string::npos) end = actions.size();
        script << actions.substr(start, end - start) << "\n";
        start = end + 1;
      }
    }
    for (int i = 0; i < 400; ++i) script << "key Enter\n";
  }
  ::setenv("TAVIX_SCRIPT", scriptPath.c_str(), 1);
  ::setenv("TAVIX_SCRIPT_LOG", logPath.c_str(), 1);
  static int argc = 1;
  static char name[] = "graphics_test";
  static char* argv[] = {name, nullptr};
  platform::Initialise(argc, argv);
  programDirectory = TAVIX_TEST_PROGRAM_DIR;
  houseSystemPrefix = "PLAC";
  windowCaption = "tavix";
  PrepareProgram();
}

std::vector<std::string> ScriptLog() {
  std::vector<std::string> lines;
  std::ifstream in(logPath);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

int LogCount(const std::string& line) {
  int n = 0;
  for (const std::string& l : ScriptLog()) n += l == line;
  return n;
}

void MakeRadix(double jdUt, double latitude, double westLongitude) {
  support::SetNatalChartOptions(jdUt, latitude, westLongitude);
  chartName = "Test chart";
  ComputeCurrentChart();
  StoreRadix();
  chartClearedFlag = false;
}

// Changes only the day number, so place and options carry over; leaving out StoreRadix is what
// keeps the radix.
void MoveCurrentChart(double jdUt) {
  dayNumber = DayNumberOfJd(jdUt);
  ComputeCurrentChart();
}

void MakeMadridRadix() { MakeRadix(kMadridRadixJd, kMadridLatitude, kMadridWestLongitude); }

void MadridChart::SetUp() {
  MakeMadridRadix();
  textBoxModeFlag = false;
  menuCommand = 0;
  harmonicFactor = 1;
}

void RunCommand(int command) {
  menuCommand = command;
  // 42 and 52 to 61 count as graphic; 62 does not.
  graphicFlag = (command >= 52 && command <= 61) || command == 42;
  cancelFlag = false;
  harmonicFactor = 1;
  RunTechnique(command);
}

// Unlike RunCommand, leaves harmonicFactor as the caller set it.
void RunGraphicCommand(int command) {
  menuCommand = command;
  graphicFlag = true;
  cancelFlag = false;
  RunTechnique(command);
}

Recording::Recording() {
  platform::SetDrawRecorder([this](const platform::DrawCall& c) { calls_.push_back(c); });
}

// The recorder holds this object's address, so it must be removed before calls_ is gone.
Recording::~Recording() { platform::SetDrawRecorder(nullptr); }

std::vector<platform::DrawCall> Recording::Of(platform::DrawCall::Op op) const {
  std::vector<platform::DrawCall> out;
  for (const auto& c : calls_)
    if (c.op == op) out.push_back(c);
  return out;
}

std::vector<platform::DrawCall> Recording::Texts(const std::string& text) const {
  std::vector<platform::DrawCall> out;
  for (const auto& c : calls_)
    if (c.op == platform::DrawCall::Op::Text && c.text == text) out.push_back(c);
  return out;
}

double AngleOfPoint(int x, int y) {
  // Both differences are centre minus point: left of the centre is 0 degrees, above 90, right 180,
  // below 270 (from -90).
  const double dx = (centreX - x) / scaleX, dy = centreY - y;
  double a = std::atan2(dy, dx) * 180 / M_PI;
  if (a < 0) a += 360;
  return a;
}

double RadiusOfPoint(int x, int y) {
  const double dx = (centreX - x) / scaleX, dy = centreY - y;
  return std::hypot(dx, dy);
}

double AngleDiff(double a, double b) {
  // fmod keeps the sign of a - b, hence both corrections: 350 and 10 give 340, then -20; swapped,
  // -340, then 20.
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace tavix::graphics_test
