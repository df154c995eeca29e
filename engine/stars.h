// Apparent places of catalogue stars and the constellation of a position.
#pragma once

#include <string>

namespace tavix {

// Apparent right ascension and declination (degrees, true equator of date) of star 1..1078 at
// the instant prepared by ComputeChart, with its visual magnitude and name.
void StarApparentPlace(int star, double& ra, double& dec, float& magnitude, std::string& name);
// The apparent ecliptic longitude and latitude of date (degrees) of star 1..1078, from its
// apparent place, at the instant prepared by ComputeChart.
void StarEclipticPlace(int star, double& lon, double& lat);
// The IAU constellation of a position referred to the equinox of dayNumber; the abbreviation
// is left as passed when no boundary row holds the position.
void ConstellationOf(double ra, double dec, std::string& abbreviation);

}  // namespace tavix
