// Packed sexagesimal numbers: D.MMSS (or H.MMSS) with the seconds and their fraction.
#pragma once

namespace tavix {

// Decimal degrees (or hours) of a packed value; 0 for 0. A value such as 35.0500, which the
// binary fraction holds as 35.04999..., reads as 35 degrees 5 minutes, not 4 minutes 100 seconds.
double PackedDmsToDegrees(double x);

}  // namespace tavix
