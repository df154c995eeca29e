// The commands of the returns, the solar arcs and the second charts, each run on a fixed radix
// under a script: a cancel at each step puts the radix back, and every global a command changes
// is as the command leaves it.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "command_runner.h"

namespace {

using command_test::Number;
using command_test::Result;
using command_test::RunCommand;
using test_support::ReadFile;

constexpr double kRadixJd = 2447955.5 + (9 + 5 / 60.0 + 30 / 3600.0) / 24;
constexpr double kRadixLatitude = 40 + 25 / 60.0;
constexpr double kRadixLongitude = 3 + 42 / 60.0;

// The radix is the current chart again, at its own place, in its own calendar.
void ExpectRadixRestored(const Result& r, const std::string& name) {
  EXPECT_NEAR(Number(r, "dayJd"), kRadixJd, 1e-6) << name;
  EXPECT_NEAR(Number(r, "latitude"), kRadixLatitude, 1e-6) << name;
  EXPECT_NEAR(Number(r, "longitude"), kRadixLongitude, 1e-6) << name;
  EXPECT_EQ(r.values.at("radixSunKept"), "1") << name;
  EXPECT_EQ(r.values.at("radixDate"), "5 3 1990") << name;
}

const char* const kDate2000 = "type 01 01 2000\nkey Enter\n";
const char* const kNoon = "type 12 00 00\nkey Enter\n";
const char* const kGreenwich = "type 000w0000\nkey Enter\n";
const char* const kLondon = "type 51n3000\nkey Enter\n";

TEST(Comparison, EachCancelPutsTheRadixBack) {
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"alert", "answer 4\n"},
      {"date", "answer 1\nkey Esc\n"},
      {"time", std::string("answer 1\n") + kDate2000 + "key Esc\n"},
      {"longitude", std::string("answer 2\n") + kDate2000 + kNoon + "type 010e0000\nkey Esc\n"},
      {"latitude", std::string("answer 3\n") + kDate2000 + kNoon + "type 010e0000\nkey Enter\nkey Esc\n"},
  };
  for (const auto& c : cases) {
    const Result r = RunCommand(22, c.name, c.script);
    ASSERT_EQ(r.code, 0) << c.name << "\n" << r.log;
    ExpectRadixRestored(r, c.name);
    EXPECT_EQ(r.values.at("chartKind"), "0") << c.name;
  }
}

TEST(Comparison, DirectAndMirroredInstants) {
  const std::string chart = std::string(kDate2000) + kNoon + kGreenwich + kLondon + "key Enter\n";
  const struct {
    const char* answer;
    double jd;
  } cases[] = {{"1", 2451545.0}, {"2", 2 * kRadixJd - 2451545.0}, {"3", 2 * 2451545.0 - kRadixJd}};
  for (const auto& c : cases) {
    const Result r = RunCommand(22, std::string("kind") + c.answer, std::string("answer ") + c.answer + "\n" + chart);
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_NEAR(Number(r, "dayJd"), c.jd, 1e-6) << c.answer;
    EXPECT_EQ(r.values.at("chartKind"), "4");
    EXPECT_EQ(r.values.at("chartName"), "TRANSITS");
    EXPECT_NEAR(Number(r, "latitude"), 51.5, 1e-6);
    EXPECT_NE(Number(r, "ascendant"), 0);
    EXPECT_EQ(r.values.at("radixSunKept"), "1");
  }
}

// A second chart dated before 1582 is Julian, as every date before the reform is in the new style
// of its dialog (which leaves the calendar of later dates Gregorian), and the radix keeps its
// Gregorian date afterwards.
TEST(Comparison, AnOldSecondChartLeavesTheRadixCalendarAlone) {
  const Result r = RunCommand(22, "julian", std::string("answer 1\ntype 01 01 1500\nkey Enter\n") + kNoon + kGreenwich +
                                                kLondon + "key Enter\n");
  ASSERT_EQ(r.code, 0) << r.log;
  EXPECT_EQ(r.values.at("gregorian"), "1");
  EXPECT_EQ(r.values.at("radixGregorian"), "1");
  EXPECT_EQ(r.values.at("radixDate"), "5 3 1990");
  EXPECT_NEAR(Number(r, "dayJd"), 2268932.5 + 0.5, 1e-6);  // 1 January 1500 (Julian) 12h UT
}

struct ScriptCase {
  std::string name, script;
};

// A second chart cancelled at its date, time, longitude and latitude dialogs.
std::vector<ScriptCase> SecondChartCancels() {
  return {
      {"date", "key Esc\n"},
      {"time", std::string(kDate2000) + "key Esc\n"},
      {"longitude", std::string(kDate2000) + kNoon + "type 010e0000\nkey Esc\n"},
      {"latitude", std::string(kDate2000) + kNoon + "type 010e0000\nkey Enter\nkey Esc\n"},
  };
}

TEST(Davison, EachCancelPutsTheRadixBack) {
  for (const auto& c : SecondChartCancels()) {
    const Result r = RunCommand(23, c.name, c.script);
    ASSERT_EQ(r.code, 0) << c.name << "\n" << r.log;
    ExpectRadixRestored(r, c.name);
  }
}

TEST(Davison, MidpointInTimeAndPlaceWithItsCusps) {
  const Result r = RunCommand(23, "full", std::string(kDate2000) + kNoon + "type 170e0000\nkey Enter\n" + kLondon +
                                              "key Enter\n");
  ASSERT_EQ(r.code, 0) << r.log;
  EXPECT_NEAR(Number(r, "dayJd"), (kRadixJd + 2451545.0) / 2, 1e-6);
  EXPECT_NEAR(Number(r, "latitude"), (kRadixLatitude + 51.5) / 2, 1e-6);
  EXPECT_NEAR(Number(r, "longitude"), (kRadixLongitude - 170) / 2, 1e-6);
  EXPECT_EQ(r.values.at("chartKind"), "4");
  EXPECT_EQ(r.values.at("chartName"), "DAVISON");
  EXPECT_NE(Number(r, "ascendant"), 0);
}

// The composite's second chart: a cancel in any of its dialogs, and the listing itself, leave the
// radix the current chart.
TEST(Composite, EachCancelAndTheListingPutTheRadixBack) {
  std::vector<ScriptCase> cases = SecondChartCancels();
  cases.push_back(
      {"listed", std::string(kDate2000) + kNoon + kGreenwich + kLondon + "text composite.txt\nkey Enter\n"});
  std::string listing;
  for (const auto& c : cases) {
    const Result r = RunCommand(36, c.name, c.script);
    ASSERT_EQ(r.code, 0) << c.name << "\n" << r.log;
    ExpectRadixRestored(r, c.name);
    EXPECT_EQ(r.values.at("chartKind"), "0") << c.name;
    if (c.name == "listed") listing = test_support::ReadFile(r.folder + "/composite.txt");
  }
  EXPECT_NE(listing.find("COMPOSITE"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Sun       = "), std::string::npos) << listing;
}

TEST(SolarReturn, CancelsRestoreTheRadixAndPrecessed) {
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"year", "key Esc\n"},
      {"longitude", "click rsid\ntype 2020\nkey Enter\nkey Esc\n"},
      {"latitude", "click rsid\ntype 2020\nkey Enter\ntype 010e0000\nkey Enter\nkey Esc\n"},
  };
  for (const auto& c : cases) {
    const Result r = RunCommand(25, c.name, c.script);
    ASSERT_EQ(r.code, 0) << c.name << "\n" << r.log;
    ExpectRadixRestored(r, c.name);
    EXPECT_EQ(r.values.at("precessed"), "0") << c.name;
  }
}

TEST(SolarReturn, PrecessedReturnRestoresTheOption) {
  const Result r = RunCommand(25, "sidereal", "click rsid\ntype 2020\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nanswer 3\n");
  ASSERT_EQ(r.code, 0) << r.log;
  EXPECT_EQ(r.values.at("precessed"), "0");
  EXPECT_EQ(r.values.at("chartKind"), "2");
  EXPECT_EQ(r.values.at("chartName"), "SolRETURN");
  EXPECT_EQ(r.values.at("cancel"), "0");
  // The precession-corrected return: the Sun 30 years of precession (about 25') past its place.
  const double shift = (Number(r, "returnSun") - 344.531415) * 60;
  EXPECT_NEAR(shift, 30 * 50.29 / 60, 1.5);
}

TEST(SolarReturn, IngressWithoutARadixBecomesTheRadix) {
  const Result r = RunCommand(25, "ingress", "type 2024\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n", {"noradix"});
  ASSERT_EQ(r.code, 0) << r.log;
  // The December solstice of 2024, 21 December 9h20m UT.
  EXPECT_NEAR(Number(r, "radixJd"), 2460665.5 + (9 + 20 / 60.0) / 24, 2.0 / 1440);
  EXPECT_EQ(r.values.at("cleared"), "1");
  EXPECT_EQ(r.values.at("precessed"), "0");
  EXPECT_NE(Number(r, "ascendant"), 0);
}

TEST(SolarReturn, IngressAsksToSaveTheRadixFirst) {
  const Result r = RunCommand(25, "save", "click rari\ntype 2020\nkey Enter\nkey Enter\nkey Enter\nanswer 1\nkey Enter\n");
  ASSERT_EQ(r.code, 0) << r.log;
  EXPECT_NE(r.log.find("alert \"You haven't saved your data|Do you want to save it?\""), std::string::npos) << r.log;
  // The March equinox of 2020, 20 March 3h50m UT.
  EXPECT_NEAR(Number(r, "radixJd"), 2458928.5 + (3 + 50 / 60.0) / 24, 2.0 / 1440);
}

TEST(SolarReturn, QuotidianTableLeavesTheStateAsFound) {
  for (const char* answer : {"1", "2"}) {
    const Result r = RunCommand(25, std::string("table") + answer,
                                std::string("type 2020\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nanswer ") + answer +
                                    "\nselect 40\nanswer 1\nkey Enter\nclick cmdEsc\n");
    ASSERT_EQ(r.code, 0) << r.log;
    ExpectRadixRestored(r, answer);
    EXPECT_EQ(r.values.at("fastMode"), "0");
    EXPECT_EQ(r.values.at("cancel"), "0");
    EXPECT_EQ(r.values.at("degreeSign"), "248");
    EXPECT_EQ(r.values.at("listKind"), "0");
  }
}

TEST(LunarReturn, CancelsPutTheRadixBack) {
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"date", "key Esc\n"},
      {"longitude", std::string(kDate2000) + "type 010e0000\nkey Esc\n"},
      {"latitude", std::string(kDate2000) + "type 010e0000\nkey Enter\nkey Esc\n"},
  };
  for (const auto& c : cases) {
    const Result r = RunCommand(26, c.name, c.script);
    ASSERT_EQ(r.code, 0) << c.name << "\n" << r.log;
    ExpectRadixRestored(r, c.name);
  }
}

TEST(LunarReturn, ReturnAndTableEndOnTheRadix) {
  for (const char* table : {"2", "1"}) {
    const Result r = RunCommand(26, std::string("return") + table,
                                std::string(kDate2000) + kGreenwich + kLondon + "answer 1\nkey Enter\nanswer " + table +
                                    "\nkey Enter\n");
    ASSERT_EQ(r.code, 0) << r.log;
    ExpectRadixRestored(r, table);
    EXPECT_EQ(r.values.at("chartKind"), "0");
    EXPECT_EQ(r.values.at("fastMode"), "0");
    EXPECT_EQ(r.values.at("cancel"), "0");
  }
}

// The reference's apparent longitude of a body at a Julian Day (UT), degrees.
double ReferenceLongitude(double jdUt, int body) {
  swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR));
  double x[6];
  char err[256];
  swe_calc_ut(jdUt, body, SEFLG_SWIEPH, x, err);
  return x[0];
}

double AngleApart(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

// "dd mm yyyy" of the civil date of a Julian Day.
std::string DateText(double jd) {
  int y, m, d;
  double h;
  swe_revjul(jd, SE_GREG_CAL, &y, &m, &d, &h);
  char text[16];
  std::snprintf(text, sizeof text, "%02d %02d %04d", d, m, y);
  return text;
}

// The lunar return of a date is the one the whole tropical months since birth lead to: the last
// before the date, also for a date more than half a month after it (the nearest return would then
// be the next one). The return is told by the Sun's place at it, by the reference's crossing of
// the radix Moon (the Sun moves a degree a day, the returns lie 27 days apart).
TEST(LunarReturn, TheReturnOfADateIsTheLastBeforeIt) {
  swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR));
  const double radixMoon = ReferenceLongitude(kRadixJd, SE_MOON);
  char err[256];
  const double previous = swe_mooncross_ut(radixMoon, swe_julday(2021, 6, 1, 0, SE_GREG_CAL), SEFLG_SWIEPH, err);
  for (double days : {3.0, 16.0, 20.0, 26.0}) {
    const std::string date = DateText(previous + days);
    const Result r =
        RunCommand(26, "month" + std::to_string(static_cast<int>(days)),
                   "type " + date + "\nkey Enter\n" + kGreenwich + kLondon + "answer 1\nkey Enter\nanswer 2\n");
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_LT(AngleApart(Number(r, "returnSun"), ReferenceLongitude(previous, SE_SUN)), 0.01) << date;
  }
}

// The converse progressed lunar return table runs backward from the return: its dates and hours
// are those of the instants mirrored about the radix, each its own hour (a departure on purpose:
// the hour is the mirrored instant's, not 24 less the hour of the instant computed); its RAMC
// falls row by row by the Moon's motion in right ascension over two hours (0.9 to 1.4 degrees);
// and its progressed Moon is the Moon at the instant moved backward from the return by the arc
// (also a departure: the instant moves with the sign of the direction), r0 - dA / 360 days of
// sidereal time, to the listed minute of arc by the reference.
TEST(LunarReturn, ConverseTableRunsBackward) {
  const Result r = RunCommand(26, "converse",
                              std::string("type 01 06 2021\nkey Enter\n") + kGreenwich + kLondon +
                                  "answer 2\nkey Enter\nanswer 1\ntext table.txt\nkey Enter\n");
  ASSERT_EQ(r.code, 0) << r.log;
  std::istringstream table(ReadFile(r.folder + "/table.txt"));
  struct Row {
    int day, hour;
    std::string month, moon;
    double ramc;
  };
  std::vector<Row> rows;
  for (std::string line; std::getline(table, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 47 || !std::isdigit(static_cast<unsigned char>(line[3]))) continue;
    Row row;
    row.day = std::stoi(line.substr(2, 2));
    row.month = line.substr(5, 3);
    row.hour = std::stoi(line.substr(14, 2));
    row.moon = line.substr(19, 7);
    row.ramc = std::stod(line.substr(41, 6));
    rows.push_back(row);
  }
  ASSERT_GT(rows.size(), 300u);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const double fall = std::remainder(rows[i - 1].ramc - rows[i].ramc, 360.0);
    EXPECT_GT(fall, 0.9) << "row " << i;
    EXPECT_LT(fall, 1.4) << "row " << i;
  }
  // Each row two hours before the one above it (mirrored: two hours later), its own hour.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].hour, (rows[i - 1].hour + 2) % 24) << "row " << i;
    if (rows[i].hour < rows[i - 1].hour) {
      EXPECT_NE(rows[i].day, rows[i - 1].day) << "row " << i;
    }
  }
  // The progressed Moon ("17Ge45") goes back by about 1.1 / 361 of a day of its motion a row,
  // 2.4', so that over ten rows it has fallen by 15' to 35'.
  static const std::string signs = "ArTaGeCaLeViLiScSaCpAqPi";
  auto moon = [&](const Row& row) {
    return std::stoi(row.moon.substr(0, 2)) + 30.0 * (signs.find(row.moon.substr(2, 2)) / 2) +
           std::stoi(row.moon.substr(4, 2)) / 60.0;
  };
  for (std::size_t i = 10; i < rows.size(); i += 10) {
    const double fall = std::remainder(moon(rows[i - 10]) - moon(rows[i]), 360.0) * 60;
    EXPECT_GT(fall, 15) << "rows " << i - 10 << ".." << i;
    EXPECT_LT(fall, 35) << "rows " << i - 10 << ".." << i;
  }
}

// A date typed in the old style makes the table's dates Julian: each row gives its day, month and
// the year's last two digits, the mark "OS" and its hour as words of their own, before the Moon
// at column 19; the days are those of the Julian calendar, 13 days behind the Gregorian (the
// return of 19 May 2021, old style, is that of 1 June 2021), two hours a row from 0h of the
// return's day.
TEST(LunarReturn, OldStyleRowsCarryTheirMark) {
  const Result r = RunCommand(26, "old_style",
                              std::string("click oldstyle\ntype 19 05 2021\nkey Enter\n") + kGreenwich + kLondon +
                                  "answer 1\nkey Enter\nanswer 1\ntext table.txt\nkey Enter\n");
  ASSERT_EQ(r.code, 0) << r.log;
  swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR));
  char err[256];
  // The last crossing of the radix Moon before the date.
  const double radixMoon = ReferenceLongitude(kRadixJd, SE_MOON), date = swe_julday(2021, 6, 1, 0, SE_GREG_CAL);
  double ret = swe_mooncross_ut(radixMoon, date - 40, SEFLG_SWIEPH, err);
  for (double next; (next = swe_mooncross_ut(radixMoon, ret + 1, SEFLG_SWIEPH, err)) < date;) ret = next;
  const double day0 = std::floor(ret - 0.5) + 0.5;
  static const char* const months[] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::istringstream table(ReadFile(r.folder + "/table.txt"));
  int rows = 0;
  for (std::string line; std::getline(table, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 47 || !std::isdigit(static_cast<unsigned char>(line[3]))) continue;
    int y, m, d;
    double h;
    swe_revjul(day0 + rows / 12.0, SE_JUL_CAL, &y, &m, &d, &h);
    char expected[32];
    const std::string hour = std::to_string((rows % 12) * 2) + "h";
    std::snprintf(expected, sizeof expected, "%2d %s %02d OS %-4s", d, months[m], y % 100, hour.c_str());
    EXPECT_EQ(line.substr(2, 17), expected) << "row " << rows << ": " << line;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[20]))) << line;  // the Moon's degrees at 19..20
    ++rows;
  }
  EXPECT_GT(rows, 300);
}

TEST(SolarArcs, CancelAndThreeListings) {
  Result r = RunCommand(20, "cancel", "answer 7\n");
  ASSERT_EQ(r.code, 0) << r.log;
  EXPECT_NEAR(Number(r, "dayJd"), kRadixJd, 1e-6);
  r = RunCommand(20, "listings", "answer 3\nkey Enter\nkey Enter\nkey Enter\n");
  ASSERT_EQ(r.code, 0) << r.log;
  ExpectRadixRestored(r, "listings");
  EXPECT_EQ(r.values.at("cancel"), "0");
}

// Progressed: a cancel of the lunations page, of the aspect alert, of the target date or of a
// section puts the radix back; a whole run ends on the radix; a target before 1582 leaves the
// radix in its own calendar.
TEST(Progressed, CancelsAndAWholeRunEndOnTheRadix) {
  const std::string sections = "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
  const struct {
    const char* name;
    std::string script;
    const char* cancel;
  } cases[] = {
      {"lunations", "click cmdEsc\n", "1"},
      {"aspect", "key Enter\nanswer 7\n", "0"},
      {"date", "key Enter\nanswer 3\nkey Esc\n", "1"},
      {"section", "key Enter\nanswer 3\ntype 15 06 2024\nkey Enter\nclick cmdEsc\n", "1"},
      {"whole", "key Enter\nanswer 3\ntype 15 06 2024\nkey Enter\n" + sections, "0"},
      {"julian", "key Enter\nanswer 3\ntype 15 06 1500\nkey Enter\n" + sections, "0"},
  };
  for (const auto& c : cases) {
    const Result r = RunCommand(19, c.name, c.script);
    ASSERT_EQ(r.code, 0) << c.name << "\n" << r.log;
    ExpectRadixRestored(r, c.name);
    EXPECT_EQ(r.values.at("chartKind"), "0") << c.name;
    EXPECT_EQ(r.values.at("fastMode"), "0") << c.name;
    EXPECT_EQ(r.values.at("gregorian"), "1") << c.name;
    EXPECT_EQ(r.values.at("radixGregorian"), "1") << c.name;
    EXPECT_EQ(r.values.at("cancel"), c.cancel) << c.name;
    EXPECT_EQ(r.values.at("degreeSign"), "248") << c.name;
  }
}

// Transits: a cancel at each question and dialog leaves the radix as it was; a whole search ends
// on the radix, out of the fast mode, with cancelFlag on.
TEST(Transits, CancelsAndAWholeSearchEndOnTheRadix) {
  const std::string bodies = "answer 1\nclick cajita(1)\nclick cajita(2)\nclick cmdOK\n";
  const std::string range =
      "click Text1c\nkey Back\nkey Back\nkey Back\nkey Back\ntype 2000\nclick Text2b\nkey Back\ntype 2\n"
      "click Text2c\nkey Back\nkey Back\nkey Back\nkey Back\ntype 2000\nkey Enter\n";
  const struct {
    const char* name;
    std::string script;
    const char* cancel;
  } cases[] = {
      {"kind", "answer 11\n", "0"},
      {"user_longitude", "answer 10\nclick cmdQuit\n", "0"},
      {"bodies", "answer 1\nclick cmdQuit\n", "1"},
      {"roles", bodies + "answer 4\n", "1"},
      {"range", bodies + "answer 2\nclick cmdQuit\n", "1"},
      {"whole", bodies + "answer 2\n" + range + "key Enter\n", "1"},
      {"harmonic", "answer 2\nclick cajita(2)\nclick cmdOK\nanswer 1\n" + range + "key Enter\n", "1"},
  };
  for (const auto& c : cases) {
    const Result r = RunCommand(24, c.name, c.script);
    ASSERT_EQ(r.code, 0) << c.name << "\n" << r.log;
    ExpectRadixRestored(r, c.name);
    EXPECT_EQ(r.values.at("chartKind"), "0") << c.name;
    EXPECT_EQ(r.values.at("fastMode"), "0") << c.name;
    EXPECT_EQ(r.values.at("cancel"), c.cancel) << c.name;
  }
}

// The research pages on the radix: the list page closed and the radix the current chart again
// after each, the full display's commas left for the rest of the command.
TEST(ResearchPages, EndOnTheRadixWithTheirPagesClosed) {
  const struct {
    int command;
    const char* name;
    std::string script;
    int degreeSign;
  } cases[] = {
      {43, "display", "key Enter\nkey Enter\nkey Enter\nkey Enter\n", ','},
      {43, "display_cancelled", "key Esc\n", ','},
      {40, "data", "key Enter\n", 248},
      {44, "stars", "answer 1\nkey Enter\n", 176},
      {49, "deep_space", "key Enter\n", 176},
      // The host reads no configuration: no ephemeris folder, the alert, the planets all the same.
      {50, "swiss_without_a_folder", "answer 1\nkey Enter\n", 176},
  };
  for (const auto& c : cases) {
    const Result r = RunCommand(c.command, c.name, c.script);
    ASSERT_EQ(r.code, 0) << c.name << "\n" << r.log;
    ExpectRadixRestored(r, c.name);
    EXPECT_EQ(r.values.at("listKind"), "0") << c.name;
    EXPECT_EQ(r.values.at("degreeSign"), std::to_string(c.degreeSign)) << c.name;
    EXPECT_EQ(r.log.find("|THE SE EPHEMERIS PATH IS WRONG!") != std::string::npos, c.command == 50) << c.name;
  }
}

}  // namespace
