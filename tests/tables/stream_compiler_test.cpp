// The stream compiler refuses a block of the wrong size, an unknown or doubled block and a missing
// hand-written block, naming the block and its file, and then writes no output.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tables/stream_layout.h"
#include "tests/tables/test_support.h"

namespace {

namespace fs = std::filesystem;

struct CompilerRun {
  int status;
  std::string output;
};

CompilerRun RunCompiler(const std::vector<std::string>& args) {
  std::string command = "'" TAVIX_STREAM_COMPILER "'";
  for (const auto& a : args) command += " '" + a + "'";
  command += " 2>&1";
  CompilerRun run{-1, ""};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe)) run.output += buf;
  run.status = ::pclose(pipe);
  return run;
}

// name=path of every hand-written block of the source tree.
std::vector<std::string> HandWrittenBlocks() {
  std::vector<std::string> args;
  for (const auto& b : tavix::dataBlockLayout)
    if (b.handWritten)
      args.push_back(std::string(b.name) + "=" + TAVIX_STREAM_BLOCK_DIR + "/" + b.name + ".items");
  return args;
}

void WriteLines(const fs::path& path, const std::string& header, int items) {
  std::ofstream out(path, std::ios::binary);
  out << header;
  for (int i = 0; i < items; ++i) out << i << "\n";
}

struct BadCase {
  const char* what;
  const char* block;       // the block named in the message
  int items;               // items in the fixture file, -1 to leave the block out
  bool twice;              // the block is given a second time
};

TEST(StreamCompiler, RefusesBadBlocksNamingThem) {
  const BadCase cases[] = {
      {"hand-written block one item short", "ayanamsas", 8, false},
      {"hand-written block one item over", "planetary_hours", 15, false},
      {"generated block of the wrong size", "delta_t", 399, false},
      {"unknown block", "comets", 3, false},
      {"hand-written block missing", "menu_texts", -1, false},
      {"block given twice", "signs", 156, true},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    tables_test::TempFolder folder;
    const fs::path output = folder.Path() / "stream.cpp";
    WriteLines(output, "stale output\n", 0);
    const fs::path fixture = folder.Path() / (std::string(c.block) + ".items");
    WriteLines(fixture, "# fixture\n", c.items < 0 ? 0 : c.items);

    std::vector<std::string> args{output.string()};
    for (const auto& a : HandWrittenBlocks()) {
      const std::string name = a.substr(0, a.find('='));
      if (name == c.block && !c.twice) continue;
      args.push_back(a);
    }
    if (c.items >= 0) args.push_back(std::string(c.block) + "=" + fixture.string());

    const CompilerRun run = RunCompiler(args);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find(std::string("'") + c.block + "'"), std::string::npos) << run.output;
    if (c.items >= 0) {
      EXPECT_NE(run.output.find(fixture.string()), std::string::npos) << run.output;
    }
    EXPECT_FALSE(fs::exists(output));
  }
}

TEST(StreamCompiler, JoinsBlocksInTheirFixedOrder) {
  tables_test::TempFolder folder;
  const fs::path output = folder.Path() / "stream.cpp";
  // A generated block given first, with comments and CR LF line ends that do not count.
  const fs::path deltaT = folder.Path() / "delta_t.items";
  {
    std::ofstream out(deltaT, std::ios::binary);
    out << "# years 1620..2019\r\n";
    for (int i = 0; i < 400; ++i) out << "dt" << i << "\r\n";
  }
  std::vector<std::string> args{output.string(), "delta_t=" + deltaT.string()};
  for (const auto& a : HandWrittenBlocks()) args.push_back(a);

  const CompilerRun run = RunCompiler(args);
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(output);
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Hand-written blocks come first: the delta-T items follow the planetary hours.
  const auto hours = source.find("Saturn\\000");
  const auto years = source.find("dt0\\000");
  ASSERT_NE(hours, std::string::npos);
  ASSERT_NE(years, std::string::npos);
  EXPECT_LT(hours, years);
  EXPECT_LT(years, source.find("dt399\\000"));
  EXPECT_EQ(source.find("\\r"), std::string::npos);
  EXPECT_EQ(source.find("\\015"), std::string::npos);
  // The delta-T block starts after the 2168 hand-written items and holds 400.
  EXPECT_NE(source.find("    2168,  // delta_t\n    2568,  // nutation"), std::string::npos);
}

}  // namespace
