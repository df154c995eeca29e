// The tables of heliocentric positions at a fixed step: "long.fle" (channel 5), "asteroid.fle"
// (channel 6), the "pluton.fle" table, the built-in elements of Ceres..Vesta and the table of
// an integration, each read six records around the instant and interpolated.
#pragma once

#include <cstdint>

namespace tavix {

// Channels 5 ("long.fle") and 6 ("asteroid.fle") of the program directory. Opening fails, as for
// a missing file, unless the file is a regular file whose bytes match the digest the build wrote
// for it ("digests.txt"): a damaged or swapped file makes its bodies unavailable.
bool OpenDataChannel(int channel);
void CloseDataChannel(int channel);
// Opens the channel unless its file of the program directory is open already; it stays open
// until CloseDataChannel, so that the charts of many instants share one opening.
bool HoldDataChannel(int channel);
bool DataChannelOpen(int channel);
// Whether the channel's file can be read: an open channel, or, while closed, a file that would open.
// A file found missing by the last opening counts as missing until the channel is closed.
bool DataChannelFilePresent(int channel);

// Each reader leaves the state in workPosition/workVelocity (AU, AU per day, ecliptic of date)
// and returns FALSE, with nothing written, when the records around the instant are not there.
bool ReadLongFile(int body, double originJd, int channel, int recordsPerBody);
bool ReadAsteroidFile(int fileBody, int channel);
bool ReadPlutonTable(int body);
// Interpolated elements of Ceres..Vesta (table body 1..4) into elementsTable column 97.
bool ReadBuiltinElements(int tableBody);
bool InterpolateIntegration(double startDay);
// Whether "pluton.fle" holds all six records around dynamical-time day number `day`.
bool PlutonTableCovers(double day);
// TRUE when a listing over startDay..endDay may run for the body.
bool CheckLongFileRange(double startDay, double endDay, int body);

}  // namespace tavix
