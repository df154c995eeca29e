#include "common/sexagesimal.h"

#include <cmath>

namespace tavix {

double PackedDmsToDegrees(double x) {
  if (x == 0) return 0;
  const double a = std::fabs(x);
  const double d = std::trunc(a);
  const double b = (a - d) * 100.0;
  // The margin takes the minutes that the binary fraction leaves a hair below a whole number.
  const double m = std::trunc(b + 1e-9);
  double s = (b - m) * 100.0;
  if (s < 0) s = 0;
  const double r = d + m / 60.0 + s / 3600.0;
  return x < 0 ? -r : r;
}

}  // namespace tavix
