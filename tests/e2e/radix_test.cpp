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

const std::string kWork = TAVIX_E2E_WORK "/radix";

std::string Trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

int SignIndex(const std::string& abbrev) {
  static const char* signs[] = {"Ari", "Tau", "Gem", "Can", "Leo", "Vir", "Lib", "Sco", "Sag", "Cap", "Aqu", "Pis"};
  for (int i = 0; i < 12; ++i)
    if (abbrev == signs[i]) return i;
  return -1;
}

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
    if (comma == std::string::npos || SignIndex(sign) < 0) continue;
    double d = std::stod(dm.substr(0, comma)), m = std::stod(dm.substr(comma + 1));
    result[Trim(l.substr(0, eq))] = SignIndex(sign) * 30 + d + m / 60;
  }
  return result;
}

// Cusp rows "I    = 11°23'14" Tau" of the house listing, by label.
std::map<std::string, double> Cusps(const std::string& path) {
  std::map<std::string, double> result;
  const std::regex cell("(\\S+(?: \\S+)?) +=  ?(\\d+)\xc2\xb0(\\d+)'(\\d+)\" ([A-Z][a-z]{2})");
  for (const std::string& l : Lines(path)) {
    for (std::sregex_iterator it(l.begin(), l.end(), cell), end; it != end; ++it) {
      const std::smatch& m = *it;
      int sign = SignIndex(m[5]);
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
    EXPECT_LE(ArcDifference(listed["Ascendant"], ascmc[0]) * 60, 0.5 + 0.1) << file;
    EXPECT_LE(ArcDifference(listed["Midheaven"], ascmc[1]) * 60, 0.5 + 0.1) << file;
    EXPECT_LE(ArcDifference(listed["Vertex"], ascmc[3]) * 60, 0.5 + 0.1) << file;
  }
}

TEST_F(Radix, HouseCuspsAgreeWithTheSwissEphemeris) {
  ASSERT_EQ(runStatus, 0);
  std::map<std::string, double> listed = Cusps(kWork + "/houses.txt");
  double cusps[13], ascmc[10];
  swe_houses(jdUt, latitude, eastLongitude, 'P', cusps, ascmc);
  const char* labels[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
  for (int h = 1; h <= 12; ++h) {
    ASSERT_TRUE(listed.count(labels[h])) << labels[h];
    // Seconds of arc, rounded (0.5"), plus the Placidus iteration's 1/3600 degree and the
    // sidereal-time models' hundredths of a second of time: 0.001 degree in all.
    EXPECT_LE(ArcDifference(listed[labels[h]], cusps[h]), 0.001) << labels[h];
  }
  EXPECT_LE(ArcDifference(listed["Ascendant"], ascmc[0]), 0.001);
  EXPECT_LE(ArcDifference(listed["Midheaven"], ascmc[1]), 0.001);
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

}  // namespace
