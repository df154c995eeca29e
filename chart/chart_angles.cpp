#include "chart/chart_angles.h"

#include <cmath>
#include <string>

#include "engine/angles.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/orbit_series.h"
#include "engine/state.h"
#include "tables/tables.h"
#include "chart/position_texts.h"
#include "chart/state.h"
#include "engine/vector_math.h"

namespace tavix {

double tanLatitude;
bool polarLatitudeFlag;
bool polarAmbiguityFlag;

void ComputeAngles() {
  tanLatitude = chartSite(kSiteSinLatitude) / chartSite(kSiteCosLatitude) + 1e-13;
  polarLatitudeFlag =
      chartConstants(kCosObliquity) / chartConstants(kSinObliquity) <= std::fabs(tanLatitude);
  polarAmbiguityFlag = false;
  if (polarLatitudeFlag)
    polarAmbiguityFlag =
        houseMenuCommand == kKochCommand || MidheavenBelowHorizon(tanLatitude, ramc * kDeg);
  const double mc = Norm360(ReduceLongitude(2, ramc, 1));
  cuspTable(kMidheavenSlot) = mc;
  // The Ascendant, the Vertex and their positions a day later from the sine and cosine of RAMC
  // and of the day's advance: the Vertex's RAMC is half a turn away.
  const double x = Norm360(ramc) * kDeg;
  const double sinR = std::sin(x), cosR = std::cos(x);
  const double m = sunMeanMotion * kDeg;
  const double sinM = std::sin(m), cosM = std::cos(m);
  const double sinNext = sinR * cosM + cosR * sinM, cosNext = cosR * cosM - sinR * sinM;
  const double sines[4] = {sinR, -sinR, sinNext, -sinNext},
               cosines[4] = {cosR, -cosR, cosNext, -cosNext};
  const double poles[4] = {tanLatitude, 1.0 / tanLatitude, tanLatitude, 1.0 / tanLatitude};
  double points[4];
  AscendantsOfSinesCosines(sines, cosines, poles, 4, points);
  const double asc = points[0];
  cuspTable(kAscendantSlot) = asc;
  const double vertex = points[1];
  cuspTable(kVertexSlot) = vertex;
  cuspTable(kFortunaSlot) = Norm360(asc + positionTable(kMoon, kApparentLongitude) -
                                    positionTable(kSun, kApparentLongitude));
  positionTable(kWorkBody, kApparentLongitude) = 0;
  positionTable(kAscendantBody, kApparentLongitude) = asc;
  positionTable(kMidheavenBody, kApparentLongitude) = mc;
  positionTable(kVertexBody, kApparentLongitude) = vertex;
  positionTable(kAscendantBody, kLongitudeRate) = ArcDistance(points[2], asc);
  positionTable(kVertexBody, kLongitudeRate) = ArcDistance(points[3], vertex);
  positionTable(kMidheavenBody, kLongitudeRate) = sunMeanMotion;
  // The right ascensions and declinations of the Ascendant, the Vertex and the Midheaven together.
  const double longitudes[3] = {positionTable(kAscendantBody, kApparentLongitude),
                                positionTable(kVertexBody, kApparentLongitude),
                                positionTable(kMidheavenBody, kApparentLongitude)};
  double ras[3], declinations[3];
  ReduceEquatorLongitudes(longitudes, 3, -1, ras);
  EclipticDeclinations(longitudes, 3, declinations);
  for (int b = kWorkBody; b <= kMidheavenBody; ++b) {
    MakePositionTexts(b);
    if (b == kNodeBody || b == kApogeeBody) continue;
    positionTable(b, kEclipticLatitude) = 0;
    if (b == kWorkBody) {
      // The 0 Aries point lies on the equator at right ascension 0, as the reductions give it.
      positionTable(b, kDeclination) = 0;
      positionTable(b, kRightAscension) = 0;
      continue;
    }
    positionTable(b, kDeclination) = declinations[b - 100];
    positionTable(b, kRightAscension) = ras[b - 100];
  }
  for (int b = 1; b <= kMidheavenBody; ++b)
    chartLongitudes(b) = positionTable(b, kApparentLongitude);
}

double AscendantOnPole(double x, double t) {
  x = Norm360(x);
  return AscendantOfSineCosine(std::sin(x * kDeg), std::cos(x * kDeg), t);
}

void AscendantsOfSinesCosines(const double sine[], const double cosine[], const double t[], int n,
                              double out[]) {
  const double se = chartConstants(kSinObliquity), ce = chartConstants(kCosObliquity);
  for (int b = 0; b < n; b += 4) {
    double y[4] = {0, 0, 0, 0}, x[4] = {1, 1, 1, 1}, a[4];
    for (int i = b; i < n && i < b + 4; ++i) {
      y[i - b] = cosine[i];
      x[i - b] = -(sine[i] * ce + t[i] * se);
    }
    Atan2Four(y, x, a);
    for (int i = b; i < n && i < b + 4; ++i) {
      double d = a[i - b] / kDeg;
      if (MidheavenBelowHorizonOfSine(t[i], sine[i])) d += 180.0;
      out[i] = Norm360(d);
    }
  }
}

void AscendantsOnPoles(const double ramcs[], const double t[], int n, double out[]) {
  double sine[16], cosine[16];
  for (int b = 0; b < n; b += 4) {
    double x[4] = {0, 0, 0, 0};
    for (int i = b; i < n && i < b + 4; ++i) x[i - b] = Norm360(ramcs[i]) * kDeg;
    double s[4], c[4];
    SinCosFour(x, s, c);
    for (int i = b; i < n && i < b + 4; ++i) {
      sine[i] = s[i - b];
      cosine[i] = c[i - b];
    }
  }
  AscendantsOfSinesCosines(sine, cosine, t, n, out);
}

double AscendantOfSineCosine(double sine, double cosine, double t) {
  const double se = chartConstants(kSinObliquity), ce = chartConstants(kCosObliquity);
  // The full-circle arctangent: the quadrant rule on the sign of the cosine gave the opposite
  // point at RAMC exactly 90 or 270, where the computed cosine is not exactly 0.
  double a = std::atan2(cosine, -(sine * ce + t * se)) / kDeg;
  if (MidheavenBelowHorizonOfSine(t, sine)) a += 180.0;
  return Norm360(a);
}

double AngleMotion(int slot) {
  if (slot == 13)
    return ArcDistance(AscendantOnPole(ramc + sunMeanMotion, tanLatitude),
                       cuspTable(kAscendantSlot));
  return ArcDistance(AscendantOnPole(ramc + 180.0 + sunMeanMotion, 1.0 / tanLatitude),
                     cuspTable(kVertexSlot));
}

}  // namespace tavix
