// The commands of the returns, the solar arcs and the second charts, each run on a fixed radix
// under a script: a cancel at each step puts the radix back, and every global a command changes
// is as the command leaves it.
#include <gtest/gtest.h>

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
