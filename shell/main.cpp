#include <cstdio>

#include "platform/platform.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  if (!platform::Initialise(argc, argv)) {
    std::fprintf(stderr, "tavix: no window system available\n");
    return 1;
  }
  tavix::MainProgram();
  return 0;
}
