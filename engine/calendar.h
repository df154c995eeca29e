// Weekday of a day number.
#pragma once

namespace tavix {

// WeekdayNumber 1..7 (1 = Monday) of a DayNumber; callers pass dayNumber + 0.5 so that the civil
// date counts.
int DayNumberToWeekday(double x);

}  // namespace tavix
