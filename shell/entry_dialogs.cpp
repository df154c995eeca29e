/*
 * Asks for the name of a chart in a small modal dialog and returns it without carriage returns. A
 * chart just loaded from the database keeps its name and no dialog opens.
 */
#include "shell/entry_dialogs.h"

#include "shell/dialog_kit.h"
#include "shell/state.h"

namespace tavix {

std::string EnterName() {
  if (databaseLoadedFlag) return chartName;
  doneFlag = false;
  cancelFlag = false;
  OpenDialogForm("", 3900, 345, 60, 1600);
  AddDialogButtons("OK", 77, 67, 100, 27, "", 0, 0, 0, 0);
  platform::Control guide = AddDialogControl(platform::ControlKind::Label, "guia1", 21, 17, 213, 13);
  guide.SetCaption("name of person or event:");
  guide.SetFont("verdana", 9);
  guide.SetAlignment(platform::kAlignCentre);
  platform::Control field = AddDialogControl(platform::ControlKind::TextBox, "quien", 21, 30, 213, 20);
  field.SetFont("terminal", 14);
  field.SetText(chartName);
  field.SetFocus();
  platform::SendKeyStroke(platform::kKeyTab);
  platform::SendKeyStroke(platform::kKeyHome);
  // The close box accepts the name as well: the dialog has nothing to cancel.
  platform::Bind("dialog", platform::EventKind::Close, [](const platform::Event&) { doneFlag = true; });
  std::string text = field.Text();
  while (!doneFlag && !cancelFlag && DialogOpen()) {
    platform::WaitForEvent();
    // Copied after each event while the field still exists, because the text is needed after the
    // dialog is gone. Both flags end the loop and both return this text; SaveChart takes an empty
    // one as giving up.
    if (field.Valid()) text = field.Text();
  }
  CloseDialogForm();
  return RemoveCarriageReturns(text);
}

}  // namespace tavix
