/*
 * Converts a point's right ascension and declination into the `ramc` of its four daily events, and
 * a right ascension into clock hours from the current `ramc`, with 360 as the mark of an event
 * that does not happen.
 */
#include "chart/paran_times.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/constants.h"
#include "engine/state.h"

namespace tavix {

ParanEventRamcs ParanEvents(double ra, double dec) {
  ParanEventRamcs e{};
  e.ramc[kParanCulmination] = Norm360(ra);
  e.ramc[kParanAntiCulmination] = Norm360(ra + 180);
  e.happens[kParanCulmination] = e.happens[kParanAntiCulmination] = true;
  const double x = chartSite(kSiteSinLatitude) / chartSite(kSiteCosLatitude) * std::tan(dec * kDeg);
  if (std::fabs(x) < 1) {
    // At latitude 45 and declination 30, x is 0.577 and its arcsine 35.3, so the semi-arc is 125.3
    // degrees.
    const double dsa = 90 + std::asin(x) / kDeg;
    e.ramc[kParanRising] = Norm360(ra - dsa);
    e.ramc[kParanSetting] = Norm360(ra + dsa);
    e.happens[kParanRising] = e.happens[kParanSetting] = true;
  } else {
    e.ramc[kParanRising] = e.ramc[kParanSetting] = 360;
    e.happens[kParanRising] = e.happens[kParanSetting] = false;
  }
  return e;
}

double SiderealArcToClockHours(double arc) { return arc / (15 * siderealRate); }

double CulminationHours(double ra) {
  if (std::fabs(ra - 360) < 1e-9) return 24;
  double d = std::fmod(ra - ramc, 360.0);
  // Right ascension 10 at ramc 350 gives -340, which becomes +20.
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return SiderealArcToClockHours(d);
}

}  // namespace tavix
