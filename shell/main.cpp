#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>

#include "common/resident_memory.h"
#include "platform/platform.h"
#include "shell/startup.h"
#include "tables/tables.h"

// The executable's zero-initialised data, from the start of .bss to the end (the linker's names).
extern "C" char __bss_start[];
extern "C" char _end[];

namespace {

// The program's static tables are all filled or constructed during start-up, so their pages are
// made resident in one step before the first initialiser writes into them, not one page fault at
// a time; the 2 MB stretches that they fill at least half of become huge pages. The second
// series' table stays out: it is filled only when its optional file exists.
void PopulateStaticTables() {
  const auto begin = reinterpret_cast<std::uintptr_t>(__bss_start);
  const auto end = reinterpret_cast<std::uintptr_t>(_end);
  auto skipBegin = reinterpret_cast<std::uintptr_t>(tavix::vsop2000Coefficients.data());
  auto skipEnd = skipBegin + sizeof(tavix::vsop2000Coefficients);
  if (skipBegin < begin || skipEnd > end) skipBegin = skipEnd = end;
  constexpr std::uintptr_t kStretch = std::uintptr_t{1} << 21;
  for (std::uintptr_t s = (begin + kStretch - 1) & ~(kStretch - 1); s + kStretch <= end;
       s += kStretch) {
    const std::uintptr_t skippedBegin = std::max(s, skipBegin);
    const std::uintptr_t skippedEnd = std::min(s + kStretch, skipEnd);
    const std::uintptr_t skipped = skippedEnd > skippedBegin ? skippedEnd - skippedBegin : 0;
    if (kStretch - skipped >= kStretch / 2)
      tavix::AdviseHugePages(reinterpret_cast<void*>(s), kStretch);
  }
  tavix::PopulateForWriting(__bss_start, skipBegin - begin);
  tavix::PopulateForWriting(reinterpret_cast<void*>(skipEnd), end - skipEnd);
}

// Start-up allocates about 4 MB on the heap (the backing stores of the window and of the about box,
// the toolkit's objects, the tables' texts), made resident in one step before the first of them.
constexpr std::size_t kStartUpHeap = std::size_t{4} << 20;

__attribute__((constructor(101))) void PrepareStartUpMemory() {
  PopulateStaticTables();
  tavix::ReserveResidentHeap(kStartUpHeap);
}

}  // namespace

int main(int argc, char** argv) {
  // A file that reaches the file-size limit fails its write (EFBIG), which the save reports,
  // instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  if (!platform::Initialise(argc, argv)) {
    std::fprintf(stderr, "tavix: no window system available\n");
    return 1;
  }
  tavix::MainProgram();
  return 0;
}
