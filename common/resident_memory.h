// Memory that the program is about to fill, made resident in one step: the system then maps its
// pages in one call instead of taking one page fault per page on the first write, which costs far
// more per page than the mapping itself.
#pragma once

#include <cstddef>

namespace tavix {

// Maps the whole pages inside [begin, begin + bytes) for writing, zero-filled where they were not
// resident yet; their contents are not changed. The partial pages at the two ends are left alone.
// Where the system cannot do it (an older kernel) nothing happens: the pages then fault in on use.
void PopulateForWriting(void* begin, std::size_t bytes);

}  // namespace tavix
