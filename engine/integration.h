// Numerical integration of one minor body's heliocentric orbit under the Sun and the eight
// major planets, by a six-stage fifth-order Runge-Kutta step.
#pragma once

namespace tavix {

// Takes the body's state at startDay from workPosition/workVelocity (AU, AU per day, J2000
// ecliptic) and leaves its state at endDay there, with dayNumber = endDay and the instant set
// up. Under commands 51 and 84 row i of integrationTable receives the position after step i
// (row 0 the start). FALSE, with nothing changed, for a step that is 0 or not finite.
bool IntegrateOrbits(double startDay, double endDay, double step);
void RungeKuttaStep();
void ComputeAccelerations();
double VectorNorm3(double x, double y, double z);
double SunAccelerationTerm(double m, double x, double r, double p);
double PerturbationTerm(double m, double dx, double d, double x, double r);

}  // namespace tavix
