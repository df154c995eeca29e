/*
 * Carries a minor body from one day to another by stepping its rectangular heliocentric equations
 * of motion, with the eight perturbers placed anew from mean elements before each step. The driver
 * fills one shared work block, then each step copies the current state as its start, evaluates six
 * stages and leaves the weighted result as the next current state. Inside the block time runs in
 * units of 1/k day, so the Sun's attraction has the factor 1 and velocities are converted on entry
 * and exit.
 */
#include "engine/integration.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/kepler.h"
#include "engine/chart.h"
#include "engine/planetary_series.h"
#include "engine/state.h"
#include "engine/engine_client.h"
#include "tables/tables.h"

namespace tavix {

namespace {

constexpr int kBodies = 9;

// The work arrays of one integration: index 1 the body, 2..9 the perturbers.
struct IntegrationWork {
  // Index 0 is unused in the arrays below, so bodies, components and stages count from 1. Masses
  // are in solar masses.
  double mass[kBodies + 1] = {};
  double x[kBodies + 1][4] = {};     // stage positions
  double v[kBodies + 1][4] = {};     // stage velocities (AU per k day)
  double x0[kBodies + 1][4] = {};    // start of the step
  double v0[kBodies + 1][4] = {};
  double a[kBodies + 1][4] = {};     // accelerations at the stage
  double kx[7][kBodies + 1][4] = {}; // stage increments, K1..K6
  double kv[7][kBodies + 1][4] = {};
  double hk = 0;
};

// Exists only while IntegrateOrbits runs. The step and acceleration functions dereference it
// without a test, so they must not be called outside an integration.
std::unique_ptr<IntegrationWork> work;

// Stage state y0 + sum of weights times the increments, divided by `divisor`.
void SetStage(const double (&weights)[7], double divisor) {
  IntegrationWork& w = *work;
  for (int b = 1; b <= kBodies; ++b)
    for (int c = 1; c <= 3; ++c) {
      double dx = 0, dv = 0;
      for (int s = 1; s <= 6; ++s) {
        // Stages not taken yet still hold the previous step's increments; their zero weights keep
        // them out.
        if (weights[s] == 0) continue;
        dx += weights[s] * w.kx[s][b][c];
        dv += weights[s] * w.kv[s][b][c];
      }
      w.x[b][c] = w.x0[b][c] + dx / divisor;
      w.v[b][c] = w.v0[b][c] + dv / divisor;
    }
}

// Needs x and v to hold this stage's state already, since both derivatives are evaluated there.
void TakeIncrement(int stage) {
  IntegrationWork& w = *work;
  ComputeAccelerations();
  for (int b = 1; b <= kBodies; ++b)
    for (int c = 1; c <= 3; ++c) {
      w.kx[stage][b][c] = w.hk * w.v[b][c];
      w.kv[stage][b][c] = w.hk * w.a[b][c];
    }
}

void PlacePerturbers() {
  IntegrationWork& w = *work;
  Vector3 p, v;
  for (int j = 2; j <= kBodies; ++j) {
    MeanElementsToWorkCells(j);
    // ElementsToState reads elementsTable, so the work cells are copied there first. New values in
    // columns 1 and 3 also make CompleteElements drop an older deferred state, unless both match
    // it.
    elementsTable(j, 1) = oscSemiMajorAxis;
    elementsTable(j, 2) = oscMeanLongitude;
    elementsTable(j, 3) = oscEccentricity;
    elementsTable(j, 4) = oscPerihelionLongitude;
    elementsTable(j, 5) = oscInclination;
    elementsTable(j, 6) = oscNode;
    if (!ElementsToState(j, p, v)) continue;
    for (int c = 1; c <= 3; ++c) {
      w.x[j][c] = p(c);
      w.v[j][c] = v(c) / kGauss;
    }
  }
}

}  // namespace

double VectorNorm3(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

double SunAccelerationTerm(double m, double x, double r, double p) {
  return -(1.0 + m) * x / (r * r * r) + p;
}

// The first part is the planet's pull on the body; the second subtracts its pull on the Sun,
// because the origin moves with the Sun.
double PerturbationTerm(double m, double dx, double d, double x, double r) {
  return m * (dx / (d * d * d) - x / (r * r * r));
}

// The minor body counts as massless, and the planets feel the Sun but not each other. Planet
// accelerations serve to move them between the stages of one step.
void ComputeAccelerations() {
  IntegrationWork& w = *work;
  const double r1 = VectorNorm3(w.x[1][1], w.x[1][2], w.x[1][3]);
  double P[4] = {0, 0, 0, 0};
  for (int j = 2; j <= kBodies; ++j) {
    const double rj = VectorNorm3(w.x[j][1], w.x[j][2], w.x[j][3]);
    const double dj = VectorNorm3(w.x[j][1] - w.x[1][1], w.x[j][2] - w.x[1][2], w.x[j][3] - w.x[1][3]);
    for (int c = 1; c <= 3; ++c) {
      P[c] += PerturbationTerm(w.mass[j], w.x[j][c] - w.x[1][c], dj, w.x[j][c], rj);
      w.a[j][c] = SunAccelerationTerm(w.mass[j], w.x[j][c], rj, 0);
    }
  }
  for (int c = 1; c <= 3; ++c) w.a[1][c] = SunAccelerationTerm(0, w.x[1][c], r1, P[c]);
}

void RungeKuttaStep() {
  IntegrationWork& w = *work;
  for (int b = 1; b <= kBodies; ++b)
    for (int c = 1; c <= 3; ++c) {
      w.x[b][c] = w.x0[b][c];
      w.v[b][c] = w.v0[b][c];
    }
  TakeIncrement(1);
  // Weights over divisor sum to the stage's fraction of the step: 1/4, 2/8, 1/2, 12/16 and 7/7.
  // The final weights sum to 90/90.
  SetStage({0, 1, 0, 0, 0, 0, 0}, 4);
  TakeIncrement(2);
  SetStage({0, 1, 1, 0, 0, 0, 0}, 8);
  TakeIncrement(3);
  SetStage({0, 0, -0.5, 1, 0, 0, 0}, 1);
  TakeIncrement(4);
  SetStage({0, 3, 0, 0, 9, 0, 0}, 16);
  TakeIncrement(5);
  SetStage({0, -3, 2, 12, -12, 8, 0}, 7);
  TakeIncrement(6);
  SetStage({0, 7, 0, 32, 12, 32, 7}, 90);
}

long long IntegrationStepCount(double startDay, double endDay, double step) {
  if (!(step != 0) || !std::isfinite(step) || !std::isfinite(startDay) || !std::isfinite(endDay)) return -1;
  if (startDay == endDay) return 0;
  long long n = 0;
  // The first halving is unconditional: 11 days with step 4 give 11/2, truncated to 5 steps. One
  // day with step 10 halves down to 0.625 and gives 1.
  do {
    step /= 2;
    // The lower bound is -LLONG_MAX because llabs of LLONG_MIN would overflow.
    n = std::llabs(TruncWithin((endDay - startDay) / step, -LLONG_MAX, LLONG_MAX));
  } while (n < 1);
  return n;
}

bool IntegrateOrbits(double startDay, double endDay, double step) {
  const long long n = IntegrationStepCount(startDay, endDay, step);
  if (n < 0 || n > kMaxIntegrationSteps) return false;
  if (n == 0) {
    // Nothing to integrate: the start state is the state at the end.
    const Vector3 p = workPosition, v = workVelocity;
    dayNumber = endDay;
    ComputeChart(0, 0);
    workPosition = p;
    workVelocity = v;
    return true;
  }
  // Stretches the step to fill the range exactly, as 11/5 = 2.2 days; negative when integrating
  // backwards.
  const double h = (endDay - startDay) / static_cast<double>(n);
  integrationStep = std::fabs(h);

  work = std::make_unique<IntegrationWork>();
  IntegrationWork& w = *work;
  w.hk = h * kGauss;
  // gravityFactor is k(1 + m), so dividing by k and subtracting 1 leaves m.
  for (int j = 2; j <= kBodies; ++j) w.mass[j] = gravityFactor(j) / kGauss - 1.0;

  // Copied before ComputeChart, so that nothing the pass leaves in the work cells can alter the
  // start state.
  const Vector3 startPosition = workPosition, startVelocity = workVelocity;
  dayNumber = startDay;
  ComputeChart(0, 0);
  for (int c = 1; c <= 3; ++c) {
    w.x[1][c] = startPosition(c);
    // From AU per day to AU per 1/k day, where a circular orbit at 1 AU has speed 1.
    w.v[1][c] = startVelocity(c) / kGauss;
  }
  const bool keepRows = menuCommand == kTestAccuracyCommand || menuCommand == kEphemeridesCommand;
  if (keepRows && integrationTable.HasRow(0))
    for (int c = 1; c <= 3; ++c) integrationTable(c, 0) = w.x[1][c];

  ReportProgress(0, static_cast<long>(n));
  // A stop asked for while the integration runs; one standing already at the start is the
  // caller's.
  const bool stopStanding = cancelFlag || abortFlag;
  // Counted steps: the last one ends exactly on endDay.
  for (long long i = 1; i <= n; ++i) {
    ReportProgress(static_cast<long>(i), static_cast<long>(n));
    if (!stopStanding && (cancelFlag || abortFlag)) {
      workPosition = startPosition;
      workVelocity = startVelocity;
      ReportProgress(-1, static_cast<long>(n));
      work.reset();
      return false;
    }
    // Multiplying from startDay avoids the rounding that repeated addition of h would build up.
    dayNumber = i == n ? endDay : startDay + static_cast<double>(i) * h;
    // Must precede the copy into x0 and v0, which every stage starts from. Body 1 keeps the result
    // of the last step.
    PlacePerturbers();
    for (int b = 1; b <= kBodies; ++b)
      for (int c = 1; c <= 3; ++c) {
        w.x0[b][c] = w.x[b][c];
        w.v0[b][c] = w.v[b][c];
      }
    RungeKuttaStep();
    if (keepRows && i <= 2147483647LL && integrationTable.HasRow(static_cast<long>(i)))
      for (int c = 1; c <= 3; ++c) integrationTable(c, static_cast<int>(i)) = w.x[1][c];
    ComputeChart(0, 0);
  }
  for (int c = 1; c <= 3; ++c) {
    workPosition(c) = w.x[1][c];
    workVelocity(c) = w.v[1][c] * kGauss;
  }
  ReportProgress(-1, static_cast<long>(n));
  work.reset();
  return true;
}

}  // namespace tavix
