// From the heliocentric state a theory left in workPosition/workVelocity to every per-body row:
// light time, aberration, nutation, equatorial coordinates, rates, distance percentage, motion
// code, physical data and texts; and the shared result list of the listings.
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
void VisualMagnitude(int body);
void AddSortEntry(int body, double value);
// Sorts the entries of the result list by ascending key, the codes alongside.
void SortResultList();
void PrintPositionRow(int row, int body);
// After the last body of a listed chart: the angles, the lunar points and the angles entered,
// the list sorted and printed.
void FinishChartListing();

}  // namespace tavix
