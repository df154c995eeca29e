#include "interaction/name_dialog.h"

#include <string>

#include "common/basic.h"
#include "interaction/dialog_kit.h"
#include "output/main_window.h"
#include "output/state.h"
#include "platform/platform.h"
#include "readers/entry_fields.h"

namespace tavix {

using platform::Control;
using platform::ControlKind;

std::string EnterName() {
  if (databaseLoadedFlag) return chartName;
  doneFlag = false;
  cancelFlag = false;
  OpenDialogForm("", 3900, 345, 60, 1600);
  AddDialogButtons("OK", 77, 67, 100, 27, "", 0, 0, 0, 0);
  AddDialogLabel("guia1", "name of person or event:", 21, 17, 213, 13, 9);
  Control field = AddDialogControl(ControlKind::TextBox, "quien", 21, 30, 213, 20);
  field.SetFont("terminal", 14);
  field.SetBackColour(kWhite);
  field.SetForeColour(kBlack);
  field.SetText(chartName);
  // The focus starts on the button; the Tab stroke takes it into the field.
  cmdOK.SetFocus();
  platform::SendKeyStroke(platform::kKeyTab);
  platform::SendKeyStroke(platform::kKeyHome);
  // The close box accepts the name as well: the dialog has nothing to cancel.
  platform::Bind("dialog", platform::EventKind::Close,
                 [](const platform::Event&) { doneFlag = true; });
  // The text is read once, when the dialog is left, so that typing costs nothing per character.
  std::string text = chartName;
  for (;;) {
    WaitOnForm(dialogForm);
    if (!field.Valid()) break;
    // A character that the program's 8-bit text cannot hold would be stored as "?": refused.
    const int unstorable = FirstUnstorableCharacter(field.TextUtf8());
    if (unstorable == 0) {
      text = field.Text();
      break;
    }
    lastAnswer =
        platform::MessageBox("|THE NAME HOLDS A CHARACTER|THAT CANNOT BE STORED|(CHARACTER " +
                                 std::to_string(unstorable) + ")||PLEASE CHANGE IT",
                             Space(17) + "ENTER" + Space(17), 1);
    doneFlag = false;
    cancelFlag = false;
    field.SetFocus();
  }
  CloseDialogForm();
  return RemoveCarriageReturns(text);
}

}  // namespace tavix
