// The lunar tool refuses broken sources: it names the file, exits non-zero and leaves no output
// behind, and it never takes the library's analytical fallback for the ephemeris files.

#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// The status is the exit code, or -1 if the process did not end by exiting; the errors hold the
// whole standard error text.
struct ToolRun {
  int status;
  std::string errors;
};

// The command passes through the shell, so callers must quote the paths inside the arguments
// themselves. The folder has to exist beforehand, because the shell opens stderr.txt there before
// it starts the tool.
ToolRun RunTool(const std::string& arguments, const fs::path& folder) {
  const fs::path errors = folder / "stderr.txt";
  const std::string command = std::string("\"") + MAKE_LUNAR + "\" " + arguments +
                              " > /dev/null 2> \"" + errors.string() + "\"";
  const int raw = std::system(command.c_str());
  std::ifstream in(errors);
  // std::system returns a wait status rather than the exit code: on Linux an exit with 1 arrives
  // as 256, and WEXITSTATUS turns it back into 1.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1,
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Binary mode keeps the line ends as they were read, so an edited copy differs from its source
// only in the replaced text.
void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// Only the first occurrence changes. A text that is not found is a fatal failure, but ASSERT_NE
// leaves just this function, so the calling test still runs the tool on the unedited copy.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = ReadFile(file);
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " in " << file;
  text.replace(at, from.size(), to);
  WriteFile(file, text);
}

// The test name and process id in the folder name keep tests that run at the same time from
// sharing copies or outputs.
class ToolsLunar : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("tools_lunar_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
    FreshSources();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A private copy of the ELP/MPP02 files, and no output.
  void FreshSources() {
    // This also removes the output, the error text and the edits of an earlier run.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "elpmpp02");
    for (const char* f : {"ELP_MAIN.S1", "ELP_MAIN.S2", "ELP_MAIN.S3", "ELP_PERT.S1", "ELP_PERT.S2",
                          "ELP_PERT.S3"}) {
      const fs::path copy = folder_ / "elpmpp02" / f;
      fs::copy_file(fs::path(TAVIX_DATA_SOURCES) / "elpmpp02" / f, copy);
      // The sources are read-only; the cases edit their copies.
      fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
    }
  }

  ToolRun Series() {
    return RunTool("series \"" + (folder_ / "elpmpp02").string() + "\" \"" + SWE_EPHE_DIR +
                       "\" \"" + Output().string() + "\"",
                   folder_);
  }
  fs::path Source(const char* name) const { return folder_ / "elpmpp02" / name; }
  fs::path Output() const { return folder_ / "lunar_series.items"; }

  fs::path folder_;
};

TEST_F(ToolsLunar, IntactSourcesGiveTheBlock) {
  const ToolRun run = Series();
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(fs::exists(Output()));
  EXPECT_FALSE(fs::exists(Output().string() + ".part"));
}

TEST_F(ToolsLunar, BrokenSourcesFailNamingTheFile) {
  struct Case {
    const char* what;
    const char* file;
    std::function<void(const fs::path&)> breakIt;
  };
  // Apart from the removed file, each edit keeps the length of the text, so the fixed columns stay
  // in place and only the value is wrong. In "18461.4O000" a letter O replaces a zero: a reader
  // that stopped at the first bad character would still get 18461.4.
  const Case cases[] = {
      {"missing file", "ELP_PERT.S2", [](const fs::path& f) { fs::remove(f); }},
      {"header count larger than the terms", "ELP_MAIN.S1",
       [](const fs::path& f) { Replace(f, "LONGITUDE.       1023", "LONGITUDE.       1024"); }},
      {"group shorter than its header", "ELP_PERT.S3",
       [](const fs::path& f) {
         // The count comes before the power, so the header now promises three terms where the
         // group has two.
         Replace(f, "DISTANCE.          2         3", "DISTANCE.          3         3");
       }},
      {"group of the wrong power", "ELP_PERT.S2",
       [](const fs::path& f) {
         Replace(f, "LATITUDE.        516         1", "LATITUDE.        516         2");
       }},
      {"amplitude that is not a number", "ELP_MAIN.S2",
       [](const fs::path& f) { Replace(f, "18461.40000", "18461.4O000"); }},
      // The l term of longitude, row 1 of the block, one unit off in its last digit.
      {"telling row changed", "ELP_MAIN.S1",
       [](const fs::path& f) { Replace(f, "22639.55000", "22639.55001"); }},
      // The columns of D and F exchanged in the distance series: row 407 is no longer the l term.
      {"columns exchanged", "ELP_MAIN.S3",
       [](const fs::path& f) {
         // The 1 moves from the third multiplier to the fourth while the amplitude stays, so the
         // amplitude alone cannot reveal the exchange.
         Replace(f, "  0  0  1  0   -20905.32206", "  0  0  0  1   -20905.32206");
       }},
      {"no constant distance term", "ELP_MAIN.S3",
       [](const fs::path& f) { Replace(f, "385000.52719", "385000.52718"); }},
      {"a fourteenth multiplier", "ELP_PERT.S1",
       [](const fs::path& f) {
         // Fields are three characters wide and can touch, as in "0-18", so counting by columns
         // shows that the 1 lands in the fourteenth.
         Replace(f, " 0.6368794709728D+01  0  0  1  0  0-18 16  0  0  0  0  0  0  0  0  0",
                 " 0.6368794709728D+01  0  0  1  0  0-18 16  0  0  0  0  0  0  1  0  0");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without new copies, the damage of one case would make the following ones fail for the wrong
    // reason.
    FreshSources();
    c.breakIt(Source(c.file));
    const ToolRun run = Series();
    // Exactly 1 is expected, so a crash or the shell's 127 for a program it cannot find does not
    // pass as a refusal.
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find(c.file), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(Output()));
    EXPECT_FALSE(fs::exists(Output().string() + ".part"));
  }
}

TEST_F(ToolsLunar, EphemerisWithoutFilesIsRefused) {
  // The library would fall back to its analytical theory; the tool must not accept that.
  const fs::path empty = folder_ / "no_ephemeris";
  fs::create_directories(empty);
  for (const std::string mode : {"series", "rates"}) {
    SCOPED_TRACE(mode);
    // The series mode takes the ELP folder before the ephemeris folder, while rates takes no ELP
    // folder. The ELP copies are intact here, which leaves the empty ephemeris folder as the
    // cause.
    const std::string arguments =
        mode == "series" ? "series \"" + (folder_ / "elpmpp02").string() + "\" \"" +
                               empty.string() + "\" \"" + Output().string() + "\""
                         : "rates \"" + empty.string() + "\" \"" + Output().string() + "\"";
    const ToolRun run = RunTool(arguments, folder_);
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find(empty.string()), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(Output()));
  }
  // This folder was never created, unlike the empty one above, and must be refused by name as
  // well.
  const ToolRun missing = RunTool(
      "rates \"" + (folder_ / "nowhere").string() + "\" \"" + Output().string() + "\"", folder_);
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.errors.find((folder_ / "nowhere").string()), std::string::npos)
      << missing.errors;
}

}  // namespace
