/*
 * Holds a finished listing or graphic on screen until the user continues or cancels, and offers
 * copying, saving and printing meanwhile. Handlers of buttons and keys do not end the pause
 * themselves: they set doneFlag or cancelFlag, which the loop in WaitEndOfOutput tests after each
 * event. During a search the same key handlers serve as the stop request, with abortFlag ending
 * the current pass and cancelFlag the search. Text for the clipboard comes from textBuffer, which
 * is emptied once the pause is over.
 */
#include "interaction/end_of_output.h"

#include <chrono>
#include <cmath>

#include "common/basic.h"
#include "platform/platform.h"
#include "interaction/list_pages.h"
#include "output/main_window.h"
#include "output/output_channels.h"
#include "output/state.h"
#include "output/writer.h"

namespace tavix {

namespace {

using platform::Event;
using platform::EventKind;

const char* const kCopyEntry = "copy to Clipboard = 'C'";
const char* const kSaveEntry = "Save as bmp = 'S'";
const char* const kPrintEntry = "send White wheel to printer = 'W'";
const char* const kCancelEntry = "cancel = 'Esc'";
const char* const kContinueEntry = "continue...";

std::chrono::steady_clock::time_point lastSearchPass;

void SaveWindowAsBitmap() {
  std::string path = platform::SelectFile("Save as bmp", scratchText + ".bmp", "*.bmp", true);
  std::string reason;
  // An empty path means that no file was chosen, and nothing is reported then.
  if (!path.empty() && !platform::SaveSurfaceBitmap(path, reason))
    ShowFileFailure("THE PICTURE COULD NOT BE SAVED IN", path, reason, "IT IS NOT SAVED!");
}

void PrintWhiteWheel() {
  // The printer dialog appears only if no printer is active yet; declining it ends the command
  // without a message.
  if (!platform::PrinterActive() && !platform::PrinterDialog(false)) return;
  platform::PrinterDrawSurface(0, 0);
  EndPrintedDocument("THE PICTURE COULD NOT BE PRINTED TO", "IT IS NOT PRINTED!");
}

}  // namespace

void StartSearchProgress() { lastSearchPass = std::chrono::steady_clock::now(); }

namespace {

// A key typed while a search runs: Esc ends the search (as in the text box), the space bar ends
// the pass, after the abort question when `ask` is set. Every place that takes the pending key
// acts on both, so that neither key is taken and dropped by the other's test.
void ActOnSearchKey(int key, bool ask) {
  // The platform's key constant is translated here into character code 27, which rtb_KeyPress
  // tests.
  if (key == platform::kKeyEscape) rtb_KeyPress(27);
  if (key == platform::kKeySpace) {
    if (ask)
      tb_KeyPress(32);
    else
      abortFlag = true;
  }
}

}  // namespace

void ShowSearchProgress(double t) {
  // floor gives the whole day at or below t for negative day numbers too: -0.5 becomes -1, where a
  // plain cast would give 0.
  controls.pb.SetValue(static_cast<int>(std::floor(t)));
  const auto now = std::chrono::steady_clock::now();
  // The bar moves on every call, but keys and events wait for the 50 ms. The time is renewed only
  // when a pass goes ahead; renewing it on each call would let rapid calls put off the next pass
  // for ever.
  if (now - lastSearchPass < std::chrono::milliseconds(50)) return;
  lastSearchPass = now;
  ActOnSearchKey(platform::TakePendingKey(), true);
  platform::ProcessPendingEvents();
}

void TakeHitLineStopKey() { ActOnSearchKey(platform::TakePendingKey(), false); }

void EndListing() {
  // A cancelled listing gets no pause. WaitEndOfOutput would also reset cancelFlag, and the caller
  // could no longer see the cancel.
  if (!cancelFlag) {
    controls.cmdPasa.SetVisible(true);
    controls.cmdEsc.SetVisible(true);
    controls.cmdOptions.SetVisible(true);
    WaitEndOfOutput();
    controls.cmdPasa.SetVisible(false);
    controls.cmdEsc.SetVisible(false);
    controls.cmdOptions.SetVisible(false);
  } else {
    platform::ProcessPendingEvents();
    controls.cmdStop.SetVisible(false);
  }
  SetColour(kLightGrey);
  lineCount = 0;
  controls.tb.SetText("");
  if (redirectFlag) NewLines(1);
}

void WaitEndOfOutput() {
  // The line still being built joins textBuffer, so that a copy made during the pause includes the
  // end of the listing.
  textBuffer += lineBuffer + "\r";
  lineBuffer = Space(lineWidth);
  // Flags, key and mouse button left from the listing are cleared before the wait, since a stale
  // doneFlag would end the pause at the first event.
  cancelFlag = false;
  doneFlag = false;
  lastKey.clear();
  mouseButton = 0;
  controls.pb.SetVisible(false);
  controls.cmdStop.SetVisible(false);
  // A listing whose file output failed is not done: the alert has said so instead.
  if (redirectFlag && !printerOutputFlag && FileOutputHolds()) {
    SetColour(kLightGrey);
    platform::DrawText(0, textLineY, "DONE");
    textLineY += lineHeight;
  }
  PrinterOutputHolds();
  // listKind selects the button in SV that belongs to the list, and 0 stands for no list, so no
  // save buttons appear then.
  if (listKind != 0 && menuCommand != kSolarReturnCommand) {
    controls.cmdEsc.SetVisible(true);
    controls.cmdSave.SetVisible(true);
    controls.SV[listKind].SetVisible(true);
  }
  // A button click sets its flag during the wait and ends the loop at once. Keys and the right
  // mouse button are left in lastKey and mouseButton for ShowExportMenu. A main window that has
  // gone also ends the loop, as no click could do so any more.
  for (;;) {
    platform::WaitForEvent();
    if (doneFlag || cancelFlag) break;
    ShowExportMenu(false);
    // A choice of the export menu ("continue...", "cancel = 'Esc'") ends the pause at once, not
    // at the next event.
    if (doneFlag || cancelFlag || !controls.win.Valid()) break;
  }
  // The buffers are emptied only after the loop, because the export menu copies from textBuffer.
  textBuffer.clear();
  workString.clear();
  workString2.clear();
  lineBuffer = Space(lineWidth);
  textLineY = 0;
  platform::ProcessPendingEvents();
}

void ShowExportMenu(bool force) {
  int choice = 0;
  bool menuShown = false;
  std::string chosen;
  if (force || mouseButton == 2) {
    std::string entries;
    if (!graphicFlag)
      entries = std::string(kCopyEntry) + "|" + kCancelEntry + "|" + kContinueEntry;
    else if (whiteBackgroundFlag)
      entries = std::string(kCopyEntry) + "|" + kSaveEntry + "|" + kPrintEntry + "|" + kCancelEntry + "|" +
                kContinueEntry;
    else
      entries = std::string(kCopyEntry) + "|" + kSaveEntry + "|" + kCancelEntry + "|" + kContinueEntry;
    choice = platform::PopupMenu(entries);
    menuShown = true;
    mouseButton = 0;
    int k = 0;
    // The choice is turned into its text because its number depends on the menu: 3 is
    // "continue..." for a listing, printing for a graphic on white, and cancel for another
    // graphic. A choice of 0 matches no entry and leaves the text empty.
    SplitText(entries, '|', [&](const std::string& e) {
      if (++k == choice) chosen = e;
    });
  }
  if (lastKey == " " || lastKey == Chr(27) || lastKey == Chr(13) || lastKey == "P") {
    doneFlag = true;  // nothing to export: the pause ends
    return;
  }
  if (chosen == kPrintEntry || (lastKey == "W" && graphicFlag && whiteBackgroundFlag)) {
    PrintWhiteWheel();
  } else if (chosen == kSaveEntry || (lastKey == "S" && graphicFlag)) {
    SaveWindowAsBitmap();
  } else if (chosen == kCopyEntry || (lastKey == "C")) {
    ClearClipboard();
    if (!graphicFlag) {
      SetClipboardFormat(1);
      CopyTextToClipboard(textBuffer, static_cast<long>(textBuffer.size()));
    } else {
      platform::ClipboardSetWindowPicture();
    }
  }
  bool done = false;
  // After an export chosen in the menu both flags end up false, so the pause goes on and another
  // export can follow. Without a menu cancelFlag keeps its value.
  if (menuShown) {
    cancelFlag = chosen == kCancelEntry;
    done = chosen == kContinueEntry;
  }
  lastKey.clear();
  doneFlag = done;
}

void SetClipboardFormat(std::int32_t format) { clipboardFormat = format; }

void ClearClipboard() {
  if (!platform::ClipboardClear())
    platform::MessageBox("Clipboard Error.\rGetLastError returned: 1", "OK", 1);
}

void CopyTextToClipboard(const std::string& text, long length) {
  // ShowExportMenu has already cleared the clipboard by this point, so an empty text brings the
  // message and puts nothing in its place.
  if (length <= 0) {
    platform::MessageBox("No Text Len in Param a", "OK", 1);
    return;
  }
  if (!platform::ClipboardSetText(Left(text, length)))
    platform::MessageBox("Clipboard Error.\rGetLastError returned: 1", "OK", 1);
}

void cmdEsc_Click() {
  cancelFlag = true;
  doneFlag = false;
}

void cmdPasa_Click() {
  cancelFlag = false;
  doneFlag = true;
}

// doneFlag is not touched here, so saving the list does not by itself end the pause.
void cmdSave_Click() {
  cancelFlag = false;
  WriteListToFile();
}

void cmdOptions_Click() { ShowExportMenu(true); }

void rtb_KeyPress(int key) {
  if (key == 13) {
    cancelFlag = false;
    doneFlag = true;
  } else if (key == 27) {
    cancelFlag = true;
    controls.cmdStop.SetVisible(false);
  }
}

// Enter and Esc act as in the other text box. A blank asks first, and only ABORT, the first
// button, sets abortFlag.
void tb_KeyPress(int key) {
  rtb_KeyPress(key);
  if (key == 32) {
    lastAnswer = platform::MessageBox("", "ABORT| CONTINUE", 1);
    if (lastAnswer == 1) abortFlag = true;
  }
}

void cmdStop_Click() { tb_KeyPress(32); }

void BindEndOfOutputEvents() {
  using platform::Bind;
  Bind("cmdEsc", EventKind::Click, [](const Event&) { cmdEsc_Click(); });
  // cmdQuit is the Cancel button of the dialogs, which BindDialogEvents binds too; both handlers
  // set the same flag values.
  Bind("cmdQuit", EventKind::Click, [](const Event&) { cmdEsc_Click(); });
  Bind("cmdPasa", EventKind::Click, [](const Event&) { cmdPasa_Click(); });
  Bind("cmdSave", EventKind::Click, [](const Event&) { cmdSave_Click(); });
  Bind("cmdOptions", EventKind::Click, [](const Event&) { cmdOptions_Click(); });
  Bind("cmdStop", EventKind::Click, [](const Event&) { cmdStop_Click(); });
  Bind("tb", EventKind::KeyPress, [](const Event& e) { tb_KeyPress(e.keyCode); });
  Bind("rtb", EventKind::KeyPress, [](const Event& e) { rtb_KeyPress(e.keyCode); });
}

}  // namespace tavix
