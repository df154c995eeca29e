// The pause at the end of every listing and graphic, with its export menu; the handlers of the
// pause buttons and the text boxes; the clipboard helpers.
#pragma once

#include <cstdint>
#include <string>

namespace tavix {

void EndListing();
// The progress of a running search and its stop requests, between its evaluations: the progress
// bar shows day number t; every 50 ms Esc cancels, a blank asks whether to abort (as the stop
// button does), and the pending events are handled. StartSearchProgress starts the 50 ms anew.
void ShowSearchProgress(double t);
void StartSearchProgress();
// The key pending at a hit line of a running search: the space bar ends the pass (abortFlag)
// without the question, Esc the search (cancelFlag). ShowSearchProgress acts on both keys too, so
// that neither is taken and dropped by the other's test.
void TakeHitLineStopKey();
void WaitEndOfOutput();
void ShowExportMenu(bool force);
void CopyTextToClipboard(const std::string& text, long length);
void SetClipboardFormat(std::int32_t format);
void ClearClipboard();

void cmdEsc_Click();
void cmdPasa_Click();
void cmdSave_Click();
void cmdOptions_Click();
void cmdStop_Click();
void tb_KeyPress(int key);
void rtb_KeyPress(int key);

void BindEndOfOutputEvents();

}  // namespace tavix
