/*
 * Ends the program in a fixed order, printer output first and process exit last.
 */
#include "shell/shutdown.h"

#include "common/basic.h"
#include "output/main_window.h"
#include "output/output_channels.h"
#include "output/state.h"
#include "output/writer.h"
#include "platform/platform.h"

namespace tavix {

void Shutdown(int exitCode) {
  EndPrinterOutput();
  // An installation error can arrive before the main window exists, leaving no surface to clear.
  if (controls.win.Valid()) platform::ClearSurface(backColour);
  platform::Pause(200);
  outputChannel.Close();
  platform::Exit(exitCode);
}

void FatalInstallationError() {
  platform::MessageBox("INSTALLATION FILE|   READ ERROR|PROGRAM WILL END",
                       Space(20) + "ENTER" + Space(20), 1);
  Shutdown(1);
}

}  // namespace tavix
