// From the heliocentric state a theory left in workPosition/workVelocity to every per-body row:
// light time, aberration, nutation, equatorial coordinates, rates, distance percentage, motion
// code and physical data; and the sorting of the shared result list.
// Method: the reduction to apparent place of the Explanatory Supplement to the Astronomical
// Almanac (Seidelmann, ed., 1992), chapter 3: light time, annual aberration to first order,
// nutation, and the diurnal aberration of a topocentric place.
#pragma once

#include <string>

namespace tavix {

void ReduceToGeocentric(int body);
void CorrectLightTime(int body, double& longitude, double& latitude, double& distance);
// 100 at the least possible distance from the Earth, 0 at the largest; a negative body selects
// the heliocentric range of its own orbit.
double DistancePercent(int body, double distance);
void FinishApparentPlace(int body, double longitude, double latitude, double distance,
                         double percent);
// While one lives, FinishApparentPlace leaves out the right ascension and declination with their
// rates and the heliocentric polar place (their cells keep what they held), and the Sun, unless
// `sunPlace`, is reduced no further than the Earth's state that the other bodies take: for the
// grid of a search in ecliptic longitude whose roots the full theory polishes.
class LongitudeOnlyPlaces {
 public:
  explicit LongitudeOnlyPlaces(bool sunPlace);
  ~LongitudeOnlyPlaces();
  LongitudeOnlyPlaces(const LongitudeOnlyPlaces&) = delete;
  LongitudeOnlyPlaces& operator=(const LongitudeOnlyPlaces&) = delete;

 private:
  bool sunPlace_;
};
void VisualMagnitude(int body);
// Sorts the entries of the result list by ascending key, the codes alongside.
void SortResultList();

}  // namespace tavix
