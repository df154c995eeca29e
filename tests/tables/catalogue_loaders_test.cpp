// The catalogue and series loaders on the fixture blocks: the order of the items, the discarded
// running numbers and the unit conversions.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "tables/tables.h"
#include "tests/tables/fixture_values.h"
#include "tests/tables/test_support.h"

namespace {

using namespace tavix;

constexpr double kDegree = std::numbers::pi / 180;
constexpr double kArcsecond = 4.84813681109536e-06;

class Loaders : public ::testing::Test {
 protected:
  // Loads once for the suite, since the tests only read the tables. programDirectory must be set
  // before the load, and the folder object ends with this function, so the loaders have to take
  // all they need from it here.
  static void SetUpTestSuite() {
    tables_test::TempFolder folder;
    tables_test::WriteRequiredTheoryFiles(folder);
    programDirectory = folder.Directory();
    LoadTheoryFilesAndTables();
  }
};

TEST_F(Loaders, EveryFixtureBlockIsPresent) {
  for (int b = 0; b < dataBlockCount; ++b)
    EXPECT_EQ(DataBlockItems(static_cast<DataBlock>(b)), dataBlockLayout[b].items)
        << dataBlockLayout[b].name;
  // The generated blocks come to 79683 items, among them 560 * 5 + 883 * 16 = 16928 for the lunar
  // series and 4 * 1461 * 6 = 35064 for the minor planets; the other 2168 are the rest of the
  // stream.
  EXPECT_EQ(DataItemCount(), 81851);
  RestoreData(DataBlock::DeepSpace);
  EXPECT_EQ(ReadDataText(), "deep space object 1");
}

TEST_F(Loaders, DegreeSymbolsSetBySet) {
  // The block holds one whole set after another while the table's first index is the degree. A
  // loader with its loops swapped would put "set 1 degree 2" at (1, 2).
  for (int s = 1; s <= 3; ++s)
    for (int d = 1; d <= 360; ++d)
      ASSERT_EQ(degreeSymbolTexts(d, s),
                " set " + std::to_string(s) + " degree " + std::to_string(d) + " ")
          << s << " " << d;
}

TEST_F(Loaders, AsteroidNumbers) {
  EXPECT_EQ(asteroidNumbers(0), 0);
  // The block begins at position 3708; the positions before it hold their own number. The two run
  // apart from there on, 3708 already holding 3709.
  for (int i = 1; i <= 3707; ++i) ASSERT_EQ(asteroidNumbers(i), i);
  for (int i = 3708; i <= 17501; ++i) ASSERT_EQ(asteroidNumbers(i), fixture::AsteroidNumber(i));
  EXPECT_EQ(asteroidNumbers(3708), 3709);
  EXPECT_EQ(asteroidNumbers(17501), 337002);
}

TEST_F(Loaders, MinorPlanetElementsReorderedInMillionths) {
  // Stored e, i, argument of perihelion, node, a, M; held a, M, e, perihelion, i, node.
  const long ceres[] = {2766867, 314803421, 80726, 63052626, 10636056, 85012599};
  // Rounded, not cut, to millionths: the stored 0.08072563 is held as 80726 and 2.76686669 as
  // 2766867.
  for (int j = 0; j < 6; ++j) EXPECT_EQ(minorPlanetElements(1 + j), ceres[j]);
  // Entry j is the stored field that lands in held place j + 1, so place 1, the a, comes from
  // field 5.
  const int storedField[] = {5, 6, 1, 3, 2, 4};
  for (int b = 0; b < 4; ++b)
    for (int k = 1; k <= 1461; ++k) {
      // This record holds the literal elements checked above, not the fixture formula's values.
      if (b == 0 && k == 1) continue;
      // The table is one flat run of 1461 * 6 = 8766 numbers per block, so block 1 record 1 starts
      // at 8767.
      const int first = b * 8766 + (k - 1) * 6 + 1;
      for (int j = 0; j < 6; ++j)
        ASSERT_EQ(minorPlanetElements(first + j),
                  fixture::MinorPlanetMillionths(b, k, storedField[j]))
            << "block " << b << " record " << k << " element " << j + 1;
    }
}

TEST_F(Loaders, StarCatalogue) {
  const StarRecord& first = starCatalogue(1);
  // 0h 01m 35.7s; -77 03' 57".
  EXPECT_NEAR(first.rightAscension, (1 + 35.7 / 60) / 60, 1e-12);
  // The packed -77.0357 carries its sign over all three parts: minutes and seconds increase the
  // size of the angle instead of reducing it.
  EXPECT_NEAR(first.declination, -(77 + 3.0 / 60 + 57.0 / 3600), 1e-12);
  EXPECT_EQ(first.properMotionRa, -282.0f);
  EXPECT_EQ(first.properMotionDec, -177.0f);
  EXPECT_EQ(first.parallax, 11.0f);
  EXPECT_EQ(first.radialVelocity, 24.0f);
  EXPECT_EQ(first.magnitude, 47);
  EXPECT_EQ(std::string(first.name), "theOct               ");

  const StarRecord& sirius = starCatalogue(2);
  EXPECT_NEAR(sirius.rightAscension, 6 + 45.0 / 60 + 8.0 / 3600, 1e-12);
  EXPECT_NEAR(sirius.declination, -(16 + 42.0 / 60 + 58.0 / 3600), 1e-12);
  // The expected value is the nearest single-precision number; the double -546.01 differs from it
  // and would not compare equal.
  EXPECT_EQ(sirius.properMotionRa, -546.01f);
  EXPECT_EQ(sirius.parallax, 379.21f);
  EXPECT_EQ(sirius.radialVelocity, -5.5f);
  EXPECT_EQ(sirius.magnitude, -14);
  EXPECT_EQ(std::string(sirius.name), "alfCMa Sirius        ");  // trimmed, then padded

  EXPECT_EQ(std::string(starCatalogue(3).name), "alfCen Rigil Kentauru");  // cut to 21
  EXPECT_NEAR(starCatalogue(3).declination, -(60 + 50.0 / 60 + 6.0 / 3600), 1e-12);

  // Minutes of 57 stored as .57: the packed fraction does not lose a minute.
  const StarRecord& s90 = starCatalogue(90);
  // Star 90 is stored as -0.57. Its whole degrees are 0, so the sign cannot be taken from them as
  // an integer and must still reach the minutes.
  EXPECT_NEAR(s90.declination, -(57.0 / 60), 1e-12);
  EXPECT_NEAR(s90.rightAscension, 18.5, 1e-12);
  for (int s = 4; s <= 1077; ++s) {
    const std::string name = "star" + std::to_string(s);
    ASSERT_EQ(std::string(starCatalogue(s).name), name + std::string(21 - name.size(), ' '));
    ASSERT_EQ(starCatalogue(s).magnitude, s % 60);
  }

  // The last record has values of its own, so an item too many or too few in an earlier record
  // would show here as a shift.
  const StarRecord& last = starCatalogue(1078);
  EXPECT_NEAR(last.rightAscension, 23 + 59.0 / 60 + 59.9 / 3600, 1e-12);
  EXPECT_NEAR(last.declination, 89 + 59.0 / 60 + 59.0 / 3600, 1e-12);
}

TEST_F(Loaders, ConstellationBoundariesInDegrees) {
  // Right ascensions are stored in hours and held in degrees, 15 to the hour: row 2's 8.0 and 14.5
  // become 120 and 217.5. Declinations are stored in degrees already.
  const struct {
    int row;
    double raLow, raHigh, decLow;
    const char* abbrev;
  } rows[] = {
      {1, 0, 360, 88, "UMi"},
      {2, 120, 217.5, 86.5, "Ser"},  // cut to three characters
      {3, 315, 345, 86.1667, "Ps "}, // padded to three
      {357, 0, 360, -90, "Oct"},
  };
  for (const auto& r : rows) {
    const ConstellationBoundary& b = constellationBoundaries(r.row);
    EXPECT_EQ(b.raLow, r.raLow) << r.row;
    EXPECT_EQ(b.raHigh, r.raHigh) << r.row;
    EXPECT_EQ(b.decLow, r.decLow) << r.row;
    EXPECT_EQ(std::string(b.abbrev), r.abbrev) << r.row;
  }
  EXPECT_EQ(std::string(constellationBoundaries(4).abbrev), "C4 ");
  EXPECT_EQ(constellationBoundaries(4).decLow, 83.5);
}

TEST_F(Loaders, LunarSeriesWithoutRunningNumbers) {
  const double main1[] = {0, 0, 1, 0, 22639.55};
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(lunarMainTerms(1, j), main1[j - 1]);
  for (int r = 2; r <= 560; ++r)
    for (int j = 1; j <= 5; ++j) ASSERT_EQ(lunarMainTerms(r, j), fixture::LunarMain(r, j));
  // Each row of this second group is stored as 16 items, a running number and the 15 columns. If
  // the number were kept, column 1 of row 1 would be 1 instead of 0.
  const double extra1[] = {0, 0, 1, 0, 0, -18, 16, 0, 0, 0, 0, 0, 0,
                           -12.74921554086, 6.368794709728};
  for (int j = 1; j <= 15; ++j) EXPECT_DOUBLE_EQ(lunarExtraTerms(1, j), extra1[j - 1]);
  for (int r = 2; r <= 883; ++r)
    for (int j = 1; j <= 15; ++j) ASSERT_EQ(lunarExtraTerms(r, j), fixture::LunarExtra(r, j));
}

TEST_F(Loaders, DeltaTAndNutation) {
  for (int i = 1; i <= 400; ++i) ASSERT_EQ(deltaTTable(i), fixture::DeltaT(i));
  // The same formula wrote the file, so the loop cannot notice a change in it; these literal ends
  // can.
  EXPECT_EQ(deltaTTable(1), 12400);
  EXPECT_EQ(deltaTTable(400), 7000);
  const int row1[] = {0, 0, 0, 0, 1, -172064161, -174666, 33386, 92052331, 9086, 15377};
  for (int j = 1; j <= 11; ++j) EXPECT_EQ(nutationTerms(1, j), row1[j - 1]);
  for (int r = 2; r <= 77; ++r)
    for (int j = 1; j <= 11; ++j) ASSERT_EQ(nutationTerms(r, j), fixture::Nutation(r, j));
}

TEST_F(Loaders, MeanElementsInRadians) {
  EXPECT_EQ(meanElementPolys(2, 1, 2), 1.0000010178);
  for (int e = 1; e <= 6; ++e)
    for (int p = 2; p <= 9; ++p)
      for (int c = 2; c <= 8; ++c) {
        if (e == 1 && p == 2 && c == 2) continue;
        const double stored = static_cast<double>(fixture::MeanElement(p, e, c));
        const bool angle = e == 2 || e == 4 || e == 5 || e == 6;
        // For an angle, coefficient 2 is stored in degrees and the later ones in arcseconds.
        // Elements 1 and 3 are not angles and stay as stored.
        const double expected = !angle ? stored : stored * (c == 2 ? kDegree : kArcsecond);
        ASSERT_DOUBLE_EQ(meanElementPolys(p, e, c), expected) << p << " " << e << " " << c;
      }
  EXPECT_EQ(meanElementPolys(2, 1, 1), 0.0);  // the value at the instant, not read
  EXPECT_EQ(meanElementPolys(2, 1, 9), 0.0);
}

TEST_F(Loaders, PeriodicTerms) {
  const int multA1[] = {16002, 21863, 32004, 10931, 14529, 16368, 15318, 32794, 0};
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(perturbMultA(1, k), multA1[k - 1]);
  for (int r = 1; r <= 8; ++r) {
    for (int k = 1; k <= 9; ++k) {
      // Row 1 of this table holds the literals checked above. The formula's first argument numbers
      // the six tables in the order they are stored.
      if (r > 1) {
        EXPECT_EQ(perturbMultA(r, k), fixture::PeriodicTerm(0, r, k));
      }
      EXPECT_DOUBLE_EQ(perturbCosA(r, k), fixture::PeriodicTerm(1, r, k) * 1e-07);
      EXPECT_DOUBLE_EQ(perturbSinA(r, k), fixture::PeriodicTerm(2, r, k) * 1e-07);
    }
    for (int k = 1; k <= 10; ++k) {
      EXPECT_EQ(perturbMultL(r, k), fixture::PeriodicTerm(3, r, k));
      EXPECT_DOUBLE_EQ(perturbCosL(r, k), fixture::PeriodicTerm(4, r, k) * 1e-07);
      EXPECT_DOUBLE_EQ(perturbSinL(r, k), fixture::PeriodicTerm(5, r, k) * 1e-07);
    }
  }
}

TEST_F(Loaders, LunarRateTermsInRadians) {
  EXPECT_DOUBLE_EQ(lunarRateTerms(1, 1), -1.4979 * kDegree);
  EXPECT_DOUBLE_EQ(lunarRateTerms(1, 3), -75869.8120 * kDegree);
  EXPECT_DOUBLE_EQ(lunarRateTerms(1, 4), 35.458 * kDegree * 0.0001);
  EXPECT_DOUBLE_EQ(lunarRateTerms(1, 5), 4.231 * kDegree * 1e-06);
  EXPECT_DOUBLE_EQ(lunarRateTerms(1, 6), -2.001 * kDegree * 1e-08);
  // Columns 4 to 6 carry a power of ten besides the degree conversion. The comparison allows a few
  // units in the last place, so the order of the multiplications does not matter.
  const double scale[] = {1, 1, 1, 0.0001, 1e-06, 1e-08};
  for (int k = 2; k <= 80; ++k)
    for (int j = 1; j <= 6; ++j)
      ASSERT_DOUBLE_EQ(lunarRateTerms(k, j), fixture::LunarRate(k, j) * kDegree * scale[j - 1]);
}

}  // namespace
