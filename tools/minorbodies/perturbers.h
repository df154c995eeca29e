// The Sun and the planets as perturbers of the minor bodies. The Sun and the inner planets act
// as one mass at their common centre; Jupiter, Saturn, Uranus and Neptune act each on its own.
// Their states are taken once from the ephemeris files on a fixed grid and interpolated
// between its nodes.
#pragma once

#include <vector>

#include "tools/minorbodies/orbit.h"

namespace tavix::minorbodies {

// Inverse mass ratios (Sun / planet system) of the planetary ephemeris the Swiss Ephemeris
// files are fitted to (DE431). The older values of the program's own tables (Uranus 22869,
// Neptune 19314) put Chiron 5" off the reference after 140 years and degrees off by 700 AD.
constexpr double inverseMassMercury = 6023597.4;
constexpr double inverseMassVenus = 408523.72;
constexpr double inverseMassEarthMoon = 328900.56;
constexpr double inverseMassMars = 3098703.59;
constexpr double inverseMassJupiter = 1047.348644;
constexpr double inverseMassSaturn = 3497.9018;
constexpr double inverseMassUranus = 22902.98;
constexpr double inverseMassNeptune = 19412.26;

// The central body: the Sun with the masses of the inner planets added.
constexpr double innerMassSum =
    1 / inverseMassMercury + 1 / inverseMassVenus + 1 / inverseMassEarthMoon + 1 / inverseMassMars;
constexpr double centralMu = gaussK * gaussK * (1 + innerMassSum);

// The equations of motion are written about the centre of mass of the Sun and the inner
// planets (the central body), which moves about the Sun by some 3e-6 AU and 5e-8 AU/day
// within a year: a heliocentric start that kept the Sun's yearly swing in its velocity
// would drift by 0.03 AU over two thousand years.
class PlanetGrid {
 public:
  // Nodes every `spacing` days covering firstJd..lastJd (dynamical time).
  PlanetGrid(double firstJd, double lastJd, double spacing);
  // The Sun alone, without planets: pure two-body motion about the Sun.
  static PlanetGrid TwoBody(double firstJd, double lastJd);

  // Acceleration of a massless body at r about the central body: its attraction, the outer
  // planets' direct attraction and the indirect term of the central body's acceleration.
  Vector Acceleration(double jd, const Vector& r) const;

  // Heliocentric state to the central body's frame (asks the library: one thread only) and
  // back (from the grid).
  State FromHeliocentric(double jd, const State& heliocentric) const;
  Vector ToHeliocentric(double jd, const Vector& r) const;

  double FirstJd() const { return firstJd_; }
  double LastJd() const { return lastJd_; }
  // Largest difference between the interpolated planets (about the central body) and central
  // body (about the Sun) and their values from the ephemeris at midpoints of the grid's
  // intervals, sampled every `every` intervals (AU).
  double InterpolationError(int every) const;

 private:
  PlanetGrid() = default;
  // Entries 0..3 the outer planets about the central body, 4 the central body about the Sun.
  static constexpr int entryCount = 5;
  using Entries = std::array<std::array<double, 6>, entryCount>;
  static Entries Exact(double jd);
  void Interpolate(double jd, Vector (&p)[entryCount]) const;

  double firstJd_ = 0, lastJd_ = 0, spacing_ = 1;
  long nodes_ = 0;
  double centralMu_ = centralMu;
  double planetMu_[entryCount - 1] = {};
  // Per node and entry: x, y, z, vx, vy, vz.
  std::vector<double> states_;
};

}  // namespace tavix::minorbodies
