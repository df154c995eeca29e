// The "Radix" command end to end: the listed positions and house cusps of a chart entered through
// the dialogs agree with the Swiss Ephemeris, and the chart survives a save and a reload.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_files.h"

namespace {

using e2e::Lines;
using e2e::Text;
using e2e::Trim;

const std::string kWork = TAVIX_E2E_WORK "/radix";

// Rows "Name = DD,MM Sgn ..." of the position listing: longitude in degrees by body name.
std::map<std::string, double> Positions(const std::string& path) {
  std::map<std::string, double> result;
  for (const std::string& l : Lines(path)) {
    std::size_t eq = l.find(" = ");
    if (eq == std::string::npos) continue;
    std::istringstream rest(l.substr(eq + 3));
    std::string dm, sign;
    rest >> dm >> sign;
    std::size_t comma = dm.find(',');
    if (comma == std::string::npos || e2e::SignOfAbbreviation(sign) < 0) continue;
    double d = std::stod(dm.substr(0, comma)), m = std::stod(dm.substr(comma + 1));
    result[Trim(l.substr(0, eq))] = e2e::SignOfAbbreviation(sign) * 30 + d + m / 60;
  }
  return result;
}

// Cusp rows "I    = 11°23'14" Tau" of the house listing, by label.
std::map<std::string, double> Cusps(const std::string& path) {
  std::map<std::string, double> result;
  const std::regex cell("(\\S+(?: \\S+)?) += +(\\d+)\xc2\xb0(\\d+)'(\\d+)\" ([A-Z][a-z]{2})");
  for (const std::string& l : Lines(path)) {
    for (std::sregex_iterator it(l.begin(), l.end(), cell), end; it != end; ++it) {
      const std::smatch& m = *it;
      int sign = e2e::SignOfAbbreviation(m[5]);
      if (sign >= 0)
        result[m[1]] = sign * 30 + std::stoi(m[2]) + std::stoi(m[3]) / 60.0 + std::stoi(m[4]) / 3600.0;
    }
  }
  return result;
}

double ArcDifference(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

// The Placidus cusps and angles of a house listing against the Swiss Ephemeris.
void ExpectCuspsAgree(const std::string& path, double jdUt, double latitude, double eastLongitude) {
  std::map<std::string, double> listed = Cusps(path);
  double cusps[13], ascmc[10];
  swe_houses(jdUt, latitude, eastLongitude, 'P', cusps, ascmc);
  const char* labels[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
  for (int h = 1; h <= 12; ++h) {
    ASSERT_TRUE(listed.count(labels[h])) << labels[h] << " in " << path;
    // Seconds of arc, rounded (0.5"), plus the Placidus iteration's 1/3600 degree and the
    // sidereal-time models' hundredths of a second of time: 0.001 degree in all.
    EXPECT_LE(ArcDifference(listed[labels[h]], cusps[h]), 0.001) << labels[h] << " in " << path;
  }
  ASSERT_TRUE(listed.count("Ascendant") && listed.count("Midheaven")) << path;
  EXPECT_LE(ArcDifference(listed["Ascendant"], ascmc[0]), 0.001) << path;
  EXPECT_LE(ArcDifference(listed["Midheaven"], ascmc[1]), 0.001) << path;
}

class Radix : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string command = std::string("bash '") + TAVIX_E2E_RUN + "' '" + TAVIX_E2E_PROGRAM + "' '" + kWork + "' '" +
                          TAVIX_E2E_SCRIPT + "' 0";
    runStatus = std::system(command.c_str());
    swe_set_ephe_path(const_cast<char*>(SWE_EPHE_DIR));
  }
  static void TearDownTestSuite() { swe_close(); }
  static int runStatus;
  // 5 March 1990, 9h05m30s universal time; 3°42' west, 40°25' north.
  const double jdUt = 2447955.5 + (9 + 5.0 / 60 + 30.0 / 3600) / 24;
  const double eastLongitude = -(3 + 42.0 / 60);
  const double latitude = 40 + 25.0 / 60;
};
int Radix::runStatus = -1;

TEST_F(Radix, TheScriptRunsToItsEnd) { ASSERT_EQ(runStatus, 0); }

TEST_F(Radix, ListedPositionsAgreeWithTheSwissEphemeris) {
  ASSERT_EQ(runStatus, 0);
  const struct { const char* name; int body; } bodies[] = {
      {"Sun", SE_SUN},         {"Moon", SE_MOON},       {"Mercury", SE_MERCURY}, {"Venus", SE_VENUS},
      {"Mars", SE_MARS},       {"Jupiter", SE_JUPITER}, {"Saturn", SE_SATURN},   {"Uranus", SE_URANUS},
      {"Neptune", SE_NEPTUNE}, {"Pluto", SE_PLUTO},
  };
  for (const char* file : {"radix.txt", "loaded.txt"}) {
    std::map<std::string, double> listed = Positions(kWork + "/" + file);
    ASSERT_GE(listed.size(), 10u) << file;
    for (const auto& b : bodies) {
      ASSERT_TRUE(listed.count(b.name)) << b.name << " in " << file;
      double x[6];
      char err[256];
      ASSERT_GE(swe_calc_ut(jdUt, b.body, SEFLG_SWIEPH, x, err), 0) << err;
      // The listing shows whole minutes of arc, rounded: half a minute, plus 6" for the theories
      // (the truncated lunar series and the outer-planet table agree to a few arcseconds).
      EXPECT_LE(ArcDifference(listed[b.name], x[0]) * 60, 0.5 + 0.1) << b.name << " in " << file;
    }
    double cusps[13], ascmc[10];
    swe_houses(jdUt, latitude, eastLongitude, 'P', cusps, ascmc);
    // The angles: the same rounding, and the sidereal-time models agree to a few hundredths of a
    // second of time (well under an arcsecond of the angles).
    ASSERT_TRUE(listed.count("Ascendant") && listed.count("Midheaven") && listed.count("Vertex")) << file;
    EXPECT_LE(ArcDifference(listed["Ascendant"], ascmc[0]) * 60, 0.5 + 0.1) << file;
    EXPECT_LE(ArcDifference(listed["Midheaven"], ascmc[1]) * 60, 0.5 + 0.1) << file;
    EXPECT_LE(ArcDifference(listed["Vertex"], ascmc[3]) * 60, 0.5 + 0.1) << file;
  }
}

TEST_F(Radix, HouseCuspsAgreeWithTheSwissEphemeris) {
  ASSERT_EQ(runStatus, 0);
  ExpectCuspsAgree(kWork + "/houses.txt", jdUt, latitude, eastLongitude);
}

// The listings of the chart and of its houses are, byte for byte, the reference listings that the
// program wrote for the same script (tests/e2e/expected): faster computations change no figure.
TEST_F(Radix, ListingsAreByteForByteTheReference) {
  ASSERT_EQ(runStatus, 0);
  EXPECT_EQ(Text(kWork + "/radix.txt"), Text(TAVIX_E2E_EXPECTED "/radix_positions.txt"));
  EXPECT_EQ(Text(kWork + "/houses.txt"), Text(TAVIX_E2E_EXPECTED "/radix_houses.txt"));
}

TEST_F(Radix, TheSavedRecordHoldsTheRadix) {
  ASSERT_EQ(runStatus, 0);
  std::vector<std::string> lines = Lines(kWork + "/program/charts.csv");
  ASSERT_EQ(lines.size(), 1u);
  char expected[128];
  std::snprintf(expected, sizeof expected, "\"%14.6f\",\"%8.4f\",\"%9.4f\",\"Madrid test\"", jdUt - 1721089,
                latitude, 3 + 42.0 / 60);
  EXPECT_EQ(lines[0], expected);
}

// The same road east of 100 degrees and south of the equator, typed as a person types (no caret
// keys), with a refused date retyped, the table of houses, the radix answer and file output.
class RadixEast : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string command = std::string("bash '") + TAVIX_E2E_RUN + "' '" + TAVIX_E2E_PROGRAM + "' '" + kEastWork +
                          "' '" + TAVIX_E2E_EAST_SCRIPT + "' 0";
    runStatus = std::system(command.c_str());
    swe_set_ephe_path(const_cast<char*>(SWE_EPHE_DIR));
  }
  static void TearDownTestSuite() { swe_close(); }
  static inline const std::string kEastWork = TAVIX_E2E_WORK "/radix_east";
  static int runStatus;
  // 21 June 1985, 14h30m universal time; 151°12' east, 33°52' south.
  const double jdUt = 2446237.5 + 14.5 / 24;
  const double eastLongitude = 151 + 12.0 / 60;
  const double latitude = -(33 + 52.0 / 60);
};
int RadixEast::runStatus = -1;

TEST_F(RadixEast, TheTypedInstantAndPlaceAreTheChartsAndTheRefusedDateIsRetyped) {
  ASSERT_EQ(runStatus, 0);
  const std::string log = Text(kEastWork + "/script.log");
  EXPECT_NE(log.find("alert \" your input is wrong!|  please try again...\""), std::string::npos);
  // The page headers name the typed instant and place.
  const std::string houses = Text(kEastWork + "/houses.txt");
  EXPECT_NE(houses.find("Fri June 21 1985  UT 14h30m00s  Lat33s52  Lon151e12  HOUSES"), std::string::npos) << houses;
  const std::string file = Text(kEastWork + "/tavixdat.txt");
  EXPECT_NE(file.find("Fri June 21 1985  UT 14h30m00s  Lat33s52  Lon151e12  RADIX"), std::string::npos) << file;
  std::map<std::string, double> listed = Positions(kEastWork + "/radix.txt");
  const struct { const char* name; int body; } bodies[] = {
      {"Sun", SE_SUN},         {"Moon", SE_MOON},       {"Mercury", SE_MERCURY}, {"Venus", SE_VENUS},
      {"Mars", SE_MARS},       {"Jupiter", SE_JUPITER}, {"Saturn", SE_SATURN},   {"Uranus", SE_URANUS},
      {"Neptune", SE_NEPTUNE}, {"Pluto", SE_PLUTO},
  };
  for (const auto& b : bodies) {
    ASSERT_TRUE(listed.count(b.name)) << b.name;
    double x[6];
    char err[256];
    ASSERT_GE(swe_calc_ut(jdUt, b.body, SEFLG_SWIEPH, x, err), 0) << err;
    // Whole minutes of arc, rounded, plus 6" for the theories (as for the chart above).
    EXPECT_LE(ArcDifference(listed[b.name], x[0]) * 60, 0.5 + 0.1) << b.name;
  }
  double cusps[13], ascmc[10];
  swe_houses(jdUt, latitude, eastLongitude, 'P', cusps, ascmc);
  ASSERT_TRUE(listed.count("Ascendant") && listed.count("Midheaven"));
  EXPECT_LE(ArcDifference(listed["Ascendant"], ascmc[0]) * 60, 0.5 + 0.1);
  EXPECT_LE(ArcDifference(listed["Midheaven"], ascmc[1]) * 60, 0.5 + 0.1);
}

TEST_F(RadixEast, HouseCuspsShowThePlaceAndComeBackAfterTheTableOfHouses) {
  ASSERT_EQ(runStatus, 0);
  const std::string houses = Text(kEastWork + "/houses.txt");
  EXPECT_NE(houses.find("Lon=-151:12:00   Lat=-33:52:00"), std::string::npos) << houses;
  ExpectCuspsAgree(kEastWork + "/houses.txt", jdUt, latitude, eastLongitude);
  // The table of houses moved the current chart; "radix" brings the radix back, header and cusps.
  EXPECT_EQ(Text(kEastWork + "/houses_after.txt"), houses);
  // Every row of the table is there, the last one reachable at the bottom of the scrolled box.
  const std::string table = Text(kEastWork + "/table.txt");
  EXPECT_NE(table.find("24:04:00"), std::string::npos);
  EXPECT_TRUE(std::ifstream(kEastWork + "/table_end.png").good());
}

TEST_F(RadixEast, ListingsAreByteForByteTheReference) {
  ASSERT_EQ(runStatus, 0);
  EXPECT_EQ(Text(kEastWork + "/radix.txt"), Text(TAVIX_E2E_EXPECTED "/radix_east_positions.txt"));
  EXPECT_EQ(Text(kEastWork + "/houses.txt"), Text(TAVIX_E2E_EXPECTED "/radix_east_houses.txt"));
}

TEST_F(RadixEast, TheWindowShowsTheRowsWrittenToTheFile) {
  ASSERT_EQ(runStatus, 0);
  auto rows = [](const std::string& path) {
    std::vector<std::string> out;
    for (const std::string& l : Lines(path))
      if (l.find(" = ") != std::string::npos) out.push_back(Trim(l));
    return out;
  };
  const std::vector<std::string> file = rows(kEastWork + "/tavixdat.txt");
  ASSERT_GE(file.size(), 15u);
  EXPECT_EQ(rows(kEastWork + "/radix_window.txt"), file);
}

// At a polar latitude Koch gives way to Alchabitius; stepping on shows the system after the one
// the listing used.
TEST(PolarHouses, TheNextSystemFollowsTheFallBack) {
  const std::string work = TAVIX_E2E_WORK "/polar_houses";
  std::string command = std::string("bash '") + TAVIX_E2E_RUN + "' '" + TAVIX_E2E_PROGRAM + "' '" + work + "' '" +
                        TAVIX_E2E_POLAR_SCRIPT + "' 0";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_NE(Text(work + "/script.log").find("alert \"POLAR AMBIGUITY!|The Koch (GOH) system"), std::string::npos);
  EXPECT_NE(Text(work + "/houses_1.txt").find("ALCHABITIUS"), std::string::npos);
  EXPECT_NE(Text(work + "/houses_2.txt").find("SVAROGICH"), std::string::npos) << Text(work + "/houses_2.txt");
}

}  // namespace
