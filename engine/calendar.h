// Calendar conversions of the day number (Meeus, Astronomical Algorithms, ch. 7), its decimal
// year and its weekday.
#pragma once

#include <cstdint>

namespace tavix {

// DayNumber of 0h of the date, left in dayNumber. With gregorianFlag set, dates from
// 15 October 1582 on are Gregorian and earlier ones Julian; without it every date is Julian.
void DateToDayNumber(int day, int month, int year);
// Whether DayNumberToDate gives the date of day number n in the Julian calendar: always without
// gregorianFlag, before 15 October 1582 (Julian Day 2299160.5) with it.
bool JulianCalendarDate(double n);
// Calendar date of a day number; also sets utHours to the fraction of the day times 24.
void DayNumberToDate(double n, std::uint8_t& day, std::uint8_t& month, std::int32_t& year);
// The same into dateDay, dateMonth, dateYear.
void DayNumberToDate(double n);

// WeekdayNumber 1..7 (1 = Monday) of a DayNumber; callers pass dayNumber + 0.5 so that the civil
// date counts.
int DayNumberToWeekday(double x);

// The signed year plus the elapsed fraction of that year. Sets dateDay, dateMonth, dateYear and
// utHours, and monthDays(2, 1) to the length of February of that year.
double DayNumberToDecimalYear(double x);

}  // namespace tavix
