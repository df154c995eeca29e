// Start-up, the main loop and the end of the program.
#pragma once

namespace tavix {

void MainProgram();
// Start-up after the configuration has been read: the tables allocated and loaded (the
// installation alert when a theory file fails), the engine's client installed, the main window
// with its controls, events and menu bar, no chart.
void PrepareProgram();
void MainLoopPass();
bool SetKeyboardRate();
// Clears the window, pauses, closes every file and window and ends the program (with a non-zero
// exit code after a fatal error).
[[noreturn]] void Shutdown(int exitCode = 0);
// "INSTALLATION FILE|   READ ERROR|PROGRAM WILL END", then Shutdown.
[[noreturn]] void FatalInstallationError();
// Sets the body-count limits and every table's start values (the allocation step of start-up).
void AllocateTables();

}  // namespace tavix
