#include "engine/event_search.h"

#include <algorithm>
#include <cmath>

#include "engine/angles.h"
#include "engine/borrowed_global.h"
#include "engine/chart.h"
#include "engine/engine_client.h"
#include "engine/series_cache.h"
#include "engine/frames.h"
#include "engine/planetary_series.h"
#include "engine/stars.h"
#include "engine/state.h"
#include "engine/vectors.h"
#include "engine/body_count.h"

namespace tavix {

int searchKind = 0;
bool helioSearchFlag = false;
bool transitToTransitFlag = false;
bool wrapAngleFlag = false;
bool starSearchFlag = false;
double searchEndDay = 0;
double phenomenonParameter = 0;
double transitCoordinate = 0;
std::string savedPositionText;

namespace {

// The forward-difference interval of the rate kinds: 1/24000 day (3.6 s).
constexpr double kRateInterval = 1.0 / 24000.0;
// Refinement ends below this width of the bracket, days.
constexpr double kRootTolerance = 1e-10;
// The longest step (days) of a search whose instants fill the 16-day segments of the quantities
// of time: eight of them a segment or more, a pass.
constexpr double kDenseStep = 2.0;

void ComputeOne(int body) { ComputeBody(body); }

// A second body at the instant already set up by the first.
void ComputeSecond(int body) {
  // Under Sort All, ComputeBody leaves the instant and the Sun as they are.
  const BorrowedGlobal command(menuCommand, kSortAllCommand);
  ComputeBody(body);
}

// Right ascension and declination of a body, precessed to the radix equinox under PRECESSED or
// SIDEREAL (degrees).
void TransitEquatorial(int body, double& ra, double& dec) {
  ra = positionTable(body, 4);
  dec = positionTable(body, 5);
  if (precessedFlag || siderealFlag) PrecessEquatorial(radixDayNumber, dayNumber, ra, dec);
}

// The displayed longitude of a body multiplied by the harmonic factor, 0..360.
double HarmonicLongitude(double longitude) {
  return Norm360(Norm360(longitude + chartConstants(14)) * harmonicFactor);
}

double TransitOneBody(int body, int component) {
  double v = helioSearchFlag ? helioPositionTable(body, component) : positionTable(body, component);
  if (component == 1) {
    v = Norm360((v + chartConstants(14)) * harmonicFactor);
    transitCoordinate = v;
    return v;
  }
  if (component == 4 || component == 5) {
    double ra, dec;
    TransitEquatorial(body, ra, dec);
    if (component == 5) {
      transitCoordinate = dec;
      return std::fabs(dec);
    }
    v = ra;
  }
  transitCoordinate = v;
  return v;
}

// Both bodies move: the chosen coordinate of the second body against that of the first.
double TransitTwoBodies(int body1, int body2) {
  switch (searchKind) {
    case kTransitDeclination: {
      double ra1, dec1, ra2, dec2;
      TransitEquatorial(body1, ra1, dec1);
      TransitEquatorial(body2, ra2, dec2);
      transitCoordinate = dec1;
      return std::fabs(dec2) - std::fabs(dec1);
    }
    case kTransitRightAscension: {
      double ra1, dec1, ra2, dec2;
      TransitEquatorial(body1, ra1, dec1);
      TransitEquatorial(body2, ra2, dec2);
      transitCoordinate = ra1;
      return Norm360(ra2 - ra1);
    }
    case kTransitHelio: {
      const double a1 = HarmonicLongitude(helioPositionTable(body1, 1));
      transitCoordinate = a1;
      return Norm360(HarmonicLongitude(helioPositionTable(body2, 1)) - a1);
    }
    default: {
      const double a1 = HarmonicLongitude(positionTable(body1, 1));
      transitCoordinate = a1;
      return Norm360(HarmonicLongitude(positionTable(body2, 1)) - a1);
    }
  }
}

// Rate of a quantity by the forward difference over kRateInterval, per day.
template <typename Quantity>
double ForwardRate(double t, int body, Quantity quantity) {
  const double q0 = quantity();
  dayNumber = t + kRateInterval;
  ComputeOne(body);
  const double q1 = quantity();
  dayNumber = t;
  return (q1 - q0) / kRateInterval;
}

double PhenomenonOneBody(double t, int body, int component) {
  double v = helioSearchFlag ? helioPositionTable(body, component) : positionTable(body, component);
  switch (searchKind) {
    case kSignIngress:
      if (siderealFlag) v = Norm360(v + chartConstants(14));
      return SignIngressFunction(v);
    case kOutOfBounds:
      return std::fabs(v) - chartConstants(3);
    case kGalacticCenterAxis: {
      double lon, lat;
      GalacticCenterPosition(lon, lat);
      return v - lon;
    }
    case kUserPosition:
      if (siderealFlag) v = Norm360(v + chartConstants(14));
      return v - phenomenonParameter;
    case kStationary: {
      // The two samples may straddle 0 degrees: their difference is taken as the shorter step,
      // so a crossing of 0 Aries is no station.
      const double l0 = positionTable(body, 1);
      dayNumber = t + kRateInterval;
      ComputeOne(body);
      const double step = SignedAngle(positionTable(body, 1), l0);
      dayNumber = t;
      return step / kRateInterval;
    }
    case kApogeePerigee:
      return ForwardRate(t, body, [body] { return positionTable(body, 3); });
    case kPerihelia:
      return ForwardRate(t, body, [body] { return helioPositionTable(body, 3); });
    default:
      return v;
  }
}

double PhenomenonTwoBodies(double t, int body1, int body2, int component) {
  if (helioSearchFlag) {
    if (searchKind == kHelioFourthHarmonic)
      return Norm360(2 * helioPositionTable(body2, component)) -
             Norm360(2 * helioPositionTable(body1, component));
    if (searchKind == kPlanetocentricDistance) {
      for (int c = 1; c <= 3; ++c) {
        auxPosition(c) = helioVectorTable(body2, c) - helioVectorTable(body1, c);
        auxVelocity(c) = helioVelocityTable(body2, c) - helioVelocityTable(body1, c);
      }
      double dlon, dlat, dr;
      PolarRates(auxPosition, auxVelocity, dlon, dlat, dr);
      char text[32];
      std::snprintf(text, sizeof text, "%8.4f", VectorLength(auxPosition));
      savedPositionText = text;
      return dr;
    }
    return helioPositionTable(body2, component) - helioPositionTable(body1, component);
  }
  const double p1 = positionTable(body1, component), p2 = positionTable(body2, component);
  switch (searchKind) {
    case kParallel:
      return std::fabs(p2) - std::fabs(p1);
    case kGeocentricAspects:
      return Norm360(p2 * phenomenonParameter) - Norm360(p1 * phenomenonParameter);
    case kAngularSeparationExtremes: {
      const double s0 = AngularSeparation(body1, body2);
      dayNumber = t + kRateInterval;
      ComputeOne(body1);
      ComputeSecond(body2);
      const double s1 = AngularSeparation(body1, body2);
      dayNumber = t;
      return (s1 - s0) / kRateInterval;
    }
    default:
      return p2 - p1;
  }
}

double StarLongitude(int star) {
  ComputeChart(0, 0);
  ComputeBodies(2, 2);
  double lon, lat;
  StarEclipticPlace(star, lon, lat);
  if (siderealFlag) lon = Norm360(lon + chartConstants(14));
  positionTable(97, 1) = lon;
  return lon;
}

// Narrows the bracket of a sign change, `low` (value fLow, not positive) and `high` (fHigh,
// positive, before or after `low`), until the two lie less than kRootTolerance apart or a value
// is 0 (`low` is then there); the instant evaluated last lies within the final bracket. The next
// instant is where the chord between the ends meets 0, the value of an end that stayed twice in
// a row being halved (the Illinois method: Dowell and Jarratt, BIT 11, 1971, 168-174), kept
// 0.4 tolerance inside the bracket (or the next day number that can be told from the end), so
// that a chord's root within the tolerance of an end is closed in by one more value; it ends too
// where no day number lies between the ends. A step that leaves more than half of the bracket of two steps
// before is followed by a halving, so the bracket shrinks at least as fast as by bisection every
// second step, also at a jump of the function. Where the angle wraps and the ends differ by more
// than 180, the sign change is the jump from +180 to -180: the chord is taken of the values
// shifted by 180 towards 0, which meet there. A stop request (abortFlag, cancelFlag) ends it at
// once.
template <typename Function>
void RefineEventRoot(Function F, double& low, double& high, double fLow, double fHigh) {
  double weightLow = 1, weightHigh = 1;
  int lastMoved = 0;  // the end moved by the last step: +1 low, -1 high
  double widthBefore = std::fabs(high - low), widthBeforeThat = 2 * widthBefore;
  bool halve = false;
  for (int n = 1; n <= 400; ++n) {
    if (abortFlag || cancelFlag) break;
    const double width = high - low;
    double x = low + 0.5 * width;
    if (!halve) {
      const bool jump = wrapAngleFlag && fHigh - fLow > 180;
      const double a = weightLow * (jump ? fLow + 180 : fLow);
      const double b = weightHigh * (jump ? fHigh - 180 : fHigh);
      const double u = a / (a - b);
      if (std::isfinite(u)) {
        const double margin = 0.4 * kRootTolerance;
        const double a0 = std::min(low, high), b0 = std::max(low, high);
        const double first = std::max(a0 + margin, std::nextafter(a0, b0));
        const double last = std::min(b0 - margin, std::nextafter(b0, a0));
        x = std::clamp(low + u * width, first, last);
      }
    }
    // Past the resolution of the day number the bracket is as narrow as it can be.
    if (x == low || x == high) x = low + 0.5 * width;
    if (x == low || x == high) break;
    const double fx = F(x);
    if (abortFlag || cancelFlag) break;
    if (fx <= 0) {
      low = x;
      fLow = fx;
      weightLow = 1;
      if (lastMoved == 1) weightHigh *= 0.5;
      lastMoved = 1;
    } else {
      high = x;
      fHigh = fx;
      weightHigh = 1;
      if (lastMoved == -1) weightLow *= 0.5;
      lastMoved = -1;
    }
    const double now = std::fabs(high - low);
    if (fx == 0 || now < kRootTolerance) break;
    halve = !halve && now > 0.5 * widthBeforeThat;
    widthBeforeThat = widthBefore;
    widthBefore = now;
  }
}

}  // namespace

void ClearSearchState() {
  searchKind = 0;
  helioSearchFlag = false;
  transitToTransitFlag = false;
  wrapAngleFlag = false;
  starSearchFlag = false;
  searchEndDay = 0;
  phenomenonParameter = 0;
  transitCoordinate = 0;
  savedPositionText.clear();
}

double SignIngressFunction(double x) {
  const double q = x * 0.5 / 30.0;
  double y = (q - std::trunc(q)) * 30.0;
  if (y > 15) y -= 30;
  return y;
}

double EvaluateEventFunction(double t, int body1, int body2, int component, double target) {
  dayNumber = t;
  if (!starSearchFlag) {
    if (body1 > 10 && !BodyAvailable(body1)) abortFlag = true;
    if (body2 > 10 && !BodyAvailable(body2)) abortFlag = true;
  }
  if (abortFlag) return 0;
  ReportSearchInstant(t);
  if (starSearchFlag) return SignIngressFunction(StarLongitude(body1));
  if (searchKind == kStationaryBarycenter && menuCommand != kTransitCommand) {
    ComputeBarycenter();
    return helioVelocityTable(97, 1);
  }
  ComputeOne(body1);
  double v;
  const bool transit = menuCommand == kTransitCommand;
  if (body2 == 0 || (transit && !transitToTransitFlag)) {
    v = transit ? TransitOneBody(body1, component) : PhenomenonOneBody(t, body1, component);
  } else {
    ComputeSecond(body2);
    v = transit ? TransitTwoBodies(body1, body2) : PhenomenonTwoBodies(t, body1, body2, component);
  }
  v -= target;
  if (wrapAngleFlag) {
    if (v < 0 && std::fabs(v) > 180) v += 360;
    if (v > 180) v -= 360;
  }
  return v;
}

double FindEventRoot(double t, int body1, int body2, int component, double h, double target) {
  // The same bodies at many instants: the series are reused across them. A search stepping at
  // most kDenseStep comes back to each stretch of time many times (its steps and refinements),
  // so that the segments of the quantities of time pay at once.
  RepeatedEvaluation reuse(std::fabs(h) <= kDenseStep ? kSearch : kSteps);
  auto F = [&](double x) { return EvaluateEventFunction(x, body1, body2, component, target); };
  t += h;
  if (t + h > searchEndDay) {
    // Less than one step is left: the range is done.
    abortFlag = true;
    return t;
  }
  double f1 = F(t + h);
  double f0 = F(t);
  while (f0 * f1 >= 0) {
    t += h;
    if (t > searchEndDay) abortFlag = true;
    if (abortFlag || cancelFlag) break;
    f0 = f1;
    f1 = F(t + h);
  }
  // The sign change lies between `low`, where the function is not positive, and `high`, where
  // it is positive (in either order in time).
  double low = f0 < 0 ? t : t + h, high = f0 < 0 ? t + h : t;
  double fLow = f0 < 0 ? f0 : f1, fHigh = f0 < 0 ? f1 : f0;
  RefineEventRoot(F, low, high, fLow, fHigh);
  return low;
}

}  // namespace tavix
