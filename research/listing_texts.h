// The texts the research listings and alerts build their cells from, as values: a date, a
// latitude or declination, the constellation of a body's place (the zodiac texts of a longitude
// are ZodiacTextsOf, output/formatting.h).
#pragma once

#include <string>

namespace tavix {

// "dd Mon yyyy" of a day number (FormatDate).
std::string DateText(double day);
// Degrees and minutes with the letter of the hemisphere (FormatLatitude).
std::string LatitudeText(double x);
// Degrees (or hours with mode 24), minutes and seconds (FormatSexagesimal of that mode and style).
std::string SexagesimalText(int mode, int style, double x);
// The IAU constellation of the right ascension and declination of a body's row.
std::string ConstellationText(int body);

}  // namespace tavix
