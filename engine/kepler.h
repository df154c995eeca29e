// Two-body motion: osculating elements from a state and back, Kepler's equation, the Moon's
// elements from its spherical state, and the geocentric longitudes of points of an orbit.
#pragma once

#include "engine/vectors.h"

namespace tavix {

// Gaussian constant, radians per day.
inline constexpr double kGauss = 0.01720209895;

// Heliocentric state (J2000 ecliptic; the Moon's geocentric and of date) to the osculating work
// cells and elementsTable column `body`, referred to the ecliptic of date.
void StateToElements(int body, const Vector3& position, const Vector3& velocity);
// elementsTable column `body` to a state in the frame of the elements; FALSE, with the state
// untouched, when the orbit has no elliptic solution.
bool ElementsToState(int body, Vector3& position, Vector3& velocity);
// Eccentric anomaly of the orbit in the work cells; FALSE when e is not below 1 or the
// iteration does not settle.
bool SolveKepler(double& eccentricAnomaly);
// The Moon's spherical state (radians, km, and rates per Julian century) to its elements.
void MoonElementsFromPolar(double lon, double lat, double r, double dlon, double dlat, double dr);
// Geocentric ecliptic longitudes of points of a body's orbit, degrees; 0 without an orbit.
double EmptyFocusLongitude(int body, double angle);
double AnomalyPointLongitude(int body, double trueAnomaly);
double LatitudePointLongitude(int body, double argumentOfLatitude);

}  // namespace tavix
