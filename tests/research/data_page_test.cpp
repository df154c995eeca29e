// The items of the astronomical data page at their edges: the apparent time after local
// midnight, delta-T beyond a day, the shortened apsides, the reflected Part of Fortune.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chart/state.h"
#include "engine/angles.h"
#include "engine/state.h"
#include "output/formatting.h"
#include "research/astronomical_data.h"
#include "tests/graphics/graphics_fixture.h"

namespace tavix {
namespace {

class DataPage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { graphics_test::StartProgram(); }
};

TEST(ReduceHours, IntoZeroToTwentyFour) {
  const struct {
    double in, out;
  } cases[] = {{-0.15, 23.85}, {0, 0}, {23.99, 23.99}, {24, 0}, {24.5, 0.5}, {-24.25, 23.75}};
  for (const auto& c : cases) EXPECT_NEAR(ReduceHours(c.in), c.out, 1e-12) << c.in;
}

// 11 February 2001, 0h05m UT at Greenwich: local mean time 0h05m, the equation of time -14m20s,
// so the sundial reads 23h50m40s of the day before.
TEST_F(DataPage, ApparentTimeAfterMidnightWithANegativeEquation) {
  graphics_test::MakeRadix(2451951.5 + 5 / 1440.0, 51.48, 0);
  ASSERT_LT(chartConstants(kEquationOfTime), -0.2);
  const Array1<DataItem, 40> items = AstronomicalDataItems();
  EXPECT_EQ(items(17).label, "Apparent Time");
  const std::string& t = items(17).value;
  EXPECT_EQ(t.substr(0, 6), "23h50m") << t;
  // The same sum without the reduction comes out negative: "-0h09m..." is no time of day.
  std::string unreduced;
  FormatSexagesimalTenths(24, utHours + chartConstants(kEquationOfTime), 0, unreduced);
  EXPECT_EQ(unreduced.find('-'), 0u) << unreduced;
  EXPECT_EQ(items(13).value.substr(0, 6), " 0h05m") << items(13).value;
}

TEST_F(DataPage, ShortenedApsidesAndTheReflectedPartOfFortune) {
  graphics_test::MakeRadix(2447955.5 + 0.378819, 40 + 25 / 60.0, 3 + 42 / 60.0);
  const Array1<DataItem, 40> items = AstronomicalDataItems();
  // Whole degrees and the sign only: "19 Ari".
  for (int k : {28, 30}) {
    const std::string& t = items(k).value;
    ASSERT_EQ(t.size(), 6u) << t;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(t[1]))) << t;
    EXPECT_EQ(t[2], ' ') << t;
  }
  std::int32_t sign;
  std::string text, compact;
  FormatZodiac(0, Norm360(2 * cuspTable(kAscendantSlot) - cuspTable(kFortunaSlot)), 0, sign, text, compact);
  EXPECT_EQ(items(40).value, text);
  for (int k = 1; k <= 40; ++k) EXPECT_FALSE(items(k).label.empty()) << k;
}

// Beyond a day of delta-T the hours are written in full before the "h".
TEST_F(DataPage, DeltaTBeyondADay) {
  graphics_test::MakeRadix(-1500000.5, 30, 0);
  ASSERT_GT(chartConstants(kDeltaT), 1);
  const std::string t = AstronomicalDataItems()(9).value;
  const long hours = static_cast<long>(std::trunc(chartConstants(kDeltaT) * 24));
  EXPECT_EQ(t.substr(0, t.find('h')), std::to_string(hours)) << t;
}

}  // namespace
}  // namespace tavix
