// The geocentric longitudes of points of an orbit: the empty focus, a point of given true anomaly
// and a point of given argument of latitude, each seen from the Earth across the Sun's distance.
#pragma once

namespace tavix {

// Geocentric ecliptic longitudes of points of a body's orbit, degrees; 0 without an orbit.
double EmptyFocusLongitude(int body, double angle);
double AnomalyPointLongitude(int body, double trueAnomaly);
double LatitudePointLongitude(int body, double argumentOfLatitude);

}  // namespace tavix
