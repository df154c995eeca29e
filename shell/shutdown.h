// The end of the program, after its work or after a fatal error.
#pragma once

namespace tavix {

// Clears the window, pauses, closes every file and window and ends the program (with a non-zero
// exit code after a fatal error).
[[noreturn]] void Shutdown(int exitCode = 0);
// "INSTALLATION FILE|   READ ERROR|PROGRAM WILL END", then Shutdown.
[[noreturn]] void FatalInstallationError();

}  // namespace tavix
