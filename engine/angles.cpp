#include "engine/angles.h"

#include <cmath>

namespace tavix {

double Norm360(double x) {
  double r = (x / 360.0 - std::trunc(x / 360.0)) * 360.0;
  if (x < 0) r += 360.0;
  return r;
}

double Norm2Pi(double x) {
  const double twoPi = 2.0 * M_PI;
  double r = (x / twoPi - std::trunc(x / twoPi)) * twoPi;
  if (x < 0) r += twoPi;
  return r;
}

}  // namespace tavix
