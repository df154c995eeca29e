// The fixed-star table (menu command 44) and the deep-space table (menu command 49): catalogue
// objects brought to their apparent places for the chart's instant, followed by the chart's
// bodies, with their ecliptic and equatorial places and the times of their passages over the
// meridian and the horizon of the chart's place.
#pragma once

#include <string>

namespace tavix {

// The diurnal passages of a point of the sky at the chart's place, in clock hours from the
// chart's moment (-12..12): upper and lower culmination, rising and setting on the geometric
// horizon (no refraction). A point that never crosses the horizon has no rising or setting:
// it is circumpolar (always above) or never rises (always below).
struct Passages {
  double culmination = 0, antiCulmination = 0, rising = 0, setting = 0;
  bool crossesHorizon = true;
  bool circumpolar = false;  // when it does not cross: above (true) or below (false)
};
Passages PassagesOf(double ra, double dec);

// One object of a table at the chart's instant: apparent right ascension and declination (true
// equator of date), ecliptic longitude and latitude (true ecliptic of date), degrees.
struct SkyPlace {
  double ra = 0, dec = 0, lon = 0, lat = 0;
};

// Catalogue star 1..1078 at its apparent place (with its magnitude and 21-character name).
SkyPlace StarPlace(int star, float& magnitude, std::string& name);
// A direction given by its J2000 right ascension and declination (degrees, no motion of its own)
// at its apparent place: precession, annual aberration, nutation.
SkyPlace DirectionPlace(double ra2000, double dec2000);

// A record of the deep-space catalogue read by its columns: name (1..18), right ascension in whole
// degrees, minutes and seconds of arc (20..26), declination in degrees, N or S and minutes
// (28..32), description (34..); a character that is not a digit counts 0.
struct DeepSpaceRecord {
  std::string name;
  double ra = 0, dec = 0;  // degrees, J2000
  std::string description;
};
DeepSpaceRecord ParseDeepSpaceRecord(const std::string& text);

// Menu commands 44 and 49.
void FixedStarsTable();
void DeepSpaceTable();

}  // namespace tavix
