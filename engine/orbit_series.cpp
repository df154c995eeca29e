#include "engine/orbit_series.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/constants.h"
#include "engine/kepler.h"
#include "engine/state.h"
#include "engine/vector_math.h"

namespace tavix {

namespace {

// The reduction between a plane inclined by tan^2(i/2) = y and its reference plane, degrees, from
// the sines of 2x..10x: toward the reference plane (direction <= 0) or from it.
inline double ReductionSeries(double y, double s1, double s2, double s3, double s4, double s5,
                              int direction) {
  const double y2 = y * y, y3 = y2 * y, y4 = y3 * y, y5 = y4 * y;
  double R;
  if (direction <= 0)
    R = -y * s1 + (y2 / 2) * s2 - (y3 / 3) * s3 + (y4 / 4) * s4 - (y5 / 5) * s5;
  else
    R = y * s1 + (y2 / 2) * s2 + (y3 / 3) * s3 + (y4 / 4) * s4 + (y5 / 5) * s5;
  return R / kDeg;
}

}  // namespace

double ReduceLongitude(int kind, double x, int direction) {
  double y;
  if (kind == 2) {
    const double c = chartConstants(kCosObliquity);
    y = (1.0 - c) / (1.0 + c);
  } else {
    CompleteElements(kind);
    const double t = std::tan(elementsTable(kind, 5) / 2.0);
    y = t * t;
  }
  double s1, s2, s3, s4, s5;
  MultipleAngleSines(Norm360(2.0 * x), s1, s2, s3, s4, s5);
  const double R = ReductionSeries(y, s1, s2, s3, s4, s5, direction);
  return kind == 2 ? x + R : R;
}

void EquatorReductionsOf(const double sine2x[], const double cosine2x[], int n, int direction,
                         double out[]) {
  // The series' factor kept from the last obliquity, off the path of the values.
  static double c = 1, y = 0;
  if (chartConstants(kCosObliquity) != c) {
    c = chartConstants(kCosObliquity);
    y = (1.0 - c) / (1.0 + c);
  }
  for (int i = 0; i < n; ++i) {
    double s1, s2, s3, s4, s5;
    MultipleAngleSinesOf(sine2x[i], cosine2x[i], s1, s2, s3, s4, s5);
    out[i] = ReductionSeries(y, s1, s2, s3, s4, s5, direction);
  }
}

void ReduceEquatorLongitudes(const double x[], int n, int direction, double out[]) {
  // Sixteen values a round: the sines and cosines of their double angles, then the series of all
  // sixteen at once.
  for (int c = 0; c < n; c += 16) {
    const int k = n - c < 16 ? n - c : 16;
    double twice[16], sine[16], cosine[16], reduction[16];
    for (int i = 0; i < k; ++i) twice[i] = 2.0 * x[c + i];
    SinesCosinesOfDegrees(twice, k, sine, cosine);
    EquatorReductionsOf(sine, cosine, k, direction, reduction);
    for (int i = 0; i < k; ++i) out[c + i] = x[c + i] + reduction[i];
  }
}

double EquationOfCentre(int kind, double anomaly, int direction) {
  const double e = kind == 2 ? chartConstants(kEarthEccentricity) : elementsTable(kind, 3);
  double s1, s2, s3, s4, s5;
  MultipleAngleSines(anomaly, s1, s2, s3, s4, s5);
  if (direction > 0) {
    const double e2 = e * e, e3 = e2 * e, e4 = e3 * e, e5 = e4 * e;
    const double r = (2 * e - e3 / 4 + 0.0520833 * e5) * s1 + (5 * e2 / 4 - 0.458333 * e4) * s2 +
                     (13 * e3 / 12 - 0.671875 * e5) * s3 + 1.072916667 * e4 * s4 +
                     1.142708333 * e5 * s5;
    return r / kDeg;
  }
  // The closed form divides by e; a circular orbit has no equation of the centre.
  if (e == 0) return 0;
  const double c = std::cos(anomaly * kDeg);
  const double q = std::sqrt(1.0 - e * e);
  const double r = 2.0 * std::atan(s1 / ((1.0 + q) / e + c)) + e * q * s1 / (1.0 + e * c);
  return r / kDeg;
}

double FlightPathAngle(int body) {
  const int b = body < 0 ? -body : body;
  CompleteElements(b);
  if (elementsTable(b, 1) == 0) return 0;
  oscMeanLongitude = elementsTable(b, 2);
  oscPerihelionLongitude = elementsTable(b, 4);
  oscEccentricity = elementsTable(b, 3);
  double E;
  if (!SolveKepler(E)) return 0;
  const double e = oscEccentricity;
  return std::atan(e * std::sin(E) / std::sqrt(1.0 - e * e)) / kDeg;
}

double ApplySiderealRate(double x) { return (siderealFlag || precessedFlag) ? x * siderealRate : x; }

}  // namespace tavix
