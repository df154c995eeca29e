// The event table of the program: every control's events bound to their handlers, and the close
// box of the main window, which ends the program.
#pragma once

namespace tavix {

void Win_1_Close();
// Binds the events of every control to their handlers.
void BindEventTable();

}  // namespace tavix
