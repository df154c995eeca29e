// The texts of the computed bodies and the listing of a chart's positions: the shared result
// list keyed by the degree within the sign, sorted and printed as coloured rows. The engine calls
// these through its client after each reduced body and after the last body of a listed chart.
#pragma once

#include <string>

#include "common/arrays.h"

namespace tavix {

// Moves b forward to the next shown body that the chart computed (NextShownBody, leaving out the
// bodies computedBodies does not hold): the selection, the node and the apogee as their modes
// allow, the angles 100..102. Past 102 when none is left.
void NextListedBody(int& b);

// Enters a body (or another code) in the shared result list with the key of `value` (degrees):
// its degree within the sign, or with a harmonic factor of 0 or less value times 10,000; nothing
// past the list's 13,000 entries.
void AddSortEntry(int body, double value);
void PrintPositionRow(int row, int body);
// The period of the Sort All rows, in years: a^1.5 divided by the rate of sidereal time
// (siderealRate, about 1.0027379), for the semi-major axis a in AU. Kepler's period of two-body
// motion with the Gaussian constant is 2 pi / k a^1.5 days, a^1.5 x 1.0000174 sidereal years:
// the rows' value is about 0.27 per cent shorter.
double SortAllPeriod(double semiMajorAxis);
// After the last body of a listed chart: the angles, the lunar points and the angles entered,
// the list sorted and printed.
void FinishChartListing();
// The next body from b on that a listing of the current chart shows: the selected bodies up to
// listBodyLimit, then the node and the apogee unless their modes are 0, then the angles 100..102;
// never the work slot 97; above 102 when the walk is over. Whether the chart computed the body is
// for the caller to ask (computedBodies).
int NextShownBody(int b);
// "    OUT OF RANGE: " with the names of the bodies of the chart's selection that its instant
// puts beyond their data (unavailableBodies), or of the given bodies, in 78 characters; empty
// when there are none.
std::string OutOfRangeText();
std::string OutOfRangeText(const BodySet<106>& bodies);
// Points the engine's client at the texts, the chart listing and the chart angles.
void InstallChartListing();

}  // namespace tavix
