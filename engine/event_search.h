// The event function and root finder of the searches in time: every kind of event reduced to
// the sign change of one real function of time, bracketed by fixed steps and narrowed by the root
// of a Hermite cubic and Newton steps, with the chords and halvings of the Illinois method as the
// fall-back (engine/root_finder.h). The searches set the search state below before the first call
// and reset it afterwards.
#pragma once

#include <string>

#include "engine/instant_profile.h"
#include "engine/root_finder.h"

namespace tavix {

// The search state.
extern int searchKind;              // kind of the running search, 0 when idle
extern bool helioSearchFlag;        // quantities read from the heliocentric table
extern bool transitToTransitFlag;   // transit search: both bodies move
extern bool wrapAngleFlag;          // the quantity is an angle, wrapped into -180..180
extern bool starSearchFlag;         // phenomena kind 20: body 1 is a star number
extern double searchEndDay;         // DayNumber: end of the current search range or pass
extern double phenomenonParameter;  // aspect factor (kind 11) or user position (kind 16)
extern double transitCoordinate;    // transit search: coordinate of the transiting body, degrees
extern std::string savedPositionText;

// Clears the search state: kind 0, flags off, end day, coordinate and parameter 0, text empty.
void ClearSearchState();

// The kinds of the phenomena search that the event function tells apart.
enum PhenomenonKind : int {
  kPerihelia = 1,
  kHelioFourthHarmonic = 4,
  kApogeePerigee = 9,
  kStationary = 10,
  kGeocentricAspects = 11,
  kSignIngress = 12,
  kOutOfBounds = 13,
  kParallel = 14,
  kGalacticCenterAxis = 15,
  kUserPosition = 16,
  kPlanetocentricDistance = 17,
  kAngularSeparationExtremes = 18,
  kStationaryBarycenter = 19,
  kStarIngress = 20
};

// The transit-search kinds whose transit-to-transit form compares a coordinate other than the
// geocentric longitude.
enum TransitKindCoordinate : int { kTransitDeclination = 6, kTransitRightAscension = 7, kTransitHelio = 9 };

// What bounds the searched quantity of the transit search in coordinate `component` (1 longitude,
// 4 right ascension, 5 declination; geocentric) of body1 against a fixed target, or against
// body2 moving too (0 none), multiplied by `factor` (the harmonic factor of longitudes): the
// bounds of the Moon, the Sun and Mercury..Pluto, in both the full theory and the fast mode.
// Nothing is known of the other bodies and coordinates (acceleration below 0).
RootFinderBounds TransitQuantityBounds(int component, int body1, int body2, double factor);
// The largest difference in degrees of the fast mode's geocentric apparent longitude of body
// 2..9 from the full theory's inside the fast mode's years (InFastModeWindow); below 0 for other
// bodies. A transit in full precision takes the fast mode's value at a grid point where it lies
// farther than this (times the harmonic) from the sign change: its sign is the full theory's.
double FastModeDifference(int body);
// What a grid point of such a transit of body computes for the fast mode's value: the fast
// mode's theories, the nutation's largest terms and the fast longitudes' instant; the series
// reused as `reuse`.
InstantProfile FastSignsProfile(int body, SeriesReuse reuse = SeriesReuse::kNone);

// The searched quantity at DayNumber t minus the target. body1 and body2 are BodyIndex values
// (body2 0 = none; a star number 1..1078 in body1 under starSearchFlag); component is a
// PositionComponent 1..12. Leaves dayNumber at t and the position tables of the bodies involved
// at t. A body above 10 without data at t sets abortFlag; with abortFlag set the function
// returns 0 without computing. Under wrapAngleFlag the result lies in -180..180. With `rate` given
// it receives the rate of the searched quantity per day, where the engine's tables give it (the
// transit search's geocentric coordinates of the Moon, the Sun and Mercury..Pluto; the phenomena
// search's aspects, sign ingresses and user position of those bodies in tropical geocentric
// longitude), and kNoRate otherwise. Each instant computes what `profile` asks for
// (engine/instant_profile.h).
double EvaluateEventFunction(double t, int body1, int body2, int component, double target,
                             double* rate = nullptr, const InstantProfile& profile = kWholeInstant);

// Half of (x modulo 60), in -15..15: a sign change at every multiple of 30 degrees (x degrees).
double SignIngressFunction(double x);

// The instant of the first sign change of the event function after t (step in days, positive):
// the function is evaluated at t itself and at every step after it up to searchEndDay and at
// searchEndDay, and a sign change between two of these instants is refined to within 1e-10 day
// (EventRootFinder, engine/root_finder.h). A call whose t is the instant the previous call of the
// same search returned goes on after that event, on the same steps, so that it is not found again;
// any other call starts anew at t. Where the rates and bounds of the quantity are known (the
// transit search's geocentric quantities of the Moon, the Sun and Mercury..Pluto, and the phenomena
// search's in longitude that EvaluateEventFunction gives rates of), the steps whose sign a value
// already proves are not evaluated and the refinement takes Newton steps; the events
// are those of evaluating every step. The phenomena search's grid in those quantities computes the
// Sun and Mercury..Neptune by the fast mode's theories (InstantProfile::fastTheory) and the Moon by
// its short series (InstantProfile::shortLunarSeries) where the whole range lies in the fast mode's
// years; fastModeFlag stays as its caller set it. A root found in the fast planetary mode
// (fastModeFlag, or that grid), of every body whose place the fast mode's theories reach (the Sun
// and Mercury..Neptune, and the Sun's error in the geocentric places of Pluto and the minor bodies;
// in that grid the Moon too), is polished by the full theory inside the step that bracketed it (or
// beyond the end whose sign the fast mode's error changed, within a step), and dropped where the
// full theory has none there; of the Moon and the Sun..Mars the polish may end on a last Newton
// step that the bounds of their motion prove, the places carried there by their rates.
// No sign change before searchEndDay sets abortFlag and returns searchEndDay. A stop request
// (abortFlag, cancelFlag) ends the stepping or the refinement at once; a value returned with
// either flag set, or lying at or past searchEndDay, is no event. dayNumber and the position
// tables are left at the instant evaluated last, within the tolerance of the event (at the event,
// carried there by the rates, where its last Newton step was taken without evaluating); after the
// polish of a transit in ecliptic longitude they hold the bodies' longitudes (and what a
// longitudes-only pass fills), not their equatorial and heliocentric places.
// With `fastSigns`, a geocentric transit in longitude of one of the Sun..Neptune over a fixed
// point in the full theory, over a range inside the fast mode's years, takes the fast mode's value
// at each grid point where it lies farther from the sign change than FastModeDifference (times the
// harmonic), whose sign is then the full theory's, and the full theory's elsewhere and in the
// refinement: the same events, from fewer evaluations of the full theory.
double FindEventRoot(double t, int body1, int body2, int component, double step, double target,
                     bool fastSigns = false);

}  // namespace tavix
