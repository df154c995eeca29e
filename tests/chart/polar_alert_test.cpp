// The polar alerts, with a script answering them and its log recording their texts: once per
// command and house system, again after the main loop's pass, never in the table of houses.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "house_chart.h"
#include "platform/platform.h"
#include "output/state.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"

namespace tavix::test {
namespace {

// Compared whole with the logged line, so every bar and space counts, including the one inside
// "Enter ". Placidus and Geodetic share this text.
const std::string kFallBack =
    "alert \"POLAR AMBIGUITY!|The Placidus system cannot be used|or requires additional "
    "definition.|Tavix will use Alchabitius instead.| |\" buttons \"Enter \" default 1";
const std::string kKochFallBack =
    "alert \"POLAR AMBIGUITY!|The Koch (GOH) system cannot be used|or requires additional "
    "definition.|Tavix will use Alchabitius instead.| |\" buttons \"Enter \" default 1";
const std::string kInverted =
    "alert \"POLAR AMBIGUITY!|The Midheaven is below the horizon and the|houses should be "
    "inverted 180 degrees.| |\" buttons \"Enter \" default 1";

// The suite shares one platform session, script and log. Each test starts by clearing the memory
// of alerts already given and skipping what earlier tests logged, so the tests don't depend on
// their order.
class PolarAlert : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps the files of test runs in parallel apart.
    const std::string base = ::testing::TempDir() + "polar_alert_" + std::to_string(::getpid());
    scriptPath_ = base + ".script";
    logPath_ = base + ".log";
    std::ofstream script(scriptPath_);
    // Far more answers than needed: the tests expect eight alerts in all.
    for (int i = 0; i < 100; ++i) script << "answer 1\n";
    // Closing flushes the script to disk before the platform starts.
    script.close();
    ::setenv("TAVIX_SCRIPT", scriptPath_.c_str(), 1);
    ::setenv("TAVIX_SCRIPT_LOG", logPath_.c_str(), 1);
    // Static storage keeps these pointers valid after this function returns.
    static int argc = 1;
    static char name[] = "polar_alert_test";
    static char* argv[] = {name, nullptr};
    ASSERT_TRUE(platform::Initialise(argc, argv));
    platform::CreateMainWindow("Win_1", "test").Move(0, 0, 800, 620);
    houseSystemNames(1) = "Placidus";
    houseSystemNames(7) = "Koch (GOH)";
    houseSystemNames(15) = "Geodetic";
  }
  static void TearDownTestSuite() {
    std::remove(scriptPath_.c_str());
    std::remove(logPath_.c_str());
  }
  void SetUp() override {
    // Without this, a pair such as command 16 with Placidus, used by several tests, would count as
    // already reported.
    ResetPolarAlert();
    Alerts();
  }

  // The alerts logged since the last call.
  static std::vector<std::string> Alerts() {
    std::ifstream log(logPath_);
    std::vector<std::string> alerts;
    std::string line;
    // The index counts all log lines, not just alerts, to match linesRead_.
    for (std::size_t n = 0; std::getline(log, line); ++n)
      if (n >= linesRead_ && line.rfind("alert ", 0) == 0) alerts.push_back(line);
    std::ifstream again(logPath_);
    linesRead_ = 0;
    while (std::getline(again, line)) ++linesRead_;
    return alerts;
  }

  // One computation of the command at 70 N with the Midheaven below the horizon.
  static void Compute(int command, int system) {
    menuCommand = command;
    houseMenuCommand = system;
    // At RAMC 270 the Midheaven's declination is about -23.4, so at 70 north its altitude is 90 -
    // 70 - 23.4 = -3.4 degrees. For Geodetic, 90 west is 270 east, which gives its cusps that same
    // RAMC.
    SetChart(70, 270, system == kGeodetic ? 90 : -13.4);
    ComputeAngles();
    ComputeHouseCusps();
  }

  static inline std::string scriptPath_, logPath_;
  static inline std::size_t linesRead_ = 0;
};

TEST_F(PolarAlert, OncePerCommandAndSystem) {
  lastAnswer = 0;
  for (int i = 0; i < 3; ++i) Compute(16, kPlacidus);
  EXPECT_EQ(Alerts(), std::vector<std::string>{kFallBack});
  EXPECT_EQ(lastAnswer, 1);

  Compute(16, kKoch);
  Compute(16, kPlacidus);
  Compute(16, kKoch);
  // Alternating systems brings no repeat: the earlier Placidus alert is still remembered after
  // Koch's.
  EXPECT_EQ(Alerts(), std::vector<std::string>{kKochFallBack});

  Compute(16, kGeodetic);
  // The same text appears again because the system differs, though the wording names Placidus.
  EXPECT_EQ(Alerts(), std::vector<std::string>{kFallBack});

  Compute(17, kPlacidus);
  EXPECT_EQ(Alerts(), std::vector<std::string>{kFallBack});
}

TEST_F(PolarAlert, AgainAfterTheMainLoopPass) {
  Compute(16, kPlacidus);
  ResetPolarAlert();
  Compute(16, kPlacidus);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{kFallBack, kFallBack}));
}

TEST_F(PolarAlert, InvertedHousesOnce) {
  for (int i = 0; i < 2; ++i) Compute(16, kRegiomontanus);
  Compute(16, kTopocentric);
  // One alert for each system; the two Regiomontanus rounds give a single one.
  EXPECT_EQ(Alerts(), (std::vector<std::string>{kInverted, kInverted}));
}

TEST_F(PolarAlert, NoneInTheTableOfHouses) {
  Compute(83, kPlacidus);
  Compute(83, kRegiomontanus);
  EXPECT_TRUE(Alerts().empty());
}

}  // namespace
}  // namespace tavix::test
