/*
 * Builds the dialogs on one shared form and reports how they end through doneFlag and cancelFlag.
 * A caller opens the form first, because the controls are added to dialogForm, then adds its
 * controls, waits for one of the flags, reads the controls and closes the form. The click handlers
 * are bound to the names cmdOK and cmdQuit, which AddDialogButtons gives its buttons.
 */
#include "interaction/dialog_kit.h"

#include "common/basic.h"
#include "readers/entry_fields.h"
#include "output/main_window.h"
#include "output/state.h"

namespace tavix {

platform::Control dialogForm;
platform::Control cmdOK;
platform::Control cmdQuit;

namespace {
constexpr int kTwipsPerPixel = 15;
const std::int32_t kDialogGrey = kDarkGrey;
}  // namespace

void OpenDialogForm(const std::string& caption, int width, int top, int left, int height) {
  // A dialog that is still open is closed first, so that the old form is not left on screen
  // without a handle.
  if (dialogForm.Valid()) dialogForm.Close();
  // The division drops any remainder: a width of 3600 twips gives 240 pixels, a left of 60 gives
  // 4.
  dialogForm = platform::CreateForm("dialog", caption, left / kTwipsPerPixel, top / kTwipsPerPixel,
                                    width / kTwipsPerPixel, height / kTwipsPerPixel);
  dialogForm.SetBackColour(kDialogGrey);
  dialogForm.SetFont("terminal", 14);
  dialogForm.SetForeColour(kLightGrey);
  platform::SendKeyStroke(platform::kKeyInsert);
}

void CloseDialogForm() {
  if (dialogForm.Valid()) dialogForm.Close();
  // The handles are emptied so that DialogOpen answers false and no later code works on a control
  // of the closed form.
  dialogForm = platform::Control();
  cmdOK = platform::Control();
  cmdQuit = platform::Control();
  platform::RefreshMainWindow();
}

bool DialogOpen() { return dialogForm.Valid(); }

platform::Control AddDialogControl(platform::ControlKind kind, const std::string& name, int x, int y, int w, int h) {
  platform::Control c = platform::AddControl(dialogForm, kind, name, x, y, w, h);
  c.SetBackColour(kDialogGrey);
  c.SetForeColour(kLightGrey);
  return c;
}

platform::Control AddDialogLabel(const std::string& name, const std::string& caption, int x, int y, int w, int h,
                                 double size) {
  platform::Control c = AddDialogControl(platform::ControlKind::Label, name, x, y, w, h);
  c.SetCaption(caption);
  c.SetFont("verdana", size);
  c.SetAlignment(platform::kAlignCentre);
  return c;
}

platform::Control AddDialogField(const std::string& name, const std::string& text, int x, int y, int w, int h) {
  platform::Control c = AddDialogControl(platform::ControlKind::RichTextBox, name, x, y, w, h);
  c.SetFont("terminal", 14);
  c.SetBackColour(Rgb(255, 255, 255));
  c.SetForeColour(Rgb(0, 0, 0));
  c.SetAlignment(platform::kAlignCentre);
  c.SetText(text);
  c.SetFixedColumns(true);
  return c;
}

platform::Control AddTemplateLabel(const std::string& name, const std::string& pattern, const std::string& fieldText,
                                   int x, int y, int w, int h) {
  std::string caption = pattern;
  // A pattern of 8 characters above a text of 9 gets one blank on its right; without it the two
  // centred lines would stand half a column apart. A longer pattern stays as it is.
  if (caption.size() < fieldText.size()) caption.append(fieldText.size() - caption.size(), ' ');
  platform::Control c = AddDialogControl(platform::ControlKind::Label, name, x, y, w, h);
  c.SetCaption(caption);
  c.SetFont("terminal", 14);
  c.SetAlignment(platform::kAlignCentre);
  return c;
}

platform::Control AddDialogBox(platform::ControlKind kind, const std::string& name, const std::string& caption, int x,
                               int y, int w, int h, const std::string& font) {
  platform::Control c = AddDialogControl(kind, name, x, y, w, h);
  c.SetCaption(caption);
  c.SetFont(font, 7);
  return c;
}

void AddDialogButtons(const std::string& okCaption, int okX, int okY, int okW, int okH,
                      const std::string& quitCaption, int quitX, int quitY, int quitW, int quitH) {
  cmdOK = platform::AddControl(dialogForm, platform::ControlKind::Button, "cmdOK", okX, okY, okW, okH);
  cmdOK.SetCaption(okCaption);
  cmdOK.SetFont("verdana", 9);
  cmdOK.SetDefault(true);
  // Without a second button OK takes the cancel role as well, so the dialog ends through
  // cmdOK_Click either way.
  if (quitCaption.empty()) {
    cmdOK.SetCancel(true);
    return;
  }
  cmdQuit = platform::AddControl(dialogForm, platform::ControlKind::Button, "cmdQuit", quitX, quitY, quitW, quitH);
  cmdQuit.SetCaption(quitCaption);
  cmdQuit.SetFont("verdana", 9);
  cmdQuit.SetCancel(true);
}

// Reads workString, so the text of the field must have been put there beforehand.
int DigitAt(int weight, int column) { return FieldDigit(workString, weight, column); }

std::string RemoveCarriageReturns(const std::string& text) {
  // Each CR goes with the character after it (its LF), in one pass.
  std::string s;
  s.reserve(text.size());
  // "12\r\n" becomes "12". A CR at the very end just ends the loop, and an LF without a CR before
  // it is kept.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r')
      ++i;
    else
      s += text[i];
  }
  return s;
}

void ShowInputError() {
  // The reply overwrites lastAnswer, so a caller that needs an earlier answer must have taken it
  // by now.
  lastAnswer = platform::MessageBox(" your input is wrong!|  please try again...", Space(22) + "retry" + Space(22), 1);
}

int ChooseLimitingAspect(const std::string& bodyName) {
  // Buttons count from 1 in the order of their captions, so sextile comes back as 5 and CANCEL as
  // 7.
  lastAnswer = platform::MessageBox("|CHOOSE|LIMITING|ASPECT|FOR|" + bodyName + "||SELECTION|INCLUDES|ALL|OTHERS|ON TOP",
                                    "conjunction|opposition|square|trine|sextile|quincunx|CANCEL", 3);
  return lastAnswer;
}

// Both click handlers write both flags, so that exactly one is set afterwards whatever an earlier
// dialog left behind.
void cmdOK_Click() {
  doneFlag = true;
  cancelFlag = false;
}

void cmdQuit_Click() {
  cancelFlag = true;
  doneFlag = false;
}

void BindDialogEvents() {
  platform::Bind("cmdOK", platform::EventKind::Click, [](const platform::Event&) { cmdOK_Click(); });
  platform::Bind("cmdQuit", platform::EventKind::Click, [](const platform::Event&) { cmdQuit_Click(); });
}

}  // namespace tavix
