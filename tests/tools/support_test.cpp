// The tools' shared support: items written come back as the loader takes them, the stream
// compiler's reading rules, number items, outputs that are never left half-written, binary fields
// and angles on the sky.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "tools/support/tool_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tavix::tools;

class ToolsSupport : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("tools_support_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path File(const std::string& name, const std::string& bytes) const {
    const fs::path path = folder_ / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return path;
  }
  static std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path folder_;
};

TEST_F(ToolsSupport, ItemsComeBackAsTheLoaderTakesThem) {
  // Plain items, then items that the rules would change if they were written as they stand.
  const std::vector<std::string> items = {
      "12.5",      "",      "a \"middle\" quote", "\"",         "\xF8 degree", " leading blank",
      "trailing ", "\tTab", "#not a comment",     "\"quoted\"",
  };
  std::string text;
  AddComment(text, "a comment line");
  for (const std::string& item : items) AddItem(text, item);
  for (const std::string& item : items) AddQuotedItem(text, item);
  const fs::path path = File("round.items", text);

  std::vector<std::string> expected = items;
  expected.insert(expected.end(), items.begin(), items.end());
  EXPECT_EQ(ReadItems(path), expected);
  // Plain items stay unquoted, so the files the tools wrote before keep their bytes.
  EXPECT_EQ(text.substr(0, text.find("\n\n") + 2), "# a comment line\n12.5\n\n");
}

TEST_F(ToolsSupport, StoredItemsFollowTheStreamRules) {
  std::vector<std::string> items;
  std::string error;
  ASSERT_TRUE(ReadStoredItems(File("crlf.items", "# head\r\n\"a \"\r\n\r\nb"), items, error));
  EXPECT_EQ(items, (std::vector<std::string>{"\"a \"", "", "b"}));
  EXPECT_EQ(ItemValue(items[0]), "a ");

  items.clear();
  const fs::path nul = File("nul.items", std::string("ok\n#\0\nx\0y\n", 10));
  EXPECT_FALSE(ReadStoredItems(nul, items, error));
  EXPECT_EQ(error, nul.string() + ":3: an item cannot hold a NUL byte");

  EXPECT_FALSE(ReadStoredItems(folder_ / "missing.items", items, error));
  EXPECT_NE(error.find("missing.items"), std::string::npos);
}

TEST_F(ToolsSupport, ItemsThatCannotBeStoredFail) {
  for (const std::string& item :
       {std::string("two\nlines"), std::string("cr\r"), std::string("nul\0", 4)}) {
    std::string text;
    EXPECT_EXIT(AddItem(text, item), testing::ExitedWithCode(1), "cannot be stored");
  }
}

TEST_F(ToolsSupport, NumberItems) {
  const struct {
    const char* item;
    bool valid;
    double value;
  } cases[] = {
      {"12", true, 12},       {"-0.5", true, -0.5}, {"+.25", true, 0.25},
      {"3.", true, 3},        {"1E3", true, 1000},  {"-0.8045039999382D+01", true, -8.045039999382},
      {"2.5d-1", true, 0.25}, {"", false, 0},       {".", false, 0},
      {"1E", false, 0},       {"E5", false, 0},     {" 1", false, 0},
      {"1 ", false, 0},       {"35.05x", false, 0}, {"0x10", false, 0},
      {"inf", false, 0},      {"1E999", false, 0},  {"1.2.3", false, 0},
  };
  for (const auto& c : cases) {
    double value = -99;
    EXPECT_EQ(ParseNumberItem(c.item, value), c.valid) << c.item;
    if (c.valid) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.item;
    }
  }
  const fs::path path = File("numbers.items", "# numbers\n1\n2.5\nx\n");
  EXPECT_EXIT(ReadNumberItems(path, 3, "the source table"), testing::ExitedWithCode(1),
              "item 3 \"x\" is not a number \\(made from the source table\\)");
  EXPECT_EXIT(ReadNumberItems(path, 4, "the source table"), testing::ExitedWithCode(1),
              "holds 3 items, expected 4 \\(made from the source table\\)");
}

TEST_F(ToolsSupport, OutputsAreReplacedOnlyWhenCommitted) {
  const fs::path target = File("table.fle", "old");
  const fs::path part = target.string() + ".part";
  {
    PendingOutput output(target);
    output.Write("new");
    EXPECT_EQ(output.ReadBack(), "new");
    EXPECT_EQ(Bytes(target), "old");
  }
  // Dropped without a commit: the old file stays and the temporary file is gone.
  EXPECT_EQ(Bytes(target), "old");
  EXPECT_FALSE(fs::exists(part));

  // A failing tool removes what it had pending and exits with status 1.
  EXPECT_EXIT(
      {
        StartTool("make_test");
        PendingOutput output(target);
        output.Write("half");
        Fail("the source is broken");
      },
      testing::ExitedWithCode(1), "make_test: the source is broken");
  EXPECT_EQ(Bytes(target), "old");
  EXPECT_FALSE(fs::exists(part));

  // So does one that stops on the faults it reported.
  EXPECT_EXIT(
      {
        StartTool("make_test");
        PendingOutput output(target);
        output.Write("half");
        Fault("source.dat", "line 3 is malformed");
        Fault("source.dat", "line 9 is malformed");
        StopOnFaults();
        std::exit(0);
      },
      testing::ExitedWithCode(1), "make_test: source.dat: line 3 is malformed");
  EXPECT_FALSE(fs::exists(part));

  PendingOutput output(target);
  output.Write("new");
  output.Commit();
  EXPECT_EQ(Bytes(target), "new");
  EXPECT_FALSE(fs::exists(part));
}

TEST_F(ToolsSupport, SourceLinesAndFields) {
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadLines(File("source.txt", "a\r\n\r\nb\tc\n last"), lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "b\tc", " last"}));
  EXPECT_FALSE(ReadLines(folder_ / "missing.txt", lines));

  // Empty fields count: a table keeps its columns.
  EXPECT_EQ(Split("a\t\tb\t", '\t'), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(SplitWords(" 1  -2\t3 "), (std::vector<std::string>{"1", "-2", "3"}));
  EXPECT_EQ(TrimSpace("\t x y \r"), "x y");
}

TEST_F(ToolsSupport, BinaryFieldsAreLittleEndianAndSigned) {
  std::string bytes;
  PutInt16(bytes, -2);
  PutInt32(bytes, -100000);
  PutDouble(bytes, -1.5);
  ASSERT_EQ(bytes.size(), 14u);
  EXPECT_EQ(bytes.substr(0, 6), std::string("\xFE\xFF\x60\x79\xFE\xFF", 6));
  EXPECT_EQ(GetInt16(bytes, 0), -2);
  EXPECT_EQ(GetInt32(bytes, 2), -100000);
  EXPECT_EQ(GetDouble(bytes, 6), -1.5);
  EXPECT_EQ(static_cast<unsigned char>(bytes[13]), 0xBF);  // sign and exponent come last
}

TEST_F(ToolsSupport, AngularSeparation) {
  // Haversine, which like the chord keeps small angles exact.
  const auto haversine = [](double ra1, double dec1, double ra2, double dec2) {
    const double r = std::numbers::pi / 180;
    const double h =
        std::pow(std::sin((dec2 - dec1) * r / 2), 2) +
        std::cos(dec1 * r) * std::cos(dec2 * r) * std::pow(std::sin((ra2 - ra1) * r / 2), 2);
    return 2 * std::asin(std::sqrt(h)) / r;
  };
  const double places[][4] = {
      {10, 20, 10, 20 + 1 / 3600.0},  // one arcsecond
      {359.9999, 0, 0.0001, 0},       // across 0 h
      {0, 89.9, 180, 89.9},           // over the pole
      {0, 0, 180, 0},                 // opposite
      {83.8, -5.4, 101.3, -16.7},
  };
  for (const auto& p : places)
    // 1e-12 degrees: far below the catalogues' resolution, far above rounding.
    EXPECT_NEAR(AngularSeparation(p[0], p[1], p[2], p[3]), haversine(p[0], p[1], p[2], p[3]), 1e-12)
        << p[0] << " " << p[1] << " " << p[2] << " " << p[3];
}

}  // namespace
