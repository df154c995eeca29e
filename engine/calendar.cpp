#include "engine/calendar.h"

#include <cmath>

namespace tavix {

int DayNumberToWeekday(double x) {
  // Julian Day 2451545 (1 January 2000) is a Saturday, 6. The remainder is taken upwards so that
  // instants before Julian Day 0 still give 1..7.
  double jd = std::trunc(x + 1721089.0);
  long r = static_cast<long>(std::fmod(jd, 7.0));
  if (r < 0) r += 7;
  return static_cast<int>(r) + 1;
}

}  // namespace tavix
