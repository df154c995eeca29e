#include "chart/mundane_positions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/angles.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/orbit_series.h"
#include "engine/sphere.h"
#include "engine/state.h"
#include "output/state.h"
#include "platform/platform.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"
#include "chart/state.h"

namespace tavix {

bool mundaneUndefinedFlag = false;

namespace {

// House menu commands, kHouseSystemCommandBase + the house system code.
constexpr int kPlacidus = kPlacidusCommand, kCampanus = kHouseSystemCommandBase + 2,
              kRegiomontanus = kHouseSystemCommandBase + 3, kAlchabitius = kHouseSystemCommandBase + 4,
              kSvarogich = kHouseSystemCommandBase + 5, kApc = kApcCommand, kKoch = kKochCommand,
              kTopocentric = kHouseSystemCommandBase + 8, kPorphyry = kHouseSystemCommandBase + 9,
              kMorin = kHouseSystemCommandBase + 10, kMeridian = kHouseSystemCommandBase + 11,
              kHorizontal = kHouseSystemCommandBase + 12, kEqualHouse = kHouseSystemCommandBase + 13,
              kZodiacal = kZodiacalCommand, kGeodetic = kGeodeticCommand;

// Degrees into [0, 360): also a whole negative turn and a value a rounding above 360 give 0.
double Circle(double x) {
  double r = std::fmod(x, 360.0);
  if (r < 0) r += 360.0;
  return r >= 360.0 ? 0.0 : r;
}

double TanLatitude() { return chartSite(kSiteSinLatitude) / chartSite(kSiteCosLatitude); }

// Ecliptic longitude (0..360) and latitude of a right ascension and declination, true obliquity.
void EclipticOf(double ra, double dec, double& longitude, double& latitude) {
  const double se = chartConstants(kSinObliquity), ce = chartConstants(kCosObliquity);
  const double a = ra * kDeg, d = dec * kDeg;
  longitude = Circle(std::atan2(std::sin(a) * ce + std::tan(d) * se, std::cos(a)) / kDeg);
  double s = std::sin(d) * ce - std::cos(d) * se * std::sin(a);
  if (s > 1) s = 1;
  if (s < -1) s = -1;
  latitude = std::asin(s) / kDeg;
}

// Topocentric and Svarogich: the fraction f of the quadrant whose pole tan P = f tan(phi) carries
// the point, from its meridian distance md (from the upper meridian above the horizon, from the
// lower one below) and x = tan(phi) tan(dec) (negated below): the root of 90 f + asin(f x) = md
// on 0..1, where both ends bracket it (0 at f = 0, the semi-arc at f = 1).
double FractionOnPole(double md, double x) {
  const auto g = [x](double f) { return 90 * f + std::asin(f * x) / kDeg; };
  double lo = 0, hi = 1;
  double f = md / g(1);
  if (!(f > 0)) f = 0;
  if (f > 1) f = 1;
  for (int k = 0; k < 100; ++k) {
    const double r = g(f) - md;
    if (std::fabs(r) < 1e-12) break;
    if (r < 0)
      lo = f;
    else
      hi = f;
    // Newton's step while it stays inside the bracket, else the middle of the bracket.
    const double slope = 90 + x / std::sqrt(1 - f * f * x * x) / kDeg;
    double next = slope > 0 ? f - r / slope : -1;
    if (!(next > lo && next < hi)) next = (lo + hi) / 2;
    if (hi - lo < 1e-15) break;
    f = next;
  }
  return f;
}

// The Topocentric rule on the latitude of tangent tanPhi: hour angle h of the point.
double PolePosition(double h, double dec, double tanPhi) {
  const double x = tanPhi * std::tan(dec * kDeg);
  if (std::fabs(x) >= 1) {
    // The point never crosses the horizon: no circle of the system reaches it.
    mundaneUndefinedFlag = true;
    return 0;
  }
  const bool east = h > 180;
  const double md = east ? 360 - h : h;
  const double dsa = 90 + std::asin(x) / kDeg;
  if (md <= dsa) {
    const double f = FractionOnPole(md, x);
    return Circle(east ? 270 + 90 * f : 270 - 90 * f);
  }
  const double f = FractionOnPole(180 - md, -x);
  return Circle(east ? 90 - 90 * f : 90 + 90 * f);
}

double KochPosition(double h, double dsa, double tanPhi) {
  const double tanE = chartConstants(kSinObliquity) / chartConstants(kCosObliquity);
  const double sinRamc = std::sin(ramc * kDeg);
  const double m = std::atan(tanE * sinRamc) / kDeg;
  if (circumpolarFlag || std::fabs(m) >= 90 - std::fabs(chartSite(kSiteLatitude))) {
    mundaneUndefinedFlag = true;
    return 0;
  }
  const double g = dsa - 90;
  const double mp = std::asin(tanE * tanPhi * sinRamc) / kDeg;
  const double S = mp + 90;
  const double x = SignedAngleUpper(360 - h);
  if (x >= 0) return Circle(90 * ((x - g + mp) / S - 1));
  return Circle(90 * ((x + 180 + g + mp) / S + 1));
}

}  // namespace

void EquatorialToHorizontal(double ra, double dec, double ramcDegrees, double sinPhi, double cosPhi, double& azimuth,
                            double& altitude) {
  const double H = (ramcDegrees - ra) * kDeg;
  const double d = dec * kDeg;
  azimuth = Atan2Pos(std::cos(d) * std::sin(H), sinPhi * std::cos(d) * std::cos(H) - cosPhi * std::sin(d)) / kDeg;
  if (azimuth >= 360) azimuth -= 360;
  double s = sinPhi * std::sin(d) + cosPhi * std::cos(d) * std::cos(H);
  if (s > 1) s = 1;
  if (s < -1) s = -1;
  altitude = std::asin(s) / kDeg;
}

void EquatorialToHorizontal(double ra, double dec, double& azimuth, double& altitude) {
  EquatorialToHorizontal(ra, dec, ramc, chartSite(kSiteSinLatitude), chartSite(kSiteCosLatitude),
                         azimuth, altitude);
}

double MundanePosition(double ra, double dec) {
  mundaneUndefinedFlag = false;
  const double tanPhi = TanLatitude();
  double arcFromHorizon, semiArc, dsa, h;
  bool below;
  double longitude, latitude;
  EclipticOf(ra, dec, longitude, latitude);
  if (inZodiacoFlag) {
    dec = EclipticDeclination(longitude, 1);
    ra = ReduceLongitude(2, longitude, -1);
  }
  // The Ascendant's semi-arc before the point's own, so that circumpolarFlag stays the point's.
  double ascendantArc = 0;
  if (houseMenuCommand == kAlchabitius) {
    SemiArcs(AscendantOnPole(ramc, tanPhi), 0, arcFromHorizon, semiArc, ascendantArc, h, below);
  }
  if (inZodiacoFlag)
    SemiArcs(longitude, 0, arcFromHorizon, semiArc, dsa, h, below);
  else
    SemiArcs(ra, dec, arcFromHorizon, semiArc, dsa, h, below);
  const bool east = h > 180;
  const double md = east ? 360 - h : h;
  switch (houseMenuCommand) {
    case kPlacidus: {
      // At the lower meridian (h = 180) the point is at the cusp of house IV: 90.
      const double folded = md > dsa ? 180 - md : md;
      const double f = 90 * folded / semiArc;
      if (east) return Circle(below ? 90 - f : 270 + f);
      return Circle(below ? 90 + f : 270 - f);
    }
    case kAlchabitius: {
      // The quadrants of the Ascendant's semi-arc S in right ascension: east of the meridian S
      // above the horizon and 180 - S below, west the other way round.
      const double S = east ? ascendantArc : 180 - ascendantArc;
      if (md <= S) return Circle(east ? 270 + 90 * md / S : 270 - 90 * md / S);
      const double f = 90 * (180 - md) / (180 - S);
      return Circle(east ? 90 - f : 90 + f);
    }
    case kCampanus:
    case kRegiomontanus: {
      if (h == 180) return 90;
      const double hr = h * kDeg;
      const double td = std::tan(dec * kDeg);
      if (houseMenuCommand == kCampanus) {
        const double A = std::atan(chartSite(kSiteCosLatitude) *
                                   (tanPhi * td / std::sin(hr) + 1 / std::tan(hr))) /
                         kDeg;
        return Circle(h < 180 ? 180 + A : A);
      }
      const double B = std::atan(-(tanPhi * td + std::cos(hr)) / std::sin(hr)) / kDeg;
      return Circle(h < 180 ? 180 - B : -B);
    }
    case kHorizontal: {
      // The azimuth is counted from the south through the west: the east point (270) is 0.
      double azimuth, altitude;
      EquatorialToHorizontal(ra, dec, azimuth, altitude);
      return Circle(270 - azimuth);
    }
    case kKoch: return KochPosition(h, dsa, tanPhi);
    case kTopocentric: return PolePosition(h, dec, tanPhi);
    case kSvarogich:
      return PolePosition(h, dec, std::tan(SvarogichLatitude(chartSite(kSiteLatitude)) * kDeg));
    case kMeridian: return Circle(270 - h);
    case kMorin: {
      // The right ascension of the ecliptic longitude, by quadrant.
      const double q = std::atan(std::tan(longitude * kDeg) / chartConstants(kCosObliquity)) / kDeg;
      double v;
      if (ra == 90)
        v = 90;
      else if (ra == 270)
        v = 270;
      else if (ra < 90)
        v = q;
      else if (ra < 270)
        v = q + 180;
      else
        v = q + 360;
      return Circle(v - ramc - 90);
    }
    case kEqualHouse: return Circle(longitude - AscendantOnPole(ramc, tanPhi));
    case kPorphyry: {
      const double A = AscendantOnPole(ramc, tanPhi);
      const double M = Norm360(ReduceLongitude(2, ramc, 1));
      double Q = Norm360(A - M);
      if (Q > 180) Q = 360 - Q;
      const double R = 180 - Q;
      const double d = Norm360(longitude - A);
      if (d <= R) return Circle(90 * d / R);
      if (d <= 180) return Circle(90 + 90 * (d - R) / Q);
      if (d <= 360 - Q) return Circle(180 + 90 * (d - 180) / R);
      return Circle(270 + 90 * (d - 360 + Q) / Q);
    }
    default: mundaneUndefinedFlag = true; return 0;
  }
}

bool SpeculumValues(double ra, double dec, double& mundanePosition, double& mundoLongitude) {
  double longitude, latitude;
  EclipticOf(ra, dec, longitude, latitude);
  mundanePosition = Circle(MundanePosition(ra, dec) + 1e-6);
  mundoLongitude = 0;
  if (mundaneUndefinedFlag) return false;
  if (std::fabs(latitude) < 0.001) {
    mundoLongitude = longitude;
    return true;
  }
  switch (houseMenuCommand) {
    case kMeridian:
    case kAlchabitius: mundoLongitude = Norm360(ReduceLongitude(2, ra, 1)); return true;
    case kApc:
    case kPorphyry:
    case kEqualHouse:
    case kZodiacal:
    case kGeodetic: return true;
    default: break;
  }
  const double target = mundanePosition;
  // The difference between the point's mundane position and that of the ecliptic degree x; not a
  // number where the system gives that degree no position (above the polar circle the degrees
  // that never rise or set), so that the search passes over them.
  const auto difference = [&](double x) {
    const double p = MundanePosition(ReduceLongitude(2, x, -1), EclipticDeclination(x, 1));
    if (mundaneUndefinedFlag) return std::numeric_limits<double>::quiet_NaN();
    return SignedAngle(target, p);
  };
  const double start = cuspTable((static_cast<int>(target / 30) + 3) % 12 + 1);
  // The walk from the cusp of the point's house goes forward a degree at a time while the point
  // lies ahead (at most a full turn), then steps back and forth with halving steps to the degree
  // of equal position.
  // A degree without a position on the way ends the walk; the search around the cusp below
  // then passes over such degrees.
  double L = start;
  double d = difference(L + 1);
  for (int steps = 0; d > 0 && steps < 360; ++steps) {
    L += 1;
    d = difference(L);
  }
  double step = -0.5;
  double s = d > 0 ? 1 : (d < 0 ? -1 : 0);
  for (int round = 0; round < 100 && std::fabs(d) >= 0.0001; ++round) {
    L += step;
    d = difference(L);
    const double sign = d > 0 ? 1 : (d < 0 ? -1 : 0);
    if (sign != s) {
      step = -step / 2;
      s = -s;
    }
  }
  if (std::fabs(d) < 0.0001) {
    mundoLongitude = Norm360(L);
    return true;
  }
  // The walk settled on the jump of the difference at 180 degrees, not on a degree of equal
  // position: so it does where the mundane positions of the ecliptic run against the signs (the
  // Horizontal houses south of the equator). The nearest change of sign around the house's cusp
  // that is not that jump is then taken.
  double x = start;
  const bool found = NearestPositionRoot(difference, start, 0.0001, x, true);
  mundaneUndefinedFlag = false;
  if (found) {
    mundoLongitude = Norm360(x);
    return true;
  }
  return false;
}

bool SpeculumValues(int body, double& mundanePosition, double& mundoLongitude) {
  return SpeculumValues(positionTable(body, kRightAscension), positionTable(body, kDeclination),
                        mundanePosition, mundoLongitude);
}

bool NearestPositionRoot(const std::function<double(double)>& f, double start, double tolerance, double& x,
                         bool overJumps) {
  bool halved = false;
  double nearer = start;
  for (int k = 0; k <= 180; ++k) {
    for (const double side : {1.0, -1.0}) {
      double a = start + side * k, b = a + side;
      double fa = f(a), fb = f(b);
      if (std::isnan(fa) || std::isnan(fb) || (fa > 0) == (fb > 0) || std::fabs(fa - fb) > 180) continue;
      for (int round = 0; round < 60 && std::fabs(fa) >= tolerance && std::fabs(fb) >= tolerance; ++round) {
        const double m = (a + b) / 2, fm = f(m);
        if (std::isnan(fm)) break;
        if ((fm > 0) == (fa > 0)) {
          a = m;
          fa = fm;
        } else {
          b = m;
          fb = fm;
        }
      }
      if (std::min(std::fabs(fa), std::fabs(fb)) < tolerance) {
        x = std::fabs(fa) <= std::fabs(fb) ? a : b;
        return true;
      }
      // A jump of the positions, not a root: the end nearer it, or the next interval out.
      if (!halved) nearer = std::fabs(fa) <= std::fabs(fb) ? a : b;
      halved = true;
      if (!overJumps) {
        x = nearer;
        return false;
      }
    }
  }
  if (halved) x = nearer;
  return false;
}

bool CheckMundaneHouseSystem() {
  const int c = houseMenuCommand;
  if (c == kApc || c == kZodiacal || c == kGeodetic || (c == kKoch && polarLatitudeFlag)) {
    lastAnswer = platform::MessageBox("PLEASE SELECT A DIFFERENT HOUSE SYSTEM", "OK", 1);
    cancelFlag = true;
    return true;
  }
  cancelFlag = false;
  return false;
}

}  // namespace tavix
