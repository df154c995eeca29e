/*
 * Turns the heliocentric state in workPosition and workVelocity into a body's table rows.
 * ReduceToGeocentric stores that state, adds the Sun's row, has CorrectLightTime shift the
 * position and DistancePercent rate the distance, then passes the results to FinishApparentPlace,
 * which writes the rows and may call VisualMagnitude. The work vectors are shared and changed in
 * place along the way, so the order of steps matters. Body 2 has to be reduced before the others,
 * since they read its rows. SortResultList stands apart and only orders the result list.
 */
#include "engine/apparent_place.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/body_sets.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/stars.h"
#include "engine/state.h"
#include "engine/vectors.h"
#include "engine/engine_client.h"
#include "tables/tables.h"

namespace tavix {

namespace {

constexpr int kLightTimeIterations = 50;

// The Earth's perihelion and aphelion distances, taken whenever the Sun is reduced.
double earthPerihelion = 0;
// DistancePercent sets both for body 2 and reads them for the bodies after it.
double earthAphelion = 0;

// The cells of a body's row that a longitudes-only pass does not fill.
void LeaveUnfilledEquatorial(int body) {
  for (int k :
       {kRightAscension, kDeclination, kRightAscensionRate, kDeclinationRate, kDistanceRate})
    LeaveUnfilled(positionTable(body, k));
  for (int k = 1; k <= 5; ++k) LeaveUnfilled(helioPositionTable(body, k));
}

// The Sun's place, where a pass reduces it no further than the Earth's state.
void LeaveUnfilledRow(int body) {
  for (int k = kApparentLongitude; k <= kLatitudeRate; ++k) LeaveUnfilled(positionTable(body, k));
  for (int k = 1; k <= 5; ++k) LeaveUnfilled(helioPositionTable(body, k));
}

}  // namespace

void ReduceToGeocentric(int body, const InstantProfile& profile) {
  for (int c = 1; c <= 3; ++c) {
    // CorrectLightTime starts again from these rows on each pass, so they must be stored before
    // workPosition changes.
    helioVectorTable(body, c) = workPosition(c);
    helioVelocityTable(body, c) = workVelocity(c);
  }
  if (body == 2) {
    Vector3 p = workPosition, v = workVelocity;
    RotateByObliquity(2, p);
    RotateByObliquity(2, v);
    for (int c = 1; c <= 3; ++c) {
      orbitVectorTable(4, c) = p(c);
      orbitVectorTable(3, c) = v(c);
    }
    if (profile.longitudesOnly && !profile.sunPlace) {
      LeaveUnfilledRow(body);
      return;
    }
  } else {
    for (int c = 1; c <= 3; ++c) {
      workPosition(c) += helioVectorTable(kSun, c);
      workVelocity(c) += helioVelocityTable(kSun, c);
    }
  }
  double lon, lat, dist;
  CorrectLightTime(body, lon, lat, dist);
  const double percent = DistancePercent(body, dist);
  // h is the z component of position cross velocity, so its sign is the direction of motion in
  // longitude. Clear forward motion gives 3 and clear backward motion 1; near standstill, h of
  // 0.00005 gives 4 and -0.00005 gives 2.
  const double h = workPosition(1) * workVelocity(2) - workPosition(2) * workVelocity(1);
  int code = (h > 0 ? 1 : (h < 0 ? -1 : 0)) + 2;
  if (std::fabs(h) < 0.0001) code += 1;
  motionCodeTable(body) = code;
  FinishApparentPlace(body, lon, lat, dist, percent, profile);
}

void CorrectLightTime(int body, double& lon, double& lat, double& dist) {
  if (geometricFlag) {
    VectorToPolar(workPosition, lon, lat, dist);
    return;
  }
  double r;
  if (body == 2) {
    dist = VectorLength(workPosition);
    for (int k = 0; k < kLightTimeIterations; ++k) {
      const double tau = VectorLength(workPosition) * kLightTime;
      for (int c = 1; c <= 3; ++c)
        workPosition(c) = helioVectorTable(kSun, c) - tau * helioVelocityTable(kSun, c);
      if (std::fabs(tau - VectorLength(workPosition) * kLightTime) < 1e-7) break;
    }
    VectorToPolar(workPosition, lon, lat, r);
    return;
  }
  double tau = VectorLength(workPosition) * kLightTime;
  for (int k = 0; k < kLightTimeIterations; ++k) {
    // The body is moved back along its velocity by tau while the Sun's vector stays at the
    // instant; tau is then measured again until it changes by less than 1e-7.
    for (int c = 1; c <= 3; ++c)
      workPosition(c) =
          helioVectorTable(body, c) - tau * helioVelocityTable(body, c) + helioVectorTable(kSun, c);
    const double next = VectorLength(workPosition) * kLightTime;
    const bool settled = std::fabs(next - tau) < 1e-7;
    tau = next;
    if (settled) break;
  }
  dist = VectorLength(workPosition);
  // The Sun's geocentric velocity is the Earth's reversed, so subtracting it shifts the place
  // towards the Earth's motion, which is the aberration. dist was taken before and does not
  // include this shift.
  for (int c = 1; c <= 3; ++c) workPosition(c) -= tau * helioVelocityTable(kSun, c);
  VectorToPolar(workPosition, lon, lat, r);
}

double DistancePercent(int body, double d) {
  const int b = body < 0 ? -body : body;
  const double a = elementsTable(b, 1), e = elementsTable(b, 3);
  if (a == 0) return 0;
  const double q = a * (1 - e), Q = a * (1 + e);
  double minimum, maximum;
  if (body < 1) {
    minimum = q;
    maximum = Q;
  } else if (body == 2) {
    earthPerihelion = q;
    earthAphelion = Q;
    minimum = q;
    maximum = Q;
  } else if (body == 3 || body == 4) {
    minimum = earthPerihelion - Q;
    maximum = Q + earthAphelion;
  } else {
    // With an orbit of radius 5 and Earth distances of 0.98 and 1.02, the range is 3.98 to 6.02,
    // so d of 5 comes out as 50.
    minimum = q - earthAphelion;
    maximum = Q + earthAphelion;
  }
  if (maximum == minimum) return 0;
  return 100.0 - (d - minimum) / (maximum - minimum) * 100.0;
}

void FinishApparentPlace(int body, double lon, double lat, double dist, double percent,
                         const InstantProfile& profile) {
  double dlon, dlat, dr;
  // These rates need the ecliptic vectors, so they are taken before the rotation to the equator.
  PolarRates(workPosition, workVelocity, dlon, dlat, dr);
  RotateByObliquity(2, workPosition);
  RotateByObliquity(2, workVelocity);
  MatrixTimesVector(workPosition, nutationMatrix);
  if (!topocentricFlag) {
    // lon was measured before the nutation matrix was applied, so nutation is added here; the
    // topocentric branch measures lon again from the nutated vector.
    lon += chartConstants(kNutationInLongitude);
  } else {
    for (int c = 1; c <= 3; ++c) workPosition(c) -= chartSite(c);
    auxPosition = workPosition;
    auxVelocity = workVelocity;
    RotateByObliquity(-1, auxPosition);
    RotateByObliquity(-1, auxVelocity);
    PolarRates(auxPosition, auxVelocity, dlon, dlat, dr);
    VectorToPolar(auxPosition, lon, lat, dist);
  }
  positionTable(body, kApparentLongitude) = lon;
  positionTable(body, kEclipticLatitude) = lat;
  positionTable(body, kGeocentricDistance) = dist;
  positionTable(body, kDistancePercent) = percent;
  positionTable(body, kLongitudeRate) = dlon * kRadToDeg;
  positionTable(body, kLatitudeRate) = dlat * kRadToDeg;
  if (body < kWorkBody && dist != 0)
    positionTable(body, kSemiDiameter) = magnitudeParams(body, 3) / dist / 3600.0;
  if (profile.longitudesOnly) {
    LeaveUnfilledEquatorial(body);
    ReportBodyReduced(body);
    return;
  }

  double ra, dec, r, dra, ddec;
  PolarRates(workPosition, workVelocity, dra, ddec, dr);
  VectorToPolar(workPosition, ra, dec, r);
  positionTable(body, kRightAscension) = ra;
  positionTable(body, kDeclination) = dec;
  positionTable(body, kDistanceRate) = dr;
  positionTable(body, kRightAscensionRate) = dra * kRadToDeg;
  positionTable(body, kDeclinationRate) = ddec * kRadToDeg;

  {
    Vector3 hp, hv;
    for (int c = 1; c <= 3; ++c) {
      // These rows still hold the state at the instant, without light time, nutation or the shift
      // to the site.
      hp(c) = helioVectorTable(body, c);
      hv(c) = helioVelocityTable(body, c);
    }
    double hl, hb, hr, hdl, hdb, hdr;
    PolarRates(hp, hv, hdl, hdb, hdr);
    VectorToPolar(hp, hl, hb, hr);
    helioPositionTable(body, 1) = hl;
    helioPositionTable(body, 2) = hb;
    helioPositionTable(body, 3) = hr;
    helioPositionTable(body, 4) = hdb * kRadToDeg;
    helioPositionTable(body, 5) = hdr * kRadToDeg;
  }

  if (chartKind >= kRadixChart && chartKind <= 7 && body != 2 && body <= kVesta)
    VisualMagnitude(body);
  ReportBodyReduced(body);
}

void VisualMagnitude(int body) {
  const double r = helioPositionTable(body, 3), D = positionTable(body, kGeocentricDistance);
  const double R = positionTable(kSun, kGeocentricDistance);
  if (r <= 0 || D <= 0) return;
  // The cosine rule in the triangle of Sun, Earth and body gives the phase angle: with all three
  // sides 1, c is 0.5, alpha 60 degrees and the lit fraction k 0.75.
  double c = (r * r + D * D - R * R) / (2 * D * r);
  if (std::fabs(c) > 1) c = c > 0 ? 1 : -1;
  const double alpha = std::acos(c) / kDeg;
  const double k = (1 + c) / 2;
  physicalTable(body, 2) = alpha;
  physicalTable(body, 1) = k;
  physicalTable(body, 3) = k * c * c / (r * r);
  physicalTable(body, 5) = AngularSeparation(body, 2);
  double m = magnitudeParams(body, 1) + 5 * std::log10(r * D) + magnitudeParams(body, 2) * alpha;
  if (body == 1) {
    if (k > 0 && k < 1) m -= 2.5 * std::log10(k);
  } else if (body == 3) {
    m += (2e-06 * alpha - 0.000273) * alpha * alpha;
  } else if (body == 4) {
    m += (-6.5e-07 * alpha + 0.000239) * alpha * alpha;
  } else if (body == 7) {
    const double T = julianCenturies;
    const double i = (28.075216 - 0.012998 * T + 4e-06 * T * T) * kDeg;
    const double Om = 169.50847 + 1.394681 * T + 0.000412 * T * T;
    const double lam = positionTable(kSaturn, kApparentLongitude),
                 bet = positionTable(kSaturn, kEclipticLatitude) * kDeg;
    // s is the sine of the ring plane's tilt to the line of sight: edge-on rings add nothing, and
    // s of 0.4 changes m by -0.84.
    const double s = std::fabs(std::sin(i) * std::cos(bet) * std::sin((lam - Om) * kDeg) -
                               std::cos(i) * std::sin(bet));
    m += (1.25 * s - 2.6) * s;
  } else if (body >= kFirstMinorBody && body <= kVesta) {
    const double G = magnitudeParams(body, 2);
    const double th = std::tan(alpha * kDeg / 2);
    const double phi1 = std::exp(-3.33 * std::pow(th, 0.63));
    const double phi2 = std::exp(-1.87 * std::pow(th, 1.22));
    // For these bodies the second parameter is the slope G, not a factor per degree, so the linear
    // term added above is taken out before the two phase functions apply. At alpha 0 both
    // functions are 1 and m is unchanged.
    m -= G * alpha;
    m -= 2.5 * std::log10((1 - G) * phi1 + G * phi2);
  }
  physicalTable(body, 4) = m;
}

void SortResultList() {
  const int n = listCount;
  if (n < 2) return;
  // Sorting the 1-based positions instead of the entries lets keys and codes move together: keys
  // 30, 10, 20 give order 2, 3, 1. Equal keys keep their order.
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(),
                   [](int a, int b) { return listKeys(a) < listKeys(b); });
  std::vector<std::int32_t> keys(n), codes(n);
  for (int i = 0; i < n; ++i) {
    keys[i] = listKeys(order[i]);
    codes[i] = listOrder(order[i]);
  }
  for (int i = 0; i < n; ++i) {
    listKeys(i + 1) = keys[i];
    listOrder(i + 1) = codes[i];
  }
}

}  // namespace tavix
