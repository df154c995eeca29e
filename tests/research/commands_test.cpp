// The commands of the research tools run by the program under a script: "All Named Asteroids"
// (47) and "All Distant Objects" (48) with their list pages, the lines they skip and the accurate
// place of a row; "Input Orbital elements" (86) with its refusals; "Generate Ephemerides" (84)
// putting back what it borrows; "Phenomena (search)" (87) with its form, its refusals and its
// stop at the end of a body's data. The screenshots stay in the work folder.

#include <gtest/gtest.h>
#include <swephexp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_files.h"
#include "tests/research/research_test_support.h"

namespace {

using research_test::Reduce;

const std::string kWork = ::testing::TempDir() + "/tavix_research_commands_" + std::to_string(getpid());
// The folder goes when the test program ends.
const struct RemoveWork {
  ~RemoveWork() { std::filesystem::remove_all(kWork); }
} removeWork;

// The chart every session starts from: 5 March 1990, 9h05m30s UT, Madrid.
const char* const kRadix =
    "key Enter\nmenu 16\ntype 05 03 1990\nkey Enter\ntype 09 05 30\nkey Enter\ntype 003w4200\nkey Enter\n"
    "type 40n2500\nkey Enter\ntype Madrid test\nkey Enter\nkey Enter\n";
constexpr double kRadixJd = 2447955.5 + (9 + 5 / 60.0 + 30 / 3600.0) / 24;

const char* const kWarning =
    "alert \"POSITIONS ARE ACCURATE ONLY FOR DATES CLOSE TO THE PRESENT|FOR OTHER DATES THEY ARE "
    "APPROXIMATE|RIGHT-CLICK ON A SINGLE OBJECT FOR AN ACCURATE POSITION\" buttons \"          OK          \" "
    "default 1";
const char* const kInputError =
    "alert \" your input is wrong!|  please try again...\" buttons \"                      retry                      "
    "\" default 1";

e2e::Session Session(const std::string& name, const std::string& script,
                     const std::function<void(const std::filesystem::path&)>& setup = nullptr) {
  return e2e::RunSession(TAVIX_E2E_PROGRAM, kWork + "/" + name, script, setup);
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> f;
  std::stringstream s(line);
  for (std::string x; std::getline(s, x, ';');) f.push_back(x);
  if (!line.empty() && line.back() == ';') f.push_back("");
  return f;
}

// The "lon = dd,mm Sgn" of an accurate-place alert, in degrees.
double AlertLongitude(const std::string& alert) {
  static const char* signs[] = {"Ari", "Tau", "Gem", "Can", "Leo", "Vir", "Lib", "Sco", "Sag", "Cap", "Aqu", "Pis"};
  const std::size_t at = alert.find("lon = ");
  if (at == std::string::npos) return -1;
  const std::string t = alert.substr(at + 6, 9);
  for (int i = 0; i < 12; ++i)
    if (t.compare(6, 3, signs[i]) == 0)
      return 30 * i + std::atof(t.substr(0, 2).c_str()) + std::atof(t.substr(3, 2).c_str()) / 60;
  return -1;
}


double ReferenceLongitude(int ipl, double jdUt) {
  double x[6];
  char err[256];
  EXPECT_GE(swe_calc_ut(jdUt, ipl, SEFLG_SWIEPH, x, err), 0) << err;
  return x[0];
}

// The globals a command leaves, from the command host (a radix stored first).
std::map<std::string, std::string> RunInHost(int command, const std::string& name, const std::string& script) {
  const std::string dir = kWork + "/host_" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/script") << script;
  const std::string run = "cd '" + dir + "' && QT_QPA_PLATFORM=offscreen TAVIX_HOST_BODY_COUNT=7 TAVIX_SCRIPT=script "
                          "TAVIX_SCRIPT_LOG=log '" + std::string(TAVIX_COMMAND_HOST) + "' " + std::to_string(command) +
                          " result >output 2>&1";
  const int status = std::system(run.c_str());
  std::map<std::string, std::string> values;
  values["exit"] = std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  for (const std::string& l : e2e::Lines(dir + "/result")) {
    const std::size_t blank = l.find(' ');
    if (blank != std::string::npos) values[l.substr(0, blank)] = l.substr(blank + 1);
  }
  values["log"] = e2e::Text(dir + "/log");
  return values;
}

class Commands : public research_test::ReferenceSuite {};

// The named asteroids: one row a record, the major bodies after them, the lines without an orbit
// skipped and counted, a ";" in a name kept out of the row's separators; a right-click gives the
// accurate place of Ceres, and the near-earth class for a near-earth object.
TEST_F(Commands, NamedAsteroidsTable) {
  const std::size_t records = e2e::Lines(std::string(TAVIX_E2E_PROGRAM) + "/named.dat").size();
  // Eros, appended after the records, is row records + 1.
  const std::string script = std::string(kRadix) +
                             "menu 47\nshot named_warning.png\nanswer 1\nshot named.png\ntext named.txt\n"
                             "select 1\nmouse 100 48 2\nanswer 1\nselect " + std::to_string(records + 1) +
                             "\nmouse 100 48 2\nanswer 1\nkey Esc\nquit\n";
  const e2e::Session r = Session("named", script, [&](const std::filesystem::path& program) {
    // A blank line, a short one, and Eros (q = 1.13 AU) with a ";" in its name.
    std::ofstream out(program / "named.dat", std::ios::app);
    out << "\n\"9999\",\"Short\",2459800.5,1,2\n"
        << "\"433\",\"Eros;test\",2459800.5,310.5548,178.8977,304.2993,10.8290,0.2227,1.4583\n";
  });
  ASSERT_EQ(r.code, 0) << e2e::Text(r.dir + "/script.log");
  EXPECT_TRUE(r.Has(kWarning));
  const std::vector<std::string> rows = e2e::Lines(r.dir + "/named.txt");
  ASSERT_EQ(rows.size(), records + 1 + 10 + 1);
  for (const std::string& row : rows) EXPECT_EQ(Fields(row).size(), 9u) << row;
  const std::vector<std::string> eros = Fields(rows[records]);
  EXPECT_EQ(eros[0], "433");
  EXPECT_EQ(eros[1], "Eros,test");
  EXPECT_EQ(eros[8], std::to_string(records + 1));
  EXPECT_EQ(Fields(rows[records + 1])[0], "Moon     ");
  EXPECT_EQ(Fields(rows[records + 1])[1], "");
  EXPECT_EQ(Fields(rows.back())[1], "(2 lines without an orbit skipped)");
  // Ceres integrated to the radix instant, against the reference (the alert shows minutes;
  // the integration is good to some 10").
  std::string ceres;
  for (const std::string& l : r.log)
    if (l.rfind("alert \"Ceres|", 0) == 0) ceres = l;
  ASSERT_FALSE(ceres.empty());
  EXPECT_NE(ceres.find("| 5 Mar 1990|   9h05m|"), std::string::npos) << ceres;
  EXPECT_NEAR(Reduce(AlertLongitude(ceres) - ReferenceLongitude(SE_CERES, kRadixJd), 360), 0, 0.5 / 60 + 20.0 / 3600)
      << ceres;
  EXPECT_TRUE(r.Has("alert \" AMOR ASTEROID|near-earth objects are excluded|from numerical integration|\" buttons "
                    "\" OK \" default 1"));
}

// The distant objects: the orbit classes, the cells of the uncertainty figures empty where the
// file has none, a line without an orbit skipped and counted; Chiron's accurate place.
TEST_F(Commands, DistantObjectsTable) {
  std::size_t lines = 0;
  const e2e::Session r = Session(
      "distant", std::string(kRadix) + "menu 48\nanswer 1\nshot distant.png\ntext distant.txt\nselect 2\n"
                                       "mouse 100 48 2\nanswer 1\nkey Esc\nquit\n",
      [&](const std::filesystem::path& program) {
        lines = e2e::Lines(program / "distant.dat").size();
        std::ofstream(program / "distant.dat", std::ios::app) << "  9999 Short\n";
      });
  ASSERT_EQ(r.code, 0) << e2e::Text(r.dir + "/script.log");
  const std::vector<std::string> rows = e2e::Lines(r.dir + "/distant.txt");
  ASSERT_EQ(rows.size(), lines + 1);
  std::map<std::string, std::string> classes;
  for (std::size_t k = 0; k < lines; ++k) {
    const std::vector<std::string> f = Fields(rows[k]);
    ASSERT_EQ(f.size(), 18u) << rows[k];
    classes[f[0]] = f[2];
    for (int c = 13; c <= 15; ++c) EXPECT_EQ(f[c], "") << rows[k];
  }
  EXPECT_EQ(classes["Chiron"], "centaur");
  EXPECT_EQ(classes["Hidalgo"], "damocloid");
  EXPECT_EQ(Fields(rows.back())[0], "(1 line without an orbit skipped)");
  std::string chiron;
  for (const std::string& l : r.log)
    if (l.rfind("alert \"2060 Chiron|", 0) == 0) chiron = l;
  ASSERT_FALSE(chiron.empty());
  EXPECT_NEAR(Reduce(AlertLongitude(chiron) - ReferenceLongitude(SE_CHIRON, kRadixJd), 360), 0, 0.5 / 60 + 20.0 / 3600)
      << chiron;
}

// A damaged "distant.dat": zero bytes inside Chiron's eccentricity, a node no orbit has in
// Pholus's record and a hole of 4 KiB of zero bytes through the records after them. None of
// them is listed; the row of skipped lines counts every record lost, the hole's included.
TEST_F(Commands, DistantObjectsTableSkipsDamagedRecords) {
  std::size_t lines = 0, lost = 0;
  const e2e::Session r = Session(
      "distant_damaged",
      std::string(kRadix) + "menu 48\nanswer 1\ntext distant.txt\nkey Esc\nquit\n",
      [&](const std::filesystem::path& program) {
        std::ifstream in(program / "distant.dat", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::size_t> starts{0};
        for (std::size_t i = 0; i < bytes.size(); ++i)
          if (bytes[i] == '\n') starts.push_back(i + 1);
        lines = starts.size() - 1;
        ASSERT_GT(lines, 200u);
        ASSERT_NE(bytes.substr(starts[1], 20).find("Chiron"), std::string::npos);
        ASSERT_NE(bytes.substr(starts[2], 20).find("Pholus"), std::string::npos);
        bytes.replace(starts[1] + 161, 7, std::string(7, '\0'));  // "0.3" of the eccentricity kept
        bytes.replace(starts[2] + 137, 10, "      1e26");
        // The hole starts inside record 100 and ends inside a later one: every record whose
        // bytes it touches is lost.
        const std::size_t holeStart = starts[100] + 50, holeEnd = holeStart + 4096;
        for (std::size_t k = 0; k < lines; ++k)
          if (starts[k] < holeEnd && starts[k + 1] > holeStart) ++lost;
        ASSERT_NE(bytes[holeEnd - 1], '\n');
        bytes.replace(holeStart, 4096, std::string(4096, '\0'));
        std::ofstream(program / "distant.dat", std::ios::binary | std::ios::trunc) << bytes;
      });
  ASSERT_EQ(r.code, 0) << e2e::Text(r.dir + "/script.log");
  ASSERT_GT(lost, 20u);
  const std::vector<std::string> rows = e2e::Lines(r.dir + "/distant.txt");
  const std::size_t skipped = 2 + lost;
  ASSERT_EQ(rows.size(), lines - skipped + 1);
  for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
    const std::vector<std::string> f = Fields(rows[k]);
    EXPECT_NE(f[0], "Chiron") << rows[k];
    EXPECT_NE(f[0], "Pholus") << rows[k];
    EXPECT_EQ(rows[k].find('\0'), std::string::npos) << k;
  }
  EXPECT_EQ(Fields(rows.back())[0],
            "(" + std::to_string(skipped) + " lines without an orbit skipped)");
}

// An empty list file, like a missing one, gets its alert and lists nothing.
TEST_F(Commands, EmptyElementListsAreReportedAsMissing) {
  const struct {
    const char* file;
    int command;
    const char* alert;
  } cases[] = {{"distant.dat", 48, "|NO DISTANT FILE!"}, {"named.dat", 47, "|NO ELEMENTS FILE!"}};
  for (const auto& c : cases) {
    for (const std::string content : {"", "  \n\n"}) {
      const e2e::Session r =
          Session("empty_" + std::to_string(content.size()) + c.file,
                  std::string(kRadix) + "menu " + std::to_string(c.command) + "\nanswer 1\nquit\n",
                  [&](const std::filesystem::path& program) {
                    std::ofstream(program / c.file, std::ios::trunc) << content;
                  });
      ASSERT_EQ(r.code, 0) << e2e::Text(r.dir + "/script.log");
      EXPECT_TRUE(r.Has(std::string("alert \"") + c.alert +
                        "\" buttons \"                 ENTER                 \" default 1"))
          << c.file << " " << e2e::Text(r.dir + "/script.log");
      EXPECT_FALSE(r.Has(kWarning)) << c.file;
    }
  }
}

// On 31 December 7999, past the data of the Sun and the planets: the full display's pages, the
// data page and the tables of the minor bodies list no row of them and no place made without the
// Sun (the Earth), and say so as the Radix does.
TEST_F(Commands, BodiesBeyondTheirDataAreNotListed) {
  const std::string script =
      "key Enter\nmenu 16\ntype 31 12 7999\nkey Enter\ntype 00 00 00\nkey Enter\ntype "
      "000w0000\nkey Enter\n"
      "type 40n0000\nkey Enter\ntype far\nkey Enter\ntext radix.txt\nkey Enter\nmenu 43\ntext "
      "display1.txt\n"
      "key Enter\ntext display2.txt\nkey Enter\ntext display3.txt\nkey Enter\ntext "
      "display4.txt\nkey Enter\n"
      "menu 40\ntext data.txt\nkey Enter\nmenu 47\nanswer 1\ntext named.txt\nkey Esc\nmenu "
      "48\nanswer 1\n"
      "text distant.txt\nkey Esc\nquit\n";
  const e2e::Session r = Session("beyond", script);
  ASSERT_EQ(r.code, 0) << e2e::Text(r.dir + "/script.log");
  const std::string radix = e2e::Text(r.dir + "/radix.txt");
  ASSERT_NE(radix.find("    OUT OF RANGE: Sun..Pluto"), std::string::npos) << radix;
  // Each page: the rows it has, the line naming what it left out, and no row of those.
  const struct {
    const char* page;
    const char* kept;
    const char* note;
  } pages[] = {{"display1", "   Moon      =", "    OUT OF RANGE: Sun..Pluto"},
               {"display2", nullptr, "    OUT OF RANGE: Mercury..Pluto"},
               {"display3", nullptr, "    OUT OF RANGE: Sun..Pluto"},
               {"display4", "  Moon     =", "    OUT OF RANGE: Sun..Pluto"}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    const std::string text = e2e::Text(r.dir + "/" + p.page + ".txt");
    EXPECT_NE(text.find(p.note), std::string::npos) << text;
    if (p.kept) EXPECT_NE(text.find(p.kept), std::string::npos) << text;
    for (const char* name :
         {"Sun ", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"})
      for (const std::string& line : e2e::Lines(r.dir + "/" + p.page + ".txt")) {
        const std::size_t start = line.find_first_not_of(' ');
        EXPECT_FALSE(start != std::string::npos &&
                     line.compare(start, std::strlen(name), name) == 0)
            << line;
      }
  }
  // The data page: what it takes from the Sun is out of range, the Moon's items are data.
  const std::string data = e2e::Text(r.dir + "/data.txt");
  for (const char* item : {"Lunar Phase   = OUT OF RANGE", "Equation Time    = OUT OF RANGE",
                           "True Sun Apogee  = OUT OF RANGE", "Fortuna D.    = OUT OF RANGE",
                           "Fortuna N.    = OUT OF RANGE"})
    EXPECT_NE(data.find(item), std::string::npos) << item << "\n" << data;
  EXPECT_EQ(data.find("Lunar Velocity= OUT"), std::string::npos) << data;
  // The minor bodies: no record (no place without the Earth), the Moon, and the note.
  const std::vector<std::string> named = e2e::Lines(r.dir + "/named.txt");
  ASSERT_EQ(named.size(), 2u) << e2e::Text(r.dir + "/named.txt");
  EXPECT_EQ(Fields(named[0])[0], "Moon     ");
  EXPECT_EQ(named[1], ";OUT OF RANGE: Sun..Pluto;;;;;;;");
  const std::vector<std::string> distant = e2e::Lines(r.dir + "/distant.txt");
  ASSERT_EQ(distant.size(), 1u) << e2e::Text(r.dir + "/distant.txt");
  EXPECT_EQ(Fields(distant[0]).size(), 18u);
  EXPECT_EQ(Fields(distant[0])[0], "OUT OF RANGE: Sun");
}

// The orbital-elements input refuses an eccentricity of 1 or more and a step of 0 with the input
// alert, a day beyond the month and a near-earth orbit to integrate in its title (the class alert
// first), and ends on "Exit".
TEST_F(Commands, OrbitalElementsRefusals) {
  const std::string clear = "key End\n" + [] {
    std::string s;
    for (int k = 0; k < 16; ++k) s += "key Back\n";
    return s;
  }();
  // A day beyond the month, then the other refusals on a dialog opened anew (its target date
  // 1 January 1900 is valid).
  const std::string script = "key Enter\nmenu 86\nshot elements.png\nclick dlfecha\ntype 31 02 2013\nclick cmdOK\n"
                             "shot elements_date.png\nclick cmdQuit\nmenu 86\nclick dlec\n" + clear +
                             "type 1.2\nclick cmdOK\nanswer 1\nshot elements_eccentricity.png\nclick dlec\n" + clear +
                             "type 0.0765\nclick stepsize\n" + clear +
                             "type 0\nclick cmdCowell\nanswer 1\nclick dlax\n" + clear + "type 1.4583\nclick dlec\n" +
                             clear + "type 0.2227\nclick cmdCowell\nanswer 1\nshot elements_neo.png\nclick cmdOK\n"
                             "shot elements_calculated.png\nclick cmdNom\nshot elements_list.png\nselect 3\n"
                             "shot elements_picked.png\nclick cmdQuit\nquit\n";
  const e2e::Session r = Session("elements", script);
  ASSERT_EQ(r.code, 0) << e2e::Text(r.dir + "/script.log");
  EXPECT_EQ(r.Count(kInputError), 2);
  EXPECT_TRUE(r.Has("alert \" AMOR ASTEROID|near-earth objects are excluded|from numerical integration|\" buttons "
                    "\" OK \" default 1"));
}

// "Generate Ephemerides" sets the body count to 106 for its length and puts the caller's back,
// after a cancel at either choice and after a listing; the work slot's name is "Aries" again
// after an integrated orbit named it.
TEST_F(Commands, EphemeridesPutBackBodyCountAndSlotName) {
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"first_cancel", "answer 11\n"},
      {"second_cancel", "answer 2\nanswer 4\n"},
      {"integrated", "answer 8\nclick cmdNom\nselect 1\nclick dlfecha\ntype 01 01 2023\nclick dlstep\nkey End\n"
                     "key Back\nkey Back\ntype 30\nclick cmdCowell\nkey Enter\n"},
      {"near_earth_exit", "answer 8\nclick dlax\nkey End\nkey Back\nkey Back\nkey Back\nkey Back\nkey Back\nkey Back\n"
                          "key Back\nkey Back\nkey Back\nkey Back\ntype 1.2\nclick cmdCowell\nanswer 1\nclick cmdQuit\n"},
      {"regular", "answer 2\nanswer 1\nclick Text2c\ntype 2012\nclick Text2b\ntype 2\nkey Enter\nanswer 2\nkey Esc\n"},
  };
  for (const auto& c : cases) {
    const std::map<std::string, std::string> v = RunInHost(84, c.name, c.script);
    ASSERT_EQ(v.at("exit"), "0") << c.name << "\n" << v.at("log");
    EXPECT_EQ(v.at("bodyCount"), "7") << c.name;
    EXPECT_EQ(v.at("name97"), "[Aries    ]") << c.name;
    EXPECT_EQ(v.at("fastMode"), "0") << c.name;
    EXPECT_NEAR(std::stod(v.at("dayJd")), kRadixJd, 1e-6) << c.name;
  }
}

// The phenomena search: Cancel ends it with nothing changed; a body its kind refuses gives
// "OUT OF RANGE" and the end-of-output wait; a search through the end of a body's data stops
// there with "OUT OF RANGE" after its lines, and a search that completes its range has no such
// line.
TEST_F(Commands, PhenomenaSearchEnds) {
  const std::map<std::string, std::string> cancel = RunInHost(87, "cancel", "shot form.png\nclick cmdQuit\n");
  EXPECT_EQ(cancel.at("exit"), "0") << cancel.at("log");
  EXPECT_EQ(cancel.at("searchKind"), "0");
  const std::map<std::string, std::string> refused =
      RunInHost(87, "refused", "click srch1\nclick cmdOK\nclick cajita(1)\nclick cmdOK\nkey Enter\n");
  EXPECT_EQ(refused.at("exit"), "0") << refused.at("log");
  EXPECT_EQ(refused.at("searchKind"), "0");
  EXPECT_EQ(refused.at("abort"), "0");
  // Chiron's sign ingresses from 2090 to 2110: "long.fle" ends in 2103.
  const std::string range = "click Text1c\ntype 2090\nclick Text2c\ntype 2110\nclick step\ntype 40\nkey Enter\n";
  const e2e::Session r = Session(
      "phenomena",
      "key Enter\nmenu 87\nshot phenomena_form.png\nclick srch11\nshot phenomena_aspects.png\nanswer 1\n"
      "click cmdOK\nclick cajita(1)\nclick cajita(2)\nclick cmdOK\nclick Text1c\ntype 2024\nclick Text2c\ntype 2024\n"
      "click Text2b\ntype 3\nkey Enter\nshot phenomena_moon_sun.png\ntext moon_sun.txt\nkey Enter\n"
      "menu 87\nclick srch12\nclick cmdOK\nclick cajita(11)\nclick cmdOK\n" + range +
          "text chiron.txt\nshot phenomena_chiron.png\nkey Enter\nquit\n");
  ASSERT_EQ(r.code, 0) << e2e::Text(r.dir + "/script.log");
  EXPECT_TRUE(r.Has("alert \"|CHOOSE|THE|ASPECT|HARMONIC|TO SEARCH\" buttons \"2|4|5|7|12|24|CANCEL\" default 2"));
  const std::string moonSun = e2e::Text(r.dir + "/moon_sun.txt");
  // Four conjunctions and oppositions in January and February 2024, no "OUT OF RANGE".
  std::size_t events = 0;
  for (std::size_t at = moonSun.find("Moon/Sun"); at != std::string::npos; at = moonSun.find("Moon/Sun", at + 1))
    ++events;
  EXPECT_EQ(events, 4u) << moonSun;
  EXPECT_EQ(moonSun.find("OUT OF RANGE"), std::string::npos) << moonSun;
  const std::string chiron = e2e::Text(r.dir + "/chiron.txt");
  EXPECT_NE(chiron.find("Chiro"), std::string::npos) << chiron;
  EXPECT_NE(chiron.find("OUT OF RANGE"), std::string::npos) << chiron;
}

// "test position accuracy": the rows of Mars (geocentric and heliocentric), the Moon (no
// heliocentric check), a range of one date (its rows and summary with the end-of-output wait), a
// fit of two dates (no coefficients), the chart angles refused, a body without the library's file
// (its message), too many dates refused; and an orbit integrated for a year.
TEST_F(Commands, AccuracyTests) {
  const std::string range = "click Text1c\ntype 2024\nclick Text2c\ntype 2024\nclick Text2b\ntype 3\nclick step\n"
                            "type 10\nkey Enter\n";
  const std::string one = "click Text1c\ntype 2024\nclick Text2c\ntype 2024\nkey Enter\n";
  const std::string two = "click Text1c\ntype 2024\nclick Text2c\ntype 2024\nclick Text2a\ntype 02\nkey Enter\n";
  const std::string many = "click step\ntype 0.0001\nkey Enter\n";
  const std::string script =
      "key Enter\nmenu 51\nshot accuracy_choice.png\nanswer 1\nclick cajita(5)\nclick cmdOK\nanswer 1\n" + range +
      "shot accuracy_mars.png\ntext mars.txt\nkey Enter\n"
      "menu 51\nanswer 1\nclick cajita(1)\nclick cmdOK\nanswer 3\n" + range + "text moon.txt\nkey Enter\n"
      "menu 51\nanswer 1\nclick cajita(5)\nclick cmdOK\nanswer 1\n" + one + "text one.txt\nkey Enter\n"
      "menu 51\nanswer 1\nclick cajita(5)\nclick cmdOK\nanswer 1\n" + two + "text two.txt\nkey Enter\n"
      "menu 51\nanswer 1\nclick cajita(100)\nclick cmdOK\nanswer 1\n"
      "menu 51\nanswer 1\nclick cajita(13)\nclick cmdOK\nanswer 1\n" + range + "answer 1\nkey Enter\n"
      "menu 51\nanswer 1\nclick cajita(5)\nclick cmdOK\nanswer 1\n" + many + "answer 1\n"
      "menu 51\nanswer 2\nclick dlfecha\ntype 01 01 2014\nclick dlstep\nkey End\nkey Back\nkey Back\ntype 30\n"
      "click cmdCowell\ntext integrated.txt\nshot accuracy_integrated.png\nkey Enter\nquit\n";
  const e2e::Session r = Session("accuracy", script);
  ASSERT_EQ(r.code, 0) << e2e::Text(r.dir + "/script.log");
  auto rows = [&](const char* file) { return e2e::Lines(r.dir + "/" + file); };
  // Mars: seven dates, geocentric and heliocentric differences within 1" (the series), the note
  // that the library computed the heliocentric places from its own files for the JPL file it
  // was asked for (not installed), the summary, the fit's three rows, a blank and an empty row.
  const char* const jplNote = ";;;THE JPL FILE de406.eph IS NOT INSTALLED: POSITIONS FROM THE SE FILES";
  const std::vector<std::string> mars = rows("mars.txt");
  ASSERT_EQ(mars.size(), 7u + 1u + 6u);
  for (std::size_t k = 0; k < 7; ++k) {
    const std::vector<std::string> f = Fields(mars[k]);
    ASSERT_EQ(f.size(), 4u) << mars[k];
    EXPECT_LT(std::fabs(std::atof(f[1].c_str())), 1.0) << mars[k];
    EXPECT_LT(std::fabs(std::atof(f[2].c_str())), 1.0) << mars[k];
    EXPECT_NE(f[3].find("MARS"), std::string::npos) << mars[k];
    EXPECT_NE(f[3].find("Tavix-SwissEphem"), std::string::npos) << mars[k];
  }
  EXPECT_EQ(mars[7], jplNote);
  EXPECT_EQ(mars[8].rfind(";rms = ", 0), 0u) << mars[8];
  EXPECT_NE(mars[8].find("    Hel = "), std::string::npos) << mars[8];
  EXPECT_EQ(mars[9].find(";t0="), 0u) << mars[9];
  EXPECT_NE(mars[9].find(";s=standard deviation | r=correlation"), std::string::npos);
  EXPECT_NE(mars[10].find(";g.s="), std::string::npos);
  EXPECT_NE(mars[11].find(";g.r="), std::string::npos);
  // The Moon's distance in km (the lunar series to some km), no heliocentric check and so no
  // note.
  const std::vector<std::string> moon = rows("moon.txt");
  ASSERT_GE(moon.size(), 8u);
  EXPECT_EQ(moon[7].rfind(";rms = ", 0), 0u) << moon[7];
  for (std::size_t k = 0; k < 7; ++k) {
    const std::vector<std::string> f = Fields(moon[k]);
    ASSERT_EQ(f.size(), 4u) << moon[k];
    EXPECT_EQ(f[2], "--");
    EXPECT_LT(std::fabs(std::atof(f[1].c_str())), 5.0) << moon[k];
  }
  // One date: its row and its summary, shown at the end-of-output wait; no fit from it.
  const std::vector<std::string> single = rows("one.txt");
  ASSERT_GE(single.size(), 4u);
  EXPECT_NE(single[0].find("MARS"), std::string::npos);
  EXPECT_EQ(single[1], jplNote);
  EXPECT_EQ(single[2].rfind(";rms = ", 0), 0u);
  EXPECT_EQ(single[3].rfind(";t0=;t0=;", 0), 0u) << single[3];
  const std::vector<std::string> pair = rows("two.txt");
  ASSERT_GE(pair.size(), 5u);
  EXPECT_EQ(pair[4].rfind(";t0=;t0=;", 0), 0u) << pair[4];
  // The Ascendant has no body of the library; Nessus has no file of it: the library's message.
  EXPECT_EQ(r.CountPrefix("alert \"UNNUMBERED PLANET!|NO SWISS EPHEMERIS FILE\""), 1);
  bool message = false;
  for (const std::string& l : r.log)
    if (l.rfind("alert \"SWISS EPHEM ERROR|7066 = ", 0) == 0 && l.find("SE07066") != std::string::npos) message = true;
  EXPECT_TRUE(message) << e2e::Text(r.dir + "/script.log");
  EXPECT_TRUE(r.Has(kInputError));
  // Ceres integrated from its elements of 2013 to 2014: differences of a fraction of an
  // arcsecond, all of them sizes.
  const std::vector<std::string> integrated = rows("integrated.txt");
  ASSERT_GE(integrated.size(), 10u);
  std::size_t dates = 0;
  for (const std::string& row : integrated) {
    const std::vector<std::string> f = Fields(row);
    if (f.size() != 4 || f[3].find("CERES") == std::string::npos) continue;
    ++dates;
    EXPECT_GE(std::atof(f[1].c_str()), 0) << row;
    EXPECT_LT(std::atof(f[1].c_str()), 2.0) << row;
    EXPECT_EQ(f[2], "--");
  }
  EXPECT_GE(dates, 10u);
}

// The user position of the phenomena search, typed as a person types once its option has moved
// the focus to its box: the box's text is typed over. The Sun at 100 degrees and at the opposite
// point in 2024, against the reference's crossings (the Sun moves 1" in 24 s; the program's
// place is good to 1": 60 s).
TEST_F(Commands, PhenomenaUserPositionTypedOverItsBox) {
  const std::string script =
      std::string(kRadix) +
      "menu 87\nclick srch16\ntype 100\nshot phenomena_user.png\nclick cmdOK\nclick cajita(2)\n"
      "click cmdOK\nkey Tab\nkey Tab\ntype 2024\nkey Tab\nkey Tab\nkey Tab\ntype 2025\nkey Enter\n"
      "text user.txt\nkey Enter\nquit\n";
  const e2e::Session r = Session("phenomena_user", script);
  ASSERT_EQ(r.code, 0) << e2e::Text(r.dir + "/script.log");
  std::vector<double> found;
  for (const std::string& l : e2e::Lines(r.dir + "/user.txt")) {
    const std::size_t at = l.find("Sun ");
    if (at == std::string::npos) continue;
    // "  Sun   10,00 Can   2460483.2853   21/ 6/2024  4:44:11": the Julian Day after the place.
    found.push_back(std::atof(l.substr(at + 18, 13).c_str()));
  }
  ASSERT_EQ(found.size(), 2u) << e2e::Text(r.dir + "/user.txt");
  const double targets[2] = {100, 280};
  for (int k = 0; k < 2; ++k) {
    char err[256] = "";
    const double jd = swe_solcross_ut(targets[k], 2460310.5, SEFLG_SWIEPH, err);
    ASSERT_GT(jd, 0) << err;
    EXPECT_NEAR(found[static_cast<std::size_t>(k)], jd, 60.0 / 86400) << targets[k];
  }
}

// An old-style radix (1 January 1700, Julian) leaves the calendar of the integration set-up its
// own: the ending date 19 March 2013 is read, and the listing's dates shown, in the Gregorian
// calendar. Ceres from its epoch of 8 January 2013 by 10 days from 48 days after it.
TEST_F(Commands, IntegrationSetUpReadsTheReformCalendar) {
  const std::string script =
      "key Enter\nmenu 16\nclick oldstyle\ntype 01 01 1700\nkey Enter\ntype 06 00 00\nkey Enter\ntype 037e3700\n"
      "key Enter\ntype 55n4500\nkey Enter\ntype Moscow old style\nkey Enter\nkey Enter\n"
      "menu 84\nanswer 8\nclick dlfecha\ntype 19 03 2013\nkey Tab\ntype 10\nshot integration_old_style.png\n"
      "click cmdCowell\ntext integrated.txt\nkey Enter\nquit\n";
  const e2e::Session r = Session("old_style_integration", script);
  ASSERT_EQ(r.code, 0) << e2e::Text(r.dir + "/script.log");
  std::vector<std::string> dates;
  for (const std::string& l : e2e::Lines(r.dir + "/integrated.txt"))
    if (l.size() > 12 && l.compare(8, 4, "2013") == 0) dates.push_back(l.substr(1, 11));
  const std::vector<std::string> expected = {"25 Feb 2013", " 7 Mar 2013", "17 Mar 2013"};
  EXPECT_EQ(dates, expected) << e2e::Text(r.dir + "/integrated.txt");
}

// Dates listed in the Julian calendar carry " OS"; from the reform on they carry nothing: the
// phenomena search's lines, the accuracy test's rows, the barycentre across October 1582, and
// the accurate place of a named asteroid at a radix of 1500.
TEST_F(Commands, JulianDatesCarryTheirMark) {
  auto range = [](const char* d1, const char* m1, const char* y1, const char* d2, const char* m2, const char* y2,
                  const char* step) {
    return std::string("type ") + d1 + "\nkey Tab\ntype " + m1 + "\nkey Tab\ntype " + y1 + "\nkey Tab\ntype " + d2 +
           "\nkey Tab\ntype " + m2 + "\nkey Tab\ntype " + y2 + "\nkey Tab\ntype " + step + "\nkey Enter\n";
  };
  const std::string script =
      "key Enter\nmenu 16\ntype 10 03 1500\nkey Enter\ntype 12 00 00\nkey Enter\ntype 011e1500\nkey Enter\n"
      "type 43n4600\nkey Enter\ntype Florence 1500\nkey Enter\nkey Enter\n"
      "menu 87\nclick srch12\nclick cmdOK\nclick cajita(2)\nclick cmdOK\n" +
      range("01", "01", "1500", "01", "06", "1500", "1") + "text ingresses.txt\nkey Enter\n" +
      "menu 51\nanswer 1\nclick cajita(5)\nclick cmdOK\nanswer 1\n" +
      range("01", "03", "1500", "01", "04", "1500", "10") +
      "text accuracy.txt\nkey Enter\n"
      "menu 84\nanswer 6\n" +
      range("01", "10", "1582", "31", "10", "1582", "10") +
      "text barycentre.txt\nkey Enter\n"
      "menu 47\nanswer 1\nselect 1\nmouse 100 48 2\nanswer 1\nkey Esc\nquit\n";
  const e2e::Session r = Session("julian_marks", script);
  ASSERT_EQ(r.code, 0) << e2e::Text(r.dir + "/script.log");
  int ingresses = 0;
  for (const std::string& l : e2e::Lines(r.dir + "/ingresses.txt"))
    if (l.find("Sun ") != std::string::npos) {
      ++ingresses;
      EXPECT_NE(l.find("/1500 OS "), std::string::npos) << l;
    }
  EXPECT_EQ(ingresses, 5);
  int rows = 0;
  for (const std::string& l : e2e::Lines(r.dir + "/accuracy.txt"))
    if (l.find("MARS") != std::string::npos) {
      ++rows;
      EXPECT_EQ(l.substr(11, 4), " OS;") << l;
    }
  EXPECT_EQ(rows, 4);
  std::vector<std::string> dates;
  for (const std::string& l : e2e::Lines(r.dir + "/barycentre.txt"))
    if (l.size() > 16 && l.compare(8, 4, "1582") == 0) dates.push_back(l.substr(1, 14));
  const std::vector<std::string> expected = {" 1 Oct 1582 OS", "21 Oct 1582   ", "31 Oct 1582   "};
  EXPECT_EQ(dates, expected) << e2e::Text(r.dir + "/barycentre.txt");
  bool marked = false;
  for (const std::string& l : r.log)
    if (l.rfind("alert \"Ceres|10 Mar 1500 OS|", 0) == 0) marked = true;
  EXPECT_TRUE(marked) << e2e::Text(r.dir + "/script.log");
}

// A chart near the end of the data, 30 December 7999: Pluto's table has ended, and the fixed
// stars and the deep-space objects list the bodies the chart computed, Moon..Neptune, with no
// row for Pluto.
TEST_F(Commands, StarTablesListOnlyTheBodiesComputed) {
  const std::string script =
      "key Enter\nmenu 16\ntype 30 12 7999\nkey Enter\ntype 22 00 00\nkey Enter\ntype 070w3900\nkey Enter\n"
      "type 54s4800\nkey Enter\ntype Ushuaia 7999\nkey Enter\nkey Enter\n"
      "menu 44\nanswer 1\ntext stars.txt\nkey Enter\nmenu 49\ntext deep.txt\nkey Enter\nquit\n";
  const e2e::Session r = Session("tables_7999", script);
  ASSERT_EQ(r.code, 0) << e2e::Text(r.dir + "/script.log");
  for (const char* file : {"stars.txt", "deep.txt"}) {
    std::vector<std::string> bodies;
    for (const std::string& l : e2e::Lines(r.dir + "/" + file))
      for (const char* name :
           {"Moon", "Sun", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"})
        if (l.rfind(std::string(name) + " ", 0) == 0) bodies.push_back(name);
    const std::vector<std::string> expected = {"Moon",    "Sun",    "Mercury", "Venus",  "Mars",
                                               "Jupiter", "Saturn", "Uranus",  "Neptune"};
    EXPECT_EQ(bodies, expected) << file;
  }
}

// The numbers of a sexagesimal field ("10h05m34s8", "-21°09'41"", "5:07:00") as one value; the
// digit after the "s" of a right ascension is its tenth of a second.
double FieldValue(const std::string& t) {
  std::vector<double> n;
  std::string digits;
  for (char c : t + " ") {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits += c;
    } else if (!digits.empty()) {
      n.push_back(std::stod(digits));
      digits.clear();
    }
  }
  double v = 0;
  for (std::size_t i = 0; i < n.size() && i < 3; ++i)
    v += n[i] / std::pow(60.0, static_cast<double>(i));
  if (n.size() > 3) v += n[3] / 36000;
  return t.find('-') != std::string::npos ? -v : v;
}

// The rows of the star tables for a chart of 1 January 2000 12h UT at Greenwich against the
// Swiss Ephemeris: at the limit "1" (stars to magnitude 1.5) Regulus (1.35) is listed and Castor
// (1.58) not; Regulus's right ascension in hours to its printed tenth of a second and the
// topocentric diurnal aberration (0.3"); the rows of the Sun and the Moon, geocentric, their
// longitude to the printed hundredth of a degree and their latitude and declination to the
// printed minute (and the engine's 4.55" for the Moon).
TEST_F(Commands, StarTablesRowsAgreeWithTheReference) {
  const std::string script =
      "key Enter\nmenu 16\ntype 01 01 2000\nkey Enter\ntype 12 00 00\nkey Enter\ntype "
      "000w0000\nkey Enter\n"
      "type 51n3000\nkey Enter\ntype Greenwich\nkey Enter\nkey Enter\n"
      "menu 44\nanswer 1\ntext stars.txt\nkey Enter\nmenu 49\ntext deep.txt\nkey Enter\nquit\n";
  const e2e::Session r = Session("tables_2000", script);
  ASSERT_EQ(r.code, 0) << e2e::Text(r.dir + "/script.log");
  const double jd = 2451545.0;
  char err[256] = "";
  const auto reference = [&](int body, int flags) {
    std::array<double, 6> x{};
    EXPECT_GE(swe_calc_ut(jd, body, SEFLG_SWIEPH | flags, x.data(), err), 0) << err;
    return x;
  };
  bool regulus = false, castor = false;
  int bodies = 0;
  for (const std::string& l : e2e::Lines(r.dir + "/stars.txt")) {
    const std::vector<std::string> f = Fields(l);
    if (f.size() < 9) continue;
    if (l.find("Castor") != std::string::npos) castor = true;
    if (l.find("Regulus") != std::string::npos) {
      regulus = true;
      char name[64] = "Regulus";
      double x[6];
      ASSERT_GE(swe_fixstar2_ut(name, jd, SEFLG_SWIEPH | SEFLG_EQUATORIAL, x, err), 0) << err;
      EXPECT_NEAR(FieldValue(f[1]) * 3600, x[0] / 15 * 3600, 0.05 + 0.3 / 15 + 0.01) << l;
    }
    for (const auto& [name, body] : {std::pair{"Sun ", SE_SUN}, std::pair{"Moon ", SE_MOON}}) {
      if (l.rfind(name, 0) != 0) continue;
      ++bodies;
      const auto ecl = reference(body, 0), eq = reference(body, SEFLG_EQUATORIAL);
      const double lunar = body == SE_MOON ? 4.55 / 3600 : 1.0 / 3600;
      EXPECT_NEAR(std::stod(f[3]), ecl[0], 0.005 + lunar) << l;
      EXPECT_NEAR(FieldValue(f[1]) * 15, eq[0],
                  0.05 / 3600 * 15 + lunar / std::cos(eq[1] * M_PI / 180))
          << l;
      EXPECT_NEAR(FieldValue(f[2]), eq[1], 0.5 / 3600 + lunar) << l;
    }
  }
  EXPECT_TRUE(regulus);
  EXPECT_FALSE(castor);
  EXPECT_EQ(bodies, 2);
  // The deep-space table's rows of the bodies: longitude, then latitude and declination ("0n00",
  // "22s17") to the minute.
  bodies = 0;
  for (const std::string& l : e2e::Lines(r.dir + "/deep.txt")) {
    const std::vector<std::string> f = Fields(l);
    for (const auto& [name, body] : {std::pair{"Sun ", SE_SUN}, std::pair{"Moon ", SE_MOON}}) {
      if (l.rfind(name, 0) != 0 || f.size() < 6) continue;
      ++bodies;
      const auto ecl = reference(body, 0), eq = reference(body, SEFLG_EQUATORIAL);
      const double lunar = body == SE_MOON ? 4.55 / 3600 : 1.0 / 3600;
      const auto trim = [](const std::string& t) {
        const std::size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
        return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
      };
      const auto place = [](const std::string& t) {
        const double v =
            std::stod(t.substr(0, t.size() - 3)) + std::stod(t.substr(t.size() - 2)) / 60;
        return t.find('s') != std::string::npos ? -v : v;
      };
      EXPECT_NEAR(std::stod(f[1]), ecl[0], 0.005 + lunar) << l;
      EXPECT_NEAR(place(trim(f[4])), ecl[1], 0.5 / 60 + lunar) << l;
      EXPECT_NEAR(place(trim(f[5])), eq[1], 0.5 / 60 + lunar) << l;
    }
  }
  EXPECT_EQ(bodies, 2);
}

// The orbital-elements input reads its target date in the calendar of the reform whatever the
// radix's: after a radix of 1 January 1700 in the old style, and after one in the new style,
// "calculate" for 1 January 1900 shows the same dialog, the same place of Ceres, pixel for pixel
// (the window behind it shows no chart).
TEST_F(Commands, OrbitalElementsTargetDateInTheReformCalendar) {
  auto shot = [](const std::string& name, const std::string& style) {
    const std::string script = "key Enter\nmenu 16\n" + style +
                               "type 01 01 1700\nkey Enter\ntype 06 00 00\nkey Enter\ntype 037e3700\nkey Enter\n"
                               "type 55n4500\nkey Enter\ntype Moscow\nkey Enter\nkey Enter\n"
                               "menu 86\nclick cmdOK\nshot calculated.png\nclick cmdQuit\nquit\n";
    const e2e::Session r = Session(name, script);
    EXPECT_EQ(r.code, 0) << e2e::Text(r.dir + "/script.log");
    return e2e::Text(r.dir + "/calculated.png");
  };
  const std::string oldStyle = shot("elements_old_style", "click oldstyle\n");
  const std::string newStyle = shot("elements_new_style", "");
  ASSERT_FALSE(newStyle.empty());
  EXPECT_TRUE(oldStyle == newStyle);
}

// "test position accuracy" with a folder that holds none of the library's files: the library
// computes Mars from its analytical theory, for both checks, and the rows are followed by the
// note that says so, never listed as if from its files.
TEST_F(Commands, AccuracyTestSaysWhatTheLibraryComputedFrom) {
  const std::string empty = kWork + "/empty_folder";
  std::filesystem::create_directories(empty);
  const std::string script =
      "key Enter\nmenu 51\nanswer 1\nclick cajita(5)\nclick cmdOK\nanswer 1\n"
      "key Tab\nkey Tab\ntype 2024\nkey Tab\nkey Tab\ntype 02\nkey Tab\ntype 2024\nkey Tab\n"
      "type 10\nkey Enter\ntext mars.txt\nkey Enter\nquit\n";
  const e2e::Session r = Session("accuracy_empty_folder", script, [&](const std::filesystem::path& program) {
    std::vector<std::string> lines = e2e::Lines((program / "tavix.cgf").string());
    ASSERT_GE(lines.size(), 15u);
    lines[14] = empty + " ; 15 folder of the Swiss Ephemeris files";
    std::ofstream out(program / "tavix.cgf");
    for (const std::string& l : lines) out << l << "\r\n";
  });
  ASSERT_EQ(r.code, 0) << e2e::Text(r.dir + "/script.log");
  const std::vector<std::string> rows = e2e::Lines(r.dir + "/mars.txt");
  std::size_t dated = 0;
  for (const std::string& row : rows) dated += row.find("MARS") != std::string::npos;
  EXPECT_EQ(dated, 4u);
  // The heliocentric calls asked for the JPL file and got the analytical theory too: one note.
  ASSERT_GE(rows.size(), dated + 2);
  EXPECT_EQ(rows[dated], ";;;NO SE FILES IN " + empty + ": POSITIONS FROM THE ANALYTICAL THEORY (MOSHIER)");
  EXPECT_EQ(rows[dated + 1].rfind(";rms = ", 0), 0u) << rows[dated + 1];
}

}  // namespace
