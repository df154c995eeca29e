// The fixed-width texts of the listings: angles, hours, places, zodiac positions, dates and plain
// numbers, and the colour of a body. With a column other than 0 a formatter also prints its text
// through PrintAt. The calendar conversions are the engine's (engine/calendar.h).
#pragma once

#include <cstdint>
#include <string>

#include "engine/calendar.h"

namespace tavix {

// x becomes sign(x) * (D + M / 100), M the minutes rounded to the given decimals.
void DegToDM(double& x, int decimals);
void FormatAngleDM(int mode, double x, int decimals, int column, std::string& text);
void FormatLatitude(double x, int column, std::string& text);
void FormatLongitude(double x, int column, std::string& text);
void FormatSexagesimal(int mode, int style, double x, int column, std::string& text);
void FormatSexagesimalTenths(int modulus, double x, int column, std::string& text);
void FormatZodiac(int decimals, double longitude, int column, std::int32_t& sign,
                  std::string& longText, std::string& compactText);
void FormatZodiacDMS(double longitude, std::string& text);
// Rebuilds workString2 (the compact text of FormatZodiac with 0 decimals) as degrees, two sign
// letters and minutes.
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
void FormatFixed(double x, int integerDigits, int decimals, int column, std::string& text);
void FormatDate(double n, int day, int month, int year, int column, std::string& text);

// The colour of a body as (red, green, blue) in blue-green-red form.
std::int32_t BodyColour(int body);
// Makes the body's colour the colour of the next rich-text and of drawing.
void SetObjectColour(int body);
extern std::int32_t richTextColour;

}  // namespace tavix
