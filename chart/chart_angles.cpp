#include "chart/chart_angles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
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

namespace {

// The sine and cosine of the day's advance of RAMC, sunMeanMotion, kept from the last value.
void DayAdvance(double& sine, double& cosine) {
  static double motion = 0, s = 0, c = 1;
  if (sunMeanMotion != motion) {
    motion = sunMeanMotion;
    s = std::sin(motion * kDeg);
    c = std::cos(motion * kDeg);
  }
  sine = s;
  cosine = c;
}

// The RAMC whose sine and cosine RamcSineCosine keeps, bit for bit.
double sineCosineRamc = std::nan("");
double ramcSine = 0, ramcCosine = 1;

}  // namespace

void RamcSineCosine(double& sine, double& cosine) {
  if (std::bit_cast<std::uint64_t>(ramc) != std::bit_cast<std::uint64_t>(sineCosineRamc)) {
    const double x = Norm360(ramc) * kDeg;
    ramcSine = std::sin(x);
    ramcCosine = std::cos(x);
    sineCosineRamc = ramc;
  }
  sine = ramcSine;
  cosine = ramcCosine;
}

void ComputeAngles() {
  tanLatitude = chartSite(kSiteSinLatitude) / chartSite(kSiteCosLatitude) + 1e-13;
  polarLatitudeFlag =
      chartConstants(kCosObliquity) / chartConstants(kSinObliquity) <= std::fabs(tanLatitude);
  polarAmbiguityFlag = false;
  if (polarLatitudeFlag)
    polarAmbiguityFlag =
        houseMenuCommand == kKochCommand || MidheavenBelowHorizon(tanLatitude, ramc * kDeg);
  // The Midheaven (from the sine and cosine of twice RAMC), the Ascendant, the Vertex and their
  // positions a day later from the sine and cosine of RAMC and of the day's advance: the
  // Vertex's RAMC is half a turn away.
  double sinR, cosR;
  RamcSineCosine(sinR, cosR);
  double sinM, cosM;
  DayAdvance(sinM, cosM);
  const double sinNext = sinR * cosM + cosR * sinM, cosNext = cosR * cosM - sinR * sinM;
  const double sin2R = 2 * sinR * cosR, cos2R = (cosR - sinR) * (cosR + sinR);
  double reduction;
  EquatorReductionsOf(&sin2R, &cos2R, 1, 1, &reduction);
  const double mc = Norm360(ramc + reduction);
  cuspTable(kMidheavenSlot) = mc;
  positionTable(kMidheavenBody, kApparentLongitude) = mc;
  // The arctangents of the Ascendant and the Vertex and the sine and cosine of the Midheaven (a
  // quarter turn on) do not wait on each other; the texts of each point wait only on its own
  // longitude, so that the processor makes them while the vector functions run.
  const double sineOf[4] = {sinR, -sinR, sinNext, -sinNext},
               cosineOf[4] = {cosR, -cosR, cosNext, -cosNext};
  const double poles[4] = {tanLatitude, 1.0 / tanLatitude, tanLatitude, 1.0 / tanLatitude};
  double points[4], pointSines[4], pointCosines[4];
  AscendantsOfSinesCosines(sineOf, cosineOf, poles, 4, points, pointSines, pointCosines);
  const double mcAngles[4] = {mc * kDeg, mc * kDeg + M_PI_2, 0, 0};
  double mcSines[4];
  SinFour(mcAngles, mcSines);
  MakePositionTexts(kMidheavenBody);
  positionTable(kWorkBody, kApparentLongitude) = 0;
  for (int b = kWorkBody; b <= kApogeeBody; ++b) MakePositionTexts(b);
  for (int b = 1; b < kAscendantBody; ++b)
    chartLongitudes(b) = positionTable(b, kApparentLongitude);
  const double asc = points[0];
  cuspTable(kAscendantSlot) = asc;
  const double vertex = points[1];
  cuspTable(kVertexSlot) = vertex;
  cuspTable(kFortunaSlot) = Norm360(asc + positionTable(kMoon, kApparentLongitude) -
                                    positionTable(kSun, kApparentLongitude));
  positionTable(kAscendantBody, kApparentLongitude) = asc;
  positionTable(kVertexBody, kApparentLongitude) = vertex;
  positionTable(kAscendantBody, kLongitudeRate) = ArcDistance(points[2], asc);
  positionTable(kVertexBody, kLongitudeRate) = ArcDistance(points[3], vertex);
  positionTable(kMidheavenBody, kLongitudeRate) = sunMeanMotion;
  // The right ascensions (the reduction of twice each longitude) and declinations of the
  // Ascendant, the Vertex and the Midheaven; the declinations' arcsines in one call.
  const double longitudes[3] = {asc, vertex, mc};
  const double sines[3] = {pointSines[0], pointSines[1], mcSines[0]},
               cosines[3] = {pointCosines[0], pointCosines[1], mcSines[1]};
  double sin2L[3], cos2L[3], ras[3], declinationSines[4] = {0, 0, 0, 0}, declinations[4];
  for (int i = 0; i < 3; ++i) {
    const double s = sines[i], c = cosines[i];
    sin2L[i] = 2 * s * c;
    cos2L[i] = (c - s) * (c + s);
    declinationSines[i] = s * obliquityTable(1, 1);
  }
  AsinFour(declinationSines, declinations);
  MakePositionTexts(kAscendantBody);
  MakePositionTexts(kVertexBody);
  EquatorReductionsOf(sin2L, cos2L, 3, -1, ras);
  for (int i = 0; i < 3; ++i) ras[i] += longitudes[i];
  for (int b = kWorkBody; b <= kMidheavenBody; ++b) {
    if (b == kNodeBody || b == kApogeeBody) continue;
    positionTable(b, kEclipticLatitude) = 0;
    if (b == kWorkBody) {
      // The 0 Aries point lies on the equator at right ascension 0, as the reductions give it.
      positionTable(b, kDeclination) = 0;
      positionTable(b, kRightAscension) = 0;
      continue;
    }
    positionTable(b, kDeclination) = declinations[b - 100] / kDeg;
    positionTable(b, kRightAscension) = ras[b - 100];
  }
  for (int b = kAscendantBody; b <= kMidheavenBody; ++b)
    chartLongitudes(b) = positionTable(b, kApparentLongitude);
}

double AscendantOnPole(double x, double t) {
  x = Norm360(x);
  return AscendantOfSineCosine(std::sin(x * kDeg), std::cos(x * kDeg), t);
}

void AscendantsOfSinesCosines(const double sine[], const double cosine[], const double t[], int n,
                              double out[], double sineOut[], double cosineOut[]) {
  const double se = chartConstants(kSinObliquity), ce = chartConstants(kCosObliquity);
  // The arguments of all points, the lanes past them filled with atan2(0, 1); then the
  // arctangents eight (or, for the last few, four) at a time.
  double y[16], x[16], a[16], d[16];
  bool turned[16];
  for (int i = 0; i < n; ++i) {
    y[i] = cosine[i];
    x[i] = -(sine[i] * ce + t[i] * se);
  }
  for (int i = n; i < 16; ++i) {
    y[i] = 0;
    x[i] = 1;
  }
  for (int b = 0; b < n; b += 8) {
    if (n - b > 4) {
      Atan2Eight(y + b, x + b, a + b);
    } else {
      Atan2Four(y + b, x + b, a + b);
    }
  }
  // Degrees by a division (the factor would move some points by their last bit, and they drive
  // the ill-conditioned semi-arcs of polar charts); all points reduced together.
  for (int i = 0; i < n; ++i) d[i] = a[i] / kDeg;
  for (int i = 0; i < n; ++i) {
    turned[i] = MidheavenBelowHorizonOfSine(t[i], sine[i]);
    if (turned[i]) d[i] += 180.0;
  }
  Norm360All(d, n);
  for (int i = 0; i < n; ++i) out[i] = d[i];
  if (!sineOut) return;
  // The sine and cosine of atan2(y, x) are y / r and x / r; half a turn on, their negatives.
  double root[16], inverse[16];
  for (int i = 0; i < n; ++i) root[i] = std::sqrt(y[i] * y[i] + x[i] * x[i]);
  for (int i = 0; i < n; ++i) inverse[i] = 1.0 / root[i];
  for (int i = 0; i < n; ++i) {
    if (root[i] > 0) {
      const double f = turned[i] ? -inverse[i] : inverse[i];
      sineOut[i] = y[i] * f;
      cosineOut[i] = x[i] * f;
    } else {
      sineOut[i] = std::sin(out[i] * kDeg);
      cosineOut[i] = std::cos(out[i] * kDeg);
    }
  }
}

void AscendantsOnPoles(const double ramcs[], const double t[], int n, double out[]) {
  double sine[16], cosine[16];
  SinesCosinesOfDegrees(ramcs, n, sine, cosine);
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
