// The house of a longitude against the current and the radix cusps, the cusp offsets, and the
// cusp texts (indexed by house number) with the Zodiacal houses on the displayed sign boundaries.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/state.h"
#include "house_chart.h"
#include "output/formatting.h"
#include "output/state.h"
#include "tables/tables.h"
#include "chart/houses.h"
#include "chart/state.h"

namespace tavix::test {
namespace {

class HousePosition : public ::testing::Test {
 protected:
  void SetUp() override {
    SetChart(47.5, 123.4);
    ComputeHouses(kPlacidus);
  }
};

TEST_F(HousePosition, CuspBelongsToItsHouse) {
  EXPECT_EQ(cuspOffsets(1), 0);
  EXPECT_EQ(cuspOffsets(13), 360);
  // The offsets are the arcs from house I along the signs to each cusp: those of the Swiss
  // Ephemeris cusps of the same sphere, within the Placidus tolerance of the reference test.
  const SweHouses ref = SweHousesArmc(123.4, 47.5, 'P');
  for (int h = 1; h <= 12; ++h) {
    const double cusp = cuspTable(SlotOfHouse(h));
    const double arc = ref.cusps[h] - ref.cusps[1];
    EXPECT_NEAR(cuspOffsets(h), arc < 0 ? arc + 360 : arc, 0.001) << h;
    EXPECT_EQ(HouseOfLongitude(cusp), h);
    EXPECT_EQ(HouseOfLongitude(cusp - 1), h == 1 ? 12 : h - 1);
  }
  EXPECT_EQ(HouseOfLongitude(cuspTable(kCuspI) - 1e-9), 12);
}

TEST_F(HousePosition, FullTurnBelowHouseOneIsHouseOne) {
  // With house I at 0, -360 reduces to 360 (a negative whole turn), which counts as 0.
  ComputeHouses(kZodiacal);
  ASSERT_EQ(cuspTable(kCuspI), 0);
  EXPECT_EQ(HouseOfLongitude(-360), 1);
  EXPECT_EQ(HouseOfLongitude(-720), 1);
  EXPECT_EQ(HouseOfLongitude(-0.5), 12);
}

TEST_F(HousePosition, FirstOffsetBeyondDecides) {
  // Cusps out of order, as at polar latitudes: house III begins before house II.
  for (int h = 1; h <= 12; ++h) cuspTable(SlotOfHouse(h)) = 30.0 * (h - 1);
  cuspTable(SlotOfHouse(3)) = 20;
  ComputeCuspOffsets();
  EXPECT_EQ(HouseOfLongitude(25), 1);
  EXPECT_EQ(HouseOfLongitude(31), 3);
}

TEST_F(HousePosition, RadixHousesComeFromTheSnapshot) {
  for (int s = 1; s <= 28; ++s) radixCuspTable(s) = cuspTable(s);
  for (int h = 1; h <= 13; ++h) radixCuspOffsets(h) = cuspOffsets(h);
  const double secondCusp = cuspTable(SlotOfHouse(2));
  SetChart(-20, 300);
  ComputeHouses(kEqualHouse);
  ASSERT_NE(HouseOfLongitude(secondCusp + 0.01), 2);
  EXPECT_EQ(RadixHouseOfLongitude(secondCusp + 0.01), 2);
  EXPECT_EQ(RadixHouseOfLongitude(radixCuspTable(kCuspI) - 360), 1);
}

class CuspTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* signs[] = {"",    "Ari", "Tau", "Gem", "Can", "Leo", "Vir",
                           "Lib", "Sco", "Sag", "Cap", "Aqu", "Pis"};
    for (int s = 1; s <= 12; ++s) {
      signAbbrevs(s) = signs[s];
      signGlyphs(s) = std::string(1, static_cast<char>(144 + s));
    }
    degreeSign = "\xf8";
  }
  void TearDown() override { degreeSign.clear(); }
  // The longitude a text of degrees, minutes and seconds in a sign stands for, read here.
  static double Read(const std::string& text) {
    static const std::string order = "AriTauGemCanLeoVirLibScoSagCapAquPis";
    int d = 0, m = 0, sec = 0;
    char sign[4] = {};
    EXPECT_EQ(std::sscanf(text.c_str(), "%d\xf8%d'%d\" %3s", &d, &m, &sec, sign), 4) << text;
    return static_cast<double>(order.find(sign) / 3 * 30) + d + m / 60.0 + sec / 3600.0;
  }
};

TEST_F(CuspTexts, IndexedByHouseNumber) {
  SetChart(47.5, 123.4);
  ComputeHouses(kPlacidus);
  FormatCusps(1);
  // The texts a reader of the house listing sees for the Placidus houses of this sphere (the
  // Swiss Ephemeris cusps, rounded up from a ten-thousandth of a degree as the listing rounds).
  const struct {
    const char *dms, *compact;
  } expected[] = {{" 24\xf8" "38'31\" Lib", "24Li38.5"}, {" 21\xf8" "47'28\" Sco", "21Sc47.5"},
                  {" 24\xf8" "31'55\" Sag", "24Sa31.9"}, {"  1\xf8" "10'23\" Aqu", " 1Aq10.4"},
                  {"  5\xf8" "07'38\" Pis", " 5Pi07.6"}, {"  2\xf8" "49'02\" Ari", " 2Ar49.0"},
                  {" 24\xf8" "38'31\" Ari", "24Ar38.5"}, {" 21\xf8" "47'28\" Tau", "21Ta47.5"},
                  {" 24\xf8" "31'55\" Gem", "24Ge31.9"}, {"  1\xf8" "10'23\" Leo", " 1Le10.4"},
                  {"  5\xf8" "07'38\" Vir", " 5Vi07.6"}, {"  2\xf8" "49'02\" Lib", " 2Li49.0"}};
  for (int h = 1; h <= 12; ++h) {
    EXPECT_EQ(cuspDmsTexts(h), expected[h - 1].dms) << h;
    EXPECT_EQ(cuspTexts(h), expected[h - 1].compact) << h;
    // The mid-house point after house h: its text reads back as its longitude (the listing adds
    // 0.36" before it cuts the seconds).
    const double mid = cuspTable(16 + SlotOfHouse(h));
    EXPECT_NEAR(Separation(Read(cuspDmsTexts(16 + h)), mid + 0.0001), 0, 1.0 / 3600) << h;
  }
  // Capricorn's compact form is "Cp".
  SetChart(0, 270);
  ComputeHouses(kZodiacal);
  FormatCusps(1);
  EXPECT_EQ(cuspTexts(10), " 0Cp00.0");
  EXPECT_EQ(cuspDmsTexts(10), "  0\xf8" "00'00\" Cap");
}

TEST_F(CuspTexts, ZodiacalCuspsOnTheDisplayedSigns) {
  SetChart(47.5, 123.4);
  chartConstants(kDisplayOffset) = 335.7;  // a sidereal zodiac
  ComputeHouses(kZodiacal);
  FormatCusps(0);
  EXPECT_EQ(cuspDmsTexts(10), "  0\xf8" "00'00\" Cap");
  EXPECT_EQ(cuspDmsTexts(1), "  0\xf8" "00'00\" Ari");
  EXPECT_EQ(cuspTexts(1), " 0\x91" "00");  // the glyph of Aries between degrees and minutes
  // Other systems show their cusps in the displayed zodiac: the Ascendant plus the offset.
  ComputeHouses(kEqualHouse);
  FormatCusps(0);
  EXPECT_NEAR(Separation(Read(cuspDmsTexts(1)), cuspTable(kCuspI) + 335.7 + 0.0001), 0, 1.0 / 3600);
  chartConstants(kDisplayOffset) = 0;
}

}  // namespace
}  // namespace tavix::test
