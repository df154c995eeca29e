// The output channels of the listings: the window, a text file, the printer.
#pragma once

namespace tavix {

void ToggleFileOutput();
void TogglePrinterOutput();
void ShowPrinterBanner();
void PrintPrinterTitle();
void PrintPrinterRule();

}  // namespace tavix
