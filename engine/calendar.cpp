#include "engine/calendar.h"

#include <climits>
#include <cmath>

#include "common/basic.h"
#include "common/constants.h"
#include "engine/state.h"
#include "tables/tables.h"

namespace tavix {

void DateToDayNumber(int day, int month, int year) {
  const bool gregorian =
      gregorianFlag && (year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15))));
  double Y = year;
  double M = month;
  if (M < 3) {
    Y -= 1;
    M += 12;
  }
  double B = 0;
  if (gregorian) {
    double A = std::trunc(Y / 100.0);
    B = 2 - A + std::trunc(A / 4.0);
  }
  dayNumber = B + day + 1720995 + std::trunc(365.25 * Y - (Y < 0 ? 0.75 : 0.0)) +
              std::trunc(30.6001 * (M + 1)) - (kJulianDayOffset + 0.5);
}

bool JulianCalendarDate(double n) {
  double Z = std::trunc(n + (kJulianDayOffset + 0.5));
  if (n + (kJulianDayOffset + 0.5) < 0 && Z != n + (kJulianDayOffset + 0.5)) Z -= 1;
  return !(gregorianFlag && Z >= 2299161);
}

void DayNumberToDate(double n, std::uint8_t& day, std::uint8_t& month, std::int32_t& year) {
  double J = n + (kJulianDayOffset + 0.5);
  double Z = std::trunc(J);
  double F = J - Z;
  if (J < 0 && F != 0) {  // keep F in 0..1 for instants before Julian Day 0
    Z -= 1;
    F = J - Z;
  }
  double A = Z;
  if (gregorianFlag && Z >= 2299161) {
    double alpha = std::trunc((Z - 1867216.25) / 36524.25);
    A = Z + 1 + alpha - std::trunc(alpha / 4.0);
  }
  double B = A + 1524;
  double C = std::trunc((B - 122.1) / 365.25);
  double D = std::trunc(365.25 * C);
  double E = std::trunc((B - D) / 30.6001);
  // Held within their types for any day number: one that is not finite gives no real date, but
  // never an undefined conversion.
  day = static_cast<std::uint8_t>(TruncWithin(B - D - std::trunc(30.6001 * E) + F, 0, 31));
  int m = static_cast<int>(TruncWithin(E < 14 ? E - 1 : E - 13, 1, 12));
  month = static_cast<std::uint8_t>(m);
  year = static_cast<std::int32_t>(TruncWithin(m > 2 ? C - 4716 : C - 4715, INT32_MIN, INT32_MAX));
  utHours = F * 24.0;
}

void DayNumberToDate(double n) { DayNumberToDate(n, dateDay, dateMonth, dateYear); }

int DayNumberToWeekday(double x) {
  // Julian Day 2451545 (1 January 2000) is a Saturday, 6. The remainder is taken upwards so that
  // instants before Julian Day 0 still give 1..7.
  // Any double gives 1..7: a day number that is not finite counts as 0 (the remainder of NaN).
  double jd = std::trunc(x + kJulianDayOffset);
  long r = static_cast<long>(TruncWithin(std::fmod(jd, 7.0), -6, 6));
  if (r < 0) r += 7;
  return static_cast<int>(r) + 1;
}

double DayNumberToDecimalYear(double x) {
  DayNumberToDate(x);
  const int year = dateYear;
  double d = monthDays(dateMonth, 2) + dateDay;
  bool leap = year % 4 == 0;
  if (!JulianCalendarDate(x) && year % 100 == 0) leap = year % 400 == 0;
  monthDays(2, 1) = leap ? 29 : 28;
  if (dateMonth > 2 && !leap) d -= 1;
  const double length = leap ? 366.0 : 365.0;
  // Counted forwards within every year, negative years too, so that the value grows with time.
  return year + (d + utHours / 24.0) / length;
}

}  // namespace tavix
