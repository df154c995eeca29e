// Named numbers of the engine: the astronomical unit, the light time, the J2000 epoch (the degree
// factor and the other numbers of the whole program are in common/constants.h). Each is defined
// here once.
#pragma once

#include "common/constants.h"

namespace tavix {

// The astronomical unit, km (the value the planetary theories use).
inline constexpr double kAuKm = 149597870.691;
// Light time for one astronomical unit, days.
inline constexpr double kLightTime = 0.005775518304412;
// J2000.0 (Julian Day 2451545.0, noon of 1 January 2000) as a day number.
inline constexpr double kJ2000 = 730456.0;

}  // namespace tavix
