// The listing of a chart's positions: the rows it enters, their order by degree within the sign,
// one printed row per entry.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "common/basic.h"
#include "engine/chart.h"
#include "engine/engine_client.h"
#include "engine/state.h"
#include "output/formatting.h"
#include "output/state.h"
#include "chart/chart_listing.h"
#include "chart/position_texts.h"
#include "chart/state.h"
#include "tests/support/engine_test_support.h"

namespace {

using namespace tavix;

class ChartListing : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_test::ResetEngineState();
    InstallChartListing();
    harmonicFactor = 1;
    textBoxModeFlag = true;
    lineWidth = 80;
    lineBuffer.assign(80, ' ');
    textBuffer.clear();
    centaursFlag = false;
    dayNumber = 729000.3;  // 1996
    chartSite(kSiteLatitude) = 40.42;
    chartSite(kSiteLongitude) = 3.7;
  }
  void TearDown() override {
    chartKind = kOtherChart;
    engineClient = EngineClient{};
  }
};

TEST_F(ChartListing, RadixListingOrdersTheRowsByDegreeInTheSign) {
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
    chartKind = kRadixChart;
    textBuffer.clear();
    ComputeChart(2, bodyCount);
    std::set<int> listed;
    for (int i = 1; i <= listCount; ++i) {
      listed.insert(listOrder(i));
      if (i > 1) {
        EXPECT_LE(listKeys(i - 1), listKeys(i));
      }
    }
    // The Sun and Mercury always; the selected bodies; the points whose mode is not 0; the
    // three angles.
    std::set<int> expected = {1, 2, 3, 5, 6, 7, 100, 101, 102};
    if (c.nodeMode) expected.insert(98);
    if (c.apogeeMode) expected.insert(99);
    EXPECT_EQ(listed, expected);
    // One printed row per entry after the heading line, "Name = dd,mm Sgn": the rows rise by
    // degree within the sign, and row i shows the i-th body of the list.
    std::vector<double> degrees;
    for (std::size_t at = textBuffer.find("  =  "); at != std::string::npos;
         at = textBuffer.find("  =  ", at + 1)) {
      int d = -1, m = -1;
      EXPECT_EQ(std::sscanf(textBuffer.c_str() + at + 5, "%d,%d", &d, &m), 2);
      degrees.push_back(d + m / 60.0);
    }
    ASSERT_EQ(static_cast<int>(degrees.size()), listCount);
    for (std::size_t i = 1; i < degrees.size(); ++i) EXPECT_LE(degrees[i - 1], degrees[i]) << "row " << i + 1;
    for (int i = 1; i <= listCount; ++i) {
      const double inSign = std::fmod(
          positionTable(listOrder(i), kApparentLongitude) + chartConstants(kDisplayOffset) + 3600,
          30.0);
      // Shown to the minute.
      EXPECT_NEAR(degrees[i - 1], inSign, 1.0 / 60) << "row " << i << ", body " << listOrder(i);
    }
  }
}

// The engine asks for the listing when the last body of a listed chart has no position: the
// installed listing enters the angles, sorts and prints.
TEST_F(ChartListing, ListingDueEntersTheAnglesAndPrints) {
  chartKind = kOtherChart;
  ComputeChart(2, bodyCount);
  chartKind = kRadixChart;
  listCount = 0;
  textBuffer.clear();
  ASSERT_NE(engineClient.chartListingDue, nullptr);
  engineClient.chartListingDue();
  bool angles = false;
  for (int i = 1; i <= listCount; ++i) angles = angles || listOrder(i) == 100;
  EXPECT_TRUE(angles);
  EXPECT_NE(textBuffer.find("  =  "), std::string::npos);
}

// A chart beyond the data of bodies of its selection says which, on one line after its rows,
// instead of leaving them out silently.
TEST_F(ChartListing, BodiesBeyondTheirDataAreNamedOnOneLine) {
  const struct {
    double day;
    const char* line;  // nullptr: no such line
  } cases[] = {
      {2921910.0, "    OUT OF RANGE: Sun..Pluto"},  // 31 December 7999
      {729000.3, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    bodySelected.ClearAll();
    for (int b = 1; b <= 10; ++b) bodySelected.Set(b);
    engine_test::SetInstant(c.day);
    chartKind = kRadixChart;
    textBuffer.clear();
    ComputeChart(2, 10);
    const std::size_t at = textBuffer.find("    OUT OF RANGE: ");
    if (c.line) {
      ASSERT_NE(at, std::string::npos) << textBuffer;
      EXPECT_EQ(RTrim(textBuffer.substr(at, textBuffer.find('\r', at) - at)), c.line);
      // After the rows: the Moon's row comes before it.
      EXPECT_LT(textBuffer.find("Moon"), at);
    } else {
      EXPECT_EQ(at, std::string::npos) << textBuffer;
    }
  }
}

// The texts of a body are those of the zodiac formatter with the motion label, made anew when
// any of their inputs changed (longitude, offset, motion, the sign abbreviations and labels) or
// they no longer read as made from them, and kept otherwise.
TEST_F(ChartListing, PositionTextsFollowTheirInputs) {
  const auto expect = [](int body) {
    std::int32_t sign = 0;
    std::string lng, compact;
    FormatZodiac(0, positionTable(body, kApparentLongitude), 0, sign, lng, compact);
    const std::string& label = motionLabels(motionCodeTable(body));
    EXPECT_EQ(positionTextTable(body), lng + " " + label);
    EXPECT_EQ(bodyZodiacTexts(body), compact + label);
    EXPECT_EQ(bodySignTable(body, 1), sign);
  };
  const int body = 5;
  positionTable(body, kApparentLongitude) = 100.25;
  motionCodeTable(body) = 3;
  MakePositionTexts(body);
  expect(body);
  EXPECT_EQ(positionTextTable(body).substr(0, 9), "10,15 " + signAbbrevs(4));
  MakePositionTexts(body);
  expect(body);
  positionTable(body, kApparentLongitude) = 100.27;
  MakePositionTexts(body);
  expect(body);
  motionCodeTable(body) = 1;
  MakePositionTexts(body);
  expect(body);
  chartConstants(kDisplayOffset) = 31.0;
  MakePositionTexts(body);
  expect(body);
  EXPECT_EQ(bodySignTable(body, 1), 5);
  chartConstants(kDisplayOffset) = 0;
  const std::string kept = signAbbrevs(4);
  signAbbrevs(4) = "Xyz";
  MakePositionTexts(body);
  expect(body);
  EXPECT_NE(positionTextTable(body).find("Xyz"), std::string::npos);
  signAbbrevs(4) = kept;
  MakePositionTexts(body);
  expect(body);
  const std::string label = motionLabels(1);
  motionLabels(1) = "R!";
  MakePositionTexts(body);
  expect(body);
  motionLabels(1) = label;
  MakePositionTexts(body);
  expect(body);
  // Texts written over since, to the same length or another, are made again.
  for (const char* other : {"", "99,99 Abc x", "10,16 Xyz R!"}) {
    positionTextTable(body) = other;
    MakePositionTexts(body);
    expect(body);
    bodyZodiacTexts(body) = other;
    MakePositionTexts(body);
    expect(body);
  }
}

}  // namespace
