// Places in house space: the horizontal coordinates of a point, its mundane position in the
// houses of the selected system, the mundo longitude of the speculum, and the refusal of the
// systems that have no mundane positions.
//
// Angles are degrees; right ascension and declination refer to the true equator and equinox of
// date, longitudes to the true ecliptic of date (obliquity chartConstants 1 and 2). The sphere is
// the chart's: the right ascension of the Midheaven `ramc` and the geographic latitude of
// chartSite(kSiteSinLatitude), chartSite(kSiteCosLatitude) (sine and cosine).
#pragma once

#include <functional>

namespace tavix {

// Azimuth (degrees 0..360, from the south through the west) and altitude (degrees) of a point of
// right ascension ra and declination dec for the right ascension of the meridian ramcDegrees at a
// latitude of sine sinPhi and cosine cosPhi; no refraction. Hour angle H = ramc - ra; Meeus,
// Astronomical Algorithms (1998), 13.5 and 13.6.
void EquatorialToHorizontal(double ra, double dec, double ramcDegrees, double sinPhi, double cosPhi, double& azimuth,
                            double& altitude);
// The same for the chart: ramc and the latitude of chartSite(kSiteSinLatitude), chartSite(kSiteCosLatitude).
void EquatorialToHorizontal(double ra, double dec, double& azimuth, double& altitude);

// Set by MundanePosition when the selected system gives the point no position: Koch when the
// Midheaven or the point itself never crosses the horizon, and the systems without mundane
// positions (Abenragel-APC, Zodiacal, Geodetic). Cleared by every other call; the result is then
// 0 and means nothing.
extern bool mundaneUndefinedFlag;

// The mundane position of a point of right ascension ra and declination dec at the current ramc:
// 0 at the Ascendant, 90 at the Imum Coeli, 180 at the Descendant, 270 at the Midheaven, 30
// degrees a house of the system of houseMenuCommand, in [0, 360). With inZodiacoFlag the point is
// first moved onto the ecliptic at its own longitude. Leaves circumpolarFlag of the point (or of
// its ecliptic degree).
//
// Placidus by the proportion of the point's semi-arc; Alchabitius by the Ascendant's semi-arc in
// right ascension; Campanus and Regiomontanus by the circles of position through the north and
// south points of the horizon (prime vertical and equator divided); Horizontal by the azimuth;
// Koch by the Midheaven's semi-arc; Topocentric and Svarogich by the pole on which the point
// lies, tan P = f tan(phi) (Svarogich on its latitude corrected for the plumb line) with the
// oblique ascension under P at the fraction f of the quadrant (Polich and Page 1964); Meridian by
// the hour angle; Morin by the right ascension of the ecliptic longitude; Equal and Porphyry by
// the ecliptic longitude from the Ascendant.
double MundanePosition(double ra, double dec);

// The mundane position (plus 1e-6, in [0, 360)) of a point and its mundo longitude: the ecliptic
// degree that has the same mundane position (a point within 0.001 degree of the ecliptic keeps its
// own longitude; Meridian and Alchabitius take the longitude of its right ascension; Abenragel-APC,
// Porphyry, Equal, Zodiacal and Geodetic give 0). Returns false when the mundo longitude is not
// defined: the mundane position itself is undefined (mundaneUndefinedFlag is then left set), or
// no ecliptic degree has it (the flag is left clear). The body form reads positionTable(body, kRightAscension)
// and (body, 5).
bool SpeculumValues(double ra, double dec, double& mundanePosition, double& mundoLongitude);
bool SpeculumValues(int body, double& mundanePosition, double& mundoLongitude);

// The nearest root of f, a difference of two positions in degrees reduced into -180..180 (with its
// jump of 360 degrees where they stand opposite), from `start` along x (degrees): each degree out
// on either side in turn is tried for a change of sign that is not that jump, and that interval is
// halved until |f| < tolerance (at most 60 times). Where f is not a number (no position there) no
// change of sign is seen. Returns false when none lies within half a turn or the halving does not
// get there (a jump of the positions, not a root); x then holds the end nearer that jump, or is
// left as it was. With overJumps the search goes on past such a jump to the next change of sign.
bool NearestPositionRoot(const std::function<double(double)>& f, double start, double tolerance, double& x,
                         bool overJumps = false);

// The house systems without mundane positions (Abenragel-APC, Zodiacal, Geodetic) and Koch at a
// polar latitude (polarLatitudeFlag of the last ComputeAngles): true, after the alert "PLEASE
// SELECT A DIFFERENT HOUSE SYSTEM", with cancelFlag set. Otherwise false, cancelFlag cleared.
bool CheckMundaneHouseSystem();

}  // namespace tavix
