// The wheel kit drawn onto the recording surface: ring radii and screen points, the wheel angle
// of a longitude against the houses, the label spreading, the objects a chart gives, the cusp
// texts, and the colours at known places of a drawn wheel.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/chart.h"
#include "engine/state.h"
#include "graphics/chart_screen.h"
#include "graphics_fixture.h"
#include "output/main_window.h"
#include "output/state.h"
#include "tables/tables.h"
#include "chart/houses.h"
#include "chart/state.h"
#include "tests/support/chart_setup.h"

namespace tavix::graphics_test {
namespace {

using Op = platform::DrawCall::Op;

// 5 March 1990, 9h05m30s UT, Madrid (40 25 N, 3 42 W).

constexpr int SlotOfHouse(int h) { return (h + 2) % 12 + 1; }

class WheelKit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartProgram(); }
  void SetUp() override {
    MakeMadridRadix();
    menuCommand = kNatalChartCommand;
    graphicFlag = true;
    ReadClientGeometry();
    scaleX = 1.1;
    radixAnglesFlag = doubleWheelFlag = innerWheelFlag = false;
    mundaneWheelFlag = azimuthWheelFlag = obliqueWheelFlag = false;
  }
};

TEST_F(WheelKit, RingRadiiAndScreenPoints) {
  ASSERT_GT(screenHeight, 100);
  EXPECT_NEAR(RingRadius(90), 0.465 * screenHeight, 1e-9);
  EXPECT_NEAR(RingRadius(86), 0.445 * screenHeight, 1e-9);
  innerWheelFlag = true;
  EXPECT_NEAR(RingRadius(90), 0.315 * screenHeight, 1e-9);
  innerWheelFlag = false;
  const double r = 200;
  struct Case {
    double angle;
    int dx, dy;  // expected offset from the centre
  } cases[] = {{0, -220, 0}, {90, 0, -200}, {180, 220, 0}, {270, 0, 200}, {45, -156, -141}};
  for (const Case& c : cases) {
    std::int32_t x, y;
    PolarToScreen(c.angle, r, x, y);
    EXPECT_EQ(x - centreX, c.dx) << c.angle;
    EXPECT_EQ(y - centreY, c.dy) << c.angle;
  }
}

TEST_F(WheelKit, EveryHouseFillsItsThirtyDegreeSector) {
  // Placidus at Madrid: the houses are unequal, the sectors on the wheel are not.
  for (int h = 1; h <= 12; ++h) {
    const double cusp = cuspTable(SlotOfHouse(h));
    const double next = cuspTable(SlotOfHouse(h % 12 + 1));
    const double width = Norm360(next - cusp);
    const double sector = Norm360(360 - 30.0 * (h - 1));
    EXPECT_NEAR(AngleDiff(WheelAngle(cusp), sector), 0, 1e-9) << "cusp of house " << h;
    EXPECT_EQ(signNumber, h);
    EXPECT_NEAR(AngleDiff(WheelAngle(cusp + width / 2), sector - 15), 0, 1e-9) << "middle of house " << h;
    EXPECT_NEAR(AngleDiff(WheelAngle(cusp + width * 0.9), sector - 27), 0, 1e-9) << "house " << h;
  }
  // House I at nine o'clock, the Midheaven (house X) at the top.
  EXPECT_NEAR(WheelAngle(cuspTable(kCuspI)), 0, 1e-9);
  EXPECT_NEAR(WheelAngle(cuspTable(kCuspX)), 90, 1e-9);
  // UNEQUAL: the true distance from the cusp of house I, counter-clockwise.
  unequalFlag = true;
  for (double d : {0.0, 17.5, 90.0, 200.25, 359.0})
    EXPECT_NEAR(AngleDiff(WheelAngle(cuspTable(kCuspI) + d), 360 - d), 0, 1e-9) << d;
  unequalFlag = false;
}

TEST_F(WheelKit, LabelKeysAreSpreadToTheGap) {
  struct Case {
    const char* what;
    std::vector<int> keys;  // sorted descending
    int gap;
    std::vector<int> spread;
  } cases[] = {
      {"apart already", {2000000, 1500000, 100000}, 40000, {2000000, 1500000, 100000}},
      {"pushed to exactly 4 degrees", {1000000, 990000, 985000}, 40000, {1000000, 960000, 920000}},
      {"held below 358", {3599000, 3598000, 1000000}, 40000, {3580000, 3540000, 1000000}},
      {"held above 2 and pushed back", {500000, 30000, 10000}, 40000, {500000, 60000, 20000}},
      {"inner wheel, 6 degrees", {1000000, 990000}, 60000, {1000000, 940000}},
      {"held below 357 inside", {3600000, 3595000}, 60000, {3570000, 3510000}},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.keys.size());
    for (int i = 1; i <= n; ++i) listKeys(i) = c.keys[i - 1];
    SpreadLabelKeys(n, c.gap);
    for (int i = 1; i <= n; ++i) EXPECT_EQ(listKeys(i), c.spread[i - 1]) << c.what << " " << i;
  }
}

// The wheel's objects with their true angles, prepared from the current chart.
struct Object {
  double angle;
  std::string label;
};
std::vector<Object> Prepared(const Array2<double, 106, 12>& table) {
  std::int32_t n = 0;
  PrepareWheelObjects(table, computedBodies, n);
  std::vector<Object> out;
  for (int i = 1; i <= n; ++i) out.push_back({listKeys(i) / 10000.0, listLines(i)});
  return out;
}

TEST_F(WheelKit, EachBodyIsDrawnAtItsWheelAngle) {
  // Bodies far enough apart that no label moves: each glyph stands on the ray of its longitude.
  bodySelected.ClearAll();
  std::vector<int> bodies;
  std::vector<double> angles;
  for (int b = 1; b <= 10; ++b) {
    const double a = WheelAngle(positionTable(b, kApparentLongitude));
    bool clear = true;
    for (double o : angles) clear = clear && std::fabs(AngleDiff(a, o)) > 10;
    if (!clear) continue;
    bodies.push_back(b);
    angles.push_back(a);
    bodySelected.Set(b);
  }
  ASSERT_GE(bodies.size(), 4u);
  Recording rec;
  std::int32_t n = 0;
  PrepareWheelObjects(positionTable, computedBodies, n);
  ASSERT_EQ(n, static_cast<int>(bodies.size()));
  DrawObjectGlyphs(n);
  for (std::size_t k = 0; k < bodies.size(); ++k) {
    const int b = bodies[k];
    auto glyphs = rec.Texts(bodyGlyphs(b));
    ASSERT_EQ(glyphs.size(), 1u) << bodyNames(b);
    const int x = glyphs[0].x1, y = glyphs[0].y1 + charWidth;
    // One pixel of rounding at a radius of more than 200 pixels: under 0.3 degrees.
    EXPECT_NEAR(AngleDiff(AngleOfPoint(x, y), angles[k]), 0, 0.3) << bodyNames(b);
    EXPECT_GE(RadiusOfPoint(x, y), RingRadius(76) - 1) << bodyNames(b);
    EXPECT_LE(RadiusOfPoint(x, y), RingRadius(76) + 15) << bodyNames(b);
    // Degrees, sign and minutes of the label follow inward along the same ray.
    const std::string& label = bodyGlyphs(b) + bodyZodiacTexts(b);
    auto degrees = rec.Texts(Mid(label, 2, 2));
    ASSERT_FALSE(degrees.empty());
  }
}

TEST_F(WheelKit, LabelsOfAFullChartStandApart) {
  // Bodies 1..10, the node, the apogee and the angles that differ from the cusps.
  Recording rec;
  std::int32_t n = 0;
  PrepareWheelObjects(positionTable, computedBodies, n);
  ASSERT_GE(n, 12);
  DrawObjectGlyphs(n);
  for (int i = 1; i < n; ++i) EXPECT_GE(listKeys(i) - listKeys(i + 1), 40000) << i;
  EXPECT_LE(listKeys(1), 3600000 - 20000);
  EXPECT_GE(listKeys(n), 20000);
  // The glyph line of each label, as a box of the glyph font: no two overlap.
  SelectWheelGlyphFont();
  struct Box {
    int x1, y1, x2, y2;
  };
  std::vector<Box> boxes;
  for (const auto& c : rec.Of(Op::Text)) {
    const int w = platform::TextWidth(c.text), h = platform::TextHeight();
    boxes.push_back({c.x1, c.y1, c.x1 + w, c.y1 + h});
  }
  int overlaps = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      // Boxes that share more than a pixel's edge both ways cover each other's text.
      if (std::min(a.x2, b.x2) - std::max(a.x1, b.x1) > 1 && std::min(a.y2, b.y2) - std::max(a.y1, b.y1) > 1)
        ++overlaps;
    }
  EXPECT_EQ(overlaps, 0);
}

TEST_F(WheelKit, AnglesOnTheCuspsAreNotObjects) {
  // The Midheaven and the Ascendant of the chart are the cusps of houses X and I.
  auto labels = [&](const Array2<double, 106, 12>& t) {
    std::set<std::string> glyphs;
    for (const Object& o : Prepared(t)) glyphs.insert(Left(o.label, 1));
    return glyphs;
  };
  std::set<std::string> drawn = labels(positionTable);
  EXPECT_EQ(drawn.count(bodyGlyphs(kMidheavenBody)), 0u);
  EXPECT_EQ(drawn.count(bodyGlyphs(kAscendantBody)), 0u);
  EXPECT_EQ(drawn.count(bodyGlyphs(kVertexBody)), 1u);  // the Vertex is no cusp
  Array2<double, 106, 12> moved = positionTable;
  moved(102, 1) += 0.001;
  moved(100, 1) += 0.001;
  drawn = labels(moved);
  EXPECT_EQ(drawn.count(bodyGlyphs(kMidheavenBody)), 1u);
  EXPECT_EQ(drawn.count(bodyGlyphs(kAscendantBody)), 1u);
  // With the Zodiacal system the angles are never objects; the node and apogee as their modes say.
  houseMenuCommand = kZodiacalCommand;
  drawn = labels(moved);
  for (int b : {100, 101, 102}) EXPECT_EQ(drawn.count(bodyGlyphs(b)), 0u) << b;
  EXPECT_EQ(drawn.count(bodyGlyphs(kNodeBody)), 1u);
  houseMenuCommand = kPlacidusCommand;
  lunarNodeMode = 0;
  drawn = labels(positionTable);
  EXPECT_EQ(drawn.count(bodyGlyphs(kNodeBody)), 0u);
  EXPECT_EQ(drawn.count(bodyGlyphs(kApogeeBody)), 1u);
}

TEST_F(WheelKit, OnlyBodiesTheChartComputedAreObjects) {
  // NAMED with CENTAURS: the chart computes bodies 1..45; 47..53 and Ceres..Vesta stay selected
  // from the full selection, with rows the chart did not fill, while body 46 is not selected.
  centaursFlag = true;
  namedOnlyFlag = true;
  bodyCount = 45;
  for (int b = 1; b <= kMidheavenBody; ++b) bodySelected.Set(b);
  bodySelected.Clear(46);
  Array2<double, 106, 12> table = positionTable;
  for (int b = 46; b <= kWorkBody; ++b) table(b, 1) = 0;
  BodySet<106> computed = computedBodies;
  for (int b = kFirstMinorBody; b <= 45; ++b) computed.Set(b);
  std::int32_t n = 0;
  PrepareWheelObjects(table, computed, n);
  // Bodies 1..45, the node, the apogee and the Vertex (the Midheaven and Ascendant are cusps).
  EXPECT_EQ(n, 45 + 3);
  // Pluto beyond its table (its row empty): no object, not one at 0 Aries.
  computed.Clear(10);
  for (int c = 1; c <= 12; ++c) table(10, c) = 0;
  PrepareWheelObjects(table, computed, n);
  EXPECT_EQ(n, 44 + 3);
}

TEST_F(WheelKit, CuspTextsStandAtTheirSectors) {
  Recording rec;
  DrawCuspTexts();
  for (int h = 1; h <= 12; ++h) {
    auto t = rec.Texts(Trim(cuspTexts(h)));
    ASSERT_FALSE(t.empty()) << h;
    EXPECT_EQ(t[0].colour, 0xffff00);
  }
  // House X's text above the centre, house IV's below, house I's on the left, VII's on the right.
  EXPECT_LT(rec.Texts(Trim(cuspTexts(10)))[0].y1, centreY - RingRadius(90));
  EXPECT_GT(rec.Texts(Trim(cuspTexts(4)))[0].y1, centreY + RingRadius(86));
  EXPECT_LT(rec.Texts(Trim(cuspTexts(1)))[0].x1, centreX - RingRadius(90) * scaleX);
  EXPECT_GT(rec.Texts(Trim(cuspTexts(7)))[0].x1, centreX + RingRadius(86) * scaleX);
}

// The pixel at a wheel angle on ring k.
std::int32_t PixelOnRing(double angle, double k) {
  std::int32_t x, y;
  PolarToScreen(angle, RingRadius(k), x, y);
  return platform::PixelAt(x, y);
}

// Wheel angle of the middle of sign s (1 Aries .. 12 Pisces).
double MiddleOfSign(int s) { return WheelAngle(30.0 * (s - 1) + 15); }

TEST_F(WheelKit, ColoursAtKnownPlaces) {
  for (bool white : {false, true}) {
    SCOPED_TRACE(white ? "white paper" : "dark paper");
    whiteBackgroundFlag = white;
    support::DrawNatalWheelWithoutPause();
    // The zodiac band: Aries and the other odd signs plain, Taurus and every second sign shaded.
    // On dark paper the shading is merged into the yellow band.
    for (int s = 1; s <= 12; ++s)
      EXPECT_EQ(PixelOnRing(MiddleOfSign(s), 88), s % 2 == 1 ? (white ? 0xdcdcdc : 0x40ffff)
                                                              : (white ? 0xffa0a0 : 0xffffff))
          << "sign " << s;
    // The paper between the labels and the band, in the middle of a house.
    EXPECT_EQ(PixelOnRing(345, 84.5), white ? 0xffffff : 0xdcdcdc);
    // The header box, away from its text lines.
    EXPECT_EQ(platform::PixelAt(centreX - 57, centreY + 52), white ? 0xffffff : 0xc1c1c1);
    // Outside the wheel, the window.
    EXPECT_EQ(platform::PixelAt(3, screenHeight - 3), white ? 0xffffff : 0);
    cancelFlag = true;  // no pause
    CloseChartScreen();
    cancelFlag = false;
  }
  whiteBackgroundFlag = false;
}

TEST_F(WheelKit, HeaderBlockTellsTheChart) {
  Recording rec;
  OpenChartScreen();
  DrawWheelHeader("RADIX");
  const auto label = rec.Texts("RADIX");
  ASSERT_EQ(label.size(), 1u);
  EXPECT_EQ(label[0].y1, centreY - 46);
  EXPECT_EQ(label[0].textBack, 0x99ccff);
  EXPECT_EQ(rec.Texts("Test chart").size(), 1u);
  EXPECT_EQ(rec.Texts(" 5 Mar 1990").size() + rec.Texts("5 Mar 1990").size(), 1u);
  EXPECT_EQ(rec.Texts("PLACIDUS").size(), 1u);
  bool sidereal = false;
  for (const auto& c : rec.Of(Op::Text)) sidereal = sidereal || Left(c.text, 3) == "TS ";
  EXPECT_TRUE(sidereal);
  chartName.clear();
  rec.Clear();
  DrawWheelHeader("RADIX");
  EXPECT_EQ(rec.Texts("no name").size(), 1u);
  cancelFlag = true;
  CloseChartScreen();
  cancelFlag = false;
}

}  // namespace
}  // namespace tavix::graphics_test
