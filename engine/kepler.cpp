#include "engine/kepler.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/state.h"
#include "tables/tables.h"

namespace tavix {

namespace {

constexpr int kKeplerIterations = 100000;

// Below this eccentricity the iterates of Kepler's equation stay within 0.3 radian of the mean
// anomaly (the first within e / (1 - 2 sin(e/2)), the others within e), where SmallSinCos holds.
constexpr double kSmallEccentricity = 0.22;

// The sine and cosine of |x| <= 0.3 by their Taylor series to x^15 and x^14: the remainders,
// below x^17/17! and x^16/16!, stay under 1e-21.
constexpr double kSineTerms[] = {1.0,          -1.0 / 6,        1.0 / 120,          -1.0 / 5040,
                                 1.0 / 362880, -1.0 / 39916800, 1.0 / 6227020800.0, -1.0 / 1307674368000.0};
constexpr double kCosineTerms[] = {1.0,         -1.0 / 2,       1.0 / 24,          -1.0 / 720,
                                   1.0 / 40320, -1.0 / 3628800, 1.0 / 479001600.0, -1.0 / 87178291200.0};
inline void SmallSinCos(double x, double& s, double& c) {
  const double z = x * x;
  double ps = kSineTerms[7], pc = kCosineTerms[7];
  for (int k = 6; k >= 0; --k) {
    ps = ps * z + kSineTerms[k];
    pc = pc * z + kCosineTerms[k];
  }
  s = x * ps;
  c = pc;
}

// Kepler's equation by the fixed-point iteration E = M + e sin E, stopped where an iterate moves
// the anomaly by less than 1e-6 radian, with the sine and cosine of the result. Below
// kSmallEccentricity the iterates are M + d: their sines come from those of M and the small d.
bool SolveKeplerWithSines(double& eccentricAnomaly, double& sine, double& cosine) {
  const double e = oscEccentricity;
  const double M = Norm2Pi(oscMeanLongitude - oscPerihelionLongitude);
  // The fixed-point iteration has no solution for a parabolic or hyperbolic orbit.
  if (!(e >= 0 && e < 1) || !std::isfinite(M)) return false;
  if (e > kSmallEccentricity) {
    const double sM = std::sin(M);
    double E = M + e * sM / (1.0 - std::sin(M + e) + sM);
    for (int k = 0; k < kKeplerIterations; ++k) {
      const double next = M + e * std::sin(E);
      if (std::fabs(E - next) < 1e-6) {
        eccentricAnomaly = next;
        sine = std::sin(next);
        cosine = std::cos(next);
        return true;
      }
      E = next;
    }
    return false;
  }
  const double sM = std::sin(M), cM = std::cos(M);
  double sd, cd;
  SmallSinCos(e, sd, cd);
  double d = e * sM / (1.0 - (sM * cd + cM * sd) + sM);
  for (int k = 0; k < kKeplerIterations; ++k) {
    SmallSinCos(d, sd, cd);
    const double next = e * (sM * cd + cM * sd);
    if (std::fabs(d - next) < 1e-6) {
      SmallSinCos(next, sd, cd);
      eccentricAnomaly = M + next;
      sine = sM * cd + cM * sd;
      cosine = cM * cd - sM * sd;
      return true;
    }
    d = next;
  }
  return false;
}

// Gravitational parameter of a body's orbit: for the Moon, in units of the mean lunar distance
// and days, the square of its mean motion; otherwise k^2 (1 + m).
double GravitationalParameter(int body) {
  if (body == 1) return gravityFactor(kMoon) * gravityFactor(kMoon);
  return gravityFactor(body) * kGauss;
}

void StoreWorkCells(int body) {
  elementsTable(body, 1) = oscSemiMajorAxis;
  elementsTable(body, 2) = oscMeanLongitude;
  elementsTable(body, 3) = oscEccentricity;
  elementsTable(body, 4) = oscPerihelionLongitude;
  elementsTable(body, 5) = oscInclination;
  elementsTable(body, 6) = oscNode;
}

// The vectors of an orbit from a state: eccentricity vector times mu, angular momentum, and the
// semi-major axis and eccentricity they give.
struct OrbitVectors {
  double mu, rl, rv, me[4], h[4], hxy, hl, mel, a, e;
};

void MakeOrbitVectors(int body, const Vector3& r, const Vector3& v, OrbitVectors& o) {
  const double mu = GravitationalParameter(body);
  const double rl = VectorLength(r);
  const double rv = r(1) * v(1) + r(2) * v(2) + r(3) * v(3);
  const double vv = v(1) * v(1) + v(2) * v(2) + v(3) * v(3);
  double* me = o.me;
  double* h = o.h;
  for (int c = 1; c <= 3; ++c) me[c] = (vv - mu / rl) * r(c) - rv * v(c);
  h[1] = r(2) * v(3) - r(3) * v(2);
  h[2] = r(3) * v(1) - r(1) * v(3);
  h[3] = r(1) * v(2) - r(2) * v(1);
  o.hxy = std::sqrt(h[1] * h[1] + h[2] * h[2]);
  o.hl = std::sqrt(o.hxy * o.hxy + h[3] * h[3]);
  o.mel = std::sqrt(me[1] * me[1] + me[2] * me[2] + me[3] * me[3]);
  o.a = o.hl * o.hl * mu / (mu * mu - o.mel * o.mel);
  o.e = o.mel / mu;
  o.mu = mu;
  o.rl = rl;
  o.rv = rv;
}

// A state kept for the elements of a body, with its instant and the two elements stored at once.
struct DeferredState {
  bool pending = false;
  Vector3 r, v;
  double day = 0, a = 0, e = 0, axisUnit = 1;
};
DeferredState deferredStates[107];

}  // namespace

void StateToElements(int body, const Vector3& r, const Vector3& v) {
  OrbitVectors o;
  MakeOrbitVectors(body, r, v, o);
  const double mu = o.mu, rl = o.rl, rv = o.rv, hxy = o.hxy, hl = o.hl, mel = o.mel;
  const double* me = o.me;
  const double* h = o.h;
  const double i = std::atan2(hxy, h[3]);
  const double node = Norm2Pi(std::atan2(h[1], -h[2]));
  const double w = std::atan2(me[3] * hl / (mel * hxy), (me[2] * h[1] - me[1] * h[2]) / (mel * hxy));
  const double peri = Norm2Pi(w + node);
  const double a = o.a;
  const double e = o.e;
  const double eSinE = rv / std::sqrt(mu * a);
  const double eCosE = 1.0 - rl / a;
  const double E = std::atan2(eSinE, eCosE);
  oscSemiMajorAxis = a;
  oscEccentricity = e;
  oscInclination = i;
  oscNode = node;
  oscPerihelionLongitude = peri;
  oscMeanLongitude = Norm2Pi(E - eSinE + peri);
  if (body != 1) ReferElementsToEquinox(8);
  StoreWorkCells(body);
}

void DeferElements(int body, const Vector3& r, const Vector3& v, double axisUnit) {
  if (body < 1 || body > kLastBody || body == kWorkBody) {
    StateToElements(body, r, v);
    return;
  }
  OrbitVectors o;
  MakeOrbitVectors(body, r, v, o);
  DeferredState& d = deferredStates[body];
  d.pending = true;
  d.r = r;
  d.v = v;
  d.day = dayNumber;
  d.a = o.a * axisUnit;
  d.e = o.e;
  d.axisUnit = axisUnit;
  elementsTable(body, 1) = d.a;
  elementsTable(body, 3) = o.e;
  // The Moon's elements stay on the ecliptic of date: no precession to leave.
  if (body != 1) PrecessionBetweenEpochs(kJ2000, dayNumber);
}

void CompleteElements(int body) {
  if (body < 1 || body > kLastBody) return;
  DeferredState& d = deferredStates[body];
  if (!d.pending) return;
  d.pending = false;
  if (!(elementsTable(body, 1) == d.a && elementsTable(body, 3) == d.e)) return;
  const double cells[6] = {oscSemiMajorAxis, oscMeanLongitude, oscEccentricity,
                           oscPerihelionLongitude, oscInclination, oscNode};
  const double day = dayNumber, pl = precessionLongitude, pi = precessionInclination;
  const double pn = precessionNodeLongitude, rate = chartConstants(kGeneralPrecessionRate);
  dayNumber = d.day;
  StateToElements(body, d.r, d.v);
  elementsTable(body, 1) = oscSemiMajorAxis * d.axisUnit;
  dayNumber = day;
  precessionLongitude = pl;
  precessionInclination = pi;
  precessionNodeLongitude = pn;
  chartConstants(kGeneralPrecessionRate) = rate;
  oscSemiMajorAxis = cells[0];
  oscMeanLongitude = cells[1];
  oscEccentricity = cells[2];
  oscPerihelionLongitude = cells[3];
  oscInclination = cells[4];
  oscNode = cells[5];
}

void ClearDeferredElements() {
  for (DeferredState& d : deferredStates) d.pending = false;
}

void ElementsToWorkCells(int body) {
  CompleteElements(body);
  oscSemiMajorAxis = elementsTable(body, 1);
  oscMeanLongitude = elementsTable(body, 2);
  oscEccentricity = elementsTable(body, 3);
  oscPerihelionLongitude = elementsTable(body, 4);
  oscInclination = elementsTable(body, 5);
  oscNode = elementsTable(body, 6);
}

bool ElementsToState(int body, Vector3& r, Vector3& v) {
  ElementsToWorkCells(body);
  const double a = oscSemiMajorAxis, e = oscEccentricity;
  const double w = oscPerihelionLongitude - oscNode, Om = oscNode, i = oscInclination;
  const double sw = std::sin(w), cw = std::cos(w), sO = std::sin(Om), cO = std::cos(Om);
  const double si = std::sin(i), ci = std::cos(i);
  double E, sE, cE;
  if (!(a > 0) || !SolveKeplerWithSines(E, sE, cE)) return false;
  const double b = a * std::sqrt(1.0 - e * e);
  double P[4], Q[4];
  P[1] = a * (cw * cO - sw * sO * ci);
  P[2] = a * (sw * cO * ci + cw * sO);
  P[3] = a * (sw * si);
  Q[1] = b * (-sw * cO - cw * sO * ci);
  Q[2] = b * (cw * cO * ci - sw * sO);
  Q[3] = b * (cw * si);
  for (int c = 1; c <= 3; ++c) {
    orbitVectorTable(1, c) = P[c];
    orbitVectorTable(2, c) = Q[c];
  }
  for (int c = 1; c <= 3; ++c) r(c) = Q[c] * sE + P[c] * (cE - e);
  const double rl = VectorLength(r);
  const double f = std::sqrt(GravitationalParameter(body)) / (std::sqrt(a) * rl);
  for (int c = 1; c <= 3; ++c) v(c) = (Q[c] * cE - P[c] * sE) * f;
  return true;
}

bool SolveKepler(double& eccentricAnomaly) {
  double sine, cosine;
  return SolveKeplerWithSines(eccentricAnomaly, sine, cosine);
}

void MoonElementsFromPolar(double lon, double lat, double r, double dlon, double dlat, double dr) {
  const double mu = 4.0184172e24;
  Vector3 p, v;
  PolarToStateVectors(lon, lat, r, dlon, dlat, dr, p, v);
  double h[4];
  h[1] = p(2) * v(3) - p(3) * v(2);
  h[2] = p(3) * v(1) - p(1) * v(3);
  h[3] = p(1) * v(2) - p(2) * v(1);
  const double hl = std::sqrt(h[1] * h[1] + h[2] * h[2] + h[3] * h[3]);
  const double node = Norm2Pi(std::atan2(h[1], -h[2]));
  // Inclination from the half-angle: sin(i/2) = |h_hat - z| / 2.
  const double hx = h[1] / hl, hy = h[2] / hl, hz = h[3] / hl;
  const double inc = 2.0 * std::asin(std::sqrt(hx * hx + hy * hy + (1.0 - hz) * (1.0 - hz)) / 2.0);
  const double rl = VectorLength(p);
  const double vv = v(1) * v(1) + v(2) * v(2) + v(3) * v(3);
  const double aKm = 1.0 / (2.0 / rl - vv / mu);
  const double rv = p(1) * v(1) + p(2) * v(2) + p(3) * v(3);
  double ev[4];
  for (int c = 1; c <= 3; ++c) ev[c] = ((vv - mu / rl) * p(c) - rv * v(c)) / mu;
  const double e = std::sqrt(ev[1] * ev[1] + ev[2] * ev[2] + ev[3] * ev[3]);
  // Perigee: the eccentricity vector's direction, as a longitude along the orbit from the node.
  const double cN = std::cos(node), sN = std::sin(node), ci = std::cos(inc), si = std::sin(inc);
  const double ex = ev[1] * cN + ev[2] * sN;
  const double ey = (-ev[1] * sN + ev[2] * cN) * ci + ev[3] * si;
  const double w = std::atan2(ey, ex);
  const double peri = Norm2Pi(w + node);
  const double E = std::atan2(rv / std::sqrt(mu * aKm), 1.0 - rl / aKm);
  const double M = E - e * std::sin(E);
  oscSemiMajorAxis = aKm / kAuKm;
  oscEccentricity = e;
  oscInclination = inc;
  oscNode = node;
  oscPerihelionLongitude = peri;
  oscMeanLongitude = Norm2Pi(M + peri);
  StoreWorkCells(1);
}

}  // namespace tavix
