// Memory that the program is about to fill, made resident in one step: the system then maps its
// pages in one call instead of taking one page fault per page on the first write, which costs far
// more per page than the mapping itself. Where the system allows, whole 2 MB stretches are mapped
// as huge pages, so that the first touch of such a stretch costs one mapping instead of 512.
#pragma once

#include <cstddef>

namespace tavix {

// Maps the whole pages inside [begin, begin + bytes) for writing, zero-filled where they were not
// resident yet; their contents are not changed. The partial pages at the two ends are left alone.
// Where the system cannot do it (an older kernel) nothing happens: the pages then fault in on use.
void PopulateForWriting(void* begin, std::size_t bytes);

// Asks for huge pages in the whole 2 MB-aligned stretches inside [begin, begin + bytes), for the
// pages that are not resident yet; elsewhere, and where the system has none, pages stay small.
void AdviseHugePages(void* begin, std::size_t bytes);

// A resident block of `bytes` bytes of zeros, or null when the system has no memory for it. A block
// of 2 MB or more starts on a 2 MB boundary and has its whole stretches in huge pages; a last
// stretch at least half used is mapped whole (up to 1 MB more), so that it is one huge page too.
// The block is given back with FreeResident and the same size.
void* AllocateResident(std::size_t bytes);
void FreeResident(void* block, std::size_t bytes);

// Makes `bytes` bytes at the top of the heap resident in one step, in huge pages where the system
// allows, for the allocations that follow. So that they are served from there, blocks under twice
// that size come from the heap from now on rather than from a mapping of their own, and up to
// twice that size of free space at the heap's top is kept (as the C library itself sets both
// after freeing a block of that size). Where the C library has no such settings nothing happens.
void ReserveResidentHeap(std::size_t bytes);

}  // namespace tavix
