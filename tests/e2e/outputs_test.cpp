// Whole sessions where an output fails or a limit is reached: a bitmap export killed half-way or
// refused by the file system, file output that cannot be opened or written, a file-size limit, a
// chart database locked by another program, a return where the Sun's data end, a window made
// smaller and larger again, the configured ayanamsa out of its range, and a long session.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/inotify.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_files.h"

namespace {

namespace fs = std::filesystem;
using e2e::Launch;
using e2e::Session;
using e2e::Text;

std::string WorkDir(const std::string& name) { return std::string(TAVIX_E2E_WORK) + "/outputs_" + name; }

Launch Start(const std::string& name, const std::string& script,
             const std::function<void(const fs::path&)>& setup = nullptr, long long fileSizeLimit = 0) {
  return e2e::StartSession(TAVIX_E2E_PROGRAM, WorkDir(name), script, setup, fileSizeLimit);
}

Session RunOutputs(const std::string& name, const std::string& script,
                   const std::function<void(const fs::path&)>& setup = nullptr, long long fileSizeLimit = 0) {
  return e2e::FinishSession(Start(name, script, setup, fileSizeLimit));
}

void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Whether the run's program has ended (it is left to FinishSession to collect).
bool Ended(const Launch& l) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(l.pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

// Waits until the run's log holds the line (true), or the program has ended or 60 s have passed.
bool WaitForLogLine(const Launch& l, const std::string& line) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < end) {
    for (const std::string& have : e2e::Lines(l.dir + "/script.log"))
      if (have == line) return true;
    if (Ended(l)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

const std::string kEnter = "buttons \"                 ENTER                 \" default 1";

std::string FailureAlert(const std::string& heading, const std::string& path, const std::string& reason,
                         const std::string& outcome) {
  return "alert \"|" + heading + "|" + path + "|" + reason + "||" + outcome + "\" " + kEnter;
}

// The entry dialogs for 5 March 1990, 9h05m30s UT, 3°42' W, 40°25' N, with a name; the listing's
// pause follows.
const std::string kChartDialogs = e2e::kMadrid1990Dialogs + "type Zoe\nkey Enter\n";
const std::string kEnterChart = "menu 16\n" + kChartDialogs;

// The natal wheel of the second chart of the sample database, and its bitmap export to the name
// typed into the file selector.
std::string WheelExport(const std::string& name) {
  return "key Enter\nmenu 10\nselect 2\nkey Enter\nmenu 52\nkey S\ntype " + name + "\nkey Enter\n";
}

// A file of n bytes that no bitmap export writes: the file that existed before.
std::string OldBytes(std::size_t n) {
  std::string b(n, '\0');
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<char>('a' + i % 23);
  return b;
}

// A bitmap file as long as its header says, of a picture larger than 1 MB.
bool WholeBitmap(const std::string& bytes) {
  if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) return false;
  std::uint32_t size = 0;
  for (int i = 5; i >= 2; --i) size = size << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
  return size == bytes.size() && size > (1u << 20);
}

// A bitmap export over a file that existed before, killed at the first change the export makes in
// the folder: the file is the old one or the whole new picture (written in place, the kill left it
// cut short or empty).
TEST(Outputs, ABitmapExportKilledHalfWayLeavesTheOldFileWhole) {
  const std::string old = OldBytes(200000);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const std::string name = "kill_" + std::to_string(round);
    const std::string folder = WorkDir(name) + "/program/export";
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    Launch l = Start(name, WheelExport("program/export/natal.bmp") + "key Enter\nkey Esc\nanswer 1\n",
                     [&](const fs::path& program) {
                       fs::create_directory(program / "export");
                       Put(program / "export/natal.bmp", old);
                       ::inotify_add_watch(watch, (program / "export").c_str(), IN_MODIFY | IN_CREATE);
                     });
    pollfd p{watch, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 60000), 1) << "the export changed nothing in " << folder;
    ::kill(l.pid, SIGKILL);
    ::close(watch);
    Session r = e2e::FinishSession(l);
    ASSERT_EQ(r.signal, SIGKILL);
    // The old file, or (when the kill came late) the whole new picture: never a part of it.
    const std::string now = Text(folder + "/natal.bmp");
    EXPECT_TRUE(now == old || WholeBitmap(now)) << "natal.bmp holds " << now.size() << " bytes";
  }
}

// An export that the file system refuses says so, with the file and the reason, and the file that
// was there stays as it was; a file-size limit (a full disk for the program) fails the write
// instead of ending the program.
TEST(Outputs, ABitmapExportThatFailsNamesTheFileAndTheReason) {
  const std::string old = OldBytes(5000);
  const struct {
    const char* what;
    const char* typed;  // the name typed into the file selector
    const char* reason;
    bool folderInPlace;
    long long limit;
  } cases[] = {
      {"a folder in the file's place", "program/export/natal.bmp", "Is a directory", true, 0},
      {"no such folder", "program/nowhere/natal.bmp", "No such file or directory", false, 0},
      {"the file-size limit", "program/export/natal.bmp", "File too large", false, 256 * 1024},
  };
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session r = RunOutputs(
        "export_" + std::to_string(k++), WheelExport(c.typed) + "answer 1\nkey Enter\nkey Esc\nanswer 1\n",
        [&](const fs::path& program) {
          fs::create_directory(program / "export");
          if (c.folderInPlace)
            fs::create_directory(program / "export/natal.bmp");
          else
            Put(program / "export/natal.bmp", old);
        },
        c.limit);
    EXPECT_EQ(r.code, 0) << r.dir << " signal " << r.signal;
    const std::string path = r.dir + "/" + c.typed;
    EXPECT_TRUE(r.Has(FailureAlert("THE PICTURE COULD NOT BE SAVED IN", path, c.reason, "IT IS NOT SAVED!"))) << r.dir;
    EXPECT_FALSE(r.HasPrefix("file " + path));
    if (!c.folderInPlace) EXPECT_TRUE(Text(r.dir + "/program/export/natal.bmp") == old);
    // Nothing half-written is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(r.dir + "/program/export"), fs::directory_iterator()), 1);
  }
}

// File output whose file cannot be opened: the alert names it with the reason, file output stays
// off, and the next listing goes to the window.
TEST(Outputs, FileOutputThatCannotBeOpenedSaysSoAndStaysOff) {
  Session r = RunOutputs("output_folder",
                         "key Enter\nmenu 63\nkey Enter\nanswer 1\nanswer 1\n" + kEnterChart +
                             "text listing.txt\nkey Enter\nkey Esc\nanswer 1\nanswer 1\n",
                         [](const fs::path& program) { fs::create_directory(program.parent_path() / "tavixdat.txt"); });
  ASSERT_EQ(r.code, 0) << r.dir;
  EXPECT_TRUE(r.Has(FailureAlert("THE LISTING COULD NOT BE WRITTEN TO", r.dir + "/tavixdat.txt", "Is a directory",
                                 "FILE OUTPUT IS OFF")));
  EXPECT_NE(Text(r.dir + "/listing.txt").find("14,32 Pis"), std::string::npos) << Text(r.dir + "/listing.txt");
}

// The radix listing written to a file output that had been switched on, the file prefilled so
// that the file-size limit cuts the listing (or only the line end after it).
struct CutListing {
  Session session;
  std::size_t before = 0;  // bytes of the file before the run
};

// File output switched on, the radix listed into it, the program left.
const std::string kFileOutputOn = "key Enter\nmenu 63\nkey Enter\nanswer 1\n" + kEnterChart;

CutListing RunCutListing(const std::string& name, std::size_t before, long long limit, const std::string& script) {
  CutListing c;
  c.before = before;
  c.session = RunOutputs(
      name, script,
      [&](const fs::path& program) { Put(program.parent_path() / "tavixdat.txt", std::string(before, '#') + "\r\n"); },
      limit);
  return c;
}

// A listing that the disk cannot take (the file-size limit in its place) is not reported as done:
// the alert names the file and the reason at the listing's pause, once, and the program goes on.
// When only the line end after the listing fails, the alert comes when the command ends.
TEST(Outputs, FileOutputThatCannotBeWrittenSaysSoOnce) {
  constexpr long long kLimit = 64 * 1024;
  // The whole run without a limit: what the listing adds to the file.
  CutListing whole = RunCutListing("output_whole", 1000, 0, kFileOutputOn + "key Enter\nkey Esc\nanswer 1\nanswer 1\n");
  ASSERT_EQ(whole.session.code, 0) << whole.session.dir;
  const std::string written = Text(whole.session.dir + "/tavixdat.txt").substr(whole.before + 2);
  // The toggle's line end, the listing and its line end, the exit's line end.
  ASSERT_GT(written.size(), 500u);
  ASSERT_EQ(written.substr(written.size() - 4), "\r\n\r\n");
  const std::size_t listing = written.size() - 2 - 2 - 2;

  // The alert at the pause, the pause, and at the exit the exit's own line end fails as well.
  CutListing cut = RunCutListing("output_cut", kLimit - 2 - 300, kLimit,
                                 kFileOutputOn + "answer 1\nkey Enter\nkey Esc\nanswer 1\nanswer 1\nanswer 1\n");
  const std::string cutPath = cut.session.dir + "/tavixdat.txt";
  EXPECT_EQ(cut.session.code, 0) << cut.session.dir << " signal " << cut.session.signal;
  const std::string alert =
      FailureAlert("THE LISTING COULD NOT BE WRITTEN TO", cutPath, "File too large", "IT IS NOT COMPLETE!");
  EXPECT_EQ(cut.session.Count(alert), 2) << cut.session.dir;  // at the listing's pause, and at the exit
  // The first one comes at the pause, before the key that ends it.
  const auto first = std::find(cut.session.log.begin(), cut.session.log.end(), alert);
  const auto pauseKey = std::find(first, cut.session.log.end(), "action key Enter");
  EXPECT_NE(pauseKey, cut.session.log.end());

  // The listing fits, its line end does not: the alert when the command ends.
  const std::size_t fits = static_cast<std::size_t>(kLimit) - 2 - 2 - listing - 1;
  CutListing end = RunCutListing("output_end", fits, kLimit,
                                 kFileOutputOn + "key Enter\nanswer 1\nkey Esc\nanswer 1\nanswer 1\nanswer 1\n");
  const std::string endPath = end.session.dir + "/tavixdat.txt";
  EXPECT_EQ(end.session.code, 0) << end.session.dir;
  EXPECT_EQ(end.session.Count(
                FailureAlert("THE LISTING COULD NOT BE WRITTEN TO", endPath, "File too large", "IT IS NOT COMPLETE!")),
            2)
      << end.session.dir;
  EXPECT_EQ(fs::file_size(endPath), static_cast<std::uintmax_t>(kLimit));
}

// The output file made impossible between two commands (a folder put in its place): the next
// command says so and lists in the window; file output is off. The change is made while the
// program waits to save into the database, whose lock the test holds.
TEST(Outputs, FileOutputLostBetweenCommandsSaysSoAndListsInTheWindow) {
  int held = -1;
  Launch l =
      Start("output_lost",
            "key Enter\nmenu 63\nkey Enter\nanswer 1\n" + kEnterChart +
                "key Enter\nmenu 12\nkey Enter\nmenu 18\nanswer 1\ntext houses.txt\nkey Enter\nkey Esc\nanswer 1\n",
            [&](const fs::path& program) {
              Put(program / "charts.csv", "");
              held = ::open((program / "charts.csv").c_str(), O_WRONLY | O_CLOEXEC);
              ::flock(held, LOCK_EX);
            });
  ASSERT_GE(held, 0);
  // The save of command 12 cannot end before the lock is let go; the next command opens the file.
  ASSERT_TRUE(WaitForLogLine(l, "action menu 12"));
  fs::rename(l.dir + "/tavixdat.txt", l.dir + "/moved.txt");
  fs::create_directory(l.dir + "/tavixdat.txt");
  ::close(held);
  Session r = e2e::FinishSession(l);
  ASSERT_EQ(r.code, 0) << r.dir;
  EXPECT_TRUE(r.Has(FailureAlert("THE LISTING COULD NOT BE WRITTEN TO", r.dir + "/tavixdat.txt", "Is a directory",
                                 "FILE OUTPUT IS OFF")));
  EXPECT_NE(Text(r.dir + "/houses.txt").find("PLACIDUS"), std::string::npos) << Text(r.dir + "/houses.txt");
  // What the file output took before stays in the file that was moved.
  EXPECT_NE(Text(r.dir + "/moved.txt").find("RADIX"), std::string::npos);
}

// Printer output switched on (without a printer the print dialog asks for the PDF file that
// stands in for it) to the name typed into the file selector.
std::string PrinterOutputOn(const std::string& typed) { return "menu 64\ntype " + typed + "\nkey Enter\n"; }

const std::string kNotPrinted = "THE LISTING COULD NOT BE PRINTED TO";

// A printer whose document cannot begin (a folder in the PDF file's place, a folder that does not
// exist): the alert names the file and the reason when the listing starts, printer output is
// switched off, and the listing goes to the window.
TEST(Outputs, PrinterOutputThatCannotBeginSaysSoAndListsInTheWindow) {
  const struct {
    const char* what;
    const char* typed;
    const char* reason;
  } cases[] = {
      {"a folder in the file's place", "printed.pdf", "Is a directory"},
      {"no such folder", "nowhere/printed.pdf", "No such file or directory"},
  };
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session r =
        RunOutputs("printer_begin_" + std::to_string(k++),
                   "key Enter\n" + PrinterOutputOn(c.typed) + "menu 16\nanswer 1\n" + kChartDialogs +
                       "text listing.txt\nkey Enter\nmenu 18\ntext houses.txt\nkey Enter\nkey Esc\nanswer 1\n"
                       "answer 1\n",
                   [](const fs::path& program) { fs::create_directory(program.parent_path() / "printed.pdf"); });
    ASSERT_EQ(r.code, 0) << r.dir;
    const std::string path = r.dir + "/" + c.typed;
    EXPECT_EQ(r.Count(FailureAlert(kNotPrinted, path, c.reason, "PRINTER OUTPUT IS OFF")), 1) << r.dir;
    EXPECT_FALSE(r.HasPrefix("file " + path));
    // The listing, and the next one, in the window.
    EXPECT_NE(Text(r.dir + "/listing.txt").find("14,32 Pis"), std::string::npos) << Text(r.dir + "/listing.txt");
    EXPECT_NE(Text(r.dir + "/houses.txt").find("PLACIDUS"), std::string::npos) << Text(r.dir + "/houses.txt");
  }
}

// A printed document that cannot be written whole is not reported as printed: a page that the
// disk cannot take (a full disk, /dev/full in the file's place) is named at the listing's pause,
// before the key that ends it; a document whose end does not fit (a file-size limit below the
// PDF's size) when the command ends. Once each, and the program goes on.
TEST(Outputs, PrinterOutputThatCannotBeWrittenSaysSoOnce) {
  // Midpoint Pairs of a chart of the sample database: two printed pages.
  Session page = RunOutputs(
      "printer_page",
      "key Enter\n" + PrinterOutputOn("printed.pdf") +
          "menu 10\nselect 2\nkey Enter\nmenu 31\nanswer 1\nkey Enter\nkey Esc\nanswer 1\n",
      [](const fs::path& program) { fs::create_symlink("/dev/full", program.parent_path() / "printed.pdf"); });
  ASSERT_EQ(page.code, 0) << page.dir;
  const std::string full =
      FailureAlert(kNotPrinted, page.dir + "/printed.pdf", "No space left on device", "IT IS NOT COMPLETE!");
  EXPECT_EQ(page.Count(full), 1) << page.dir;
  const auto alert = std::find(page.log.begin(), page.log.end(), full);
  EXPECT_NE(std::find(alert, page.log.end(), "action key Enter"), page.log.end()) << "not at the pause";
  EXPECT_FALSE(page.HasPrefix("file " + page.dir + "/printed.pdf"));

  // The radix listing, one page of about 30 KB, under a limit of 16 KB.
  Session end = RunOutputs("printer_end",
                           "key Enter\n" + PrinterOutputOn("printed.pdf") + kEnterChart +
                               "key Enter\nanswer 1\nkey Esc\nanswer 1\nanswer 1\n",
                           nullptr, 16 * 1024);
  EXPECT_EQ(end.code, 0) << end.dir << " signal " << end.signal;
  const std::string limit =
      FailureAlert(kNotPrinted, end.dir + "/printed.pdf", "File too large", "IT IS NOT COMPLETE!");
  EXPECT_EQ(end.Count(limit), 1) << end.dir;
  // After the pause, when the command ends.
  const auto pause = std::find(end.log.begin(), end.log.end(), "action key Enter");
  EXPECT_NE(std::find(pause, end.log.end(), limit), end.log.end());
  EXPECT_FALSE(end.HasPrefix("file " + end.dir + "/printed.pdf"));

  // The radix that loading a chart from the database prints stays in the document of the next
  // listing; the program left before one: the alert as the program ends.
  Session left = RunOutputs(
      "printer_exit",
      "key Enter\n" + PrinterOutputOn("printed.pdf") + "menu 10\nselect 2\nkey Enter\nkey Esc\nanswer 1\nanswer 1\n",
      [](const fs::path& program) { fs::create_symlink("/dev/full", program.parent_path() / "printed.pdf"); });
  EXPECT_EQ(left.code, 0) << left.dir;
  EXPECT_EQ(left.Count(
                FailureAlert(kNotPrinted, left.dir + "/printed.pdf", "No space left on device", "IT IS NOT COMPLETE!")),
            1)
      << left.dir;
}

// The white wheel sent to a printer whose document cannot begin: the alert names the file and the
// reason.
TEST(Outputs, AWhiteWheelThatCannotBePrintedSaysSo) {
  Session r = RunOutputs("printer_wheel",
                         "key Enter\nmenu 10\nselect 2\nkey Enter\nkey F6\nkey W\n"
                         "type nowhere/wheel.pdf\nkey Enter\nanswer 1\nkey Enter\nkey Esc\nanswer 1\n");
  ASSERT_EQ(r.code, 0) << r.dir;
  EXPECT_TRUE(r.Has(FailureAlert("THE PICTURE COULD NOT BE PRINTED TO", r.dir + "/nowhere/wheel.pdf",
                                 "No such file or directory", "IT IS NOT PRINTED!")))
      << r.dir;
}

// The rows of a listing as the window, the file or the printer shows them: the lines without their
// trailing blanks, the empty lines, the page headers, the chart name above them in the file and
// the printer's title and closing rule left out.
std::vector<std::string> ListingRows(const std::vector<std::string>& lines, const std::string& chartName) {
  std::vector<std::string> rows;
  for (std::string line : lines) {
    line.erase(line.find_last_not_of(' ') + 1);
    if (e2e::Trim(line).empty() || line.find("TAVIX  ") != std::string::npos || e2e::Trim(line) == chartName ||
        line.rfind("____", 0) == 0 || line.find("Tavix Calculation Software") != std::string::npos)
      continue;
    rows.push_back(line);
  }
  return rows;
}

// A listing of a chart of the sample database in the window (its text at every pause), into the
// output file and on the printer: the same rows, each at its columns. The data page puts its
// column bars in front of the texts after it has written them.
TEST(Outputs, ListingsReachTheFileAndThePrinterAsTheWindowShowsThem) {
  const std::string chart = "key Enter\nmenu 10\nselect 2\nkey Enter\n", chartName = "TRINITY TEST, NEW MEXICO";
  const struct {
    const char* what;
    const char* command;
    int pages;  // in the window
  } cases[] = {{"astronomical data", "menu 40\n", 1}, {"full display", "key F3\n", 4}, {"speculum", "menu 46\n", 3}};
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A pause at the end of every page, redirected or not.
    std::string pages, pauses;
    for (int p = 1; p <= c.pages; ++p) {
      pages += "text page" + std::to_string(p) + ".txt\nkey Enter\n";
      pauses += "key Enter\n";
    }
    const std::string name = "rows_" + std::to_string(k++);
    Session window = RunOutputs(name + "_window", chart + c.command + pages + "key Esc\nanswer 1\n");
    Session file = RunOutputs(name + "_file",
                              chart + "menu 63\nkey Enter\nanswer 1\n" + c.command + pauses + "key Esc\nanswer 1\n");
    Session printer = RunOutputs(name + "_printer",
                                 chart + PrinterOutputOn("printed.pdf") + c.command + pauses + "key Esc\nanswer 1\n");
    ASSERT_EQ(window.code, 0) << window.dir;
    ASSERT_EQ(file.code, 0) << file.dir;
    ASSERT_EQ(printer.code, 0) << printer.dir;
    std::vector<std::string> shown;
    for (int p = 1; p <= c.pages; ++p) {
      const std::vector<std::string> page = e2e::Lines(window.dir + "/page" + std::to_string(p) + ".txt");
      shown.insert(shown.end(), page.begin(), page.end());
    }
    const std::vector<std::string> rows = ListingRows(shown, chartName);
    ASSERT_GT(rows.size(), 15u);
    // The file and the printer hold the radix that the database listed before the listing: the
    // listing's rows are the last ones.
    const auto tail = [&](std::vector<std::string> all) {
      all = ListingRows(all, chartName);
      return std::vector<std::string>(all.end() - static_cast<std::ptrdiff_t>(std::min(all.size(), rows.size())),
                                      all.end());
    };
    EXPECT_EQ(tail(e2e::Lines(file.dir + "/tavixdat.txt")), rows);
    std::vector<std::string> printed;
    for (const std::string& line : printer.log)
      if (line.rfind("print ", 0) == 0) printed.push_back(line.substr(6));
    EXPECT_EQ(tail(printed), rows);
  }
}

// A chart saved into a database at the file-size limit: the write fails and the save alert says
// why; the program is not ended by the limit's signal, and the database is as it was.
TEST(Outputs, AChartSaveAtTheFileSizeLimitIsReported) {
  const std::string record = "\" 726866.878819\",\" 40.4167\",\"   3.7000\",\"old\"\r\n";
  std::string charts;
  while (charts.size() + record.size() < 64 * 1024 - 20) charts += record;
  // Empty lines (the database skips them) up to 20 bytes below the limit: no record fits.
  while (charts.size() < 64 * 1024 - 20) charts += "\r\n";
  Session r = RunOutputs(
      "save_limit",
      "key Enter\n" + kEnterChart + "key Enter\nmenu 12\nkey Enter\nanswer 1\nkey Esc\nanswer 1\nanswer 1\n",
      [&](const fs::path& program) { Put(program / "charts.csv", charts); }, 64 * 1024);
  EXPECT_EQ(r.code, 0) << r.dir << " signal " << r.signal;
  EXPECT_TRUE(r.Has(FailureAlert("THE CHART COULD NOT BE SAVED IN", r.dir + "/program/charts.csv", "File too large",
                                 "IT IS NOT SAVED!")))
      << r.dir;
  EXPECT_TRUE(Text(r.dir + "/program/charts.csv") == charts);
}

// Another program appending to the database holds its lock: the save waits for it, and then
// appends after that program's record.
TEST(Outputs, AChartSaveWaitsForAnotherProgramAppending) {
  const std::string first = "\" 726866.878819\",\" 40.4167\",\"   3.7000\",\"first\"\r\n";
  const std::string other = "\" 726867.000000\",\" 40.4167\",\"   3.7000\",\"the other program's\"\r\n";
  int held = -1;
  Launch l = Start("save_lock", "key Enter\n" + kEnterChart + "key Enter\nmenu 12\nkey Enter\nkey Esc\nanswer 1\n",
                   [&](const fs::path& program) {
                     Put(program / "charts.csv", first);
                     held = ::open((program / "charts.csv").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
                     ::flock(held, LOCK_EX);
                   });
  ASSERT_GE(held, 0);
  const std::string path = l.dir + "/program/charts.csv";
  ASSERT_TRUE(WaitForLogLine(l, "action menu 12"));
  // The name dialog and the save follow at once; the save must be waiting now.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(Text(path), first) << "written while another program held the file";
  ASSERT_EQ(::write(held, other.data(), other.size()), static_cast<ssize_t>(other.size()));
  ::close(held);
  Session r = e2e::FinishSession(l);
  ASSERT_EQ(r.code, 0) << r.dir;
  const std::string charts = Text(path);
  ASSERT_EQ(charts.rfind(first + other, 0), 0u) << charts;
  EXPECT_NE(charts.find("\"Zoe\"", first.size() + other.size()), std::string::npos) << charts;
}

// A solar return in the year 8000, where the Sun's data end: "OUT OF RANGE", nothing computed and
// nothing listed, and the radix as it was. In 7999 the return is found, but the table of the year
// after it would run past the data: no table.
TEST(Outputs, ASolarReturnBeyondTheSunsDataComputesNothing) {
  const std::string place = "type 003w4200\nkey Enter\ntype 40n2500\nkey Enter\n";
  Session r =
      RunOutputs("return_8000", "key Enter\n" + kEnterChart + "key Enter\nmenu 25\ntype 8000\nkey Enter\n" + place +
                                    "shot return_8000.png\ntext return_8000.txt\nkey Enter\nmenu 18\n"
                                    "text houses.txt\nkey Enter\nmenu 28\nanswer 1\nanswer 1\n"
                                    "menu 16\ntype 20 12 1990\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
                                    "key Enter\nmenu 25\ntype 7999\nkey Enter\n" +
                                    place +
                                    "text return_7999.txt\nkey Enter\nanswer 1\nshot pssr_7999.png\n"
                                    "text pssr_7999.txt\nkey Enter\nkey Esc\nanswer 1\nanswer 1\n");
  ASSERT_EQ(r.code, 0) << r.dir;
  const std::string year8000 = Text(r.dir + "/return_8000.txt");
  EXPECT_EQ(year8000.find("SolRETURN"), std::string::npos) << year8000;
  EXPECT_EQ(year8000.find("NaN"), std::string::npos) << year8000;
  // No return, so no question about its tables; after it the radix stands (House Cusps asks which
  // chart only when the instant moved), its houses as entered.
  EXPECT_EQ(r.CountPrefix("alert \"\" buttons \"PSSR|SOLAR QUOTIDIAN|CANCEL\""), 1);
  EXPECT_NE(Text(r.dir + "/houses.txt").find("PLACIDUS"), std::string::npos);
  EXPECT_NE(Text(r.dir + "/houses.txt")
                .find("11\xc2\xb0"
                      "23"),
            std::string::npos)
      << Text(r.dir + "/houses.txt");
  // In 7999 the Sun returns to its radix place, 28°13' Sagittarius.
  const std::string year7999 = Text(r.dir + "/return_7999.txt");
  EXPECT_NE(year7999.find("Sun        =    28,13 Sag"), std::string::npos) << year7999;
  const std::string table = Text(r.dir + "/pssr_7999.txt");
  EXPECT_EQ(table.find("NaN"), std::string::npos) << table;
  EXPECT_EQ(table.find("-2147483648"), std::string::npos) << table;
}

// The picture of a wheel, the window made smaller and then as large again: the same picture.
TEST(Outputs, TheWindowMadeSmallerAndLargerAgainKeepsItsPicture) {
  Session r = RunOutputs("resize",
                         "key Enter\nmenu 10\nselect 2\nkey Enter\nmenu 52\nshot before.png\nresize 420 330\n"
                         "resize 900 700\nshot after.png\nkey Enter\nkey Esc\nanswer 1\n");
  ASSERT_EQ(r.code, 0) << r.dir;
  const std::string before = Text(r.dir + "/before.png"), after = Text(r.dir + "/after.png");
  // The wheel's window is 900 x 700 (the PNG header's width and height).
  ASSERT_GT(before.size(), 24u);
  EXPECT_EQ(before.substr(16, 8), std::string("\0\0\x03\x84\0\0\x02\xbc", 8));
  EXPECT_TRUE(before == after) << r.dir;
}

// A user ayanamsa far outside a turn of the circle: the configuration file's line is named at
// start-up; typed into the global defaults, it is refused.
TEST(Outputs, TheUserAyanamsaHasItsRange) {
  Session r = RunOutputs("ayanamsa_file", "answer 1\n", [](const fs::path& program) {
    std::vector<std::string> cgf = e2e::Lines((program / "tavix.cgf").string());
    cgf[15] = "1e300 ; the user ayanamsa";
    std::string text;
    for (const std::string& line : cgf) text += line + "\n";
    Put(program / "tavix.cgf", text);
  });
  EXPECT_EQ(r.code, 1) << r.dir;
  EXPECT_TRUE(
      r.Has("alert \"INSTALLATION FILE|tavix.cgf, LINE 16:|NOT A VALID NUMBER|PROGRAM WILL END\" buttons "
            "\"                    ENTER                    \" default 1"))
      << r.dir;

  Session typed = RunOutputs("ayanamsa_typed",
                             "key Enter\nkey F9\nclick optH\nkey End\nkey Back\ntype 1e300\nclick cmdOK\n"
                             "answer 1\nclick optH\nkey End\nkey Back\nkey Back\nkey Back\nkey Back\nkey Back\n"
                             "type 24\nclick cmdOK\nkey Esc\nanswer 1\n");
  ASSERT_EQ(typed.code, 0) << typed.dir;
  EXPECT_EQ(typed.CountPrefix("alert \" your input is wrong!"), 1) << typed.dir;
}

// The processor time (milliseconds) that the main thread of a process has run so far, to the
// nanosecond (/proc/PID/schedstat); -1 when it cannot be read.
double ThreadMilliseconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = -1;
  if (!(in >> ns)) return -1;
  return ns / 1e6;
}

// Charts entered one after the other: each the same chart, listed, then erased unsaved.
std::string ChartAfterChart(int charts) {
  std::string script = "key Enter\n";
  for (int i = 0; i < charts; ++i)
    script += "menu 16\n" + e2e::kMadrid1990Dialogs + "key Enter\nkey Enter\nmenu 28\nanswer 1\nanswer 1\n";
  return script + "key Esc\nanswer 1\n";
}

// A thousand charts entered one after the other in one session take the same processor time each,
// the last as the first (the typed place and time texts grew by the field's blanks chart by
// chart, and each chart took longer: twice as long at the thousandth).
TEST(Outputs, AThousandChartsInOneSessionTakeTheSameTimeEach) {
  constexpr int kCharts = 1000;
  Launch l = Start("long_session", ChartAfterChart(kCharts));
  // The main thread's processor time when each chart was asked for ("menu 16" in the log).
  std::vector<double> used;
  const std::string log = l.dir + "/script.log";
  std::size_t read = 0;
  std::string pending;
  for (bool ended = false; !ended;) {
    ended = Ended(l);
    std::ifstream in(log, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(read));
    std::string more((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    read += more.size();
    pending += more;
    for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
      if (pending.compare(0, nl, "action menu 16") == 0 && !ended) used.push_back(ThreadMilliseconds(l.pid));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Session r = e2e::FinishSession(l);
  ASSERT_EQ(r.code, 0) << r.dir;
  ASSERT_EQ(used.size(), static_cast<std::size_t>(kCharts));
  ASSERT_GE(*std::min_element(used.begin(), used.end()), 0) << "no processor time to read";
  // The time of a chart among the hundred after the first and among the last hundred: the tenth
  // shortest, so that the other work of a shared machine, which lengthens some charts (caches,
  // a core shared), counts little. The same instructions each time measure 1.0 to 1.2 times as
  // long here on a busy machine, once 1.41 with five builds beside it; the growing texts made it
  // 1.75 to 1.85.
  auto chartTime = [&](int from) {
    std::vector<double> t;
    for (int i = from; i < from + 100; ++i) t.push_back(used[i + 1] - used[i]);
    std::nth_element(t.begin(), t.begin() + 10, t.end());
    return t[10];
  };
  const double early = chartTime(1), late = chartTime(kCharts - 101);
  RecordProperty("early_chart_ms", std::to_string(early));
  RecordProperty("late_chart_ms", std::to_string(late));
  EXPECT_LT(late, early * 1.55) << "charts 2..101 " << early << " ms, charts 900..999 " << late << " ms";
}

}  // namespace
