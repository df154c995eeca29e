#include <csignal>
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
// a time. The second series' table stays out: it is filled only when its optional file exists.
__attribute__((constructor(101))) void PopulateStaticTables() {
  char* skipBegin = reinterpret_cast<char*>(tavix::vsop2000Coefficients.data());
  char* skipEnd = skipBegin + sizeof(tavix::vsop2000Coefficients);
  if (skipBegin < __bss_start || skipEnd > _end) skipBegin = skipEnd = _end;
  tavix::PopulateForWriting(__bss_start, static_cast<std::size_t>(skipBegin - __bss_start));
  tavix::PopulateForWriting(skipEnd, static_cast<std::size_t>(_end - skipEnd));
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
