// The kit every dialog is built from: the dialog form, its OK and Cancel buttons, fixed-column
// reading of typed values, the input-error alert and the limiting-aspect question.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace tavix {

// The open dialog form and its shared controls.
extern platform::Control dialogForm;
extern platform::Control cmdOK;
extern platform::Control cmdQuit;

// Sizes are in twips (15 per pixel), the position from the left and top of the screen.
void OpenDialogForm(const std::string& caption, int width, int top, int left, int height);
void CloseDialogForm();
int DigitAt(int weight, int column);
std::string RemoveCarriageReturns(const std::string& text);
void ShowInputError();
int ChooseLimitingAspect(const std::string& bodyName);
void cmdOK_Click();
void cmdQuit_Click();
// A control on the dialog form, placed in pixels.
platform::Control AddDialogControl(platform::ControlKind kind, const std::string& name, int x, int y, int w,
                                   int h);
// A centred label in the dialog's small font.
platform::Control AddDialogLabel(const std::string& name, const std::string& caption, int x, int y, int w, int h,
                                 double size);
// A single-line entry field, centred, in the listing font, read at fixed columns: typing starts
// at its first column and overwrites the text it holds.
platform::Control AddDialogField(const std::string& name, const std::string& text, int x, int y, int w, int h);
// The template above a fixed-column field ("dd mm yyyy"), in the field's font and padded to the
// length of the field's text, so that both centred texts line up column by column.
platform::Control AddTemplateLabel(const std::string& name, const std::string& pattern, const std::string& fieldText,
                                   int x, int y, int w, int h);
// A check box or option button with a caption.
platform::Control AddDialogBox(platform::ControlKind kind, const std::string& name, const std::string& caption, int x,
                               int y, int w, int h, const std::string& font = "verdana");
// The OK and Cancel buttons of a dialog (Cancel omitted when its caption is empty).
void AddDialogButtons(const std::string& okCaption, int okX, int okY, int okW, int okH,
                      const std::string& quitCaption, int quitX, int quitY, int quitW, int quitH);
// True while the dialog form exists.
bool DialogOpen();
void BindDialogEvents();

}  // namespace tavix
