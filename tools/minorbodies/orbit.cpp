/*
 * Converts between the elements of an elliptic orbit and position with velocity. One direction
 * solves Kepler's equation, places the body in its orbital plane and rotates that plane into the
 * reference frame; the other recovers the angles from the angular momentum and the eccentricity
 * vector. A round trip needs the same mu both ways.
 */
#include "tools/minorbodies/orbit.h"

#include <cmath>

namespace tavix::minorbodies {

double ReduceTwoPi(double angle) {
  double reduced = std::fmod(angle, 2 * pi);
  // std::fmod keeps the sign of its argument: -π/2 stays negative and becomes 3π/2 here.
  if (reduced < 0) reduced += 2 * pi;
  return reduced;
}

double SolveKeplerEquation(double m, double e) {
  m = std::remainder(m, 2 * pi);
  // Newton's method from a start that converges for every e < 1.
  double ecc = e < 0.8 ? m : (m < 0 ? -pi : pi);
  // The cap ends the loop when rounding keeps delta above the threshold.
  for (int iteration = 0; iteration < 50; ++iteration) {
    // The divisor is at least 1 - e, so it stays positive for an ellipse.
    const double delta = (ecc - e * std::sin(ecc) - m) / (1 - e * std::cos(ecc));
    ecc -= delta;
    if (std::fabs(delta) < 1e-15) break;
  }
  return ecc;
}

State StateFromElements(const Elements& el, double mu) {
  const double ecc = SolveKeplerEquation(el.meanAnomaly, el.e);
  const double b = el.a * std::sqrt(1 - el.e * el.e);
  // Position and velocity in the orbital plane, x toward perihelion.
  const double cosE = std::cos(ecc), sinE = std::sin(ecc);
  const double xp = el.a * (cosE - el.e), yp = b * sinE;
  const double rate = std::sqrt(mu / el.a) / (1 - el.e * cosE);  // dE/dt times a
  const double vxp = -rate * sinE, vyp = rate * b / el.a * cosE;
  const double cw = std::cos(el.perihelion), sw = std::sin(el.perihelion);
  const double cn = std::cos(el.node), sn = std::sin(el.node);
  const double ci = std::cos(el.i), si = std::sin(el.i);
  // Unit vectors in the orbital plane, p toward perihelion and q 90° ahead of it in the direction
  // of motion.
  const Vector p{cw * cn - sw * sn * ci, cw * sn + sw * cn * ci, sw * si};
  const Vector q{-sw * cn - cw * sn * ci, -sw * sn + cw * cn * ci, cw * si};
  State s;
  for (int c = 0; c < 3; ++c) {
    s.r[c] = xp * p[c] + yp * q[c];
    s.v[c] = vxp * p[c] + vyp * q[c];
  }
  return s;
}

Elements ElementsFromState(const State& s, double mu) {
  const Vector& r = s.r;
  const Vector& v = s.v;
  const double rr = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  const double vv = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  const double rv = r[0] * v[0] + r[1] * v[1] + r[2] * v[2];
  const Vector h{r[1] * v[2] - r[2] * v[1], r[2] * v[0] - r[0] * v[2], r[0] * v[1] - r[1] * v[0]};
  const double hxy = std::sqrt(h[0] * h[0] + h[1] * h[1]);
  Vector ev;
  for (int c = 0; c < 3; ++c) ev[c] = ((vv - mu / rr) * r[c] - rv * v[c]) / mu;
  Elements el;
  el.e = std::sqrt(ev[0] * ev[0] + ev[1] * ev[1] + ev[2] * ev[2]);
  // From the energy of the orbit; a is positive only while vv is below 2 mu / rr.
  el.a = 1 / (2 / rr - vv / mu);
  el.i = std::atan2(hxy, h[2]);
  el.node = ReduceTwoPi(std::atan2(h[0], -h[1]));
  // Argument of perihelion: the eccentricity vector measured from the ascending node.
  const double cn = std::cos(el.node), sn = std::sin(el.node);
  const double alongNode = ev[0] * cn + ev[1] * sn;
  const double hh = std::sqrt(hxy * hxy + h[2] * h[2]);
  // The part of ev across the node line is its z over sin i, and sin i is hxy / hh. An orbit lying
  // in the reference plane has hxy = 0 and no node to measure from.
  const double acrossNode = ev[2] * hh / hxy;
  el.perihelion = ReduceTwoPi(std::atan2(acrossNode, alongNode));
  // The arguments are e sin E and e cos E, so the quadrant comes out right without dividing by e.
  const double ecc = std::atan2(rv / std::sqrt(mu * el.a), 1 - rr / el.a);
  el.meanAnomaly = ReduceTwoPi(ecc - el.e * std::sin(ecc));
  return el;
}

}  // namespace tavix::minorbodies
