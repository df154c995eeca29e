#include "engine/calendar.h"

#include <cmath>

#include "shell/formatting.h"
#include "shell/state.h"
#include "tables/tables.h"

namespace tavix {

int DayNumberToWeekday(double x) {
  // Julian Day 2451545 (1 January 2000) is a Saturday, 6. The remainder is taken upwards so that
  // instants before Julian Day 0 still give 1..7.
  double jd = std::trunc(x + 1721089.0);
  long r = static_cast<long>(std::fmod(jd, 7.0));
  if (r < 0) r += 7;
  return static_cast<int>(r) + 1;
}

double DayNumberToDecimalYear(double x) {
  DayNumberToDate(x);
  const int year = dateYear;
  double d = monthDays(dateMonth, 2) + dateDay;
  bool leap = year % 4 == 0;
  if (gregorianFlag && year % 100 == 0) leap = year % 400 == 0;
  monthDays(2, 1) = leap ? 29 : 28;
  if (dateMonth > 2 && !leap) d -= 1;
  const double length = leap ? 366.0 : 365.0;
  // Counted forwards within every year, negative years too, so that the value grows with time.
  return year + (d + utHours / 24.0) / length;
}

}  // namespace tavix
