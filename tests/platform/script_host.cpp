// A small program for the script tests: a main window with a menu and a dialog form, run under
// a script. It writes what it receives to the script log, so that the tests can compare lines.
//   platform_script_host dialog          the dialog, a message box, a list, the menu
//   platform_script_host keys            every key event of a field, logged
//   platform_script_host menu T I        menu title state T, item state I; logs choices
//   platform_script_host closing         a form closed on a key-down drops the rest of that key
//   platform_script_host print           three documents printed after the print dialog
//   platform_script_host pointer         the pointer polled, then moves, calendar days, keys
//   platform_script_host readout         the pointer polled until the right button, with the
//                                        window's key and close handlers bound
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"

using namespace platform;

namespace {

void LogKey(const Event& e) {
  if (e.kind == EventKind::KeyDown)
    ScriptLog("keydown " + e.control + " " + std::to_string(e.keyCode) + " " +
              std::to_string(e.scanCode) + (e.synthesised ? " synthesised" : ""));
  else if (e.kind == EventKind::KeyPress)
    ScriptLog("keypress " + e.control + " " + std::to_string(e.keyCode));
}

struct Dialog {
  Control form, field, ok, cancel, check;
};

Dialog OpenDialog() {
  Dialog d;
  d.form = CreateForm("dlg", "", 40, 40, 240, 220);
  d.field = AddControl(d.form, ControlKind::RichTextBox, "textf", 10, 40, 220, 26);
  d.field.SetFont("terminal", 14);
  d.field.SetAlignment(kAlignCentre);
  d.field.SetText("12 05 1980");
  d.check = AddControl(d.form, ControlKind::CheckBox, "chk", 10, 80, 200, 24);
  d.check.SetCaption("with time");
  d.ok = AddControl(d.form, ControlKind::Button, "cmdOK", 10, 180, 100, 26);
  d.ok.SetCaption("OK");
  d.ok.SetDefault(true);
  d.cancel = AddControl(d.form, ControlKind::Button, "cmdQuit", 130, 180, 100, 26);
  d.cancel.SetCaption("Cancel");
  d.cancel.SetCancel(true);
  d.field.SetFocus();
  SendKeyStroke(kKeyInsert);
  SendKeyStroke(kKeyHome);
  return d;
}

// Waits on the dialog until OK or Cancel; logs the outcome.
void RunDialog(Dialog& d) {
  for (;;) {
    Event e = WaitForEvent();
    LogKey(e);
    if (e.kind == EventKind::Click && e.control == "cmdOK") {
      ScriptLog("ok " + d.field.Text() + " chk " + std::to_string(d.check.Value()) +
                " overwrite " + std::to_string(d.field.OverwriteMode()));
      break;
    }
    if (e.kind == EventKind::Click && e.control == "cmdQuit") {
      ScriptLog("cancel");
      break;
    }
  }
  d.form.Close();
}

[[noreturn]] void WaitForQuit() {
  for (;;) {
    Event e = WaitForEvent();
    if (e.kind == EventKind::MenuChoice) ScriptLog("menu " + std::to_string(e.menuEntry));
    if (e.kind == EventKind::Close && e.control == "Win_1") Exit(0);
  }
}

void Dialogs() {
  Dialog d = OpenDialog();
  RunDialog(d);
  d = OpenDialog();
  RunDialog(d);
  ScriptLog("box " + std::to_string(MessageBox("Save it?||now", "  &Yes  |  &No  ", 1)));

  Control lf = CreateForm("lists", "", 40, 40, 300, 200);
  Control list = AddControl(lf, ControlKind::ListView, "lst", 0, 0, 300, 200);
  list.AddColumn("name", 1500, kAlignLeft);
  list.AddColumn("value", 1500, kAlignRight);
  list.AddRow({"Mars", "3"});
  list.AddRow({"Sun", "1"});
  list.AddRow({"Moon", "2"});
  list.SortByColumn(2);
  for (;;) {
    Event e = WaitForEvent();
    if (e.kind == EventKind::DblClick && e.control == "lst") {
      ScriptLog("picked " + list.Row(list.SelectedRow()).at(0));
      break;
    }
  }
  lf.Close();
}

void Keys() {
  Control form = CreateForm("keys", "", 40, 40, 240, 120);
  Control field = AddControl(form, ControlKind::RichTextBox, "textf", 10, 10, 220, 26);
  Control second = AddControl(form, ControlKind::TextBox, "second", 10, 50, 220, 26);
  field.SetFocus();
  for (;;) {
    Event e = WaitForEvent();
    LogKey(e);
    if (e.kind == EventKind::Close && e.control == "Win_1") {
      ScriptLog("text " + field.Text());
      ScriptLog("second " + second.Text());
      Exit(0);
    }
  }
}

void Closing() {
  Control form = CreateForm("gone", "", 40, 40, 240, 120);
  Control field = AddControl(form, ControlKind::TextBox, "textf", 10, 10, 220, 26);
  field.SetFocus();
  for (;;) {
    Event e = WaitForEvent();
    LogKey(e);
    if (e.kind == EventKind::KeyDown && e.control == "textf" && form.Valid()) {
      form.Close();
      ScriptLog("closed");
    }
    if (e.kind == EventKind::Close && e.control == "Win_1") Exit(0);
  }
}

void Print() {
  ScriptLog(std::string("dialog ") + (PrinterDialog(false) ? "1" : "0"));
  for (int doc = 0; doc < 3; ++doc) {
    PrinterSetFont("fixedsys", 10);
    PrinterPrint("document " + std::to_string(doc + 1));
    PrinterNewLine();
    PrinterTab(10);
    PrinterPrint("12\xB0" "30'");
    PrinterNewPage();
    std::string reason;
    PrinterEndDoc(reason);
  }
}

// As the graphics that follow the mouse do: poll the pointer until a button is pressed, then
// wait for events and log pointer moves, days picked in a calendar and the window's keys.
void Pointer() {
  int lastX = -1, lastY = -1;
  for (;;) {
    const int b = MouseButtons();
    int x, y;
    MousePosition(x, y);
    if (x != lastX || y != lastY) ScriptLog("polled " + std::to_string(x) + " " + std::to_string(y));
    lastX = x;
    lastY = y;
    if (b) {
      ScriptLog("pressed " + std::to_string(b));
      break;
    }
  }
  Control cal = AddControl(MainWindow(), ControlKind::Calendar, "cal", 300, 10, 260, 190);
  cal.SetDate(2000, 1, 1);
  for (;;) {
    Event e = WaitForEvent();
    if (e.kind == EventKind::MouseMove) {
      int x, y;
      MousePosition(x, y);
      ScriptLog("moved " + std::to_string(x) + " " + std::to_string(y));
    } else if (e.kind == EventKind::Click && e.control == "cal") {
      int y, m, d;
      cal.GetDate(y, m, d);
      ScriptLog("date " + std::to_string(d) + " " + std::to_string(m) + " " + std::to_string(y));
    } else if (e.kind == EventKind::KeyPress && e.control == "Win_1") {
      ScriptLog("keypress " + std::to_string(e.keyCode));
    } else if (e.kind == EventKind::Close && e.control == "Win_1") {
      Exit(0);
    }
  }
}

// As the read-outs under the pointer do: poll until the right button is pressed, while the main
// window's handlers take its keys and its close box.
void Readout() {
  Bind("Win_1", EventKind::KeyPress,
       [](const Event& e) { ScriptLog("handled keypress " + std::to_string(e.keyCode)); });
  Bind("Win_1", EventKind::Close, [](const Event&) {
    ScriptLog("window closed");
    Exit(0);
  });
  while ((MouseButtons() & 2) == 0) {
  }
  ScriptLog("pressed 2");
}

}  // namespace

int main(int argc, char** argv) {
  if (!Initialise(argc, argv)) return 4;
  std::string scenario = argc > 1 ? argv[1] : "dialog";
  Control win = CreateMainWindow("Win_1", "script host");
  win.Move(0, 0, 600, 500);
  // Entries: 1 title, 2 "Open", 3 "Gray", 4 end, 5 title, 6 "Copy", 7 end.
  InstallMenuBar({"&File", "Open", "Gray", "", "&Edit", "Copy", ""});
  // Command n is entry n - 8: commands 10, 11 and 14 are "Open", "Gray" and "Copy".
  SetMenuCommandResolver([](int command) { return command - 8; });
  SetMenuEntryState(3, 1);
  SetWindowTextProvider([] { return std::string("line one\r\nline two \xB0\r\n"); });
  if (scenario == "dialog") {
    Dialogs();
  } else if (scenario == "keys") {
    Keys();
  } else if (scenario == "closing") {
    Closing();
  } else if (scenario == "print") {
    Print();
  } else if (scenario == "pointer") {
    Pointer();
  } else if (scenario == "readout") {
    Readout();
  } else if (scenario == "menu" && argc > 3) {
    SetMenuEntryState(5, std::atoi(argv[2]));
    SetMenuEntryState(6, std::atoi(argv[3]));
  }
  WaitForQuit();
}
