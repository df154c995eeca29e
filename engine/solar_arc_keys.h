// The keys that turn a solar arc into a time span: the days after the radix in which the
// apparent Sun advances by the arc, in longitude or in right ascension.
#pragma once

namespace tavix {

// Days after the radix in which the Sun's apparent longitude advances by arc degrees (negative
// before the radix; 0 for no arc), times siderealRate with the sidereal or precessed zodiac; NaN
// when that takes the Sun beyond its data, or the radix Sun has none.
double SolarArcToDays(double arc);
// The same for an arc of the Sun's right ascension.
double RightAscensionArcToDays(double arc);

// The first key of a radix traces the geocentric apparent Sun at whole steps before and after it
// (TraceRadixSun, which computes the instant it found again afterwards, so that the tables stay
// as they were); later keys of the same radix read that trace.
void TraceRadixSun();
bool RadixSunTraced();

}  // namespace tavix
