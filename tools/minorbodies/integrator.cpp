/*
 * Carries a state through time under an acceleration that depends on time and position but not on
 * velocity. Advance cuts the span into steps; TryStep computes a step with growing numbers of
 * substeps, running Substeps for each count, and extrapolates the results to a substep of zero.
 * The length learned in step_ outlives a call of Advance, so a later call goes on from it.
 */
#include "tools/minorbodies/integrator.h"

#include <algorithm>
#include <cmath>

#include "tools/minorbodies/sources.h"

namespace tavix::minorbodies {

namespace {

double Norm(const Vector& x) { return std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]); }

}  // namespace

StoermerExtrapolation::StoermerExtrapolation(AccelerationFunction acceleration, double tolerance,
                                             double maxStep)
    : acceleration_(std::move(acceleration)),
      tolerance_(tolerance),
      maxStep_(maxStep),
      step_(maxStep / 4) {}

State StoermerExtrapolation::Substeps(double t, const State& start, const Vector& a0, double h,
                                      int n) {
  const double sub = h / n;
  Vector delta, y;
  for (int c = 0; c < 3; ++c) {
    // Half a substep of a0 turns the starting velocity into the mean velocity of the first
    // substep; sub is negative when integrating backwards.
    delta[c] = sub * (start.v[c] + 0.5 * sub * a0[c]);
    y[c] = start.r[c] + delta[c];
  }
  for (int k = 1; k < n; ++k) {
    const Vector a = acceleration_(t + k * sub, y);
    ++evaluations_;
    for (int c = 0; c < 3; ++c) {
      // Accumulating the displacement, rather than forming 2y minus the previous y, keeps rounding
      // errors small.
      delta[c] += sub * sub * a[c];
      y[c] += delta[c];
    }
  }
  const Vector a = acceleration_(t + h, y);
  ++evaluations_;
  State end;
  for (int c = 0; c < 3; ++c) {
    end.r[c] = y[c];
    // delta / sub is the velocity at the middle of the last substep; half a substep of the end
    // acceleration carries it to t + h.
    end.v[c] = delta[c] / sub + 0.5 * sub * a[c];
  }
  return end;
}

bool StoermerExtrapolation::TryStep(double t, const State& start, double h, State& end,
                                    double& nextStep) {
  // Extrapolation table by Neville's scheme in the square of the substep: the error of
  // Störmer's rule has an expansion in even powers of the substep.
  using Row = std::array<double, 6>;
  std::array<std::array<Row, rows>, rows> table;
  const Vector a0 = acceleration_(t, start.r);
  ++evaluations_;
  for (int j = 0; j < rows; ++j) {
    const int n = 2 * (j + 1);
    const State s = Substeps(t, start, a0, h, n);
    for (int c = 0; c < 3; ++c) {
      table[j][0][c] = s.r[c];
      table[j][0][c + 3] = s.v[c];
    }
    for (int k = 1; k <= j; ++k) {
      // Substep count of this row over that of row j - k: for j = 1, k = 1 it is 4 / 2 = 2, so
      // factor is 1/3, which cancels the error term in the square of the substep.
      const double ratio = static_cast<double>(n) / (2 * (j - k + 1));
      const double factor = 1.0 / (ratio * ratio - 1.0);
      for (int c = 0; c < 6; ++c)
        table[j][k][c] =
            table[j][k - 1][c] + (table[j][k - 1][c] - table[j - 1][k - 1][c]) * factor;
    }
    if (j < 2) continue;
    const Row& best = table[j][j];
    const Row& previous = table[j][j - 1];
    const double rScale = tolerance_ * Norm({best[0], best[1], best[2]});
    const double vScale = tolerance_ * Norm({best[3], best[4], best[5]});
    const double rError =
        Norm({best[0] - previous[0], best[1] - previous[1], best[2] - previous[2]});
    const double vError =
        Norm({best[3] - previous[3], best[4] - previous[4], best[5] - previous[5]});
    const double error = std::max(rError / rScale, vError / vScale);
    if (error <= 1.0) {
      for (int c = 0; c < 3; ++c) {
        end.r[c] = best[c];
        end.v[c] = best[c + 3];
      }
      // Aim at convergence in the middle of the table.
      if (j <= 4)
        nextStep = h * 2.0;
      else if (j <= 6)
        nextStep = h * 1.25;
      else if (j >= 8)
        nextStep = h * 0.7;
      else
        nextStep = h;
      return true;
    }
  }
  nextStep = h * 0.4;
  return false;
}

void StoermerExtrapolation::Advance(double& t, State& state, double tEnd) {
  const double direction = tEnd >= t ? 1.0 : -1.0;
  while ((tEnd - t) * direction > 0) {
    const double remaining = (tEnd - t) * direction;
    // step_ can exceed maxStep_ after a doubling, so the cap is applied here.
    const double length = std::min({step_, maxStep_, remaining});
    // std::min returns one of its arguments unchanged, so this exact comparison holds, and t can
    // then be set to tEnd without a rounding remainder.
    const bool last = length == remaining;
    State end;
    double next = 0;
    if (!TryStep(t, state, direction * length, end, next)) {
      ++rejections_;
      // A rejected step leaves t and state untouched; the next pass retries from the same point.
      step_ = length * 0.4;
      if (step_ < 1e-6)
        Fail(Format("the integration does not converge near JD %.3f (step below 1e-6 days)", t));
      continue;
    }
    ++steps_;
    state = end;
    t = last ? tEnd : t + direction * length;
    // A short last step to reach the end does not shrink the step that follows it.
    if (!last || std::fabs(next) > step_) step_ = std::fabs(next);
  }
}

}  // namespace tavix::minorbodies
