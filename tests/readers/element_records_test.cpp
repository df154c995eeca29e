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

// Stray bytes in a field, or a hole of zero bytes anywhere in the line, make a damaged record:
// refused, not read up to the first stray byte (which gave Chiron an eccentricity of 0.8).
TEST(DistantRecords, DamagedFieldsAreRefused) {
  const std::string good = DistantLine("13.71132262", "0.37627220");
  const struct {
    int column;  // counted from 1
    std::string bytes;
  } cases[] = {
      {162, std::string(7, '\0')},     // the eccentricity 0.8 then zero bytes
      {175, std::string("\0\0", 2)},   // inside the semi-major axis
      {120, std::string("\0", 1)},     // inside the mean anomaly
      {108, std::string("x")},         // inside the epoch
      {138, std::string("1.5 2")},     // two numbers in the node's columns
      {12, std::string("\0\0\0", 3)},  // inside the name
  };
  DistantDatRecord r;
  for (const auto& c : cases) {
    std::string line = good;
    line.replace(static_cast<std::size_t>(c.column - 1), c.bytes.size(), c.bytes);
    EXPECT_FALSE(ReadDistantLine(line, r)) << c.column;
  }
  // A hole that starts after the columns read, in place of the line end: the record's fields
  // are whole, but the line runs on into the records the hole wrote over.
  EXPECT_FALSE(ReadDistantLine(good + std::string(300, '\0') + good, r));
  ASSERT_TRUE(ReadDistantLine(good, r));
}

// Numbers that no orbit about the Sun has, and figures of no size, are refused like a line
// without an orbit.
TEST(DistantRecords, ValuesOutsideAnyOrbitAreRefused) {
  const struct {
    int first, last;  // columns, counted from 1
    const char* value;
  } cases[] = {
      {138, 147, "1e26"},         // node
      {116, 125, "-1e26"},        // mean anomaly
      {127, 136, "720.5"},        // argument of perihelion
      {148, 157, "190.0"},        // inclination beyond 180
      {148, 157, "-1.0"},         // negative inclination
      {169, 181, "-13.7113226"},  // negative semi-major axis
      {169, 181, "1e30"},         // far beyond a parsec
      {169, 181, "0.001"},        // perihelion inside the Sun
      {43, 47, "1e26"},           // absolute magnitude
      {43, 47, "-99"},
  };
  const std::string good = DistantLine("13.71132262", "0.37627220");
  DistantDatRecord r;
  for (const auto& c : cases) {
    std::string line = good;
    const std::string field(static_cast<std::size_t>(c.last - c.first + 1), ' ');
    line.replace(static_cast<std::size_t>(c.first - 1), field.size(), field);
    const std::string v = c.value;
    line.replace(static_cast<std::size_t>(c.last) - v.size(), v.size(), v);
    EXPECT_FALSE(ReadDistantLine(line, r)) << c.first << " " << c.value;
  }
  // The uncertainty figures: negative, or more than the whole circle.
  for (const char* u : {"  -12.0", "1.3e+07"}) {
    std::string line = good + std::string(60, ' ');
    line.replace(191, 7, u);
    EXPECT_FALSE(ReadDistantLine(line, r)) << u;
  }
  // The edges that still are orbits: a parsec, a perihelion just outside the Sun, angles of a
  // whole circle, an inclination of 180.
  const struct {
    const char* a;
    const char* e;
  } edges[] = {{"206264.0", "0.5"}, {"0.0094", "0.5"}};
  for (const auto& edge : edges)
    EXPECT_TRUE(ReadDistantLine(DistantLine(edge.a, edge.e), r)) << edge.a;
  std::string turned = good;
  turned.replace(115, 10, "-360.00000");
  turned.replace(147, 10, "180.000000");
  EXPECT_TRUE(ReadDistantLine(turned, r));
}

TEST(NamedRecords, ValuesOutsideAnyOrbitAreRefused) {
  const char* lines[] = {
      "\"8\",\"Flora\",2459800.5,1,2,1e26,4,0.15,2.2",
      "\"8\",\"Flora\",2459800.5,1,2,3,200,0.15,2.2",
      "\"8\",\"Flora\",2459800.5,1,2,3,4,0.15,1e9",
      "\"8\",\"Flora\",2459800.5,1e20,2,3,4,0.15,2.2",
      "\"8\",\"Flora\",2459800.5,1,2,3,4,0.999,2.2",
  };
  NamedDatRecord r;
  for (const char* line : lines) EXPECT_FALSE(ReadNamedRecord(line, r)) << line;
  EXPECT_TRUE(ReadNamedRecord("\"8\",\"Flora\",2459800.5,1,2,3,4,0.15,2.2", r));
}

// A refused line counts as the records it took the place of: one, or, for a line that runs
// through a hole of zero bytes, as many as the hole and the line's two ends cover.
TEST(SkippedRecords, AHoleCountsTheRecordsItRemoved) {
  const std::string record = DistantLine("13.71132262", "0.37627220");
  const double recordBytes = static_cast<double>(record.size()) + 1;
  std::string file;
  for (int k = 0; k < 60; ++k) file += record + "\n";
  const struct {
    std::size_t at, length;
  } holes[] = {{0, 4096}, {100, 4096}, {181, 4096}, {5000, 182}, {3 * 182 + 10, 20}};
  for (const auto& hole : holes) {
    std::string damaged = file;
    damaged.replace(hole.at, hole.length, std::string(hole.length, '\0'));
    // The records the hole touched, whose bytes now run as one line.
    const std::size_t firstRecord = hole.at / 182, lastRecord = (hole.at + hole.length - 1) / 182;
    const std::size_t start = firstRecord * 182;
    const std::string line = damaged.substr(start, damaged.find('\n', start) - start);
    EXPECT_EQ(RecordsHeld(line, recordBytes), static_cast<int>(lastRecord - firstRecord + 1))
        << hole.at;
  }
  EXPECT_EQ(RecordsHeld("  2060 Chiron", recordBytes), 1);
  EXPECT_EQ(RecordsHeld(record + "x", recordBytes), 1);
  // Nothing read to measure a record by: each line counts once.
  EXPECT_EQ(RecordsHeld(std::string(4096, '\0'), 0), 1);
}

TEST(ListFields, TheSeparatorStaysOutOfAField) {
  EXPECT_EQ(ListField("a;b;;c"), "a,b,,c");
  EXPECT_EQ(ListField("Ceres"), "Ceres");
}

}  // namespace
