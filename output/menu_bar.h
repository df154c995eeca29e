// The menu bar built from the menu definition, and the states of its entries by command number:
// enabled, grayed, checked, unchecked, disabled.
#pragma once

namespace tavix {

void InstallMenuBar();
void EnableMenuItem(int command);
void GrayMenuItem(int command);
void CheckMenuItem(int command);
void UncheckMenuItem(int command);
void DisableMenuItem(int command);
void EnableMenuTitles();
void DisableMenuTitles();

}  // namespace tavix
