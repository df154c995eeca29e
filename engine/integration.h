// Numerical integration of one minor body's heliocentric orbit under the Sun and the eight
// major planets, by a six-stage fifth-order Runge-Kutta step.
// Method: Cowell's, the equations of motion integrated in rectangular coordinates.
#pragma once

namespace tavix {

// The most steps one integration may take: at about 7 microseconds a step, some seconds of
// computing. A range and step that would take more are refused.
inline constexpr long long kMaxIntegrationSteps = 2000000;

// The number of steps IntegrateOrbits(startDay, endDay, step) takes: the step halved until at
// least one step fits (0 when the dates are equal); -1 for a step that is 0 or not finite, or
// for dates that are not finite.
long long IntegrationStepCount(double startDay, double endDay, double step);

// Takes the body's state at startDay from workPosition/workVelocity (AU, AU per day, J2000
// ecliptic) and leaves its state at endDay there, with dayNumber = endDay and the instant set
// up. Under commands 51 and 84 row i of integrationTable receives the position after step i
// (row 0 the start). FALSE, with nothing changed, for a step that is 0 or not finite, or for
// more than kMaxIntegrationSteps steps. A stop request (cancelFlag or abortFlag turning on while
// it runs, through the progress report of each step) ends it with FALSE: workPosition and
// workVelocity are then the start state, dayNumber the instant where it stopped.
bool IntegrateOrbits(double startDay, double endDay, double step);
void RungeKuttaStep();
void ComputeAccelerations();
double VectorNorm3(double x, double y, double z);
double SunAccelerationTerm(double m, double x, double r, double p);
double PerturbationTerm(double m, double dx, double d, double x, double r);

}  // namespace tavix
