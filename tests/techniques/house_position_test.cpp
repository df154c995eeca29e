// The house of a longitude against the current and the radix cusps, the cusp offsets, and the
// cusp texts (indexed by house number) with the Zodiacal houses on the displayed sign boundaries.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/state.h"
#include "house_chart.h"
#include "shell/formatting.h"
#include "shell/state.h"
#include "tables/tables.h"
#include "techniques/houses.h"
#include "techniques/state.h"

namespace tavix::test {
namespace {

class HousePosition : public ::testing::Test {
 protected:
  // Cusps and offsets are globals that the tests below overwrite, so each test starts again from
  // the same Placidus chart.
  void SetUp() override {
    SetChart(47.5, 123.4);
    ComputeHouses(kPlacidus);
  }
};

TEST_F(HousePosition, CuspBelongsToItsHouse) {
  EXPECT_EQ(cuspOffsets(1), 0);
  // The thirteenth offset closes the circle, giving house XII an upper bound.
  EXPECT_EQ(cuspOffsets(13), 360);
  for (int h = 1; h <= 12; ++h) {
    const double cusp = cuspTable(SlotOfHouse(h));
    EXPECT_NEAR(cuspOffsets(h), std::fmod(cusp - cuspTable(4) + 360, 360), 1e-12) << h;
    EXPECT_EQ(HouseOfLongitude(cusp), h);
    EXPECT_EQ(HouseOfLongitude(cusp - 1), h == 1 ? 12 : h - 1);
  }
  EXPECT_EQ(HouseOfLongitude(cuspTable(4) - 1e-9), 12);
}

TEST_F(HousePosition, FullTurnBelowHouseOneIsHouseOne) {
  // With house I at 0, -360 reduces to 360 (a negative whole turn), which counts as 0.
  ComputeHouses(kZodiacal);
  ASSERT_EQ(cuspTable(4), 0);
  EXPECT_EQ(HouseOfLongitude(-360), 1);
  EXPECT_EQ(HouseOfLongitude(-720), 1);
  EXPECT_EQ(HouseOfLongitude(-0.5), 12);
}

TEST_F(HousePosition, FirstOffsetBeyondDecides) {
  // Cusps out of order, as at polar latitudes: house III begins before house II.
  for (int h = 1; h <= 12; ++h) cuspTable(SlotOfHouse(h)) = 30.0 * (h - 1);
  cuspTable(SlotOfHouse(3)) = 20;
  // The cusps were written by hand, so the offsets must be rebuilt before any lookup.
  ComputeCuspOffsets();
  EXPECT_EQ(HouseOfLongitude(25), 1);
  // 31 is past both 30 and 20, and IV's 90 is the first beyond, hence III.
  EXPECT_EQ(HouseOfLongitude(31), 3);
}

TEST_F(HousePosition, RadixHousesComeFromTheSnapshot) {
  for (int s = 1; s <= 28; ++s) radixCuspTable(s) = cuspTable(s);
  for (int h = 1; h <= 13; ++h) radixCuspOffsets(h) = cuspOffsets(h);
  const double secondCusp = cuspTable(SlotOfHouse(2));
  SetChart(-20, 300);
  ComputeHouses(kEqualHouse);
  // Unless the current houses now answer differently, the next check could not tell the snapshot
  // from the live table.
  ASSERT_NE(HouseOfLongitude(secondCusp + 0.01), 2);
  EXPECT_EQ(RadixHouseOfLongitude(secondCusp + 0.01), 2);
  EXPECT_EQ(RadixHouseOfLongitude(radixCuspTable(4) - 360), 1);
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
  }
  static std::string Dms(double longitude) {
    std::string t;
    FormatZodiacDMS(longitude, t);
    return t;
  }
  static std::string Compact(int decimals, double longitude) {
    std::int32_t sign;
    std::string longText, compact;
    FormatZodiac(decimals, longitude, 0, sign, longText, compact);
    return compact;
  }
};

TEST_F(CuspTexts, IndexedByHouseNumber) {
  SetChart(47.5, 123.4);
  ComputeHouses(kPlacidus);
  FormatCusps(1);
  for (int h = 1; h <= 12; ++h) {
    const int slot = SlotOfHouse(h);
    EXPECT_EQ(cuspDmsTexts(h), Dms(cuspTable(slot))) << h;
    EXPECT_EQ(cuspTexts(h), Compact(1, cuspTable(slot))) << h;
    // Entries 17 to 28 hold a second set of twelve cusps, shifted by 16 in both the texts and the
    // table.
    EXPECT_EQ(cuspDmsTexts(16 + h), Dms(cuspTable(16 + slot))) << h;
    EXPECT_EQ(cuspTexts(16 + h), Compact(1, cuspTable(16 + slot))) << h;
  }
  EXPECT_EQ(cuspTexts(1), Compact(1, cuspTable(13)));
  EXPECT_EQ(cuspTexts(10), Compact(1, cuspTable(14)));
}

TEST_F(CuspTexts, ZodiacalCuspsOnTheDisplayedSigns) {
  SetChart(47.5, 123.4);
  // Expected texts are taken before the zodiac offset changes, so they show exact sign starts.
  const std::string capricorn = Dms(270), aries = Dms(0), compactAries = Compact(0, 0);
  ASSERT_NE(capricorn.find("Cap"), std::string::npos);
  chartConstants(14) = 335.7;  // a sidereal zodiac
  ComputeHouses(kZodiacal);
  FormatCusps(0);
  EXPECT_EQ(cuspDmsTexts(10), capricorn);
  EXPECT_EQ(cuspDmsTexts(1), aries);
  EXPECT_EQ(cuspTexts(1), compactAries);
  ComputeHouses(kEqualHouse);
  FormatCusps(0);
  EXPECT_EQ(cuspDmsTexts(1), Dms(cuspTable(4)));
  // The constant is global and SetUp does not restore it; later tests would inherit the sidereal
  // offset.
  chartConstants(14) = 0;
}

}  // namespace
}  // namespace tavix::test
