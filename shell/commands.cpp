#include "shell/main_window.h"
#include "shell/state.h"

namespace tavix {

// The command handlers of the techniques, graphics and research tools, by command number.
void RunTechnique(int command) {
  switch (command) {
    default:
      break;
  }
}

}  // namespace tavix
