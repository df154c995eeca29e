// Angle reduction, arcs and the multiple-angle sines shared by the whole program (degrees unless
// a name says radians).
#pragma once

#include <cmath>

#include "common/sexagesimal.h"

namespace tavix {

// Degrees reduced into 0..360 by truncation: a negative exact multiple of 360 gives 360.
inline double Norm360(double x) {
  double r = (x / 360.0 - std::trunc(x / 360.0)) * 360.0;
  if (x < 0) r += 360.0;
  return r;
}
// Norm360 of n values in place, each bit for bit as Norm360 gives it: two at a time by the SSE2
// division where the processor has it, else one by one.
void Norm360All(double v[], int n);
// The sines and cosines of n angles in degrees, each taken of Norm360 of it in radians: four a
// call of SinEight, the sines in lanes 0..3 and the cosines as the sines a quarter turn on in
// lanes 4..7.
void SinesCosinesOfDegrees(const double degrees[], int n, double sine[], double cosine[]);
// The same with 2 pi, radians.
inline double Norm2Pi(double x) {
  const double twoPi = 2.0 * M_PI;
  double r = (x / twoPi - std::trunc(x / twoPi)) * twoPi;
  if (x < 0) r += twoPi;
  return r;
}

// Degrees reduced into the half-open interval [-180, 180) by the exact remainder: the half turn
// gives -180.
inline double SignedAngle(double x) {
  double d = std::fmod(x, 360.0);
  if (d >= 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return d;
}
// The step from b to a, a - b, reduced into [-180, 180).
inline double SignedAngle(double a, double b) { return SignedAngle(a - b); }
// Degrees reduced into (-180, 180] instead, where the half turn must stay +180: the mirror image
// of SignedAngle, exact.
inline double SignedAngleUpper(double x) { return -SignedAngle(-x); }

// The geographic longitude halfway along the shorter arc between two longitudes (degrees, west
// positive, -180..180), in -180..180; for two points exactly opposite, the plain mean.
double MidpointLongitude(double a, double b);
// The composite of two longitudes: the midpoint of the shorter arc between them, 0..360; for two
// longitudes exactly opposite, their plain mean.
double CompositeLongitude(double a, double b);
// The sign of x: 1, -1, or 0 for 0 (and NaN).
inline int Sign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }
// The shorter arc between two longitudes, 0..180.
inline double ArcDistance(double a, double b) {
  const double d = Norm360(a - b);
  return d > 180.0 ? 360.0 - d : d;
}
// sin^2(x / 2), x in degrees.
double Haversine(double x);
// acos(1 - 2 h) in degrees.
double InverseHaversine(double h);
// Arc between two bodies of positionTable from their right ascensions and declinations.
double AngularSeparation(int i, int j);
// atan2(y, x) in radians, 0..2 pi.
double Atan2Pos(double y, double x);
// Sines and cosines of two angles in radians.
void SinCos2(double a, double b, double& sinA, double& cosA, double& sinB, double& cosB);
// sin(n x) for n = 1..5, x in degrees.
void MultipleAngleSines(double x, double& s1, double& s2, double& s3, double& s4, double& s5);
// The same from sin x and cos x.
inline void MultipleAngleSinesOf(double s, double c, double& s1, double& s2, double& s3, double& s4,
                                 double& s5) {
  const double s2p = s * s, s3p = s2p * s, c2 = c * c;
  s1 = s;
  s2 = 2.0 * s * c;
  s3 = 3.0 * s - 4.0 * s3p;
  s4 = 4.0 * s * c2 * c - 4.0 * s3p * c;
  s5 = 5.0 * s * c2 * c2 - 10.0 * s3p * c2 + s3p * s2p;
}

}  // namespace tavix
