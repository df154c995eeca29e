#include "engine/root_finder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavix {

namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();

// The first tau > 0 at which a + b tau + c tau^2 reaches 0 from a > 0; infinite when never.
double FirstZero(double a, double b, double c) {
  if (a <= 0) return 0;
  if (c == 0) return b < 0 ? a / -b : kInfinite;
  // c < 0: the parabola turns down and reaches 0 once; c > 0 and b < 0: maybe.
  const double disc = b * b - 4 * c * a;
  if (disc < 0) return kInfinite;
  const double s = std::sqrt(disc);
  // The smaller positive root, computed without cancellation.
  const double q = -0.5 * (b + (b >= 0 ? s : -s));
  double r1 = q / c, r2 = q != 0 ? a / q : kInfinite;
  if (r1 > r2) std::swap(r1, r2);
  if (r1 > 0) return r1;
  if (r2 > 0) return r2;
  return kInfinite;
}

// The root in 0..1 of the cubic Hermite interpolant of values g0, g1 and slopes d0, d1 (per unit
// of s) at s = 0 and 1, whose ends differ in sign; NaN when Newton's method on it strays.
double HermiteRoot(double g0, double g1, double d0, double d1) {
  double s = g0 / (g0 - g1);
  for (int n = 0; n < 8; ++n) {
    const double s2 = s * s, s3 = s2 * s;
    const double p = (2 * s3 - 3 * s2 + 1) * g0 + (s3 - 2 * s2 + s) * d0 + (-2 * s3 + 3 * s2) * g1 + (s3 - s2) * d1;
    const double dp =
        (6 * s2 - 6 * s) * g0 + (3 * s2 - 4 * s + 1) * d0 + (-6 * s2 + 6 * s) * g1 + (3 * s2 - 2 * s) * d1;
    if (dp == 0) return kNoRate;
    const double step = p / dp;
    s -= step;
    if (!(s > 0 && s < 1)) return kNoRate;
    if (std::fabs(step) < 1e-15) break;
  }
  return s;
}

// The root of a bracket as its ends give it: the cubic of their values and rates where both rates
// are known, the chord otherwise (the values shifted by the jump across a wrapped angle's jump).
double BracketEstimate(double low, double high, double fLow, double fHigh, double rLow, double rHigh, double jump) {
  const bool atJump = jump > 0 && fHigh - fLow > jump;
  const double gLow = atJump ? fLow + jump : fLow, gHigh = atJump ? fHigh - jump : fHigh;
  const double width = high - low;
  double s = kNoRate;
  if (std::isfinite(rLow) && std::isfinite(rHigh)) s = HermiteRoot(gLow, gHigh, rLow * width, rHigh * width);
  if (!std::isfinite(s)) s = gLow / (gLow - gHigh);
  if (!std::isfinite(s)) s = 0.5;
  return low + std::clamp(s, 0.0, 1.0) * width;
}

// Whether the Newton step d from a sample of rate r, inside a bracket of the given width, ends
// within half the tolerance of the root by the bounds. With e the sample's distance from the root,
// f'' within A, the rate within eps of f' and the values within v of the smooth motion,
// |e - d| <= (eps |e| + A e^2 / 2 + 2 v) / |r|; for |e| <= 2 |d| that is the bound below, and
// where it stays below |d| / 2 no |e| within the bracket (A width <= |r|) exceeds 2 |d|.
bool StepProven(const RootFinderBounds& b, double d, double r, double width) {
  if (b.acceleration < 0 || b.corners || !std::isfinite(d) || !std::isfinite(r) || r == 0) return false;
  const double speed = std::fabs(r), step = std::fabs(d);
  if (b.rateError > 0.5 * speed || b.acceleration * width > speed) return false;
  const double bound = (2 * b.rateError * step + 2 * b.acceleration * step * step + 2 * b.valueError) / speed;
  return bound <= 0.5 * kRootTolerance && bound <= 0.5 * step;
}

}  // namespace

double WrapEventAngle(double v) {
  if (v < 0 && std::fabs(v) > 180) v += 360;
  if (v > 180) v -= 360;
  return v;
}

double SignKeptFor(double f, double r, const RootFinderBounds& b) {
  if (b.acceleration < 0 || !std::isfinite(r) || !std::isfinite(f)) return 0;
  // The side of 0 the value is on, turned positive: the sign changes where the value falls to 0,
  // or, for a function that jumps, where it climbs to the jump.
  double v = std::fabs(f) - b.valueError;
  if (v <= 0) return 0;
  const double J = b.jump > 0 ? b.jump - std::fabs(f) - b.valueError : kInfinite;
  if (J <= 0) return 0;
  const double A = 0.5 * b.acceleration;
  if (b.corners) {
    // Only the size of the motion is known: |f(t + tau) - f(t)| <= (|r| + e) tau + A tau^2.
    const double speed = std::fabs(r) + b.rateError;
    return FirstZero(std::min(v, J), -speed, -A);
  }
  // f(t + tau) lies within f + r tau -+ (e tau + A tau^2); towards 0 and towards the jump.
  const double toward = f > 0 ? r : -r;  // the rate away from 0
  double down = FirstZero(v, toward - b.rateError, -A);
  double up = b.jump > 0 ? FirstZero(J, -(toward + b.rateError), -A) : kInfinite;
  // And within f -+ maxRate tau.
  if (b.maxRate > 0) {
    down = std::max(down, v / b.maxRate);
    if (b.jump > 0) up = std::max(up, J / b.maxRate);
  }
  return std::min(down, up);
}

double RefineRoot(const std::function<double(double, double&)>& f, double& low, double& high, double fLow, double fHigh,
                  double rLow, double rHigh, double jump, const std::function<bool()>& stop,
                  const RootFinderBounds& bounds) {
  double weightLow = 1, weightHigh = 1;
  int lastMoved = 0;  // the end moved by the last step: +1 low, -1 high
  double widthBefore = std::fabs(high - low), widthBeforeThat = 2 * widthBefore;
  bool halve = false;
  double last = low;
  for (int n = 1; n <= 400; ++n) {
    if (stop && stop()) break;
    const double width = high - low;
    const double a0 = std::min(low, high), b0 = std::max(low, high);
    const double margin = 0.4 * kRootTolerance;
    const double first = std::max(a0 + margin, std::nextafter(a0, b0));
    const double lastInside = std::min(b0 - margin, std::nextafter(b0, a0));
    // Across the jump of a wrapped angle the values shifted towards 0 meet at the jump.
    const bool atJump = jump > 0 && fHigh - fLow > jump;
    const double gLow = atJump ? fLow + jump : fLow, gHigh = atJump ? fHigh - jump : fHigh;
    double x = low + 0.5 * width;
    bool newton = false;
    // First, with the rates of both ends, the root of the cubic that they and the values fit: a
    // whole step of the grid is narrowed to a small part of its square.
    if (n == 1 && std::isfinite(rLow) && std::isfinite(rHigh)) {
      const double s = HermiteRoot(gLow, gHigh, rLow * width, rHigh * width);
      if (std::isfinite(s)) {
        x = std::clamp(low + s * width, first, lastInside);
        newton = true;
      }
    }
    if (!halve && !newton) {
      // Newton from the end nearer its root, where the step stays inside the bracket.
      const bool fromLow = std::fabs(gLow) <= std::fabs(gHigh);
      const double base = fromLow ? low : high, g = fromLow ? gLow : gHigh, r = fromLow ? rLow : rHigh;
      if (std::isfinite(r) && r != 0) {
        const double xn = base - g / r;
        if (xn > a0 && xn < b0) {
          x = std::clamp(xn, first, lastInside);
          newton = true;
        }
      }
      if (!newton) {
        const double a = weightLow * gLow, b = weightHigh * gHigh;
        const double u = a / (a - b);
        if (std::isfinite(u)) x = std::clamp(low + u * width, first, lastInside);
      }
    }
    // Past the resolution of the day number the bracket is as narrow as it can be.
    if (x == low || x == high) x = low + 0.5 * width;
    if (x == low || x == high) break;
    double rx = kNoRate;
    const double fx = f(x, rx);
    last = x;
    if (stop && stop()) break;
    if (fx <= 0) {
      low = x;
      fLow = fx;
      rLow = rx;
      weightLow = 1;
      if (lastMoved == 1) weightHigh *= 0.5;
      lastMoved = 1;
    } else {
      high = x;
      fHigh = fx;
      rHigh = rx;
      weightHigh = 1;
      if (lastMoved == -1) weightLow *= 0.5;
      lastMoved = -1;
    }
    const double now = std::fabs(high - low);
    if (fx == 0 || now < kRootTolerance) break;
    // Converged where the next Newton step from this instant is far below the tolerance.
    if (std::isfinite(rx) && rx != 0) {
      const double gx = atJump && std::fabs(fx) > 0.5 * jump ? fx - (fx > 0 ? jump : -jump) : fx;
      const double d = gx / rx;
      if (newton && (std::fabs(d) < 0.5 * kRootTolerance || x - d == x)) break;
      // A last step that the bounds prove is taken without evaluating at its end.
      const double end = x - d;
      if (end > std::min(low, high) && end < std::max(low, high) && StepProven(bounds, d, rx, now)) return end;
    }
    halve = !halve && now > 0.5 * widthBeforeThat && !newton;
    widthBeforeThat = widthBefore;
    widthBefore = now;
  }
  return last;
}

EventRootFinder::EventRootFinder(Function f, double step, double end, RootFinderBounds bounds,
                                 std::function<bool()> stop)
    : f_(std::move(f)), step_(step), end_(end), bounds_(bounds), stop_(std::move(stop)) {}

EventRootFinder::Sample EventRootFinder::At(double t) {
  // A grid point evaluated ahead already.
  if (hasAhead_ && t == ahead_.t) return ahead_;
  Sample s{t, 0, kNoRate};
  s.f = f_(t, s.rate);
  last_ = t;
  return s;
}

double EventRootFinder::GuessSteps(const Sample& a, double kept) const {
  if (bounds_.acceleration < 0 || !std::isfinite(a.rate) || a.rate == 0) return 0;
  // The distance of the value from its next change in the direction of its motion: where the
  // largest rate may cover it within two steps, the steps find it without a model.
  const double v = std::fabs(a.f);
  const double distance = (a.f > 0) != (a.rate > 0) ? v : bounds_.jump > 0 ? bounds_.jump - v : kInfinite;
  if (bounds_.nextChange && (bounds_.maxRate <= 0 || distance > 2 * step_ * bounds_.maxRate)) {
    const double at = bounds_.nextChange(a.t, a.f, a.rate);
    if (std::isfinite(at) && at > a.t) {
      const double k = std::floor((at - a.t) / step_);
      return k >= 2 && k > std::floor(kept / step_) ? k : 0;
    }
  }
  // The sample's motion carried on: towards 0, or (away from 0) to the jump of a wrapped angle.
  const double speed = std::fabs(a.rate);
  double tau;
  if ((a.f > 0) != (a.rate > 0))
    tau = v / speed;
  else if (bounds_.jump > 0 && !bounds_.corners)
    tau = (bounds_.jump - v) / speed;
  else
    return 0;
  // Only where the acceleration bound keeps the motion within a few steps of that line.
  if (0.5 * bounds_.acceleration * tau * tau / speed > 2 * step_) return 0;
  const double k = std::floor(tau / step_);
  // Beyond the grid points that the sample proves and past the next one.
  return k >= 2 && k > std::floor(kept / step_) ? k : 0;
}

EventRootFinder::Result EventRootFinder::Next(double from, double& root) {
  auto stopped = [&] { return stop_ && stop_(); };
  hasAhead_ = false;
  Sample a;
  if (resumable_ && from == lastRoot_) {
    a = next_;
  } else {
    if (from > end_) {
      root = from;
      return kEnd;
    }
    a = At(from);
  }
  resumable_ = false;
  if (stopped()) {
    root = a.t;
    return kStopped;
  }
  for (;;) {
    if (a.t >= end_) {
      root = end_;
      return kEnd;
    }
    // The grid points whose sign the sample proves are passed over: the last of them is the next
    // sample, or the next grid point when none is proven.
    const double kept = SignKeptFor(a.f, a.rate, bounds_);
    double skip = 0;
    if (kept > 2 * step_) skip = std::floor(kept / step_) - 1;
    // Where the sample's motion reaches the sign change well beyond them, the grid point before
    // it is evaluated first: with the grid points between proven from both sides it is the next
    // sample, or with the sign changed the bracket is the proven neighbours of the change.
    const double k = GuessSteps(a, kept);
    if (k > 0 && a.t + (k + 1) * step_ < end_) {
      const Sample g = At(a.t + k * step_);
      if (stopped()) {
        root = g.t;
        return kStopped;
      }
      hasAhead_ = true;
      ahead_ = g;
      const double back = SignKeptFor(g.f, -g.rate, bounds_);
      const double provenA = std::floor(kept / step_), provenG = std::floor(back / step_);
      if (a.f * g.f > 0 && provenA + provenG + 1 >= k) {
        a = g;
        continue;
      }
      if (a.f * g.f < 0 && provenA + provenG + 1 >= k) {
        // The last grid point of a's sign and the one after it.
        const double n = provenA;
        const Sample p = n > 0 ? At(a.t + n * step_) : a;
        const Sample q = n + 1 < k ? At(a.t + (n + 1) * step_) : g;
        if (stopped()) {
          root = last_;
          return kStopped;
        }
        if (p.f * a.f > 0 && q.f * g.f > 0) return Bracketed(p, q, root);
        // Otherwise (a value of 0) on from the last grid point of a's sign by plain steps.
        if (p.f * a.f > 0) {
          a = p;
          continue;
        }
      }
    }
    double t = a.t + (skip + 1) * step_;
    if (t > end_) t = skip > 0 ? std::max(a.t + step_, std::min(t, end_)) : end_;
    if (t > end_) t = end_;
    const Sample b = At(t);
    if (stopped()) {
      root = b.t;
      return kStopped;
    }
    if (skip > 0 || a.f * b.f >= 0) {
      a = b;
      continue;
    }
    return Bracketed(a, b, root);
  }
}

EventRootFinder::Result EventRootFinder::Bracketed(const Sample& a, const Sample& b, double& root) {
  auto stopped = [&] { return stop_ && stop_(); };
  hasAhead_ = false;
  {
    // A sign change between two neighbouring grid points.
    bracket_[0] = a.t;
    bracket_[1] = b.t;
    bracketValue_[0] = a.f;
    bracketValue_[1] = b.f;
    double low = a.f < 0 ? a.t : b.t, high = a.f < 0 ? b.t : a.t;
    const Sample& lo = a.f < 0 ? a : b;
    const Sample& hi = a.f < 0 ? b : a;
    if (!refine_) {
      root = BracketEstimate(low, high, lo.f, hi.f, lo.rate, hi.rate, bounds_.jump);
      resumable_ = true;
      lastRoot_ = root;
      next_ = b;
      return kEvent;
    }
    const Function& refining = refineFunction_ ? refineFunction_ : f_;
    const Function tracked = [this, &refining](double x, double& rate) {
      last_ = x;
      return refining(x, rate);
    };
    const RootFinderBounds& refineBounds = refineFunction_ ? refineBounds_ : bounds_;
    const double refined = RefineRoot(tracked, low, high, lo.f, hi.f, lo.rate, hi.rate,
                                      bounds_.jump, stop_, refineBounds);
    if (stopped()) {
      root = last_;
      return kStopped;
    }
    root = low;
    // The end of a proven Newton step; within the tolerance on the side where the function is not
    // positive; or, after a Newton step that converged, the instant evaluated last.
    if (refined != last_)
      root = refined;
    else if (std::fabs(last_ - low) < kRootTolerance || std::fabs(high - low) >= kRootTolerance)
      root = last_;
    resumable_ = true;
    lastRoot_ = root;
    next_ = b;
    return kEvent;
  }
}

}  // namespace tavix
