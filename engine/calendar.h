// Decimal year and weekday of a day number.
#pragma once

namespace tavix {

// WeekdayNumber 1..7 (1 = Monday) of a DayNumber; callers pass dayNumber + 0.5 so that the civil
// date counts.
int DayNumberToWeekday(double x);

// The signed year plus the elapsed fraction of that year. Sets dateDay, dateMonth, dateYear and
// utHours, and monthDays(2, 1) to the length of February of that year.
double DayNumberToDecimalYear(double x);

}  // namespace tavix
