// The built-in data stream as the build compiles it (the source is made by the stream compiler).
#pragma once

#include <cstddef>
#include <cstdint>

#include "tables/stream_layout.h"

namespace tavix {

// Every item followed by a NUL byte, block after block in the fixed order, then the closing
// empty items.
extern const char dataStreamBytes[];
// Bytes of the stream, the NUL bytes included.
extern const std::size_t dataStreamSize;
// Items of the stream, the closing empty items included.
extern const long dataStreamItems;
// Byte offset of every item, then the stream's size.
extern const std::uint32_t dataStreamItemStart[];
// The number at the start of every item, its enclosing double quotes removed
// (StreamItemNumber<double>), so that a reader of numbers parses nothing.
extern const double dataStreamNumbers[];
// Item index of the first item of every block; the last entry is the number of items before the
// closing empty items.
extern const long dataStreamBlockStart[dataBlockCount + 1];

}  // namespace tavix
