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
  for (int c = 1; c <= 9; ++c) SetCommandState(c, 0);
}

void DisableMenuTitles() {
  for (int c = 1; c <= 9; ++c) SetCommandState(c, 2);
}

void InstallMenuBar() {
  std::vector<std::string> entries;
  for (int e = 1; e <= 112; ++e) entries.push_back(menuTexts(e));
  platform::InstallMenuBar(entries);
  UncheckMenuItem(64);
  UncheckMenuItem(63);
  if (printerOutputFlag) CheckMenuItem(64);
  if (redirectFlag && !printerOutputFlag) CheckMenuItem(63);
  CheckMenuItem(houseMenuCommand);
  GrayMenuItem(21);
}

}  // namespace tavix
