// The ephemeris listings of "Generate Ephemerides" (84) end to end: each kind run by the program
// under a script, typed as a person types, with its lines written to the output file, and every
// cell compared with the Swiss Ephemeris at the line's date (the flags matching what the cell
// shows). Also the command's refusals and what it puts back.

#include <gtest/gtest.h>
#include <swephexp.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tables/tables.h"
#include "tests/e2e/e2e_files.h"
#include "tests/support/engine_test_support.h"
#include "tests/research/research_test_support.h"

namespace {

using research_test::Reduce;

const std::string kWork = ::testing::TempDir() + "/tavix_listings_" + std::to_string(getpid());
// The folder goes when the test program ends.
const struct RemoveWork {
  ~RemoveWork() { std::filesystem::remove_all(kWork); }
} removeWork;

// 1" of the engine, the seconds by which its delta-T beyond the tables' last year and the
// reference's differ (the Moon moves 0.55" a second), and the rounding of a cell to whole
// minutes: 0.5' + 3".
constexpr double kMinuteCell = 0.5 / 60 + 3.0 / 3600;

const char* const kSigns[] = {"Ar", "Ta", "Ge", "Ca", "Le", "Vi", "Li", "Sc", "Sa", "Cp", "Aq", "Pi"};
const char* const kSigns3[] = {"Ari", "Tau", "Gem", "Can", "Leo", "Vir", "Lib", "Sco", "Sag", "Cap", "Aqu", "Pis"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int SignOf(const std::string& two) {
  for (int i = 0; i < 12; ++i)
    if (two == kSigns[i] || two == kSigns3[i]) return i;
  return -1;
}


double JulianDay(int year, int month, int day) { return swe_julday(year, month, day, 0, SE_GREG_CAL); }

// A date "dd Mon yyyy" at the start of a text; 0 when there is none.
double DateAt(const std::string& text) {
  if (text.size() < 11) return 0;
  int month = 0;
  for (int m = 0; m < 12; ++m)
    if (text.compare(3, 3, kMonths[m]) == 0) month = m + 1;
  if (month == 0) return 0;
  return JulianDay(std::atoi(text.substr(7, 4).c_str()), month, std::atoi(text.substr(0, 2).c_str()));
}

std::string Field(const std::string& line, std::size_t at, std::size_t length) {
  return at < line.size() ? line.substr(at, length) : std::string();
}

// The short compact longitude "ddSgmm": degrees and minutes within the sign, its sign letters.
struct ShortCell {
  double inSign = 0;
  std::string letters;
};
ShortCell ReadShort(const std::string& cell) {
  ShortCell c;
  c.inSign = std::atoi(cell.substr(0, 2).c_str()) + std::atoi(cell.substr(4, 2).c_str()) / 60.0;
  c.letters = cell.substr(2, 2);
  return c;
}

struct Reference {
  double x[6];
};
Reference Calc(int ipl, double jdUt, int flags = 0) {
  Reference r;
  char err[256];
  EXPECT_GE(swe_calc_ut(jdUt, ipl, SEFLG_SWIEPH | SEFLG_SPEED | flags, r.x, err), 0) << err;
  return r;
}

// A shown longitude against the reference's: within the sign, and the sign where the cell shows
// one.
void ExpectShortCell(const std::string& cell, double reference, double tolerance, const std::string& where) {
  const ShortCell c = ReadShort(cell);
  EXPECT_NEAR(Reduce(c.inSign - std::fmod(reference, 30), 30), 0, tolerance) << where << " '" << cell << "'";
  const int sign = SignOf(c.letters);
  if (sign >= 0 && std::fabs(Reduce(std::fmod(reference, 30), 30)) > tolerance)
    EXPECT_EQ(sign, static_cast<int>(reference / 30)) << where << " '" << cell << "'";
}

const int kPlanets[] = {0, SE_MOON, SE_SUN, SE_MERCURY, SE_VENUS, SE_MARS, SE_JUPITER, SE_SATURN, SE_URANUS,
                        SE_NEPTUNE, SE_PLUTO};

// The galactic longitude of a J2000 direction (IAU: pole at 192.85948, 27.12825; the celestial
// pole at galactic longitude 122.93192).
double GalacticLongitude(double ra, double dec) {
  const double d = M_PI / 180, ap = 192.85948 * d, dp = 27.12825 * d;
  const double a = ra * d, b = dec * d;
  const double y = std::cos(b) * std::sin(a - ap);
  const double x = std::sin(b) * std::cos(dp) - std::cos(b) * std::sin(dp) * std::cos(a - ap);
  return std::fmod(122.93192 - std::atan2(y, x) / d + 720, 360);
}

// The script lines that type a date range into the range dialog: its boxes hold 1 1 2012 and
// 1 1 2016 and the step 1; typing overwrites from the first column.
std::string Range(int d1, int m1, int y1, int d2, int m2, int y2, const std::string& step) {
  auto box = [](const std::string& name, int value, int width) {
    char t[16];
    std::snprintf(t, sizeof t, "%0*d", width, value);
    return "click " + name + "\ntype " + std::string(t) + "\n";
  };
  return box("Text1a", d1, 2) + box("Text1b", m1, 2) + box("Text1c", y1, 4) + box("Text2a", d2, 2) +
         box("Text2b", m2, 2) + box("Text2c", y2, 4) + "click step\ntype " + step + "\nkey Enter\n";
}

// File output on, then the listing's script, its end-of-output wait, and the end.
e2e::Session RunListing(const std::string& name, const std::string& listing) {
  const std::string script = "key Enter\nmenu 63\nkey Enter\nanswer 1\n" + listing + "key Enter\nquit\n";
  return e2e::RunSession(TAVIX_E2E_PROGRAM, kWork + "/" + name, script);
}

// The lines of the output file, in the program's code page (the file is UTF-8: a degree sign
// takes two bytes there, one column on the line).
std::vector<std::string> OutputLines(const e2e::Session& s) {
  std::vector<std::string> lines = e2e::Lines(s.dir + "/tavixdat.txt");
  for (std::string& line : lines) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(line[i]);
      if ((c == 0xC2 || c == 0xC3) && i + 1 < line.size()) {
        out += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(line[i + 1]) & 0x3F));
        ++i;
      } else {
        out += line[i];
      }
    }
    line = out;
  }
  return lines;
}

// Each line of the output file that starts with a date at `column`, with the Julian Day of 0h of
// that date; the number of such lines.
int ForEachDatedLine(const e2e::Session& s, std::size_t column,
                     const std::function<void(const std::string& line, double jd)>& f) {
  int rows = 0;
  for (const std::string& line : OutputLines(s)) {
    const double jd = DateAt(Field(line, column, 11));
    if (jd == 0) continue;
    ++rows;
    f(line, jd);
  }
  return rows;
}

class Listings : public research_test::ReferenceSuite {};

// The daily table of the regular bodies, January 2024: every cell against the reference, the
// sign letters where shown, "Rx" where a body turns retrograde and "Dx" where it turns direct
// (Mercury is stationary on 13 December 2023 and 2 January 2024, Jupiter on 31 December 2023).
TEST_F(Listings, RegularPlanetsDailyTable) {
  const e2e::Session s = RunListing("regular", "menu 84\nanswer 2\nanswer 1\n" + Range(1, 12, 2023, 31, 1, 2024, "1"));
  ASSERT_EQ(s.code, 0);
  int rows = 0, marks = 0;
  int month = 0, year = 0;
  for (const std::string& line : OutputLines(s)) {
    for (int m = 0; m < 12; ++m)
      if (line.compare(0, 3, kMonths[m]) == 0 && line[3] == '\'') {
        month = m + 1;
        year = 2000 + std::atoi(line.substr(4, 2).c_str());
      }
    if (line.size() < 76 || line.compare(5, 2, "||") != 0) continue;
    const int day = std::atoi(line.substr(1, 2).c_str());
    const double jd = JulianDay(year, month, day);
    ++rows;
    for (int b = 1; b <= 10; ++b) {
      const std::string cell = line.substr(7 * b, 6);
      const Reference r = Calc(kPlanets[b], jd);
      const std::string where = std::to_string(day) + "/" + std::to_string(month) + " body " + std::to_string(b);
      ExpectShortCell(cell, r.x[0], kMinuteCell, where);
      EXPECT_EQ(line[7 * b + 6], '|') << where;
      const std::string letters = cell.substr(2, 2);
      if (letters == "Rx") {
        EXPECT_LT(r.x[3], 0) << where;
        ++marks;
      } else if (letters == "Dx") {
        EXPECT_GE(r.x[3], 0) << where;
        EXPECT_LT(Calc(kPlanets[b], jd - 1).x[3], 0) << where;
        ++marks;
      } else if (letters == "  ") {
        // A blank stands for the sign of the line above (of the longitudes as shown, in whole
        // minutes).
        auto shownSign = [](double lon) { return static_cast<int>(std::round(lon * 60) / 60 / 30) % 12; };
        EXPECT_EQ(shownSign(Calc(kPlanets[b], jd - 1).x[0]), shownSign(r.x[0])) << where;
      }
    }
  }
  EXPECT_EQ(rows, 62);
  EXPECT_GE(marks, 3);
}

// A listing that stops because its body's data end there says so on its last line: the Sun daily
// through December 7999 (its data end after the 30th), Chiron in 3000..3100 (beyond its table:
// its header alone), the daily table of December 7999 (which names Pluto, left out all month,
// first). The daily table of July and August 2999, whose Pluto column ends on 25 July, names
// Pluto after its last line. A listing that reaches its
// last date says nothing of the kind.
TEST_F(Listings, AListingThatReachesTheEndOfItsDataSaysSo) {
  const struct {
    const char* name;
    std::string listing;
    const char* lastDate;  // of the last dated line, "" for none
    const char* note;      // the last line, nullptr for none
    int notes;             // lines that say OUT OF RANGE
  } cases[] = {
      {"sun_end",
       "menu 84\nanswer 1\nclick cajita(2)\nclick cmdOK\n" + Range(1, 12, 7999, 31, 12, 7999, "1"),
       "30 Dec 7999", "    OUT OF RANGE", 1},
      {"chiron_far",
       "menu 84\nanswer 1\nclick cajita(11)\nclick cmdOK\n" + Range(1, 1, 3000, 1, 1, 3100, "10"),
       "", "    OUT OF RANGE", 1},
      {"daily_end", "menu 84\nanswer 2\nanswer 1\n" + Range(1, 12, 7999, 31, 12, 7999, "1"), "",
       "    OUT OF RANGE", 2},
      {"daily_pluto", "menu 84\nanswer 2\nanswer 1\n" + Range(1, 7, 2999, 31, 8, 2999, "1"), "",
       "    OUT OF RANGE: Pluto", 1},
      {"sun_2024",
       "menu 84\nanswer 1\nclick cajita(2)\nclick cmdOK\n" + Range(1, 1, 2024, 10, 1, 2024, "1"),
       "10 Jan 2024", nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const e2e::Session s = RunListing(c.name, c.listing);
    ASSERT_EQ(s.code, 0);
    const std::vector<std::string> lines = OutputLines(s);
    std::size_t lastDated = 0, last = 0;
    int notes = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (DateAt(Field(lines[k], 1, 11)) != 0) lastDated = k;
      if (lines[k].find_first_not_of(' ') != std::string::npos) last = k;
      if (lines[k].find("OUT OF RANGE") != std::string::npos) ++notes;
    }
    if (*c.lastDate) EXPECT_EQ(Field(lines[lastDated], 1, 11), c.lastDate);
    EXPECT_EQ(notes, c.notes);
    if (c.note == nullptr) continue;
    // The note is the listing's last line, right after the last date listed.
    EXPECT_EQ(lines[last], c.note);
    if (*c.lastDate) EXPECT_EQ(last, lastDated + 1);
  }
}

// The galactic longitudes of the same bodies: the reference's J2000 directions (SEFLG_J2000 with
// the equator, aberration included as in the program's apparent places) in the IAU galactic frame.
TEST_F(Listings, GalacticLongitudesDailyTable) {
  const e2e::Session s = RunListing("galactic", "menu 84\nanswer 9\n" + Range(1, 3, 2024, 31, 3, 2024, "1"));
  ASSERT_EQ(s.code, 0);
  int rows = 0;
  bool title = false;
  for (const std::string& line : OutputLines(s)) {
    if (line.find("---galactic longitudes---") != std::string::npos) title = true;
    if (line.size() < 76 || line.compare(5, 2, "||") != 0) continue;
    const double jd = JulianDay(2024, 3, std::atoi(line.substr(1, 2).c_str()));
    ++rows;
    for (int b = 1; b <= 10; ++b) {
      const Reference r = Calc(kPlanets[b], jd, SEFLG_EQUATORIAL | SEFLG_J2000);
      ExpectShortCell(line.substr(7 * b, 6), GalacticLongitude(r.x[0], r.x[1]), kMinuteCell,
                      line.substr(1, 2) + " body " + std::to_string(b));
    }
  }
  EXPECT_TRUE(title);
  EXPECT_EQ(rows, 31);
}

// A group of the Sun, Mars, Ceres and Hidalgo (the grid offers every body of the list while the
// command runs, the four bodies of "asteroid.fle" too) every ten days of 2010, within the data
// of Ceres (1701..2018).
TEST_F(Listings, PlanetGroup) {
  const e2e::Session s = RunListing("group", "menu 84\nanswer 2\nanswer 2\nclick cajita(2)\nclick cajita(5)\n"
                                             "click cajita(93)\nclick cajita(105)\nclick cmdOK\n" +
                                                 Range(1, 1, 2010, 1, 4, 2010, "10"));
  ASSERT_EQ(s.code, 0);
  const int ipl[] = {SE_SUN, SE_MARS, SE_CERES};
  int rows = 0;
  bool header = false;
  for (const std::string& line : OutputLines(s)) {
    if (line.find("Sun") != std::string::npos && line.find("Mars") != std::string::npos &&
        line.find("Ceres") != std::string::npos && line.find("Hidal") != std::string::npos)
      header = true;
    const double jd = DateAt(Field(line, 1, 11));
    if (jd == 0) continue;
    ++rows;
    for (int k = 0; k < 3; ++k)
      ExpectShortCell(Field(line, 15 + 9 * k, 6), Calc(ipl[k], jd).x[0], kMinuteCell, Field(line, 1, 11));
    // Hidalgo has no file of the reference: its cell is there.
    EXPECT_GE(SignOf(Field(line, 44, 2)), rows == 1 ? 0 : -1) << line;
    EXPECT_EQ(Field(line, 49, 1), "|") << line;
  }
  EXPECT_TRUE(header);
  EXPECT_EQ(rows, 10);
}

// The orbit points of Mars against swe_nod_aps_ut with the osculating elements: heliocentric
// aphelion and node, the geocentric directions of the nodes, perihelion, aphelion and the empty
// focus. The program's osculating elements come from its series' state as the reference's from
// its files: Mars's small eccentricity (0.09) turns a difference of 1e-5 in the velocity into a
// minute of arc in the direction of the perihelion; seen from the Earth the points of the orbit
// away from the Sun magnify it up to twice (the aphelion at 1.67 AU seen from 0.8 AU). Cells in
// whole minutes.
TEST_F(Listings, ApsidesAndNodesOfMars) {
  const e2e::Session s = RunListing("apsides", "menu 84\nanswer 3\nclick cajita(5)\nclick cmdOK\n" +
                                            Range(1, 1, 2024, 1, 3, 2024, "10"));
  ASSERT_EQ(s.code, 0);
  char err[256];
  int rows = 0;
  bool header = false;
  for (const std::string& line : OutputLines(s)) {
    if (line.find("Aphel    hNode    gAsc     gDesc    gPer     gAph    gFocus") != std::string::npos) header = true;
    const double jd = DateAt(Field(line, 2, 11));
    if (jd == 0) continue;
    ++rows;
    double nasc[6], ndsc[6], peri[6], aphe[6], focus[6], dummy[6];
    ASSERT_GE(swe_nod_aps_ut(jd, SE_MARS, SEFLG_SWIEPH | SEFLG_HELCTR, SE_NODBIT_OSCU, nasc, ndsc, peri, aphe, err), 0);
    const double helioAphelion = aphe[0], helioNode = nasc[0];
    ASSERT_GE(swe_nod_aps_ut(jd, SE_MARS, SEFLG_SWIEPH, SE_NODBIT_OSCU, nasc, ndsc, peri, aphe, err), 0);
    ASSERT_GE(swe_nod_aps_ut(jd, SE_MARS, SEFLG_SWIEPH, SE_NODBIT_OSCU | SE_NODBIT_FOPOINT, dummy, dummy, dummy,
                             focus, err),
              0);
    const double expected[7] = {helioAphelion, helioNode, nasc[0], ndsc[0], peri[0], aphe[0], focus[0]};
    for (int k = 0; k < 7; ++k) {
      const double tolerance = 0.5 / 60 + (k >= 4 ? 2.0 : 1.0) / 60;
      ExpectShortCell(Field(line, 15 + 9 * k, 6), expected[k], tolerance, Field(line, 2, 11) + " point " + std::to_string(k));
    }
  }
  EXPECT_TRUE(header);
  EXPECT_EQ(rows, 7);
}

// The Moon's points: the osculating and the mean apogee, the natural apogee and perigee, against
// SE_OSCU_APOG, SE_MEAN_APOG, SE_INTP_APOG and SE_INTP_PERG. The mean apogee is a polynomial on
// both sides (the cell's half minute and 3"). The osculating apogee follows the accelerations of
// the lunar theory, which the osculating ellipse magnifies: the program's truncated series and the
// reference's ephemeris give apogees some minutes apart (10'). The natural apsides of both are
// interpolations between the instants of the true apsides, each by its own method: the apogee
// within 10', the perigee, which swings by 25 degrees in half a month, within 3 degrees.
TEST_F(Listings, ApsidesOfTheMoon) {
  const e2e::Session s = RunListing("moon_apsides", "menu 84\nanswer 3\nclick cajita(1)\nclick cmdOK\n" +
                                                 Range(1, 1, 2024, 1, 3, 2024, "5"));
  ASSERT_EQ(s.code, 0);
  const int rows = ForEachDatedLine(s, 2, [&](const std::string& line, double jd) {
    const std::string where = Field(line, 2, 11);
    ExpectShortCell(Field(line, 15, 6), Calc(SE_OSCU_APOG, jd).x[0], 10.0 / 60, where + " osculating");
    ExpectShortCell(Field(line, 24, 6), Calc(SE_MEAN_APOG, jd).x[0], kMinuteCell, where + " mean");
    ExpectShortCell(Field(line, 60, 6), Calc(SE_INTP_APOG, jd).x[0], 10.0 / 60, where + " natural apogee");
    ExpectShortCell(Field(line, 69, 6), Calc(SE_INTP_PERG, jd).x[0], 3.0, where + " natural perigee");
  });
  EXPECT_EQ(rows, 13);
}

// Physical ephemerides of Venus against swe_pheno_ut: illuminated fraction, phase angle,
// elongation and semi-diameter; the magnitude by the program's older formula within 0.1.
TEST_F(Listings, PhysicalEphemeridesOfVenus) {
  const e2e::Session s = RunListing("physical", "menu 84\nanswer 5\nclick cajita(4)\nclick cmdOK\n" +
                                             Range(1, 1, 2024, 1, 7, 2024, "20"));
  ASSERT_EQ(s.code, 0);
  char err[256];
  const int rows = ForEachDatedLine(s, 2, [&](const std::string& line, double jd) {
    double attr[20];
    ASSERT_GE(swe_pheno_ut(jd, SE_VENUS, SEFLG_SWIEPH, attr, err), 0) << err;
    const std::string where = Field(line, 2, 11);
    // Two decimals in the cells.
    EXPECT_NEAR(std::atof(Field(line, 15, 7).c_str()), attr[1], 0.006) << where;
    EXPECT_NEAR(std::atof(Field(line, 26, 7).c_str()), attr[0], 0.006) << where;
    EXPECT_NEAR(std::atof(Field(line, 48, 7).c_str()), attr[4], 0.1) << where;
    EXPECT_NEAR(std::atof(Field(line, 59, 7).c_str()), attr[2], 0.006) << where;
    EXPECT_NEAR(std::atof(Field(line, 70, 4).c_str()), attr[3] / 2 * 3600, 0.06) << where;
  });
  EXPECT_EQ(rows, 10);
}

// The precession points: the sidereal zero point against 360 less the reference's ayanamsa of
// Fagan/Bradley (nutation included on both sides), the Galactic Center's longitude against the
// reference's star "Gal. Center".
TEST_F(Listings, PrecessionPoints) {
  const e2e::Session s = RunListing("precession", "menu 84\nanswer 4\n" + Range(1, 1, 1990, 1, 1, 2030, "3650"));
  ASSERT_EQ(s.code, 0);
  char err[256];
  int rows = 0;
  swe_set_sid_mode(SE_SIDM_FAGAN_BRADLEY, 0, 0);
  for (const std::string& line : OutputLines(s)) {
    const double jd = DateAt(Field(line, 1, 11));
    if (jd == 0) continue;
    ++rows;
    double ayanamsa = 0;
    ASSERT_GE(swe_get_ayanamsa_ex_ut(jd, SEFLG_SWIEPH, &ayanamsa, err), 0) << err;
    // "ddd°mm'ss"t": tenths of a second shown; the precession models differ by some 0.1" over
    // decades.
    const std::string zero = Field(line, 18, 12);
    const double shown = std::atof(zero.substr(0, 3).c_str()) + std::atof(zero.substr(4, 2).c_str()) / 60 +
                         (std::atof(zero.substr(7, 2).c_str()) + std::atof(zero.substr(10, 1).c_str()) / 10) / 3600;
    EXPECT_NEAR(Reduce(shown - (360 - ayanamsa), 360) * 3600, 0, 0.5) << Field(line, 1, 11);
    double star[6];
    char name[64] = "Gal. Center";
    ASSERT_GE(swe_fixstar2_ut(name, jd, SEFLG_SWIEPH, star, err), 0) << err;
    // "ddd:mm:ss"
    const std::string gc = Field(line, 48, 9);
    const double longitude = std::atof(gc.substr(0, 3).c_str()) + std::atof(gc.substr(4, 2).c_str()) / 60 +
                             std::atof(gc.substr(7, 2).c_str()) / 3600;
    EXPECT_NEAR(Reduce(longitude - star[0], 360) * 3600, 0, 1.5) << Field(line, 1, 11) << " '" << gc << "'";
    // "ddd:mm:ss" the ascending node of the galactic equator on the ecliptic of date, 90 degrees
    // past the galactic pole's longitude: the IAU pole (J2000) on the J2000 ecliptic, moved on by
    // the general precession and the nutation; within a minute for the pole's annual aberration
    // (20") and the ecliptic's own motion over the decades (0.47" a year times tan 30 degrees).
    double pole[3] = {192.85948, 27.12825, 1}, ecliptic[3];
    swe_cotrans(pole, ecliptic, 23.4392911);
    double nut[6];
    ASSERT_GE(swe_calc_ut(jd, SE_ECL_NUT, 0, nut, err), 0) << err;
    const double T = (jd + swe_deltat(jd) - 2451545.0) / 36525;
    const double precession = (5028.796195 + 1.1054348 * T) * T / 3600;
    const std::string gn = Field(line, 64, 9);
    const double node = std::atof(gn.substr(0, 3).c_str()) +
                        std::atof(gn.substr(4, 2).c_str()) / 60 +
                        std::atof(gn.substr(7, 2).c_str()) / 3600;
    EXPECT_NEAR(Reduce(node - (ecliptic[0] + 90 + precession + nut[2]), 360) * 60, 0, 1)
        << Field(line, 1, 11) << " '" << gn << "'";
    EXPECT_EQ(Field(line, 34, 3), "Psc");
  }
  EXPECT_EQ(rows, 5);
}

// The ephemeris of an integrated orbit: Ceres picked from the list of named objects, forward
// from its epoch (9 August 2022) to 2023 and backward to 2022, against the reference's Ceres
// (the integration is good to some arcseconds over the years, the cells to whole minutes).
TEST_F(Listings, IntegratedOrbitOfCeres) {
  for (const char* ending : {"01 01 2023", "01 01 2022"}) {
    const std::string script = std::string("menu 84\nanswer 8\nclick cmdNom\nselect 1\nclick dlfecha\ntype ") + ending +
                               "\nclick dlstep\nkey End\nkey Back\nkey Back\ntype 30\nclick cmdCowell\n";
    const e2e::Session s = RunListing(std::string("integrated_") + ending[9], script);
    ASSERT_EQ(s.code, 0);
    int rows = 0;
    double first = 0;
    for (const std::string& line : OutputLines(s)) {
      const double jd = DateAt(Field(line, 1, 11));
      if (jd == 0) continue;
      if (first == 0) first = jd;
      ++rows;
      const Reference r = Calc(SE_CERES, jd);
      const std::string lon = Field(line, 15, 9);  // "dd,mm Sgn"
      const double inSign = std::atof(lon.substr(0, 2).c_str()) + std::atof(lon.substr(3, 2).c_str()) / 60;
      EXPECT_EQ(SignOf(lon.substr(6, 3)), static_cast<int>(r.x[0] / 30)) << line;
      EXPECT_NEAR(Reduce(inSign - std::fmod(r.x[0], 30), 30), 0, kMinuteCell + 20.0 / 3600) << line;
      EXPECT_NEAR(std::atof(Field(line, 55, 7).c_str()), r.x[2], 0.0006) << line;
    }
    if (ending[9] == '3') {
      // Forward: 48 days after the epoch, every 30 days to the end.
      EXPECT_EQ(first, 2459800.5 + 48);
      EXPECT_EQ(rows, 4);
    } else {
      // Backward: from the ending date up to 48 days before the epoch.
      EXPECT_EQ(first, JulianDay(2022, 1, 1));
      EXPECT_EQ(rows, 6);
    }
  }
}

// The compact longitude with seconds "ddSgmm'ss\"": degrees, minutes and seconds within the sign.
double ReadCompactSeconds(const std::string& cell) {
  return std::atoi(cell.substr(0, 3).c_str()) + std::atoi(cell.substr(5, 2).c_str()) / 60.0 +
         std::atoi(cell.substr(8, 2).c_str()) / 3600.0;
}
void ExpectSecondsCell(const std::string& cell, double reference, double tolerance, const std::string& where) {
  EXPECT_NEAR(Reduce(ReadCompactSeconds(cell) - std::fmod(reference, 30), 30) * 3600, 0, tolerance * 3600)
      << where << " '" << cell << "'";
  if (std::fabs(Reduce(std::fmod(reference, 30), 30)) > tolerance)
    EXPECT_EQ(SignOf(cell.substr(3, 2)), static_cast<int>(reference / 30)) << where << " '" << cell << "'";
}
// "ddd:mm:ss" (a sign before the degrees when negative) in degrees.
double ReadColons(const std::string& text) {
  const std::string t = text.substr(text.find_first_not_of(' '));
  const double sign = t[0] == '-' ? -1 : 1;
  const std::size_t c1 = t.find(':'), c2 = t.find(':', c1 + 1);
  return sign * (std::fabs(std::atof(t.substr(0, c1).c_str())) + std::atof(t.substr(c1 + 1, 2).c_str()) / 60 +
                 std::atof(t.substr(c2 + 1, 2).c_str()) / 3600);
}
// "ddd°mm'ss"" (a sign before the degrees when negative) in degrees.
double ReadDegrees(const std::string& text) {
  double value = 0, unit = 1;
  std::string digits;
  for (char c : text + " ") {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits += c;
    } else if (!digits.empty()) {
      value += std::atof(digits.c_str()) * unit;
      unit /= 60;
      digits.clear();
    }
  }
  return text.find('-') != std::string::npos ? -value : value;
}
// "ddnmm" / "ddsmm" in degrees.
double ReadLatitude(const std::string& text) {
  const std::size_t at = text.find_first_of("ns");
  const double value = std::atof(text.substr(0, at).c_str()) + std::atof(text.substr(at + 1, 2).c_str()) / 60;
  return text[at] == 's' ? -value : value;
}

// One object: the Moon's place, latitude, declination, distance and daily motion, every five days.
// Cells of seconds: 0.5" of rounding, 1" of the lunar series and up to 2" from the two delta-T
// models beyond the tables' last year; the distance in km to the series' 2 km, the motion to 2".
TEST_F(Listings, OneObjectTheMoon) {
  const e2e::Session s = RunListing("one_object", "menu 84\nanswer 1\nclick cajita(1)\nclick cmdOK\n" +
                                                      Range(1, 1, 2024, 1, 2, 2024, "5"));
  ASSERT_EQ(s.code, 0);
  const int rows = ForEachDatedLine(s, 1, [&](const std::string& line, double jd) {
    const std::string where = Field(line, 1, 11);
    const Reference r = Calc(SE_MOON, jd), q = Calc(SE_MOON, jd, SEFLG_EQUATORIAL);
    EXPECT_EQ(Field(line, 14, 8), " 0:00:00") << where;
    ExpectSecondsCell(Field(line, 24, 11), r.x[0], 3.5 / 3600, where);
    EXPECT_NEAR(ReadLatitude(Field(line, 42, 6)), r.x[1], kMinuteCell) << where;
    EXPECT_NEAR(ReadLatitude(Field(line, 49, 6)), q.x[1], kMinuteCell) << where;
    EXPECT_NEAR(std::atof(Field(line, 54, 8).c_str()), r.x[2] * 149597870.691, 2.5) << where;
    EXPECT_NEAR(ReadColons(Field(line, 67, 9)), r.x[3], 2.5 / 3600) << where;
  });
  EXPECT_EQ(rows, 7);
}

// The general precession in longitude from J2000 at T Julian centuries (TT), arcseconds (IAU 2006,
// Capitaine et al. 2003).
double GeneralPrecession(double T) { return (5028.796195 + (1.1054348 + 0.00007964 * T) * T) * T; }

// The correction of the listings referred to the equinox of the radix (the sample's chart of 16
// July 1945 11h29m45s UT) at a listing's first day: less the general precession from the radix to
// that day and its nutation, plus the radix's nutation (some 66 minutes in 2024).
double RadixEquinoxCorrection(double firstJd) {
  const double radixJd = 2431652.978993;
  const auto nutation = [](double jd) { return Calc(SE_ECL_NUT, jd).x[2]; };
  const auto centuries = [](double jd) { return (jd + swe_deltat(jd) - 2451545.0) / 36525; };
  return -(GeneralPrecession(centuries(firstJd)) - GeneralPrecession(centuries(radixJd))) / 3600 -
         nutation(firstJd) + nutation(radixJd);
}

// The sample's second chart as the radix, file output on, the listing and its answer to the
// question of the correction ("yes").
e2e::Session RunListingOnTheRadix(const std::string& name, const std::string& listing) {
  const std::string script =
      "key Enter\nmenu 10\nselect 2\nkey Enter\nmenu 63\nkey Enter\nanswer 1\n" + listing +
      "answer 1\nkey Enter\nquit\n";
  return e2e::RunSession(TAVIX_E2E_PROGRAM, kWork + "/" + name, script);
}

// The daily table and the one-object listing referred to the equinox of the radix: each longitude
// with the correction of the first day (it changes by 4" over the month; the precession models
// differ by less than a second), the cells to the minute or the second; the daily motion of a
// planet and the Sun's latitude in seconds of arc as the reference has them (the one-object
// listing's motion to 2", the latitude to its printed tenth and the theory's 0.1").
TEST_F(Listings, ListingsReferredToTheRadixEquinox) {
  const double correction = RadixEquinoxCorrection(JulianDay(2024, 1, 1));
  ASSERT_LT(correction, -1.0);
  e2e::Session s = RunListingOnTheRadix(
      "radix_daily", "menu 84\nanswer 2\nanswer 1\n" + Range(1, 1, 2024, 31, 1, 2024, "1"));
  ASSERT_EQ(s.code, 0);
  int rows = 0;
  for (const std::string& line : OutputLines(s)) {
    if (line.size() < 76 || line.compare(5, 2, "||") != 0) continue;
    const int day = std::atoi(line.substr(1, 2).c_str());
    const double jd = JulianDay(2024, 1, day);
    ++rows;
    for (int b = 1; b <= 10; ++b)
      ExpectShortCell(line.substr(7 * b, 6),
                      std::fmod(Calc(kPlanets[b], jd).x[0] + correction + 360, 360),
                      kMinuteCell + 1.0 / 3600, std::to_string(day) + " body " + std::to_string(b));
  }
  EXPECT_EQ(rows, 31);
  for (const auto& [cajita, swissBody] : {std::pair{5, SE_MARS}, std::pair{2, SE_SUN}}) {
    const int body = swissBody;  // a plain variable: clang 14 lets no lambda capture a binding
    s = RunListingOnTheRadix("radix_one_" + std::to_string(cajita),
                             "menu 84\nanswer 1\nclick cajita(" + std::to_string(cajita) +
                                 ")\nclick cmdOK\n" + Range(1, 1, 2024, 1, 2, 2024, "5"));
    ASSERT_EQ(s.code, 0);
    rows = ForEachDatedLine(s, 1, [&](const std::string& line, double jd) {
      const std::string where = Field(line, 1, 11);
      const Reference r = Calc(body, jd);
      ExpectSecondsCell(Field(line, 24, 11), std::fmod(r.x[0] + correction + 360, 360), 3.5 / 3600,
                        where);
      if (body == SE_SUN) {
        EXPECT_NEAR(std::atof(Field(line, 42, 7).c_str()), r.x[1] * 3600, 0.05 + 0.1) << where;
      } else {
        EXPECT_NEAR(ReadColons(Field(line, 66, 10)), r.x[3], 2.0 / 3600) << where;
      }
    });
    EXPECT_EQ(rows, 7) << cajita;
  }
}

// The solar-system barycentre seen from the Sun against the reference's Sun about the barycentre
// (SEFLG_BARYCTR), turned round: the program's barycentre from its series is good to about
// 1e-5 AU, at the 0.003..0.009 AU of these years a few minutes of arc of its direction.
TEST_F(Listings, Barycentre) {
  const e2e::Session s = RunListing("barycentre", "menu 84\nanswer 6\n" + Range(1, 1, 2015, 1, 1, 2025, "365"));
  ASSERT_EQ(s.code, 0);
  const int rows = ForEachDatedLine(s, 1, [&](const std::string& line, double jd) {
    const Reference r = Calc(SE_SUN, jd, SEFLG_BARYCTR | SEFLG_TRUEPOS | SEFLG_NOABERR | SEFLG_NOGDEFL | SEFLG_NONUT);
    const double distance = std::atof(Field(line, 60, 10).c_str());
    EXPECT_NEAR(distance, r.x[2], 1.5e-5) << line;
    ExpectSecondsCell(Field(line, 16, 11), std::fmod(r.x[0] + 180, 360), 1.5e-5 / r.x[2] * 180 / M_PI, line);
    // The height above the Sun's surface, from the distance shown to 8 decimals (0.75 km) and
    // rounded to a kilometre.
    EXPECT_NEAR(std::atof(Field(line, 74, 10).c_str()), distance * 149597870.691 - 695660, 1.25) << line;
    // The latitude, seen from the Sun the opposite of the Sun's from the barycentre, within the
    // same angle of the barycentre's error and the printed second.
    EXPECT_NEAR(ReadDegrees(Field(line, 43, 11)), -r.x[1],
                1.5e-5 / r.x[2] * 180 / M_PI + 0.5 / 3600)
        << line;
  });
  EXPECT_EQ(rows, 11);
}

// One longitude in four frames: ecliptic, right ascension, galactic, heliocentric (the Earth's
// for the Sun), against the reference.
TEST_F(Listings, FourSystemsOfMars) {
  const e2e::Session s = RunListing("four_systems", "menu 84\nanswer 10\nclick cajita(5)\nclick cmdOK\n" +
                                                        Range(1, 1, 2024, 1, 3, 2024, "15"));
  ASSERT_EQ(s.code, 0);
  int rows = 0;
  const double tolerance = 0.5 / 3600 + 1.0 / 3600;
  for (const std::string& line : OutputLines(s)) {
    const double jd = DateAt(Field(line, 1, 11));
    if (jd == 0) continue;
    ++rows;
    const std::string where = Field(line, 1, 11);
    ExpectSecondsCell(Field(line, 23, 11), Calc(SE_MARS, jd).x[0], tolerance, where + " ecliptic");
    ExpectSecondsCell(Field(line, 36, 11), Calc(SE_MARS, jd, SEFLG_EQUATORIAL).x[0], tolerance, where + " equator");
    const Reference j = Calc(SE_MARS, jd, SEFLG_EQUATORIAL | SEFLG_J2000);
    ExpectSecondsCell(Field(line, 49, 11), GalacticLongitude(j.x[0], j.x[1]), tolerance, where + " galactic");
    ExpectSecondsCell(Field(line, 62, 11), Calc(SE_MARS, jd, SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_NOABERR |
                                                                  SEFLG_NOGDEFL | SEFLG_NONUT).x[0],
                      tolerance, where + " heliocentric");
  }
  EXPECT_EQ(rows, 5);
}

// A fixed star: Regulus's apparent place against swe_fixstar2_ut. The star catalogues differ by
// their positions and proper motions (the Bright Star Catalogue's and the reference's Hipparcos
// values): within 1" besides the cells' rounding.
TEST_F(Listings, FixedStarRegulus) {
  // Regulus is the picker's row of its number in the star catalogue.
  engine_test::ResetEngineState();
  int star = 0;
  for (int k = 1; k <= 1078; ++k)
    if (std::string(tavix::starCatalogue(k).name, 21).find("Regulus") != std::string::npos) star = k;
  ASSERT_GT(star, 0);
  const e2e::Session s = RunListing("fixed_star", "menu 84\nanswer 7\nselect " + std::to_string(star) + "\n" +
                                                      Range(1, 1, 2024, 1, 1, 2026, "365"));
  ASSERT_EQ(s.code, 0);
  char err[256];
  int rows = 0;
  for (const std::string& line : OutputLines(s)) {
    if (line.find("R.ASC") != std::string::npos) {
      EXPECT_NE(line.find("REGULUS"), std::string::npos) << line;
      // Each heading within the columns of its cells: the time 20..27, the longitude 33..43, the
      // latitude 47..55, the declination 62..70, the right ascension 76..85.
      const struct {
        const char* heading;
        std::size_t first, last;
      } columns[] = {{"UT", 20, 27}, {"LON", 33, 43}, {"LAT", 47, 55}, {"DECL", 62, 70}, {"R.ASC", 76, 85}};
      for (const auto& c : columns) {
        const std::size_t at = line.find(c.heading);
        EXPECT_TRUE(at >= c.first && at + std::strlen(c.heading) - 1 <= c.last) << c.heading << " at " << at;
      }
    }
    const double jd = DateAt(Field(line, 1, 11));
    if (jd == 0) continue;
    ++rows;
    double x[6], q[6];
    char name[64] = "Regulus";
    ASSERT_GE(swe_fixstar2_ut(name, jd, SEFLG_SWIEPH, x, err), 0) << err;
    std::snprintf(name, sizeof name, "Regulus");
    ASSERT_GE(swe_fixstar2_ut(name, jd, SEFLG_SWIEPH | SEFLG_EQUATORIAL, q, err), 0) << err;
    ExpectSecondsCell(Field(line, 33, 11), x[0], 1.5 / 3600, line);
    EXPECT_NEAR(ReadColons(Field(line, 47, 9)), x[1], 1.5 / 3600) << line;
    EXPECT_NEAR(ReadColons(Field(line, 62, 9)), q[1], 1.5 / 3600) << line;
  }
  EXPECT_EQ(rows, 3);
}

// A pair: the two longitudes, their arc, the true separation and the midpoint of the shorter arc
// (Mars and Jupiter about 130 degrees apart across 0 Aries).
TEST_F(Listings, PlanetPairMidpointOnTheShorterArc) {
  const e2e::Session s = RunListing("pair", "menu 84\nanswer 2\nanswer 3\nclick cajita(5)\nclick cajita(6)\n"
                                            "click cmdOK\n" +
                                                Range(1, 1, 2024, 1, 3, 2024, "10"));
  ASSERT_EQ(s.code, 0);
  const int rows = ForEachDatedLine(s, 1, [&](const std::string& line, double jd) {
    const Reference m = Calc(SE_MARS, jd), j = Calc(SE_JUPITER, jd);
    ExpectSecondsCell(Field(line, 24, 11), m.x[0], 1.5 / 3600, line);
    ExpectSecondsCell(Field(line, 37, 11), j.x[0], 1.5 / 3600, line);
    double arc = std::fabs(Reduce(m.x[0] - j.x[0], 360));
    EXPECT_NEAR(std::atof(Field(line, 51, 6).c_str()), arc, 0.006) << line;
    const double midpoint = std::fmod(j.x[0] + Reduce(m.x[0] - j.x[0], 360) / 2 + 360, 360);
    ExpectShortCell(Field(line, 70, 6), midpoint, kMinuteCell, line);
    // Never the plain mean across 0 Aries.
    EXPECT_GT(std::fabs(Reduce(ReadShort(Field(line, 70, 6)).inSign + 30 * SignOf(Field(line, 72, 2)) -
                                   (m.x[0] + j.x[0]) / 2,
                               360)),
              90)
        << line;
  });
  EXPECT_EQ(rows, 7);
}

}  // namespace
