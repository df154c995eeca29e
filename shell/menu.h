// The dispatch of menu choices and function keys to their commands, and the radix question.
#pragma once

#include "output/menu_bar.h"

namespace tavix {

// Runs the command of the menu choice (its entry number in the menu definition).
void DispatchMenu(int chosenEntry);
// Runs the command of a key-down message (scan code).
void HandleFunctionKey(int scanCode);
void ChooseRadix(int command);

}  // namespace tavix
