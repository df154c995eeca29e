// Angle reduction, arcs and the multiple-angle sines shared by the whole program (degrees unless
// a name says radians).
#pragma once

#include "common/sexagesimal.h"

namespace tavix {

// Degrees reduced into 0..360 by truncation: a negative exact multiple of 360 gives 360.
double Norm360(double x);
// The same with 2 pi, radians.
double Norm2Pi(double x);

// The shorter arc between two longitudes, 0..180.
double ArcDistance(double a, double b);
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

}  // namespace tavix
