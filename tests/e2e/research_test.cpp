// The research pages end to end on one chart (Madrid, 5 March 1990, 9h05m30s UT): the four pages
// of the full display, the astronomical data page and the Swiss Ephemeris table as the program
// shows them, read back and checked against the Swiss Ephemeris; the table with a wrong and an
// empty ephemeris folder; the screenshots are left in the work folder to be looked at.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "e2e_files.h"

namespace {

namespace fs = std::filesystem;
using e2e::Lines;
using e2e::Session;
using e2e::SignOfAbbreviation;
using e2e::Trim;

constexpr double kJd = 2447955.5 + (9 + 5 / 60.0 + 30 / 3600.0) / 24;
constexpr double kLatitude = 40 + 25 / 60.0, kEast = -(3 + 42 / 60.0);
constexpr double kDeg = M_PI / 180, kArcsec = 1.0 / 3600, kArcmin = 1.0 / 60;

const std::string kChart =
    "key Enter\nmenu 16\ntype 05 03 1990\nkey Enter\ntype 09 05 30\nkey Enter\ntype 003w4200\nkey Enter\n"
    "type 40n2500\nkey Enter\ntype Madrid test\nkey Enter\nkey Enter\n";

const std::string kSession =
    kChart +
    // The full display by its key, page after page; then by its menu item, cancelled at once.
    "key F3\nshot display1.png\ntext display1.txt\nkey Enter\nshot display2.png\ntext display2.txt\nkey Enter\n"
    "shot display3.png\ntext display3.txt\nkey Enter\nshot display4.png\ntext display4.txt\nkey Enter\n"
    "menu 43\nkey Esc\n"
    // The data page by its key (a page left open by the cancelled display would take these).
    "key F2\nshot data.png\ntext data.txt\nkey Enter\n"
    "menu 50\nshot swiss.png\ntext swiss.txt\nkey Enter\n"
    // The fixed stars to magnitude 1.5, the deep-space objects.
    "menu 44\nanswer 1\nshot stars.png\ntext stars.txt\nkey Enter\n"
    "menu 49\nshot deepspace.png\ntext deepspace.txt\nkey Enter\n"
    "menu 85\ntype 7\nkey Tab\ntype 45\nkey Tab\ntype 18.946\nkey Tab\ntype 28\nkey Tab\ntype 1\nkey Tab\n"
    "type 34.26\nclick c_from\nclick from_eqt_2000\nclick to_zod_2000\nclick cmdOK\nshot conversion.png\n"
    "click cmdQuit\nquit\n";

const std::string kWork = TAVIX_E2E_WORK "/research";

double Remainder(double a, double b) { return std::remainder(a - b, 360.0); }

// "-0,49'" or "13,43'48"": degrees, minutes and seconds with the sign of the text.
double Sexagesimal(const std::string& d, const std::string& m, const std::string& s = "0") {
  const double v = std::fabs(std::stod(d)) + std::stod(m) / 60 + std::stod(s.empty() ? "0" : s) / 3600;
  return Trim(d).front() == '-' ? -v : v;
}

// The reference's geocentric places: ecliptic and equatorial, with speed, no light deflection
// (the program's apparent places have none).
struct Place {
  double lon, lat, dist, speed, ra, dec;
};

Place Reference(int ipl) {
  double x[6], q[6];
  char err[256];
  EXPECT_GE(swe_calc_ut(kJd, ipl, SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_NOGDEFL, x, err), 0) << err;
  EXPECT_GE(swe_calc_ut(kJd, ipl, SEFLG_SWIEPH | SEFLG_EQUATORIAL | SEFLG_NOGDEFL, q, err), 0) << err;
  return {x[0], x[1], x[2], x[3], q[0], q[1]};
}

const std::map<std::string, int> kBodies = {{"Moon", SE_MOON},     {"Sun", SE_SUN},       {"Mercury", SE_MERCURY},
                                            {"Venus", SE_VENUS},   {"Mars", SE_MARS},     {"Jupiter", SE_JUPITER},
                                            {"Saturn", SE_SATURN}, {"Uranus", SE_URANUS}, {"Neptune", SE_NEPTUNE},
                                            {"Pluto", SE_PLUTO}};

class Research : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session = new Session(e2e::RunSession(TAVIX_E2E_PROGRAM, kWork, kSession));
    swe_set_ephe_path(const_cast<char*>(SWE_EPHE_DIR));
  }
  static void TearDownTestSuite() {
    swe_close();
    delete session;
  }
  static std::vector<std::string> Page(const std::string& file) { return Lines(kWork + "/" + file); }
  static Session* session;
};
Session* Research::session = nullptr;

// The rows of a full-display page that match `row`, each as the texts of its groups ("" for a
// group that took no part), after the check of the page's headings.
std::vector<std::vector<std::string>> PageRows(const std::string& file, const std::string& headings,
                                               const std::regex& row) {
  const std::vector<std::string> page = Lines(kWork + "/" + file);
  std::vector<std::vector<std::string>> rows;
  EXPECT_FALSE(page.empty()) << file;
  if (page.empty()) return rows;
  EXPECT_EQ(Trim(page[0]), headings) << file;
  for (std::size_t i = 2; i < page.size(); ++i) {
    std::smatch m;
    if (!std::regex_match(page[i], m, row)) continue;
    std::vector<std::string> groups;
    for (std::size_t g = 0; g < m.size(); ++g) groups.push_back(m[g].matched ? m[g].str() : "");
    rows.push_back(groups);
  }
  return rows;
}

TEST_F(Research, TheSessionRunsToItsEnd) {
  ASSERT_EQ(session->code, 0) << e2e::Text(kWork + "/script.log");
  for (const char* shot : {"display1.png", "display2.png", "display3.png", "display4.png", "data.png", "swiss.png",
                           "stars.png", "deepspace.png", "conversion.png"})
    EXPECT_TRUE(session->Has(std::string("file ") + shot)) << shot;
}

// Page 1: the fifteen rows of bodies 1..10 and the points, every degree mark a comma.
TEST_F(Research, FullDisplayPositionsAgreeWithTheReference) {
  const std::regex row(
      "   (\\S+) +=([ \\d]{3})([A-Z][a-z])(\\d\\d)'(\\d\\d)\"  (\\S{3}) +(-?\\d+),(\\d\\d)' +(\\d+)h(\\d\\d)m(\\d\\d)s "
      "+(\\d+)([ns])(\\d\\d) +(\\d+) +(-?\\d+),(\\d\\d)'(?:(\\d\\d)\")? *");
  std::vector<std::string> names;
  double worst = 0;
  for (const auto& m : PageRows("display1.txt", "Longitude   IAU  Latitude  Ascension    Dec    g%  velocity", row)) {
    const std::string name = m[1];
    names.push_back(name);
    const double lon = SignOfAbbreviation(m[3]) * 30 + std::stod(m[2]) + std::stod(m[4]) / 60 + std::stod(m[5]) / 3600;
    const double lat = Sexagesimal(m[7], m[8]);
    const double ra = 15 * (std::stod(m[9]) + std::stod(m[10]) / 60 + std::stod(m[11]) / 3600);
    const double dec = (m[13] == "s" ? -1 : 1) * (std::stod(m[12]) + std::stod(m[14]) / 60);
    const double speed = Sexagesimal(m[16], m[17], m[18]);
    EXPECT_EQ(m[18].empty(), name == "Apogee") << name << ": only the apogee's motion in degrees and minutes";
    Place ref{};
    // Beside each body its agreement with the reference (longitude, speed per day); the texts
    // add their rounding: the second of the longitude after its 0.0001-degree lift (0.86"), the
    // minute of the latitude and declination (30"), the second of time (7.5").
    double lonTolerance = 0, speedTolerance = 0, latTolerance = 0;
    if (kBodies.count(name)) {
      ref = Reference(kBodies.at(name));
      // The truncated lunar series: 4"; the planets' series and table: 1". The daily motion
      // is that of the instant itself, not of the light's departure: 0.001 degree per day,
      // Mercury 0.0015.
      lonTolerance = name == "Moon" ? 4.0 : 1.0;
      speedTolerance = name == "Mercury" ? 5.4 : 3.6;
    } else if (name == "Node") {
      ref = Reference(SE_TRUE_NODE);  // the configuration's lunar node is the true one
      lonTolerance = 15;              // the osculating node of the truncated series
      speedTolerance = 3600;          // a rate of the mean node's kind: checked in its own tests
    } else if (name == "Apogee") {
      ref = Reference(SE_MEAN_APOG);
      lonTolerance = 5;  // the reference's own correction of the mean perigee polynomial
      // Its latitude is on the mean lunar orbit, whose inclination the two take 0.0113 degree
      // apart: 41" at most, in latitude and so in the equatorial place.
      latTolerance = 41;
      speedTolerance = 60;  // shown to the minute
    } else {
      double cusps[13], ascmc[10];
      swe_houses(kJd, kLatitude, kEast, 'P', cusps, ascmc);
      const double angle = name == "Ascendant" ? ascmc[0] : name == "Midheaven" ? ascmc[1] : ascmc[3];
      ref = {angle, 0, 0, 0, 0, 0};
      lonTolerance = 3.6;  // the sidereal-time models: 0.001 degree
      speedTolerance = 1e9;
    }
    const double dLon = std::fabs(Remainder(lon, ref.lon)) / kArcsec;
    EXPECT_LT(dLon, lonTolerance + 0.86) << name;
    worst = std::max(worst, dLon);
    if (ref.dist == 0) continue;
    const double placeTolerance = lonTolerance + latTolerance;
    EXPECT_LT(std::fabs(lat - ref.lat) / kArcsec, 30 + placeTolerance) << name;
    EXPECT_LT(std::fabs(Remainder(ra, ref.ra)) * std::cos(ref.dec * kDeg) / kArcsec, 7.5 + placeTolerance) << name;
    EXPECT_LT(std::fabs(dec - ref.dec) / kArcsec, 30 + placeTolerance) << name;
    EXPECT_LT(std::fabs(speed - ref.speed) / kArcsec, speedTolerance + 0.5) << name;
  }
  const std::vector<std::string> expected = {"Moon",    "Sun",    "Mercury",   "Venus",   "Mars",
                                             "Jupiter", "Saturn", "Uranus",    "Neptune", "Pluto",
                                             "Node",    "Apogee", "Ascendant", "Vertex",  "Midheaven"};
  EXPECT_EQ(names, expected);
  std::printf("[ report ] full display page 1: longitudes within %.2f\" of the reference\n", worst);
}

// The osculating elements of two ephemerides part as their velocities do: a relative speed
// difference d moves a by 2 d a, e by 2 d, the perihelion by 2 d / e radians, the node by
// d / sin i and the inclination by d. Mercury..Mars come from the planetary series, whose
// velocities agree with the reference's to 1e-6; Jupiter..Pluto from positions every 160 days
// differentiated by the interpolation, to 1e-4.
double SpeedDifference(const std::string& name) {
  return name == "Mercury" || name == "Venus" || name == "Mars" ? 1e-6 : 1e-4;
}

struct Orbit {
  double e, i;  // eccentricity, inclination (radians)
};

Orbit ReferenceOrbit(int ipl) {
  double el[50];
  char err[256];
  EXPECT_GE(swe_get_orbital_elements(kJd + swe_deltat(kJd), ipl, SEFLG_SWIEPH, el, err), 0) << err;
  return {el[1], el[2] * kDeg};
}

// Longitude seen from the Earth of a heliocentric point (longitude, latitude, distance) with the
// Sun at (sunLon, R), from the point's distance in the ecliptic plane or, as the page takes it,
// from its distance along the orbit: the latitude's share of the page's longitude.
double ProjectionShare(double lon, double lat, double r, double sunLon, double R) {
  const double theta = (lon - sunLon) * kDeg;
  const double flat = std::atan2(r * std::sin(theta), r * std::cos(theta) + R);
  const double rc = r * std::cos(lat * kDeg);
  const double exact = std::atan2(rc * std::sin(theta), rc * std::cos(theta) + R);
  return std::fabs(std::remainder(flat - exact, 2 * M_PI)) / kDeg;
}

// Page 2: the points of each orbit, geocentric and heliocentric, against the reference's
// osculating nodes and apsides.
TEST_F(Research, FullDisplayOrbitPointsAgreeWithTheReference) {
  const std::string cell = " +([ \\d]\\d)([A-Z][a-z])(\\d\\d)";
  const std::regex row("  (\\S+) += ?" + cell + cell + cell + cell + cell + cell + cell + " *");
  const Place sun = Reference(SE_SUN);
  char err[256];
  int rows = 0;
  double worst = 0;
  for (const auto& m :
       PageRows("display2.txt", "Ascending Descending Helio     Perihel  Aphel    GFocus   Helio", row)) {
    ++rows;
    const std::string name = m[1];
    ASSERT_TRUE(kBodies.count(name)) << name;
    const int ipl = kBodies.at(name);
    double shown[7];
    for (int k = 0; k < 7; ++k)
      shown[k] = SignOfAbbreviation(m[3 * k + 3]) * 30 + std::stod(m[3 * k + 2]) + std::stod(m[3 * k + 4]) / 60;
    double na[6], nd[6], pe[6], ap[6], fo[6], hna[6], hnd[6], hpe[6], hap[6], hfo[6], x[6];
    const int helio = SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_NONUT;
    swe_nod_aps_ut(kJd, ipl, SEFLG_SWIEPH, SE_NODBIT_OSCU, na, nd, pe, ap, err);
    swe_nod_aps_ut(kJd, ipl, SEFLG_SWIEPH, SE_NODBIT_OSCU | SE_NODBIT_FOPOINT, x, x, x, fo, err);
    swe_nod_aps_ut(kJd, ipl, helio, SE_NODBIT_OSCU, hna, hnd, hpe, hap, err);
    swe_nod_aps_ut(kJd, ipl, helio, SE_NODBIT_OSCU | SE_NODBIT_FOPOINT, x, x, x, hfo, err);
    const Orbit o = ReferenceOrbit(ipl);
    const double d = SpeedDifference(name);
    const double nodeTurn = d / std::sin(o.i) / kDeg, apsisTurn = 2 * d / o.e / kDeg;
    struct Check {
      const char* what;
      double shown, reference, helioTurn;
      const double* point;  // heliocentric point, for the view from the Earth; null: heliocentric
      const double* geo;
    } checks[] = {{"ascending", shown[0], na[0], nodeTurn, hna, na},
                  {"descending", shown[1], nd[0], nodeTurn, hnd, nd},
                  {"helio node", shown[2], hna[0], nodeTurn, nullptr, nullptr},
                  {"perihelion", shown[3], pe[0], apsisTurn, hpe, pe},
                  {"aphelion", shown[4], ap[0], apsisTurn, hap, ap},
                  {"empty focus", shown[5], fo[0], apsisTurn, hfo, fo},
                  {"helio perihelion", shown[6], hpe[0], apsisTurn, nullptr, nullptr}};
    for (const Check& c : checks) {
      // The minute of the text; a heliocentric turn seen from the Earth grows by r / distance;
      // the page sees a point from the Sun's apparent place (aberration 20.5") and along the
      // orbit (its latitude's share).
      double tolerance = 0.5 * kArcmin + c.helioTurn;
      if (c.point)
        tolerance = 0.5 * kArcmin + c.helioTurn * c.point[2] / c.geo[2] + 20.5 * kArcsec +
                    ProjectionShare(c.point[0], c.point[1], c.point[2], sun.lon, sun.dist);
      const double e = std::fabs(Remainder(c.shown, c.reference));
      EXPECT_LT(e, tolerance) << name << " " << c.what;
      worst = std::max(worst, e / tolerance);
    }
  }
  EXPECT_EQ(rows, 8);
  std::printf("[ report ] full display page 2: the orbit points within %.0f%% of their tolerances\n", 100 * worst);
}

// Page 3: heliocentric places, distances, flight-path angles and magnitudes.
TEST_F(Research, FullDisplayHeliocentricDataAgreeWithTheReference) {
  const std::regex row(
      "    (\\S+) += ([ \\d]\\d),(\\d\\d) (\\S{3}) +(\\d+)([ns])(\\d\\d) +([\\d.]+) +(\\d+) +(-?\\d+),(\\d\\d)' +"
      "([\\d.]+) +(-?[\\d.]+) *");
  char err[256];
  int rows = 0;
  for (const auto& m : PageRows("display3.txt", "HelioLon   HelioLat  Radiovec  h%  CrossA     GeoDist   Vm", row)) {
    ++rows;
    const std::string name = m[1];
    ASSERT_TRUE(kBodies.count(name)) << name;
    const double lon = SignOfAbbreviation(m[4]) * 30 + std::stod(m[2]) + std::stod(m[3]) / 60;
    const double lat = (m[6] == "s" ? -1 : 1) * (std::stod(m[5]) + std::stod(m[7]) / 60);
    const double radius = std::stod(m[8]), flight = Sexagesimal(m[10], m[11]), distance = std::stod(m[12]);
    const double magnitude = std::stod(m[13]);
    const Place geo = Reference(kBodies.at(name));
    // The Sun's row is the Earth's orbit seen from the Sun, turned by 180 degrees; ours is the
    // Earth-Moon barycentre's, 4670 km (3.1e-5 AU, 6.4") from the Earth and 4.3e-4 of its speed.
    const bool isSun = name == "Sun";
    const int ipl = isSun ? SE_EARTH : kBodies.at(name);
    const double jdEt = kJd + swe_deltat(kJd);
    double h[6];
    swe_calc(jdEt, ipl, SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_NONUT, h, err);
    if (isSun) h[0] += 180, h[1] = -h[1];
    // The minute of the texts and the series' 1"; 5e-6 AU of the radius, the series' 1e-7 AU.
    const double place = 0.5 * kArcmin + (isSun ? 6.4 : 1.0) * kArcsec;
    EXPECT_LT(std::fabs(Remainder(lon, h[0])), place) << name;
    EXPECT_LT(std::fabs(lat - h[1]), place) << name;
    EXPECT_LT(std::fabs(radius - h[2]), isSun ? 3.6e-5 : 5.1e-6) << name;
    // The geocentric distance: 5e-6 of the text, 2.5e-5 AU of the outer-planet table.
    EXPECT_LT(std::fabs(distance - geo.dist), 3e-5) << name;
    // The flight-path angle atan(e sin E / sqrt(1 - e^2)) moves by 2 d radians with the speed
    // difference d of the elements (page 2), and is shown to the minute.
    double el[50];
    swe_get_orbital_elements(jdEt, ipl, SEFLG_SWIEPH, el, err);
    const double fpa = std::atan(el[1] * std::sin(el[8] * kDeg) / std::sqrt(1 - el[1] * el[1])) / kDeg;
    const double d = isSun ? 4.3e-4 : SpeedDifference(name);
    EXPECT_LT(std::fabs(flight - fpa), 0.5 * kArcmin + 2 * d / kDeg) << name;
    if (isSun) continue;
    // The two take the magnitudes from different photometric laws (the reference those of
    // Mallama and Hilton 2018, ours the older almanac's), which part by up to 0.2 at these phase
    // angles; the text rounds to 0.05.
    double attr[20] = {};
    ASSERT_GE(swe_pheno_ut(kJd, kBodies.at(name), SEFLG_SWIEPH, attr, err), 0) << err;
    EXPECT_NEAR(magnitude, attr[4], 0.25) << name;
  }
  EXPECT_EQ(rows, 9);
}

// Page 4: the osculating elements referred to the ecliptic and equinox of J2000.
TEST_F(Research, FullDisplayJ2000ElementsAgreeWithTheReference) {
  const std::regex row(
      "  (\\S+) +=\\s+([\\d.]+)(Km)?\\s+([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+) *");
  char err[256];
  std::vector<std::string> names;
  for (const auto& m : PageRows("display4.txt", "ax         M         ec        w         cl       an", row)) {
    const std::string name = m[1];
    names.push_back(name);
    ASSERT_TRUE(kBodies.count(name)) << name;
    const bool isSun = name == "Sun", isMoon = name == "Moon";
    EXPECT_EQ(!m[3].empty(), isMoon) << name << ": the Moon's axis in kilometres";
    const double a = std::stod(m[2]) / (isMoon ? 149597870.691 : 1), M = std::stod(m[4]), e = std::stod(m[5]);
    const double w = std::stod(m[6]), inc = std::stod(m[7]), node = std::stod(m[8]);
    double el[50];
    ASSERT_GE(swe_get_orbital_elements(kJd + swe_deltat(kJd), isSun ? SE_EARTH : kBodies.at(name),
                                       SEFLG_SWIEPH | SEFLG_J2000, el, err),
              0)
        << err;
    // The speed difference d of page 2; the Moon's truncated series gives its velocity to 1.5"
    // of direction, 1e-5; the Sun's row is the Earth-Moon barycentre's orbit (4.3e-4).
    const double d = isSun ? 4.3e-4 : isMoon ? 1e-5 : SpeedDifference(name);
    const double axis = (isMoon ? 0.5 / 149597870.691 : 5e-7) + 2 * d * el[0];
    EXPECT_NEAR(a, el[0], axis) << name;
    EXPECT_NEAR(e, el[1], 5e-6 + 2 * d) << name;
    EXPECT_NEAR(inc, el[2], 5e-5 + d / kDeg) << name;
    const double apsis = 5e-5 + 2 * d / el[1] / kDeg;
    EXPECT_LT(std::fabs(Remainder(M, el[6])), apsis) << name;
    if (isSun) {
      // The plane of the Earth's orbit is the ecliptic itself: its node is undetermined, and
      // the perihelion is measured from the equinox; the geocentric Sun's lies opposite.
      EXPECT_LT(std::fabs(Remainder(node + w + 180, el[5])), apsis) << name;
      continue;
    }
    EXPECT_LT(std::fabs(Remainder(node, el[3])), 5e-5 + d / std::sin(el[2] * kDeg) / kDeg) << name;
    EXPECT_LT(std::fabs(Remainder(w, el[4])), apsis + d / std::sin(el[2] * kDeg) / kDeg) << name;
  }
  const std::vector<std::string> expected = {"Moon",    "Sun",    "Mercury", "Venus",   "Mars",
                                             "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};
  EXPECT_EQ(names, expected);
}

// The forty items of the data page by number: line n holds items 2n - 1 and 2n, each as
// "label= value" between the column bars.
std::map<int, std::string> DataItems(const std::vector<std::string>& page) {
  std::map<int, std::string> items;
  int k = 0;
  for (const std::string& line : page) {
    if (line.rfind("||", 0) != 0) continue;
    const std::size_t right = line.find("||", 2);
    for (const std::string part : {line.substr(2, right - 2), line.substr(right + 2)}) {
      ++k;
      const std::size_t eq = part.find("= ");
      items[k] = eq == std::string::npos ? std::string() : Trim(part.substr(eq + 2));
    }
  }
  return items;
}

// "15,06.3 Aqu", "16,13 Aqu" or "19 Ari": a long zodiac text as degrees.
double ZodiacValue(const std::string& text) {
  std::smatch m;
  static const std::regex z("(\\d+)(?:,([\\d.]+))? ([A-Z][a-z]{2})");
  if (!std::regex_match(text, m, z)) {
    ADD_FAILURE() << "not a zodiac text: " << text;
    return 0;
  }
  return SignOfAbbreviation(m[3]) * 30 + std::stod(m[1]) + (m[2].matched ? std::stod(m[2]) / 60 : 0);
}

// "26°43'01" Sag | 5s36": the longitude to the second and the latitude to the minute.
void ZodiacAndLatitude(const std::string& text, double& lon, double& lat) {
  std::smatch m;
  static const std::regex z("(\\d+)\xc2\xb0(\\d\\d)'(\\d\\d)\" ([A-Z][a-z]{2}) \\| ?(\\d+)([ns])(\\d\\d)");
  ASSERT_TRUE(std::regex_match(text, m, z)) << text;
  lon = SignOfAbbreviation(m[4]) * 30 + std::stod(m[1]) + std::stod(m[2]) / 60 + std::stod(m[3]) / 3600;
  lat = (m[6] == "s" ? -1 : 1) * (std::stod(m[5]) + std::stod(m[7]) / 60);
}

// "-0h11m35s9", "23°26'32"9": hours or degrees with seconds and tenths.
double TenthsValue(const std::string& text) {
  std::smatch m;
  static const std::regex z("(-?)(\\d+)(?:h|\xc2\xb0)(\\d\\d)(?:m|')(\\d\\d)(?:s|\")(\\d)");
  if (!std::regex_match(text, m, z)) {
    ADD_FAILURE() << "not a sexagesimal text: " << text;
    return 0;
  }
  const double v = std::stod(m[2]) + std::stod(m[3]) / 60 + (std::stod(m[4]) + std::stod(m[5]) / 10) / 3600;
  return m[1].length() ? -v : v;
}

double ReferenceLongitude(int ipl, int flags = 0) {
  double x[6];
  char err[256];
  EXPECT_GE(swe_calc_ut(kJd, ipl, SEFLG_SWIEPH | flags, x, err), 0) << err;
  return x[0];
}

TEST_F(Research, DataPageAgreesWithTheReference) {
  const std::vector<std::string> page = Page("data.txt");
  ASSERT_FALSE(page.empty());
  EXPECT_NE(page[0].find("ASTRONOM"), std::string::npos) << page[0];
  std::map<int, std::string> items = DataItems(page);
  ASSERT_EQ(items.size(), 40u);
  char err[256];
  EXPECT_EQ(items[7], "2447955.87882");
  // The ruler of the hour: one of the seven of the Chaldean order.
  EXPECT_NE(std::string("Saturn Jupiter Mars Sun Venus Mercury Moon").find(items[5]), std::string::npos) << items[5];
  EXPECT_FALSE(items[5].empty());
  EXPECT_EQ(items[11], "9h05m30s0");
  // 3 degrees 42 minutes west are 14m48s of time before universal time.
  EXPECT_EQ(items[13], "8h50m42s0");
  EXPECT_NEAR(TenthsValue(items[17]), TenthsValue(items[13]) + TenthsValue(items[15]), 0.11 / 3600);
  // Delta-T: both tables hold the observed values of 1990, which agree to 0.1 s; the text
  // rounds to 0.05 s.
  EXPECT_NEAR(TenthsValue(items[9]) * 3600, swe_deltat(kJd) * 86400, 0.15);
  // The equation of time from the Sun of the mean elements and the equation of the centre,
  // without the planets' perturbations: 0.01 degree of the Sun's longitude (Meeus, chapter 25),
  // 2.4 s of time.
  double equation;
  swe_time_equ(kJd, &equation, err);
  EXPECT_NEAR(TenthsValue(items[15]) * 3600, equation * 86400, 2.4 + 0.05);
  // Nutation and obliquity: IAU 2000B and 2000A part by 1 mas; the texts round to 0.05".
  double nut[6];
  swe_calc_ut(kJd, SE_ECL_NUT, 0, nut, err);
  EXPECT_NEAR(std::stod(items[33]), nut[2] * 3600, 0.06);
  EXPECT_NEAR(TenthsValue(items[37]), nut[0], 0.06 * kArcsec);
  // The nodes and apogees with the tolerances of their own tests, beside the texts' rounding
  // (a tenth of a minute: 3"; a minute: 30").
  struct {
    int item, body;
    double tolerance;  // arcseconds
  } points[] = {
      {8, SE_MEAN_NODE, 3 + 1}, {10, SE_TRUE_NODE, 30 + 15}, {16, SE_MEAN_APOG, 3 + 5}, {18, SE_OSCU_APOG, 30 + 75}};
  for (const auto& p : points)
    EXPECT_LT(std::fabs(Remainder(ZodiacValue(items[p.item]), ReferenceLongitude(p.body))), p.tolerance * kArcsec)
        << p.item << " " << items[p.item];
  // The Moon's phase from the same places: 0.05 of the text.
  double attr[20];
  swe_pheno_ut(kJd, SE_MOON, SEFLG_SWIEPH, attr, err);
  EXPECT_NEAR(std::stod(items[4]), attr[1] * 100, 0.06) << items[4];
  EXPECT_NE(items[4].find("% ("), std::string::npos);
  // The Part of Fortune, Ascendant + Moon - Sun, to the minute.
  double cusps[13], ascmc[10];
  swe_houses(kJd, kLatitude, kEast, 'P', cusps, ascmc);
  const double fortune =
      ascmc[0] + ReferenceLongitude(SE_MOON, SEFLG_NOGDEFL) - ReferenceLongitude(SE_SUN, SEFLG_NOGDEFL);
  EXPECT_LT(std::fabs(Remainder(ZodiacValue(items[38]), fortune)), (30 + 9) * kArcsec) << items[38];
  // The galactic centre is the reference's Sgr A*: 0.1" between the two catalogues' places and
  // their motions since 2000, beside the second after the text's 0.0001-degree lift (0.86").
  double lon, lat, x[6];
  ZodiacAndLatitude(items[19], lon, lat);
  char sgrA[64] = ",SgrA*";
  ASSERT_GE(swe_fixstar2_ut(sgrA, kJd, SEFLG_SWIEPH | SEFLG_NOGDEFL, x, err), 0) << err;
  EXPECT_LT(std::fabs(Remainder(lon, x[0])), (0.86 + 0.2) * kArcsec) << items[19];
  EXPECT_LT(std::fabs(lat - x[1]), 0.5 * kArcmin) << items[19];
  // The Moon seen from the place (sea level): the text's tenth of a minute and the lunar series.
  swe_set_topo(kEast, kLatitude, 0);
  EXPECT_LT(std::fabs(Remainder(ZodiacValue(items[6]), ReferenceLongitude(SE_MOON, SEFLG_TOPOCTR | SEFLG_NOGDEFL))),
            (3 + 4) * kArcsec)
      << items[6];
  swe_set_topo(0, 0, 0);
  // The barycentre seen from the Sun, against the reference's Sun about the barycentre turned
  // round (the mean ecliptic of date, as the series is rotated). The series holds the Sun's
  // offset to 1.1e-5 AU (the giant planets' masses of its fit); in March 1990 the barycentre lay
  // only 0.0004 AU from the Sun's centre, inside the Sun, where that offset subtends up to 1.5
  // degrees: the 0.77 degree of this chart is the theory's, not a difference of frame (J2000
  // would add 0.13 degree at every distance).
  ZodiacAndLatitude(items[25], lon, lat);
  ASSERT_GE(swe_calc_ut(
                kJd, SE_SUN,
                SEFLG_SWIEPH | SEFLG_BARYCTR | SEFLG_TRUEPOS | SEFLG_NOABERR | SEFLG_NOGDEFL | SEFLG_NONUT | SEFLG_XYZ,
                x, err),
            0)
      << err;
  const double r = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  const double bound = std::asin(1.1e-5 / r) / kDeg;
  std::printf("[ report ] barycentre at %.5f AU: %.3f degree from the reference, the theory's bound %.3f\n", r,
              std::fabs(Remainder(lon, std::atan2(-x[1], -x[0]) / kDeg)), bound);
  EXPECT_LT(std::fabs(Remainder(lon, std::atan2(-x[1], -x[0]) / kDeg)), bound + kArcsec) << items[25];
  EXPECT_LT(std::fabs(lat - std::asin(-x[2] / r) / kDeg), bound + 0.5 * kArcmin) << items[25];
}

// The reference's fixed-star routine given a star file of our own: the Great Attractor where the
// page puts it (243.875, -60.9, J2000) and the galactic pole that the page's "Galactic Node"
// turns from B1950 (192.25, +27.4) to J2000 (12h51m26.28s, +27 07'41.7", the IAU's). The stars
// have no motion of their own, so only the reduction to the apparent place is compared.
TEST_F(Research, DataPageFixedDirectionsAgreeWithTheReference) {
  std::map<int, std::string> items = DataItems(Page("data.txt"));
  const std::string dir = kWork + "/stars";
  fs::create_directories(dir);
  std::ofstream(dir + "/sefstars.txt") << "Great Attractor,GAT,2000,16,15,30.000,-60,54,00.000,0,0,0,0,9.9\n"
                                       << "Galactic Pole,GPL,2000,12,51,26.2755,+27,07,41.704,0,0,0,0,9.9\n";
  swe_close();
  const std::string path = dir + ":" + SWE_EPHE_DIR;
  swe_set_ephe_path(const_cast<char*>(path.c_str()));
  struct {
    int item;
    const char* star;
  } cases[] = {{23, ",GAT"}, {21, ",GPL"}};
  for (const auto& c : cases) {
    double lon = 0, lat = 0, x[6];
    char star[64], err[256];
    std::snprintf(star, sizeof star, "%s", c.star);
    ZodiacAndLatitude(items[c.item], lon, lat);
    ASSERT_GE(swe_fixstar2_ut(star, kJd, SEFLG_SWIEPH | SEFLG_NOGDEFL, x, err), 0) << err;
    // The second of the text after its 0.0001-degree lift (0.86"), the aberration of first order
    // (0.002") and the models of precession and nutation (0.01").
    EXPECT_LT(std::fabs(Remainder(lon, x[0])), (0.86 + 0.02) * kArcsec) << items[c.item];
    EXPECT_LT(std::fabs(lat - x[1]), 0.5 * kArcmin) << items[c.item];
  }
  swe_close();
  swe_set_ephe_path(const_cast<char*>(SWE_EPHE_DIR));
}

// The rows of a list page saved as text: its fields by row.
std::vector<std::vector<std::string>> ListRows(const std::string& path) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : Lines(path)) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
      const std::size_t p = line.find(';', start);
      fields.push_back(line.substr(start, p == std::string::npos ? std::string::npos : p - start));
      if (p == std::string::npos) break;
      start = p + 1;
    }
    rows.push_back(fields);
  }
  return rows;
}

// "344°31'53"0" and the like, with "-" in front of a negative value.
double TableAngle(const std::string& text) { return TenthsValue(Trim(text)); }

// The library bodies of the table after the asteroids, in their order.
std::vector<int> TableBodies() {
  std::vector<int> bodies;
  for (int ipl = 0; ipl <= 47; ++ipl)
    if (ipl < 14 || (ipl >= 17 && ipl <= 20) || ipl >= 40) bodies.push_back(ipl);
  return bodies;
}

// The rows of the library's bodies and angles are what the library returns for the chart's
// instant (ephemeris time: the program's delta-T, 0.03 s from the reference's, moves the Moon by
// 0.02"), to the tenth of a second of the texts.
void ExpectTableRows(const std::vector<std::vector<std::string>>& rows, std::size_t first) {
  char err[256], name[256];
  const double jdEt = kJd + swe_deltat(kJd);
  std::size_t r = first;
  for (int ipl : TableBodies()) {
    ASSERT_LT(r, rows.size()) << ipl;
    const std::vector<std::string>& row = rows[r++];
    ASSERT_EQ(row.size(), 6u) << ipl;
    swe_get_planet_name(ipl, name);
    const std::string expected = (ipl >= 40 ? "UR " : "") + (std::string(name) + "         ").substr(0, 9);
    EXPECT_EQ(row[0], expected);
    double x[6];
    ASSERT_GT(swe_calc(jdEt, ipl, SEFLG_SPEED, x, err), 0) << err;
    EXPECT_LT(std::fabs(Remainder(TableAngle(row[1]), x[0])), 0.07 * kArcsec) << row[0];
    EXPECT_LT(std::fabs(Remainder(ZodiacValue(Trim(row[2])), x[0])), 0.5 * kArcmin) << row[0];
    EXPECT_NEAR(TableAngle(row[3]), x[3], 0.06 * kArcsec) << row[0];
    EXPECT_NEAR(TableAngle(row[4]), x[1], 0.06 * kArcsec) << row[0];
    EXPECT_NEAR(std::stod(row[5]), x[2], 6e-8) << row[0];
  }
  double cusps[13], ascmc[10];
  swe_houses(kJd, kLatitude, kEast, 'P', cusps, ascmc);
  const struct {
    const char* label;
    double angle;
  } angles[] = {{"Ascendant", ascmc[0]}, {"Midheaven", ascmc[1]}, {"Vertex", ascmc[3]}};
  for (const auto& a : angles) {
    ASSERT_LT(r, rows.size()) << a.label;
    const std::vector<std::string>& row = rows[r++];
    ASSERT_EQ(row.size(), 6u) << a.label;
    EXPECT_EQ(row[0], a.label);
    EXPECT_LT(std::fabs(Remainder(TableAngle(row[1]), a.angle)), 0.06 * kArcsec) << a.label;
    EXPECT_EQ(row[3] + row[4] + row[5], "") << a.label;
  }
}

TEST_F(Research, SwissEphemerisTableListsWhatTheLibraryReturns) {
  const auto rows = ListRows(kWork + "/swiss.txt");
  ASSERT_GE(rows.size(), 2u);
  char version[256];
  swe_version(version);
  EXPECT_EQ(rows[0][0], "SWISS EPHEMERIS");
  EXPECT_EQ(rows[0][1], version);
  // No numbered asteroid has its file here: every one fails, and one line says so at the end.
  ExpectTableRows(rows, 1);
  ASSERT_EQ(rows.size(), 1 + TableBodies().size() + 3 + 1);
  EXPECT_EQ(rows.back()[0], "17497 NOT COMPUTED");
  EXPECT_NE(rows.back()[1].find("se00005s.se1"), std::string::npos) << rows.back()[1];
}

// The configured ephemeris folder, changed in a copy of the program folder.
std::function<void(const fs::path&)> WithEphemerisFolder(const std::string& folder) {
  return [folder](const fs::path& program) {
    std::vector<std::string> lines = Lines((program / "tavix.cgf").string());
    ASSERT_GE(lines.size(), 15u);
    lines[14] = folder + " ; 15 folder of the Swiss Ephemeris files";
    std::ofstream out(program / "tavix.cgf");
    for (const std::string& l : lines) out << l << "\r\n";
  };
}

const std::string kTableSession = kChart + "menu 50\nANSWER\nshot swiss.png\ntext swiss.txt\nkey Enter\nquit\n";

TEST_F(Research, AWrongFolderIsReportedAndThePlanetsStillListed) {
  std::string script = kTableSession;
  script.replace(script.find("ANSWER"), 6, "answer 1");
  const Session s =
      e2e::RunSession(TAVIX_E2E_PROGRAM, kWork + "_wrong", script, WithEphemerisFolder("/nonexistent/tavix/ephe"));
  ASSERT_EQ(s.code, 0) << e2e::Text(s.dir + "/script.log");
  EXPECT_EQ(s.Count("alert \"|THE SE EPHEMERIS PATH IS WRONG!\" buttons \"" + std::string(34, ' ') + "ENTER" +
                    std::string(34, ' ') + "\" default 1"),
            1);
  // The library's own folders give the planets; no asteroid is asked for.
  const auto rows = ListRows(s.dir + "/swiss.txt");
  ExpectTableRows(rows, 1);
  EXPECT_EQ(rows.size(), 1 + TableBodies().size() + 3);
}

// A folder without the library's files: the library computes from its analytical theory, which
// the table says, and the bodies it cannot compute at all are counted.
TEST_F(Research, AnEmptyFolderListsTheAnalyticalTheoryAsSuch) {
  const std::string empty = kWork + "_empty_folder";
  fs::create_directories(empty);
  std::string script = kTableSession;
  script.replace(script.find("ANSWER\n"), 7, "");
  const Session s = e2e::RunSession(TAVIX_E2E_PROGRAM, kWork + "_empty", script, WithEphemerisFolder(empty));
  ASSERT_EQ(s.code, 0) << e2e::Text(s.dir + "/script.log");
  EXPECT_FALSE(s.HasPrefix("alert"));
  const auto rows = ListRows(s.dir + "/swiss.txt");
  ASSERT_GE(rows.size(), 3u);
  const std::vector<std::string>& note = rows[rows.size() - 2];
  EXPECT_EQ(note[1], "NO SE FILES IN " + empty + ": POSITIONS FROM THE ANALYTICAL THEORY (MOSHIER)");
  // Ceres..Vesta need their file too: 17497 asteroids and those four.
  EXPECT_EQ(rows.back()[0], "17501 NOT COMPUTED");
  int listed = 0;
  for (const auto& row : rows) listed += row[0] == "Sun      " || row[0] == "Mars     " || row[0] == "UR Cupido   ";
  EXPECT_EQ(listed, 3);
}

// "4:25:01", "-7:33:01": hours of the clock from the chart's moment.
double ClockValue(const std::string& text) {
  std::smatch m;
  static const std::regex z(" *(-?)(\\d+):(\\d\\d):(\\d\\d)");
  if (!std::regex_match(text, m, z)) {
    ADD_FAILURE() << "not a time: " << text;
    return 0;
  }
  const double v = std::stod(m[2]) + std::stod(m[3]) / 60 + std::stod(m[4]) / 3600;
  return m[1].length() ? -v : v;
}

// The reference's next event of one of its own stars from 12 sidereal hours before the chart's
// moment (disc centre, no refraction), in hours from the moment; false when it has none.
bool ReferencePassage(const char* star, int event, double& hours) {
  char name[64], err[256];
  std::snprintf(name, sizeof name, "%s", star);
  double geopos[3] = {kEast, kLatitude, 0}, t = 0;
  const int got = swe_rise_trans(kJd - 11.9672 / 24, 0, name, SEFLG_SWIEPH,
                                 event | SE_BIT_DISC_CENTER | SE_BIT_NO_REFRACTION, geopos, 0, 0, &t, err);
  hours = (t - kJd) * 24;
  return got == 0;
}

// The stars to magnitude 1.5 (the answer 1) and the ten bodies; a few against the reference's own
// catalogue: the two catalogues' places differ by their rounding (0.1 s, 1") and proper motions
// over ten years, 2" in all, which moves an event by 0.15 s; the texts round to the second.
TEST_F(Research, FixedStarsTableListsTheBrightStarsAndTheBodies) {
  EXPECT_TRUE(session->Has("alert \"|limiting magnitude?\" buttons \"1|2|3|4|5\" default 3"));
  const auto rows = ListRows(kWork + "/stars.txt");
  ASSERT_GT(rows.size(), 20u);
  for (const auto& row : rows) ASSERT_EQ(row.size(), 13u) << row[0];
  const std::vector<std::string> bodies = {"Moon",    "Sun",    "Mercury", "Venus",   "Mars",
                                           "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};
  for (std::size_t b = 0; b < bodies.size(); ++b) EXPECT_EQ(Trim(rows[rows.size() - 10 + b][0]), bodies[b]);
  const struct {
    const char* ours;
    const char* reference;
    bool rises;
  } stars[] = {{"alfCMa Sirius", ",alCMa", true},    {"alfCar Canopus", ",alCar", false},
               {"alfBoo Arcturus", ",alBoo", true},  {"alfLyr Vega", ",alLyr", true},
               {"alfEri Achernar", ",alEri", false}, {"alfOri Betelgeuse", ",alOri", true}};
  char err[256];
  for (const auto& star : stars) {
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return Trim(r[0]) == star.ours; });
    ASSERT_NE(row, rows.end()) << star.ours;
    const auto& f = *row;
    char name[64];
    std::snprintf(name, sizeof name, "%s", star.reference);
    double eq[6];
    swe_set_topo(kEast, kLatitude, 0);
    ASSERT_GE(swe_fixstar2_ut(name, kJd, SEFLG_SWIEPH | SEFLG_EQUATORIAL | SEFLG_TOPOCTR | SEFLG_NOGDEFL, eq, err), 0)
        << err;
    swe_set_topo(0, 0, 0);
    EXPECT_LT(std::fabs(Remainder(15 * TenthsValue(Trim(f[1])), eq[0])) * std::cos(eq[1] * kDeg), 2.8 * kArcsec)
        << star.ours;
    const struct {
      int event, field;
    } events[] = {{SE_CALC_MTRANSIT, 9}, {SE_CALC_ITRANSIT, 10}, {SE_CALC_RISE, 11}, {SE_CALC_SET, 12}};
    for (const auto& e : events) {
      double hours;
      const bool happens = ReferencePassage(star.reference, e.event, hours);
      if (e.field >= 11 && !star.rises) {
        EXPECT_FALSE(happens) << star.ours;
        EXPECT_EQ(f[e.field], "never rises") << star.ours;
        continue;
      }
      ASSERT_TRUE(happens) << star.ours << " " << e.event;
      EXPECT_NEAR(ClockValue(f[e.field]), hours, 1.2 / 3600) << star.ours << " " << f[e.field];
    }
  }
}

TEST_F(Research, DeepSpaceTableListsTheCatalogueAndTheBodies) {
  const auto rows = ListRows(kWork + "/deepspace.txt");
  ASSERT_EQ(rows.size(), 256u);
  int circumpolar = 0, neverRises = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& f = rows[r];
    // The catalogue's rows end in their description; the bodies' have none.
    ASSERT_EQ(f.size(), r < 246 ? 11u : 10u) << f[0];
    circumpolar += f[8] == "circunpolar" && f[9] == "circunpolar";
    neverRises += f[8] == "never rises" && f[9] == "never rises";
    if (f[8] != "circunpolar" && f[8] != "never rises")
      EXPECT_TRUE(std::regex_match(f[8], std::regex(" *-?\\d+h\\d\\d\\.\\d"))) << f[8];
  }
  EXPECT_EQ(Trim(rows[0][0]), "South Gal. Pole");
  EXPECT_EQ(Trim(rows[246][0]), "Moon");
  EXPECT_EQ(Trim(rows[255][0]), "Pluto");
  EXPECT_GT(circumpolar, 0);
  EXPECT_GT(neverRises, 0);
}

}  // namespace
