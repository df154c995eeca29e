// The fixed-column fields of the chart-entry dialogs read as values, and the check of a typed name:
// what the dialogs take from the text of a field, apart from the dialogs themselves. A digit is
// read from one column of the field's text (counted from 1); any other character there, or a
// column beyond the text, reads as 0.
#pragma once

#include <string>
#include <string_view>

namespace tavix {

// The digit at `column` of `text` times `weight`.
int FieldDigit(std::string_view text, int weight, int column);

// Days of a month in the calendar that applies (Julian when `julian`), astronomical years; 0 for
// a month outside 1..12.
int DaysInMonth(int month, int year, bool julian);

// "dd mm yyyy": day at columns 1-2, month at 4-5, year at 7-10 (a year of the era: with `bce` the
// astronomical year is 1 - year). True when the month is 1..12, the year at most 8000 (4713 with
// `bce`) and the day at most the month's length in the calendar that applies (Julian with
// `oldStyle` or before 1582); day, month and year (of the era, as typed) are then set.
bool ReadDateField(std::string_view text, bool bce, bool oldStyle, int& day, int& month, int& year);

// "hh mm ss" at columns 1-2, 4-5, 7-8: hours 0..36 (36 h itself accepted). True with `hours`.
bool ReadTimeField(std::string_view text, double& hours);

// A place: `degreeDigits` columns of degrees, a letter, two columns of minutes, two of seconds;
// the letter `negative` (either case) makes the value negative. True, with `value` in degrees, when
// |value| is below `limit`, or equal to it with `limitAllowed`.
bool ReadPlaceField(std::string_view text, int degreeDigits, char negative, double limit, bool limitAllowed,
                    double& value);

// The position (from 1) of the first character of a UTF-8 text that the program's code page
// (Windows-1252) cannot hold, 0 when it can hold them all. Line ends count as characters.
int FirstUnstorableCharacter(std::string_view utf8);

}  // namespace tavix
