// The pause at the end of every listing and graphic, with its export menu; the handlers of the
// pause buttons and the text boxes; the clipboard helpers.
#pragma once

#include <cstdint>
#include <string>

namespace tavix {

void EndListing();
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
