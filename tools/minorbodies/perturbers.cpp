/*
 * Samples the planets and the central body from the ephemeris once, on an even grid, and then
 * answers requests for accelerations by interpolation. Acceleration and ToHeliocentric read just
 * the stored nodes, while the constructor, FromHeliocentric and InterpolationError go to the
 * ephemeris through Exact. An empty states_ marks the two-body case: the frame conversions then
 * return their input and only the central attraction remains.
 */
#include "tools/minorbodies/perturbers.h"

#include <swephexp.h>

#include <algorithm>
#include <cmath>

#include "tools/minorbodies/sources.h"

namespace tavix::minorbodies {

namespace {

struct Planet {
  int sweBody;
  const char* name;
  double inverseMass;
};

// The order fixes the indices: entry k of a node and planetMu_[k] both belong to outerPlanets[k].
constexpr Planet outerPlanets[] = {
    {SE_JUPITER, "Jupiter", inverseMassJupiter},
    {SE_SATURN, "Saturn", inverseMassSaturn},
    {SE_URANUS, "Uranus", inverseMassUranus},
    {SE_NEPTUNE, "Neptune", inverseMassNeptune},
};

// The Earth stands for the Earth-Moon pair: their 4700 km offset moves the centre of mass by
// 1e-10 AU.
constexpr Planet innerPlanets[] = {
    {SE_MERCURY, "Mercury", inverseMassMercury},
    {SE_VENUS, "Venus", inverseMassVenus},
    {SE_EARTH, "Earth", inverseMassEarthMoon},
    {SE_MARS, "Mars", inverseMassMars},
};

}  // namespace

PlanetGrid::Entries PlanetGrid::Exact(double jd) {
  Entries entries{};
  std::array<double, 6>& centre = entries[entryCount - 1];
  for (const Planet& planet : innerPlanets) {
    const auto s = HelioState(jd, planet.sweBody, planet.name);
    // Dividing by the inverse mass weights the planet in solar masses. The Sun sits at the origin
    // and adds nothing to this sum, but its mass is the 1 in the divisor below.
    for (int c = 0; c < 6; ++c) centre[c] += s[c] / planet.inverseMass;
  }
  for (double& x : centre) x /= 1 + innerMassSum;
  for (int k = 0; k < entryCount - 1; ++k) {
    const auto s = HelioState(jd, outerPlanets[k].sweBody, outerPlanets[k].name);
    for (int c = 0; c < 6; ++c) entries[k][c] = s[c] - centre[c];
  }
  return entries;
}

PlanetGrid::PlanetGrid(double firstJd, double lastJd, double spacing)
    : firstJd_(firstJd), spacing_(spacing) {
  // Rounding up makes the grid reach at least lastJd: 95 days at a spacing of 10 give 10
  // intervals, 11 nodes and a lastJd_ 100 days after the start. Interpolate needs two nodes, so
  // lastJd must be later than firstJd.
  nodes_ = static_cast<long>(std::ceil((lastJd - firstJd) / spacing)) + 1;
  lastJd_ = firstJd + spacing * (nodes_ - 1);
  states_.resize(static_cast<std::size_t>(nodes_) * entryCount * 6);
  for (int k = 0; k < entryCount - 1; ++k)
    planetMu_[k] = gaussK * gaussK / outerPlanets[k].inverseMass;
  for (long n = 0; n < nodes_; ++n) {
    const Entries entries = Exact(firstJd_ + spacing_ * n);
    for (int k = 0; k < entryCount; ++k)
      std::copy(entries[k].begin(), entries[k].end(), states_.begin() + (n * entryCount + k) * 6);
  }
}

PlanetGrid PlanetGrid::TwoBody(double firstJd, double lastJd) {
  PlanetGrid grid;
  grid.firstJd_ = firstJd;
  grid.lastJd_ = lastJd;
  // Replaces the default centralMu, which includes the masses of the inner planets.
  grid.centralMu_ = gaussK * gaussK;
  return grid;
}

void PlanetGrid::Interpolate(double jd, Vector (&p)[entryCount]) const {
  // Cubic Hermite interpolation from the positions and velocities at the two nodes around jd.
  const double u = (jd - firstJd_) / spacing_;
  long n = static_cast<long>(std::floor(u));
  // A date exactly on the last node gives n = nodes_ - 1, which has no right neighbour; it is
  // moved to the last interval and evaluated at s = 1. The 1e-9 days allow for rounding in jd.
  if (n < 0 || n >= nodes_ - 1) {
    if (jd < firstJd_ - 1e-9 || jd > lastJd_ + 1e-9)
      Fail(Format("the perturbers are needed at JD %.3f, outside their grid JD %.1f..%.1f", jd,
                  firstJd_, lastJd_));
    n = std::clamp(n, 0L, nodes_ - 2);
  }
  const double s = u - n;
  const double s2 = s * s, s3 = s2 * s;
  // The velocity weights carry spacing_ because s runs over one interval while velocities are per
  // day. At s = 0.5 the weights are 0.5, 0.125 spacing_, 0.5 and -0.125 spacing_.
  const double h00 = 2 * s3 - 3 * s2 + 1, h10 = (s3 - 2 * s2 + s) * spacing_;
  const double h01 = -2 * s3 + 3 * s2, h11 = (s3 - s2) * spacing_;
  for (int k = 0; k < entryCount; ++k) {
    const double* a = &states_[(n * entryCount + k) * 6];
    // The same entry one node later.
    const double* b = a + entryCount * 6;
    for (int c = 0; c < 3; ++c) p[k][c] = h00 * a[c] + h10 * a[c + 3] + h01 * b[c] + h11 * b[c + 3];
  }
}

Vector PlanetGrid::Acceleration(double jd, const Vector& r) const {
  const double r2 = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
  const double central = -centralMu_ / (r2 * std::sqrt(r2));
  Vector acc{central * r[0], central * r[1], central * r[2]};
  if (states_.empty()) return acc;
  Vector p[entryCount];
  Interpolate(jd, p);
  for (int k = 0; k < entryCount - 1; ++k) {
    const Vector d{p[k][0] - r[0], p[k][1] - r[1], p[k][2] - r[2]};
    const double d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double p2 = p[k][0] * p[k][0] + p[k][1] * p[k][1] + p[k][2] * p[k][2];
    const double direct = planetMu_[k] / (d2 * std::sqrt(d2));
    const double indirect = planetMu_[k] / (p2 * std::sqrt(p2));
    // The origin itself falls toward the planet, so that acceleration is taken off again; for a
    // body at r = 0 the two terms cancel.
    for (int c = 0; c < 3; ++c) acc[c] += direct * d[c] - indirect * p[k][c];
  }
  return acc;
}

State PlanetGrid::FromHeliocentric(double jd, const State& heliocentric) const {
  if (states_.empty()) return heliocentric;
  // The centre's velocity by differentiating its interpolant is no better than the node
  // values; take the ephemeris directly.
  const Entries entries = Exact(jd);
  const auto& centre = entries[entryCount - 1];
  State s;
  for (int c = 0; c < 3; ++c) {
    s.r[c] = heliocentric.r[c] - centre[c];
    s.v[c] = heliocentric.v[c] - centre[c + 3];
  }
  return s;
}

Vector PlanetGrid::ToHeliocentric(double jd, const Vector& r) const {
  if (states_.empty()) return r;
  Vector p[entryCount];
  Interpolate(jd, p);
  return {r[0] + p[entryCount - 1][0], r[1] + p[entryCount - 1][1], r[2] + p[entryCount - 1][2]};
}

double PlanetGrid::InterpolationError(int every) const {
  double worst = 0;
  // Midpoints are where cubic Hermite interpolation tends to be worst, its error growing with s²(1
  // - s)². `every` must be positive, or jd would not advance.
  for (double jd = firstJd_ + spacing_ / 2; jd < lastJd_; jd += spacing_ * every) {
    Vector p[entryCount];
    Interpolate(jd, p);
    const Entries exact = Exact(jd);
    for (int k = 0; k < entryCount; ++k)
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::fabs(p[k][c] - exact[k][c]));
  }
  return worst;
}

}  // namespace tavix::minorbodies
