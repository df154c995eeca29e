// Whole sessions of the program under scripts: the entry dialogs and their refusals, the chart
// database, the output channels, the table of houses, the global defaults and the selection of
// planets.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_files.h"

namespace {

using e2e::Lines;
using e2e::Text;

using e2e::Session;

// Runs the program in a fresh copy of its folder, with a script and an optional charts.csv.
Session RunScript(const std::string& name, const std::string& script, const std::string& charts = "") {
  return e2e::RunSession(TAVIX_E2E_PROGRAM, std::string(TAVIX_E2E_WORK) + "/" + name, script,
                         [&](const std::filesystem::path& program) {
                           if (!charts.empty()) std::ofstream(program / "charts.csv", std::ios::binary) << charts;
                         });
}

const std::string kInputError =
    "alert \" your input is wrong!|  please try again...\" buttons \"                      retry                      \" default 1";
const std::string kExit = "alert \"Are you sure you|want to exit Tavix?\" buttons \"      &Yes      |      &No!      \" default 1";

// A row of a position listing as the window or the file shows it: "Sun        =    14,32 Pis ...".
struct ListedRow {
  std::string name;
  int degrees = -1, minutes = -1;
  std::string sign;
  std::string Position() const {
    char text[16];
    std::snprintf(text, sizeof text, "%d,%02d %s", degrees, minutes, sign.c_str());
    return text;
  }
};

std::vector<ListedRow> ListedRows(const std::string& text) {
  std::vector<ListedRow> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::size_t equals = line.find(" = ");
    if (equals == std::string::npos) continue;
    ListedRow row;
    std::istringstream name(line.substr(0, equals));
    name >> row.name;
    char sign[4] = {};
    if (std::sscanf(line.c_str() + equals + 3, "%d,%d %3s", &row.degrees, &row.minutes, sign) != 3) continue;
    row.sign = sign;
    rows.push_back(row);
  }
  return rows;
}

// The bodies and points of a radix listing with every planet selected.
const std::set<std::string> kRadixNames = {"Sun",     "Moon",    "Mercury", "Venus",  "Mars",
                                           "Jupiter", "Saturn",  "Uranus",  "Neptune", "Pluto",
                                           "Node",    "Apogee",  "Ascendant", "Midheaven", "Vertex"};

// A radix listing: one row for each of the names, the rows rising by degree within the sign.
void ExpectRadixRows(const std::string& text, const std::set<std::string>& names, const std::string& what) {
  const std::vector<ListedRow> rows = ListedRows(text);
  std::set<std::string> listed;
  for (const ListedRow& r : rows) EXPECT_TRUE(listed.insert(r.name).second) << r.name << " twice in " << what;
  EXPECT_EQ(listed, names) << what;
  static const std::string signs = "Ari Tau Gem Can Leo Vir Lib Sco Sag Cap Aqu Pis";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(rows[i].degrees >= 0 && rows[i].degrees < 30 && rows[i].minutes >= 0 && rows[i].minutes < 60 &&
                signs.find(rows[i].sign) != std::string::npos)
        << rows[i].name << " " << rows[i].Position() << " in " << what;
    if (i > 0) {
      EXPECT_LE(rows[i - 1].degrees * 60 + rows[i - 1].minutes, rows[i].degrees * 60 + rows[i].minutes)
          << rows[i - 1].name << " before " << rows[i].name << " in " << what;
    }
  }
}

// The chart of 5 March 1990, 9h05m30s UT, 3°42' W, 40°25' N as the radix listing shows it, to the
// minute: the places that the scripted radix run holds to the Swiss Ephemeris within 0.6'.
const std::map<std::string, std::string> kMadrid1990 = {
    {"Jupiter", "0,56 Can"},    {"Venus", "1,09 Aqu"},     {"Moon", "1,11 Can"},
    {"Mercury", "2,50 Pis"},    {"Uranus", "8,56 Cap"},    {"Ascendant", "11,23 Tau"},
    {"Apogee", "13,31 Sco"},    {"Neptune", "14,06 Cap"},  {"Sun", "14,32 Pis"},
    {"Node", "16,13 Aqu"},      {"Pluto", "17,44 Sco"},    {"Vertex", "18,24 Lib"},
    {"Saturn", "22,31 Cap"},    {"Midheaven", "23,40 Cap"}, {"Mars", "25,22 Cap"}};

void ExpectMadrid1990(const std::string& text, const std::string& what) {
  ExpectRadixRows(text, kRadixNames, what);
  for (const ListedRow& r : ListedRows(text)) {
    const auto expected = kMadrid1990.find(r.name);
    if (expected != kMadrid1990.end()) {
      EXPECT_EQ(r.Position(), expected->second) << r.name << " in " << what;
    }
  }
}

// The five entry dialogs for 5 March 1990, 9h05m30s UT, 3°42' W, 40°25' N, with a name.
const std::string kEnterChart = "key Enter\nmenu 16\n" + e2e::kMadrid1990Dialogs;

TEST(Sessions, EntryDialogsRefuseBadValuesAndCancel) {
  Session r = RunScript("dialogs", R"(key Enter
menu 16
type 29 02 1900
key Enter
answer 1
type 12 13 2000
key Enter
answer 1
type 29 02 2000
key Enter
type 36 00 01
key Enter
answer 1
close
text nothing.txt
menu 16
key Enter
type 36 00 00
key Enter
type 181w0000
key Enter
answer 1
type 180e0000
key Enter
type 90n0000
key Enter
answer 1
type 89n5959
key Enter
type Leap day
close
text listing.txt
key Enter
key Esc
answer 1
answer 1
)");
  ASSERT_EQ(r.code, 0) << r.dir;
  // 29 02 1900 (not a leap year), month 13, time 36 00 01, longitude 181, latitude 90.
  EXPECT_EQ(r.Count(kInputError), 5);
  // The time dialog's close box cancelled the chart: nothing was listed.
  EXPECT_EQ(Text(r.dir + "/nothing.txt").find("TAVIX"), std::string::npos);
  // The name dialog's close box accepts; the chart of 29 February 2000 + 36 hours is listed: 1
  // March 2000, 12h UT, where the Swiss Ephemeris has the Sun at 11°12.6' Pisces and the Moon at
  // 17°23.7' Capricorn.
  std::string listing = Text(r.dir + "/listing.txt");
  ExpectRadixRows(listing, kRadixNames, "listing.txt");
  for (const ListedRow& row : ListedRows(listing)) {
    if (row.name == "Sun") EXPECT_EQ(row.Position(), "11,13 Pis");
    if (row.name == "Moon") EXPECT_EQ(row.Position(), "17,24 Cap");
  }
  EXPECT_TRUE(r.Has("alert \"You haven't saved your data|Do you want to save it?\" buttons \"         NO         |Yes!\" default 1"));
  EXPECT_TRUE(r.Has(kExit));
}

// The date dialog takes the days of each month in the calendar that applies: the Gregorian one
// from 1582 on unless "old style" is chosen, the Julian one before (BCE years counted
// astronomically: 1 BCE is year 0). Each date is typed into a fresh dialog as a person types it; a
// refused one is answered and the dialog closed, an accepted one leads to the time dialog, whose
// close box cancels the chart.
TEST(Sessions, DateDialogKnowsTheMonthsOfBothCalendars) {
  const struct {
    const char* date;
    const char* click;  // a control clicked first, or ""
    bool accepted;
  } dates[] = {
      {"31 01 2001", "", true},          {"30 04 2001", "", true},
      {"31 04 2001", "", false},         {"31 06 2001", "", false},
      {"31 09 2001", "", false},         {"31 11 2001", "", false},
      {"31 12 2001", "", true},          {"29 02 2001", "", false},
      {"29 02 2004", "", true},          {"29 02 2000", "", true},
      {"29 02 1900", "", false},         {"29 02 1700", "", false},
      {"29 02 1600", "", true},          {"30 02 2000", "", false},
      // Julian: every fourth year, the centuries too.
      {"29 02 1900", "oldstyle", true},  {"29 02 1901", "oldstyle", false},
      {"31 09 1900", "oldstyle", false}, {"29 02 1500", "", true},
      {"29 02 1300", "", true},          {"29 02 1301", "", false},
      {"31 06 1300", "", false},         {"29 02 0001", "BCE", true},
      {"29 02 0002", "BCE", false},      {"29 02 0005", "BCE", true},
      {"31 04 0005", "BCE", false},
  };
  std::string script = "key Enter\n";
  int refused = 0;
  for (const auto& d : dates) {
    script += "menu 16\n";
    if (*d.click) script += std::string("click ") + d.click + "\n";
    script += std::string("type ") + d.date + "\nkey Enter\n";
    if (!d.accepted) {
      script += "answer 1\n";
      ++refused;
    }
    script += "close\n";
  }
  script += "key Esc\nanswer 1\n";
  Session r = RunScript("calendars", script);
  // A date taken the other way derails the script (an answer without an alert, or a close that
  // leaves the date dialog open): the log says which.
  ASSERT_EQ(r.code, 0) << r.dir;
  EXPECT_EQ(r.Count(kInputError), refused);
  // Each typed date is followed by the refusal or by the time dialog, as the table says.
  std::size_t at = 0;
  for (const auto& d : dates) {
    const std::string typed = std::string("action type ") + d.date;
    while (at < r.log.size() && r.log[at] != typed) ++at;
    ASSERT_LT(at + 2, r.log.size()) << d.date;
    EXPECT_EQ(r.log[at + 2] == kInputError, !d.accepted) << d.date << " " << d.click;
    ++at;
  }
}

TEST(Sessions, ChartDatabaseRoundTripKeepsCommasAndQuotes) {
  Session r = RunScript("database", kEnterChart + R"(type Smith, "Jack" O"Neil
key Enter
key Enter
menu 12
key Enter
menu 28
answer 1
menu 63
key Enter
answer 1
menu 11
select 1
text loaded.txt
key Enter
menu 10
select 2
text sample.txt
key Enter
key Esc
answer 1
)");
  ASSERT_EQ(r.code, 0) << r.dir;
  std::vector<std::string> charts = Lines(r.dir + "/program/charts.csv");
  ASSERT_EQ(charts.size(), 1u);
  EXPECT_EQ(charts[0], "\" 726866.878819\",\" 40.4167\",\"   3.7000\",\"Smith, \"\"Jack\"\" O\"\"Neil\"");
  // Loaded charts are saved: no save question at the exit, and the erase question came once.
  EXPECT_FALSE(r.HasPrefix("alert \"You haven't saved"));
  EXPECT_TRUE(r.Has("alert \"Do you really want to erase your|data and start a new radix?\" buttons \"          Yes          |No!\" default 1"));
  // The record read back is the chart entered, under its own name with the commas and quotes
  // (the file output heads the listing with the name in capitals).
  ExpectMadrid1990(Text(r.dir + "/loaded.txt"), "loaded.txt");
  bool named = false;
  for (const std::string& line : Lines(r.dir + "/tavixdat.txt"))
    named = named || line.find("SMITH, \"JACK\" O\"NEIL") != std::string::npos;
  EXPECT_TRUE(named) << Text(r.dir + "/tavixdat.txt");
  ExpectRadixRows(Text(r.dir + "/sample.txt"), kRadixNames, "sample.txt");
}

TEST(Sessions, ACorruptDatabaseIsReportedAndLoadsNothing) {
  Session r = RunScript("corrupt", R"(key Enter
menu 11
answer 1
menu 13
key Esc
answer 1
)",
                    "\" 726866.878819\",\"  40.4167\",\"   3.7000\",\"fine\"\r\n\"broken,\"\"\r\n");
  ASSERT_EQ(r.code, 0) << r.dir;
  EXPECT_TRUE(r.Has("alert \"YOUR PERSONAL|DATABASE IS|CORRUPT!\" buttons \"                 ENTER                 \" default 1"));
  EXPECT_TRUE(r.HasPrefix("edit "));  // "edit data" opens the existing file in the editor
  EXPECT_FALSE(r.HasPrefix("alert \"You haven't saved"));
}

TEST(Sessions, FileOutputAppendsEachCommandAndPrinterOutputExcludesIt) {
  Session r = RunScript("outputs", R"(key Enter
menu 63
key Enter
answer 1
)" + kEnterChart + R"(key Enter
key Enter
menu 18
key Enter
menu 64
type printed.pdf
key Enter
menu 16
key Enter
menu 64
key Esc
answer 1
answer 1
)");
  ASSERT_EQ(r.code, 0) << r.dir;
  EXPECT_TRUE(r.HasPrefix("alert \"TAVIX will write to:|"));
  std::string file = Text(r.dir + "/tavixdat.txt");
  // The file holds the radix listing and the house listing, each headed by the chart name.
  EXPECT_NE(file.find("TAVIX  Mon March 5 1990  UT 9h05m30s  Lat40n25  Lon3w42  RADIX"), std::string::npos);
  EXPECT_NE(file.find("HOUSES"), std::string::npos);
  EXPECT_NE(file.find("I    = 11\xc2\xb0" "23"), std::string::npos);
  // The printed listing went to its own PDF file.
  EXPECT_TRUE(r.HasPrefix("file ") && std::any_of(r.log.begin(), r.log.end(), [](const std::string& l) {
    return l.find("printed") != std::string::npos && l.rfind("file ", 0) == 0;
  }));
  // After the printer took over, the third listing was not appended to the file.
  std::size_t radixHeaders = 0;
  for (std::size_t p = file.find("  RADIX"); p != std::string::npos; p = file.find("  RADIX", p + 1)) ++radixHeaders;
  EXPECT_EQ(radixHeaders, 1u);
}

TEST(Sessions, TableOfHousesHasARowPerDegreeOfSiderealTime) {
  Session r = RunScript("table_of_houses", R"(key Enter
menu 83
type 01 01 2000
key Enter
type 51n3000
key Enter
answer 4
text table.txt
key Enter
key Esc
answer 1
)");
  ASSERT_EQ(r.code, 0) << r.dir;
  std::vector<std::string> table = Lines(r.dir + "/table.txt");
  int rows = 0;
  const std::string bar = "\xe2\x94\x82";  // the column bar as the text box shows it
  for (const std::string& l : table)
    if (l.rfind(bar, 0) == 0 && l.size() > 11 && l[5] == ':' && l[8] == ':') ++rows;
  // RAMC 0, 1, ..., 361 degrees.
  EXPECT_EQ(rows, 362);
  EXPECT_TRUE(r.Has("alert \"choose STEP in minutes of sidereal time...|'ESC' = CANCEL\" buttons \"1|2|3|4|5|6|7|8\" default 4"));
}

TEST(Sessions, GlobalDefaultsRefuseTheMissingSeries) {
  Session r = RunScript("defaults", R"(key Enter
key F9
click opt8
answer 1
click opt4
answer 10
click cmdOK
key Esc
answer 1
)");
  ASSERT_EQ(r.code, 0) << r.dir;
  EXPECT_TRUE(r.Has("alert \"|THE FILE 'vsop2000.fle'|IS NOT INSTALLED!\" buttons \"                 ENTER                 \" default 1"));
  EXPECT_TRUE(r.HasPrefix("alert \"||CHOOSE|THE|AYANAMSA|||MAKE|SURE|TO RE-|CALCULATE|YOUR|DATA!\""));
}

TEST(Sessions, SelectionOfPlanetsCancelKeepsTheSelection) {
  Session r = RunScript("selection", kEnterChart + R"(key Enter
key Enter
menu 66
click cajita(4)
click cmdQuit
menu 16
text cancelled.txt
key Enter
menu 66
click cajita(4)
click cmdOK
menu 16
text chosen.txt
key Enter
key Esc
answer 1
answer 1
)");
  ASSERT_EQ(r.code, 0) << r.dir;
  ExpectMadrid1990(Text(r.dir + "/cancelled.txt"), "cancelled.txt");
  std::set<std::string> withoutVenus = kRadixNames;
  withoutVenus.erase("Venus");
  ExpectRadixRows(Text(r.dir + "/chosen.txt"), withoutVenus, "chosen.txt");
}

TEST(Sessions, DateDialogButtonsAndTheCalendar) {
  Session r = RunScript("date_buttons", R"(key Enter
menu 62
shot calendar.png
key Esc
menu 16
click database
select 1
key Enter
text from_database.txt
key Enter
menu 28
answer 1
answer 1
menu 16
click ahora
key Enter
key Enter
key Enter
key Enter
key Enter
text here_now.txt
key Enter
key Esc
answer 1
answer 1
)",
                         "\" 726866.878819\",\" 40.4167\",\"   3.7000\",\"Madrid test\"\r\n");
  ASSERT_EQ(r.code, 0) << r.dir;
  EXPECT_TRUE(r.Has("file calendar.png"));
  // The chart picked through DATABASE is computed after OK of the date dialog alone.
  std::string picked = Text(r.dir + "/from_database.txt");
  ExpectMadrid1990(picked, "from_database.txt");
  // HERE NOW proposes today at home; the chart is listed under the name "--<today>--".
  ExpectRadixRows(Text(r.dir + "/here_now.txt"), kRadixNames, "here_now.txt");
}

// The export menu of a listing's pause and of a graphic's: "continue..." and "cancel = 'Esc'"
// end the pause as soon as they are chosen, so that the next menu choice is taken (a pause still
// waiting would refuse it and end the run with code 2).
TEST(Sessions, ExportMenuChoicesEndThePauseAtOnce) {
  Session r = RunScript("export_menu", kEnterChart + R"(type Madrid
key Enter
mouse 300 300 2
answer 3
menu 16
mouse 300 300 2
answer 2
menu 52
mouse 300 300 2
answer 4
menu 52
mouse 300 300 2
answer 3
key Esc
answer 1
answer 1
)");
  ASSERT_EQ(r.code, 0) << r.dir;
  EXPECT_EQ(r.Count("form PopupMenu"), 4);
}

// A Composite cancelled in any of its second chart's dialogs leaves nothing of its prompt in the
// window's text: the next listing's text, which the exports copy, begins with its own header.
TEST(Sessions, ACancelledCompositeLeavesNoPromptForTheNextListing) {
  const struct {
    const char* dialog;
    const char* typed;
  } cases[] = {
      {"date", ""},
      {"time", "type 01 01 2000\nkey Enter\n"},
      {"longitude", "type 01 01 2000\nkey Enter\ntype 12 00 00\nkey Enter\n"},
      {"latitude",
       "type 01 01 2000\nkey Enter\ntype 12 00 00\nkey Enter\ntype 010e0000\nkey Enter\n"},
  };
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("tavix_composite_" + std::to_string(::getpid())))
          .string();
  for (const auto& c : cases) {
    Session r = e2e::RunSession(
        TAVIX_E2E_PROGRAM, folder + "/" + c.dialog,
        kEnterChart + "type Madrid\nkey Enter\nkey Enter\nmenu 36\n" + c.typed +
            "key Esc\nmenu 34\nkeys 7\nkey Enter\ntext harmonic.txt\nkey Enter\nquit\n");
    ASSERT_EQ(r.code, 0) << c.dialog << " " << r.dir;
    const std::vector<std::string> lines = Lines(r.dir + "/harmonic.txt");
    ASSERT_FALSE(lines.empty()) << c.dialog;
    EXPECT_NE(lines[0].find("RADIX7"), std::string::npos) << c.dialog << ": " << lines[0];
    EXPECT_EQ(Text(r.dir + "/harmonic.txt").find("Composite"), std::string::npos) << c.dialog;
  }
  std::filesystem::remove_all(folder);
}

TEST(Sessions, RadixQuestionHouseStepsAndTheSavedInstant) {
  Session r = RunScript("radix_question", kEnterChart + R"(type Madrid
key Enter
key Enter
menu 83
type 01 01 2000
key Enter
key Enter
answer 4
key Enter
menu 18
answer 2
text houses_same.txt
key Space
text houses_next.txt
key P
key P
text houses_previous.txt
key Enter
menu 12
key Enter
key Esc
answer 1
)");
  ASSERT_EQ(r.code, 0) << r.dir;
  // After the table of houses the current instant is not the radix's: House Cusps asks.
  EXPECT_TRUE(r.Has("alert \"|Which of the 2 radicals?\" buttons \"        radix        |        same         \" default 2"));
  EXPECT_NE(Text(r.dir + "/houses_same.txt").find("PLACIDUS"), std::string::npos);
  EXPECT_NE(Text(r.dir + "/houses_next.txt").find("CAMPANUS"), std::string::npos);
  EXPECT_NE(Text(r.dir + "/houses_previous.txt").find("GEODETIC"), std::string::npos);
  // The saved record holds the radix's own instant, not the table's.
  std::vector<std::string> charts = Lines(r.dir + "/program/charts.csv");
  ASSERT_EQ(charts.size(), 1u);
  EXPECT_EQ(charts[0].rfind("\" 726866.878819\"", 0), 0u) << charts[0];
}

}  // namespace
