#include "common/resident_memory.h"

#include <sys/mman.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace tavix {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;

std::uintptr_t PageSize() {
  static const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  return page;
}

std::uintptr_t RoundUp(std::uintptr_t x, std::uintptr_t unit) {
  return (x + unit - 1) & ~(unit - 1);
}

// The mapped length of a block: whole pages, and a last stretch at least half used taken whole,
// so that it too is one huge page.
std::uintptr_t BlockLength(std::size_t bytes) {
  const std::uintptr_t length = RoundUp(bytes, PageSize());
  return length % kHugePage >= kHugePage / 2 ? RoundUp(length, kHugePage) : length;
}

}  // namespace

void PopulateForWriting(void* begin, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  const std::uintptr_t first = RoundUp(start, PageSize());
  const std::uintptr_t last = (start + bytes) & ~(PageSize() - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
  (void)begin;
  (void)bytes;
#endif
}

void AdviseHugePages(void* begin, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  const std::uintptr_t first = RoundUp(start, kHugePage);
  const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)begin;
  (void)bytes;
#endif
}

void* AllocateResident(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  const std::uintptr_t length = BlockLength(bytes);
  // A block with a whole stretch is mapped with room to spare, then cut to a 2 MB-aligned start.
  const std::uintptr_t spare = length >= kHugePage ? kHugePage : 0;
  void* raw =
      ::mmap(nullptr, length + spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto rawStart = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t start = spare ? RoundUp(rawStart, kHugePage) : rawStart;
  if (start > rawStart) ::munmap(raw, start - rawStart);
  const std::uintptr_t tail = rawStart + length + spare - (start + length);
  if (tail > 0) ::munmap(reinterpret_cast<void*>(start + length), tail);
  void* block = reinterpret_cast<void*>(start);
  AdviseHugePages(block, length);
  PopulateForWriting(block, length);
  return block;
}

void FreeResident(void* block, std::size_t bytes) {
  if (block) ::munmap(block, BlockLength(bytes));
}

void ReserveResidentHeap(std::size_t bytes) {
#ifdef __GLIBC__
  if (bytes == 0 || mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * bytes)) != 1 ||
      mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * bytes)) != 1)
    return;
  // Freed at once: the block stays at the heap's top, resident, for the next allocations.
  void* block = std::malloc(bytes);
  if (!block) return;
  AdviseHugePages(block, bytes);
  PopulateForWriting(block, bytes);
  std::free(block);
#else
  (void)bytes;
#endif
}

}  // namespace tavix
