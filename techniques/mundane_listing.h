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

// The arcs of page 1 of a point of right ascension ra and declination dec (true equator of date;
// dec exactly 0: ra is an ecliptic longitude) at the current ramc, degrees: the arc from the
// horizon (since rising above it, since setting below), the semi-arc it travels now and the
// diurnal one, the hour angle, the meridian distance md (0..180) and the folded one (the
// distance from the lower meridian below the horizon). With onHorizon (the Ascendant) the point
// stands on the horizon by definition: above it, arc from the horizon 0, its semi-arc the
// diurnal one and md unfolded, whatever rounding left in its altitude.
struct SpeculumArcs {
  double fromHorizon = 0, semiArc = 0, diurnal = 0, hourAngle = 0;
  bool below = false;
  double md = 0, folded = 0;
};
SpeculumArcs SpeculumArcsOf(double ra, double dec, bool onHorizon);

// The row of speculumTable of a point of right ascension ra and declination dec (true equator of
// date) at the current ramc, row 100 being the Ascendant (on the horizon, as above); returns
// whether the point is circumpolar (then 4 and 5 are 0).
bool SpeculumRow(double ra, double dec, int row);

void ListSpeculum();

}  // namespace tavix
