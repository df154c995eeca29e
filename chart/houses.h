// House cusps of the fifteen house systems, the cusp offsets, the house of a longitude and the
// texts of the cusps.
// Source: the definitions of the systems in R. W. Holden, The Elements of House Division (1977).
#pragma once

#include <cstdint>

namespace tavix {

// tan(obliquity) * tanLatitude, set by PlacidusCusps.
extern double placidusTanProduct;

// Fills cuspTable slots 1..12 (cusps) and 17..28 (mid-house points) for the selected house
// system from the angles of ComputeAngles, and the cusp offsets. Sets houseSystem to the
// system actually used (4 after a polar fall-back, 15 for the geodetic houses).
void ComputeHouseCusps();

// The polar alerts are shown once per command and house system; the main loop forgets them at
// each pass.
void ResetPolarAlert();

// The system procedures; each writes slots 1..6 and 17..22 (ApcCusps all of 1..12 and 17..28).
void PlacidusCusps();
void CampanusCusps();
void RegiomontanusCusps();
void AlchabitiusCusps();
void SvarogichCusps();
void ApcCusps();
void KochCusps();
void TopocentricCusps();
void PorphyryCusps();
void MorinCusps();
void MeridianCusps();
void HorizontalCusps();
void EqualHouseCusps();
void ZodiacalCusps();

// One Placidus cusp or mid-house point by iteration from the start right ascension x with the
// fraction factor f of the ascensional difference, into the current slot.
void PlacidusCusp(double x, double f);
// The same by scanning the table of a polar chart; h is the house distance in units of 30
// degrees from the Midheaven.
void PlacidusCuspPolar(double h, double f);
// The ecliptic longitude where the house circle at angle h (radians) from the meridian of RAMC
// ramcOfCircle (degrees) cuts the ecliptic, for the pole tangent t; turned by 180 degrees while
// polarAmbiguityFlag is set.
double CircleOfPositionLongitude(double ramcOfCircle, double t, double h);
// The Svarogich cusp at offset e (degrees from the meridian, -90..90) for the latitude phi
// (degrees).
double SvarogichCusp(double e, double phi);
// The latitude of the Svarogich houses: the geographic latitude phi (degrees) corrected for the
// deflection of the plumb line by the Earth's figure, degrees.
double SvarogichLatitude(double phi);

// Offsets of the cusps from the cusp of house I (element 13 = 360).
void ComputeCuspOffsets();
// House 1..12 of an ecliptic longitude, against the current cusps or the radix cusps.
std::int32_t HouseOfLongitude(double longitude);
std::int32_t RadixHouseOfLongitude(double longitude);
// The zodiac texts of the cusps and mid-house points, with the given number of decimals.
void FormatCusps(std::int32_t decimals);

}  // namespace tavix
