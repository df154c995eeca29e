#include "shell/configuration.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "output/state.h"

namespace tavix {
namespace {

std::string WriteConfig(const std::string& name, const std::string& text) {
  std::string path = ::testing::TempDir() + "/" + name + "_" + std::to_string(::getpid());
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

const char* const kFull =
    "-1.5 ; clock\n"
    "003w4200 ; longitude\n"
    "40n2500 ; latitude\n"
    "1 geometric on, a comment follows\n"
    "0\n"
    "x not a number\n"
    "1\n"
    "-1 ; a flag other than 0 is on\n"
    "1.6 ; node mode rounds to 2\n"
    "0.4\n"
    "   placidus ; lower case with blanks\n"
    "1\n"
    "2.5\n"
    "0\n"
    "/usr/share/ephe ; the folder\n"
    "24.1\n"
    "letters\n";

TEST(Configuration, ItemsAndTheirConversions) {
  ASSERT_TRUE(ReadConfigurationFile(WriteConfig("full.cgf", kFull)));
  EXPECT_FLOAT_EQ(clockOffsetHours, -1.5f);
  EXPECT_EQ(homeLongitudeText, "003w4200");
  EXPECT_EQ(homeLatitudeText, "40n2500");
  EXPECT_TRUE(geometricFlag);
  EXPECT_FALSE(deltaTFlag);
  EXPECT_FALSE(precessedFlag);  // not a number reads as 0
  EXPECT_TRUE(siderealFlag);
  EXPECT_TRUE(topocentricFlag);  // -1
  EXPECT_EQ(lunarNodeMode, 2);
  EXPECT_EQ(lunarApogeeMode, 0);
  EXPECT_EQ(houseSystemPrefix, "PLAC");
  EXPECT_TRUE(centaursFlag);
  EXPECT_EQ(ayanamsaNumber, 2);  // 2.5 rounds to the even 2
  EXPECT_EQ(sweEphePath, "/usr/share/ephe");
  EXPECT_EQ(userAyanamsaText, "24.1");
  EXPECT_EQ(userAyanamsaEpochText, "0");
}

TEST(Configuration, ShortAndOddFiles) {
  std::string fourteen;
  {
    std::string all = kFull;
    std::size_t p = 0;
    for (int i = 0; i < 14; ++i) p = all.find('\n', p) + 1;
    fourteen = all.substr(0, p);
  }
  ASSERT_TRUE(ReadConfigurationFile(WriteConfig("fourteen.cgf", fourteen)));
  EXPECT_EQ(sweEphePath, "");
  EXPECT_EQ(userAyanamsaText, "");
  EXPECT_EQ(userAyanamsaEpochText, "");

  // Fewer than 14 lines: refused (the program ends with the installation alert).
  EXPECT_FALSE(ReadConfigurationFile(WriteConfig("thirteen.cgf", fourteen.substr(0, fourteen.rfind('\n', fourteen.size() - 2) + 1))));
  EXPECT_FALSE(ReadConfigurationFile(::testing::TempDir() + "/missing.cgf"));

  // A path without ";" is kept whole, trimmed; a path with CR LF line ends loses them.
  std::string crlf = fourteen + "  /opt/ephe files  \r\n";
  ASSERT_TRUE(ReadConfigurationFile(WriteConfig("crlf.cgf", crlf)));
  EXPECT_EQ(sweEphePath, "/opt/ephe files");
}

// A numeric item that is not finite, or outside the values its meaning allows, is a bad line:
// nothing is taken from the file and the line is named (item 9 = 1e300 was an undefined
// conversion). The user ayanamsa lies within a turn either way, its epoch is a Julian Day of the
// charts' range.
TEST(Configuration, NumbersOutsideTheirValuesNameTheirLine) {
  const struct {
    int line;
    const char* value;
    int badLine;  // 0: read
  } cases[] = {
      {9, "1e300", 9},   {9, "3", 9},     {9, "-0.6", 9},  {9, "2.4 ; rounds to 2", 0},
      {10, "-1", 10},    {13, "10", 13},  {13, "9", 0},    {13, "letters read as 0", 0},
      {1, "1e999", 1},   {1, "25", 1},    {1, "-24", 0},   {4, "1e999", 4},
      {4, "1e300", 0},   {16, "1e999", 16}, {17, "-1e999", 17}, {16, "1e300", 16},
      {16, "360", 0},    {16, "-360.5", 16}, {17, "2451545 ; J2000", 0}, {17, "-2", 17},
      {17, "4643367", 0}, {17, "4643368", 17},
  };
  for (const auto& c : cases) {
    std::string text;
    std::size_t start = 0;
    std::string all = kFull;
    for (int line = 1; start < all.size(); ++line) {
      std::size_t end = all.find('\n', start);
      text += (line == c.line ? std::string(c.value) : all.substr(start, end - start)) + "\n";
      start = end + 1;
    }
    lunarNodeMode = 77;
    int badLine = -1;
    const bool read = ReadConfigurationFile(WriteConfig("numbers.cgf", text), &badLine);
    EXPECT_EQ(read, c.badLine == 0) << c.line << " " << c.value;
    EXPECT_EQ(badLine, c.badLine) << c.line << " " << c.value;
    if (!read) {
      EXPECT_EQ(lunarNodeMode, 77) << "nothing is set from a refused file";
    }
  }
}

TEST(Configuration, PathExists) {
  EXPECT_TRUE(PathExists(::testing::TempDir()));
  EXPECT_FALSE(PathExists(WriteConfig("a_file", "x")));
  EXPECT_FALSE(PathExists(::testing::TempDir() + "/no_such_folder"));
  EXPECT_FALSE(PathExists(""));
}

}  // namespace
}  // namespace tavix
