#include "shell/commands.h"

#include "shell/chart_state.h"
#include "shell/option_dialogs.h"
#include "shell/state.h"
#include "techniques/house_listing.h"

namespace tavix {

// The command handlers of the techniques, graphics and research tools, by command number.
void RunTechnique(int command) {
  switch (command) {
    case 16:
      EnterNewChart();
      break;
    case 18:
      ShowHouseCusps();
      break;
    case 67:
      EditGlobalDefaults();
      break;
    case 83:
      ListTableOfHouses();
      break;
    default:
      break;
  }
}

}  // namespace tavix
