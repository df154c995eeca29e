// Angle reduction shared by the whole program.
#pragma once

namespace tavix {

// Degrees reduced into 0..360 by truncation: a negative exact multiple of 360 gives 360.
double Norm360(double x);
// The same with 2 pi, radians.
double Norm2Pi(double x);

}  // namespace tavix
