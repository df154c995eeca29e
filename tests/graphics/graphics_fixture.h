// The program's platform, tables, theory files and main window started in the test process, a
// chart computed as the Radix command computes it, and a recorder of what the graphics draw.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace tavix::graphics_test {

// Starts everything once per process. The script that answers the program's waits holds the
// actions of the environment variable TAVIX_TEST_ACTIONS (separated by ";" or "|"), then "key Enter"
// for every later wait (Enter ends a pause and takes the default button of a question).
void StartProgram();
// The lines the script log holds so far.
std::vector<std::string> ScriptLog();
// The count of log lines equal to `line`.
int LogCount(const std::string& line);

// A radix for a Julian Day (UT), a latitude (north positive) and a longitude (west positive),
// degrees, with the options of a plain tropical chart, Placidus houses and bodies 1..10 with the
// node and the apogee. Leaves it the current chart and the radix.
void MakeRadix(double jdUt, double latitude, double westLongitude);
// A second instant of the same place as the current chart (a transit), the radix kept.
void MoveCurrentChart(double jdUt);

// The radix of 5 March 1990, 9h05m30s UT at Madrid (40.4167 north, 3.7 west), Julian Day.
inline constexpr double kMadridRadixJd = 2447955.878819;
inline constexpr double kMadridLatitude = 40.4167, kMadridWestLongitude = 3.7;
// The Madrid radix made the current chart and the radix (MakeRadix).
void MakeMadridRadix();
// The natal wheel's question when the current chart is a transit of the radix, as the script
// log writes it.
inline const std::string kWheelQuestion =
    "alert \"\" buttons \"transit chart, single wheel| transit angles, double-wheel |"
    "radix angles, double-wheel\" default 2";
// Tests of whole commands: the program started once, and before each test the Madrid radix the
// current chart, with its listings drawn on the window.
class MadridChart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartProgram(); }
  void SetUp() override;
};
// Runs a command by its number as the menu runs it once the radix question is answered: the
// command and its graphic flag set, no cancel, harmonic 1.
void RunCommand(int command);
// Runs a graphic command as the menu runs it: the command and the graphic flag set, no cancel.
void RunGraphicCommand(int command);

// Records every drawing call while it lives.
class Recording {
 public:
  Recording();
  ~Recording();
  const std::vector<platform::DrawCall>& Calls() const { return calls_; }
  std::vector<platform::DrawCall> Of(platform::DrawCall::Op op) const;
  // Text calls of exactly that text.
  std::vector<platform::DrawCall> Texts(const std::string& text) const;
  void Clear() { calls_.clear(); }

 private:
  std::vector<platform::DrawCall> calls_;
};

// Wheel angle (degrees 0..360) of a screen point around the wheel's centre, undoing scaleX.
double AngleOfPoint(int x, int y);
// Distance in pixels of a screen point from the centre, the x shrunk by scaleX.
double RadiusOfPoint(int x, int y);
// Signed difference a - b of two angles, -180..180.
double AngleDiff(double a, double b);

}  // namespace tavix::graphics_test
