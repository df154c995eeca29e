// The menu bar, the states of its entries, and the dispatch of menu choices and function keys.
#pragma once

#include "platform/platform.h"

namespace tavix {

void InstallMenuBar();
void EnableMenuItem(int command);
void GrayMenuItem(int command);
void CheckMenuItem(int command);
void UncheckMenuItem(int command);
void DisableMenuItem(int command);
void EnableMenuTitles();
void DisableMenuTitles();
// Runs the command of the menu choice (its entry number in the menu definition).
void DispatchMenu(int chosenEntry);
// Runs the command of a key-down message (scan code).
void HandleFunctionKey(int scanCode);
int GetChartState();
void ChooseRadix(int command);

}  // namespace tavix
