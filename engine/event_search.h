// The event function and root finder of the searches in time: every kind of event reduced to
// the sign change of one real function of time, bracketed by fixed steps and narrowed by chords
// with halving (the Illinois method). The searches set the search state below before the first
// call and reset it afterwards.
#pragma once

#include <string>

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

// The searched quantity at DayNumber t minus the target. body1 and body2 are BodyIndex values
// (body2 0 = none; a star number 1..1078 in body1 under starSearchFlag); component is a
// PositionComponent 1..12. Leaves dayNumber at t and the position tables of the bodies involved
// at t. A body above 10 without data at t sets abortFlag; with abortFlag set the function
// returns 0 without computing. Under wrapAngleFlag the result lies in -180..180.
double EvaluateEventFunction(double t, int body1, int body2, int component, double target);

// Half of (x modulo 60), in -15..15: a sign change at every multiple of 30 degrees (x degrees).
double SignIngressFunction(double x);

// The instant of the first sign change of the event function after t + step (step in days,
// positive), on the side where the function is not positive. The bracket of two steps is narrowed
// by chords, an end that stays twice in a row having its value halved and a step that keeps more
// than half of the bracket of two steps before followed by a halving of the bracket, to below
// 1e-10 day: the instant found is that of plain bisection of the same bracket to 1e-10 day within
// 3e-10 day (both lie within 1e-10 day of the same sign change, and a day number near 730,000 is
// resolved to 1.2e-10 day), in fewer evaluations. The instant evaluated last lies within the final
// bracket.
// Stepping past searchEndDay sets abortFlag, and so does a call whose first step already passes
// it (t + step is returned then, nothing evaluated). A stop request (abortFlag, cancelFlag)
// ends the stepping or the narrowing at once; a value returned with either flag set, or lying
// past searchEndDay, is no event.
double FindEventRoot(double t, int body1, int body2, int component, double step, double target);

}  // namespace tavix
