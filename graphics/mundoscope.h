// Wheels in house space: the Mundoscope (menu command 58) with each body at its mundane position
// (30 degrees a house), its oblique longitude or its azimuth, optionally a double wheel of the
// transits in the radix houses; and the wheel of primary directions and progressions (menu
// command 59), the radix in its houses inside and the bodies directed or progressed to a date of
// the calendar around it, turned to other dates until "exit".
#pragma once

namespace tavix {

void MundoscopeWheel();
void PrimaryDirectionsWheel();

// The arc of direction (degrees) of `years` years (negative: converse) under a key of the
// primaries: 1 a degree a year, 2 the Naibod rate (sunMeanMotion a year), 3 the radix Sun's daily
// motion in right ascension, 4 the arc in right ascension that the listing's key 4 turns into
// the same years (RightAscensionArcToDays).
double DirectionArcOfYears(double years, int key);

}  // namespace tavix
