// A second chart beside the radix, made the current chart (chartKind 4) so that the listings and
// double wheels that compare the current chart with the radix can use it: the comparison (command
// 22 "Comparison": transits or synastry, direct or mirrored) and the Davison relationship chart
// (command 23 "Relationship": the midpoint in time and place of the radix and a second chart).
#pragma once

namespace tavix {

void CompareCharts();
void ComputeDavisonChart();

// The instant of the comparison chart for the answer of its alert, day numbers (UT): 1 direct t,
// 2 "Converse 1" 2r - t (mirrored about the radix r), 3 "Converse 2" 2t - r.
double ComparisonInstant(int kind, double radix, double t);

// Applies a solar time kind (5 apparent solar time, 6 sunrise, 7 sunset) of the typed instant
// at its own date and place, so that the instant may be mirrored or averaged; dayNumber is then
// universal time and the kind is marked as applied.
void SettleTimeKind();

}  // namespace tavix
