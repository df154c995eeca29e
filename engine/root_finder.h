// The stepping and refinement of the searches in time, for any real function of time: the sign
// changes of f(t) between the points of a grid of a fixed step, each narrowed to 1e-10 day. The
// event function of the searches (engine/event_search.h) runs on it, and so can a benchmark's
// reference. Time in days (a DayNumber or a Julian Day), values in the function's own unit.
#pragma once

#include <functional>
#include <limits>
#include <utility>

namespace tavix {

// Refinement ends below this width of the bracket or Newton step, days.
constexpr double kRootTolerance = 1e-10;

// A value of "no rate known".
constexpr double kNoRate = std::numeric_limits<double>::quiet_NaN();

// v wrapped into -180..180 degrees as the event function wraps an angle: one correction each way.
double WrapEventAngle(double v);

// What is known of a searched function beyond its samples, for passing over the grid points whose
// sign a sample already proves. The bounds hold for the smooth motion that the function follows:
// |f''| <= acceleration (per day squared); the rate that an evaluation reports is within
// rateError of the derivative (per day); the value is within valueError of the smooth function
// (the small steps where an interpolated table changes its records, say).
struct RootFinderBounds {
  double acceleration = -1;  // below 0: nothing known, every grid point is evaluated
  double rateError = 0;
  double valueError = 0;
  // The largest |f'| (per day), 0 when not known: over long spans it bounds the motion better.
  double maxRate = 0;
  // The function lies in -jump..jump and changes sign also by jumping from +jump to -jump (a
  // wrapped angle: 180; the sign-ingress function: 15); 0 when it does not jump.
  double jump = 0;
  // The function may have corners (an absolute value): the bound then takes no direction of
  // motion, only its size.
  bool corners = false;
  // By a model of the function: the earliest instant at which its next sign change after a
  // sample (t, value, rate) can fall, or NaN. Empty: the sample's line and the acceleration bound
  // guess it. Only a guess: the events found stay those of every grid point.
  std::function<double(double, double, double)> nextChange;
};

// How long after a sample (value f, rate r, per day) the function is proven to keep its sign:
// 0 when nothing is known (no bound or no rate), infinite when it never changes it.
double SignKeptFor(double f, double r, const RootFinderBounds& bounds);

// Narrows the bracket of a sign change, `low` (value fLow, not positive) and `high` (fHigh,
// positive; before or after `low`), until the two lie less than kRootTolerance apart, a Newton
// step from the instant evaluated last is shorter than half of it (or below the resolution of the
// instant), or a value is 0. With rates
// (rLow, rHigh and those of the evaluations; kNoRate when unknown) each step is the Newton step
// from the end of smaller value where it falls inside the bracket; otherwise, and where a Newton
// step leaves more than half of the bracket of two steps before, the chord between the ends
// (the Illinois method: Dowell and Jarratt, BIT 11, 1971, 168-174) or a halving. Where the ends
// of a wrapped angle differ by more than `jump` the sign change is the jump from +jump to -jump:
// the values are taken shifted by jump towards 0, which meet there. `stop` (may be empty) ends it
// at once. Where `bounds` hold near the root (an acceleration bound, the rate error and the value
// error of a function without larger steps), a Newton step whose error they prove below half the
// tolerance is taken without evaluating at its end. Returns the instant evaluated last, or the end
// of such a step; `low` and `high` hold the final bracket.
double RefineRoot(const std::function<double(double, double&)>& f, double& low, double& high, double fLow, double fHigh,
                  double rLow, double rHigh, double jump, const std::function<bool()>& stop,
                  const RootFinderBounds& bounds = {});

// The events of a function over a range: each call of Next gives the first sign change of f
// after `from`, between two consecutive points of the grid from + k step (and the range's end),
// where the product of the two values is negative (a product of 0 is no change; two changes
// within one step cancel). The first call evaluates f at `from` itself, so that an event inside
// the first step is found; a call from the root the previous call returned goes on from the
// grid point after that root, whose value it knows, so that the same event is not found again.
// Grid points whose sign a sample proves by the bounds are not evaluated, and where a sample's
// value and rate foresee the sign change a few steps beyond those, the grid point before it is
// evaluated first: the events found are those of evaluating every grid point.
class EventRootFinder {
 public:
  // f(t, rate) gives the value at t and sets rate to its derivative, or to kNoRate.
  using Function = std::function<double(double, double&)>;
  EventRootFinder(Function f, double step, double end, RootFinderBounds bounds = {}, std::function<bool()> stop = {});

  // Without refinement an event's root is only the estimate that the values and rates of its
  // bracket give (the root of their cubic, or of their chord), evaluated nowhere: for a caller that
  // refines it with another function.
  void SetRefinement(bool on) { refine_ = on; }
  // The refinement of each bracket by `f` under `bounds` instead of the stepping's function and
  // bounds: for a grid of a cheaper function whose signs are those of `f` at every grid point
  // (its values within the stepping's value error of `f` where they are farther than that from a
  // sign change, those of `f` elsewhere). The refinement starts from the grid's values.
  void SetRefinementFunction(Function f, RootFinderBounds bounds) {
    refineFunction_ = std::move(f);
    refineBounds_ = std::move(bounds);
  }

  enum Result { kEvent, kEnd, kStopped };
  // kEvent: `root` holds the event's instant (within kRootTolerance of the sign change) and
  // lastEvaluated() the instant at which f was evaluated last (near it); kEnd: no change before
  // the end (root = the end); kStopped: the stop test ended the stepping or the refinement.
  Result Next(double from, double& root);
  double lastEvaluated() const { return last_; }
  // The bracket of the last event: the grid point before and after it, with their values.
  double bracketStart() const { return bracket_[0]; }
  double bracketEnd() const { return bracket_[1]; }
  double bracketStartValue() const { return bracketValue_[0]; }
  double bracketEndValue() const { return bracketValue_[1]; }

 private:
  struct Sample {
    double t, f, rate;
  };
  Sample At(double t);
  // The grid steps from a to the grid point before the sign change that a's value and rate
  // foresee, where the bounds keep it within a few steps of that and it lies beyond the grid
  // points a proves (`kept` days); 0 otherwise.
  double GuessSteps(const Sample& a, double kept) const;
  // The event of the sign change between the neighbouring grid points a and b.
  Result Bracketed(const Sample& a, const Sample& b, double& root);

  Function f_;
  double step_, end_;
  RootFinderBounds bounds_;
  std::function<bool()> stop_;
  bool refine_ = true;
  Function refineFunction_;  // empty: f_
  RootFinderBounds refineBounds_;
  bool resumable_ = false;
  double lastRoot_ = 0;
  Sample next_{};  // the grid point after the last event
  bool hasAhead_ = false;
  Sample ahead_{};  // a grid point evaluated ahead of the stepping
  double last_ = 0;
  double bracket_[2] = {0, 0};
  double bracketValue_[2] = {0, 0};
};

}  // namespace tavix
