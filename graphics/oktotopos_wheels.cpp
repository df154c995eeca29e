/*
 * Draws two special wheels by filling the shared object list (listOrder, listKeys, listLines) and
 * handing it to the common sorting and glyph routines. The oktotopos wheel first derives twelve
 * ecliptic points from the chart's angles, then stretches or squeezes each of the eight unequal
 * ecliptic sectors to 45 degrees of the wheel. The heliocentric wheel places longitudes directly
 * and may switch the house system for the length of the drawing. Settings changed for a drawing
 * are put back before the screen is closed, except the title, which has to outlast the wait.
 */
#include "graphics/oktotopos_wheels.h"

#include <cmath>
#include <string>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/body_sets.h"
#include "engine/borrowed_global.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/state.h"
#include "graphics/chart_screen.h"
#include "platform/platform.h"
#include "output/formatting.h"
#include "output/palette.h"
#include "output/state.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"
#include "chart/state.h"

namespace tavix {

namespace {

// Text at the end of a spoke of ring k at a wheel angle, moved by (dx, dy).
void TextAt(double angle, double k, int dx, int dy, const std::string& text) {
  std::int32_t x, y;
  PolarToScreen(angle, RingRadius(k), x, y);
  platform::DrawText(x + dx, y + dy, text);
}

void SpokeTo(double angle, double k) {
  std::int32_t x, y;
  PolarToScreen(angle, RingRadius(k), x, y);
  platform::DrawLine(centreX, centreY, x, y);
}


}  // namespace

// The circle cuts the ecliptic at two opposite points, and the one within 180 degrees after the
// Midheaven is returned. With the Midheaven at 100, a result of 70 lies 330 degrees on, so 250 is
// returned; a result of 250 lies 150 degrees on and is kept. ComputeAngles must have run for the
// current chart.
double OktotoposPoint(double primeVerticalAngle) {
  const double pole = std::atan(chartSite(kSiteCosLatitude) * std::tan(primeVerticalAngle * kDeg));
  double p = CircleOfPositionLongitude(ramc, tanLatitude, pole);
  double fromMidheaven = p - cuspTable(kMidheavenSlot);
  if (fromMidheaven < 0) fromMidheaven += 360;
  if (fromMidheaven > 180) p = Norm360(p + 180);
  return p;
}

// Four points are computed and four mirrored, because each circle also cuts the ecliptic 180
// degrees away: P(2) at 67.5 gives P(6). The order matters to OktotoposWheelAngle, which walks
// P(1..8) as consecutive boundaries.
void OktotoposPoints(Array1<double, 12>& P) {
  for (int k = 1; k <= 4; ++k) {
    P(k) = OktotoposPoint(22.5 + 45.0 * (k - 1));
    P(k + 4) = Norm360(P(k) + 180);
  }
  P(9) = OktotoposPoint(45);
  P(10) = OktotoposPoint(135);
  P(11) = Norm360(P(9) + 180);
  P(12) = Norm360(P(10) + 180);
}

// Boundaries are measured from P(3), so they rise from 0 to 360 without a wrap. With P(3) = 100
// and equal sectors, longitude 160 is 60 degrees on, which is sector 2 (45 to 90); it lies 15
// degrees inside, so the angle is 337.5 - 15 - 45 = 277.5.
double OktotoposWheelAngle(double longitude, const Array1<double, 12>& P) {
  // Sector boundaries from P(3) through P(4), .., P(8), P(1), P(2).
  double X[10];
  X[1] = 0;
  for (int k = 2; k <= 8; ++k) X[k] = Norm360(P(WrapIndex(k + 2, 8)) - P(3));
  // Set by hand, since a normalised difference of P(3) with itself would give 0 and the last
  // sector would have no end.
  X[9] = 360;
  double L = Norm360(longitude - P(3));
  // A difference of 360 is the starting boundary itself and belongs to sector 1; left alone, the
  // search would run on to sector 8.
  if (L >= 360) L = 0;
  int j = 1;
  while (j < 8 && !(L < X[j + 1])) ++j;
  const double w = Norm360(X[j + 1] - X[j]);
  const double place = Norm360(longitude - X[j] - P(3)) * 45 / w;
  return Norm360(337.5 - place - 45.0 * (j - 1));
}

void OktotoposWheel() {
  // Equal sectors while the wheel is drawn; the chart's own setting again for the wait.
  {
    const BorrowedGlobal equalSectors(unequalFlag, false);
    // Sets the values OktotoposPoint reads, so it has to come before the points are computed.
    ComputeAngles();
    Array1<double, 12> P;
    OktotoposPoints(P);
    Array1<std::string, 12> T;
    for (int i = 1; i <= 12; ++i) {
      std::int32_t sign;
      std::string longText;
      // FormatZodiac adds the zodiac display offset itself, as it does for the body labels.
      FormatZodiac(0, P(i), 0, sign, longText, T(i));
    }
    lastAnswer = platform::MessageBox("| WHITE BACKGROUND?", "white|        black       ", 2);
    if (lastAnswer == 1) whiteBackgroundFlag = true;
    OpenChartScreen();
    platform::SetTextOpaque(true);
    platform::SetDrawMode(platform::kCopyPenMode);
    RingDisc(90, kGreen, 5);
    RingDisc(86, kWhite, whiteBackgroundFlag ? 8 : 38);
    platform::SetDrawStyle(2);
    platform::SetDrawWidth(1);
    platform::SetDrawColour(kPurple);
    platform::SetTextBackColour(kGreen);
    // The spokes fall at 67.5, 112.5 and so on to 382.5, the same angles at which
    // OktotoposWheelAngle puts the sector boundaries.
    for (int i = 1; i <= 8; ++i) SpokeTo(45.0 * i + 22.5, 86);
    DrawZodiacBand();
    platform::SetDrawMode(platform::kCopyPenMode);
    platform::SetTextOpaque(true);
    platform::SetDrawStyle(2);
    platform::SetDrawWidth(1);
    const std::int32_t textColour = whiteBackgroundFlag ? kBlack : kCyan;
    const std::int32_t textBack = whiteBackgroundFlag ? kWhite : backColour;
    for (int i : {1, 4, 7, 10}) {
      const double angle = 360 - Norm360(30.0 * (i - 1));
      platform::SetDrawColour(kYellow);
      SpokeTo(angle, 52);
      const std::string text = Trim(cuspTexts(i));
      const int len = static_cast<int>(text.size());
      int dx = 0, dy = 0;
      if (i == 1) dx = -20, dy = -7;
      // The text is centred by reckoning 7 pixels a character: six characters move it 21 pixels to
      // the left.
      if (i == 4) dx = -(7 * len / 2), dy = 6;
      if (i == 7) dx = -24, dy = -7;
      if (i == 10) dx = -(7 * len / 2), dy = -15;
      platform::SetDrawColour(textColour);
      platform::SetTextBackColour(textBack);
      TextAt(angle, 52, dx, dy, text);
    }
    for (int i = 9; i <= 12; ++i) {
      // P(9..12) stand in the middle between the angles, at 45, 315, 225 and 135 on the wheel.
      const double angle = Norm360(405 - 90.0 * (i - 9));
      platform::SetDrawColour(kYellow);
      SpokeTo(angle, 50);
      platform::SetDrawColour(textColour);
      TextAt(angle, 50, -16, 0, T(i));
    }
    // Entry 0 is a filler, so that the shifts are indexed like P(1..8).
    static constexpr int kMoveX[9] = {0, -24, -14, -8, -10, -14, -16, -14, -12};
    static constexpr int kMoveY[9] = {0, 6, -4, -4, -10, -10, -4, -4, 6};
    platform::SetDrawColour(textColour);
    for (int i = 1; i <= 8; ++i)
      TextAt(427.5 - Norm360(45.0 * (i - 1)), 92, kMoveX[i], kMoveY[i], T(i));
    platform::SetDrawStyle(0);
    // Bodies 1..10, as far as the chart computed them.
    std::int32_t n = 0;
    for (int b = 1; b <= 10 && b <= bodyCount; ++b) {
      if (!bodySelected.Test(b) || !computedBodies.Test(b)) continue;
      ++n;
      listOrder(n) = n;
      // Keys are wheel angles in ten-thousandths of a degree, so 277.5 becomes 2775000.
      listKeys(n) =
          RoundToInt(10000 * OktotoposWheelAngle(positionTable(b, kApparentLongitude), P));
      listLines(100 + n) = bodyGlyphs(b) + bodyZodiacTexts(b);
    }
    // The base 100 must match the offset at which the lines were stored above.
    SortWheelObjects(n, 100);
    DrawObjectGlyphs(n);
    DrawWheelHeader("OKTOTOPOS");
  }
  CloseChartScreen();
}

void HeliocentricWheel() {
  // The title until after the wait: the bitmap offered there is named after this view.
  const BorrowedGlobal title(scratchText, "Heliocentric");
  {
    // Kept by hand rather than borrowed, because putting the house system back also requires the
    // cusps to be computed again.
    const std::int32_t keptHouses = houseMenuCommand;
    const BorrowedGlobal unequalSectors(unequalFlag, true);
    const bool changed = houseMenuCommand != kZodiacalCommand;
    if (changed) {
      houseMenuCommand = kZodiacalCommand;
      ComputeAngles();
      ComputeHouseCusps();
      FormatCusps(0);
    }
    OpenChartScreen();
    std::int32_t n = 0;
    for (int b = 2; b <= bodyCount; ++b) {
      // Only the bodies the chart computed: the heliocentric rows of the others are not this chart's.
      if (!bodySelected.Test(b) || !computedBodies.Test(b)) continue;
      // The Sun's row stands for the Earth, seen from the Sun.
      const double lambda = Norm360(helioPositionTable(b, 1) + (b == 2 ? 180 : 0));
      ++n;
      listOrder(n) = n;
      // Longitude runs against the wheel angle: with a display offset of 0, longitude 30 gets the
      // key 3300000, that is 330 degrees.
      listKeys(n) = RoundToInt(10000 * (360 - Norm360(lambda + chartConstants(kDisplayOffset))));
      listLines(360 + n) = bodyGlyphs(b) + ZodiacTextsOf(lambda).compact + "  ";
    }
    SortWheelObjects(n, 360);
    DrawWheelRings();
    DrawObjectGlyphs(n);
    DrawZodiacBand();
    DrawWheelHeader("HELIO");
    if (changed) {
      // The house command must be back before the recomputation, or the cusps left behind would
      // still be the zodiacal ones.
      houseMenuCommand = keptHouses;
      ComputeAngles();
      ComputeHouseCusps();
      FormatCusps(0);
    }
  }
  CloseChartScreen();
}

}  // namespace tavix
