#include "engine/sidereal_time.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/state.h"
#include "engine/vectors.h"

namespace tavix {

namespace {

constexpr double kEarthRadiusKm = 6378.137;
constexpr double kPolarRatio = 0.9966471893188065;
// Two instants closer than this are the same instant.
constexpr double kSameInstant = 1e-6;

// The mean sidereal time at 0h UT1 in seconds, its polynomial in Julian millennia t:
// 24110.5493771 + c1 t + c2 t^2 + c3 t^3 + c4 t^4 + c5 t^5, plus the term in delta-T.
constexpr double kGmst0Seconds = 24110.5493771;
constexpr double kGmstDeltaT = 307.4771013;
constexpr double c1 = 86401847.9447825, c2 = 9.277211, c3 = -2.926e-05, c4 = -0.0199708,
                 c5 = -0.0002454;
// Seconds of time in a Julian millennium.
constexpr double kSecondsPerMillennium = 31557600000.0;

}  // namespace

void ComputeSiderealTime(double x) {
  const double clock = chartKind == kProgressedChart ? radixDayNumber : x;
  const double f = (clock - std::trunc(clock)) + 0.5;
  utHours = (f - std::trunc(f)) * 24.0;
  const double t = ((x - utHours / 24.0) - kJ2000) / 36525.0 / 10.0;
  const double gmst0 = kGmst0Seconds + PolynomialNoConstant(c1, c2, c3, c4, c5, 0, 0, t) +
                       kGmstDeltaT * chartConstants(kDeltaT) / 36525.0;
  double dpsi = chartConstants(kNutationInLongitude);
  if (!chartClearedFlag && std::fabs(dayNumber - radixDayNumber) >= kSameInstant) {
    if (siderealFlag)
      dpsi = 0;
    else if (precessedFlag)
      dpsi = radixChartConstants(kNutationInLongitude);
  }
  const double turns = gmst0 / 86400.0;
  chartConstants(kSiderealTimeAt0h) =
      (turns - std::trunc(turns)) * 360.0 + dpsi * obliquityTable(2, 2);
  siderealRate =
      1.0 + (c1 + t * (2 * c2 + t * (3 * c3 + t * (4 * c4 + t * 5 * c5)))) / kSecondsPerMillennium;
  // The sidereal time of the instant, whatever kind of time was typed: the solar time kinds have
  // already moved the instant itself.
  ramc = Norm360(utHours * siderealRate * 15.0 + chartConstants(kSiderealTimeAt0h) -
                 chartSite(kSiteLongitude));
}

void ComputeObserverPosition() {
  const double phi = chartSite(kSiteLatitude) * kDeg;
  double s = std::sin(phi), c = std::cos(phi);
  const double h = siteData(4) / kEarthRadiusKm;
  const double C = 1.0 / std::sqrt(c * c + kPolarRatio * kPolarRatio * s * s);
  const double S = kPolarRatio * kPolarRatio * C;
  const double L = chartSite(kSiteLongitude) * kDeg;
  const double X = (h + C) * c * std::cos(L), Y = (h + C) * c * std::sin(L), Z = (h + S) * s;
  const double geocentric = std::atan2(Z, std::sqrt(X * X + Y * Y));
  if (geocentricLatitudeFlag) {
    s = std::sin(geocentric);
    c = std::cos(geocentric);
  }
  if (chartSite(kSiteLatitude) == 0) s = 1e-13;
  chartSite(kSiteSinLatitude) = s;
  chartSite(kSiteCosLatitude) = c;
  chartSite(kSiteGeocentricLatitude) = geocentric / kDeg;
  const double rho = std::sqrt(X * X + Y * Y + Z * Z);
  chartSite(kSiteRadius) = rho;
  Vector3 v;
  PolarToVector(ramc, geocentric / kDeg, rho * kEarthRadiusKm / kAuKm, v);
  for (int i = 1; i <= 3; ++i) chartSite(i) = v(i);
}

}  // namespace tavix
