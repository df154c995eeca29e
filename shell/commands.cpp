#include "shell/chart_state.h"
#include "shell/main_window.h"
#include "shell/option_dialogs.h"
#include "shell/state.h"

namespace tavix {

// The command handlers of the techniques, graphics and research tools, by command number.
void RunTechnique(int command) {
  switch (command) {
    case 16:
      EnterNewChart();
      break;
    case 67:
      EditGlobalDefaults();
      break;
    default:
      break;
  }
}

}  // namespace tavix
