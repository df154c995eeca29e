// The solar-system barycentre seen from the Sun at the instant: the chart's instant set up, then
// the planetary series.
#pragma once

#include "engine/instant_profile.h"

namespace tavix {

// The barycentre's heliocentric longitude, latitude, distance and their rates in row 97 of the
// heliocentric vector tables.
void ComputeBarycenter(const InstantProfile& profile = kWholeInstant);

}  // namespace tavix
