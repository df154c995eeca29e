/*
 * Converts points and their rates between spherical and rectangular coordinates, keeping no state
 * between calls. PolarToVector and VectorToPolar use degrees, whereas PolarToStateVectors and
 * PolarRates use radians, so angles passed from one pair to the other need converting.
 */
#include "engine/vectors.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/constants.h"

namespace tavix {

namespace {
}

double VectorLength(const Vector3& v) { return std::sqrt(v(1) * v(1) + v(2) * v(2) + v(3) * v(3)); }

void PolarToVector(double lon, double lat, double r, Vector3& v) {
  double cl = std::cos(lat * kDeg);
  v(1) = r * cl * std::cos(lon * kDeg);
  v(2) = r * cl * std::sin(lon * kDeg);
  v(3) = r * std::sin(lat * kDeg);
}

void VectorToPolar(const Vector3& v, double& lon, double& lat, double& r) {
  double rho = std::sqrt(v(1) * v(1) + v(2) * v(2));
  // atan2 gives -180 to 180 degrees, so (0, -1, 0) comes out as -90 and Norm360 makes it 270.
  lon = Norm360(std::atan2(v(2), v(1)) / kDeg);
  lat = std::atan2(v(3), rho) / kDeg;
  r = VectorLength(v);
}

void PolarToStateVectors(double lon, double lat, double r, double dlon, double dlat, double dr,
                         Vector3& position, Vector3& velocity) {
  double cl = std::cos(lat);
  position(1) = r * cl * std::cos(lon);
  position(2) = r * cl * std::sin(lon);
  position(3) = r * std::sin(lat);
  const double x = position(1), y = position(2), z = position(3);
  // Scaling the position by k gives the radial part of the velocity; r must not be zero.
  double k = dr / r;
  velocity(1) = x * k - z * dlat * std::cos(lon) - y * dlon;
  velocity(2) = x * dlon + y * k - z * dlat * std::sin(lon);
  velocity(3) = dlat * r * cl + z * k;
}

void PolarRates(const Vector3& position, const Vector3& velocity, double& dlon, double& dlat,
                double& dr) {
  const double x = position(1), y = position(2), z = position(3);
  double r = VectorLength(position);
  dr = (x * velocity(1) + y * velocity(2) + z * velocity(3)) / r;
  dlon = (x * velocity(2) - y * velocity(1)) / (x * x + y * y);
  double zr = z / r;
  // The square root is the cosine of the latitude, zero on the z axis, where neither angular rate
  // is defined.
  dlat = (velocity(3) * r - z * dr) / (std::sqrt(1.0 - zr * zr) * r * r);
}

}  // namespace tavix
