// Coordinates conversion (menu command 85): one direction converted between the mean equator of
// J2000, the true equator of date, the mean ecliptic of J2000 and the true ecliptic of date, in
// a dialog that stays open for further conversions.
#pragma once

#include <string>

namespace tavix {

enum class CoordinateFrame { EquatorJ2000 = 1, EquatorOfDate, EclipticJ2000, EclipticOfDate };

// Converts a direction (x right ascension or longitude, y declination or latitude, degrees) from
// one frame to another, through the mean equator of J2000: the J2000 ecliptic lies at the J2000
// obliquity; the frames of date are those of the instant computed last (its precession, its
// nutation matrix and its true obliquity). x comes back in 0..360.
// With j2000Obliquity (the dialog's "use the mean ecliptic of J2000") the frames of date are
// taken without nutation and every turn between equator and ecliptic uses the J2000 obliquity:
// precession in the source's plane (equator or ecliptic) between J2000 and the date, then the
// turn to the target's plane by the J2000 obliquity. So the equator of J2000 to the ecliptic of
// date is the mean equator of date turned by the J2000 obliquity, and the ecliptic of J2000 to the
// ecliptic of date the mean ecliptic of date.
void ConvertCoordinates(CoordinateFrame from, CoordinateFrame to, double& x, double& y,
                        bool j2000Obliquity = false);

// The first coordinate typed in three boxes (hours or degrees, minutes, seconds), degrees.
double FirstCoordinate(const std::string& a, const std::string& b, const std::string& c, bool hours);
// The second: degrees, minutes, seconds, negative when the degrees are negative or begin with a
// minus sign ("-0" and 30 minutes give -0.5).
double SecondCoordinate(const std::string& d, const std::string& m, const std::string& s);
// The result texts: right ascension in hours, minutes, seconds and tenths, or a longitude as
// degrees within the sign and the sign; a declination or latitude as degrees, minutes, seconds
// and tenths.
std::string FirstResultText(double x, bool equatorial);
std::string SecondResultText(double y);

// Menu command 85.
void CoordinatesConversion();
// The "from:" button: the frames that can be chosen become selectable.
void c_from_Click();

}  // namespace tavix
