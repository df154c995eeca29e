// The labels of crowded wheels, drawn onto the recording surface: for 10, 45, 58 and 96 bodies,
// in the chart's own places, bunched in one part of the zodiac and strewn round it, on a single
// wheel, on both wheels of a double wheel and on the dotted wheels of the UNEQUAL mode, at the
// window sizes of the three screen layouts: no text of one label meets a text of another, the
// font is never smaller than the smallest listing font, and every dot stands at its object's true
// angle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/chart.h"
#include "engine/state.h"
#include "graphics/chart_screen.h"
#include "graphics_fixture.h"
#include "interaction/chart_state.h"
#include "output/main_window.h"
#include "output/state.h"
#include "tables/tables.h"
#include "chart/state.h"

namespace tavix::graphics_test {
namespace {

using Op = platform::DrawCall::Op;

// 5 March 1990, 9h05m30s UT, Madrid (40 25 N, 3 42 W); the transits eight years on.
constexpr double kTransitJd = kMadridRadixJd + 2922.25;

enum class Places { Chart, Bunched, Strewn };
enum class Wheel { Single, Outer, Inner };

const char* PlacesName(Places p) { return p == Places::Chart ? "chart" : p == Places::Bunched ? "bunched" : "strewn"; }
const char* WheelName(Wheel w) { return w == Wheel::Single ? "single" : w == Wheel::Outer ? "outer" : "inner"; }

// A text the wheel drew, as a box in its font.
struct Box {
  int x1, y1, x2, y2;
};
bool Intersect(const Box& a, const Box& b) { return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2; }

class WheelLabels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartProgram(); }
  void SetUp() override {
    menuCommand = kNatalChartCommand;
    graphicFlag = true;
    radixAnglesFlag = doubleWheelFlag = innerWheelFlag = false;
    mundaneWheelFlag = azimuthWheelFlag = obliqueWheelFlag = false;
    ReadClientGeometry();
    scaleX = 1.1;
    keptHeight_ = screenHeight;
    keptWidth_ = screenWidth;
  }
  void TearDown() override {
    screenHeight = keptHeight_;
    screenWidth = keptWidth_;
    centreX = screenWidth / 2;
    centreY = screenHeight / 2;
    radixAnglesFlag = doubleWheelFlag = innerWheelFlag = false;
    centaurGlyphsFlag = false;
    unequalFlag = false;
  }
  // A radix of bodies 1..count (with CENTAURS above 10), the node, the apogee and the angles, and
  // the transits of the same place as the current chart.
  static void MakeCharts(int count) {
    MakeMadridRadix();
    centaursFlag = count > 10;
    bodyCount = count > 45 ? 96 : count > 10 ? 45 : 10;
    namedOnlyFlag = bodyCount == 45;
    bodySelected.ClearAll();
    for (int b = 1; b <= count; ++b) bodySelected.Set(b);
    for (int b = kNodeBody; b <= kMidheavenBody; ++b) bodySelected.Set(b);
    MoveCurrentChart(kMadridRadixJd);
    StoreRadix();
    MoveCurrentChart(kTransitJd);
  }
  // The longitudes of a positions table: the chart's own, or bunched into 40 degrees of Cancer
  // and Leo, or strewn round the zodiac, each body at its own place of a low-discrepancy walk.
  static Array2<double, 106, 12> PlacedTable(const Array2<double, 106, 12>& chart, Places places) {
    Array2<double, 106, 12> t = chart;
    if (places == Places::Chart) return t;
    for (int b = 1; b <= kMidheavenBody; ++b) {
      const double f = std::fmod(b * 0.6180339887498949, 1.0);
      t(b, 1) = places == Places::Bunched ? 100 + 40 * f : 360 * f;
    }
    return t;
  }
  int keptHeight_ = 0, keptWidth_ = 0;
};

// What a drawn wheel's labels look like on the recording: the texts of each label in drawing
// order, grouped by the labels' parts as listLines holds them.
struct DrawnLabels {
  std::vector<std::vector<Box>> boxes;
  std::vector<double> dotAngles;
  double fontSize = 0;
  int textHeight = 0;
};

DrawnLabels Analyse(const Recording& rec, std::int32_t n, bool motionLine) {
  DrawnLabels out;
  std::vector<platform::DrawCall> texts;
  for (const auto& c : rec.Calls()) {
    if (c.op == Op::Text) texts.push_back(c);
    if (c.op == Op::Ellipse && c.filled && c.x2 == 2 && c.y2 == 2) out.dotAngles.push_back(AngleOfPoint(c.x1, c.y1));
  }
  std::size_t next = 0;
  std::string font;
  for (int i = 1; i <= n; ++i) {
    const std::string& label = listLines(i);
    const std::string parts[5] = {Mid(label, 1, 1), Mid(label, 2, 2), Mid(label, 4, 1), Mid(label, 5, 2),
                                  motionLine ? Mid(label, 7, 2) : std::string()};
    std::vector<Box> boxes;
    for (const std::string& part : parts) {
      if (Trim(part).empty()) continue;
      EXPECT_LT(next, texts.size());
      if (next >= texts.size()) return out;
      const auto& c = texts[next++];
      EXPECT_EQ(c.text, part) << "label " << i;
      if (c.font != font || c.fontSize != out.fontSize) {
        font = c.font;
        out.fontSize = c.fontSize;
        platform::SetSurfaceFont(c.font, c.fontSize);
        out.textHeight = platform::TextHeight();
      }
      boxes.push_back({c.x1, c.y1, c.x1 + platform::TextWidth(c.text), c.y1 + platform::TextHeight()});
    }
    out.boxes.push_back(boxes);
  }
  EXPECT_EQ(next, texts.size());
  return out;
}

// One wheel of the table below: its bodies, their places, the wheel, its mode and font, and the
// height of the window's drawing area.
struct Case {
  int count;
  Places places;
  Wheel wheel;
  bool unequal, centaurGlyphs;
  int height;
};

std::string Describe(const Case& c) {
  return std::to_string(c.count) + " bodies, " + PlacesName(c.places) + ", " + WheelName(c.wheel) +
         (c.unequal ? ", UNEQUAL" : "") + (c.centaurGlyphs ? ", centaur glyphs" : "") + ", height " +
         std::to_string(c.height);
}

// The heights: 556 the small screen's layout, 600 the normal layout, 680 and 960 the extended
// layout on displays 800 and 1080 pixels high.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (int count : {10, 45, 58, 96})
    for (Places places : {Places::Chart, Places::Bunched, Places::Strewn}) {
      for (int height : {556, 600, 680, 960})
        if (height > 556 || count <= 58) cases.push_back({count, places, Wheel::Single, false, false, height});
      cases.push_back({count, places, Wheel::Single, true, true, 680});
      for (int height : {680, 960})
        for (Wheel wheel : {Wheel::Outer, Wheel::Inner}) cases.push_back({count, places, wheel, false, false, height});
    }
  return cases;
}

// Where the labels can all stand apart. A single wheel has room for a second ring of labels; the
// outer wheel of a double wheel has one ring down to the inner wheel; the inner wheel's ring is
// short: at the smallest font a label needs 16 to 20 pixels of its innermost line's circle,
// about 700 pixels round at the height 680, so it holds some 40 labels, and about 60 at 960.
bool RoomForAll(const Case& c) {
  if (c.wheel == Wheel::Single) return c.height >= 600 || c.count <= 58;
  if (c.wheel == Wheel::Outer) return c.count <= 58 || c.height >= 960;
  return c.count <= 10 || (c.count <= 45 && c.height >= 960);
}

TEST_F(WheelLabels, NoLabelMeetsAnotherAndEveryDotStandsAtItsTrueAngle) {
  platform::SetSurfaceFont("terminal", 9);
  const int leastHeight = platform::TextHeight();
  int charts = 0;
  for (const Case& c : Cases()) {
    if (c.count != charts) MakeCharts(charts = c.count);
    SCOPED_TRACE(Describe(c));
    screenHeight = c.height;
    screenWidth = c.height + 220;
    centreX = screenWidth / 2;
    centreY = screenHeight / 2;
    unequalFlag = c.unequal;
    centaurGlyphsFlag = c.centaurGlyphs;
    doubleWheelFlag = c.wheel != Wheel::Single;
    innerWheelFlag = c.wheel == Wheel::Inner;
    SelectWheelGlyphFont();
    const Array2<double, 106, 12> table = PlacedTable(c.wheel == Wheel::Inner ? radixTable : positionTable, c.places);
    // The true wheel angles of every body and point the wheel may draw.
    std::vector<double> trueAngles;
    for (int b = 1; b <= kMidheavenBody; ++b)
      if (bodySelected.Test(b) && (b <= bodyCount || b >= kNodeBody))
        trueAngles.push_back(WheelAngle(table(b, 1)));
    std::int32_t n = 0;
    PrepareWheelObjects(table, c.wheel == Wheel::Inner ? radixComputedBodies : computedBodies, n);
    // The layout the drawing takes, and the labels it draws.
    std::vector<std::int32_t> keys(n + 1);
    for (int i = 1; i <= n; ++i) keys[i] = listKeys(i);
    const LabelLayout layout = LayOutWheelLabels(n);
    for (int i = 1; i <= n; ++i) listKeys(i) = keys[i];
    Recording rec;
    DrawObjectGlyphs(n);
    const DrawnLabels drawn = Analyse(rec, n, !doubleWheelFlag);
    int meetings = 0;
    for (std::size_t i = 0; i < drawn.boxes.size(); ++i)
      for (std::size_t j = i + 1; j < drawn.boxes.size(); ++j)
        for (const Box& a : drawn.boxes[i])
          for (const Box& b : drawn.boxes[j]) meetings += Intersect(a, b);
    if (RoomForAll(c)) {
      EXPECT_TRUE(layout.apart);
    }
    if (layout.apart) {
      EXPECT_EQ(meetings, 0);
    }
    // Legible: never below the smallest listing font, and the wheel's own font where it fits.
    EXPECT_GE(drawn.textHeight, leastHeight);
    if (c.count == 10) {
      EXPECT_EQ(layout.fontSize, c.centaurGlyphs ? 12 : 8);
    }
    // On each ring of labels the labels keep the order of their bodies round the wheel.
    for (int ring : {0, 1}) {
      std::int32_t above = 3600001;
      for (int i = 1; i <= n; ++i) {
        if (layout.rings[i - 1] != ring) continue;
        EXPECT_LT(listKeys(i), above) << "label " << i;
        above = listKeys(i);
      }
    }
    if (c.unequal) {
      EXPECT_EQ(static_cast<int>(drawn.dotAngles.size()), n);
      for (double dot : drawn.dotAngles) {
        double nearest = 360;
        for (double a : trueAngles) nearest = std::min(nearest, std::fabs(AngleDiff(dot, a)));
        // A pixel of rounding at a radius of more than 150 pixels: under 0.4 degrees.
        EXPECT_LT(nearest, 0.4) << "dot at " << dot;
      }
    }
  }
}

TEST_F(WheelLabels, TheGapWidensWhereTheBoxesNeedMore) {
  // Two objects half a degree apart: on the left and the right of the wheel their labels read
  // across and stand one above the other, so the gap of 4 degrees is enough; at a slant a label's
  // texts need more of the circle, and they get it.
  MakeCharts(10);
  screenHeight = 680;
  screenWidth = 900;
  centreX = screenWidth / 2;
  centreY = screenHeight / 2;
  struct Pair {
    double angle;
    bool wider;
  } pairs[] = {{10, false}, {45, true}, {135, true}, {190, false}};
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.angle);
    listKeys(1) = static_cast<std::int32_t>((p.angle + 0.5) * 10000);
    listKeys(2) = static_cast<std::int32_t>(p.angle * 10000);
    listLines(1) = bodyGlyphs(kSun) + bodyZodiacTexts(kSun);
    listLines(2) = bodyGlyphs(kMoon) + bodyZodiacTexts(kMoon);
    Recording rec;
    DrawObjectGlyphs(2);
    const int apart = listKeys(1) - listKeys(2);
    if (p.wider) {
      EXPECT_GT(apart, 40000);
    } else {
      EXPECT_EQ(apart, 40000);
    }
    // The first label stays at its true angle; the second is pushed clockwise.
    EXPECT_EQ(listKeys(1), static_cast<std::int32_t>((p.angle + 0.5) * 10000));
    const DrawnLabels drawn = Analyse(rec, 2, true);
    ASSERT_EQ(drawn.boxes.size(), 2u);
    for (const Box& a : drawn.boxes[0])
      for (const Box& b : drawn.boxes[1]) EXPECT_FALSE(Intersect(a, b));
  }
}

TEST_F(WheelLabels, ALabelsOwnLinesStandClearOfEachOther) {
  // A wide glyph (the three letters of a body without a symbol) in the large centaur glyph font,
  // at the angles where the label reads across or at a slant: each line of the label keeps off
  // the line before it.
  MakeCharts(58);
  centaurGlyphsFlag = true;
  SelectWheelGlyphFont();
  int b = 0;
  for (int c = 11; c <= 45 && b == 0; ++c)
    if (bodyGlyphs(c).size() == 1) {
      platform::SetSurfaceFont("tavix", 12);
      if (platform::TextWidth(bodyGlyphs(c)) > 2 * platform::TextWidth("0")) b = c;
    }
  ASSERT_GT(b, 0);
  for (double angle : {0.0, 20.0, 40.0, 60.0, 140.0, 180.0, 320.0}) {
    SCOPED_TRACE(angle);
    listKeys(1) = static_cast<std::int32_t>(angle * 10000);
    listLines(1) = bodyGlyphs(b) + bodyZodiacTexts(b);
    Recording rec;
    DrawObjectGlyphs(1);
    const DrawnLabels drawn = Analyse(rec, 1, true);
    ASSERT_EQ(drawn.boxes.size(), 1u);
    const std::vector<Box>& lines = drawn.boxes[0];
    for (std::size_t k = 1; k < lines.size(); ++k) {
      // The ink of a line stays inside its box less its top and bottom pixels.
      const Box& a = lines[k - 1];
      const Box& l = lines[k];
      EXPECT_FALSE(Intersect({a.x1, a.y1 + 2, a.x2, a.y2 - 2}, {l.x1, l.y1 + 2, l.x2, l.y2 - 2})) << "line " << k;
    }
  }
}

}  // namespace
}  // namespace tavix::graphics_test
