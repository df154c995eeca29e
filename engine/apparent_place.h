// From the heliocentric state a theory left in workPosition/workVelocity to every per-body row:
// light time, aberration, nutation, equatorial coordinates, rates, distance percentage, motion
// code and physical data; and the sorting of the shared result list.
// Method: the reduction to apparent place of the Explanatory Supplement to the Astronomical
// Almanac (Seidelmann, ed., 1992), chapter 3: light time, annual aberration to first order,
// nutation, and the diurnal aberration of a topocentric place.
#pragma once

#include <string>

#include "engine/instant_profile.h"

namespace tavix {

void ReduceToGeocentric(int body, const InstantProfile& profile = kWholeInstant);
void CorrectLightTime(int body, double& longitude, double& latitude, double& distance);
// 100 at the least possible distance from the Earth, 0 at the largest; a negative body selects
// the heliocentric range of its own orbit.
double DistancePercent(int body, double distance);
void FinishApparentPlace(int body, double longitude, double latitude, double distance,
                         double percent, const InstantProfile& profile = kWholeInstant);
void VisualMagnitude(int body);
// Sorts the entries of the result list by ascending key, the codes alongside.
void SortResultList();

}  // namespace tavix
