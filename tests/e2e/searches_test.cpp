// "Progressed" (19) and "Transits" (24) end to end on a chart loaded from the personal database:
// the listed lunations, progressed positions and transit instants agree with the Swiss
// Ephemeris, and the radix keeps its own calendar after a target date before 1582.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "e2e_files.h"

namespace {

using e2e::Lines;
using e2e::Text;

const std::string kProgressions = TAVIX_E2E_WORK "/progressions";
const std::string kTransits = TAVIX_E2E_WORK "/transits";
const std::string kJulian = TAVIX_E2E_WORK "/julian";

// The chart of searches_chart.csv: 5 March 1990, 9h05m30s UT, 3°42' west, 40°25' north.
const double kRadixJd = 2447955.5 + (9 + 5.0 / 60 + 30.0 / 3600) / 24;
// 15 June 2024, 0h, the target date of the progressions.
const double kTargetJd = 2460476.5;
// The tropical year and month of 1990 (days); an error of 1e-5 day moves the progressed instant
// by less than a second.
const double kTropicalYear = 365.24219;
const double kTropicalMonth = 27.321582;

int RunScript(const std::string& work, const char* script, const char* charts = TAVIX_E2E_CHARTS) {
  std::string command = std::string("TAVIX_E2E_CHARTS='") + charts + "' bash '" + TAVIX_E2E_RUN + "' '" +
                        TAVIX_E2E_PROGRAM + "' '" + work + "' '" + script + "' 0";
  return std::system(command.c_str());
}

double Reduce(double a, double h) {
  double r = std::fmod(a, h);
  if (r > h / 2) r -= h;
  if (r < -h / 2) r += h;
  return r;
}

double Longitude(double jdUt, int body, double* rate = nullptr) {
  double x[6];
  char err[256];
  swe_calc_ut(jdUt, body, SEFLG_SWIEPH | SEFLG_SPEED, x, err);
  if (rate) *rate = x[3];
  return x[0];
}

class Searches : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    progressionsStatus = RunScript(kProgressions, TAVIX_E2E_SCRIPTS "/progressions.script");
    transitsStatus = RunScript(kTransits, TAVIX_E2E_SCRIPTS "/transits.script");
    julianStatus =
        RunScript(kJulian, TAVIX_E2E_SCRIPTS "/julian.script", TAVIX_E2E_SCRIPTS "/searches_julian_chart.csv");
    swe_set_ephe_path(const_cast<char*>(SWE_EPHE_DIR));
  }
  static void TearDownTestSuite() { swe_close(); }
  static int progressionsStatus, transitsStatus, julianStatus;
};
int Searches::progressionsStatus = -1;
int Searches::transitsStatus = -1;
int Searches::julianStatus = -1;

// The elongation root of phase p near jd (Newton's method on the reference).
double PhaseRoot(double jd, int p) {
  for (int i = 0; i < 30; ++i) {
    auto f = [p](double t) { return Reduce(Longitude(t, SE_MOON) - Longitude(t, SE_SUN) - 90.0 * p, 360); };
    const double v = f(jd), rate = (f(jd + 0.001) - v) / 0.001;
    jd -= v / rate;
    if (std::fabs(v) < 1e-8) break;
  }
  return jd;
}

// Every listed phase: its age is the distance of the phase from birth in days (years of life),
// to 0.1; its longitude the Sun's (plus the phase's quarter turns) at the phase, to the minute
// (the listing's solar longitude leaves out the perturbations: 0.02 degree); the eclipses the
// reference finds within a day of the phase, and no others.
TEST_F(Searches, LunationsAgreeWithTheReference) {
  ASSERT_EQ(progressionsStatus, 0);
  const std::regex row("^ {13}(New Moon +(-?\\d)|First Quarter|Full Moon|Last Quarter) +(\\d+),(\\d+) (\\w{3}) +"
                       "([\\d.]+) +years +([\\d.]+)(.*)$");
  int rows = 0, eclipses = 0;
  for (const std::string& l : Lines(kProgressions + "/lunations.txt")) {
    std::smatch m;
    if (!std::regex_match(l, m, row)) continue;
    ++rows;
    const std::string name = m[1];
    const int phase = name.rfind("New", 0) == 0 ? 0 : name == "First Quarter" ? 1 : name == "Full Moon" ? 2 : 3;
    const bool beforeBirth = phase == 0 && std::stoi(m[2]) <= 0;
    const double age = std::stod(m[6]);
    const double root = PhaseRoot(kRadixJd + (beforeBirth ? -age : age), phase);
    SCOPED_TRACE(l);
    EXPECT_LT(std::fabs(std::fabs(root - kRadixJd) - age), 0.05 + 0.0015);
    const double listed = e2e::SignOfAbbreviation(m[5]) * 30 + std::stoi(m[3]) + std::stoi(m[4]) / 60.0;
    EXPECT_LT(std::fabs(Reduce(listed - Longitude(root, SE_SUN) - 90 * phase, 360)), 0.5 / 60 + 0.02);
    // The calendar year of the progressed phase: the radix year plus the age.
    // (the age and the year both rounded to 0.1).
    EXPECT_NEAR(std::stod(m[7]), 1990 + (31 + 28 + 4.38) / 365.25 + age, 0.101);
    if (phase == 1 || phase == 3) continue;
    double tret[10];
    char err[256];
    std::string kind;
    if (phase == 0) {
      const int type = swe_sol_eclipse_when_glob(root - 2, SEFLG_SWIEPH, 0, tret, 0, err);
      if (std::fabs(tret[0] - root) < 1) kind = (type & SE_ECL_TOTAL) ? " Total" : (type & SE_ECL_ANNULAR) ? " Anular" : " Partial";
    } else {
      const int type = swe_lun_eclipse_when(root - 2, SEFLG_SWIEPH, 0, tret, 0, err);
      if (std::fabs(tret[0] - root) < 1)
        kind = (type & SE_ECL_TOTAL) ? " Total" : (type & SE_ECL_PARTIAL) ? " Partial" : " Penumbral";
    }
    const std::string text = m[8];
    const std::size_t at = text.find_first_not_of(' ');
    if (kind.empty()) {
      EXPECT_EQ(at, std::string::npos);
    } else {
      ++eclipses;
      ASSERT_NE(at, std::string::npos);
      EXPECT_EQ(text.substr(at, kind.size() - 1), kind.substr(1));
    }
  }
  EXPECT_EQ(rows, 19);    // new moons -3..6, and three phases more for lunations 1..3
  EXPECT_EQ(eclipses, 2);  // the annular eclipse of 26 January and the total of 22 July 1990
}

// The bodies of each section at the progressed instant r +/- (t - r) / Y (Y a tropical year, or
// month for the tertiary sections): the Moon and the Sun to the second (rounding and the lunar
// series: 6"), the others to the minute (half a minute and 1").
TEST_F(Searches, ProgressedPositionsAgreeWithTheReference) {
  ASSERT_EQ(progressionsStatus, 0);
  const struct {
    const char* file;
    double jd;
    const char* title;
  } sections[] = {
      {"secondary_direct.txt", kRadixJd + (kTargetJd - kRadixJd) / kTropicalYear, "SECONDARY DIRECT 15 06 2024"},
      {"secondary_converse.txt", kRadixJd - (kTargetJd - kRadixJd) / kTropicalYear, "SECONDARY CONVERSE 15 06 2024"},
      {"tertiary_direct.txt", kRadixJd + (kTargetJd - kRadixJd) / kTropicalMonth, "TERTIARY DIRECT 15 06 2024"},
      {"tertiary_converse.txt", kRadixJd - (kTargetJd - kRadixJd) / kTropicalMonth, "TERTIARY CONVERSE 15 06 2024"},
  };
  const struct {
    const char* name;
    int body;
  } bodies[] = {{"Moon", SE_MOON},    {"Sun ", SE_SUN},     {"Merc", SE_MERCURY}, {"Venu", SE_VENUS},
                {"Mars", SE_MARS},    {"Jupi", SE_JUPITER}, {"Satu", SE_SATURN},  {"Uran", SE_URANUS},
                {"Nept", SE_NEPTUNE}, {"Plut", SE_PLUTO}};
  const std::regex line("^ {4}(.{4}) = +(\\d+)([A-Z][a-z])(\\d\\d)(?:'(\\d\\d)\")?.*$");
  for (const auto& s : sections) {
    SCOPED_TRACE(s.file);
    const std::string text = Text(kProgressions + "/" + s.file);
    EXPECT_NE(text.find(s.title), std::string::npos);
    int found = 0;
    for (const std::string& l : Lines(kProgressions + "/" + s.file)) {
      std::smatch m;
      if (!std::regex_match(l, m, line)) continue;
      for (const auto& b : bodies) {
        if (m[1] != b.name) continue;
        ++found;
        double listed = e2e::SignOfAbbreviation(m[3]) * 30 + std::stoi(m[2]) + std::stoi(m[4]) / 60.0;
        const bool seconds = m[5].matched;
        if (seconds) listed += std::stoi(m[5]) / 3600.0;
        const double error = std::fabs(Reduce(listed - Longitude(s.jd, b.body), 360)) * 3600;
        EXPECT_LT(error, seconds ? 6.0 : 31.0) << l;
      }
    }
    EXPECT_EQ(found, 10);
  }
  // The solar-arc block: the direct arc is the progressed Sun minus the radix Sun.
  EXPECT_NE(Text(kProgressions + "/solar_arcs.txt").find("SOLAR ARC:  direct         converse        precession"),
            std::string::npos);
}

// The tertiary Moon, direct and converse, prints its position line and no aspect: nothing after
// its colon and the Sun's line next (in this chart the converse tertiary Moon stands 4.5 degrees
// from the opposition of the radix Sun, within the Moon's window and ten days from it).
TEST_F(Searches, TertiaryMoonHasNoAspects) {
  ASSERT_EQ(progressionsStatus, 0);
  for (const char* file : {"tertiary_direct.txt", "tertiary_converse.txt"}) {
    SCOPED_TRACE(file);
    const std::vector<std::string> lines = Lines(kProgressions + "/" + file);
    std::size_t at = 0;
    while (at < lines.size() && lines[at].rfind("    Moon =", 0) != 0) ++at;
    ASSERT_LT(at + 1, lines.size());
    const std::size_t colon = lines[at].find(':');
    ASSERT_NE(colon, std::string::npos) << lines[at];
    EXPECT_EQ(lines[at].find_first_not_of(' ', colon + 1), std::string::npos) << lines[at];
    EXPECT_EQ(lines[at + 1].rfind("    Sun  =", 0), 0u) << lines[at + 1];
  }
}

// A target before 1582 is Julian in its own dialog and leaves the radix in its calendar: the
// lunations page dates the radix 5 March 1990 afterwards, not 20 February.
TEST_F(Searches, TargetDialogKeepsTheRadixCalendar) {
  ASSERT_EQ(progressionsStatus, 0);
  EXPECT_NE(Text(kProgressions + "/julian_target.txt").find("SECONDARY DIRECT 15 06 1500"), std::string::npos);
  const std::vector<std::string> after = Lines(kProgressions + "/lunations_after.txt");
  ASSERT_FALSE(after.empty());
  EXPECT_NE(after[0].find("Mon March 5 1990"), std::string::npos) << after[0];
  const std::string log = Text(kProgressions + "/script.log");
  EXPECT_NE(log.find("answer 7"), std::string::npos);
}

struct TransitLine {
  std::string pass;
  double printedJd;
  double minutesRounding;  // half the last unit of the printed time, minutes
};

std::vector<TransitLine> TransitLines(const std::string& file) {
  std::vector<TransitLine> lines;
  // A date of the Julian calendar carries the mark " OS".
  const std::regex line("^ {6}.* (c1|d\\.|c2)  ([ \\d]\\d)/([ \\d]\\d)/(\\d{4})( OS)? +(\\d+)h(\\d\\d)(m|\\.(\\d))$");
  for (const std::string& l : Lines(file)) {
    std::smatch m;
    if (!std::regex_match(l, m, line)) continue;
    const int day = std::stoi(m[2]), month = std::stoi(m[3]), year = std::stoi(m[4]);
    double minutes = std::stoi(m[7]) + (m[9].matched ? std::stoi(m[9]) / 10.0 : 0);
    const double jd =
        swe_julday(year, month, day, std::stoi(m[6]) + minutes / 60, m[5].matched ? SE_JUL_CAL : SE_GREG_CAL);
    lines.push_back({m[1], jd, m[9].matched ? 0.05 : 0.5});
  }
  return lines;
}

// The reference's events of the quantity `body` minus `target` (degrees, reduced into -90..90 so
// that the point and its opposite both count) in jdStart..jdEnd, by a scan at a tenth of the
// search's step (the Moon's 0.6 day, the Sun's 3 days): a sign change without the jump at +-90.
int ReferenceEventCount(int body, double target, double jdStart, double jdEnd) {
  const double step = body == SE_MOON ? 0.06 : 0.3;
  int count = 0;
  double previous = Reduce(Longitude(jdStart, body) - target, 180);
  for (double jd = jdStart + step; jd < jdEnd + step; jd += step) {
    const double q = Reduce(Longitude(std::min(jd, jdEnd), body) - target, 180);
    count += previous * q < 0 && std::fabs(previous - q) < 45;
    previous = q;
  }
  return count;
}

// The events of each pass (c1, d., c2) of a range searched from a radix, by the reference: the
// converse-1 pass mirrors the range about the radix, the converse-2 pass doubles its distance.
void ExpectPassCounts(const int counts[3], int body, double target, double radixJd, double startJd, double endJd) {
  EXPECT_EQ(counts[0], ReferenceEventCount(body, target, 2 * radixJd - endJd, 2 * radixJd - startJd)) << "c1";
  EXPECT_EQ(counts[1], ReferenceEventCount(body, target, startJd, endJd)) << "d.";
  EXPECT_EQ(counts[2], ReferenceEventCount(body, target, 2 * startJd - radixJd, 2 * endJd - radixJd)) << "c2";
}

// The searched instant of a printed date by its pass: c1 mirrors about the radix, c2 halves the
// distance from it.
double SearchedJd(const TransitLine& t, double radixJd = kRadixJd) {
  if (t.pass == "c1") return 2 * radixJd - t.printedJd;
  if (t.pass == "c2") return 2 * t.printedJd - radixJd;
  return t.printedJd;
}

// Each listed transit at its searched instant: the quantity on its target by the reference, to
// the printed time's rounding (doubled in the c2 pass, whose instants are halved) and the
// engine's accuracy (2 s for the Moon, 24 s for the Sun). The ranges keep every pass within the
// delta-T tables, where the two programs' delta-T agree to a fraction of a second.
TEST_F(Searches, TransitsAgreeWithTheReference) {
  ASSERT_EQ(transitsStatus, 0);
  const double radixSun = Longitude(kRadixJd, SE_SUN);
  // The ranges typed: January and February 2000, and 2000 and 2001.
  const double jan2000 = swe_julday(2000, 1, 1, 0, SE_GREG_CAL);
  const struct {
    const char* file;
    int body;
    double target;
    double seconds;
    double endJd;
  } cases[] = {
      {"moon_sun.txt", SE_MOON, radixSun, 2, swe_julday(2000, 3, 1, 0, SE_GREG_CAL)},
      {"user_sun.txt", SE_SUN, 194.033, 24, swe_julday(2002, 1, 1, 0, SE_GREG_CAL)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<TransitLine> lines = TransitLines(kTransits + "/" + c.file);
    int counts[3] = {0, 0, 0};
    for (const TransitLine& t : lines) {
      counts[t.pass == "c1" ? 0 : t.pass == "d." ? 1 : 2]++;
      const double jd = SearchedJd(t);
      double rate;
      const double lon = Longitude(jd, c.body, &rate);
      const double minutes = std::fabs(Reduce(lon - c.target, 180) / rate) * 1440;
      const double tolerance = (t.pass == "c2" ? 2 : 1) * t.minutesRounding + c.seconds / 60;
      EXPECT_LT(minutes, tolerance) << t.pass << " " << t.printedJd;
    }
    ExpectPassCounts(counts, c.body, c.target, kRadixJd, jan2000, c.endJd);
  }
  // The searches leave the radix as they found it (no fast mode, no search state).
  const std::string before = Text(kTransits + "/radix_before.txt");
  EXPECT_GT(before.size(), 500u);
  EXPECT_EQ(Text(kTransits + "/radix_after.txt"), before);
  // With file output the hit lines go to the file only; the text box shows its name and the rules.
  const std::string box = Text(kTransits + "/file_output.txt");
  EXPECT_NE(box.find("WRITING TO "), std::string::npos);
  EXPECT_NE(box.find(std::string(64, '_')), std::string::npos);
  EXPECT_EQ(box.find(" d.  "), std::string::npos);
  int filed = 0;
  const std::regex fileLine("^ *\\d+h\\d\\dm Sun +\\d+,\\d\\d (Pis|Vir) +(0|180)\xc2\xb0" "00' Sun +(c1|d\\.|c2)  .*$");
  for (const std::string& l : Lines(kTransits + "/tavixdat.txt")) filed += std::regex_match(l, fileLine);
  EXPECT_EQ(filed, 16);  // the Sun on its radix place and its opposite: 4 + 4 + 8 in the passes
  const std::string log = Text(kTransits + "/script.log");
  EXPECT_NE(log.find("alert \"\" buttons \" transits of Sun over radix Sun|CANCEL\""), std::string::npos);
  EXPECT_NE(log.find("buttons \" transits of Sun over radix Moon| transits of Moon over radix Sun| transits of Moon "
                     "over transitingSun|CANCEL\""),
            std::string::npos);
  EXPECT_NE(log.find("answer 11"), std::string::npos);
}

// A radix in the Julian calendar (1 May 1500, from the database) keeps its own calendar, marked
// " OS" in its header, while the later dates of its commands are read and listed in the Gregorian
// calendar: the solar return of 2024 is headed with its Gregorian date, the PSSR table starts on
// it, and the transits typed for January and February 2000 are those of the Gregorian months, each
// listed instant on its target by the reference.
TEST_F(Searches, AJulianRadixLeavesLaterDatesGregorian) {
  ASSERT_EQ(julianStatus, 0);
  const double radixJd = 2269054.0;  // 1 May 1500 (Julian) 12h UT
  const std::vector<std::string> file = Lines(kJulian + "/tavixdat.txt");
  std::string radixHeader, returnHeader;
  for (const std::string& l : file) {
    if (l.find("RADIX") != std::string::npos && radixHeader.empty()) radixHeader = l;
    if (l.find("SolRETURN") != std::string::npos && returnHeader.empty()) returnHeader = l;
  }
  EXPECT_NE(radixHeader.find(" May 1 1500 OS  UT 12h00m00s"), std::string::npos) << radixHeader;
  // The 2024 return by the reference: the Sun back on its radix longitude.
  const double radixSun = Longitude(radixJd, SE_SUN);
  char err[256];
  const double returnJd = swe_solcross_ut(radixSun, swe_julday(2024, 1, 1, 0, SE_GREG_CAL), SEFLG_SWIEPH, err);
  int year, month, day;
  double hour;
  swe_revjul(returnJd, SE_GREG_CAL, &year, &month, &day, &hour);
  ASSERT_EQ(year, 2024);
  ASSERT_GT(hour, 0.1);  // far from midnight: both programs give the same civil date
  ASSERT_LT(hour, 23.9);
  static const char* months[] = {"",     "January", "February",  "March",   "April",    "May",     "June",
                                 "July", "August",  "September", "October", "November", "December"};
  const std::string date = std::string(" ") + months[month] + " " + std::to_string(day) + " 2024  UT ";
  EXPECT_NE(returnHeader.find(date), std::string::npos) << returnHeader << " expected" << date;
  EXPECT_EQ(returnHeader.find(" OS"), std::string::npos) << returnHeader;
  // The PSSR table's first row is the return's civil day.
  const std::vector<std::string> pssr = Lines(kJulian + "/pssr.txt");
  ASSERT_EQ(pssr.size(), 366u);
  char first[16];
  std::snprintf(first, sizeof first, "%2d %.3s 24", day, months[month]);
  EXPECT_EQ(pssr[0].substr(0, 9), first) << pssr[0];
  // The progressions for 15 June 2024 (Gregorian, 0h): each page headed by the instant it lists,
  // r +- (t - r) / Y or M, with the tropical year and month of the radix (a change of 1e-4 day in
  // them moves those instants by minutes at most); their dates are Julian, marked " OS". The solar
  // arcs are headed by the target.
  std::vector<std::string> progressed;
  for (const std::string& l : file)
    if (l.find("TAVIX ") != std::string::npos && std::regex_search(l, std::regex("PROGRESS *$")))
      progressed.push_back(l);
  ASSERT_EQ(progressed.size(), 5u);
  const double target = swe_julday(2024, 6, 15, 0, SE_GREG_CAL);
  const double instants[5] = {
      radixJd + (target - radixJd) / kTropicalYear, radixJd - (target - radixJd) / kTropicalYear, target,
      radixJd + (target - radixJd) / kTropicalMonth, radixJd - (target - radixJd) / kTropicalMonth};
  for (int i = 0; i < 5; ++i) {
    const bool julian = instants[i] < 2299160.5;
    swe_revjul(instants[i], julian ? SE_JUL_CAL : SE_GREG_CAL, &year, &month, &day, &hour);
    if (hour < 0.2 || hour > 23.8) continue;  // too near midnight for the date to be sure
    const std::string expected = std::string(" ") + months[month] + " " + std::to_string(day) + " " +
                                 std::to_string(year) + (julian ? " OS" : "") + "  UT ";
    EXPECT_NE(progressed[i].find(expected), std::string::npos) << progressed[i] << " expected" << expected;
  }
  // The transits of the Gregorian January and February 2000, on their target.
  const std::vector<TransitLine> lines = TransitLines(kJulian + "/moon_sun.txt");
  int counts[3] = {0, 0, 0};
  for (const TransitLine& t : lines) {
    counts[t.pass == "c1" ? 0 : t.pass == "d." ? 1 : 2]++;
    EXPECT_GE(t.printedJd, swe_julday(2000, 1, 1, 0, SE_GREG_CAL));
    EXPECT_LT(t.printedJd, swe_julday(2000, 3, 1, 0, SE_GREG_CAL));
    // The direct events on their target, to the printed time's rounding and the Moon's 2 s (the
    // converse passes search the years 1000 and 2500, where the two programs' delta-T differ).
    if (t.pass != "d.") continue;
    double rate;
    const double lon = Longitude(SearchedJd(t, radixJd), SE_MOON, &rate);
    const double minutes = std::fabs(Reduce(lon - radixSun, 180) / rate) * 1440;
    EXPECT_LT(minutes, t.minutesRounding + 2.0 / 60) << t.printedJd;
  }
  // Two months: the reference's events of each pass (the passes of the years 1000 and 2500 by
  // the reference's delta-T: no event lies within the two programs' difference of a pass's end).
  ExpectPassCounts(counts, SE_MOON, radixSun, radixJd, swe_julday(2000, 1, 1, 0, SE_GREG_CAL),
                   swe_julday(2000, 3, 1, 0, SE_GREG_CAL));
}

}  // namespace
