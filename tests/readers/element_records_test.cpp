// The readers of the two element lists: the records of "named.dat" and the fixed columns of
// "distant.dat", and the lines a table skips.
#include <gtest/gtest.h>

#include <string>

#include "readers/element_records.h"

namespace {

using namespace tavix;

TEST(NamedRecords, ReadsTheNineItemsInTheFilesOrder) {
  NamedDatRecord r;
  ASSERT_TRUE(ReadNamedRecord("\"1\",\"Ceres\",2459800.5,60.0787,73.4218,80.2691,10.5879,0.0785,2.7666\r", r));
  EXPECT_EQ(r.number, "1");
  EXPECT_EQ(r.name, "Ceres");
  EXPECT_EQ(r.epochJd, 2459800.5);
  EXPECT_EQ(r.meanAnomaly, 60.0787);
  EXPECT_EQ(r.perihelionArgument, 73.4218);
  EXPECT_EQ(r.node, 80.2691);
  EXPECT_EQ(r.inclination, 10.5879);
  EXPECT_EQ(r.eccentricity, 0.0785);
  EXPECT_EQ(r.semiMajorAxis, 2.7666);
  EXPECT_EQ(r.fields[1], "Ceres");
  EXPECT_EQ(r.fields[8], "2.7666");
  // A comma inside a quoted name is part of the name.
  ASSERT_TRUE(ReadNamedRecord("\"7\",\"Iris, the messenger\",2459800.5,1,2,3,4,0.2,2.3", r));
  EXPECT_EQ(r.name, "Iris, the messenger");
}

// A short, blank or damaged line has no orbit: the tables skip it (its semi-major axis would read
// as 0, and its row would show the place of the record before it).
TEST(NamedRecords, LinesWithoutAnOrbitAreRefused) {
  const char* lines[] = {
      "",
      "   ",
      "\"8\",\"Flora\",2459800.5,1,2,3,4,0.15",
      "\"8\",\"Flora\",2459800.5,1,2,3,4,0.15,2.2,9",
      "\"8\",\"Flora\",2459800.5,1,2,3,4,1.0,2.2",
      "\"8\",\"Flora\",2459800.5,1,2,3,4,-0.1,2.2",
      "\"8\",\"Flora\",2459800.5,1,2,3,4,0.15,0",
      "\"8\",\"Flora\",2459800.5,1,2,3,4,0.15,2.2x",
      "\"8\",\"Flora\",2459800.5,1,2,3,4,0.15,1e999",
  };
  for (const char* line : lines) {
    NamedDatRecord r;
    EXPECT_FALSE(ReadNamedRecord(line, r)) << line;
  }
}

std::string DistantLine(const std::string& a, const std::string& e, const std::string& tail = "") {
  std::string line(181, ' ');
  auto put = [&](int first, int last, const std::string& text) {
    line.replace(static_cast<std::size_t>(last - static_cast<int>(text.size())), text.size(), text);
    (void)first;
  };
  put(1, 6, "2060");
  line.replace(7, 6, "Chiron");
  put(43, 47, "5.71");
  put(49, 53, "-0.01");
  put(107, 114, "20220809");
  put(116, 125, "188.842048");
  put(127, 136, "339.532189");
  put(138, 147, "209.299258");
  put(148, 157, "6.920810");
  put(159, 168, e);
  put(169, 181, a);
  return line + tail;
}

TEST(DistantRecords, ReadsTheFixedColumns) {
  DistantDatRecord r;
  ASSERT_TRUE(ReadDistantLine(DistantLine("13.71132262", "0.37627220"), r));
  EXPECT_EQ(r.number, "2060");
  EXPECT_EQ(r.name, "Chiron");
  // H is read from the start of its columns; the slope parameter after it is not.
  EXPECT_EQ(r.absoluteMagnitude, 5.71);
  EXPECT_EQ(r.epochYear, 2022);
  EXPECT_EQ(r.epochMonth, 8);
  EXPECT_EQ(r.epochDay, 9);
  EXPECT_EQ(r.meanAnomaly, 188.842048);
  EXPECT_EQ(r.perihelionArgument, 339.532189);
  EXPECT_EQ(r.node, 209.299258);
  EXPECT_EQ(r.inclination, 6.920810);
  EXPECT_EQ(r.eccentricity, 0.37627220);
  EXPECT_EQ(r.semiMajorAxis, 13.71132262);
  // The lines of 181 characters hold no uncertainty figures.
  for (bool has : r.hasUncertainty) EXPECT_FALSE(has);
  std::string longer = DistantLine("13.71132262", "0.37627220") + std::string(60, ' ');
  longer.replace(191, 7, " 1000.5");
  longer.replace(200, 7, "  0.002");
  ASSERT_TRUE(ReadDistantLine(longer, r));
  EXPECT_TRUE(r.hasUncertainty[0]);
  EXPECT_TRUE(r.hasUncertainty[1]);
  EXPECT_FALSE(r.hasUncertainty[2]);
  EXPECT_EQ(r.uncertainty[0], 1000.5);
  EXPECT_EQ(r.uncertainty[1], 0.002);
}

TEST(DistantRecords, LinesWithoutAnOrbitAreRefused) {
  DistantDatRecord r;
  EXPECT_FALSE(ReadDistantLine("", r));
  EXPECT_FALSE(ReadDistantLine("  2060 Chiron", r));
  EXPECT_FALSE(ReadDistantLine(DistantLine("0", "0.37627220"), r));
  EXPECT_FALSE(ReadDistantLine(DistantLine("13.7", "1.2"), r));
  std::string badDate = DistantLine("13.71132262", "0.37627220");
  badDate.replace(106, 8, "20220231");
  EXPECT_FALSE(ReadDistantLine(badDate, r));
}

TEST(ListFields, TheSeparatorStaysOutOfAField) {
  EXPECT_EQ(ListField("a;b;;c"), "a,b,,c");
  EXPECT_EQ(ListField("Ceres"), "Ceres");
}

}  // namespace
