// The full display (menu command 43, key F3): what the engine holds for the chart computed last,
// body by body, in four text pages: geocentric positions, the geocentric longitudes of the
// points of each orbit, heliocentric data, and the osculating elements referred to J2000.
#pragma once

namespace tavix {

// Page 2: longitudes of the points of a body's orbit, degrees, ecliptic of date; 0 for a body
// without an orbit (semi-major axis 0).
struct OrbitPoints {
  double ascending = 0;        // geocentric longitude of the ascending node point
  double descending = 0;       // of the descending node point
  double helioNode = 0;        // heliocentric longitude of the ascending node
  double perihelion = 0;       // geocentric longitude of the perihelion
  double aphelion = 0;         // of the aphelion
  double emptyFocus = 0;       // of the empty focus
  double helioPerihelion = 0;  // heliocentric longitude of the perihelion on the ecliptic
};
OrbitPoints OrbitPointsOf(int body);

// Page 3: heliocentric longitude and latitude (degrees, ecliptic of date), radius vector (AU),
// heliocentric distance percentage, flight-path angle (degrees), geocentric distance (AU) and
// visual magnitude.
struct HelioData {
  double longitude = 0, latitude = 0, radius = 0, percent = 0, flightPathAngle = 0, distance = 0, magnitude = 0;
};
HelioData HelioDataOf(int body);

// Page 4: the osculating elements of a body referred to the ecliptic and equinox of J2000: a in
// AU, the angles in degrees (mean anomaly, argument of perihelion, inclination, node). They are
// left in the orbit work cells (radians) as well.
struct J2000Elements {
  double a = 0, meanAnomaly = 0, e = 0, perihelionArgument = 0, inclination = 0, node = 0;
};
J2000Elements J2000ElementsOf(int body);

// Menu command 43.
void FullDisplay();

}  // namespace tavix
