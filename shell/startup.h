// Start-up and the main loop.
#pragma once

namespace tavix {

void MainProgram();
// Start-up after the configuration has been read: the tables allocated and loaded (the
// installation alert when a theory file fails), the engine's client installed, the main window
// with its controls, events and menu bar, no chart.
void PrepareProgram();
void MainLoopPass();
bool SetKeyboardRate();
// Sets the body-count limits and every table's start values (the allocation step of start-up).
void AllocateTables();

}  // namespace tavix
