// The main window, its controls, its two layouts, the about box and the glyph legend.
#pragma once

#include <functional>

#include "platform/platform.h"

namespace tavix {

// The controls of the main window, created once by CreateMainControls.
struct MainControls {
  platform::Control win;
  platform::Control lv;
  platform::Control elements;
  platform::Control tb;
  platform::Control rtb;
  platform::Control pb;
  platform::Control cmdEsc;
  platform::Control cmdSave;
  platform::Control cmdPasa;
  platform::Control cmdOptions;
  platform::Control cmdStop;
  platform::Control cmdGlyph;
  platform::Control SV[10];  // SV(1..9)
};
extern MainControls controls;
extern platform::Picture backgroundPicture;

// The modal wait of every dialog and picker: one event at a time until doneFlag or cancelFlag is
// set or the form is closed. afterEvent, when given, runs after each event and may clear doneFlag
// to keep the form open.
void WaitOnForm(const platform::Control& form, const std::function<void()>& afterEvent = {});

// The window's text screen as each main-loop pass leaves it: the background colour, and on the
// extended screen the background picture; a listing that pages on the window starts each page on it.
void ClearTextScreen();

void CreateMainControls();
// The main window's whole height for the screen mode (extendedScreenFlag) and the display.
int MainWindowHeight();
void ApplyWindowSize();
void ToggleExtendedScreen();
void ShowAbout();
// Reads the client geometry into originX, originY, screenWidth, screenHeight and the centre.
void ReadClientGeometry();
// The nine list pages SV(1..9), hidden, each with its own columns.
void CreateResultLists();

void Win_1_KeyPress(int key);
void Win_1_MouseDown(int button, int shift, double x, double y);
void Win_1_MouseUp(int button, int shift, double x, double y);
void dlginfo_Click();
void dlginfo_KeyPress(int key);
void cmdGlyph_Click();

}  // namespace tavix
