// The built-in data stream as the build compiles it (the source is made by the stream compiler).
#pragma once

#include <cstddef>

#include "tables/stream_layout.h"

namespace tavix {

// Every item followed by a NUL byte, block after block in the fixed order, then the closing
// empty items.
extern const char dataStreamBytes[];
// Bytes of the stream, the NUL bytes included.
extern const std::size_t dataStreamSize;
// Item index of the first item of every block; the last entry is the number of items before the
// closing empty items.
extern const long dataStreamBlockStart[dataBlockCount + 1];

}  // namespace tavix
