// The paranatellonta (menu command 45): the moments of the day at which the chart's bodies (and,
// when the chart is not the radix, the radix bodies) culminate, anti-culminate, rise and set,
// sorted by the RAMC of the event, the events within a time orb of their neighbours marked.
// The times come from chart/paran_times.h.
#pragma once

#include <vector>

namespace tavix {

// A point of paranPoints: its body and whether it is a radix body.
struct ParanPoint {
  int body = 0;
  bool radix = false;
};

// Fills paranPoints with the chart's bodies 1..bodyCount and, unless the chart is the radix, the
// radix bodies (precessed to the chart's instant under SIDEREAL or PRECESSED); bodies without a
// position are left out. Returns the points in order.
std::vector<ParanPoint> FillParanPoints();

// The 4 m events of the points in the shared result list, sorted by RAMC: entry 4k - 3 the
// culmination of point k, 4k - 2 its anti-culmination, 4k - 1 its rising, 4k its setting (the
// entry's remainder modulo 4 is its code), keyed by the RAMC in ten-thousandths of a degree,
// 3,600,000 for an event that does not happen.
void EnterParanEvents(int m);

// Per sorted entry 1..count (index e - 1): whether the event lies within `orbHours` clock hours of
// the event before or after it on the circle of RAMC (the last event's successor is the first).
// The events that do not happen (the rising and setting of a circumpolar point, listed together
// at 24:00:00 after the rest) are neighbours of each other only: 0 apart, so all marked when
// there are two or more and the orb is not 0.
std::vector<bool> ParanCoincidences(int count, double orbHours);

void ListParans();

}  // namespace tavix
