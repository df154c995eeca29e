// The speculum (menu command 46): three pages of the shown bodies and the twelve cusps in house
// space: meridian distances and semi-arcs; right ascensions, ascensional differences, oblique
// ascensions and poles; azimuths, altitudes, mundane positions and mundo longitudes.
#pragma once

#include "common/arrays.h"

namespace tavix {

// Per body, filled by page 1 and read by page 2 (degrees): 1 meridian distance (folded below
// the horizon to the distance from the lower meridian), 2 arc from the horizon (360 for a
// circumpolar body), 3 proportional meridian distance 90 MD / semi-arc, 4 ascensional difference
// under the body's own pole (negative east of the meridian), 5 the pole (0 when circumpolar).
extern Array2<double, 106, 5> speculumTable;

// The row of speculumTable of a point of right ascension ra and declination dec (true equator of
// date) at the current ramc; returns whether the point is circumpolar (then 4 and 5 are 0).
bool SpeculumRow(double ra, double dec, int row);

void ListSpeculum();

}  // namespace tavix
