// The mean arguments of the Moon and the Sun: the polynomials of the mean longitudes of the
// Moon, its perigee and node, the Earth-Moon barycentre and its perihelion, and the arguments of
// the nutation series taken from them.
// Source: the mean arguments of ELP-2000/82 (Chapront-Touze and Chapront, A&A 124, 50, 1983).
#pragma once

#include "engine/angles.h"

namespace tavix {

inline double Poly4(double c0, double c1, double c2, double c3, double c4, double T) {
  return c0 + T * (c1 + T * (c2 + T * (c3 + T * c4)));
}

// The polynomials of the mean longitudes of the Moon, its perigee and its node, of the Earth-Moon
// barycentre and of its perihelion (degrees, Julian centuries from J2000), with their first,
// second and third derivatives.
using MeanPolynomial = double[5];
inline constexpr MeanPolynomial kMoonMean = {218.31663528333334, 481266.4842736056,
                                             -0.0019016194444444444, 1.7820416666666666e-06,
                                             -1.1647222222222223e-08};
inline constexpr MeanPolynomial kPerigeeMean = {83.35330074721111, 4067.6167770194443,
                                                -0.01062733166111111, -1.2583091666666667e-05,
                                                5.916944444444444e-08};
inline constexpr MeanPolynomial kNodeMean = {
    125.04453500273333, -1935.533217075, 0.0017656636944444444, 2.0883e-06, -9.961111111111112e-09};
inline constexpr MeanPolynomial kBarycentreMean = {
    100.46642736663334, 35999.3728612, -5.611111111111111e-06, 2.5e-09, 4.1666666666666665e-11};
inline constexpr MeanPolynomial kPerihelionMean = {102.93734726944444, 0.32256761666666667,
                                                   0.00014701805555555555, -3.2816666666666666e-08,
                                                   3.1608333333333334e-09};
inline double MeanValue(const MeanPolynomial& c, double T) {
  return Poly4(c[0], c[1], c[2], c[3], c[4], T);
}
inline double MeanRate(const MeanPolynomial& c, double T) {
  return c[1] + T * (2 * c[2] + T * (3 * c[3] + T * 4 * c[4]));
}
inline double MeanAcceleration(const MeanPolynomial& c, double T) {
  return 2 * c[2] + T * (6 * c[3] + T * 12 * c[4]);
}
inline double MeanJerk(const MeanPolynomial& c, double T) { return 6 * c[3] + T * 24 * c[4]; }

// The mean longitude of the Moon W1, of its perigee W2 and node W3, of the Earth-Moon barycentre E
// and of its perihelion P at T (degrees, 0..360).
inline void MeanLunarArguments(double T, double& W1, double& W2, double& W3, double& E, double& P) {
  W1 = Norm360(MeanValue(kMoonMean, T));
  W2 = Norm360(MeanValue(kPerigeeMean, T));
  W3 = Norm360(MeanValue(kNodeMean, T));
  E = Norm360(MeanValue(kBarycentreMean, T));
  P = Norm360(MeanValue(kPerihelionMean, T));
}

// Of the fundamental arguments, the ones the nutation takes: the Delaunay arguments (delaunayArguments) and the mean
// longitude of the node (chartConstants(kMeanNodeLongitude)); W1 and E the mean longitudes of the Moon and of the
// Earth-Moon barycentre (degrees).
void SetNutationArguments(double T, double& W1, double& E);
// The arguments of nutation at T in Julian centuries, as ComputeFundamentalArguments sets them
// (degrees): the Moon's mean anomaly l, the Sun's l', the argument of latitude F, the elongation
// D and the mean longitude of the node (chartConstants(kMeanNodeLongitude)); nothing global changes.
void NutationArguments(double T, double args[5]);
// The rates of those arguments at T, degrees per Julian century.
void NutationArgumentRates(double T, double rates[5]);

}  // namespace tavix
