// Solar-arc directions of the radix (command 20 "Solar Arcs"): for every pair of shown bodies and
// every aspect up to the limiting aspect, the age at which one body, moved by the solar arc,
// reaches the aspect to the radix place of the other, directed forward and backward.
#pragma once

#include "common/arrays.h"

namespace tavix {

// The command: the limiting-aspect question, then the listings of the Sun, the Moon and the
// planets, each with its own end-of-output wait.
void ChooseSolarArcs();

// Computing half of one listing for the directed bodies first..last (1..1 Moon, 2..2 Sun, 3..10
// Mercury..Pluto) and aspects 1..L, from chartLongitudes of the current chart. Fills the shared
// result list: entries 1..N the direct directions, 6001..6000+N the converse ones of the same
// pair and aspect; listKeys are ages in years (one day after birth per year of life) times 10000,
// rounded; listKeys(1..N) are sorted with listOrder, the converse entries stay in place and are
// reached through listOrder. Returns N (0..6000). A body the chart could not compute (beyond its
// data) takes part in no pair, and a pair whose ages would take the Sun beyond its data is left
// out; both go into leftOut (the Sun for the second), when it is given.
int CollectSolarArcs(int first, int last, int L, BodySet<106>* leftOut = nullptr);

// One listing (titled "   SolARCS"): ComputeAngles, CollectSolarArcs, the rows into the text box.
void ListSolarArcs(int first, int last, int L);

}  // namespace tavix
