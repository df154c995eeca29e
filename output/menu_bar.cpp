/*
 * Sets the state of menu entries by command number and fills the menu bar at the start. The public
 * functions go through SetCommandState, which looks up the entry in menuLayout and ignores a
 * command without one. InstallMenuBar must hand over the texts before it sets marks on them.
 */
#include "output/menu_bar.h"

#include <string>
#include <vector>

#include "platform/platform.h"
#include "output/state.h"
#include "tables/tables.h"

namespace tavix {

namespace {

void SetCommandState(int command, int state) {
  int entry = menuLayout(command);
  if (entry > 0) platform::SetMenuEntryState(entry, state);
}

}  // namespace

void EnableMenuItem(int command) { SetCommandState(command, 0); }
void GrayMenuItem(int command) { SetCommandState(command, 1); }
void CheckMenuItem(int command) { SetCommandState(command, 8); }
void UncheckMenuItem(int command) { SetCommandState(command, 0); }
void DisableMenuItem(int command) { SetCommandState(command, 2); }

void EnableMenuTitles() {
  for (int c = kDiskMenuTitle; c <= kInfoMenuTitle; ++c) SetCommandState(c, 0);
}

void DisableMenuTitles() {
  for (int c = kDiskMenuTitle; c <= kInfoMenuTitle; ++c) SetCommandState(c, 2);
}

void InstallMenuBar() {
  std::vector<std::string> entries;
  for (int e = 1; e <= 112; ++e) entries.push_back(menuTexts(e));
  platform::InstallMenuBar(entries);
  UncheckMenuItem(kPrinterOutputCommand);
  UncheckMenuItem(kFileOutputCommand);
  if (printerOutputFlag) CheckMenuItem(kPrinterOutputCommand);
  // Printer output wins: with both flags set, only the printer entry is checked.
  if (redirectFlag && !printerOutputFlag) CheckMenuItem(kFileOutputCommand);
  CheckMenuItem(houseMenuCommand);
  GrayMenuItem(kResonancesCommand);
}

}  // namespace tavix
