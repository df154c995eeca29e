// Whole sessions where the user's charts or the program's files are at risk: a save that cannot be
// made, names with accents, damaged database records and damaged data files. Each runs in a fresh
// copy of the program folder that the case may change first.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "e2e_files.h"

namespace {

namespace fs = std::filesystem;
using e2e::Lines;
using e2e::Text;

using e2e::Session;

// Runs the program under the script in a fresh copy of its folder, after `setup` has changed the
// copy (its path given).
Session RunSession(const std::string& name, const std::string& script,
                   const std::function<void(const fs::path&)>& setup = nullptr) {
  return e2e::RunSession(TAVIX_E2E_PROGRAM, std::string(TAVIX_E2E_WORK) + "/robust_" + name, script, setup);
}

void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const std::string kEnter = "buttons \"                 ENTER                 \" default 1";
const std::string kSaveQuestion =
    "alert \"You haven't saved your data|Do you want to save it?\" buttons \"         NO         |Yes!\" default 1";
const std::string kExit = "alert \"Are you sure you|want to exit Tavix?\" buttons \"      &Yes      |      &No!      \" default 1";
const std::string kCorrupt = "alert \"YOUR PERSONAL|DATABASE IS|CORRUPT!\" " + kEnter;
const std::string kInstallation =
    "alert \"INSTALLATION FILE|   READ ERROR|PROGRAM WILL END\" buttons \"                    ENTER                    \" default 1";

// The entry dialogs for 5 March 1990, 9h05m30s UT, 3°42' W, 40°25' N, up to the name dialog.
const std::string kEnterChart = R"(key Enter
menu 16
key Home
type 05 03 1990
key Enter
key Home
type 09 05 30
key Enter
key Home
type 003w4200
key Enter
key Home
type 40n2500
key Enter
)";

// A save into a "charts.csv" that cannot be written says so, names the file and the reason, and
// keeps the chart unsaved; at the exit the save question comes again, so that leaving without the
// chart is the user's answer.
TEST(Robustness, AFailedSaveIsReportedAndTheExitAsksAgain) {
  Session r = RunSession("failed_save", kEnterChart + R"(type Zoe
key Enter
key Enter
menu 12
key Enter
answer 1
key Esc
answer 2
key Enter
answer 1
answer 1
answer 1
)",
                  [](const fs::path& program) { fs::create_directory(program / "charts.csv"); });
  ASSERT_EQ(r.code, 0) << r.dir;
  const std::string alert = "alert \"|THE CHART COULD NOT BE SAVED IN|" + r.dir +
                            "/program/charts.csv|Is a directory||IT IS NOT SAVED!\" " + kEnter;
  EXPECT_EQ(r.Count(alert), 2) << r.dir;
  // Asked at the exit, asked again after the failure: NO leaves without the chart.
  EXPECT_EQ(r.Count(kSaveQuestion), 2);
  EXPECT_TRUE(r.Has(kExit));
  EXPECT_TRUE(fs::is_directory(r.dir + "/program/charts.csv"));
}

// A name with accents is saved as typed, also when the name dialog shows it again at the save; an
// old Latin-1 line without a line end keeps its bytes, the record starts a line of its own, and
// the list shows both names right.
TEST(Robustness, NamesKeepTheirCharactersThroughASaveAndAReload) {
  const std::string old = "\" 695377.149306\",\" 36.0194\",\"  75.6681\",\"Zo\xEB M\xFCller\"";
  Session r = RunSession("names", kEnterChart + "type Zo\u00EB \u00E9 \u00FC \u00DF\n" + R"(key Enter
key Enter
menu 12
key Enter
menu 11
text list.txt
key Esc
key Esc
answer 1
)",
                  [&](const fs::path& program) { Put(program / "charts.csv", old); });
  ASSERT_EQ(r.code, 0) << r.dir;
  const std::string charts = Text(r.dir + "/program/charts.csv");
  EXPECT_EQ(charts, old + "\r\n\" 726866.878819\",\" 40.4167\",\"   3.7000\",\"Zo\xC3\xAB \xC3\xA9 \xC3\xBC \xC3\x9F\"\r\n");
  const std::string list = Text(r.dir + "/list.txt");
  EXPECT_NE(list.find("Zo\xC3\xAB M\xC3\xBCller"), std::string::npos) << list;
  EXPECT_NE(list.find("Zo\xC3\xAB \xC3\xA9 \xC3\xBC \xC3\x9F"), std::string::npos) << list;
  EXPECT_EQ(r.CountPrefix("alert \"YOUR PERSONAL"), 0);
}

// A character that the program's 8-bit text cannot hold is refused in the name dialog, never
// saved as "?".
TEST(Robustness, TheNameDialogRefusesACharacterItCannotStore) {
  Session r = RunSession("unstorable", kEnterChart + "type \u0141ukasz\n" + R"(key Enter
answer 1
key Back
key Back
key Back
key Back
key Back
key Back
key Back
type Lukasz
key Enter
key Enter
menu 12
key Enter
key Esc
answer 1
)");
  ASSERT_EQ(r.code, 0) << r.dir;
  EXPECT_TRUE(r.Has("alert \"|THE NAME HOLDS A CHARACTER|THAT CANNOT BE STORED|(CHARACTER 1)||PLEASE CHANGE IT\" " +
                    kEnter));
  const std::string charts = Text(r.dir + "/program/charts.csv");
  EXPECT_NE(charts.find("\"Lukasz\""), std::string::npos) << charts;
  EXPECT_EQ(charts.find('?'), std::string::npos) << charts;
}

// Records whose numbers the program cannot take are a corrupt database: the alert, nothing
// loaded, no crash (the infinite day number read past the weekday names).
TEST(Robustness, RecordsWithNumbersOutOfRangeAreACorruptDatabase) {
  const char* const records[] = {
      "\"1e999\",\"  40.4167\",\"   3.7000\",\"infinite day\"",
      "\"NaN\",\"0\",\"0\",\"not a number\"",
      "\"-1e300\",\"0\",\"0\",\"far past\"",
      "\" 726866.878819\",\"  95.0000\",\"   3.7000\",\"beyond the pole\"",
      "\" 726866.878819\",\"  40.4167\",\" 181.0000\",\"beyond the date line\"",
      "\"3000000\",\"  40.4167\",\"   3.7000\",\"after the dialogs' last year\"",
  };
  int k = 0;
  for (const char* record : records) {
    SCOPED_TRACE(record);
    Session r = RunSession("record_" + std::to_string(k++), "key Enter\nmenu 11\nanswer 1\nkey Esc\nanswer 1\n",
                    [&](const fs::path& program) {
                      Put(program / "charts.csv",
                          "\" 726866.878819\",\"  40.4167\",\"   3.7000\",\"fine\"\r\n" + std::string(record) + "\r\n");
                    });
    EXPECT_EQ(r.code, 0) << r.dir;
    EXPECT_TRUE(r.Has(kCorrupt)) << r.dir;
  }
}

// Damaged data files are found at start-up: a required one ends the program with the installation
// alert; an optional one leaves its bodies out, as a missing one does, and the chart says so.
TEST(Robustness, DamagedDataFilesAreFoundAtStartUp) {
  const struct {
    const char* what;
    void (*damage)(const fs::path& program);
  } required[] = {
      {"vsopm.fle zero-filled",
       [](const fs::path& p) { Put(p / "vsopm.fle", std::string(fs::file_size(p / "vsopm.fle"), '\0')); }},
      {"pluton.fle swapped with vsopm.fle",
       [](const fs::path& p) {
         fs::rename(p / "vsopm.fle", p / "swap");
         fs::rename(p / "pluton.fle", p / "vsopm.fle");
         fs::rename(p / "swap", p / "pluton.fle");
       }},
      {"no digests.txt", [](const fs::path& p) { fs::remove(p / "digests.txt"); }},
      {"pluton.fle a named pipe",
       [](const fs::path& p) {
         fs::remove(p / "pluton.fle");
         ::mkfifo((p / "pluton.fle").c_str(), 0644);
       }},
  };
  int k = 0;
  for (const auto& c : required) {
    SCOPED_TRACE(c.what);
    Session r = RunSession("required_" + std::to_string(k++), "answer 1\n", c.damage);
    EXPECT_EQ(r.code, 1) << r.dir;
    EXPECT_TRUE(r.Has(kInstallation)) << r.dir;
  }
  // "long.fle" zero-filled or a pipe, with the centaurs on: the chart lists without them and
  // names them, and nothing hangs.
  const struct {
    const char* what;
    void (*damage)(const fs::path& program);
  } optional[] = {
      {"long.fle zero-filled",
       [](const fs::path& p) { Put(p / "long.fle", std::string(fs::file_size(p / "long.fle"), '\0')); }},
      {"long.fle a named pipe",
       [](const fs::path& p) {
         fs::remove(p / "long.fle");
         ::mkfifo((p / "long.fle").c_str(), 0644);
       }},
  };
  for (const auto& c : optional) {
    SCOPED_TRACE(c.what);
    Session r = RunSession("optional_" + std::to_string(k++), kEnterChart + R"(type centaurs
key Enter
text listing.txt
key Enter
key Esc
answer 1
answer 1
)",
                    [&](const fs::path& p) {
                      c.damage(p);
                      std::vector<std::string> cgf = Lines((p / "tavix.cgf").string());
                      cgf[11] = "1 ; centaurs";
                      std::string text;
                      for (const std::string& l : cgf) text += l + "\n";
                      Put(p / "tavix.cgf", text);
                    });
    EXPECT_EQ(r.code, 0) << r.dir;
    const std::string listing = Text(r.dir + "/listing.txt");
    EXPECT_NE(listing.find("Pluto"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("Chiron  "), std::string::npos) << listing;
    EXPECT_NE(listing.find("OUT OF RANGE: Chiron.."), std::string::npos) << listing;
  }
}

}  // namespace

// Cartography without its outline: a missing "world.map" and one cut short each give their
// alert and the main loop again before the map is drawn; the next command runs as usual.
TEST(Robustness, AMissingOrShortWorldMapIsReportedBeforeTheMapOpens) {
  const std::string script = R"(key Enter
menu 10
select 2
key Enter
menu 60
click cajita(2)
click cmdOK
answer 2
key Enter
menu 42
shot elements.png
key Enter
key Esc
answer 1
)";
  const struct {
    const char* name;
    std::function<void(const fs::path&)> setup;
    std::string alert;
  } cases[] = {
      {"world_map_missing", [](const fs::path& p) { fs::remove(p / "world.map"); },
       "alert \"|NO WORLD MAP FILE!\" " + kEnter},
      {"world_map_short", [](const fs::path& p) { fs::resize_file(p / "world.map", 4 * 50000 + 2); },
       "alert \"|THE FILE 'world.map'|IS DAMAGED!\" " + kEnter},
  };
  for (const auto& c : cases) {
    Session r = RunSession(c.name, script, c.setup);
    ASSERT_EQ(r.code, 0) << r.dir;
    EXPECT_EQ(r.Count(c.alert), 1) << r.dir;
    EXPECT_TRUE(r.Has("file elements.png")) << r.dir;
  }
}
