// The numbers typed into the boxes of the return-year dialog, the date-range dialog and the user
// longitude of the transit search, each the numeric value of its text (Val: the number at its
// start, no number reading as 0), checked against the dialog's limits. Nothing here shows
// anything: the dialogs refuse or alert with what these return.
#pragma once

#include <string_view>

namespace tavix {

// The year of the return: the value rounded to a whole number; true, with `year`, for -4711..8000.
bool ReadReturnYear(std::string_view text, int& year);

// One date of the date-range dialog from its day, month and year boxes, each rounded to a whole
// number: true when the month is 1..12, the year -4713..8000 (astronomical numbering) and the day
// 0 up to the month's length in the calendar that applies (Julian with `julian` or before 1582);
// day, month and year are then set.
bool ReadRangeDate(std::string_view dayText, std::string_view monthText, std::string_view yearText, bool julian,
                   int& day, int& month, int& year);

// The step of the date range, days. Unusable: not a finite number, 0 once held in a
// single-precision float (1e-300), beyond what the float holds (1e300), or too small to move the
// day number `start` at all. Backwards: a usable step that points away from `end`. Accepted:
// `step` is set; it then points from `start` towards `end` (day numbers).
enum class RangeStep { Accepted, Unusable, Backwards };
RangeStep ReadRangeStep(std::string_view text, double start, double end, float& step);

// A user-defined longitude, degrees: true, with `degrees` as typed (any turn of the circle), for a
// finite number other than 0 (0 is the box's answer for "no longitude").
bool ReadUserLongitude(std::string_view text, double& degrees);

}  // namespace tavix
