// Time scales and the constants of the instant: delta-T, dynamical time, the powers of time of
// the series, and everything SetUpInstant fills for dayNumber.
#pragma once

#include "engine/instant_profile.h"

namespace tavix {

// Delta-T in seconds for a decimal year (the table of 1620..2019, polynomials around it).
double DeltaTSeconds(double year);

// Fills the constants of the instant in dayNumber, as much of them as `profile` asks for
// (engine/instant_profile.h).
void SetUpInstant(const InstantProfile& profile = kWholeInstant);

}  // namespace tavix
