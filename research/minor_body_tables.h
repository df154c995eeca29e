// "All Named Asteroids" (47) and "All Distant Objects" (48): every orbit of "named.dat" and
// "distant.dat" with its two-body geocentric place at the current instant on a list page, and an
// integrated place of one object on request; the row builder and the warning they share, and the
// near-earth classes that keep an orbit from integration.
#pragma once

#include <string>

#include "engine/vectors.h"
#include "readers/element_records.h"

namespace tavix {

// The six position columns of a body's row, each after ";": longitude (degrees, 3 integer
// digits, 2 decimals, without the display offset), zodiac text with the motion label, IAU
// constellation, latitude, declination, period a^1.5 in years.
void PrintElementsRow(std::string& row, int body);
void WarnApproximatePositions();

// An uncertainty figure as its cell: above 1000 in degrees (1 decimal, 5 integer digits, " deg"),
// otherwise as given (1 decimal, 9 integer digits).
std::string UncertaintyCell(double u);
// The estimated diameter (km) of an absolute magnitude H.
double EstimatedDiameter(double h);

// The orbit of a distant object into the osculating work cells and elementsTable column 97 (a,
// e, i, node, perihelion, mean longitude; radians, J2000): the mean longitude at the epoch with
// `atEpoch`, else moved to dayNumber by two-body motion. `epoch` receives the DayNumber of 0h of
// the epoch date; dayNumber is the same on return.
void DistantOrbitToElements(const DistantDatRecord& record, bool atEpoch, double& epoch);

// The orbit of the osculating work cells into elementsTable column 97.
void WorkCellsToColumn97();
// A record of "named.dat" into the work cells and elementsTable column 97 (J2000, radians): the
// mean longitude at the epoch with `atEpoch`, else moved to dayNumber by two-body motion.
void NamedOrbitToElements(const NamedDatRecord& record, bool atEpoch, double& epoch);
// The apparent place at dayNumber of the orbit in column 97, by two-body motion (its mean
// longitude is of dayNumber) or by integration from `epoch` (its mean longitude is of the epoch),
// into row 97 of the position tables; false when the orbit has no place.
// The integration runs with half of `doubledStep` (days).
bool TwoBodyPlace();
bool IntegratedPlace(double epoch, double doubledStep = 24);

// The state at `target` of the orbit whose J2000 state at `epoch` is p, v (AU, AU per day), by
// integration with the given step (days; the integration runs with half of it), left in p, v;
// the instant and the Sun of the target are set up again. False when the integration refused or
// was stopped.
bool IntegrateToInstant(double epoch, double target, double doubledStep, Vector3& p, Vector3& v);
// The J2000 state p, v of body 97 turned to the ecliptic of date and reduced to its apparent place.
void ReduceOrbitOfDate(Vector3 p, Vector3 v);

// The class word of a near-earth orbit (perihelion q = a(1 - e) below 1.3 AU): " ATEN " for
// a <= 1 AU, " APOLLO " for q <= 1.017 AU, otherwise " AMOR "; empty when q is 1.3 AU or more.
std::string NearEarthClass(double semiMajorAxis, double eccentricity);
// Classifies the orbit of the osculating work cells: sets nearEarthFlag and, for a near-earth
// orbit under any command but 51, shows the class alert.
void CheckNearEarthObject();

void NamedAsteroidsTable();
void DistantObjectsTable();

}  // namespace tavix
