// The bridge to the Swiss Ephemeris library: what it returns with a good path, a wrong one, an
// empty folder and the JPL file that is not installed, told apart by the flags returned.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "output/state.h"
#include "research/swiss_bridge.h"

namespace tavix {
namespace {

constexpr double kJd = 2447955.5 + 0.38;

class SwissBridge : public ::testing::Test {
 protected:
  void TearDown() override {
    // The reference's own state for the other tests.
    CloseSwiss();
    swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR));
  }
};

TEST_F(SwissBridge, AGoodPathGivesThePositionsOfTheFiles) {
  sweEphePath = TAVIX_SWE_EPHE_DIR;
  ASSERT_TRUE(SetSwissEphemerisPath());
  const std::int32_t got = SwissCalc(kJd, SE_MARS, kSwissTableFlags);
  ASSERT_GT(got, 0) << sweText;
  EXPECT_EQ(SwissSourceOf(kSwissTableFlags, got), SwissSource::AsAsked);
  EXPECT_EQ(SwissSourceNote(SwissSource::AsAsked), "");
  double x[6];
  char err[256];
  ASSERT_EQ(swe_calc(kJd, SE_MARS, SEFLG_SPEED, x, err), got);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(sweResult(k), x[k - 1]) << k;
  // Ceres..Vesta come from the main asteroid file; the numbered ones have no file here.
  EXPECT_GT(SwissCalc(kJd, 10001, kSwissTableFlags), 0) << sweText;
  EXPECT_LE(SwissCalc(kJd, 10005, kSwissTableFlags), 0);
  EXPECT_NE(sweText.find("se00005s.se1"), std::string::npos) << sweText;
  EXPECT_TRUE(SwissVersion().starts_with("2.")) << SwissVersion();
}

TEST_F(SwissBridge, AFolderThatDoesNotExistIsNotSet) {
  sweEphePath = "/nonexistent/tavix/ephemeris";
  EXPECT_FALSE(SetSwissEphemerisPath());
}

// A folder without the library's files: the planets come from its analytical theory, which the
// returned flag tells (4 added to the 256 asked); the minor bodies fail.
TEST_F(SwissBridge, AnEmptyFolderFallsBackToTheAnalyticalTheory) {
  const std::string dir = ::testing::TempDir() + "/swiss_empty_" + std::to_string(::getpid());
  ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
  sweEphePath = dir;
  ASSERT_TRUE(SetSwissEphemerisPath());
  const std::int32_t got = SwissCalc(kJd, SE_MARS, kSwissTableFlags);
  EXPECT_EQ(got, kSwissTableFlags | kSwissAnalyticalFlag);
  EXPECT_EQ(SwissSourceOf(kSwissTableFlags, got), SwissSource::Analytical);
  EXPECT_NE(sweText.find("Moshier"), std::string::npos) << sweText;
  EXPECT_EQ(SwissSourceNote(SwissSource::Analytical),
            "NO SE FILES IN " + dir + ": POSITIONS FROM THE ANALYTICAL THEORY (MOSHIER)");
  EXPECT_LE(SwissCalc(kJd, SE_CHIRON, kSwissTableFlags), 0);
  std::system(("rm -rf '" + dir + "'").c_str());
}

// The JPL file is not installed: the library answers from its own files, flag 2 in place of 1.
TEST_F(SwissBridge, TheJplFlagFallsBackToTheLibrarysFiles) {
  sweEphePath = TAVIX_SWE_EPHE_DIR;
  ASSERT_TRUE(SetSwissEphemerisPath());
  SetSwissJplFile();
  const std::int32_t got = SwissCalc(kJd, SE_MARS, kSwissHelioTestFlags);
  EXPECT_EQ(got, kSwissHelioTestFlags - kSwissJplFlag + kSwissFilesFlag);
  EXPECT_EQ(SwissSourceOf(kSwissHelioTestFlags, got), SwissSource::FilesForJpl);
  EXPECT_EQ(SwissSourceNote(SwissSource::FilesForJpl),
            "THE JPL FILE de406.eph IS NOT INSTALLED: POSITIONS FROM THE SE FILES");
  // The same position as asked from the library's files directly.
  double x[6];
  char err[256];
  swe_calc(kJd, SE_MARS, kSwissHelioTestFlags - kSwissJplFlag + kSwissFilesFlag, x, err);
  EXPECT_EQ(sweResult(1), x[0]);
  EXPECT_EQ(SwissSourceOf(kSwissTestFlags, kSwissTestFlags), SwissSource::AsAsked);
}

TEST_F(SwissBridge, NamesArePaddedOrCutToNineCharacters) {
  std::string name;
  GetSwissPlanetName(SE_MARS, name);
  EXPECT_EQ(name, "Mars     ");
  EXPECT_EQ(sweText, "Mars");
  GetSwissPlanetName(SE_OSCU_APOG, name);
  EXPECT_EQ(name, "osc. Apog");
  GetSwissPlanetName(41, name);
  EXPECT_EQ(name, "Hades    ");
}

}  // namespace
}  // namespace tavix
