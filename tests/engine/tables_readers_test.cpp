// The coordinate-table readers: the addressing and units of "long.fle" on a file made here,
// a missing or short file, and the ends of the "pluton.fle" table and the built-in elements.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/chart.h"
#include "common/sha256.h"
#include "engine/coordinate_tables.h"
#include "engine/frames.h"
#include "engine/planetary_series.h"
#include "engine/state.h"
#include "engine/body_count.h"
#include "tables/tables.h"
#include "tests/support/engine_test_support.h"

namespace {

using namespace tavix;
namespace fs = std::filesystem;

constexpr int kRecords = 3850;

// Radius and phase of the circular track written for a body.
double Radius(int body) { return 6.0 + 0.1 * (body - 11); }
double Angle(int body, int record) { return 0.004 * record + body; }

// A "long.fle" of bodies 11..92 on circular tracks, in a folder of its own.
class SyntheticLongFile : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_test::ResetEngineState();
    folder = fs::temp_directory_path() / ("tavix_engine_long_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    programDirectory = folder.string() + "/";
  }
  void TearDown() override {
    OpenEphemerisChannels(false);
    fs::remove_all(folder);
    programDirectory = engine_test::ProgramDirectory();
  }
  void WriteFile(long integers) {
    std::vector<std::int32_t> data(11550L * 83, 0);
    for (int body = kFirstMinorBody; body <= kLastMinorBody; ++body) {
      const double unit = (body == 34 || body == 59 || body == 61) ? 1e-6 : 1e-7;
      for (int r = 0; r < kRecords; ++r) {
        const long at = 11550L * (body - 10) + 3L * r;
        data[at] = static_cast<std::int32_t>(std::lround(Radius(body) * std::cos(Angle(body, r)) / unit));
        data[at + 1] = static_cast<std::int32_t>(std::lround(Radius(body) * std::sin(Angle(body, r)) / unit));
        data[at + 2] = static_cast<std::int32_t>(std::lround(0.01 * body / unit));
      }
    }
    std::FILE* f = std::fopen((folder / "long.fle").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(data.data(), 4, static_cast<std::size_t>(integers), f);
    std::fclose(f);
    // The file as the build would have made it: its digest in the folder's list.
    std::ofstream(folder / "digests.txt")
        << Sha256Hex(data.data(), static_cast<std::size_t>(integers) * 4) << "  long.fle\n";
  }
  fs::path folder;
};

// Day number of record r (delta-T off, so that the record time is the day number).
double RecordDay(double r) { return 1720107.5 + 200.0 * r - 1721089.0; }

TEST_F(SyntheticLongFile, RecordsAreAddressedByBodyAndTime) {
  WriteFile(11550L * 83);
  deltaTFlag = false;
  OpenEphemerisChannels(true);
  const struct {
    int body;
    double record;  // a fraction halfway between records
  } cases[] = {{11, 1000}, {34, 2000.5}, {35, 17}, {59, 3846}, {92, 3000.25}, {61, 4.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    engine_test::SetInstant(RecordDay(c.record));
    ASSERT_TRUE(ReadLongFile(c.body, 1720107.5, 5, kRecords));
    Vector3 expected;
    const double angle = 0.004 * c.record + c.body;
    expected(1) = Radius(c.body) * std::cos(angle);
    expected(2) = Radius(c.body) * std::sin(angle);
    expected(3) = 0.01 * c.body;
    ApplyFrameMatrix(8, 1, expected);
    // The six-point interpolation of a circle with 0.004 rad between records: below 1e-12 of
    // the radius; the integers round to half a unit (5e-8 AU, ten times that for 34, 59, 61).
    const double unit = (c.body == 34 || c.body == 59 || c.body == 61) ? 1e-6 : 1e-7;
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(workPosition(k), expected(k), unit) << k;
    // The velocity of the track, 0.004 rad per 200 days; the rounding of the integers adds a
    // few units per step.
    const double speed = std::sqrt(workVelocity(1) * workVelocity(1) + workVelocity(2) * workVelocity(2));
    EXPECT_NEAR(speed, Radius(c.body) * 0.004 / 200.0, 3 * unit / 200.0);
  }
  // Outside the records of a body nothing is read.
  engine_test::SetInstant(RecordDay(1.0));
  EXPECT_FALSE(ReadLongFile(11, 1720107.5, 5, kRecords));
  engine_test::SetInstant(RecordDay(3847.0));
  EXPECT_FALSE(ReadLongFile(11, 1720107.5, 5, kRecords));
}

TEST_F(SyntheticLongFile, MissingOrShortFileLeavesItsBodiesOut) {
  // No file: the bodies are unavailable and no read is attempted; the chart still lists.
  engine_test::SetInstant(735000.0);
  EXPECT_FALSE(BodyAvailable(11));
  EXPECT_FALSE(BodyAvailable(92));
  EXPECT_TRUE(BodyAvailable(10));
  EXPECT_TRUE(BodyAvailable(93));
  EXPECT_FALSE(BodyAvailable(103));
  chartKind = kRadixChart;
  {
    engine_test::RecordingClient record;
    ComputeChart(2, bodyCount);
    EXPECT_EQ(positionTable(kFirstMinorBody, kGeocentricDistance), 0);
    EXPECT_NE(positionTable(kVesta, kGeocentricDistance), 0);
    EXPECT_EQ(record.listingsDue, 0);
  }
  // A file that ends within body 92: that body, the last of a chart of 1650, has no position,
  // yet the chart's listing is still closed, once.
  WriteFile(11550L * 82 + 3000);
  gregorianFlag = true;
  dayNumber = 602000.0;  // 1648
  {
    engine_test::RecordingClient record;
    ComputeChart(2, 96);
    EXPECT_EQ(bodyCount, 92);
    EXPECT_NE(positionTable(91, kGeocentricDistance), 0);
    EXPECT_EQ(positionTable(kLastMinorBody, kGeocentricDistance), 0);
    EXPECT_EQ(record.listingsDue, 1);
    EXPECT_EQ(record.reduced.back(), 91);
  }
  chartKind = kOtherChart;
  // A range within 1701..2018 needs no file, whatever its direction; bodies up to Pluto
  // never do.
  EXPECT_TRUE(CheckLongFileRange(700000.0, 650000.0, 11));
  EXPECT_TRUE(CheckLongFileRange(100000.0, 900000.0, 10));
}

// A "long.fle" that is not the one the build made (zero-filled, the other table in its place, a
// pipe, a folder) is found when it is opened: its bodies are unavailable as for a missing file,
// instead of wrong centaurs or a hang at the first chart.
TEST_F(SyntheticLongFile, DamagedFileLeavesItsBodiesOutAsAMissingOneDoes) {
  const struct {
    const char* what;
    void (*damage)(const fs::path& folder);
  } cases[] = {
      {"zero-filled", [](const fs::path& f) {
         std::ofstream(f / "long.fle", std::ios::binary | std::ios::trunc) << std::string(11550L * 83 * 4, '\0');
       }},
      {"another table in its place", [](const fs::path& f) {
         std::ofstream(f / "long.fle", std::ios::binary | std::ios::trunc) << std::string(140208, '\x01');
       }},
      {"the digest of another file", [](const fs::path& f) {
         std::ofstream(f / "digests.txt") << std::string(64, '0') << "  long.fle\n";
       }},
      {"no digest", [](const fs::path& f) { fs::remove(f / "digests.txt"); }},
      {"a named pipe", [](const fs::path& f) {
         fs::remove(f / "long.fle");
         ASSERT_EQ(::mkfifo((f / "long.fle").c_str(), 0644), 0);
       }},
      {"a folder", [](const fs::path& f) {
         fs::remove(f / "long.fle");
         fs::create_directory(f / "long.fle");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(11550L * 83);
    deltaTFlag = false;
    engine_test::SetInstant(RecordDay(1000));
    ASSERT_TRUE(BodyAvailable(11));
    c.damage(folder);
    EXPECT_FALSE(OpenDataChannel(5));
    CloseDataChannel(5);
    EXPECT_FALSE(BodyAvailable(11));
    EXPECT_FALSE(BodyAvailable(92));
    EXPECT_TRUE(BodyAvailable(10));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
}

class OuterTables : public ::testing::Test {
 protected:
  void SetUp() override { engine_test::ResetEngineState(); }
};

TEST_F(OuterTables, PlutonTableOnlyWhereSixRecordsExist) {
  // The first and last centre records with six records around them.
  const double first = -332.5 + 160 * 1.5 - 1721089.0;  // Julian Day -92.5
  const double last = -332.5 + 160 * 17605.5 - 1721089.0;
  EXPECT_TRUE(PlutonTableCovers(first));
  EXPECT_FALSE(PlutonTableCovers(first - 0.01));
  EXPECT_TRUE(PlutonTableCovers(last - 0.01));
  EXPECT_FALSE(PlutonTableCovers(last));
  // Beyond the table's end (May 2999) Pluto is unavailable and Jupiter comes from the series.
  deltaTFlag = true;
  for (double offset : {-3.0, 3.0}) {
    engine_test::SetInstant(1095458.5 + offset);
    const bool table = PlutonTableCovers(dayNumber + chartConstants(kDeltaT));
    EXPECT_EQ(table, offset < 0);
    EXPECT_EQ(BodyAvailable(10), table);
    int jupiter = 6;
    ComputeBody(jupiter);
    EXPECT_NE(positionTable(kJupiter, kGeocentricDistance), 0);
  }
  // Where both exist, the series and the table agree: VSOP87 keeps Jupiter within a few
  // arcseconds (heliocentric) a millennium from J2000.
  engine_test::SetInstant(1095458.5 - 3.0);
  ASSERT_TRUE(ReadPlutonTable(6));
  const Vector3 table = workPosition;
  Vector3 series, velocity;
  EvaluateVsop87(6, series, velocity);
  double dot = 0, a = 0, b = 0;
  for (int c = 1; c <= 3; ++c) {
    dot += table(c) * series(c);
    a += table(c) * table(c);
    b += series(c) * series(c);
  }
  const double angle = std::acos(std::min(1.0, dot / std::sqrt(a * b))) * 180 / M_PI * 3600;
  std::printf("[ report ] Jupiter in 2999, table against series: %.2f\"\n", angle);
  EXPECT_LT(angle, 10.0);
}

TEST_F(OuterTables, CeresMeanAnomalyIsContinuousAcrossZero) {
  deltaTFlag = false;
  // Find a record pair of Ceres whose mean anomaly wraps through 360 degrees.
  int wrap = 0;
  for (int k = 10; k < 1400 && wrap == 0; ++k)
    if (minorPlanetElements(6 * k + 2) < minorPlanetElements(6 * (k - 1) + 2)) wrap = k;
  ASSERT_GT(wrap, 0);
  double previous = 0;
  for (int step = -8; step <= 8; ++step) {
    engine_test::SetInstant(620883.5 + 80.0 * (wrap - 1) + 10.0 * step);
    ASSERT_TRUE(ReadBuiltinElements(1));
    const double M = elementsTable(kWorkBody, 2);
    if (step > -8) {
      // Ceres moves 0.214 degrees a day: 2.14 degrees in 10 days.
      EXPECT_NEAR(engine_test::AngleDiff(M, previous), 2.14, 0.05) << step;
    }
    previous = M;
  }
}

}  // namespace
