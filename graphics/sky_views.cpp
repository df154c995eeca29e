/*
 * Draws the sky as flat panels: strips along the equator, four half-horizons with a zenith disc,
 * and a sphere seen from the side. Each view first sets the pixels-per-degree scale, then turns
 * star and body positions into screen points and marks them through DrawSkyMarker, whose index
 * tells stars (positive) from bodies (negative). The scale, the vertical offset and menuCommand
 * are shared state that the projection reads, so they must be right before the first point is
 * drawn. Several panels may follow one another on the same screen, with a wait between them that
 * the user can cancel.
 */
#include "graphics/sky_views.h"

#include <cmath>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/body_sets.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/stars.h"
#include "engine/state.h"
#include "engine/vectors.h"
#include "graphics/chart_screen.h"
#include "platform/platform.h"
#include "interaction/end_of_output.h"
#include "interaction/option_dialogs.h"
#include "output/palette.h"
#include "output/state.h"
#include "tables/tables.h"
#include "chart/mundane_positions.h"
#include "chart/state.h"

namespace tavix {

std::int32_t skyViewOffsetY = 0;

namespace {

// Bodies of the horizon panels and the Constellations view: the selected ones the chart computed.
constexpr int kSkyBodies = 45;

// Esc read during a star loop stops the stars of that pass.
bool EscapePressed() { return platform::TakePendingKey() == platform::kKeyEscape; }

// Every star of the catalogue at its apparent place of the instant, until Esc is read.
template <typename Draw>
void ForEachStar(Draw draw) {
  for (int i = 1; i <= 1078; ++i) {
    if (EscapePressed()) break;
    double ra, dec;
    float magnitude;
    std::string name;
    StarApparentPlace(i, ra, dec, magnitude, name);
    draw(i, ra, dec, magnitude, name);
  }
}

// A fresh pass or panel: the drawing area cleared to the window's background.
void ClearView() {
  platform::SetDrawMode(platform::kCopyPenMode);
  platform::ClearSurface(backColour);
}

// Panel p covers the azimuths from 90p to 90p + 180, so neighbouring panels overlap by half.
// Objects at or below the horizon are left out, as are those exactly on a panel's edge. Bodies get
// no label here, since DrawSkyMarker already writes their name.
void DrawHorizonStar(int panel, int index, double ra, double dec, double magnitude, const std::string& name) {
  double az, alt;
  EquatorialToHorizontal(ra, dec, az, alt);
  if (alt <= 0) return;
  const double s = 90.0 * panel;
  // Panel 3 runs from 270 to 450, across the zero of azimuth: azimuth 30 becomes 390 and lands 120
  // degrees from the left edge.
  if (panel == 3 && az < 90) az += 360;
  if (!(s < az && az < s + 180)) return;
  std::int32_t px, py;
  ProjectSkyPoint(az - s, alt, px, py);
  DrawSkyMarker(px, py, index, magnitude);
  if (index > 0) DrawSkyLabel(name, magnitude, px, py, 2.0);
}

// Plots the cap around the zenith, with the distance from the centre equal to the zenith distance.
// Azimuth 0, the south, points left and 90, the west, points down, so an object at altitude 70 and
// azimuth 90 stands 20 degrees below the centre. The scale must be the one HorizonView sets for
// this view.
void DrawZenithStar(int index, double ra, double dec, double magnitude, const std::string& name) {
  double az, alt;
  EquatorialToHorizontal(ra, dec, az, alt);
  if (alt <= 64) return;
  const double z = 90 - alt;
  const std::int32_t x = centreX - RoundToInt(std::cos(az * kDeg) * scaleX * z);
  const std::int32_t y = centreY + RoundToInt(std::sin(az * kDeg) * scaleY * z);
  DrawSkyMarker(x, y, index, magnitude);
  if (index > 0) DrawSkyLabel(name, magnitude, x, y, 5.0);
}

// Projects the sphere from the side, with south to the right, north to the left, and east and west
// both falling on the middle. The factor r makes the height on screen equal to the altitude in
// degrees: at altitude 30 it is 30 / 0.5 = 60, so the point stands 30 degrees up and, at azimuth
// 0, about 52 degrees to the right. The screen point is handed back so that SphereView can attach
// spokes and labels to it.
void DrawSphereBody(int index, double ra, double dec, std::int32_t& x, std::int32_t& y) {
  double az, alt;
  EquatorialToHorizontal(ra, dec, az, alt);
  const double a = (180 < az && az < 360) ? 180 - az : az - 180;
  // The tiny addition keeps the divisor from being zero at altitude 0.
  const double r = alt / std::sin((alt + 1e-12) * kDeg);
  x = centreX + RoundToInt(std::cos(alt * kDeg) * std::sin((a - 90) * kDeg) * scaleX * r);
  y = centreY - RoundToInt(std::sin(alt * kDeg) * scaleY * r);
  DrawSkyMarker(x, y, index, 10);
}

// A text centred on a point of the view.
void CentredText(std::int32_t x, std::int32_t y, const std::string& text) {
  platform::DrawText(x - platform::TextWidth(text) / 2, y - platform::TextHeight() / 2, text);
}

}  // namespace

// Works on a unit vector, so the length that comes back carries no information and is dropped.
void RotateSkyPoint(double longitude, double latitude, double& ra, double& dec) {
  Vector3 v;
  PolarToVector(longitude, latitude, 1, v);
  RotateByObliquity(1, v);
  double r;
  VectorToPolar(v, ra, dec, r);
}

void SetViewScale(double xRange, double yRange) {
  // One character width is held back in each direction as a margin: 908 pixels with a charWidth of
  // 8 over 180 degrees give 5 pixels a degree.
  scaleX = (screenWidth - charWidth) / xRange;
  scaleY = (screenHeight - charWidth) / yRange;
}

// The direction of x depends on menuCommand, not on an argument, so a caller running under another
// command gets the leftward form without the vertical shift.
void ProjectSkyPoint(double x, double y, std::int32_t& px, std::int32_t& py) {
  if (menuCommand == kHorizonCommand)
    px = charWidth / 2 + RoundToInt(x * scaleX);
  else
    px = screenWidth - RoundToInt(x * scaleX);
  py = screenHeight - RoundToInt(y * scaleY);
  if (menuCommand == kConstellationsCommand) py -= skyViewOffsetY;
}

// Smaller magnitudes are brighter. From 2.5 up a star is one pixel, below 2.5 a cross of five, and
// below 0.5 seven more are added around the cross. For a body the magnitude is ignored.
void DrawSkyMarker(std::int32_t px, std::int32_t py, int index, double magnitude) {
  if (index < 0) {
    platform::SetDrawColour(kTan);
    platform::SetTextBackColour(backColour);
    platform::DrawText(px, py, bodyNames(-index));
    return;
  }
  platform::DrawPixel(px, py, kCyan);
  if (magnitude < 2.5) {
    platform::DrawPixel(px - 1, py, kWhite);
    platform::DrawPixel(px + 1, py, kWhite);
    platform::DrawPixel(px, py - 1, kWhite);
    platform::DrawPixel(px, py + 1, kWhite);
  }
  if (magnitude < 0.5) {
    static constexpr int kMore[7][2] = {{-1, -1}, {1, -1}, {1, 1}, {0, -2}, {1, -2}, {2, -1}, {2, 0}};
    for (const auto& d : kMore) platform::DrawPixel(px + d[0], py + d[1], kWhite);
  }
}

// Leaves copy mode and opaque text behind. ConstellationsView sets these once a pass and goes on
// drawing markers and body names after the labels, so both must be restored here.
void DrawSkyLabel(const std::string& name, double magnitude, std::int32_t px, std::int32_t py, double limit) {
  if (magnitude > limit) return;
  // The proper name after the designation, with its leading blank; none without one.
  const std::string proper = StarProperName(name);
  if (proper.empty()) return;
  const std::string properName = " " + proper;
  platform::SetDrawMode(platform::kXorPenMode);
  platform::SetDrawColour(kPaleBlue);
  platform::SetTextBackColour(backColour);
  // On the view's own background, so that the zenith view's blue shows around the name.
  platform::SetTextOpaque(false);
  platform::DrawText(px + 2, py, properName);
  platform::SetTextOpaque(true);
  platform::SetDrawMode(platform::kCopyPenMode);
}

// Called after the sky has been drawn in the strips and panels, so the frame lies over marks that
// reach the edge. The pen width goes back to 1 for whatever follows.
void DrawViewFrame() {
  platform::SetDrawColour(kGreen);
  platform::SetTextBackColour(backColour);
  platform::SetDrawStyle(0);
  platform::SetDrawWidth(4);
  platform::SetDrawMode(platform::kCopyPenMode);
  platform::SetFillStyle(1);
  platform::DrawBox(originX, originY, originX + screenWidth - 1, originY + screenHeight - 1, false);
  platform::SetDrawWidth(1);
}

std::string HorizonCompassStrip(int panel) {
  // Azimuth grows to the right: facing west, the south is on the left and the north on the right.
  static const std::string kStrips = "S___WEST___N W___NORTH___EN___EAST___S E___SOUTH___W";
  // Mid counts from 1, so panel 1 takes characters 14 to 26, "W___NORTH___E". The blanks after the
  // shorter strips keep every strip 13 characters long; editing one without its padding would
  // shift those after it.
  return Mid(kStrips, 13 * panel + 1, 13);
}

void ConstellationsView() {
  const int answer = platform::MessageBox(" |Horizontal field?", " 180 | 90 | 60 ", 2, "", 0);
  OpenChartScreen();
  // Closing the question: the empty screen, no field to divide.
  if (answer > 0) {
    // Answers 1, 2 and 3 give fields of 180, 90 and 60 degrees, hence 2, 4 or 6 passes; P is the
    // number of the last one, counted from 0.
    const double f = 180.0 / answer;
    SetViewScale(f, f);
    const int P = RoundToInt(360 / f) - 1;
    const int step = RoundToInt(f);
    // With centreY at half the screen height, this puts declination +12 in the middle of the view.
    skyViewOffsetY = centreY - RoundToInt(12 * scaleY);
    for (int k = 0; k <= P; ++k) {
      if (k > 0) ClearView();
      platform::SetDrawMode(platform::kCopyPenMode);
      platform::SetTextOpaque(true);
      // From right ascension 180 on, the ecliptic lies south of the equator, so the offset is
      // mirrored and declination -12 comes to the middle. With a field of 60 degrees this happens
      // at pass 3 of 0..5.
      if (k == (P + 1) / 2) skyViewOffsetY = screenHeight - skyViewOffsetY;
      ForEachStar([&](int i, double ra, double dec, float magnitude, const std::string& name) {
        // Distance from the start of the strip: with 60-degree fields, right ascension 130 in pass
        // 2 gives x = 10. The same test keeps the bodies below to their strip.
        const double x = ra - k * f;
        if (!(0 < x && x < f)) return;
        std::int32_t px, py;
        ProjectSkyPoint(x, dec, px, py);
        DrawSkyMarker(px, py, i, magnitude);
        DrawSkyLabel(name, magnitude, px, py, 2.0);
      });
      for (int b = 1; b <= kSkyBodies && b <= bodyCount; ++b) {
        if (!bodySelected.Test(b)) continue;
        const double x = positionTable(b, kRightAscension) - k * f;
        if (!(0 < x && x < f)) continue;
        std::int32_t px, py;
        ProjectSkyPoint(x, positionTable(b, kDeclination), px, py);
        DrawSkyMarker(px, py, -b, 10);
      }
      platform::SetDrawColour(kYellow);
      platform::SetTextBackColour(backColour);
      // One pass over the degrees draws both the equator, at declination 0, and the ecliptic. At
      // multiples of 30 the ecliptic gets a bar of nine points from latitude -2 to +2 with the
      // sign's glyph at its middle; elsewhere the latitudes other than 0 are skipped.
      for (int j = 0; j <= step; ++j) {
        std::int32_t px, py;
        ProjectSkyPoint(j, 0, px, py);
        platform::DrawPixel(px, py, kYellow);
        const bool tick = j % 30 == 0;
        for (int t = -4; t <= 4; ++t) {
          const double latitude = t * 0.5;
          if (!tick && latitude != 0) continue;
          double ra, dec;
          RotateSkyPoint(step * k + j, latitude, ra, dec);
          ProjectSkyPoint(ra - step * k, dec, px, py);
          platform::DrawPixel(px, py, kYellow);
          if (tick && latitude == 0) {
            platform::SetDrawColour(kYellow);
            // Longitude 90 gives sign 4; longitude 360 gives 13, which wraps to sign 1.
            CentredText(px, py, signGlyphs(WrapIndex((step * k + j) / 30 + 1, 12)));
          }
        }
      }
      DrawViewFrame();
      // The last pass needs no wait here, because closing the chart screen brings one.
      if (k < P) {
        WaitEndOfOutput();
        if (cancelFlag) break;
      }
    }
  }
  CloseChartScreen();
  // The offset belongs to this view alone and returns to 0, also after a cancel, which leaves the
  // loop by break for this reason.
  skyViewOffsetY = 0;
}

void HorizonView() {
  OpenChartScreen();
  SetViewScale(180, 90);
  for (int p = 0; p <= 3 && !cancelFlag; ++p) {
    if (p > 0) ClearView();
    platform::SetDrawMode(platform::kCopyPenMode);
    platform::SetTextOpaque(true);
    platform::SetDrawColour(kWhite);
    platform::SetTextBackColour(backColour);
    platform::DrawText(centreX - 48, charWidth, HorizonCompassStrip(p));
    platform::DrawText(centreX, 2 * charWidth, "|");
    ForEachStar([&](int i, double ra, double dec, float magnitude, const std::string& name) {
      DrawHorizonStar(p, i, ra, dec, magnitude, name);
    });
    for (int b = 1; b <= kSkyBodies && b <= bodyCount; ++b)
      if (bodySelected.Test(b))
        DrawHorizonStar(p, -b, positionTable(b, kRightAscension), positionTable(b, kDeclination),
                        10, "");
    DrawViewFrame();
    WaitEndOfOutput();
  }
  // A cancel at any of the four panels also skips the zenith view.
  if (!cancelFlag) {
    platform::SetDrawMode(platform::kCopyPenMode);
    platform::SetDrawColour(kDeepBlue);
    platform::SetFillColour(kDeepBlue);
    platform::SetFillStyle(41);
    platform::DrawBox(originX, originY, screenWidth + 1, screenHeight + 1, true);
    platform::SetFillStyle(1);
    // Has to precede the stars: the panels' scale of 180 by 90 degrees would misplace them.
    SetViewScale(60, 60);
    platform::SetDrawColour(kGreen);
    platform::DrawEllipse(centreX, centreY, centreX - 2, centreY - 2, false);
    platform::SetDrawColour(kWhite);
    platform::SetTextBackColour(kDeepBlue);
    platform::DrawText(centreX - charWidth / 2, centreY + charWidth / 2, "Z");
    ForEachStar([](int i, double ra, double dec, float magnitude, const std::string& name) {
      DrawZenithStar(i, ra, dec, magnitude, name);
    });
    for (int b = 1; b <= kSkyBodies && b <= bodyCount; ++b)
      DrawZenithStar(-b, positionTable(b, kRightAscension), positionTable(b, kDeclination), 10, "");
    DrawViewFrame();
  }
  CloseChartScreen();
}

void SphereView() {
  int first = 0, last = 0;
  ChooseBodies("10 planets maximum", first, last, bodyCount, 10);
  // With no body chosen the view ends before a screen is opened, so there is nothing to close.
  if (first == 0) return;
  OpenChartScreen();
  platform::SetDrawMode(platform::kCopyPenMode);
  SetViewScale(180, 180);
  DrawViewFrame();
  platform::SetDrawColour(kDeepBlue);
  platform::SetDrawStyle(0);
  platform::SetDrawWidth(1);
  platform::SetDrawMode(platform::kXorPenMode);
  platform::DrawLine(originX, centreY, originX + screenWidth, centreY);
  platform::DrawLine(centreX, originY, centreX, originY + screenHeight);
  platform::SetTextOpaque(true);
  // Cut to whole degrees so that they can equal the loop's L: an Ascendant of 123.7 is labelled at
  // 123.
  const int asc = static_cast<int>(TruncWithin(cuspTable(kAscendantSlot), -1, 361));
  const int mc = static_cast<int>(TruncWithin(cuspTable(kMidheavenSlot), -1, 361));
  for (int L = 0; L <= 360; ++L) {
    double ra, dec;
    RotateSkyPoint(L, 0, ra, dec);
    std::int32_t x, y;
    // A positive index with magnitude 10 gives a single pixel, so the ecliptic appears as a dotted
    // curve, one point a degree.
    DrawSphereBody(1, ra, dec, x, y);
    if (L % 30 == 0) {
      platform::SetDrawMode(platform::kXorPenMode);
      platform::SetDrawColour(kDeepBlue);
      platform::SetDrawStyle(2);
      platform::DrawLine(centreX, centreY, x, y);
      platform::SetDrawStyle(0);
      platform::SetDrawMode(platform::kCopyPenMode);
      platform::SetDrawColour(kYellow);
      platform::SetTextBackColour(backColour);
      platform::DrawText(x - charWidth / 2, y, signGlyphs(WrapIndex(L / 30 + 1, 12)));
    }
    platform::SetDrawColour(kWhite);
    platform::SetTextBackColour(backColour);
    if (L == asc)
      platform::DrawText(x - charWidth, y, "Asc");
    else if (L == mc)
      platform::DrawText(x - charWidth / 2, y, "MC");
  }
  platform::SetDrawMode(platform::kCopyPenMode);
  // The Moon, the Sun and every body chosen.
  for (int b = 1; b <= kLastBody; ++b) {
    if (b > 2 && !IsMarked(b)) continue;
    std::int32_t x, y;
    DrawSphereBody(-b, positionTable(b, kRightAscension), positionTable(b, kDeclination), x, y);
  }
  CloseChartScreen();
}

}  // namespace tavix
