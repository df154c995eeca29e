#include <csignal>
#include <cstdio>

#include "platform/platform.h"
#include "shell/startup.h"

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
