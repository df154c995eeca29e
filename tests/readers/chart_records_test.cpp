// The chart database file without the program around it: records refused unless their numbers
// are what the entry dialogs accept, lines decoded one by one, and appends that leave every earlier
// byte as it was or, when they fail, the whole file.
#include "readers/chart_records.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "readers/entry_fields.h"

namespace tavix {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

fs::path Folder(const std::string& name) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("chart_records_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(ChartRecords, OnlyNumbersTheDialogsAcceptAreRead) {
  const struct {
    const char* line;
    bool read;
  } cases[] = {
      {"\" 726866.878819\",\" 40.4167\",\"   3.7000\",\"Smith, \"\"Jack\"\"\"", true},
      {"727000.5, -12.25 , 180,plain", true},
      {"-1721090.5,0,0,first day", true},
      {"2922278,0,-180,last day", true},
      // The reproductions: an infinite day number crashed the header; the others gave
      // undefined conversions, "Tue 0 -2147483648" headers or cusps at 0 Aries.
      {"\"1e999\",\"  40.4167\",\"   3.7000\",\"inf\"", false},
      {"\"1e300\",\"0\",\"0\",\"huge\"", false},
      {"\"-1e300\",\"0\",\"0\",\"huge\"", false},
      {"\"NaN\",\"0\",\"0\",\"nan\"", false},
      {"\"inf\",\"0\",\"0\",\"inf\"", false},
      {"-1721091,0,0,before the dialogs' first day", false},
      {"2922278.01,0,0,after their last", false},
      {"727000.5,90,0,pole", false},
      {"727000.5,-95,0,beyond the pole", false},
      {"727000.5,0,180.0001,beyond the date line", false},
      {"727000.5,0,1e999,infinite longitude", false},
      {"727000.5x,0,0,not a number", false},
      {",0,0,empty day", false},
      {"727000.5,0,0", false},
      {"727000.5,0,0,a,b", false},
      {"\"727000.5,0,0,unclosed", false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> fields;
    ChartRecordValues values;
    EXPECT_EQ(ReadChartRecord(c.line, fields, values), c.read) << c.line;
  }
  std::vector<std::string> fields;
  ChartRecordValues values;
  ASSERT_TRUE(ReadChartRecord("727000.5, -12.25 , 180,plain", fields, values));
  EXPECT_EQ(values.dayNumber, 727000.5);
  EXPECT_EQ(values.latitude, -12.25);
  EXPECT_EQ(values.longitude, 180);
  EXPECT_EQ(values.name, "plain");
}

TEST(ChartRecords, EachLineIsDecodedOnItsOwn) {
  // An old Latin-1 line and a new UTF-8 line of the same name, a BOM, a CR-only line end and a
  // last line without one.
  const std::string bytes = "\xEF\xBB\xBF" "a Zo\xEB M\xFCller\r\nb Zo\xC3\xAB M\xC3\xBCller\rc\r\n\r\nlast";
  const std::vector<std::string> lines = DatabaseLines(bytes);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "a Zo\xEB M\xFCller");
  EXPECT_EQ(lines[1], "b Zo\xEB M\xFCller");
  EXPECT_EQ(lines[2], "c");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "last");
}

// Appending a record: whatever the file held, its bytes stay as they were, the record starts a line
// of its own and is written as UTF-8, and every earlier line reads back as before.
TEST(ChartRecords, AppendKeepsEveryEarlierByte) {
  const std::string record = FormatChartRecord(726866.878819, 40.4167, 3.7, "Zo\xEB \xE9 \xFC \xDF");
  const std::string recordUtf8 = "\" 726866.878819\",\" 40.4167\",\"   3.7000\",\"Zo\xC3\xAB \xC3\xA9 \xC3\xBC \xC3\x9F\"\r\n";
  const struct {
    const char* what;
    const char* before;  // nullptr: no file
    const char* between;
  } cases[] = {
      {"no file", nullptr, ""},
      {"empty file", "", ""},
      {"ends with CR LF", "\"1\",\"2\",\"3\",\"one\"\r\n", ""},
      {"ends with LF", "\"1\",\"2\",\"3\",\"one\"\n", ""},
      {"ends with CR", "\"1\",\"2\",\"3\",\"one\"\r", ""},
      {"last line without a line end", "\"1\",\"2\",\"3\",\"one\"\r\n\"4\",\"5\",\"6\",\"two\"", "\r\n"},
      {"Latin-1 line without a line end", "\"1\",\"2\",\"3\",\"Zo\xEB\"", "\r\n"},
      {"UTF-8 line and a blank line", "\"1\",\"2\",\"3\",\"Zo\xC3\xAB\"\r\n\r\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = Folder("append") / "charts.csv";
    if (c.before) Put(file, c.before);
    const std::string before = c.before ? c.before : "";
    const std::vector<std::string> linesBefore = DatabaseLines(before);
    std::string reason;
    ASSERT_TRUE(AppendToDatabase(file.string(), record, reason)) << reason;
    const std::string after = Bytes(file);
    EXPECT_EQ(after, before + c.between + recordUtf8);
    const std::vector<std::string> linesAfter = DatabaseLines(after);
    ASSERT_EQ(linesAfter.size(), linesBefore.size() + 1);
    for (std::size_t i = 0; i < linesBefore.size(); ++i) EXPECT_EQ(linesAfter[i], linesBefore[i]) << i;
    std::vector<std::string> fields;
    ChartRecordValues values;
    ASSERT_TRUE(ReadChartRecord(linesAfter.back(), fields, values));
    EXPECT_EQ(values.name, "Zo\xEB \xE9 \xFC \xDF");
  }
}

// A save that cannot be made says why and leaves the file as it was.
TEST(ChartRecords, AFailedAppendChangesNothingAndSaysWhy) {
  const std::string record = FormatChartRecord(727000.5, 1, 2, "x");
  const fs::path dir = Folder("failures");
  std::string reason;

  fs::create_directory(dir / "folder.csv");
  EXPECT_FALSE(AppendToDatabase((dir / "folder.csv").string(), record, reason));
  EXPECT_EQ(reason, "Is a directory");

  EXPECT_FALSE(AppendToDatabase((dir / "no_such_folder" / "charts.csv").string(), record, reason));
  EXPECT_EQ(reason, "No such file or directory");

  // A pipe in the file's place neither holds the program nor is written.
  ASSERT_EQ(::mkfifo((dir / "pipe.csv").c_str(), 0644), 0);
  EXPECT_FALSE(AppendToDatabase((dir / "pipe.csv").string(), record, reason));
  EXPECT_EQ(reason, "not a regular file");

  // A write that fails part-way (here the file-size limit, as a full disk would) is taken back.
  const std::string old = "\"1\",\"2\",\"3\",\"one\"";
  Put(dir / "full.csv", old);
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit limit = saved;
  limit.rlim_cur = old.size() + 10;
  ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const bool written = AppendToDatabase((dir / "full.csv").string(), record, reason);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(written);
  EXPECT_EQ(reason, "File too large");
  EXPECT_EQ(Bytes(dir / "full.csv"), old);

  // A file that may not be written. The superuser writes any file: run as root, the append is
  // made by a child process that has given up the superuser's rights (as the user nobody).
  Put(dir / "locked.csv", old);
  fs::permissions(dir / "locked.csv", fs::perms::owner_read);
  if (::geteuid() != 0) {
    EXPECT_FALSE(AppendToDatabase((dir / "locked.csv").string(), record, reason));
  } else {
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(channel[0]);
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      std::string why;
      const bool appended = AppendToDatabase((dir / "locked.csv").string(), record, why);
      if (::write(channel[1], why.data(), why.size()) < 0) ::_exit(3);
      ::_exit(appended ? 1 : 0);
    }
    ::close(channel[1]);
    char text[256];
    const ssize_t n = ::read(channel[0], text, sizeof text);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    reason.assign(text, n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  EXPECT_EQ(reason, "Permission denied");
  EXPECT_EQ(Bytes(dir / "locked.csv"), old);
}

// The date field's years: 8000 the last of the era, 4713 BCE (astronomical -4712) the first.
// The place fields take their letter in either case: "003E4200" is 3 42 east as "003e4200" is.
TEST(EntryFields, DateLimitsAndPlaceLetters) {
  const struct {
    const char* text;
    bool bce, accepted;
  } dates[] = {{"01 01 8000", false, true}, {"31 12 8000", false, true}, {"01 01 8001", false, false},
               {"01 01 4713", true, true},  {"01 01 4714", true, false}, {"29 02 4713", true, true}};
  for (const auto& c : dates) {
    int d = 0, m = 0, y = 0;
    EXPECT_EQ(ReadDateField(c.text, c.bce, false, d, m, y), c.accepted) << c.text << (c.bce ? " BCE" : "");
  }
  const struct {
    const char* text;
    double value;
  } places[] = {{"003E4200", -3.7},
                {"003e4200", -3.7},
                {"003w4200", 3.7},
                {"003W4200", 3.7},
                {"179E5959", -(179 + 59 / 60.0 + 59 / 3600.0)}};
  for (const auto& c : places) {
    double v = 0;
    ASSERT_TRUE(ReadPlaceField(c.text, 3, 'e', 180, true, v)) << c.text;
    EXPECT_NEAR(v, c.value, 1e-12) << c.text;
  }
  double v = 0;
  EXPECT_TRUE(ReadPlaceField("40S2500", 2, 's', 90, false, v));
  EXPECT_NEAR(v, -(40 + 25 / 60.0), 1e-12);
}

TEST(EntryFields, UnstorableCharactersAreFoundByPosition) {
  const struct {
    const char* utf8;
    int position;
  } cases[] = {
      {"Zo\u00EB \u00E9 \u00FC \u00DF", 0},
      {"\u20AC and \u0152uvre", 0},   // the euro sign and the ligature have Windows-1252 codes
      {"\u0141ukasz", 1},              // Polish L with stroke has none
      {"ab\u4E2D", 3},
      {"bad \xFF byte", 5},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstUnstorableCharacter(c.utf8), c.position) << c.utf8;
}

}  // namespace
}  // namespace tavix
