// Numerical integration of r'' = f(t, r) by Bulirsch-Stoer extrapolation of Störmer's rule,
// with step-size control.
#pragma once

#include <functional>

#include "tools/minorbodies/orbit.h"

namespace tavix::minorbodies {

using AccelerationFunction = std::function<Vector(double t, const Vector& r)>;

class StoermerExtrapolation {
 public:
  // tolerance: the local error allowed per step, relative to |r| for the position and to |v|
  // for the velocity. maxStep: the longest step in days.
  StoermerExtrapolation(AccelerationFunction acceleration, double tolerance, double maxStep);

  // Moves the state from t to tEnd (forwards or backwards); t becomes tEnd.
  void Advance(double& t, State& state, double tEnd);

  long Evaluations() const { return evaluations_; }
  long Steps() const { return steps_; }
  long Rejections() const { return rejections_; }

 private:
  static constexpr int rows = 10;  // substep counts 2, 4, .., 20

  // Störmer's rule over the step h in n substeps, starting with the acceleration a0 at t.
  State Substeps(double t, const State& start, const Vector& a0, double h, int n);
  // One extrapolated step of length h; false when it did not reach the tolerance, and then
  // `nextStep` is the smaller step to try.
  bool TryStep(double t, const State& start, double h, State& end, double& nextStep);

  AccelerationFunction acceleration_;
  double tolerance_;
  double maxStep_;
  double step_;
  long evaluations_ = 0;
  long steps_ = 0;
  long rejections_ = 0;
};

}  // namespace tavix::minorbodies
