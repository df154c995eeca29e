// The lunar return (command 26 "Lunar Return"): the instant near a chosen date at which the Moon
// returns to its radix longitude (direct, or converse: mirrored before birth), its chart for a
// chosen place, and on request the progressed lunar return table: every two hours of one tropical
// month, the progressed Moon, Midheaven, Ascendant and RAMC and the crossings of the progressed
// angles over the return, radix and transiting bodies.
#pragma once

namespace tavix {

void ComputeLunarReturn();

// From T (Julian centuries of dynamical time from J2000), Newton steps of the Moon's longitude
// difference (reduced into -180..180 degrees, divided by its daily motion) until it is within
// one arc second of the target (tropical degrees of date; at most 50 steps). Leaves the return
// instant (UT) in dayNumber and returns it.
double FindLunarReturn(double target, double T);

// The progressed table from the return in dayNumber (s +1 direct, -1 converse) into the text box.
void ListProgressedLunarReturn(int s);

}  // namespace tavix
