/*
 * Measures where a point stands on its daily circle relative to the horizon, and tests the
 * Midheaven against that horizon, from the RAMC, site sines and obliquity already left in the
 * globals.
 */
#include "engine/sphere.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/orbit_series.h"
#include "engine/state.h"

namespace tavix {

namespace {
}  // namespace

void SemiArcs(double a, double d, double& arcFromHorizon, double& currentSemiArc,
              double& diurnalSemiArc, double& hourAngle, bool& belowHorizonFlag) {
  if (d == 0) {
    // The declination must come first, because the next line overwrites the longitude it is
    // computed from.
    d = EclipticDeclination(a, 1);
    a = ReduceLongitude(2, a, -1);
  }
  hourAngle = Norm360(ramc - a);
  if (hourAngle == 0) hourAngle = 1e-10;
  const double sp = chartSite(kSiteSinLatitude), cp = chartSite(kSiteCosLatitude);
  const double s = sp * std::sin(d * kDeg) + cp * std::cos(d * kDeg) * std::cos(hourAngle * kDeg) +
                   1e-12;
  belowHorizonFlag = s < 0;
  // Sine of the ascensional difference: x = 0.5 gives ad = 30, so 120 degrees above the horizon
  // and 60 below.
  const double x = (sp / cp) * std::tan(d * kDeg);
  double ad;
  if (std::fabs(x) < 1) {
    circumpolarFlag = false;
    ad = std::asin(x) / kDeg;
    const double sign = s > 0 ? 1.0 : (s < 0 ? -1.0 : 0.0);
    currentSemiArc = 90.0 + sign * ad;
  } else {
    circumpolarFlag = true;
    currentSemiArc = 180.0;
    ad = belowHorizonFlag ? -90.0 : 90.0;
  }
  diurnalSemiArc = 90.0 + ad;
  // Counts from rising, or from setting when below: hour angle 180 with semi-arc 120 gives 300 -
  // 240 = 60.
  arcFromHorizon = Norm360(hourAngle + diurnalSemiArc);
  if (belowHorizonFlag) arcFromHorizon -= 2.0 * diurnalSemiArc;
}

bool MidheavenBelowHorizon(double t, double r) { return MidheavenBelowHorizonOfSine(t, std::sin(r)); }

bool MidheavenBelowHorizonOfSine(double t, double sineOfRamc) {
  // The 1e-13 keeps the quotient finite when the sine is 0.
  const double q =
      -chartConstants(kCosObliquity) / (chartConstants(kSinObliquity) * sineOfRamc + 1e-13);
  return q < 0 ? t <= q : t >= q;
}

}  // namespace tavix
