/*
 * Carries a catalogue star from its J2000 direction to its apparent place, and finds the
 * constellation around a position. The star stays a rectangular vector through motion, precession,
 * parallax, aberration and nutation, and becomes angles only for the last small correction.
 * StarEclipticPlace starts from that finished equatorial place and merely turns the axes.
 */
#include "engine/stars.h"
#include "engine/constants.h"

#include <cmath>

#include "engine/frames.h"
#include "engine/state.h"
#include "engine/vectors.h"
#include "tables/tables.h"

namespace tavix {

namespace {
constexpr double kMasPerYear = 4.84813681109536e-07;  // radians per Julian century
constexpr double kMas = 4.84813681109536e-09;
constexpr double kKmPerSecond = 21.09495276;  // AU per Julian century
}  // namespace

void StarApparentPlace(int star, double& ra, double& dec, float& magnitude, std::string& name) {
  const StarRecord& s = starCatalogue(star);
  ra = s.rightAscension * 15.0;
  dec = s.declination;
  const double muA = s.properMotionRa * kMasPerYear, muD = s.properMotionDec * kMasPerYear;
  // Parallax in radians is the inverse distance in AU, so v * p is the relative change of distance
  // per century.
  const double p = s.parallax * kMas, v = s.radialVelocity * kKmPerSecond;
  const double a = ra * kDeg, d = dec * kDeg;
  Vector3 u;
  u(1) = std::cos(d) * std::cos(a);
  u(2) = std::cos(d) * std::sin(a);
  u(3) = std::sin(d);
  const double T = julianCenturies;
  // All three increments are taken from the unmoved vector before any component changes. muA
  // multiplies components that already contain cos d, so it is a rate of right ascension itself.
  const double du1 = (-muA * u(2) - muD * std::sin(d) * std::cos(a) + v * p * u(1)) * T;
  const double du2 = (muA * u(1) - muD * std::sin(d) * std::sin(a) + v * p * u(2)) * T;
  const double du3 = (muD * std::cos(d) + v * p * u(3)) * T;
  u(1) += du1;
  u(2) += du2;
  u(3) += du3;
  // The geocentric Sun's position and velocity are referred to the equator of date: the star is
  // precessed to that frame first, then takes its annual parallax and aberration.
  ApplyFrameMatrix(8, 2, u);
  for (int c = 1; c <= 3; ++c) u(c) += p * orbitVectorTable(4, c);
  // The Sun's geocentric velocity is the Earth's reversed, hence the minus sign for aberration.
  for (int c = 1; c <= 3; ++c) u(c) -= kLightTime * orbitVectorTable(3, c);
  MatrixTimesVector(u, nutationMatrix);
  double r;
  VectorToPolar(u, ra, dec, r);
  // Diurnal aberration, 0.3195" at the equator, scaled by the observer's distance from the Earth's
  // axis and converted to degrees.
  const double k = 0.3195 * chartSite(kSiteRadius) * chartSite(kSiteCosLatitude) / 3600.0;
  const double h = (ramc - ra) * kDeg;
  // The sum is not reduced again, so ra can pass slightly beyond 0 or 360.
  ra = ra + k * std::cos(h) / std::cos(dec * kDeg);
  dec = dec + k * std::sin(h) * std::sin(dec * kDeg);
  magnitude = static_cast<float>(s.magnitude / 10.0);
  name = s.name;
}

void ConstellationOf(double ra, double dec, std::string& abbreviation) {
  double r = ra, d = dec;
  // This day number is Julian Day 2405889.25855, the equinox B1875 for which the boundaries are
  // defined.
  PrecessEquatorial(684800.25855, dayNumber, r, d);
  for (int i = 1; i <= constellationBoundaries.upper; ++i) {
    const ConstellationBoundary& b = constellationBoundaries(i);
    // Only the lower declination is tested, so the first matching row wins and the table's order
    // matters.
    if (b.decLow <= d && b.raLow <= r && r < b.raHigh) {
      abbreviation = b.abbrev;
      return;
    }
  }
}

void StarEclipticPlace(int star, double& lon, double& lat) {
  double ra, dec, r;
  float magnitude;
  std::string name;
  StarApparentPlace(star, ra, dec, magnitude, name);
  Vector3 v;
  PolarToVector(ra, dec, 1.0, v);
  RotateByObliquity(-1, v);
  VectorToPolar(v, lon, lat, r);
}

}  // namespace tavix
