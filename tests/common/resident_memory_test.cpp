// Memory made resident in one step: which pages become resident, what their contents are, and
// that a block is given back whole.
#include "common/resident_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
constexpr std::size_t kStretch = std::size_t{1} << 21;

// Residency of each page of [p, p + bytes), p page-aligned.
std::vector<bool> Resident(void* p, std::size_t bytes) {
  std::vector<unsigned char> v((bytes + kPage - 1) / kPage);
  EXPECT_EQ(::mincore(p, bytes, v.data()), 0);
  std::vector<bool> out;
  for (unsigned char c : v) out.push_back((c & 1) != 0);
  return out;
}

TEST(ResidentMemory, PopulatingMapsTheWholePagesInsideAndKeepsTheirContents) {
  const std::size_t pages = 8;
  auto* p = static_cast<char*>(
      ::mmap(nullptr, pages * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(p, MAP_FAILED);
  p[3 * kPage + 5] = 'x';
  tavix::PopulateForWriting(p + 100, pages * kPage - 200);
  const std::vector<bool> r = Resident(p, pages * kPage);
  // The partial pages at the two ends are left alone.
  EXPECT_FALSE(r[0]);
  EXPECT_FALSE(r[pages - 1]);
  for (std::size_t i = 1; i + 1 < pages; ++i) EXPECT_TRUE(r[i]) << "page " << i;
  EXPECT_EQ(p[3 * kPage + 5], 'x');
  EXPECT_EQ(p[4 * kPage], 0);
  ::munmap(p, pages * kPage);
}

TEST(ResidentMemory, BlocksAreResidentZerosAndAreGivenBackWhole) {
  struct Case {
    std::size_t bytes;
    bool stretchAligned;  // starts on a 2 MB boundary
    std::size_t mapped;   // bytes mapped, given back by FreeResident
  };
  const Case cases[] = {
      {1, false, kPage},
      {3 * kPage + 1, false, 4 * kPage},
      {kStretch / 2 - kPage, false, kStretch / 2 - kPage},
      {kStretch / 2 + 1, true, kStretch},  // a last stretch half used is taken whole
      {kStretch + 300000, true, kStretch + 300000 + kPage - 300000 % kPage},
      {2 * kStretch + kStretch / 2, true, 3 * kStretch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    auto* p = static_cast<unsigned char*>(tavix::AllocateResident(c.bytes));
    ASSERT_NE(p, nullptr);
    if (c.stretchAligned) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kStretch, 0u);
    }
    for (bool resident : Resident(p, c.mapped)) {
      ASSERT_TRUE(resident);
    }
    std::size_t nonZero = 0;
    for (std::size_t i = 0; i < c.bytes; ++i) nonZero += p[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    std::memset(p, 0xA5, c.bytes);
    tavix::FreeResident(p, c.bytes);
    // No page of the block is mapped any more.
    std::size_t stillMapped = 0;
    for (std::size_t off = 0; off < c.mapped; off += kPage) {
      unsigned char v;
      stillMapped += ::mincore(p + off, kPage, &v) == 0;
    }
    EXPECT_EQ(stillMapped, 0u);
  }
  EXPECT_EQ(tavix::AllocateResident(0), nullptr);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVIX_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TAVIX_OWN_ALLOCATOR 1
#endif

#ifdef __GLIBC__
TEST(ResidentMemory, ReservedHeapServesTheNextAllocationsResident) {
#ifdef TAVIX_OWN_ALLOCATOR
  GTEST_SKIP() << "the address sanitizer's allocator serves malloc and takes no settings of the C library's";
#endif
  const std::size_t reserve = std::size_t{4} << 20;
  tavix::ReserveResidentHeap(reserve);
  // Blocks below twice the reserve come from the heap, and from its resident top.
  for (std::size_t bytes : {std::size_t{1} << 20, std::size_t{3} << 20}) {
    SCOPED_TRACE(bytes);
    auto* p = static_cast<char*>(std::malloc(bytes));
    ASSERT_NE(p, nullptr);
    const auto first = (reinterpret_cast<std::uintptr_t>(p) + kPage - 1) & ~(kPage - 1);
    const auto last = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kPage - 1);
    std::size_t absent = 0;
    for (bool resident : Resident(reinterpret_cast<void*>(first), last - first))
      absent += !resident;
    EXPECT_EQ(absent, 0u);
    std::free(p);
  }
}
#endif

}  // namespace
