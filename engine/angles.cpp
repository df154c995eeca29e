#include "engine/angles.h"
#include "engine/constants.h"

#include <cmath>

#include "engine/state.h"

namespace tavix {

namespace {
}

double MidpointLongitude(double a, double b) {
  const double d = SignedAngle(b, a);
  if (std::fabs(d) == 180) return (a + b) / 2;
  // Past either half turn the midpoint wraps; 180 east and 180 west stay as they come.
  const double m = a + d / 2;
  return std::fabs(m) > 180 ? SignedAngle(m) : m;
}

double CompositeLongitude(double a, double b) { return Norm360(MidpointLongitude(a, b)); }

double Haversine(double x) {
  double s = std::sin(x * kDeg / 2.0);
  return s * s;
}

double InverseHaversine(double h) {
  double c = 1.0 - 2.0 * h;
  if (c > 1.0) c = 1.0;
  if (c < -1.0) c = -1.0;
  return std::acos(c) / kDeg;
}

double AngularSeparation(int i, int j) {
  double rai = positionTable(i, kRightAscension), deci = positionTable(i, kDeclination);
  double raj = positionTable(j, kRightAscension), decj = positionTable(j, kDeclination);
  return InverseHaversine(Haversine(deci - decj) +
                          std::cos(deci * kDeg) * std::cos(decj * kDeg) * Haversine(rai - raj));
}

double Atan2Pos(double y, double x) {
  double a = std::atan2(y, x);
  if (a < 0) a += 2.0 * M_PI;
  return a;
}

void SinCos2(double a, double b, double& sinA, double& cosA, double& sinB, double& cosB) {
  sinA = std::sin(a);
  cosA = std::cos(a);
  sinB = std::sin(b);
  cosB = std::cos(b);
}

void MultipleAngleSines(double x, double& s1, double& s2, double& s3, double& s4, double& s5) {
  MultipleAngleSinesOf(std::sin(x * kDeg), std::cos(x * kDeg), s1, s2, s3, s4, s5);
}

}  // namespace tavix
