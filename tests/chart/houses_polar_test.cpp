// Polar latitudes: the Placidus scan and its doubt marks, the fall-back to Alchabitius, the turned
// house circles, the bound of the Placidus iteration, and finite cusps up to the poles.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/constants.h"
#include "engine/state.h"
#include "house_chart.h"
#include "output/state.h"
#include "output/writer.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"
#include "chart/state.h"

namespace tavix::test {
namespace {


// The slots of the polar scan with their house distance from the Midheaven (units of 30 degrees)
// and their share of the ascensional difference.
struct ScanSlot {
  int slot;
  double distance;
  double share;
};
constexpr ScanSlot kScanSlots[] = {{2, 1, 1},      {3, 2, 2},      {5, 4, 2},      {6, 5, 1},
                                   {17, 0.5, 0.5}, {18, 1.5, 1.5}, {19, 2.5, 2.5}, {20, 3.5, 2.5},
                                   {21, 4.5, 1.5}, {22, 5.5, 0.5}};

bool Marked(const std::string& text) { return !text.empty() && text[0] == '*'; }

// Where the scan found exactly one crossing, the true Placidus cusp (the right ascension x with
// x - share * AD(x) / 3 = RAMC + 30 * distance) lies within one cell of the scan, L / 360 degrees of
// right ascension, of the interpolated one: the root and the interpolation share that cell.
TEST(PolarPlacidus, ScanFindsTheCuspWithinOneCell) {
  int found = 0;
  for (double lat : {67.0, 70.0, 75.0, 80.0, -70.0, -80.0}) {
    for (double r = 0; r < 360; r += 15) {
      SetChart(lat, r);
      ComputeHouses(kPlacidus);
      ASSERT_TRUE(polarLatitudeFlag);
      if (polarAmbiguityFlag) continue;
      EXPECT_EQ(houseSystem, 1);
      const double p = std::tan(kObliquity * kDeg) * std::tan(lat * kDeg);
      const double cell = std::fabs(std::asin(1 / p) / kDeg) / 360;
      for (const ScanSlot& s : kScanSlots) {
        if (cuspSolutionCount(s.slot) != 1) continue;
        ++found;
        const double target = r + 30 * s.distance;
        const auto miss = [&](double x) {
          const double a = std::clamp(p * std::sin(x * kDeg), -1.0, 1.0);
          return SignedArc(x - s.share * std::asin(a) / kDeg / 3, target);
        };
        const double x = EquatorialOfLongitude(cuspTable(s.slot)).ra;
        EXPECT_LE(miss(x - cell) * miss(x + cell), 0) << "lat " << lat << " ramc " << r << " slot " << s.slot
                                                      << ": " << miss(x - cell) << " " << miss(x + cell);
      }
    }
  }
  EXPECT_GT(found, 100);
}

// 70 N, RAMC 90: the scan; houses X, I and IV..IX and the points 4.5..9.5 are always marked, the
// scanned ones when their crossing was not unique. After the fall-back at RAMC 270 no cusp is.
TEST(PolarPlacidus, DoubtMarksDescribeThisComputation) {
  SetChart(70, 90);
  ComputeHouses(kPlacidus);
  ASSERT_TRUE(polarLatitudeFlag);
  ASSERT_FALSE(polarAmbiguityFlag);
  FormatCusps(0);
  for (int s = 1; s <= 28; ++s) {
    if (s >= 13 && s <= 16) continue;
    const int house = (s <= 12 ? s : s - 16) + 8;
    const int index = (house % 12 + 1) + (s <= 12 ? 0 : 16);
    const bool scanned = (s >= 2 && s <= 6 && s != 4) || (s >= 17 && s <= 22);
    const bool doubtful = !scanned || cuspSolutionCount(s) != 1;
    EXPECT_EQ(Marked(cuspTexts(index)), doubtful) << "slot " << s;
    EXPECT_EQ(Marked(cuspDmsTexts(index)), doubtful) << "slot " << s;
  }

  SetChart(70, 270);
  ComputeHouses(kPlacidus);
  ASSERT_TRUE(polarAmbiguityFlag);
  EXPECT_EQ(houseSystem, 4);
  FormatCusps(0);
  for (int index = 1; index <= 28; ++index) {
    if (index >= 13 && index <= 16) continue;
    EXPECT_FALSE(Marked(cuspTexts(index))) << index;
    EXPECT_FALSE(Marked(cuspDmsTexts(index))) << index;
    EXPECT_EQ(cuspSolutionCount(index), 0) << index;
  }
}

// Placidus with the Midheaven below the horizon, and Koch at any polar latitude, give the
// Alchabitius cusps for this computation; the selection stays.
TEST(PolarAmbiguity, FallsBackToAlchabitius) {
  struct Case {
    int command;
    double ramc;
  };
  for (const Case c : {Case{kPlacidus, 270}, Case{kKoch, 90}, Case{kKoch, 300}, Case{kGeodetic, 10}}) {
    SetChart(72, c.ramc, c.command == kGeodetic ? 90 : -13.4);
    ComputeHouses(c.command);
    EXPECT_EQ(houseMenuCommand, c.command);
    EXPECT_EQ(houseSystem, c.command == kGeodetic ? 15 : 4);
    const Array1<double, 28> fallen = cuspTable;
    if (c.command == kGeodetic) SetChart(72, 270);
    ComputeHouses(kAlchabitius);
    for (int s = 1; s <= 28; ++s) {
      if (s >= 13 && s <= 16) continue;
      EXPECT_NEAR(Separation(fallen(s), cuspTable(s)), 0, 1e-9) << "system " << c.command << " slot " << s;
    }
  }
}

// In the table of houses the row is only coloured: Placidus stays in force and scans.
TEST(PolarAmbiguity, TableOfHousesKeepsTheSystem) {
  SetChart(70, 270);
  houseMenuCommand = kPlacidus;
  menuCommand = kTableOfHousesCommand;
  SetColour(kLightGrey);
  ComputeAngles();
  ComputeHouseCusps();
  menuCommand = 0;
  EXPECT_EQ(houseSystem, 1);
  EXPECT_EQ(currentColour, Rgb(0, 200, 200));
  int counted = 0;
  for (const ScanSlot& s : kScanSlots) counted += cuspSolutionCount(s.slot);
  EXPECT_GT(counted, 0);
}

// The other systems keep running with their house circles turned by 180 degrees: the circle of
// house XI becomes the one 30 degrees from the lower meridian, that of house III before the turn.
TEST(PolarAmbiguity, CirclesTurnByHalfATurn) {
  for (int command : {kRegiomontanus, kCampanus}) {
    SetChart(75, 250);
    houseMenuCommand = command;
    ComputeAngles();
    ASSERT_TRUE(polarAmbiguityFlag);
    ComputeHouseCusps();
    const Array1<double, 28> turned = cuspTable;
    EXPECT_EQ(houseSystem, command - 67);
    polarAmbiguityFlag = false;
    ComputeHouseCusps();
    for (const auto& [a, b] :
         {std::pair{2, 6}, std::pair{3, 5}, std::pair{17, 22}, std::pair{18, 21}, std::pair{19, 20}}) {
      EXPECT_NEAR(Separation(turned(a), cuspTable(b)), 0, 1e-9) << "system " << command << " slot " << a;
      EXPECT_NEAR(Separation(turned(b), cuspTable(a)), 0, 1e-9) << "system " << command << " slot " << b;
    }
  }
}

// A right ascension that cannot converge (here not a number) ends the iteration.
TEST(PlacidusIteration, EndsOnAValueThatCannotConverge) {
  SetChart(50, 10);
  houseMenuCommand = kPlacidus;
  ComputeAngles();
  ramc = std::numeric_limits<double>::quiet_NaN();
  ComputeHouseCusps();
  EXPECT_TRUE(std::isnan(cuspTable(kCuspXI)));
}

// Every system gives finite cusps in 0..360 from the polar limit to the poles, and places every
// longitude in a house 1..12.
TEST(PolarLimits, FiniteCuspsUpToThePoles) {
  for (int command = kPlacidus; command <= kGeodetic; ++command) {
    for (double lat : {66.5624, 66.57, 80.0, 89.99, 90.0, -66.57, -89.99, -90.0}) {
      for (double r : {0.0, 45.0, 90.0, 180.0, 270.0, 300.0}) {
        SetChart(lat, r, command == kGeodetic ? -r : -13.4);
        ComputeHouses(command);
        for (int s = 1; s <= 28; ++s)
          EXPECT_TRUE(cuspTable(s) >= 0 && cuspTable(s) <= 360)
              << "system " << command << " lat " << lat << " ramc " << r << " slot " << s << ": "
              << cuspTable(s);
        for (double l = 0.5; l < 360; l += 29)
          EXPECT_TRUE(HouseOfLongitude(l) >= 1 && HouseOfLongitude(l) <= 12);
      }
    }
  }
}

}  // namespace
}  // namespace tavix::test
