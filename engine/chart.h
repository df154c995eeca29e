// The per-instant driver: sets up the instant, applies the solar time kinds, and computes the
// bodies of a range into the position tables, the Sun first.
#pragma once

#include <string>

#include "common/arrays.h"
#include "engine/instant_profile.h"

namespace tavix {

// The bodies of the last chart's selection (the Sun, Mercury and the selected bodies up to the
// count the options ask for) that ComputeChart could not compute because their theory or table
// does not reach the instant (BodyAvailable FALSE), for the listing to name.
extern BodySet<106> unavailableBodies;
// The bodies whose rows the last whole chart (ComputeChart with a range of bodies) filled: the
// Sun, the Moon with the node, the apogee and the angles, and every body of its range whose data
// cover the instant; bodies that ComputeBody fills later are added.
extern BodySet<106> computedBodies;
// The radix's copy, made with the radix snapshot.
extern BodySet<106> radixComputedBodies;
// The names of a set of bodies 1..106 in body order, a run of three or more in a row written as
// "first..last": "Sun..Neptune, Ceres..Vesta". Empty for an empty set.
std::string BodyRunsText(const BodySet<106>& bodies);

// (2, bodyCount) a whole chart; (0, 0) the instant only; (2, 2) the Sun and the Moon. Sets
// unavailableBodies. Each computes what `profile` asks for (engine/instant_profile.h).
void ComputeChart(int first, int last, const InstantProfile& profile = kWholeInstant);
void ComputeBodies(int first, int last, const InstantProfile& profile = kWholeInstant);
// One body at dayNumber; sets up the instant and the Sun first unless the running command is
// Sort All or Generate Ephemerides, whose own loops do that.
void ComputeBody(int& body, const InstantProfile& profile = kWholeInstant);
// One body at the instant and with the Sun that the caller has set up already.
void ComputeBodyAtInstant(int& body, const InstantProfile& profile = kWholeInstant);
// TRUE opens "long.fle" as channel 5 and "asteroid.fle" as channel 6; FALSE closes both.
void OpenEphemerisChannels(bool open);

}  // namespace tavix
