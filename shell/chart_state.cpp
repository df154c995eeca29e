/*
 * Resets the chart tables with their menu items, and switches the checked house system.
 */
#include "shell/chart_state.h"

#include "engine/state.h"
#include "shell/menu.h"
#include "shell/state.h"

namespace tavix {

void ClearChart() {
  radixDayNumber = 0;
  positionTable.Fill(0.0);
  radixTable.Fill(0.0);
  chartConstants.Fill(0.0);
  listKeys.Fill(0);
  motionCodeTable.Fill(3);
  // Grays the whole range first; the four items enabled below lie inside it, so the order matters.
  for (int c = 17; c <= 61; ++c) GrayMenuItem(c);
  GrayMenuItem(12);
  EnableMenuItem(39);
  EnableMenuItem(25);
  EnableMenuItem(61);
  EnableMenuItem(51);
  gregorianFlag = true;
  chartClearedFlag = true;
}

void SelectHouseSystem(int command) {
  UncheckMenuItem(houseMenuCommand);
  CheckMenuItem(command);
  // Command 70 gives house system 3; command 82 moves the check mark but keeps houseSystem.
  if (command != 82) houseSystem = command - 67;
  houseMenuCommand = command;
}

}  // namespace tavix
