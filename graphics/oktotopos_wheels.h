// The oktotopos wheel (eight mundane sectors of 45 degrees bounded by circles of position through
// the north and south points of the horizon) and the heliocentric wheel.
#pragma once

#include "common/arrays.h"

namespace tavix {

// Ecliptic longitude (degrees, true equinox of date) where the circle of position through the
// north and south points at `primeVerticalAngle` degrees from the meridian (measured on the prime
// vertical, eastward from the Midheaven's side) cuts the ecliptic: the Campanus construction
// (Campanus, 13th century; the pole angle atan(cos phi tan k)), the point taken on the eastern
// half from the Midheaven. Reads ramc, tanLatitude, chartSite(kSiteCosLatitude) and cuspTable(kMidheavenSlot), which
// ComputeAngles sets. At 30 and 60 degrees these are the Campanus cusps of houses XI and XII.
double OktotoposPoint(double primeVerticalAngle);
// The twelve sector points: P(1..4) at 22.5, 67.5, 112.5 and 157.5 degrees, P(5..8) their
// opposite points, P(9), P(10) at 45 and 135 degrees, P(11), P(12) their opposites.
void OktotoposPoints(Array1<double, 12>& P);
// Wheel angle (degrees) of an ecliptic longitude among the sector points: P(3) at 337.5 and
// every sector 45 degrees wide, the longitude placed linearly between its sector's boundaries.
double OktotoposWheelAngle(double longitude, const Array1<double, 12>& P);

// Menu command 53: asks for white paper, then draws the wheel of the current chart.
void OktotoposWheel();
// Menu command 54: the heliocentric longitudes of the Earth (opposite the Sun's row) and the
// bodies 3..bodyCount on a zodiacal wheel with the houses of the Zodiacal system; restores the
// house system, unequalFlag and scratchText.
void HeliocentricWheel();

}  // namespace tavix
