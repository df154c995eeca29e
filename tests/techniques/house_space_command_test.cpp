// The aspectarian, midpoints, speculum, primary directions, paranatellonta and the two wheels in
// house space, each run on the fixed radix under a script: their texts and pages, the refusals
// of the systems without mundane positions, every cancel, and the globals as each command leaves
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <swephexp.h>

#include "command_runner.h"

namespace {

using command_test::Number;
using command_test::ReadFile;
using command_test::Result;
using command_test::RunCommand;

constexpr double kRadixJd = 2447955.5 + (9 + 5 / 60.0 + 30 / 3600.0) / 24;
// 1 January 3833: Pluto's table ends in 3000.
const std::string kBeyondPluto = "transit=3121089.0";
// 20 June 2005 noon, a transit chart of the radix.
const std::string kTransit = "transit=2453542.0";

const char* const kRefusal = "alert \"PLEASE SELECT A DIFFERENT HOUSE SYSTEM\" buttons \"OK\" default 1";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// The state every command of these leaves: the instant and RAMC of the chart it found, the
// zodiaco flag and the wheel flags off, the option UNEQUAL as it was, no list page open.
void ExpectStateKept(const Result& r, double jd, const std::string& name) {
  EXPECT_NEAR(Number(r, "dayJd"), jd, 1e-6) << name;
  EXPECT_NEAR(Number(r, "ramc"), Number(r, "ramcBefore"), 1e-9) << name;
  EXPECT_EQ(r.values.at("inZodiaco"), "0") << name;
  EXPECT_EQ(r.values.at("wheelFlags"), "000000") << name;
  EXPECT_EQ(r.values.at("unequal"), "0") << name;
  EXPECT_EQ(r.values.at("listKind"), "0") << name;
  EXPECT_EQ(r.values.at("radixSunKept"), "1") << name;
  EXPECT_EQ(r.values.at("chartKind"), "0") << name;
}

TEST(Aspectarian, EveryPairOnTheListPage) {
  const Result r = RunCommand(17, "pairs", "text rows.txt\nkey Enter\n");
  ASSERT_EQ(r.code, 0) << r.log;
  const std::vector<std::string> rows = Lines(ReadFile(r.folder + "/rows.txt"));
  // The ten bodies and the three angles (the node and the apogee are not shown): 78 pairs of
  // eight fields.
  ASSERT_EQ(rows.size(), 78u);
  for (const std::string& row : rows) EXPECT_EQ(std::count(row.begin(), row.end(), ';'), 7) << row;
  EXPECT_EQ(rows[0].substr(0, 9), "Moon;Sun;");
  ExpectStateKept(r, kRadixJd, "aspectarian");
}

TEST(Aspectarian, ABodyBeyondItsDataIsLeftOutAndNamed) {
  const Result r = RunCommand(17, "pluto", "text rows.txt\nkey Enter\n", {kBeyondPluto});
  ASSERT_EQ(r.code, 0) << r.log;
  const std::string rows = ReadFile(r.folder + "/rows.txt");
  EXPECT_TRUE(Has(rows, "OUT OF RANGE: Pluto")) << rows;
  for (const std::string& row : Lines(rows)) {
    if (!Has(row, "OUT OF RANGE")) {
      EXPECT_FALSE(Has(row, "Pluto")) << row;
    }
  }
}

TEST(Midpoints, PicturesPairsAndTheSequencePages) {
  Result r = RunCommand(30, "pictures", "text rows.txt\nkey Enter\n");
  ASSERT_EQ(r.code, 0) << r.log;
  const std::vector<std::string> pictures = Lines(ReadFile(r.folder + "/rows.txt"));
  ASSERT_FALSE(pictures.empty());
  for (const std::string& row : pictures) EXPECT_EQ(std::count(row.begin(), row.end(), ';'), 7) << row;
  EXPECT_EQ(r.values.at("listKind"), "0");

  // The pairs, a page at a time until the 78th pair.
  std::string script;
  for (int p = 1; p <= 12; ++p) script += "text page" + std::to_string(p) + ".txt\nkey Enter\n";
  r = RunCommand(31, "pairs", script);
  ASSERT_EQ(r.code, 0) << r.log;
  int pairs = 0;
  const std::regex pair("^    [A-Z][a-z][a-z]/[A-Z][a-z][a-z] .*");
  for (int p = 1; p <= 12; ++p)
    for (const std::string& l : Lines(ReadFile(r.folder + "/page" + std::to_string(p) + ".txt")))
      if (std::regex_match(l, pair)) ++pairs;
  EXPECT_EQ(pairs, 78);
  // Each row's columns: midpoint M, sum, the arc d from the lower longitude l to the higher h,
  // Dexter 2h - l = M + 3d/2 and Sinister 2l - h = M - 3d/2 (mod 360). Printed to the minute:
  // the identities hold within the printed minute of each of the three values, 3.5 minutes.
  const std::regex place(
      "([ 0-9][0-9]),([0-9][0-9]) (Ari|Tau|Gem|Can|Leo|Vir|Lib|Sco|Sag|Cap|Aqu|Pis)");
  const std::string signs = "AriTauGemCanLeoVirLibScoSagCapAquPis";
  const auto places = [&](const std::string& l) {
    std::vector<double> out;
    for (std::sregex_iterator it(l.begin(), l.end(), place), end; it != end; ++it)
      out.push_back(30.0 * (signs.find((*it)[3].str()) / 3) + std::stoi((*it)[1].str()) +
                    std::stoi((*it)[2].str()) / 60.0);
    return out;
  };
  const auto apart = [](double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); };
  int checked = 0;
  for (int p = 1; p <= 12; ++p)
    for (const std::string& l : Lines(ReadFile(r.folder + "/page" + std::to_string(p) + ".txt"))) {
      if (!std::regex_match(l, pair)) continue;
      const std::vector<double> v = places(l);
      ASSERT_EQ(v.size(), 5u) << l;
      EXPECT_LT(apart(v[3], v[0] + 1.5 * v[2]), 3.5 / 60) << l;
      EXPECT_LT(apart(v[4], v[0] - 1.5 * v[2]), 3.5 / 60) << l;
      ++checked;
      if (l.rfind("    Moo/Sun ", 0) != 0) continue;
      // The Sun (higher) and the Moon of the radix by the Swiss Ephemeris: Dexter and Sinister
      // within the printed minute and the program's truncated lunar series (4.55" from the
      // reference, the engine's tests), twice over in 2l - h, and a second for the Sun.
      double moon[6], sun[6];
      char err[256] = "";
      swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR));
      swe_calc_ut(kRadixJd, SE_MOON, SEFLG_SWIEPH, moon, err);
      swe_calc_ut(kRadixJd, SE_SUN, SEFLG_SWIEPH, sun, err);
      const double h = std::max(moon[0], sun[0]), low = std::min(moon[0], sun[0]);
      const double lunar = 4.55 / 3600, solar = 1.0 / 3600;
      EXPECT_LT(apart(v[3], 2 * h - low), 1.0 / 60 + lunar + 2 * solar) << l;
      EXPECT_LT(apart(v[4], 2 * low - h), 1.0 / 60 + 2 * lunar + solar) << l;
    }
  EXPECT_EQ(checked, 78);

  // The sequence: 13 entries and 156 midpoints, three columns a page; the last page holds only
  // what is left, and no page follows it.
  r = RunCommand(32, "sequence", script);
  ASSERT_EQ(r.code, 0) << r.log;
  const std::regex entry("[ 0-9][0-9],[0-9][0-9] [A-Z][a-z][a-z]");
  std::vector<int> perPage;
  for (int p = 1; p <= 12; ++p) {
    const std::string text = ReadFile(r.folder + "/page" + std::to_string(p) + ".txt");
    if (!Has(text, "SEQUENCE")) break;
    int n = 0;
    for (const std::string& l : Lines(text))
      for (std::sregex_iterator it(l.begin(), l.end(), entry), end; it != end; ++it) ++n;
    perPage.push_back(n);
  }
  ASSERT_GE(perPage.size(), 2u);
  int total = 0;
  for (int n : perPage) total += n;
  EXPECT_EQ(total, 169);
  for (std::size_t p = 0; p + 1 < perPage.size(); ++p) EXPECT_EQ(perPage[p], perPage[0]);
  EXPECT_EQ(perPage.back(), 169 - perPage[0] * static_cast<int>(perPage.size() - 1));
  EXPECT_GT(perPage.back(), 0);
}

TEST(Speculum, ThreePagesEachWithItsPause) {
  const Result r = RunCommand(46, "pages", "text p1.txt\nkey Enter\ntext p2.txt\nkey Enter\ntext p3.txt\nkey Enter\n");
  ASSERT_EQ(r.code, 0) << r.log;
  EXPECT_TRUE(Has(ReadFile(r.folder + "/p1.txt"), "SemiArcs"));
  EXPECT_TRUE(Has(ReadFile(r.folder + "/p2.txt"), "OA/OD"));
  const std::string p3 = ReadFile(r.folder + "/p3.txt");
  EXPECT_TRUE(Has(p3, "PlacMundo"));
  EXPECT_FALSE(Has(p3, "undefined"));
  EXPECT_EQ(r.values.at("degreeSign"), "248");
}

TEST(Speculum, KochAbovethePolarCircleMarksItsColumnsAndKeepsThePauses) {
  // The chart's own polar alert first (Koch falls back to Alchabitius), then the three pages,
  // and the alert again when the host recomputes the radix afterwards.
  const Result r = RunCommand(
      46, "koch70", "key Enter\ntext p1.txt\nkey Enter\ntext p2.txt\nkey Enter\ntext p3.txt\nkey Enter\nkey Enter\n",
      {"houses=74", "latitude=70"});
  ASSERT_EQ(r.code, 0) << r.log;
  EXPECT_TRUE(Has(ReadFile(r.folder + "/p2.txt"), "OA/OD"));
  const std::string p3 = ReadFile(r.folder + "/p3.txt");
  EXPECT_TRUE(Has(p3, "KochMundo"));
  EXPECT_TRUE(Has(p3, "undefined"));
  // No zodiac text stands for a position the system does not give.
  for (const std::string& l : Lines(p3)) {
    if (Has(l, "Moon  =")) {
      EXPECT_TRUE(Has(l, "undefined")) << l;
    }
  }
  EXPECT_EQ(r.values.at("cancel"), "0");
}

TEST(MundaneCommands, RefuseTheSystemsWithoutMundanePositions) {
  const struct {
    int command;
    const char* script;
  } commands[] = {{27, "key Enter\n"}, {58, "answer 1\nkey Enter\n"}, {59, "key Enter\n"}};
  for (const auto& c : commands) {
    for (const char* houses : {"houses=73", "houses=81", "houses=82"}) {
      const Result r =
          RunCommand(c.command, std::string("refused") + (houses + 7), c.script, std::vector<std::string>{houses});
      ASSERT_EQ(r.code, 0) << r.log;
      EXPECT_TRUE(Has(r.log, kRefusal)) << c.command << " " << houses << "\n" << r.log;
      ExpectStateKept(r, kRadixJd, std::to_string(c.command) + houses);
    }
    // Koch at 70 degrees north: the chart's polar alert, then the refusal (and the polar alert
    // once more when the host recomputes the radix).
    const Result r = RunCommand(c.command, "koch70", std::string("key Enter\n") + c.script + "key Enter\n",
                                {"houses=74", "latitude=70"});
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(Has(r.log, kRefusal)) << c.command << "\n" << r.log;
  }
}

TEST(Primaries, TheListingUnderTheFourKeys) {
  const char* const keys[] = {"1 degree = 1 year", "Naibod arc", "birth rate in R.A.", "solar arc IN R.A."};
  for (int key = 1; key <= 4; ++key) {
    const Result r = RunCommand(27, "key" + std::to_string(key),
                                "answer " + std::to_string(key) + "\nanswer 3\ntext list.txt\nkey Enter\n");
    ASSERT_EQ(r.code, 0) << r.log;
    const std::vector<std::string> lines = Lines(ReadFile(r.folder + "/list.txt"));
    ASSERT_GT(lines.size(), 50u);
    EXPECT_TRUE(Has(lines[0], "PLACIDUS"));
    EXPECT_TRUE(Has(lines[1], "HOUSE SYSTEM"));
    EXPECT_TRUE(Has(lines[2], std::to_string(lines.size()) + " DIRECTIONS"));
    EXPECT_TRUE(Has(lines[3], keys[key - 1]));
    // Sorted by the size of the arc, every arc below 100 degrees.
    double previous = -1;
    for (const std::string& l : lines) {
      const double arc = std::stod(l.substr(26, 11));
      EXPECT_GE(arc, previous) << l;
      EXPECT_LT(arc, 100) << l;
      previous = arc;
    }
    ExpectStateKept(r, kRadixJd, keys[key - 1]);
  }
}

// A radix of 1540: under the first key each arc is the years after the radix, so the dates run
// across the reform; those of the Julian calendar (before 15 October 1582) carry "OS", the later
// ones are Gregorian and unmarked. The dates against the reference's calendars.
TEST(Primaries, JulianDatesAreMarked) {
  const Result r = RunCommand(27, "julian", "answer 1\nanswer 3\ntext list.txt\nkey Enter\n", {"year=1540"});
  ASSERT_EQ(r.code, 0) << r.log;
  const double radixJd = Number(r, "radixJd");
  static const char* const months[] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int julian = 0, gregorian = 0;
  for (const std::string& l : Lines(ReadFile(r.folder + "/list.txt"))) {
    if (l.size() < 51 || !std::isdigit(static_cast<unsigned char>(l[36]))) continue;
    const double jd = radixJd + std::stod(l.substr(26, 11)) * 365.25;
    const bool old = jd < 2299160.5;
    int y, m, d;
    double h;
    swe_revjul(jd, old ? SE_JUL_CAL : SE_GREG_CAL, &y, &m, &d, &h);
    char expected[24];
    std::snprintf(expected, sizeof expected, "%s %2d %d%s", months[m], d, y, old ? " OS" : "");
    const std::string date = expected;
    EXPECT_EQ(l.substr(40, date.size()), date) << l;
    if (!old) EXPECT_NE(l.substr(40 + date.size(), 3), " OS") << l;
    ++(old ? julian : gregorian);
  }
  EXPECT_GT(julian, 10);
  EXPECT_GT(gregorian, 10);
}

TEST(Primaries, InZodiacoAndEveryCancel) {
  Result r = RunCommand(27, "zodiaco", "answer 1\nanswer 3\ntext list.txt\nkey Enter\n", {"houses=75"});
  ASSERT_EQ(r.code, 0) << r.log;
  const std::vector<std::string> lines = Lines(ReadFile(r.folder + "/list.txt"));
  ASSERT_GT(lines.size(), 5u);
  EXPECT_TRUE(Has(lines[4], "IN ZODIACO"));
  ExpectStateKept(r, kRadixJd, "zodiaco");
  // The key question cancelled with Topocentric: the flag does not stay set for later commands.
  r = RunCommand(27, "keycancel", "answer 5\n", {"houses=75"});
  ASSERT_EQ(r.code, 0) << r.log;
  ExpectStateKept(r, kRadixJd, "key cancel");
  r = RunCommand(27, "keyclose", "key Esc\n", {"houses=75"});
  ASSERT_EQ(r.code, 0) << r.log;
  ExpectStateKept(r, kRadixJd, "key closed");
  // The limiting aspect cancelled: the header alone.
  r = RunCommand(27, "aspectcancel", "answer 2\nanswer 7\ntext list.txt\nkey Enter\n", {"houses=75"});
  ASSERT_EQ(r.code, 0) << r.log;
  const std::string text = ReadFile(r.folder + "/list.txt");
  EXPECT_TRUE(Has(text, "PrimaryD"));
  EXPECT_FALSE(Has(text, "DIRECTIONS"));
  ExpectStateKept(r, kRadixJd, "aspect cancel");
}

TEST(Primaries, ABodyBeyondItsDataTakesNoPart) {
  const Result r = RunCommand(27, "pluto", "answer 1\nanswer 1\ntext list.txt\nkey Enter\n", {kBeyondPluto});
  ASSERT_EQ(r.code, 0) << r.log;
  const std::string text = ReadFile(r.folder + "/list.txt");
  EXPECT_TRUE(Has(text, "OUT OF RANGE: Pluto"));
  for (const std::string& l : Lines(text)) {
    if (!Has(l, "OUT OF RANGE")) {
      EXPECT_FALSE(Has(l, "Plut")) << l;
    }
  }
}

TEST(Paranatellonta, TheOrbQuestionClosedStillLists) {
  Result r = RunCommand(45, "noorb", "key Esc\ntext list.txt\nkey Enter\n");
  ASSERT_EQ(r.code, 0) << r.log;
  EXPECT_EQ(r.values.at("lastAnswer"), "0");
  std::vector<std::string> lines;
  for (const std::string& l : Lines(ReadFile(r.folder + "/list.txt")))
    if (!l.empty()) lines.push_back(l);
  // The radix: its ten bodies, four events each, in ten rows of four.
  ASSERT_EQ(lines.size(), 10u);
  const std::regex marked(" [dmia]r[A-Z]");
  for (const std::string& l : lines) EXPECT_FALSE(std::regex_search(l, marked)) << l;
  // A transit chart: the radix bodies too, marked "r".
  r = RunCommand(45, "transit", "answer 3\ntext list.txt\nkey Enter\n", {kTransit});
  ASSERT_EQ(r.code, 0) << r.log;
  int rows = 0, radix = 0;
  for (const std::string& l : Lines(ReadFile(r.folder + "/list.txt"))) {
    if (l.empty()) continue;
    ++rows;
    for (std::sregex_iterator it(l.begin(), l.end(), marked), end; it != end; ++it) ++radix;
  }
  EXPECT_EQ(rows, 20);
  EXPECT_EQ(radix, 40);
}

TEST(Mundoscope, EachVariantAndEachCancel) {
  const struct {
    const char* name;
    std::string script;
    std::vector<std::string> options;
    double jd;
  } cases[] = {
      {"mundane", "answer 1\nkey Enter\n", {}, kRadixJd},
      {"oblique", "answer 2\nkey Enter\n", {}, kRadixJd},
      {"azimuth", "answer 3\nkey Enter\n", {}, kRadixJd},
      {"cancel", "answer 4\n", {}, kRadixJd},
      {"closed", "key Esc\n", {}, kRadixJd},
      {"double", "answer 1\nanswer 1\nkey Enter\n", {kTransit}, 2453542.0},
      {"single", "answer 1\nanswer 2\nkey Enter\n", {kTransit}, 2453542.0},
      {"transitcancel", "answer 1\nanswer 3\n", {kTransit}, 2453542.0},
  };
  for (const auto& c : cases) {
    const Result r = RunCommand(58, c.name, c.script, c.options);
    ASSERT_EQ(r.code, 0) << c.name << "\n" << r.log;
    ExpectStateKept(r, c.jd, c.name);
  }
  // UNEQUAL on: put back as it was.
  const Result r = RunCommand(58, "unequal", "answer 1\nkey Enter\n", {"unequal"});
  ASSERT_EQ(r.code, 0) << r.log;
  EXPECT_EQ(r.values.at("unequal"), "1");
}

TEST(DirectionsWheel, RotationsAndEachCancel) {
  const std::string rotations =
      "date rotate 05 03 2020\nclick cmdOK\nclick optCon\nclick cmdOK\nclick optDir\ndate rotate 05 03 1995\n"
      "click cmdOK\nclick cmdQuit\n";
  const struct {
    const char* name;
    std::string script;
    std::string chartName;
  } cases[] = {
      {"direction", "answer 1\nanswer 1\n" + rotations, "PRIMARY DIR"},
      {"progression", "answer 3\nanswer 2\n" + rotations, "PRIMARY PRG"},
      {"escape", "answer 4\nanswer 1\nkey Esc\n", "PRIMARY DIR"},
      {"keycancel", "answer 5\n", ""},
      {"modecancel", "answer 2\nanswer 3\n", ""},
  };
  for (const auto& c : cases) {
    const Result r = RunCommand(59, c.name, c.script);
    ASSERT_EQ(r.code, 0) << c.name << "\n" << r.log;
    ExpectStateKept(r, kRadixJd, c.name);
    EXPECT_EQ(r.values.at("chartName"), c.chartName) << c.name;
  }
}

}  // namespace
