// The transit search (command 24 "Transits"): the instants over a date range at which a
// transiting body reaches a harmonic aspect, the declination or right ascension, or the longitude
// of a radix body, of a second transiting body or of a typed longitude; each range searched
// directly and twice as converse transits mirrored about the radix instant.
#pragma once

#include <functional>
#include <string>

namespace tavix {

// TransitSearchKind 1..10, in the order of the kind alert.
enum TransitKind : int {
  kTransitConjunction = 1,
  kTransitFourth,
  kTransitFifth,
  kTransitSeventh,
  kTransitTwelfth,
  kTransitDeclinationKind,
  kTransitRightAscensionKind,
  kTransitHighPrecision,
  kTransitHeliocentric,
  kTransitUserLongitude
};

// What one run searches, as the set-up dialogs leave it.
struct TransitSetup {
  int kind = kTransitConjunction;
  int transiting = 0;             // body A
  int other = 0;                  // body B: radix body or second transiting body; 0 for kind 10
  bool transitToTransit = false;
  double userLongitude = 0;       // kind 10: the typed longitude, 0..360
  double start = 0, end = 0;      // DayNumbers at 0h
  double step = 1;                // days
};

// The PositionComponent, wrap flag and harmonic factor of a kind.
int TransitComponent(int kind);
bool TransitWraps(int kind);
double TransitHarmonic(int kind);
// The step that replaces a typed step of exactly 1 day, by the transiting body (days).
double DefaultTransitStep(int body);
// The target of the event function: 0 transit to transit, the typed longitude for kind 10, the
// radix body's coordinate otherwise (reads the radix snapshot; harmonicFactor must be set).
double TransitTarget(const TransitSetup& setup);

// Pass p = 1 (converse 1), 2 (direct), 3 (converse 2): the searched instants for the range
// start..end about the radix instant r, and the date printed for an event found at t.
void TransitPassRange(int pass, double r, double start, double end, double& s, double& e);
double TransitPrintedDay(int pass, double r, double t);
// Narrows s..e to the instants at which the body's data exist (BodyAvailable), to within
// 0.001 day; FALSE when the body has no data anywhere in the range.
bool ClampToBodyData(int body, double& s, double& e);

// One event as the last evaluation left it.
struct TransitHit {
  int pass = 0;
  double day = 0;           // instant found (DayNumber)
  double printedDay = 0;    // date printed for it
  double coordinate = 0;    // transitCoordinate at the event
  double longitude = 0;     // transiting body's longitude (heliocentric for kind 9), degrees
  double otherLongitude = 0;  // second transiting body's longitude, transit to transit
};

// Whether a range of the date-range dialog is searched, its start moved to the radix instant r
// first (no transit before birth): a positive step and an end after the start. A backward range
// (a negative step from a later start) and one wholly before the radix are not; the command then
// prints "    OUT OF RANGE" (a departure on purpose: not three passes that list nothing).
bool TransitRangeSearched(double& start, double end, double step, double r);

// Sets the search state of the event function for a run (kind, flags, harmonic factor).
void SetTransitSearchState(const TransitSetup& setup);
// Runs one pass of the search with the state set, calling `hit` for every event found before
// the pass's end and while no stop was requested. The step is the one the search uses (the
// default already put in, doubled for heliocentric kinds). Leaves abortFlag as the pass ended.
void RunTransitPass(const TransitSetup& setup, int pass, double target,
                    const std::function<void(const TransitHit&)>& hit);

// The command.
void SearchTransits();
// The hit line of an event (the text before the time, and the time text).
void FormatTransitHit(const TransitSetup& setup, const TransitHit& h, std::string& rest,
                      std::string& timeText);

}  // namespace tavix
