// The single-object ephemeris listings of "Generate Ephemerides": one line per date of a body, the
// solar-system barycentre, one longitude in four frames, an integrated orbit, a fixed star.
#pragma once

namespace tavix {

void ListOneObject();
void ListBarycenter();
void ListFourSystems();
void ListIntegratedOrbit();
void ListFixedStar();

// The rows of an integration table stored in ascending order of date: the first `count` rows
// reversed in place.
void ReverseIntegrationRows(int count);
// The number of steps of an integration table from `epoch` to `end` by `step` days (either sign),
// the nearest whole number of the span over the step.
int IntegrationTableSteps(double epoch, double end, double step);

}  // namespace tavix
