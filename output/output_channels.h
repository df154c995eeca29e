// The output channels of the listings: the window, a text file, the printer.
#pragma once

#include <string>

namespace tavix {

// The alert of a file that could not be written: "|" heading "|" the file "|" the system's reason
// "||" what became of the output, with the one button ENTER; the answer goes to lastAnswer.
void ShowFileFailure(const std::string& heading, const std::string& path, const std::string& reason,
                     const std::string& outcome);

// Command 63. A file that cannot be opened is named in the alert with the reason; file output then
// stays off.
void ToggleFileOutput();
// Around each command with file output on: opens the file for appending before it (a file that
// cannot be opened is named in the alert, and file output is switched off, so that the listing
// goes to the window), and after it writes the line end that separates the commands and closes
// the file.
void OpenFileOutputForCommand();
void CloseFileOutputForCommand();
// True while everything written to the file output since its opening has reached the file;
// otherwise the alert names the file and the reason (once for each failure) and the result is
// false. True without file output.
bool FileOutputHolds();
// True while everything printed since the document began has reached the printer; otherwise
// the alert names the printer (its PDF file) and the reason, once for each document, and the
// result is false. True without printer output.
bool PrinterOutputHolds();
// Ends the printed document; a failure that the alert has not shown yet is shown with the heading
// and the outcome. False when the document failed.
bool EndPrintedDocument(const std::string& heading, const std::string& outcome);
// When the program ends: the printed document still open is ended (the radix that loading a chart
// prints waits for the next listing's document); a failure is named in the alert.
void EndPrinterOutput();
void TogglePrinterOutput();
void ShowPrinterBanner();
// The title before a printed listing; a printer that cannot take it is named in the alert, and
// printer output is switched off, so that the listing goes to the window.
void PrintPrinterTitle();
void PrintPrinterRule();

}  // namespace tavix
