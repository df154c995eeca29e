// The fixed-width texts of the listings: angles, hours, places, zodiac positions, dates and plain
// numbers, and the colour of a body. The calendar conversions are the engine's (engine/calendar.h).
// The parameters the formatters share:
// - column: 0 only returns the text; any other column also prints it on the current line through
//   PrintAt (column characters before it, or centred at centreX).
// - mode: the unit of the value, 360 for degrees, 24 for hours.
// - style (FormatSexagesimal): 0 "ddd:mm:ss" (an hours text at least 8 characters), 1 with the
//   unit signs (degrees: the degree sign, ' and a double quote; hours: "12h34m56s"), -1 as 1 with
//   the blanks of an hours text trimmed.
#pragma once

#include <cstdint>
#include <string>

#include "engine/calendar.h"

namespace tavix {

// x becomes sign(x) * (D + M / 100), M the minutes rounded to the given decimals.
void DegToDM(double& x, int decimals);
// Degrees (or hours) and minutes, the minutes with 0 or 1 decimal.
void FormatAngleDM(int mode, double x, int decimals, int column, std::string& text);
void FormatLatitude(double x, int column, std::string& text);
void FormatLongitude(double x, int column, std::string& text);
// The degrees D, minutes M and seconds S of |x|, S rounded to 1 / secondsScale, with their
// carries.
void SplitSexagesimal(double x, double secondsScale, double& D, double& M, double& S);
// Degrees (or hours), minutes and whole seconds.
void FormatSexagesimal(int mode, int style, double x, int column, std::string& text);
// The same with tenths of a second, the whole degrees (or hours) reduced modulo `modulus` (360 or
// 24, which also chooses the units).
void FormatSexagesimalTenths(int modulus, double x, int column, std::string& text);
// The sign 1..12 and the texts of a longitude, the display offset chartConstants 14 added:
// "dd,mm Sgn" and the compact "dd" glyph "mm"; with 1 decimal the minutes carry a tenth and the
// compact text has two letters of the sign in place of the glyph.
void FormatZodiac(int decimals, double longitude, int column, std::int32_t& sign,
                  std::string& longText, std::string& compactText);
// Degrees, minutes and seconds within the sign and the sign's abbreviation, the display offset
// chartConstants 14 added; leaves the sign in signNumber.
void FormatZodiacDMS(double longitude, std::string& text);
// Rebuilds workString2 (the compact text of FormatZodiac with 0 decimals) as degrees, two letters
// of the sign signNumber and minutes.
void CompactZodiac();
// The short compact text of a longitude: FormatZodiac with 0 decimals (the display offset
// chartConstants 14 added once) rebuilt by CompactZodiac, e.g. "14Pi32". Like CompactZodiac it
// leaves the text in workString2 and the sign in signNumber.
std::string CompactZodiacText(double longitude);
// The texts of FormatZodiac as a value, nothing printed and no global written.
struct ZodiacTexts {
  std::int32_t sign = 0;  // 1..12
  std::string longText;   // "dd,mm Sgn"
  std::string compact;    // "dd" glyph "mm" with 0 decimals
};
ZodiacTexts ZodiacTextsOf(double longitude, int decimals = 0);
// The compact longitude with seconds: the text of FormatZodiacDMS rebuilt as its degrees, the
// first two letters of the sign ("Cp" for Capricorn) where the degree mark stood, and its minutes
// and seconds, e.g. " 5Pi13'02\"" (11 characters); the sign number goes to `sign`.
std::string CompactZodiacDMS(double longitude, std::int32_t& sign);
// The calendar mark of a listed date: " OS" when the date of day number n is given in the Julian
// calendar (JulianCalendarDate), empty otherwise.
std::string CalendarMark(double n);
void FormatFixed(double x, int integerDigits, int decimals, int column, std::string& text);
// "dd Mon yyyy" of day number n, or of day, month and year where n is 0. A negative column gives
// "dd.t Mon yyyy", t the tenth of the day of utHours, printed at column 0.
void FormatDate(double n, int day, int month, int year, int column, std::string& text);

// The colour of a body as (red, green, blue) in blue-green-red form.
std::int32_t BodyColour(int body);
// Makes the body's colour the colour of the next rich-text and of drawing.
void SetObjectColour(int body);
extern std::int32_t richTextColour;

}  // namespace tavix
