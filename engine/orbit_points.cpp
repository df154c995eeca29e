/*
 * Places a point of an orbit by its heliocentric longitude and distance, then adds the Sun's
 * geocentric vector to see it from the Earth. Latitude is left out throughout. The Sun's row of
 * positionTable must already be set for the instant.
 */
#include "engine/orbit_points.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/constants.h"
#include "engine/kepler.h"
#include "engine/orbit_series.h"
#include "engine/state.h"

namespace tavix {

namespace {

double OrbitPointEnd(double helioLongitude, double rho) {
  const double sunLon = positionTable(kSun, kApparentLongitude),
               R = positionTable(kSun, kGeocentricDistance);
  const double theta = Norm2Pi((helioLongitude - sunLon) * kDeg);
  // With rho = R = 1 and theta = 90 degrees, atan2(1, 1) gives 45, so the point stands 45 degrees
  // past the Sun.
  return Norm360(sunLon + std::atan2(rho * std::sin(theta), rho * std::cos(theta) + R) / kDeg);
}

// u0: the perihelion longitude with the argument of perihelion reduced to the ecliptic.
double PerihelionDirection(int body) {
  CompleteElements(body);
  const double w = (elementsTable(body, 4) - elementsTable(body, 6)) / kDeg;
  return elementsTable(body, 4) / kDeg + ReduceLongitude(body, w, -1);
}

}  // namespace

double AnomalyPointLongitude(int body, double nu) {
  CompleteElements(body);
  if (elementsTable(body, 1) == 0) return 0;
  const double a = elementsTable(body, 1), e = elementsTable(body, 3);
  const double rho = a * (1.0 - e * e) / (1.0 + e * std::cos(nu * kDeg));
  return OrbitPointEnd(nu + PerihelionDirection(body), rho);
}

double EmptyFocusLongitude(int body, double angle) {
  CompleteElements(body);
  if (elementsTable(body, 1) == 0) return 0;
  const double a = elementsTable(body, 1), e = elementsTable(body, 3);
  // The empty focus lies 2ae from the Sun toward aphelion, so an angle of 180 selects it.
  return OrbitPointEnd(angle + PerihelionDirection(body), 2.0 * a * e);
}

double LatitudePointLongitude(int body, double u) {
  CompleteElements(body);
  if (elementsTable(body, 1) == 0) return 0;
  const double a = elementsTable(body, 1), e = elementsTable(body, 3);
  // Elements 4 and 6 differ by the argument of perihelion; at u = 0, the ascending node, nu is
  // minus that argument.
  const double nu = u + (elementsTable(body, 6) - elementsTable(body, 4)) / kDeg;
  const double rho = a * (1.0 - e * e) / (1.0 + e * std::cos(nu * kDeg));
  return OrbitPointEnd(u + elementsTable(body, 6) / kDeg, rho);
}

}  // namespace tavix
