// The whole chart: the bodies it computes, the tables it clears, and the radix listing.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/chart.h"
#include "engine/state.h"
#include "shell/state.h"
#include "tables/tables.h"
#include "techniques/state.h"
#include "tests/engine/engine_test_support.h"

namespace {

using namespace tavix;

class Chart : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_test::ResetEngineState();
    centaursFlag = false;
    dayNumber = 729000.3;  // 1996
    chartSite(4) = 40.42;
    chartSite(6) = 3.7;
  }
  void TearDown() override { chartKind = 0; }
};

TEST_F(Chart, RadixListingOrdersTheRowsByDegreeInTheSign) {
  const struct {
    int nodeMode, apogeeMode;
    bool mercurySelected;
  } cases[] = {{1, 1, true}, {0, 2, false}, {2, 0, true}, {0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nodeMode << c.apogeeMode << c.mercurySelected);
    lunarNodeMode = c.nodeMode;
    lunarApogeeMode = c.apogeeMode;
    bodySelected.ClearAll();
    for (int b : {1, 5, 6, 7}) bodySelected.Set(b);
    if (c.mercurySelected) bodySelected.Set(3);
    chartKind = 1;
    textBuffer.clear();
    ComputeChart(2, bodyCount);
    std::set<int> listed;
    for (int i = 1; i <= listCount; ++i) {
      listed.insert(listOrder(i));
      if (i > 1) {
        EXPECT_LE(listKeys(i - 1), listKeys(i));
      }
      // The key is the position within the sign.
      const double inSign = std::fmod(positionTable(listOrder(i), 1) + chartConstants(14) + 3600, 30.0);
      EXPECT_NEAR(listKeys(i), std::lround(inSign / 30.0 * 300000.0), 1.0) << listOrder(i);
    }
    // The Sun and Mercury always; the selected bodies; the points whose mode is not 0; the
    // three angles.
    std::set<int> expected = {1, 2, 3, 5, 6, 7, 100, 101, 102};
    if (c.nodeMode) expected.insert(98);
    if (c.apogeeMode) expected.insert(99);
    EXPECT_EQ(listed, expected);
    // One printed row per entry after the heading line.
    int rows = 0;
    for (std::size_t at = textBuffer.find("  =  "); at != std::string::npos;
         at = textBuffer.find("  =  ", at + 1))
      ++rows;
    EXPECT_EQ(rows, listCount);
  }
}

TEST_F(Chart, TablesOfTheChartInstant) {
  chartKind = 0;
  positionTable(50, 1) = 77;
  elementsTable(50, 1) = 77;
  ComputeChart(2, bodyCount);
  // Rows of bodies not computed are cleared; the Sun, the Moon and Mercury..Pluto are there.
  EXPECT_EQ(positionTable(50, 1), 0);
  EXPECT_EQ(elementsTable(50, 1), 0);
  for (int b = 1; b <= 10; ++b) EXPECT_GT(positionTable(b, 3), 0) << b;
  EXPECT_EQ(bodyIndex, bodyCount + 1);
  // Row 2 of the heliocentric position table describes the geocentric Sun vector: the Earth's
  // heliocentric longitude plus 180 degrees.
  EXPECT_NEAR(engine_test::AngleDiff(helioPositionTable(2, 1) + 180.0,
                                     std::atan2(-helioVectorTable(2, 2), -helioVectorTable(2, 1)) * 180 / M_PI),
              0.0, 1e-9);
  // Without GEOMETRIC the Sun's longitude is about 20" smaller (aberration).
  const double apparent = positionTable(2, 1);
  geometricFlag = true;
  ComputeChart(2, 2);
  EXPECT_NEAR((positionTable(2, 1) - apparent) * 3600, 20.5, 0.6);
  geometricFlag = false;
  // ComputeChart(2, 2): the Sun and the Moon only.
  ComputeChart(2, 2);
  EXPECT_GT(positionTable(1, 3), 0);
  EXPECT_EQ(positionTable(3, 3), 0);
}

}  // namespace
