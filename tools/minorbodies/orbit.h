// Two-body relations between osculating elements and a heliocentric state.
#pragma once

#include <array>

namespace tavix::minorbodies {

// The Gaussian gravitational constant: k² is the Sun's gravitational parameter in AU³/day².
constexpr double gaussK = 0.01720209895;
constexpr double pi = 3.14159265358979323846;
constexpr double radiansPerDegree = pi / 180.0;

using Vector = std::array<double, 3>;

struct State {
  Vector r;  // AU
  Vector v;  // AU per day
};

// Angles in radians.
struct Elements {
  double a = 0;           // semi-major axis, AU
  double e = 0;           // eccentricity
  double i = 0;           // inclination
  double node = 0;        // longitude of the ascending node
  double perihelion = 0;  // argument of perihelion
  double meanAnomaly = 0;
};

// Eccentric anomaly for the mean anomaly m (radians) of an ellipse, e < 1.
double SolveKeplerEquation(double m, double e);

// The state on the ellipse of the elements, with gravitational parameter mu (AU³/day²).
State StateFromElements(const Elements& elements, double mu);

// The osculating ellipse of a bound, inclined state; angles reduced to 0..2π.
Elements ElementsFromState(const State& state, double mu);

// Angle in 0..2π.
double ReduceTwoPi(double angle);

}  // namespace tavix::minorbodies
