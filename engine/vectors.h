// Spherical and rectangular coordinates of 3-vectors and their rates.
#pragma once

#include "common/arrays.h"

namespace tavix {

using Vector3 = Array1<double, 3>;

double VectorLength(const Vector3& v);
// v = (r cos lat cos lon, r cos lat sin lon, r sin lat), angles in degrees.
void PolarToVector(double lon, double lat, double r, Vector3& v);
// Longitude 0..360 and latitude in degrees, and the length.
void VectorToPolar(const Vector3& v, double& lon, double& lat, double& r);
// Position and velocity from spherical coordinates and their rates (radians, per day).
void PolarToStateVectors(double lon, double lat, double r, double dlon, double dlat, double dr,
                         Vector3& position, Vector3& velocity);
// Rates of longitude and latitude (radians per day) and of distance (AU per day).
void PolarRates(const Vector3& position, const Vector3& velocity, double& dlon, double& dlat,
                double& dr);

}  // namespace tavix
