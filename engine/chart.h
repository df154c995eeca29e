// The per-instant driver: sets up the instant, applies the solar time kinds, and computes the
// bodies of a range into the position tables, the Sun first.
#pragma once

namespace tavix {

// (2, bodyCount) a whole chart; (0, 0) the instant only; (2, 2) the Sun and the Moon.
void ComputeChart(int first, int last);
void ComputeBodies(int first, int last);
void ComputeBody(int& body);
// TRUE opens "long.fle" as channel 5 and "asteroid.fle" as channel 6; FALSE closes both.
void OpenEphemerisChannels(bool open);

}  // namespace tavix
