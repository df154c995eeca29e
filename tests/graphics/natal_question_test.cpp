// The question of the natal wheel when the current chart is a transit of the radix: each
// answer, given by the script in TAVIX_TEST_ACTIONS, draws its wheel (one process per answer).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/basic.h"
#include "engine/state.h"
#include "graphics/chart_screen.h"
#include "graphics/sky_views.h"
#include "graphics_fixture.h"
#include "shell/commands.h"
#include "output/main_window.h"
#include "output/state.h"
#include "tables/tables.h"
#include "chart/state.h"

namespace tavix::graphics_test {
namespace {

using Op = platform::DrawCall::Op;

struct Drawn {
  Recording rec;
  int cx = 0, cy = 0;
  double height = 0;  // screenHeight while the wheel was drawn
  std::string transitCuspI, radixCuspI;
};

// A year and a quarter after the radix, the same place: the wheel with the script's answer.
void DrawTransitWheel(Drawn& d) {
  StartProgram();
  MakeMadridRadix();
  MoveCurrentChart(kMadridRadixJd + 456.3);
  d.transitCuspI = Trim(cuspTexts(1));
  d.radixCuspI = Trim(radixCuspTexts(1));
  ASSERT_NE(d.transitCuspI, d.radixCuspI);
  menuCommand = kNatalChartCommand;
  graphicFlag = true;
  cancelFlag = false;
  RunTechnique(52);
  EXPECT_EQ(LogCount(kWheelQuestion), 1);
  for (const auto& c : d.rec.Calls())
    if (c.op == Op::Ellipse && c.filled && c.fillColour == 0x40ffff) {
      d.cx = c.x1;
      d.cy = c.y1;
      d.height = c.y2 * 200.0 / 93;
    }
  // The flags hold only while the wheel is drawn.
  EXPECT_FALSE(radixAnglesFlag || doubleWheelFlag || innerWheelFlag);
}

// Radii of a body's glyphs (pixels, x shrunk by the stretch 1.1) around the wheel's centre.
std::vector<double> GlyphRadii(const Drawn& d, int body) {
  std::vector<double> out;
  for (const auto& c : d.rec.Texts(bodyGlyphs(body)))
    out.push_back(std::hypot((c.x1 - d.cx) / 1.1, c.y1 + charWidth - d.cy));
  std::sort(out.begin(), out.end());
  return out;
}

TEST(NatalQuestion, AnswerOneDrawsTheTransitChartAlone) {
  Drawn d;
  DrawTransitWheel(d);
  EXPECT_EQ(lastAnswer, 1);
  EXPECT_EQ(d.rec.Texts("RADIX").size(), 1u);
  EXPECT_EQ(d.rec.Texts(bodyGlyphs(kSun)).size(), 1u);
  EXPECT_EQ(d.rec.Texts(d.transitCuspI).size(), 1u);
}

TEST(NatalQuestion, AnswerTwoDrawsTheRadixInsideTheTransitHouses) {
  Drawn d;
  DrawTransitWheel(d);
  EXPECT_EQ(lastAnswer, 2);
  EXPECT_EQ(d.rec.Texts("TRANSITS").size(), 1u);
  EXPECT_EQ(d.rec.Texts(bodyGlyphs(kSun)).size(), 2u);  // the Sun of each chart
  // The radix's labels on the inner wheel, 30 points smaller; the transit's outside.
  const std::vector<double> r = GlyphRadii(d, 2);
  ASSERT_EQ(r.size(), 2u);
  const double point = d.height / 200;
  EXPECT_NEAR(r[0], (73 + 3 - 30) * point, 16);
  EXPECT_NEAR(r[1], (76 + 3) * point, 16);
  // The inner band in its own colour on ring 84 of the inner scale.
  bool band = false;
  for (const auto& c : d.rec.Of(Op::Ellipse))
    band = band || (c.colour == 0xc8adad && c.width == 11 && std::abs(c.y2 - std::lround((84 + 3 - 30) * point)) <= 1);
  EXPECT_TRUE(band);
  EXPECT_EQ(d.rec.Texts(d.transitCuspI).size(), 1u);
  EXPECT_TRUE(d.rec.Texts(d.radixCuspI).empty());
}

TEST(NatalQuestion, AnswerThreeDrawsBothInsideTheRadixHouses) {
  Drawn d;
  DrawTransitWheel(d);
  EXPECT_EQ(lastAnswer, 3);
  EXPECT_EQ(d.rec.Texts("TRANSITS").size(), 1u);
  EXPECT_EQ(d.rec.Texts(bodyGlyphs(kSun)).size(), 2u);
  EXPECT_EQ(d.rec.Texts(d.radixCuspI).size(), 1u);
  EXPECT_TRUE(d.rec.Texts(d.transitCuspI).empty());
}

TEST(NatalQuestion, ClosingTheQuestionDrawsNothing) {
  Drawn d;
  DrawTransitWheel(d);
  EXPECT_EQ(lastAnswer, 0);
  EXPECT_TRUE(cancelFlag);
  EXPECT_TRUE(d.rec.Calls().empty());
}

TEST(ConstellationsField, ClosingTheQuestionShowsTheEmptyScreen) {
  StartProgram();
  MakeMadridRadix();
  Recording rec;
  menuCommand = kConstellationsCommand;
  graphicFlag = true;
  RunTechnique(55);
  // No strip, no star, no scale from a field of 180 / 0 degrees.
  EXPECT_TRUE(rec.Of(Op::Pixel).empty());
  EXPECT_TRUE(rec.Of(Op::Text).empty());
  EXPECT_EQ(rec.Of(Op::Clear).size(), 2u);  // the screen opened black, nothing after
  EXPECT_TRUE(std::isfinite(scaleX) && std::isfinite(scaleY));
  EXPECT_EQ(skyViewOffsetY, 0);
}

}  // namespace
}  // namespace tavix::graphics_test
