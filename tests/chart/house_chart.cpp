/*
 * Writes one chart's inputs straight into the engine's shared state, runs the engine's angle and
 * cusp steps on it, and supplies reference values to compare with the result. SetChart has to come
 * before ComputeHouses, which takes no chart of its own and leaves its results in the engine's
 * tables. The remaining functions touch none of that state: they work in degrees from their
 * arguments alone, through the Swiss Ephemeris or plain trigonometry.
 */
#include "engine/constants.h"
#include "house_chart.h"

#include <swephexp.h>

#include <cmath>

#include "engine/state.h"
#include "output/state.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"

namespace tavix::test {

namespace {
}

void SetChart(double latitude, double ramcDegrees, double westLongitude, double obliquity) {
  chartConstants(kSinObliquity) = std::sin(obliquity * kDeg);
  chartConstants(kCosObliquity) = std::cos(obliquity * kDeg);
  chartConstants(kTrueObliquity) = obliquity;
  chartConstants(kDisplayOffset) = 0;
  obliquityTable(1, 1) = chartConstants(kSinObliquity);
  obliquityTable(1, 2) = chartConstants(kCosObliquity);
  chartSite(kSiteLatitude) = latitude;
  chartSite(kSiteRadixLatitude) = latitude;
  chartSite(kSiteLongitude) = westLongitude;
  chartSite(kSiteRadixLongitude) = westLongitude;
  // As the observer position leaves them: a latitude of exactly 0 gets the sine 1e-13.
  chartSite(kSiteSinLatitude) = latitude == 0 ? 1e-13 : std::sin(latitude * kDeg);
  chartSite(kSiteCosLatitude) = std::cos(latitude * kDeg);
  ramc = ramcDegrees;
  sunMeanMotion = 0.9856473;
  positionTable(kMoon, kApparentLongitude) = 123.25;
  positionTable(kSun, kApparentLongitude) = 301.5;
}

void ComputeHouses(int command) {
  houseMenuCommand = command;
  menuCommand = 0;
  // The angles go first because the cusp step reads what they leave behind, such as
  // polarAmbiguityFlag.
  ComputeAngles();
  ComputeHouseCusps();
}

SweHouses SweHousesArmc(double ramcDegrees, double latitude, char system, double obliquity) {
  SweHouses h;
  // The 13 cusp places suit the twelve-house systems, with index 0 unused; the Gauquelin system
  // 'G' writes 37 values and would overrun them.
  swe_houses_armc(ramcDegrees, latitude, obliquity, system, h.cusps.data(), h.ascmc.data());
  return h;
}

double Separation(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  // For 350 and 10 the difference 340 exceeds 180, so the arc is 20.
  return d > 180 ? 360 - d : d;
}

double SignedArc(double a, double b) {
  // fmod keeps the sign of a - b, so both ends need folding: 10 - 350 gives -340, then 20.
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

double SignedHalfArc(double a, double b) {
  // Working modulo 180 makes a point and its opposite equal: 185 against 0 gives 5.
  double d = std::fmod(a - b, 180.0);
  if (d > 90) d -= 180;
  if (d < -90) d += 180;
  return d;
}

Equatorial EquatorialOfLongitude(double longitude, double obliquity) {
  const double l = longitude * kDeg, e = obliquity * kDeg;
  const double x = std::cos(l), y = std::sin(l) * std::cos(e), z = std::sin(l) * std::sin(e);
  double ra = std::atan2(y, x) / kDeg;
  if (ra < 0) ra += 360;
  return {ra, std::asin(z) / kDeg};
}

double LongitudeOfEquatorPoint(double ra, double obliquity) {
  const double a = ra * kDeg, e = obliquity * kDeg;
  double l = std::atan2(std::sin(a) * std::cos(e), std::cos(a)) / kDeg;
  return l < 0 ? l + 360 : l;
}

Horizon HorizonOf(Equatorial p, double latitude, double ramcDegrees) {
  // The hour angle is positive west of the meridian, hence the minus sign in the east component:
  // an equator point with ra = RAMC + 90 gives h = -90 and the vector (0, 1, 0).
  const double h = (ramcDegrees - p.ra) * kDeg, d = p.dec * kDeg, f = latitude * kDeg;
  return {std::sin(f) * std::cos(d) * std::cos(h) - std::cos(f) * std::sin(d), -std::cos(d) * std::sin(h),
          std::sin(f) * std::sin(d) + std::cos(f) * std::cos(d) * std::cos(h)};
}

double SvarogichLatitude(double latitude) {
  // The plumb line leans from the direction of the Earth's centre by the angle whose tangent is
  // the horizontal part of the centrifugal acceleration, omega^2 a cos(phi) sin(phi), over the
  // normal gravity of the place (GRS 80: Moritz 1980, Somigliana's closed formula).
  constexpr double omega = 7.292115e-5;     // rad/s
  constexpr double a = 6378137.0;           // m
  constexpr double gammaE = 9.7803267715;   // m/s^2 at the equator
  constexpr double k = 0.001931851353, e2 = 0.00669438002290;
  const double s = std::sin(latitude * kDeg), c = std::cos(latitude * kDeg);
  const double gravity = gammaE * (1 + k * s * s) / std::sqrt(1 - e2 * s * s);
  // The product c * s carries the sign of the latitude, so the correction pulls both hemispheres
  // toward the equator and is 0 at latitude 0.
  return latitude - std::atan(omega * omega * a * c * s / gravity) / kDeg;
}

double AscensionalDifference(double dec, double latitude) {
  // Where the product of tangents passes 1 in size the point never rises or sets, and the result
  // is NaN: latitude 70 with declination 23.4 gives about 1.19.
  return std::asin(std::tan(latitude * kDeg) * std::tan(dec * kDeg)) / kDeg;
}

}  // namespace tavix::test
