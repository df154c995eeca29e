// Each graphic command run as the menu runs it, its pauses answered by the script: the options
// and tables a graphic changes are as they were when it returns, and what it drew is what its
// command draws.
#include <gtest/gtest.h>

#include <cmath>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/constants.h"
#include "engine/state.h"
#include "graphics/chart_screen.h"
#include "graphics/natal_wheel.h"
#include "graphics/oktotopos_wheels.h"
#include "graphics/sky_views.h"
#include "graphics_fixture.h"
#include "interaction/chart_state.h"
#include "output/formatting.h"
#include "shell/commands.h"
#include "output/main_window.h"
#include "shell/menu.h"
#include "output/state.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/state.h"

namespace tavix::graphics_test {
namespace {

using Op = platform::DrawCall::Op;

struct Snapshot {
  std::int32_t bodyCount, houseMenuCommand, houseSystem, skyViewOffsetY;
  bool unequal, flags[6];
  double zodiacOffset;
  Array1<double, 28> cusps;
  Array1<double, 13> offsets;
  Array1<std::string, 28> texts;

  static Snapshot Take() {
    return {tavix::bodyCount,
            tavix::houseMenuCommand,
            tavix::houseSystem,
            tavix::skyViewOffsetY,
            unequalFlag,
            {radixAnglesFlag, doubleWheelFlag, innerWheelFlag, mundaneWheelFlag, azimuthWheelFlag,
             obliqueWheelFlag},
            chartConstants(kDisplayOffset),
            cuspTable,
            cuspOffsets,
            cuspTexts};
  }
  void ExpectSame(const Snapshot& o) const {
    EXPECT_EQ(bodyCount, o.bodyCount);
    EXPECT_EQ(houseMenuCommand, o.houseMenuCommand);
    EXPECT_EQ(houseSystem, o.houseSystem);
    EXPECT_EQ(skyViewOffsetY, o.skyViewOffsetY);
    EXPECT_EQ(unequal, o.unequal);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(flags[i], o.flags[i]) << "wheel flag " << i;
    EXPECT_EQ(zodiacOffset, o.zodiacOffset);
    for (int s = 1; s <= 28; ++s) EXPECT_NEAR(cusps(s), o.cusps(s), 1e-9) << "cusp slot " << s;
    for (int h = 1; h <= 13; ++h) EXPECT_NEAR(offsets(h), o.offsets(h), 1e-9) << "offset " << h;
    for (int h = 1; h <= 12; ++h) EXPECT_EQ(texts(h), o.texts(h)) << "cusp text " << h;
  }
};

class GraphicCommands : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartProgram(); }
  void SetUp() override { MakeMadridRadix(); }
};

TEST_F(GraphicCommands, EachCommandLeavesTheStateAsItFoundIt) {
  struct Option {
    const char* what;
    bool unequal;
    int houses;
    bool centaurs, named;
  } options[] = {{"default", false, 68, false, false},
                 {"UNEQUAL, Koch", true, 74, false, false},
                 {"Zodiacal", false, 81, false, false},
                 {"CENTAURS", false, 68, true, false},
                 {"CENTAURS and NAMED", true, 69, true, true}};
  for (const Option& o : options) {
    unequalFlag = o.unequal;
    houseMenuCommand = o.houses;
    centaursFlag = o.centaurs;
    namedOnlyFlag = o.named;
    bodyCount = o.centaurs ? (o.named ? 45 : 96) : 10;
    MoveCurrentChart(kMadridRadixJd);  // the chart of these options is the radix again
    for (int command : {52, 53, 54, 55, 56}) {
      SCOPED_TRACE(std::string(o.what) + ", command " + std::to_string(command));
      const Snapshot before = Snapshot::Take();
      Recording rec;
      RunGraphicCommand(command);
      Snapshot::Take().ExpectSame(before);
      EXPECT_FALSE(rec.Calls().empty());
      whiteBackgroundFlag = false;
    }
  }
}

// A sidereal chart 30 years after its radix: the two display offsets differ by the precession
// between them (0.42 degree), and a double wheel, which draws its inner wheel with the radix's,
// gives each back where it was.
TEST_F(GraphicCommands, DoubleWheelOfASiderealChartKeepsBothOffsets) {
  siderealFlag = true;
  MoveCurrentChart(kMadridRadixJd);
  StoreRadix(false);
  MoveCurrentChart(kMadridRadixJd + 30 * 365.25);
  const double transit = chartConstants(kDisplayOffset), radix = radixZodiacOffset;
  ASSERT_GT(std::fabs(AngleDiff(transit, radix)), 0.3);
  Recording rec;
  RunGraphicCommand(52);
  EXPECT_EQ(chartConstants(kDisplayOffset), transit);
  EXPECT_EQ(radixZodiacOffset, radix);
  EXPECT_FALSE(rec.Calls().empty());
  siderealFlag = false;
}

TEST_F(GraphicCommands, NoQuestionWithoutATransit) {
  // The radix on screen, then no chart at all: a single wheel labelled "RADIX", nothing asked.
  const int asked = LogCount(kWheelQuestion);
  for (bool cleared : {false, true}) {
    chartClearedFlag = cleared;
    Recording rec;
    RunGraphicCommand(52);
    EXPECT_EQ(rec.Texts("RADIX").size(), 1u) << cleared;
    EXPECT_EQ(rec.Texts(bodyGlyphs(kSun)).size(), 1u) << cleared;
  }
  EXPECT_EQ(LogCount(kWheelQuestion), asked);
  // The solar quotidian's wheel.
  chartClearedFlag = false;
  Recording rec;
  menuCommand = kSolarReturnCommand;
  graphicFlag = true;
  NatalChartWheel();
  EXPECT_EQ(rec.Texts("PSSR").size(), 1u);
}

TEST_F(GraphicCommands, SecondWheelOfACentaurChartDrawsTheSameBodies) {
  // F7 draws bodies 1..10; the chart's count comes back for the next wheel (not 53).
  centaursFlag = true;
  bodyCount = 96;
  for (int b = 1; b <= kMidheavenBody; ++b) bodySelected.Set(b);
  MoveCurrentChart(kMadridRadixJd);
  HandleFunctionKey(0x41);  // F7
  EXPECT_EQ(bodyCount, 96);
  Recording rec;
  RunGraphicCommand(52);
  EXPECT_EQ(bodyCount, 96);
  EXPECT_EQ(rec.Texts(bodyGlyphs(kCeres)).size(), 1u);  // Ceres is on the second wheel
}

TEST_F(GraphicCommands, OktotoposTextsAddTheZodiacOffsetOnce) {
  // A sidereal display offset: the sector points' texts read as the body labels do.
  chartConstants(kDisplayOffset) = 335.25;
  Recording rec;
  RunGraphicCommand(53);
  ComputeAngles();
  Array1<double, 12> P;
  OktotoposPoints(P);
  for (int i = 1; i <= 12; ++i) {
    std::int32_t sign;
    std::string longText, once, twice;
    FormatZodiac(0, P(i), 0, sign, longText, once);
    FormatZodiac(0, P(i) + chartConstants(kDisplayOffset), 0, sign, longText, twice);
    EXPECT_FALSE(rec.Texts(once).empty()) << "P" << i << " " << once;
    if (twice != once) EXPECT_TRUE(rec.Texts(twice).empty()) << "P" << i;
  }
  // The discs in the colours of the wheel, not in the blackness of drawing mode 1.
  bool band = false, paper = false;
  for (const auto& c : rec.Of(Op::Ellipse)) {
    band = band || (c.filled && c.fillColour == 0xa000 && c.mode == 13);
    paper = paper || (c.filled && c.fillColour == 0xffffff && c.mode == 13);
  }
  EXPECT_TRUE(band);
  EXPECT_TRUE(paper);
}

// The texts of the eight sector points stand on ring 92 at the wheel angles 67.5, 22.5, 337.5,
// .., 112.5 (the sector point i at 67.5 - 45 (i - 1)), each moved by its own offset (-24, +6),
// (-14, -4), (-8, -4), (-10, -10), (-14, -10), (-16, -4), (-14, -4), (-12, +6); a pixel of
// rounding on the ring, more than 250 pixels out, is under 0.3 degree.
TEST_F(GraphicCommands, OktotoposSectorTextsStandAtTheirAngles) {
  Recording rec;
  RunGraphicCommand(53);
  // The wheel's centre, stretch and ring 90 from its outer disc.
  int cx = 0, cy = 0;
  double stretch = 0, ring90 = 0;
  for (const auto& c : rec.Of(Op::Ellipse))
    if (c.filled && c.fillColour == 0xa000 && ring90 == 0) {
      cx = c.x1;
      cy = c.y1;
      stretch = static_cast<double>(c.x2) / c.y2;
      ring90 = c.y2;
    }
  ASSERT_GT(ring90, 0);
  Array1<double, 12> P;
  OktotoposPoints(P);
  const int moveX[9] = {0, -24, -14, -8, -10, -14, -16, -14, -12};
  const int moveY[9] = {0, 6, -4, -4, -10, -10, -4, -4, 6};
  for (int i = 1; i <= 8; ++i) {
    std::int32_t sign;
    std::string longText, text;
    FormatZodiac(0, P(i), 0, sign, longText, text);
    bool found = false;
    for (const auto& c : rec.Texts(text)) {
      const double dx = (cx - (c.x1 - moveX[i])) / stretch, dy = cy - (c.y1 - moveY[i]);
      if (std::fabs(std::hypot(dx, dy) - ring90 * 95 / 93) > 2) continue;
      found = true;
      EXPECT_NEAR(AngleDiff(std::atan2(dy, dx) / kDeg, 67.5 - 45 * (i - 1)), 0, 0.3) << "P" << i;
    }
    EXPECT_TRUE(found) << "P" << i << " " << text;
  }
}

TEST_F(GraphicCommands, EachPassAndPanelStartsOnAClearedScreen) {
  Recording rec;
  // The screen opens cleared and black (two clears), then each later strip or panel is cleared.
  RunGraphicCommand(55);  // the default field of 90 degrees: four strips
  EXPECT_EQ(rec.Of(Op::Clear).size(), 2u + 3u);
  rec.Clear();
  RunGraphicCommand(56);  // four panels; the zenith view fills the screen itself
  EXPECT_EQ(rec.Of(Op::Clear).size(), 2u + 3u);
  EXPECT_EQ(tavix::skyViewOffsetY, 0);
}

TEST_F(GraphicCommands, SkyViewsDrawOnlyComputedBodies) {
  // The rows above bodyCount hold no positions: no body of them appears in any view.
  for (int b = 1; b <= kMidheavenBody; ++b) bodySelected.Set(b);
  for (int b = kFirstMinorBody; b <= 45; ++b) {
    positionTable(b, kRightAscension) = 0.5;
    positionTable(b, kDeclination) = 0.5;
  }
  for (int command : {55, 56}) {
    Recording rec;
    RunGraphicCommand(command);
    for (int b = kFirstMinorBody; b <= 45; ++b)
      EXPECT_TRUE(rec.Texts(bodyNames(b)).empty()) << command << " " << bodyNames(b);
    int planets = 0;
    for (int b = 1; b <= 10; ++b) planets += !rec.Texts(bodyNames(b)).empty();
    EXPECT_GT(planets, 0) << command;
  }
}

TEST_F(GraphicCommands, HorizonPanelsReadAsTheyAreDrawn) {
  Recording rec;
  RunGraphicCommand(56);
  // The legend names the azimuths left to right as seen from inside: south, west, north for
  // the first panel, and so on round the horizon.
  const char* strips[] = {"S___WEST___N ", "W___NORTH___E", "N___EAST___S ", "E___SOUTH___W"};
  int found = 0;
  for (const auto& c : rec.Of(Op::Text))
    if (c.y1 == charWidth) EXPECT_EQ(c.text, strips[found++]);
  EXPECT_EQ(found, 4);
  // Azimuth grows to the right: the south point of panel 0 at the left edge, the north at the right.
  menuCommand = kHorizonCommand;
  ReadClientGeometry();
  SetViewScale(180, 90);
  std::int32_t south, north, up, py;
  ProjectSkyPoint(0, 10, south, py);
  ProjectSkyPoint(180, 10, north, py);
  EXPECT_LT(south, 10);
  EXPECT_GT(north, screenWidth - 10);
  ProjectSkyPoint(90, 0, up, py);
  EXPECT_NEAR(py, screenHeight, 1);
  // The Constellations view keeps right ascension growing to the left.
  menuCommand = kConstellationsCommand;
  SetViewScale(90, 90);
  tavix::skyViewOffsetY = 0;
  std::int32_t east, west;
  ProjectSkyPoint(10, 0, east, py);
  ProjectSkyPoint(80, 0, west, py);
  EXPECT_GT(east, west);
}

// A body 20 degrees up at azimuth 45 (south-west, from the south through the west) is drawn in
// the first panel (azimuths 0..180) and in the last (270..450, the azimuths below 90 taken a turn
// on), and in no other. Its place of the sky from its horizontal coordinates (Meeus 1998,
// chapter 13, inverted): sin dec = sin phi sin h - cos phi cos h cos A, and the hour angle
// H = atan2(sin A cos h, cos A cos h sin phi + sin h cos phi).
TEST_F(GraphicCommands, HorizonPanelsBothDrawTheSouthWest) {
  for (int b = 1; b <= 45; ++b) bodySelected.Clear(b);
  bodySelected.Set(3);
  const double phi = chartSite(kSiteLatitude) * kDeg, A = 45 * kDeg, h = 20 * kDeg;
  const double dec = std::asin(std::sin(phi) * std::sin(h) - std::cos(phi) * std::cos(h) * std::cos(A));
  const double H =
      std::atan2(std::sin(A) * std::cos(h), std::cos(A) * std::cos(h) * std::sin(phi) + std::sin(h) * std::cos(phi));
  positionTable(kMercury, kRightAscension) = Norm360(ramc - H / kDeg);
  positionTable(kMercury, kDeclination) = dec / kDeg;
  Recording rec;
  RunGraphicCommand(56);
  // The panels follow one another after a clear of the screen; the zenith view after its fill.
  int panel = -1;
  int drawn[5] = {};
  for (const auto& c : rec.Calls()) {
    if (c.op == Op::Clear) ++panel;
    if (c.op == Op::Box && c.filled && c.fillColour == 0xad0000) panel = 5;
    if (c.op == Op::Text && c.text == bodyNames(kMercury) && panel >= 1 && panel <= 4)
      ++drawn[panel];
  }
  EXPECT_EQ(drawn[1], 1);  // panel 0 (the first clear opens the screen)
  EXPECT_EQ(drawn[2], 0);
  EXPECT_EQ(drawn[3], 0);
  EXPECT_EQ(drawn[4], 1);  // panel 3
}

TEST_F(GraphicCommands, OnlyObjectsAboveSixtyFourDegreesReachTheZenith) {
  Recording rec;
  RunGraphicCommand(56);
  // The zenith view follows the blue fill; every marker drawn after it is within the zenith
  // distance 26 degrees.
  const auto& calls = rec.Calls();
  std::size_t fill = calls.size();
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i].op == Op::Box && calls[i].filled && calls[i].fillColour == 0xad0000) fill = i;
  ASSERT_LT(fill, calls.size());
  // The view's centre and size as they were while it was drawn: its circle and its fill.
  int cx = 0, cy = 0;
  for (std::size_t i = fill; i < calls.size(); ++i)
    if (calls[i].op == Op::Ellipse) cx = calls[i].x1, cy = calls[i].y1;
  ASSERT_GT(cx, 0);
  const double sx = (2 * cx - charWidth) / 60.0, sy = (2 * cy - charWidth) / 60.0;
  int stars = 0;
  for (std::size_t i = fill; i < calls.size(); ++i) {
    if (calls[i].op != Op::Pixel || calls[i].colour != 0xffff00) continue;
    ++stars;
    // Zenith distance at most 26 degrees, and a pixel of rounding.
    EXPECT_LE(std::hypot((calls[i].x1 - cx) / sx, (calls[i].y1 - cy) / sy), 26.0 + 0.2);
  }
  EXPECT_GT(stars, 5);
}

}  // namespace
}  // namespace tavix::graphics_test
