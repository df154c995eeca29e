/*
 * Sends listings to a text file or the printer instead of the window and raises an alert when
 * either fails to take the text. Two shared flags hold the state: redirectFlag says that output
 * leaves the window, and printerOutputFlag says that it goes to the printer and not the file. The
 * writer keeps the current line back and picks its target from these flags, so pending text is
 * handed over before a channel is checked, switched or closed. The failure flags below keep one
 * failure from raising an alert after every check.
 */
#include "output/output_channels.h"

#include <cstdio>

#include "common/basic.h"
#include "platform/platform.h"
#include "output/main_window.h"
#include "output/menu_bar.h"
#include "output/state.h"
#include "output/writer.h"

namespace tavix {

namespace {

const char* const kListingNotWritten = "THE LISTING COULD NOT BE WRITTEN TO";

const char* const kListingNotPrinted = "THE LISTING COULD NOT BE PRINTED TO";

// The failure of the output file that the alert has shown, so that it is shown once.
bool fileFailureShown = false;
// Likewise for the printed document.
bool printerFailureShown = false;

// Marks the failure as shown before the alert opens; PrinterTarget stands where a file alert has
// its path.
void ShowPrinterFailure(const std::string& heading, const std::string& reason, const std::string& outcome) {
  printerFailureShown = true;
  ShowFileFailure(heading, platform::PrinterTarget(), reason, outcome);
}

// Each opening forgets the earlier failure, so that a new one is shown again. Append mode keeps
// the listings of earlier commands.
bool OpenOutputFile() {
  fileFailureShown = false;
  return outputChannel.Open(outputFilePath, TextChannel::Mode::Append);
}

}  // namespace

void ShowFileFailure(const std::string& heading, const std::string& path, const std::string& reason,
                     const std::string& outcome) {
  // Overwrites lastAnswer, so a caller that still needs an earlier answer must read it before.
  lastAnswer = platform::MessageBox("|" + heading + "|" + path + "|" + reason + "||" + outcome,
                                    Space(17) + "ENTER" + Space(17), 1);
}

void OpenFileOutputForCommand() {
  if (!redirectFlag || printerOutputFlag) return;
  if (OpenOutputFile()) return;
  fileFailureShown = true;
  ShowFileFailure(kListingNotWritten, outputFilePath, outputChannel.Reason(), "FILE OUTPUT IS OFF");
  // With the flag off, PutText draws in the window again and CloseFileOutputForCommand does
  // nothing for this command.
  redirectFlag = false;
  UncheckMenuItem(kFileOutputCommand);
}

void CloseFileOutputForCommand() {
  if (!redirectFlag || printerOutputFlag) return;
  // The held line must go out before the line end is written, or the separator would land in front
  // of it.
  HandRedirectedText();
  outputChannel.Write("\r\n");
  outputChannel.Close();
  // Called for its alert alone; the result is not used.
  FileOutputHolds();
}

bool FileOutputHolds() {
  if (!redirectFlag || printerOutputFlag) return true;
  HandRedirectedText();
  if (outputChannel.Flush()) return true;
  if (!fileFailureShown) {
    fileFailureShown = true;
    ShowFileFailure(kListingNotWritten, outputFilePath, outputChannel.Reason(), "IT IS NOT COMPLETE!");
  }
  return false;
}

bool PrinterOutputHolds() {
  if (!redirectFlag || !printerOutputFlag) return true;
  HandRedirectedText();
  std::string reason;
  if (platform::PrinterHolds(reason)) return true;
  if (!printerFailureShown) ShowPrinterFailure(kListingNotPrinted, reason, "IT IS NOT COMPLETE!");
  return false;
}

bool EndPrintedDocument(const std::string& heading, const std::string& outcome) {
  std::string reason;
  const bool held = platform::PrinterEndDoc(reason);
  // A failure already shown by PrinterOutputHolds is not repeated, but the result still reports
  // it.
  if (!held && !printerFailureShown) ShowPrinterFailure(heading, reason, outcome);
  // The next document starts with no failure shown, even if this one failed.
  printerFailureShown = false;
  return held;
}

// Does not test printerOutputFlag, because TogglePrinterOutput clears that flag without ending the
// document.
void EndPrinterOutput() {
  HandRedirectedText();
  EndPrintedDocument(kListingNotPrinted, "IT IS NOT COMPLETE!");
}

void ToggleFileOutput() {
  if (!redirectFlag || printerOutputFlag) {
    std::string path = platform::SelectFile("file output", "tavixdat.txt", "*.txt", true);
    // An empty path leaves every setting as it was.
    if (path.empty()) return;
    lastAnswer = platform::MessageBox("TAVIX will write to:|" + path + "|",
                                      "           OK           |           Cancel           ", 1);
    if (lastAnswer != 1) return;
    outputFilePath = path;
    // The file is opened before any flag changes, so a failed opening leaves printer output
    // running if it was on.
    if (!OpenOutputFile()) {
      ShowFileFailure(kListingNotWritten, outputFilePath, outputChannel.Reason(), "FILE OUTPUT IS OFF");
      return;
    }
    // The file takes over from the printer: the two exclude each other.
    HandRedirectedText();
    // The flag is still set here, so the text just handed over went to the printer and belongs to
    // the document that ends now.
    if (printerOutputFlag) EndPrintedDocument(kListingNotPrinted, "IT IS NOT COMPLETE!");
    printerOutputFlag = false;
    redirectFlag = true;
    UncheckMenuItem(kPrinterOutputCommand);
    CheckMenuItem(kFileOutputCommand);
  } else {
    // Must come before redirectFlag is cleared: with no target the writer would count the held
    // text as sent without writing it.
    HandRedirectedText();
    redirectFlag = false;
    UncheckMenuItem(kFileOutputCommand);
    outputChannel.Close();
  }
}

void TogglePrinterOutput() {
  // Goes first, while the flags still name the old target of the held text.
  HandRedirectedText();
  if (!printerOutputFlag) {
    if (platform::PrinterDialog(false)) {
      // The printer takes over from the file output, which is closed.
      outputChannel.Close();
      printerOutputFlag = true;
      CheckMenuItem(kPrinterOutputCommand);
      UncheckMenuItem(kFileOutputCommand);
    }
  } else {
    printerOutputFlag = false;
    UncheckMenuItem(kPrinterOutputCommand);
  }
  redirectFlag = printerOutputFlag;
}

void ShowPrinterBanner() {
  if (!redirectFlag) return;
  platform::ProcessPendingEvents();
  controls.pb.SetVisible(true);
  // The banner serves both channels; for file output it names the path.
  std::string target = printerOutputFlag ? std::string("PRINTER") : outputFilePath;
  SetColour(kLightGrey);
  platform::DrawText(2 * charWidth, 3 * lineHeight, "OUTPUT REDIRECTED TO " + target);
  platform::DrawText(2 * charWidth, 5 * lineHeight, " PLEASE WAIT...");
  // From here NewLines leaves textLineY where it is.
  textBoxModeFlag = true;
  controls.cmdStop.SetVisible(true);
}

void PrintPrinterTitle() {
  HandRedirectedText();
  platform::PrinterNewLine();
  platform::PrinterSetFont("verdana", 12, true);
  // With a lineWidth of 80, a name of 10 characters gets (80 - 10) / 2 + 15 = 50 leading spaces.
  platform::PrinterPrint(Space(CentreColumn(chartName) + 15) + UCase(chartName));
  platform::PrinterSetFont("verdana", 12, false);
  platform::PrinterNewLine();
  platform::PrinterSetFont("verdana", 8);
  platform::PrinterPrint(StringOf(96, '_'));
  platform::PrinterNewLine();
  platform::PrinterSetFont("fixedsys", 9);
  // A printer that cannot take the document: the listing goes to the window instead.
  std::string reason;
  if (platform::PrinterHolds(reason)) return;
  EndPrintedDocument(kListingNotPrinted, "PRINTER OUTPUT IS OFF");
  // Both flags go off, so that PutText sends the listing to the window.
  printerOutputFlag = false;
  redirectFlag = false;
  UncheckMenuItem(kPrinterOutputCommand);
}

void PrintPrinterRule() {
  HandRedirectedText();
  platform::PrinterNewLine();
  platform::PrinterSetFont("verdana", 8);
  platform::PrinterPrint(StringOf(96, '_'));
  platform::PrinterNewLine();
  platform::PrinterSetFont("fixedsys", 9, false, true);
  platform::DateTime now = platform::Now();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%02d/%02d/%04d-%02d:%02d:%02d", now.day, now.month, now.year, now.hour,
                now.minute, now.second);
  platform::PrinterPrint(std::string(stamp) + Space(28) + "Tavix Calculation Software");
  platform::PrinterSetFont("fixedsys", 9, false, false);
  platform::PrinterNewLine();
  EndPrintedDocument(kListingNotPrinted, "IT IS NOT COMPLETE!");
  // Cleared last, since handing over text for the rule may rely on output that set it; the next
  // printed text sets it again.
  printerPrintedFlag = false;
}

}  // namespace tavix
