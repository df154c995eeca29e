#include "engine/event_search.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <functional>

#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/barycenter.h"
#include "engine/borrowed_global.h"
#include "engine/constants.h"
#include "engine/chart.h"
#include "engine/engine_client.h"
#include "engine/series_cache.h"
#include "engine/frames.h"
#include "engine/lunar_theory.h"
#include "engine/planetary_series.h"
#include "engine/stars.h"
#include "engine/state.h"
#include "engine/time_scales.h"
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

void ComputeOne(int body, const InstantProfile& profile) { ComputeBody(body, profile); }

// A second body at the instant already set up by the first.
void ComputeSecond(int body, const InstantProfile& profile) { ComputeBodyAtInstant(body, profile); }

// Right ascension and declination of a body, precessed to the radix equinox under PRECESSED or
// SIDEREAL (degrees).
void TransitEquatorial(int body, double& ra, double& dec) {
  ra = positionTable(body, kRightAscension);
  dec = positionTable(body, kDeclination);
  if (precessedFlag || siderealFlag) PrecessEquatorial(radixDayNumber, dayNumber, ra, dec);
}

// The displayed longitude of a body multiplied by the harmonic factor, 0..360.
double DisplayedLongitudeTimesHarmonic(double longitude) {
  return Norm360(Norm360(longitude + chartConstants(kDisplayOffset)) * harmonicFactor);
}

// The rate of a body's coordinate that the engine reports (degrees per day), where it is that of
// the searched value: geocentric, bodies 1..10; kNoRate otherwise.
double ReportedRate(int body, int component) {
  if (helioSearchFlag || body < 1 || body > 10) return kNoRate;
  if (component == 1) return positionTable(body, kLongitudeRate);
  if (component == 4) return positionTable(body, kRightAscensionRate);
  if (component == 5) return positionTable(body, kDeclinationRate);
  return kNoRate;
}

// The rate of |declination|.
double SizeRate(double declination, double rate) { return declination < 0 ? -rate : rate; }

double TransitOneBody(int body, int component, double& rate) {
  double v = helioSearchFlag ? helioPositionTable(body, component) : positionTable(body, component);
  rate = ReportedRate(body, component);
  if (component == 1) {
    v = Norm360((v + chartConstants(kDisplayOffset)) * harmonicFactor);
    rate *= harmonicFactor;
    transitCoordinate = v;
    return v;
  }
  if (component == 4 || component == 5) {
    double ra, dec;
    TransitEquatorial(body, ra, dec);
    if (component == 5) {
      transitCoordinate = dec;
      rate = SizeRate(dec, rate);
      return std::fabs(dec);
    }
    v = ra;
  }
  transitCoordinate = v;
  return v;
}

// Both bodies move: the chosen coordinate of the second body against that of the first.
double TransitTwoBodies(int body1, int body2, double& rate) {
  switch (searchKind) {
    case kTransitDeclination: {
      double ra1, dec1, ra2, dec2;
      TransitEquatorial(body1, ra1, dec1);
      TransitEquatorial(body2, ra2, dec2);
      transitCoordinate = dec1;
      rate = SizeRate(dec2, ReportedRate(body2, 5)) - SizeRate(dec1, ReportedRate(body1, 5));
      return std::fabs(dec2) - std::fabs(dec1);
    }
    case kTransitRightAscension: {
      double ra1, dec1, ra2, dec2;
      TransitEquatorial(body1, ra1, dec1);
      TransitEquatorial(body2, ra2, dec2);
      transitCoordinate = ra1;
      rate = ReportedRate(body2, 4) - ReportedRate(body1, 4);
      return Norm360(ra2 - ra1);
    }
    case kTransitHelio: {
      const double a1 = DisplayedLongitudeTimesHarmonic(helioPositionTable(body1, 1));
      transitCoordinate = a1;
      rate = kNoRate;
      return Norm360(DisplayedLongitudeTimesHarmonic(helioPositionTable(body2, 1)) - a1);
    }
    default: {
      const double a1 = DisplayedLongitudeTimesHarmonic(positionTable(body1, kApparentLongitude));
      transitCoordinate = a1;
      rate = harmonicFactor * (ReportedRate(body2, 1) - ReportedRate(body1, 1));
      return Norm360(DisplayedLongitudeTimesHarmonic(positionTable(body2, kApparentLongitude)) -
                     a1);
    }
  }
}

// Rate of a quantity by the forward difference over kRateInterval, per day.
template <typename Quantity>
double ForwardRate(double t, int body, const InstantProfile& profile, Quantity quantity) {
  const double q0 = quantity();
  dayNumber = t + kRateInterval;
  ComputeOne(body, profile);
  const double q1 = quantity();
  dayNumber = t;
  return (q1 - q0) / kRateInterval;
}

// The rate of a phenomenon's geocentric longitude where the engine reports it as that of the
// searched value: tropical (the sidereal offset moves with the precession) and geocentric (the
// topocentric rates leave out the observer's turn); kNoRate otherwise.
double PhenomenonLongitudeRate(int body) {
  return siderealFlag || topocentricFlag ? kNoRate : ReportedRate(body, 1);
}

double PhenomenonOneBody(double t, int body, int component, double& rate,
                         const InstantProfile& profile) {
  double v = helioSearchFlag ? helioPositionTable(body, component) : positionTable(body, component);
  switch (searchKind) {
    case kSignIngress:
      if (siderealFlag) v = Norm360(v + chartConstants(kDisplayOffset));
      if (component == 1) rate = 0.5 * PhenomenonLongitudeRate(body);
      return SignIngressFunction(v);
    case kOutOfBounds: return std::fabs(v) - chartConstants(kTrueObliquity);
    case kGalacticCenterAxis: {
      double lon, lat;
      GalacticCenterPosition(lon, lat);
      return v - lon;
    }
    case kUserPosition:
      if (siderealFlag) v = Norm360(v + chartConstants(kDisplayOffset));
      if (component == 1) rate = PhenomenonLongitudeRate(body);
      return v - phenomenonParameter;
    case kStationary: {
      // The two samples may straddle 0 degrees: their difference is taken as the shorter step,
      // so a crossing of 0 Aries is no station.
      const double l0 = positionTable(body, kApparentLongitude);
      dayNumber = t + kRateInterval;
      ComputeOne(body, profile);
      const double step = SignedAngle(positionTable(body, kApparentLongitude), l0);
      dayNumber = t;
      return step / kRateInterval;
    }
    case kApogeePerigee:
      return ForwardRate(t, body, profile,
                         [body] { return positionTable(body, kGeocentricDistance); });
    case kPerihelia:
      return ForwardRate(t, body, profile, [body] { return helioPositionTable(body, 3); });
    default:
      return v;
  }
}

double PhenomenonTwoBodies(double t, int body1, int body2, int component, double& rate,
                           const InstantProfile& profile) {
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
      if (component == 1)
        rate =
            phenomenonParameter * (PhenomenonLongitudeRate(body2) - PhenomenonLongitudeRate(body1));
      return Norm360(p2 * phenomenonParameter) - Norm360(p1 * phenomenonParameter);
    case kAngularSeparationExtremes: {
      const double s0 = AngularSeparation(body1, body2);
      dayNumber = t + kRateInterval;
      ComputeOne(body1, profile);
      ComputeSecond(body2, profile);
      const double s1 = AngularSeparation(body1, body2);
      dayNumber = t;
      return (s1 - s0) / kRateInterval;
    }
    default:
      return p2 - p1;
  }
}

double StarLongitude(int star, const InstantProfile& profile) {
  ComputeChart(0, 0, profile);
  ComputeBodies(2, 2, profile);
  double lon, lat;
  StarEclipticPlace(star, lon, lat);
  if (siderealFlag) lon = Norm360(lon + chartConstants(kDisplayOffset));
  positionTable(kWorkBody, kApparentLongitude) = lon;
  return lon;
}

// The event function tells the transit search from the phenomena search by the running command;
// the root finder follows it.
bool TransitSearchRuns() { return menuCommand == kTransitCommand; }

// The event function's value and the rate of the searched quantity (kNoRate where unknown).
double EventValue(double t, int body1, int body2, int component, double target, double& rate,
                  const InstantProfile& profile) {
  rate = kNoRate;
  dayNumber = t;
  if (!starSearchFlag) {
    if (body1 > 10 && !BodyAvailable(body1)) abortFlag = true;
    if (body2 > 10 && !BodyAvailable(body2)) abortFlag = true;
  }
  if (abortFlag) return 0;
  ReportSearchInstant(t);
  if (starSearchFlag) return SignIngressFunction(StarLongitude(body1, profile));
  const bool transit = TransitSearchRuns();
  if (searchKind == kStationaryBarycenter && !transit) {
    ComputeBarycenter(profile);
    return helioVelocityTable(kWorkBody, 1);
  }
  ComputeOne(body1, profile);
  double v;
  if (body2 == 0 || (transit && !transitToTransitFlag)) {
    v = transit ? TransitOneBody(body1, component, rate)
                : PhenomenonOneBody(t, body1, component, rate, profile);
  } else {
    ComputeSecond(body2, profile);
    v = transit ? TransitTwoBodies(body1, body2, rate)
                : PhenomenonTwoBodies(t, body1, body2, component, rate, profile);
  }
  v -= target;
  if (wrapAngleFlag) v = WrapEventAngle(v);
  return v;
}

// A transit's root reached by a last Newton step not evaluated at its end (engine/root_finder.h):
// the instant is set to the root and the places of the searched bodies are carried to it by their
// rates, the searched coordinate with them; the first body's longitude by its rate and
// `longitudeBias` (what the reported rate leaves out, where it was measured). The step is below
// 1e-6 day, where the rates carry the places within 1e-12 degree.
void MoveTransitToRoot(double evaluated, double root, int body1, int body2, int component, double longitudeBias = 0) {
  const double dt = root - evaluated;
  dayNumber = root;
  ComputeChart(0, 0, ReusingProfile(SeriesReuse::kScattered));
  for (int body : {body1, transitToTransitFlag ? body2 : 0}) {
    if (body < 1 || body > 10) continue;
    const double bias = body == body1 ? longitudeBias : 0;
    positionTable(body, kApparentLongitude) =
        Norm360(positionTable(body, kApparentLongitude) +
                (positionTable(body, kLongitudeRate) + bias) * dt);
    positionTable(body, kEclipticLatitude) += positionTable(body, kLatitudeRate) * dt;
    positionTable(body, kRightAscension) = Norm360(positionTable(body, kRightAscension) +
                                                   positionTable(body, kRightAscensionRate) * dt);
    positionTable(body, kDeclination) += positionTable(body, kDeclinationRate) * dt;
  }
  double rate;
  if (body2 == 0 || !transitToTransitFlag)
    TransitOneBody(body1, component, rate);
  else
    TransitTwoBodies(body1, body2, rate);
}

// Bounds of the geocentric apparent motion of the Moon, the Sun and Mercury..Pluto, 1800..2200,
// in the full theory and the fast mode: the largest second derivative of the longitude, right
// ascension and declination (degrees per day squared) with a margin of half again, and the largest
// difference of the rates the engine reports from the derivatives (degrees per day, twice the
// largest measured; the rates leave out the change of the aberration, 0.35" a day, and the fast
// mode's are its own; the Moon's, 1.1e-4 at most by central differences over 0.002 day every
// 0.37 day from 1900 to 2110, from 1000 to 1100 and from -500 to -450, leave out the precession
// and the change of nutation). The geocentric rates only: the topocentric ones leave out the
// observer's turn, up to 5 degrees a day for the Moon, and take no bounds. Measured by second
// differences of the engine's values over 0.002 day at steps of 0.02 to 0.3 day. Where the values step (the records of the outer planets' table, the
// fast mode's terms, by up to 1"), the accelerations of the outer planets are those of their
// motion: the Earth's acceleration seen at the planet's distance at opposition, v^2 / (a (a - 1)).
// The largest rate in longitude, degrees per day, with a margin of a twentieth.
struct MotionBound {
  double longitude, rightAscension, declination, rate, longitudeRate;
};
constexpr MotionBound kMotionBounds[11] = {{0, 0, 0, 0, 0},
                                           {0.78, 2.2, 3.4, 2.5e-4, 16.2},         // Moon
                                           {0.0011, 0.0055, 0.012, 8e-4, 1.071},   // Sun
                                           {0.52, 0.56, 0.27, 8e-3, 2.32},         // Mercury
                                           {0.45, 0.43, 0.22, 1e-3, 1.33},         // Venus
                                           {0.053, 0.05, 0.021, 1e-3, 0.831},      // Mars
                                           {0.006, 0.007, 0.003, 1e-3, 0.255},     // Jupiter
                                           {0.003, 0.0035, 0.0015, 1e-3, 0.137},   // Saturn
                                           {0.0015, 0.0017, 0.0008, 1e-3, 0.067},  // Uranus
                                           {0.001, 0.0011, 0.0005, 1e-3, 0.040},   // Neptune
                                           {0.001, 0.0011, 0.0006, 1e-3, 0.043}};  // Pluto
// The largest step of a value away from its smooth motion (the table records, the fast mode's
// terms), degrees. The Moon's series have no steps: its values stay within the rounding of its
// geocentric vector and the segments of its sums (1e-13 radian) of their smooth motion.
constexpr double kValueStep = 0.001;
constexpr double kMoonValueStep = 1e-10;
double ValueStep(int body) { return body == 1 ? kMoonValueStep : body == 0 ? 0 : kValueStep; }

// The largest difference of the fast mode's geocentric apparent longitude (its mean elements and
// periodic terms, the nutation's largest terms, the fast longitudes' instant) from the full
// theory's, the Sun..Neptune, inside the fast mode's years: twice the largest measured every 3.7
// days of them (18", 28", 58", 115", 97", 158", 130" and 42"), in degrees.
constexpr double kFastModeDifference[10] = {0,      0,      0.0102, 0.0154, 0.0323,
                                            0.0642, 0.0537, 0.0878, 0.0723, 0.0235};

}  // namespace

RootFinderBounds TransitQuantityBounds(int component, int body1, int body2, double factor) {
  RootFinderBounds b;
  auto known = [](int body) { return body >= 1 && body <= 10; };
  if (!known(body1) || (body2 != 0 && !known(body2)) || (component != 1 && component != 4 && component != 5)) return b;
  auto of = [&](int body) {
    const MotionBound& m = kMotionBounds[body];
    return component == 1 ? m.longitude : component == 4 ? m.rightAscension : m.declination;
  };
  const double f = std::fabs(factor);
  b.acceleration = f * (of(body1) + (body2 ? of(body2) : 0));
  b.rateError = f * (kMotionBounds[body1].rate + (body2 ? kMotionBounds[body2].rate : 0));
  b.valueError = f * (ValueStep(body1) + ValueStep(body2));
  if (component == 1)
    b.maxRate = f * (kMotionBounds[body1].longitudeRate + (body2 ? kMotionBounds[body2].longitudeRate : 0));
  b.jump = component == 5 ? 0 : 180;
  // The declination is compared by its size.
  b.corners = component == 5;
  return b;
}

double FastModeDifference(int body) {
  return body >= 2 && body <= 9 ? kFastModeDifference[body] : -1;
}

InstantProfile FastSignsProfile(int body, SeriesReuse reuse) {
  InstantProfile p;
  p.reuse = reuse;
  p.shortNutation = true;
  p.longitudesOnly = true;
  p.sunPlace = body == 2;
  p.fastTheory = true;
  p.instant = InstantSetUp::kFastLongitudes;
  return p;
}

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

double EvaluateEventFunction(double t, int body1, int body2, int component, double target,
                             double* rate, const InstantProfile& profile) {
  double r = kNoRate;
  const double v = EventValue(t, body1, body2, component, target, r, profile);
  if (rate) *rate = r;
  return v;
}

namespace {

// The search that FindEventRoot runs, kept from one call to the next: a call from the event the
// previous call returned goes on after it, any other call starts a new run at its instant.
struct SearchRun {
  std::unique_ptr<EventRootFinder> finder;
  int body1 = 0, body2 = 0, component = 0, kind = 0, command = 0;
  double step = 0, target = 0, end = 0;
  double start = 0;       // the instant the run started at
  double returned = 0;    // the event FindEventRoot returned last
  double finderRoot = 0;  // the root the finder gave for it (before the full theory's polish)
  InstantProfile grid;    // what the instants of the finder's steps compute
  // The phenomena search's grid in the fast mode's theories, chosen for the run: a phenomenon in
  // geocentric longitude whose bounds are known, over a range inside the fast mode's years; with
  // the Moon by its short series where it is one of the bodies.
  bool fastGrid = false, shortMoon = false;
  double jump = 0;  // of the searched quantity, 0 for none
  // The caller's fastSigns; the margin from a sign change beyond which a grid point takes the
  // fast mode's value where that applies (FastModeDifference times the harmonic), 0 for none;
  // the profile of those values.
  bool fastSigns = false;
  double screen = 0;
  InstantProfile screenGrid;

  bool Continues(double t, int b1, int b2, int c, double h, double x, bool signs) const {
    return finder && t == returned && b1 == body1 && b2 == body2 && c == component && h == step &&
           x == target && signs == fastSigns && searchEndDay == end && searchKind == kind &&
           menuCommand == command;
  }
};
SearchRun run;

bool StopRequested() { return abortFlag || cancelFlag; }

// The Moon's slowest motion in longitude, degrees per day (11.76 at apogee).
constexpr double kMoonSlowest = 11.5;

// The Moon over a point in longitude (the wrapped angle of its harmonic longitude): the earliest
// instant at which its model of the motion (MoonLongitudeChange) brings the value from f to 0, or
// from above 0 to the jump at 180, less the model's error at the Moon's slowest.
double MoonTransitNextChange(double t, double f, double rate) {
  const double H = harmonicFactor;
  if (!(rate > 0) || H <= 0) return kNoRate;
  const double D = (f < 0 ? -f : 180 - f) / H;
  const double T0 = (t - kJ2000 + chartConstants(kDeltaT)) / 36525.0;
  double T = T0 + D / (rate / H) / 36525.0;
  double at0 = kNoRate;
  for (int n = 0; n < 2; ++n) {
    double r;
    const double change = MoonLongitudeChange(T0, T, r, &at0);
    if (!(r > 0)) return kNoRate;
    T -= (change - D) / r;
  }
  return t + (T - T0) * 36525.0 - MoonLongitudeModelError(T) / kMoonSlowest;
}

// The slowest elongation of the Moon from the Sun, degrees per day: the Moon's slowest less the
// Sun's fastest.
constexpr double kElongationSlowest = kMoonSlowest - 1.02;

// The Moon against the Sun (the aspects of the phenomena search, either body first, factor F):
// the earliest instant at which the Moon's model of the motion (MoonLongitudeChange), less the
// Sun's motion at its rate of the sample, brings the value F (Sun - Moon) or F (Moon - Sun) from
// f to 0, or to the jump at 180, less the models' errors at the slowest elongation: the Moon's
// model error and the change of the Sun's rate (kMotionBounds) over the span, and where the
// samples take the short lunar series, twice its error (at the sample and at the change).
double MoonSunNextChange(double t, double f, double rate, bool shortSeries) {
  const double F = phenomenonParameter;
  if (!(F > 0) || !std::isfinite(rate) || rate == 0) return kNoRate;
  // The value turned so that it rises: below 0 it reaches 0, above it the jump.
  const double g = rate > 0 ? f : -f;
  const double D = (g < 0 ? -g : 180 - g) / F;
  const double sunRate = positionTable(kSun, kLongitudeRate) * 36525.0;  // degrees per century
  const double T0 = (t - kJ2000 + chartConstants(kDeltaT)) / 36525.0;
  double T = T0 + D / (std::fabs(rate) / F) / 36525.0;
  double at0 = kNoRate;
  for (int n = 0; n < 2; ++n) {
    double r;
    const double change = MoonLongitudeChange(T0, T, r, &at0) - sunRate * (T - T0);
    if (!(r - sunRate > 0)) return kNoRate;
    T -= (change - D) / (r - sunRate);
  }
  const double days = (T - T0) * 36525.0;
  const double sunError = 0.5 * kMotionBounds[2].longitude * days * days;
  const double shortError = shortSeries ? 2 * ShortLunarSeriesError(T) : 0;
  return t + days - (MoonLongitudeModelError(T) + sunError + shortError) / kElongationSlowest;
}

// What bounds the searched quantity of a kind of the phenomena search in the geocentric
// longitude of bodies 1..10, tropical and geocentric as PhenomenonLongitudeRate reports its rate:
// the aspects (F times the difference of the two) and the user position, both wrapped (unwrapped
// they jump by 360 where a longitude passes 0), and the sign ingresses (half the longitude, which
// jumps at 15). Nothing is known of the other kinds. `shortSeries`: the samples take the short
// lunar series.
RootFinderBounds PhenomenonQuantityBounds(int body1, int body2, int component, bool shortSeries) {
  RootFinderBounds b;
  if (helioSearchFlag || starSearchFlag || siderealFlag || topocentricFlag || component != 1)
    return b;
  if (!wrapAngleFlag && searchKind != kSignIngress) return b;
  switch (searchKind) {
    case kGeocentricAspects:
      if (body2 == 0 || !(phenomenonParameter > 0)) return b;
      b = TransitQuantityBounds(1, body1, body2, phenomenonParameter);
      if (b.acceleration >= 0 && ((body1 == 1 && body2 == 2) || (body1 == 2 && body2 == 1)))
        b.nextChange = [shortSeries](double t, double f, double rate) {
          return MoonSunNextChange(t, f, rate, shortSeries);
        };
      return b;
    case kSignIngress:
      b = TransitQuantityBounds(1, body1, 0, 0.5);
      b.jump = 15;
      return b;
    case kUserPosition: return TransitQuantityBounds(1, body1, 0, 1);
    default: return b;
  }
}

// A phenomenon's root reached by a last Newton step not evaluated at its end (engine/root_finder.h):
// the instant set up at the root and the places of the bodies carried to it by their rates, so
// that the event's line reads the root's instant. The step is below 1e-6 day, where the rates
// carry the places within 1e-12 degree.
void MovePhenomenonToRoot(double evaluated, double root, int body1, int body2) {
  const double dt = root - evaluated;
  dayNumber = root;
  ComputeChart(0, 0, ReusingProfile(SeriesReuse::kScattered));
  for (int body : {body1, body2}) {
    if (body < 1 || body > 10) continue;
    positionTable(body, kApparentLongitude) =
        Norm360(positionTable(body, kApparentLongitude) + positionTable(body, kLongitudeRate) * dt);
    positionTable(body, kEclipticLatitude) += positionTable(body, kLatitudeRate) * dt;
    positionTable(body, kRightAscension) = Norm360(positionTable(body, kRightAscension) +
                                                   positionTable(body, kRightAscensionRate) * dt);
    positionTable(body, kDeclination) += positionTable(body, kDeclinationRate) * dt;
  }
}

// The values' noise between neighbouring instants of the tables, degrees.
constexpr double kValueNoise = 4e-11;
// The shortest step whose chord measures the bias of the reported rate: the values' noise moves
// its slope by 1e-5 degree a day at most.
constexpr double kChordMinimum = 1e-5;
// The longest step that goes round between instants within the values' noise: 1e-7 day, a few
// hundred units of a day number's last place.
constexpr double kNoiseStep = 1e-7;

// Bounds of the full theory's geocentric longitude of the Moon and the Sun..Mars near a root, for
// proving the polish's last Newton step: |f''| (kMotionBounds), |f'''| and the largest change of
// the bias of the reported rate (the light time's and the aberration's change; the Moon's leaves
// out the precession and the change of nutation), in degrees per day cubed and squared: twice the
// largest measured by differences of the values over 0.002 day and of the rates over 0.05 day,
// every 0.37 day of 1800..2200 and every 3.7 days of 600..3400 (the Moon's: 0.21 and 3.2e-5). The
// values of Jupiter and beyond step where their tables change records, and take no such bound.
struct PolishBounds {
  double acceleration = -1;  // below 0: nothing known, every step is evaluated
  double jerk = 0, biasChange = 0;
  double noise = 0;  // of the values between neighbouring instants
};
constexpr double kPolishJerk[6] = {0, 0.42, 8e-5, 0.1, 0.01, 0.002};
constexpr double kPolishBiasChange[6] = {0, 7e-5, 5e-5, 2e-3, 2e-3, 1e-3};

PolishBounds LongitudePolishBounds(int body, double factor) {
  PolishBounds b;
  if (body < 2 || body > 5 || factor == 0) return b;
  const double f = std::fabs(factor);
  b.acceleration = f * kMotionBounds[body].longitude;
  b.jerk = f * kPolishJerk[body];
  b.biasChange = f * kPolishBiasChange[body];
  b.noise = f * kValueNoise;
  return b;
}

// The same for a phenomenon in geocentric longitude whose quantity PhenomenonQuantityBounds bounds
// (the aspects, times their factor, the sign ingresses, half the longitude, and the user
// position) of the Moon and the Sun..Mars: the bounds of its bodies added, times the factor.
PolishBounds PhenomenonPolishBounds(int body1, int body2) {
  PolishBounds b;
  const double factor = searchKind == kGeocentricAspects ? phenomenonParameter
                        : searchKind == kSignIngress     ? 0.5
                        : searchKind == kUserPosition    ? 1
                                                         : 0;
  if (!(factor > 0)) return b;
  double acceleration = 0, jerk = 0, biasChange = 0, noise = 0;
  for (int body : {body1, body2}) {
    if (body == 0) continue;
    if (body < 1 || body > 5) return b;
    acceleration += kMotionBounds[body].longitude;
    jerk += kPolishJerk[body];
    biasChange += kPolishBiasChange[body];
    noise += kValueNoise;
  }
  b.acceleration = factor * acceleration;
  b.jerk = factor * jerk;
  b.biasChange = factor * biasChange;
  b.noise = factor * noise;
  return b;
}

// The longest step whose end the polish carries the places to without evaluating there.
constexpr double kCarriedStep = 1e-6;

// Whether the polish's Newton step d, taken with the rate r + b whose bias b the chord of length
// D before it measured, ends within half the tolerance of the root of the smooth motion. That bias
// is within e = jerk D^2 / 12 (the chord's slope against the mean of its ends' rates) + biasChange
// D / 2 (the bias at the chord's middle against its end) + 2 noise / D of the bias at the step's
// start, so that |f(x - d)| <= e |d| + A d^2 / 2; where the rate stays above half of |r + b|, the
// end lies within twice that over |r + b| of the root. The values stand on instants of the day
// number's resolution and within their noise of the smooth motion, as at an evaluated end.
bool PolishStepProven(const PolishBounds& b, double d, double rate, double chord) {
  if (b.acceleration < 0 || !std::isfinite(d) || !std::isfinite(rate) || rate == 0 || chord == 0) return false;
  const double speed = std::fabs(rate), step = std::fabs(d), D = std::fabs(chord);
  if (step > kCarriedStep) return false;
  const double e = b.jerk * D * D / 12 + b.biasChange * D / 2 + 2 * b.noise / D;
  if (e > 0.25 * speed || b.acceleration * step > 0.25 * speed) return false;
  return 2 * (e * step + 0.5 * b.acceleration * step * step) / speed <= 0.5 * kRootTolerance;
}

// The event function at an instant, computing what a profile asks for.
using ProfiledFunction = std::function<double(double, double&, const InstantProfile&)>;

// The grid bracket of a root that the fast mode found: its two grid points, where the fast
// mode's values have opposite signs, and the instants the polish may evaluate (the search's).
struct FastBracket {
  double start = 0, end = 0;            // start < end
  double startValue = 0, endValue = 0;  // the fast mode's values there
  double earliest = 0, latest = 0;
};

// The root x0 that the fast mode found in `bracket`, polished by the full theory: Newton steps
// from it while they stay inside the bracket. Where one would leave it (near a station the
// bracket's estimate may lie far from its root, and Newton heads for the pair's other root beyond
// the bracket's end) or the steps do not settle, the full theory's values at the bracket's ends
// decide: of opposite signs, their sign change is refined; of one sign, the fast mode's error
// has moved the root past the end whose sign the full theory changed, and the sign change beyond
// that end within one step h, by brackets widening from 0.05 day, is refined. FALSE when the full
// theory has none there.
// Each instant computes what `profile` asks for, with the series from their expansion near the
// first to the power `jetOrder` (LocalSeriesJets). With `carry` (a geocentric transit in longitude
// at instants of universal time, or a phenomenon in longitude), the instants set up only what the
// full theory's longitudes take, and the polish ends
// by `carry` (evaluated, root, bias): the root's instant set up in full, the places of the
// instant evaluated last carried to it by their rates and the bias. Where `bounds` prove the last
// Newton step, its end is the root without an evaluation there.
bool PolishWithFullTheory(const ProfiledFunction& F, InstantProfile profile, double x0,
                          const FastBracket& bracket, double h, double jump,
                          const PolishBounds& bounds, int jetOrder,
                          const std::function<void(double, double, double)>& carry, double& root) {
  const BorrowedGlobal fullTheory(fastModeFlag, false);
  // The steps stay near x0: the series come from their expansion at the first instant.
  const LocalSeriesJets jets(jetOrder);
  profile.jets = &jets;
  if (carry) profile.instant = InstantSetUp::kLongitudes;
  const EventRootFinder::Function evaluate = [&](double t, double& r) { return F(t, r, profile); };
  auto ended = [&](double evaluatedLast, double end, double bias) {
    root = end;
    if (carry) carry(evaluatedLast, end, bias);
    return true;
  };
  double x = x0, rate = kNoRate;
  double f = evaluate(x, rate);
  if (StopRequested()) return false;
  // A root at the jump of a wrapped angle is that of the value shifted by the jump towards 0.
  const bool atJump = jump > 0 && std::fabs(f) > 0.5 * jump;
  auto shifted = [&](double v) { return atJump ? v - (v > 0 ? jump : -jump) : v; };
  constexpr int kSteps = 12;
  double evaluated[kSteps];  // the instants evaluated before x
  double before = kNoRate, beforeValue = 0, beforeRate = 0;
  // The reported rate leaves out slow terms (the change of the aberration and of the light time):
  // the chord of the first step, long enough to stand above the values' noise, measures that bias,
  // the mean of its ends' rates taken away (which the chord gives to second order).
  double bias = 0;
  bool measured = false;
  for (int n = 0; n < kSteps && std::isfinite(rate) && rate != 0; ++n) {
    if (n == 1 && std::fabs(x - before) >= kChordMinimum) {
      const double b = (shifted(f) - shifted(beforeValue)) / (x - before) - 0.5 * (rate + beforeRate);
      measured = std::isfinite(b) && std::fabs(b) < 0.1 * std::fabs(rate);
      if (measured) bias = b;
    }
    const double d = shifted(f) / (rate + bias);
    // The next step would move the instant by less than half the tolerance, not at all (at the
    // day number's resolution), or back to an instant evaluated before (the values of
    // neighbouring day numbers straddle the root within their noise and the steps would go round
    // between two or three of them): converged.
    if (std::fabs(d) < 0.5 * kRootTolerance || x - d == x ||
        (std::fabs(d) < kNoiseStep && std::find(evaluated, evaluated + n, x - d) != evaluated + n))
      return ended(x, x, 0);
    if (x - d < bracket.start || x - d > bracket.end) break;
    if (n == 1 && measured && carry && PolishStepProven(bounds, d, rate + bias, x - before))
      return ended(x, x - d, bias);
    evaluated[n] = x;
    before = x;
    beforeValue = f;
    beforeRate = rate;
    x -= d;
    f = evaluate(x, rate);
    if (StopRequested()) return false;
    if (f == 0) return ended(x, x, 0);
  }
  // The sign change between two instants evaluated, refined; the refinement ends on the instant
  // it evaluated last.
  auto refined = [&](double p, double fp, double rp, double q, double fq, double rq) {
    const bool pLow = fp < 0;
    double low = pLow ? p : q, high = pLow ? q : p;
    const double end = RefineRoot(evaluate, low, high, pLow ? fp : fq, pLow ? fq : fp,
                                  pLow ? rp : rq, pLow ? rq : rp, jump, StopRequested);
    if (StopRequested()) return false;
    return ended(end, end, 0);
  };
  double ra = kNoRate, rb = kNoRate;
  const double fa = evaluate(bracket.start, ra);
  if (StopRequested()) return false;
  if (fa == 0) return ended(bracket.start, bracket.start, 0);
  const double fb = evaluate(bracket.end, rb);
  if (StopRequested()) return false;
  if (fb == 0) return ended(bracket.end, bracket.end, 0);
  if (fa * fb < 0) return refined(bracket.start, fa, ra, bracket.end, fb, rb);
  // One sign at both ends: the end whose sign differs from the fast mode's.
  const bool after = (fb > 0) != (bracket.endValue > 0);
  const double edge = after ? bracket.end : bracket.start,
               limit = after ? bracket.latest : bracket.earliest;
  double near = edge, fNear = after ? fb : fa, rNear = after ? rb : ra;
  for (double w = 0.05; w <= h && near != limit; w *= 2) {
    const double x = after ? std::min(edge + w, limit) : std::max(edge - w, limit);
    double rx = kNoRate;
    const double fx = evaluate(x, rx);
    if (StopRequested()) return false;
    if (fx == 0) return ended(x, x, 0);
    if (fx * fNear < 0) return refined(near, fNear, rNear, x, fx, rx);
    near = x;
    fNear = fx;
    rNear = rx;
  }
  return false;
}

}  // namespace

double FindEventRoot(double t, int body1, int body2, int component, double h, double target,
                     bool fastSigns) {
  // The same bodies at many instants, mostly far apart: every instant of the search reuses the
  // series where enough of them come back to a segment to pay for its fit.
  constexpr SeriesReuse reuse = SeriesReuse::kScattered;
  const bool transit = TransitSearchRuns();
  const bool resume = run.Continues(t, body1, body2, component, h, target, fastSigns);
  if (!resume) {
    ForgetLunarRows();
    run.start = t;
    run.body1 = body1;
    run.body2 = body2;
    run.component = component;
    run.step = h;
    run.target = target;
    run.fastSigns = fastSigns;
    run.end = searchEndDay;
    run.kind = searchKind;
    run.command = menuCommand;
    // The bounds that let the stepping pass over proven grid points: the transit search's
    // geocentric quantities of the Moon, the Sun and the planets.
    RootFinderBounds bounds;
    if (transit && !helioSearchFlag && !topocentricFlag) {
      const int moving = transitToTransitFlag ? body2 : 0;
      bounds = TransitQuantityBounds(component, body1, moving, component == 1 ? harmonicFactor : 1);
      if (!wrapAngleFlag) bounds.jump = 0;
    }
    run.fastGrid = run.shortMoon = false;
    if (!transit) {
      // The grid of the fast theories takes the Moon by its short series too.
      const bool window = InFastModeWindow(t) && InFastModeWindow(searchEndDay);
      const bool moon = body1 == 1 || body2 == 1;
      bounds = PhenomenonQuantityBounds(body1, body2, component, window && moon);
      run.fastGrid = bounds.acceleration >= 0 && window;
      run.shortMoon = run.fastGrid && moon;
    }
    if (wrapAngleFlag && bounds.jump == 0 && bounds.acceleration < 0) bounds.jump = 180;
    if (transit && !helioSearchFlag && !transitToTransitFlag && body1 == 1 && component == 1 &&
        wrapAngleFlag && harmonicFactor > 0 && bounds.acceleration >= 0)
      bounds.nextChange = MoonTransitNextChange;
    EventRootFinder::Function F = [body1, body2, component, target](double x, double& rate) {
      return EvaluateEventFunction(x, body1, body2, component, target, &rate, run.grid);
    };
    // The jump of the quantity where a root may fall on it: a sign ingress's at 15.
    run.jump = bounds.jump > 0 ? bounds.jump : wrapAngleFlag ? 180 : 0;
    // The fast mode's signs (fastSigns): the proofs over grid points take the fast mode's
    // difference as an error of the values, and the brackets are refined by the full theory.
    run.screen = 0;
    if (fastSigns && transit && !fastModeFlag && !helioSearchFlag && !starSearchFlag &&
        !topocentricFlag && !transitToTransitFlag && component == 1 &&
        searchKind != kTransitDeclination && searchKind != kTransitRightAscension &&
        searchKind != kTransitHelio && harmonicFactor != 0 &&
        (timeKind < kApparentSolarTime || timeKind > kSunsetTime) &&
        FastModeDifference(body1) > 0 && bounds.acceleration >= 0 && InFastModeWindow(t) &&
        InFastModeWindow(searchEndDay))
      run.screen = FastModeDifference(body1) * std::fabs(harmonicFactor);
    EventRootFinder::Function grid = F;
    RootFinderBounds gridBounds = bounds;
    if (run.screen > 0) {
      grid = [body1, body2, component, target](double x, double& rate) {
        const double v =
            EvaluateEventFunction(x, body1, body2, component, target, &rate, run.screenGrid);
        const double size = std::fabs(v);
        if (size > run.screen && (run.jump == 0 || run.jump - size > run.screen)) return v;
        return EvaluateEventFunction(x, body1, body2, component, target, &rate, run.grid);
      };
      gridBounds.valueError += run.screen;
      run.screenGrid = FastSignsProfile(body1, reuse);
    }
    run.finder =
        std::make_unique<EventRootFinder>(grid, h, searchEndDay, gridBounds, StopRequested);
    if (run.screen > 0) run.finder->SetRefinementFunction(F, bounds);
  }
  double from = resume ? run.finderRoot : t;
  const double jump = run.jump;
  // A root of the fast mode is the full theory's to the printed minute only after a polish: the
  // fast mode computes the Sun and Mercury..Neptune, and every other body whose geocentric place
  // takes the Earth (Pluto, the minor bodies) carries the fast Sun's error; it leaves the Moon
  // within 3e-10 degree, and the lunar points and the angles take none of it. The phenomena
  // search's grid takes the Moon by its short series too, which its polish refines. Its bracket's
  // estimate is where the polish starts.
  auto fastTheory = [](int body) { return body >= 2 && body <= 9; };
  auto fastPlace = [](int body) {
    return body >= 2 && !(body >= kNodeBody && body <= kMidheavenBody);
  };
  const bool moving2 = body2 != 0 && (!transit || transitToTransitFlag);
  // The transit search sets the fast mode for its passes; the phenomena search asks for the fast
  // theories in its grid's profile alone.
  const bool fastGrid = transit ? fastModeFlag : run.fastGrid;
  const bool polish =
      fastGrid && (fastPlace(body1) || (moving2 && fastPlace(body2)) || (!transit && run.shortMoon));
  run.finder->SetRefinement(!polish);
  const bool longitudeTransit = transit && component == 1 && !helioSearchFlag && !starSearchFlag &&
                                searchKind != kTransitDeclination &&
                                searchKind != kTransitRightAscension && searchKind != kTransitHelio;
  // The Sun's own place is read only where the Sun is one of the searched bodies.
  const bool sunPlace = body1 == 2 || (moving2 && body2 == 2);
  // Only bodies of the fast mode, geocentric, at instants of universal time (the solar times take
  // the sidereal time): their instants need no more than the fast mode's longitudes.
  const bool fastOnly = fastTheory(body1) && (!moving2 || fastTheory(body2)) && !topocentricFlag &&
                        (timeKind < kApparentSolarTime || timeKind > kSunsetTime);
  // The same with the Moon among them.
  auto fastOrMoonBody = [&](int body) { return fastTheory(body) || body == 1; };
  const bool fastOrMoon = fastOrMoonBody(body1) && (!moving2 || fastOrMoonBody(body2)) &&
                          !topocentricFlag && (timeKind < kApparentSolarTime || timeKind > kSunsetTime);
  for (;;) {
    double root = from;
    EventRootFinder::Result result;
    // The grid of a polished search only brackets the roots: the largest terms of the nutation
    // serve it (their error, 0.06", is a fraction of the fast mode's), and a transit in longitude
    // reads the bodies' longitudes and their rates alone.
    run.grid = InstantProfile{};
    run.grid.reuse = reuse;
    run.grid.shortNutation = polish;
    run.grid.longitudesOnly = polish && (longitudeTransit || !transit);
    run.grid.sunPlace = sunPlace;
    run.grid.fastTheory = polish && !transit;
    run.grid.shortLunarSeries = polish && !transit && run.shortMoon;
    if (polish && (longitudeTransit || !transit) && fastOnly)
      run.grid.instant = InstantSetUp::kFastLongitudes;
    // The Moon sets up its own arguments, and its short series takes no matrices: a phenomenon of
    // the Moon and bodies of the fast mode takes no more of the instant than the fast mode's
    // longitudes.
    else if (polish && !transit && !topocentricFlag && run.shortMoon && fastOrMoon)
      run.grid.instant = InstantSetUp::kFastLongitudes;
    else if (polish && !transit && !topocentricFlag)
      run.grid.instant = InstantSetUp::kLongitudes;
    result = run.finder->Next(from, root);
    if (result == EventRootFinder::kEnd) {
      // Past the end of the range (or pass): the range is done.
      abortFlag = true;
      run.finder.reset();
      return std::max(root, searchEndDay);
    }
    if (result == EventRootFinder::kStopped) {
      run.finder.reset();
      return root;
    }
    run.finderRoot = root;
    double found = root;
    const double evaluated = run.finder->lastEvaluated();
    if (!polish && evaluated != root && transit && !helioSearchFlag)
      MoveTransitToRoot(evaluated, root, body1, body2, component);
    else if (!polish && evaluated != root && !transit)
      MovePhenomenonToRoot(evaluated, root, body1, body2);
    if (polish) {
      ProfiledFunction full = [body1, body2, component, target](double x, double& rate,
                                                                const InstantProfile& p) {
        return EvaluateEventFunction(x, body1, body2, component, target, &rate, p);
      };
      // A transit in longitude reads the bodies' longitudes alone in the polish too: its hit takes
      // them from the instant evaluated last, the root. A geocentric one over a fixed point at
      // instants of universal time sets up its instants for the longitudes alone and carries the
      // places of the last one to the root, set up in full, for the hit; of the Sun..Mars it may
      // end on a proven step.
      PolishBounds bounds;
      std::function<void(double, double, double)> carry;
      if (longitudeTransit && !moving2 && fastOnly) {
        bounds = LongitudePolishBounds(body1, harmonicFactor);
        carry = [body1, body2, component](double evaluated, double end, double bias) {
          const double longitudeBias = harmonicFactor != 0 ? bias / harmonicFactor : 0;
          MoveTransitToRoot(evaluated, end, body1, body2, component, longitudeBias);
        };
      } else if (!transit && !topocentricFlag &&
                 (timeKind < kApparentSolarTime || timeKind > kSunsetTime)) {
        // A phenomenon of the polished kinds in longitude likewise: the places carried by their
        // rates (the bias of the reported rate, below 1e-9 degree over the step, left out).
        bounds = PhenomenonPolishBounds(body1, moving2 ? body2 : 0);
        carry = [body1, body2](double evaluated, double end, double) {
          MovePhenomenonToRoot(evaluated, end, body1, body2);
        };
      }
      // The polish evaluates no instant before the event returned last (or the run's start) nor
      // past the end.
      FastBracket bracket;
      bracket.start = run.finder->bracketStart();
      bracket.end = run.finder->bracketEnd();
      bracket.startValue = run.finder->bracketStartValue();
      bracket.endValue = run.finder->bracketEndValue();
      bracket.earliest = std::min(resume ? run.returned : run.start, bracket.start);
      bracket.latest = std::max(searchEndDay, bracket.end);
      InstantProfile polishProfile;
      polishProfile.reuse = reuse;
      polishProfile.longitudesOnly = longitudeTransit;
      polishProfile.sunPlace = sunPlace;
      // A root of the short lunar series lies within its error of the full theory's, a few
      // ten-thousandths of a day: the expansions to the second power reach that far. The fast
      // mode's lie within its difference of them (FastModeDifference, tens of arcseconds), mostly
      // a few thousandths of a day at the planets' rates:
      // the third power's reach (Mercury's 0.005 day, the Sun's 0.017, Mars's 0.03).
      const int jetOrder = run.shortMoon ? 2 : 3;
      const bool polished = PolishWithFullTheory(full, polishProfile, root, bracket, h, jump, bounds,
                                                 jetOrder, carry, found);
      // No event by the full theory near this one, or the event returned last again (two roots
      // of the fast mode where the full theory has one): on to the next.
      if (StopRequested()) {
        run.finder.reset();
        return root;
      }
      if (!polished || (resume && std::fabs(found - run.returned) < 1e-6)) {
        from = root;
        continue;
      }
    }
    run.returned = found;
    return found;
  }
}

}  // namespace tavix
