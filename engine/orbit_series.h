// Closed series of two-body geometry: the reduction of a longitude between an inclined plane
// and its reference plane, the equation of the centre, and the flight-path angle.
#pragma once

namespace tavix {

// Kind 2: right ascension of ecliptic longitude x (direction <= 0) or the longitude of right
// ascension x (direction > 0). Other kinds: the reduction to add to x between the orbit plane
// of body `kind` and the ecliptic.
double ReduceLongitude(int kind, double x, int direction);
// ReduceLongitude(2, x[i], direction) of n values, the sines and cosines of 2x of four at a time.
void ReduceEquatorLongitudes(const double x[], int n, int direction, double out[]);
// The reductions that ReduceLongitude(2, x, direction) adds to n values x (degrees), from their
// sin 2x and cos 2x.
void EquatorReductionsOf(const double sine2x[], const double cosine2x[], int n, int direction,
                         double out[]);
// True minus mean anomaly, degrees; direction > 0 from the mean anomaly, else from the true one.
double EquationOfCentre(int kind, double anomaly, int direction);
double FlightPathAngle(int body);
double ApplySiderealRate(double x);

}  // namespace tavix
