// Numbers every layer shares, each defined once: the day-number offset, the degree factors and
// the Gaussian gravitational constant.
#pragma once

#include <cmath>

namespace tavix {

// Julian Day minus day number: a day number is the Julian Day (UT) minus 1721089, so that its
// integer values fall at noon and J2000.0 is 730456.0.
inline constexpr double kJulianDayOffset = 1721089.0;
// Radians per degree.
inline constexpr double kDeg = M_PI / 180.0;
// Degrees per radian (180 / pi).
inline constexpr double kRadToDeg = 57.29577951308232;
// The Gaussian gravitational constant k, radians per day (IAU 1976): the Sun's mean motion for a
// body of no mass at 1 AU.
inline constexpr double kGauss = 0.01720209895;

}  // namespace tavix
