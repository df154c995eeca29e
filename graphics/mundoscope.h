// Wheels in house space: the Mundoscope (menu command 58) with each body at its mundane position
// (30 degrees a house), its oblique longitude or its azimuth, optionally a double wheel of the
// transits in the radix houses; and the wheel of primary directions and progressions (menu
// command 59), the radix in its houses inside and the bodies directed or progressed to a date of
// the calendar around it, turned to other dates until "exit".
#pragma once

#include <vector>

namespace tavix {

void MundoscopeWheel();
void PrimaryDirectionsWheel();

// The arc of direction (degrees) of `years` years (negative: converse) under a key of the
// primaries: 1 a degree a year, 2 the Naibod rate (sunMeanMotion a year), 3 the radix Sun's daily
// motion in right ascension, 4 the arc in right ascension that the listing's key 4 turns into
// the same years (RightAscensionArcToDays).
double DirectionArcOfYears(double years, int key);

// A rectangle of the window in pixels: x1 <= x < x2, y1 <= y < y2.
struct ScreenRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// Where a wheel stands clear of controls on the chart screen: its size against the window's
// (wheelScale) and the x of its centre.
struct WheelFit {
  double scale = 1;
  int centreX = 0;
  bool fits = false;
};
// The largest wheel, at a scale from 1 down to 1/2 in steps of 1/200, and the centre nearest the
// middle of a window of `width` x `height` pixels at which the wheel's paper disc (radius
// `paperRadius` pixels at scale 1, stretched across by `stretch`; every object and label stands on
// it) lies inside the window and a pixel clear of every rectangle, the centre at the window's
// half height. Without one: scale 1 in the middle, fits false.
WheelFit FitWheelBesideControls(const std::vector<ScreenRect>& controls, int width, int height,
                                double paperRadius, double stretch);

}  // namespace tavix
