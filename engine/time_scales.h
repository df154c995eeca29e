// Time scales and the constants of the instant: delta-T, dynamical time, the powers of time of
// the series, and everything SetUpInstant fills for dayNumber.
#pragma once

namespace tavix {

// Delta-T in seconds for a decimal year (the table of 1620..2019, polynomials around it).
double DeltaTSeconds(double year);

// Fills the constants of the instant in dayNumber.
void SetUpInstant();

// While one lives, SetUpInstant and ComputeChart leave out what the fast mode's geocentric
// longitudes do not take (their cells keep what they held): the calendar date and hour, the
// precession and nutation matrices, the lunar arguments beyond the nutation's, the Sun's mean
// apparent longitude and the equation of time, the ayanamsa unless the zodiac is sidereal, the
// sidereal time and the observer. For the grid of a polished transit in longitude of Sun..Neptune,
// geocentric, at instants of universal time, whose delta-T takes the year from the day count. With
// `fullTheory` for the full theory's longitudes of such a transit's polish: the calendar's year and
// the precession and nutation matrices, which the full theory takes.
class FastLongitudeInstants {
 public:
  explicit FastLongitudeInstants(bool fullTheory = false);
  ~FastLongitudeInstants();
  FastLongitudeInstants(const FastLongitudeInstants&) = delete;
  FastLongitudeInstants& operator=(const FastLongitudeInstants&) = delete;

 private:
  bool fullTheory_;
};
bool FastLongitudeInstantsLive();

}  // namespace tavix
