// The graphics' astronomy against independent references: the oktotopos sector points
// against the Campanus cusps of swe_houses, and the heliocentric wheel against swe_calc_ut.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/constants.h"
#include "engine/state.h"
#include "graphics/chart_screen.h"
#include "graphics/oktotopos_wheels.h"
#include "graphics/sky_views.h"
#include "graphics_fixture.h"
#include "shell/commands.h"
#include "output/main_window.h"
#include "output/state.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"
#include "chart/state.h"
#include "tests/chart/house_chart.h"

namespace tavix::graphics_test {
namespace {

using Op = platform::DrawCall::Op;
constexpr double kArcsec = 1.0 / 3600.0;

TEST(Oktotopos, SectorPointsAreTheCampanusCuspsAtTheirAngles) {
  StartProgram();
  // Latitudes north and south, RAMCs round the circle: the circle of position at 30, 60, 120
  // and 150 degrees of the prime vertical cuts the ecliptic at the Campanus cusps XI, XII, II,
  // III; each sector point lies on the Campanus house circle of its own angle.
  int compared = 0;
  for (double lat : {51.5, 40.4167, 12.0, -33.87, -55.0})
    for (double armc = 7.5; armc < 360; armc += 37.25) {
      test::SetChart(lat, armc);
      ComputeAngles();
      const test::SweHouses ref = test::SweHousesArmc(armc, lat, 'C');
      struct Check {
        double angle;
        int cusp;
      } checks[] = {{30, 11}, {60, 12}, {120, 2}, {150, 3}};
      for (const Check& c : checks) {
        // Both are closed formulas in double precision.
        EXPECT_NEAR(AngleDiff(OktotoposPoint(c.angle), ref.cusps[c.cusp]), 0, 1e-7)
            << lat << " " << armc << " " << c.angle;
        ++compared;
      }
      // The twelve points: P(k) is the Campanus position 10 + angle / 30 (houses counted from X).
      Array1<double, 12> P;
      OktotoposPoints(P);
      const double angles[13] = {0, 22.5, 67.5, 112.5, 157.5, 202.5, 247.5, 292.5, 337.5, 45, 135, 225, 315};
      for (int k = 1; k <= 12; ++k) {
        double xpin[2] = {P(k), 0};
        char err[256];
        const double pos = swe_house_pos(armc, lat, test::kObliquity, 'C', xpin, err);
        double expected = std::fmod(9 + angles[k] / 30, 12) + 1;
        double d = pos - expected;
        if (d > 6) d -= 12;
        if (d < -6) d += 12;
        EXPECT_NEAR(d, 0, 1e-6) << lat << " " << armc << " P" << k;
      }
    }
  EXPECT_GT(compared, 100);
}

TEST(Oktotopos, BodiesAreSpreadBetweenTheirSectorBoundaries) {
  StartProgram();
  MakeMadridRadix();
  ComputeAngles();
  Array1<double, 12> P;
  OktotoposPoints(P);
  // P(3) starts sector 1 at 337.5; each sector point sits on its sector boundary, 45 apart.
  EXPECT_NEAR(OktotoposWheelAngle(P(3), P), 337.5, 1e-9);
  const int order[8] = {3, 4, 5, 6, 7, 8, 1, 2};
  for (int j = 0; j < 8; ++j) EXPECT_NEAR(AngleDiff(OktotoposWheelAngle(P(order[j]), P), 337.5 - 45 * j), 0, 1e-9) << j;
  // Half way between two sector points in longitude: half way across the sector.
  const double half = P(4) - std::remainder(P(4) - P(3), 360) / 2;
  EXPECT_NEAR(AngleDiff(OktotoposWheelAngle(half, P), 337.5 - 22.5), 0, 1e-9);
}

TEST(HeliocentricWheel, EarthAndPlanetsStandAtTheirHeliocentricLongitudes) {
  StartProgram();
  MakeMadridRadix();
  const double jdEt = kMadridRadixJd + chartConstants(kDeltaT);
  const int bodies[] = {2, 3, 4, 5, 6, 7, 8, 9, 10};
  const int swe[] = {SE_EARTH, SE_MERCURY, SE_VENUS, SE_MARS, SE_JUPITER, SE_SATURN, SE_URANUS, SE_NEPTUNE, SE_PLUTO};
  char path[] = TAVIX_SWE_EPHE_DIR;
  swe_set_ephe_path(path);
  double expected[11] = {};
  for (int i = 0; i < 9; ++i) {
    double x[6];
    char err[256];
    // Heliocentric, geometric, mean ecliptic and equinox of date: as the theories leave it.
    ASSERT_GE(swe_calc(jdEt, swe[i], SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_NONUT, x, err), 0) << err;
    expected[bodies[i]] = x[0];
    const double ours =
        bodies[i] == 2 ? helioPositionTable(kSun, 1) + 180 : helioPositionTable(bodies[i], 1);
    // VSOP87 and the outer-planet table reproduce the reference to below 1" in this century.
    EXPECT_NEAR(AngleDiff(ours, x[0]), 0, 1.0 * kArcsec) << bodyNames(bodies[i]);
  }
  // The dots of the wheel stand at 360 - longitude (0 Aries at nine o'clock, counter-clockwise).
  Recording rec;
  menuCommand = kHeliocentricCommand;
  graphicFlag = true;
  RunTechnique(54);
  int cx = 0, cy = 0;
  std::vector<platform::DrawCall> dots;
  for (const auto& c : rec.Of(Op::Ellipse)) {
    if (c.filled && c.fillColour == 0x40ffff) cx = c.x1, cy = c.y1;
    if (c.x2 == 2 && c.y2 == 2 && c.fillColour == 0xad0000) dots.push_back(c);
  }
  ASSERT_EQ(dots.size(), 9u);  // the Earth and Mercury..Pluto: never the Moon
  for (int b : bodies) {
    double best = 360;
    for (const auto& c : dots) {
      double a = std::atan2(cy - c.y1, (cx - c.x1) / 1.1) / kDeg;
      best = std::min(best, std::fabs(AngleDiff(a, 360 - expected[b])));
    }
    // A pixel of rounding at ring 83 (more than 200 pixels out): under 0.3 degrees.
    EXPECT_LT(best, 0.3) << bodyNames(b);
  }
  EXPECT_EQ(houseMenuCommand, 68);
}

// The IAU Catalog of Star Names, read on its own: the names of the stars of the Bright Star
// Catalogue (designation "HR n") by HR number, in their ASCII form and in UTF-8.
struct IauName {
  std::string ascii, utf8;
};
std::map<int, IauName> ReadIauNames() {
  std::map<int, IauName> names;
  std::ifstream in(TAVIX_DATA_SOURCES "/stars/IAU-CSN.txt");
  const std::regex row(R"(^(.{18})(\S.*?)\s+HR (\d+)\s.*$)");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (line.empty() || line[0] == '#' || line[0] == '$' || !std::regex_match(line, m, row)) continue;
    std::string ascii = m[1].str();
    while (!ascii.empty() && ascii.back() == ' ') ascii.pop_back();
    names[std::stoi(m[3].str())] = {ascii, m[2].str()};
  }
  return names;
}

// The HR numbers of each J2000 place of the Bright Star Catalogue (bytes 1-4, 76-90; a few
// components share one), the place in tenths of a second of time and whole seconds of arc.
std::map<std::pair<long, long>, std::vector<int>> ReadBrightStarPlaces() {
  std::map<std::pair<long, long>, std::vector<int>> places;
  std::ifstream in(TAVIX_DATA_SOURCES "/stars/bsc5_catalog.dat");
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 90 || line.substr(75, 15).find_first_not_of(' ') == std::string::npos) continue;
    const long ra = (std::stol(line.substr(75, 2)) * 60 + std::stol(line.substr(77, 2))) * 600 +
                    std::lround(std::stod(line.substr(79, 4)) * 10);
    long dec =
        (std::stol(line.substr(84, 2)) * 60 + std::stol(line.substr(86, 2))) * 60 + std::stol(line.substr(88, 2));
    if (line[83] == '-') dec = -dec;
    places[{ra, dec}].push_back(std::stoi(line.substr(0, 4)));
  }
  return places;
}

// Every star of the catalogue is labelled in the sky views by its proper name, as the IAU list
// has it (in the program's code page, cut to the 14 characters that the 21-character name leaves
// after the designation and its blank), and a star without one gets no label: no letter of the
// designation or its component stands in front of a name or alone. Each star is found in the
// Bright Star Catalogue by its place (the catalogue keeps the source's digits) and named by its HR
// number.
TEST(SkyLabels, EveryNamedStarIsLabelledByItsProperName) {
  StartProgram();
  const std::map<int, IauName> iau = ReadIauNames();
  const std::map<std::pair<long, long>, std::vector<int>> places = ReadBrightStarPlaces();
  ASSERT_GT(iau.size(), 300u);
  ASSERT_GT(places.size(), 9000u);
  int named = 0;
  for (int s = 1; s <= 1078; ++s) {
    const StarRecord& star = starCatalogue(s);
    const std::string name(star.name);
    SCOPED_TRACE("star " + std::to_string(s) + " \"" + name + "\"");
    const long ra = std::lround(star.rightAscension * 36000), dec = std::lround(star.declination * 3600);
    const auto hr = places.find({ra, dec});
    ASSERT_NE(hr, places.end());
    auto match = iau.end();
    for (int n : hr->second)
      if (iau.count(n)) match = iau.find(n);
    Recording rec;
    DrawSkyLabel(name, 0.0, 100, 100, 5.0);
    const std::vector<platform::DrawCall> texts = rec.Of(Op::Text);
    if (match == iau.end()) {
      EXPECT_TRUE(texts.empty()) << texts.front().text;
      continue;
    }
    ++named;
    ASSERT_EQ(texts.size(), 1u);
    // The label keeps the blank before the name (drawn at px + 2).
    const std::string label = texts[0].text;
    ASSERT_EQ(label.substr(0, 1), " ");
    const std::string& ascii = match->second.ascii;
    std::string utf8;
    for (unsigned char c : label.substr(1)) {
      if (c < 0x80) {
        utf8 += static_cast<char>(c);
      } else {  // the accented letters of the names: Latin-1 in Windows-1252
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    const bool plain = label.substr(1) == ascii.substr(0, 14);
    const bool diacritics = !utf8.empty() && match->second.utf8.rfind(utf8, 0) == 0;
    EXPECT_TRUE(plain || diacritics) << "label \"" << label << "\", IAU \"" << ascii << "\"";
  }
  EXPECT_GT(named, 250);
  std::printf("[ report ] %d of the 1078 stars carry an IAU name\n", named);
}

}  // namespace
}  // namespace tavix::graphics_test
