// The chart screen, on which every graphic is drawn, and the kit the wheels are built from: ring
// geometry, the wheel angle of a longitude, the house spokes and cusp texts, the zodiac band, the
// object markers with their spread labels and the header block in the middle of a wheel.
//
// Pixels are those of the main window's drawing area (x to the right, y down). A wheel angle is in
// degrees: 0 points from the centre to the left (9 o'clock), 90 up, 180 right, 270 down, so it
// grows clockwise on the screen. Colours are blue-green-red numbers (0x00BBGGRR).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/arrays.h"

namespace tavix {

// Horizontal stretch of the wheel circles (1.1 on the chart screen); pixels per degree across
// and up in the maps and sky views.
extern double scaleX;
extern double scaleY;
// 0xffffff on white paper, else 0xdcdcdc: the inner disc and the text backgrounds.
extern std::int32_t paperColour;

// Wheel mode flags, set by a wheel for its own drawing and cleared before it returns.
extern bool radixAnglesFlag;   // houses, cusp texts and angles of the radix snapshot
extern bool doubleWheelFlag;   // a second set of objects on an inner wheel
extern bool innerWheelFlag;    // the rings being drawn are those of the inner wheel
extern bool mundaneWheelFlag;  // house-space positions, 30 degrees a house, no zodiac
extern bool azimuthWheelFlag;  // azimuths
extern bool obliqueWheelFlag;  // oblique longitudes

// Opens the chart screen: clears the window, sets the geometry (centre, scaleX 1.1, clip), the
// glyph font, the paper, and the title of the view in scratchText (the bitmap's default name).
// Keeps the body count of the chart for CloseChartScreen.
void OpenChartScreen();
// The end-of-output wait (unless cancelFlag is set) with the legend button under CENTAURS with
// CENTAUR GLYPHS, then the text screen again: font, drawing state, menu bar, window layout, and
// the body count the chart had when the screen opened.
void CloseChartScreen();

// The size of the wheel against the window's: 1 as the chart screen opens; less where a graphic
// with controls of its own makes room for them (the directions wheel).
extern double wheelScale;

// Radius in pixels of ring k of the wheel (k + 3, less 30 on the inner wheel, times
// screenHeight / 200 and wheelScale).
double RingRadius(double k);
// A filled disc of ring k in one colour and fill style (the fill style is solid again after it).
void RingDisc(double k, std::int32_t colour, int fillStyle);
// Screen point at wheel angle `angle` (degrees) and radius `radius` (pixels), the x stretched by
// scaleX; rounding to nearest, ties to even.
void PolarToScreen(double angle, double radius, std::int32_t& x, std::int32_t& y);
// Wheel angle in [0, 360) of an ecliptic longitude (degrees, true equinox of date) against the
// houses of the current chart, or of the radix with radixAnglesFlag: the cusp of house I at 0 and
// house H at 360 - 30 (H - 1) down to 360 - 30 H, the longitude placed linearly inside its house
// (without unequalFlag); with unequalFlag the true distance from the cusp of house I. Leaves the
// house it used in signNumber (not in the UNEQUAL mode).
double WheelAngle(double longitude);

// The zodiac band's discs, the twelve house spokes and, in the default mode, the cusp texts.
void DrawWheelRings();
// The twelve cusp texts outside the band (not for commands 58 and 59 unless obliqueWheelFlag).
void DrawCuspTexts();
// The wheel objects of a positions table laid out like positionTable: only bodies the chart
// computed (1..bodyCount and in `computed`, the chart's computedBodies or radixComputedBodies: a
// body outside its data is no object) and the points 98..102 as the node and apogee modes and
// the angles allow; keys in listKeys (wheel angle x 10000) sorted in descending order, labels in
// listLines. n receives the number of objects.
void PrepareWheelObjects(const Array2<double, 106, 12>& table, const BodySet<106>& computed, std::int32_t& n);
// Sorts listKeys(1..n) with listOrder in descending order and puts the labels staged at
// listLines(stage + i) into listLines(1..n) in that order.
void SortWheelObjects(std::int32_t n, std::int32_t stage);
// Pushes the keys listKeys(1..n) (sorted descending, wheel angle x 10000) at least `gap` apart:
// a forward pass holding them below 3600000 - gap / 2, then a backward pass holding them above
// gap / 2.
void SpreadLabelKeys(std::int32_t n, std::int32_t gap);

// Where DrawObjectGlyphs writes the labels of the n prepared objects.
struct LabelLayout {
  // The glyph font of the labels: the wheel's own, or a smaller size of it when the labels do not
  // fit around the circle in it (never smaller than the smallest listing font).
  std::string fontName;
  double fontSize = 0;
  // Per label (index i - 1 for label i): 0 on the label ring, 1 on a second ring one label's
  // length further in (only on a single wheel whose labels fit on no single ring).
  std::vector<int> rings;
  // How far in the second ring stands, pixels.
  double ringStep = 0;
  // The radius of the label ring, pixels: the wheel's own, or further out on the outer wheel of
  // a double wheel where that keeps its labels off the inner wheel.
  double labelRadius = 0;
  // The lines of each label stand a line of the label font apart, not a listing line (the outer
  // wheel of a double wheel, where that keeps its labels off the inner wheel).
  bool packed = false;
  // No text of one label meets a text of another; false only when the labels cannot stand apart
  // at the smallest font in the room the wheel has (they are then spread evenly).
  bool apart = true;
};
// Spreads the label keys listKeys(1..n) (sorted descending, the true wheel angles x 10000) as
// SpreadLabelKeys does, so that no label's texts meet another's (a blank of paper between texts
// side by side, a pixel above and below): neighbours on a ring of labels at least 4 degrees apart
// (6 on the inner wheel; the circle's share where a ring holds more labels than that lets go
// round), or as far as their text boxes need at their radius and direction. Only when they do not
// fit around the circle, a smaller label font; at the smallest one, on a single wheel, a second
// ring of labels further in. A label's own lines step further in where a wide glyph or a slant
// would bring them together. No label reaches into the header block (on a double wheel, the
// outer labels into the inner wheel with its band) unless the wheel has no other room for them;
// the outer labels of a double wheel first take their lines closer and move out towards the
// dots to keep off the inner wheel. Leaves the spread keys in listKeys and the wheel's glyph
// font selected.
LabelLayout LayOutWheelLabels(std::int32_t n);
// Draws the n prepared objects: the dots at the true angles (UNEQUAL mode), then the labels laid
// out by LayOutWheelLabels, written inward in up to five lines, each on its box (grey, white on
// white paper; none on the inner wheel).
void DrawObjectGlyphs(std::int32_t n);
// The zodiac band: sign shading on ring 88 (default mode) or degree ticks and the cusp texts
// (UNEQUAL mode).
void DrawZodiacBand();
// x at which workString is drawn centred on the wheel.
std::int32_t CentredTextX();
// The data block in the middle of the wheel: label, name, date, time, place, sidereal time and
// house system (by command).
void DrawWheelHeader(const std::string& label);

// Selects the glyph font of the wheels: "tavix" 12 with CENTAUR GLYPHS, else "tavix32" 8.
void SelectWheelGlyphFont();

}  // namespace tavix
