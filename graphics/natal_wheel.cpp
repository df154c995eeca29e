/*
 * Draws the wheel of the current chart and, when its instant differs from the radix, lets the user
 * choose a double wheel with the radix inside. NatalChartWheel turns the answer into global flags,
 * computes angles and cusps, draws the outer bodies and then, if asked, the inner ones. Both sets
 * of bodies go through one shared object list, so the outer glyphs must be drawn before
 * DrawInnerWheel prepares its own.
 */
#include "graphics/natal_wheel.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/chart.h"
#include "engine/state.h"
#include "graphics/chart_screen.h"
#include "platform/platform.h"
#include "output/palette.h"
#include "output/state.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"

namespace tavix {

namespace {

// Runs before and after a wheel, cancelled ones included, so that the choice made for one drawing
// does not carry over to the next.
void ClearWheelFlags() {
  radixAnglesFlag = false;
  doubleWheelFlag = false;
  innerWheelFlag = false;
}

// The radix positions on the inner wheel, 30 points smaller, placed and labelled with the
// radix's zodiac display offset.
void DrawInnerWheel() {
  innerWheelFlag = true;
  // The tick loop below reads its offset from chartConstants, so the radix's value is put there
  // for the time being. The second swap hands both values back; a return between the two would
  // leave them exchanged.
  std::swap(radixZodiacOffset, chartConstants(kDisplayOffset));
  platform::SetDrawMode(platform::kCopyPenMode);
  platform::SetTextOpaque(false);
  platform::SetDrawStyle(0);
  const double r84 = RingRadius(84), r86 = RingRadius(86), r82 = RingRadius(82);
  auto circle = [](double r) {
    platform::DrawEllipse(centreX, centreY, static_cast<int>(std::nearbyint(r * scaleX)),
                          static_cast<int>(std::nearbyint(r)), false);
  };
  platform::SetDrawColour(kBlueGrey);
  platform::SetDrawWidth(11);
  circle(r84);
  platform::SetDrawColour(kDarkGrey);
  platform::SetDrawWidth(1);
  circle(r86);
  if (!whiteBackgroundFlag) {
    platform::SetDrawStyle(3);
    circle(r82);
    platform::SetDrawStyle(0);
  }
  if (unequalFlag) {
    for (int d = 0; d <= 360; d += 10) {
      // Sign boundaries get the wider stroke: d = 60 is drawn 2 wide, d = 40 is drawn 1 wide.
      platform::SetDrawWidth(d % 30 == 0 ? 2 : 1);
      const double a = WheelAngle(d - chartConstants(kDisplayOffset));
      std::int32_t x1, y1, x2, y2;
      PolarToScreen(a, r86, x1, y1);
      PolarToScreen(a, r82, x2, y2);
      platform::DrawLine(x1, y1, x2, y2);
    }
  }
  platform::SetDrawStyle(0);
  platform::SetDrawWidth(1);
  std::int32_t n = 0;
  PrepareWheelObjects(radixTable, radixComputedBodies, n);
  DrawObjectGlyphs(n);
  std::swap(radixZodiacOffset, chartConstants(kDisplayOffset));
}

}  // namespace

void NatalChartWheel() {
  ClearWheelFlags();
  // The instant differs from the radix by the chart-state test's tolerance (1e-6 day).
  if (!chartClearedFlag && std::fabs(dayNumber - radixDayNumber) >= 1e-6) {
    lastAnswer = platform::MessageBox(
        "", "transit chart, single wheel| transit angles, double-wheel |radix angles, double-wheel", 2, "", 0);
    // Answer 1 leaves both flags clear for the single wheel.
    if (lastAnswer == 2) doubleWheelFlag = true;
    if (lastAnswer == 3) {
      doubleWheelFlag = true;
      radixAnglesFlag = true;
    }
    if (lastAnswer == 0) cancelFlag = true;
  }
  if (!cancelFlag) {
    OpenChartScreen();
    ComputeAngles();
    ComputeHouseCusps();
    FormatCusps(0);
    std::int32_t n = 0;
    PrepareWheelObjects(positionTable, computedBodies, n);
    DrawWheelRings();
    DrawObjectGlyphs(n);
    DrawZodiacBand();
    std::string label = "RADIX";
    if (doubleWheelFlag) {
      DrawInnerWheel();
      label = "TRANSITS";
    }
    innerWheelFlag = false;
    if (menuCommand == kSolarReturnCommand) label = "PSSR";
    DrawWheelHeader(label);
    CloseChartScreen();
  }
  ClearWheelFlags();
}

}  // namespace tavix
