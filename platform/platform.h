// The desktop layer the program runs on: one main window with a menu bar and a drawing surface,
// forms built at run time with named controls, message boxes, the event wait, keyboard and mouse
// events, synthesised key strokes, fonts, bitmaps, the printer, the clipboard, the file selector,
// the pop-up menu, the desktop's opener, the clock and the keyboard repeat settings.
//
// Everything here speaks the program's own terms: 8-bit texts in Windows-1252 (the OEM listing
// font "terminal" shows them as code page 437), colours as blue-green-red integers (0x00BBGGRR),
// positions in pixels, key codes as virtual-key numbers with their keyboard scan codes.
// One thread: handlers run only inside WaitForEvent and ProcessPendingEvents.
//
// With the environment variable TAVIX_SCRIPT naming a script file, the events come from the
// script, one action at each wait, and everything that happens is logged to TAVIX_SCRIPT_LOG
// (the format is in the README).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// ---------------------------------------------------------------------------------------------
// Start and end

// Creates the application. Call once, first. Returns false when the window system is missing.
bool Initialise(int& argc, char** argv);
// Ends the program with the exit code (closes every window, restores the keyboard settings,
// writes the end of the script log). Does not return.
[[noreturn]] void Exit(int code);
// The folder of the program's own file, without a trailing separator.
std::string ExecutableDirectory();
// True while a script drives the program.
bool ScriptActive();
// One line added to the script log (nothing without a script).
void ScriptLog(const std::string& line);
// Sleeps, still processing pending events (Shutdown's pause).
void Pause(int milliseconds);
// The text the window shows when no text box, rich-text box or list page is visible (the
// program's text buffer); the script's "text FILE" saves it.
void SetWindowTextProvider(std::function<std::string()> provider);

// ---------------------------------------------------------------------------------------------
// Key codes (virtual keys) and scan codes of the keys the program tests

enum Key : int {
  kKeyBack = 8, kKeyTab = 9, kKeyReturn = 13, kKeyShift = 16, kKeyControl = 17, kKeyAlt = 18,
  kKeyEscape = 27, kKeySpace = 32, kKeyPageUp = 33, kKeyPageDown = 34, kKeyEnd = 35,
  kKeyHome = 36, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40,
  kKeySnapshot = 44, kKeyInsert = 45, kKeyDelete = 46,
  kKeyF1 = 112, kKeyF2, kKeyF3, kKeyF4, kKeyF5, kKeyF6, kKeyF7, kKeyF8, kKeyF9, kKeyF10,
  kKeyF11, kKeyF12
};
// Keyboard scan code (set 1) of a virtual key; 0 when it has none.
int ScanCodeOf(int virtualKey);

// ---------------------------------------------------------------------------------------------
// Events

enum class EventKind {
  None,
  KeyDown,      // keyCode = virtual key, scanCode, shift
  KeyUp,
  KeyPress,     // keyCode = character code (Windows-1252), after the KeyDown of a key with a character
  MouseDown,    // button 1 left, 2 right, 4 middle; shift; x, y in pixels of the control
  MouseUp,
  MouseMove,
  Click,
  DblClick,
  ColumnClick,  // list view: column 1-based
  MenuChoice,   // menuEntry: entry number of the chosen item in the installed menu definition
  Close,        // a form's close box, or the main window closed
  Change        // a text field's text changed by typing
};

struct Event {
  EventKind kind = EventKind::None;
  std::string control;  // name of the control or form ("Win_1", "cmdOK", "SV", "dlginfo")
  int index = 0;        // index inside a control array (SV(1..9)), 0 otherwise
  int keyCode = 0;
  int scanCode = 0;
  int shift = 0;        // 1 shift, 2 control, 4 alt
  int button = 0;
  double x = 0, y = 0;
  int column = 0;
  int menuEntry = 0;
  bool synthesised = false;
};

using Handler = std::function<void(const Event&)>;

// Binds a handler to the events of one kind of a control name (all indexes of a control array).
// Forms are controls too; the main window is "Win_1". A second binding replaces the first.
void Bind(const std::string& control, EventKind kind, Handler handler);

// Waits until one event has happened, runs its handler and returns it. Events with no handler
// are returned all the same. In a script each wait that finds nothing pending applies the next
// action; when the script is exhausted the program ends with a non-zero code.
Event WaitForEvent();
// Runs the handlers of every event already pending, without waiting.
void ProcessPendingEvents();
// The virtual key of a pending key-down of the main window, taken from the queue without waiting
// (the key's character goes with it); 0 when none is pending.
int TakePendingKey();

// A line typed on the main window's keyboard (not into a field), echoed with a caret at (x, y)
// of the drawing surface in the current surface font, pen colour and text background: printable
// characters up to maxLength, Back removes the last one, Enter ends the line. False when Esc
// ended it; `line` holds what was typed either way.
bool ReadTypedLine(int x, int y, int maxLength, std::string& line);

// A synthesised key stroke, queued for the focused control: Insert switches the focused text
// field to overwrite mode (and toggles it again on a second stroke), Home and Left move its
// caret, Tab moves the focus to the next control, Snapshot with Alt copies a picture of the active
// window to the clipboard. The stroke also reaches the queue as a KeyDown (synthesised = true).
void SendKeyStroke(int virtualKey);

// Mouse state of the main window, for the graphics that poll it.
void MousePosition(int& x, int& y);
// 1 left, 2 right, 4 middle, or-ed; a press since the last call counts even when the button is
// up again. In a script a call that finds nothing pending is a wait: it applies the next action.
int MouseButtons();
void SetPointerShape(int shape);  // 0 default, 2 cross, 11 hourglass

// ---------------------------------------------------------------------------------------------
// Windows and controls

enum class ControlKind {
  Form, Button, Label, TextBox, RichTextBox, CheckBox, OptionButton, ListView, ProgressBar,
  Calendar
};

enum Alignment { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2 };

// A handle to a form or a control. Copyable; a handle whose control is gone is not Valid, and
// every call on it does nothing and returns an empty value.
class Control {
 public:
  Control() = default;
  bool Valid() const;
  int Id() const { return id_; }
  std::string Name() const;
  int Index() const;
  ControlKind Kind() const;

  void SetVisible(bool on);
  bool Visible() const;
  void SetEnabled(bool on);
  bool Enabled() const;
  // Position and size in pixels, inside the owner's client area (forms: on the screen).
  void Move(int x, int y, int width, int height);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  // Client area of a form (the drawing area of the main window, below the menu bar).
  int ClientWidth() const;
  int ClientHeight() const;

  void SetCaption(const std::string& text);  // buttons, labels, check and option boxes, forms
  std::string Caption() const;
  void SetText(const std::string& text);     // text boxes and rich-text boxes
  std::string Text() const;
  // The text as shown, in UTF-8: also the characters that the program's code page has no code
  // for (Text gives "?" for them).
  std::string TextUtf8() const;
  void AppendText(const std::string& text);
  // Rich-text box: appends text in a colour.
  void AppendColouredText(const std::string& text, std::int32_t bgr);
  // A field read at fixed columns of a template: whenever it takes the focus from the keyboard
  // or the program, or gets a new text, the caret stands on its first column in overwrite mode,
  // and the Insert, Home and Left strokes the program sends keep it there.
  void SetFixedColumns(bool on);
  void SetOverwriteMode(bool on);
  bool OverwriteMode() const;
  void SetCaret(int position);  // 0-based
  // Text fields: the whole text selected, so that what is typed next replaces it.
  void SelectAll();
  int Caret() const;
  void SetMultiLine(bool on);
  void SetScrolling(bool on);   // vertical scroll bar of a multi-line box, shown when needed
  bool Scrolling() const;
  int LineCount() const;        // the lines of a multi-line box's text
  int FirstVisibleLine() const;  // 0-based, the line at the top of a multi-line box's view
  void SetReadOnly(bool on);

  void SetForeColour(std::int32_t bgr);
  void SetBackColour(std::int32_t bgr);
  // Font by name ("terminal", "fixedsys", "verdana", "courier new", "tavix", "tavix32", ...).
  void SetFont(const std::string& name, double size, bool bold = false, bool italic = false);
  void SetAlignment(Alignment a);
  void SetToolTip(const std::string& text);
  void SetFocus();
  bool HasFocus() const;

  // Check boxes (0 or 1), option buttons (0 or 1; selecting one clears the others of its form),
  // progress bars (value within minimum..maximum, a value outside clamped to the nearer end).
  void SetValue(int value);
  int Value() const;
  // Option buttons: those of one group number on a form exclude each other, and only each other
  // (ungrouped option buttons form one group of their own).
  void SetOptionGroup(int group);
  void SetMaximum(int maximum);
  // Progress bars: the value of the empty bar (0 until set; a search shows its own range).
  void SetMinimum(int minimum);

  // Buttons: the default button takes Enter, the cancel button Esc, anywhere on its form.
  void SetDefault(bool on);
  void SetCancel(bool on);

  // List views (report view).
  void AddColumn(const std::string& header, int width, Alignment alignment);
  void ClearColumns();
  void ClearRows();
  void AddRow(const std::vector<std::string>& fields);
  int RowCount() const;
  std::vector<std::string> Row(int row) const;  // 1-based, in the list's present order
  void SortByColumn(int column);                // 1-based, ascending by the column's text
  int SelectedRow() const;                      // 1-based, 0 when none
  void SelectRow(int row);
  void SetGridLines(bool on);

  // Calendar: the shown date.
  void SetDate(int year, int month, int day);
  void GetDate(int& year, int& month, int& day) const;

  // Forms.
  void Close();  // destroys the form and its controls
  bool operator==(const Control& o) const { return id_ == o.id_; }

  explicit Control(int id) : id_(id) {}

 private:
  int id_ = 0;
};

// The main window: caption, size in pixels of the whole window (menu bar included), owner of the
// drawing surface. Closing it by its close box queues a Close event for "Win_1". It opens 800
// pixels wide and `height` high, so that a caller that knows its size shows it once at that size.
Control CreateMainWindow(const std::string& name, const std::string& caption, int height = 600);
Control MainWindow();
// A form of its own (dialogs, the about box, the glyph legend), owned by the main window,
// at a screen position in pixels; shown at once.
Control CreateForm(const std::string& name, const std::string& caption, int x, int y, int width,
                   int height);
// A control on a form (or on the main window), hidden until shown when `visible` is false.
// A control on a form takes the form's font as it is when the control is made.
Control AddControl(Control form, ControlKind kind, const std::string& name, int x, int y,
                   int width, int height, bool visible = true, int index = 0);
// The control of that name (and index) on any open form; an invalid handle when none.
Control FindControl(const std::string& name, int index = 0);
// The form that has the keyboard (the topmost open form, else the main window).
Control ActiveForm();

// Size of the screen in pixels.
int ScreenWidth();
int ScreenHeight();
// Repaints the main window now.
void RefreshMainWindow();

// ---------------------------------------------------------------------------------------------
// The menu bar of the main window

// Entries in menu order: a title, its items ("-" a separator line), an empty text closes the
// menu. Entry numbers are 1-based positions in this list.
void InstallMenuBar(const std::vector<std::string>& entries);
// 0 enabled, 1 grayed, 2 disabled (looks normal, cannot be chosen), 8 checked (and enabled).
void SetMenuEntryState(int entry, int state);
int MenuEntryState(int entry);
// The script's "menu N" names a command; the program tells the platform its entry number.
void SetMenuCommandResolver(std::function<int(int command)> resolver);

// ---------------------------------------------------------------------------------------------
// Alerts, input box, file selector, pop-up menu (each waits on its own, through WaitForEvent)

// Text lines separated by "|", button captions separated by "|"; returns the chosen button
// (1-based). Enter takes the default button; Esc the last button, or the only one, unless an
// escape answer of 0 or more is given, which Esc and the close box then return.
int MessageBox(const std::string& text, const std::string& buttons, int defaultButton,
               const std::string& title = "", int escapeAnswer = -1);
// Returns the typed text, or an empty text when cancelled.
std::string InputBox(const std::string& prompt, const std::string& title,
                     const std::string& defaultText);
// File selector: returns the chosen path, or an empty text when cancelled. `pattern` such as
// "*.txt"; `forSaving` asks for a new or existing name.
std::string SelectFile(const std::string& title, const std::string& defaultName,
                       const std::string& pattern, bool forSaving, const std::string& folder = "");
// Pop-up menu at the mouse position: entries separated by "|"; returns 1-based, 0 dismissed.
int PopupMenu(const std::string& entries);

// ---------------------------------------------------------------------------------------------
// The drawing surface of the main window (a persistent picture behind the window)

struct Picture {
  int id = 0;
  bool Valid() const { return id != 0; }
  int width = 0, height = 0;
};

void ClearSurface(std::int32_t backBgr);
void SetDrawColour(std::int32_t bgr);       // pen and text colour
std::int32_t DrawColour();
void SetTextBackColour(std::int32_t bgr);
void SetTextOpaque(bool opaque);            // opaque text background (else transparent)
void SetDrawWidth(int pixels);
// Pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 inside solid (drawn
// solid); any other code draws solid. A pen wider than one pixel draws solid whatever its style.
void SetDrawStyle(int style);
// Fill styles of the figures: 0 solid, 1 transparent, 2 horizontal lines, 3 vertical lines,
// 4 upward diagonal, 5 downward diagonal, 6 cross, 7 diagonal cross; any other code (the
// graphics use 8, 37, 38 and 41) fills solid.
void SetFillStyle(int style);
void SetFillColour(std::int32_t bgr);
// The raster operations of SetDrawMode, pen onto what is drawn: the modes the graphics use.
inline constexpr int kBlacknessMode = 1;  // black whatever the pen
inline constexpr int kNotCopyPenMode = 4; // the inverse of the pen
inline constexpr int kInvertMode = 6;     // the inverse of what is drawn
inline constexpr int kXorPenMode = 7;     // pen exclusive-or what is drawn
inline constexpr int kCopyPenMode = 13;   // the pen as it is
inline constexpr int kMergePenMode = 15;  // pen or what is drawn
void SetDrawMode(int mode);  // one of the raster operations 1..16 (kCopyPenMode and the others above)
void SetClip(int x1, int y1, int x2, int y2);
void ClearClip();
void SetSurfaceFont(const std::string& name, double size, bool bold = false, bool italic = false);
// Text width and height in pixels of the current surface font.
int TextWidth(const std::string& text);
int TextHeight();
void DrawText(int x, int y, const std::string& text);
void DrawLine(int x1, int y1, int x2, int y2);
void DrawBox(int x1, int y1, int x2, int y2, bool filled);
void DrawPixel(int x, int y, std::int32_t bgr);
std::int32_t PixelAt(int x, int y);
// Ellipse with centre and radii; arcs from start to end angle in degrees counter-clockwise from
// 3 o'clock (both 0 and 360 draw the whole figure); filled draws a filled figure.
void DrawEllipse(int cx, int cy, int rx, int ry, bool filled);
void DrawArc(int cx, int cy, int rx, int ry, double startDegrees, double endDegrees);
Picture LoadPicture(const std::string& path);
void DrawPicture(const Picture& picture, int x, int y);
// The window's picture as a bitmap file, written beside it and renamed over the old file; false
// with the reason (the system's words) when it could not be written, the old file then whole.
bool SaveSurfaceBitmap(const std::string& path, std::string& reason);
bool SaveWindowImage(const std::string& path);      // the whole window, menu bar included (PNG)

// One drawing call on the surface as the program made it, with the pen, fill, text and font
// state in force; for the tests that check what a graphic drew.
struct DrawCall {
  enum class Op { Clear, Text, Line, Box, Pixel, Ellipse, Arc, Picture };
  Op op = Op::Clear;
  // Text, Pixel and Picture at (x1, y1); Line and Box from (x1, y1) to (x2, y2); Ellipse and Arc
  // around (x1, y1) with the radii (x2, y2) and, for arcs, the start and end angles in degrees.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double start = 0, end = 0;
  bool filled = false;
  std::string text;
  std::int32_t colour = 0;      // pen and text colour (Pixel: the pixel's colour; Clear: the background)
  std::int32_t textBack = 0;
  bool opaque = false;
  std::int32_t fillColour = 0;
  int width = 1, style = 0, fillStyle = 1, mode = 13;
  std::string font;
  double fontSize = 0;
};
// Every later drawing call is handed to the recorder before it is drawn; an empty function
// stops the recording.
void SetDrawRecorder(std::function<void(const DrawCall&)> recorder);

// ---------------------------------------------------------------------------------------------
// Clipboard

bool ClipboardClear();
bool ClipboardSetText(const std::string& text);  // 8-bit text in the program's code page
std::string ClipboardText();
bool ClipboardSetWindowPicture();                 // the active window's picture

// ---------------------------------------------------------------------------------------------
// Printer. Without a printer the print dialog names a PDF file instead.

// The print dialog; true when the user confirmed a printer (or a PDF file).
bool PrinterDialog(bool allowPrintToFile);
void PrinterSetFont(const std::string& name, double size, bool bold = false, bool italic = false);
void PrinterPrint(const std::string& text);   // at the current print position
void PrinterNewLine();
void PrinterTab(int column);
void PrinterDrawPicture(const Picture& picture, int x, int y);
void PrinterDrawSurface(int x, int y);        // the main window's picture
void PrinterNewPage();
// Ends the printed document: false with the reason when it failed (it could not begin, a page
// could not be written, or its end); true without a document.
bool PrinterEndDoc(std::string& reason);
// False with the reason once the open document has failed; nothing more is printed into it
// until its end.
bool PrinterHolds(std::string& reason);
// What the failure alerts name: the PDF file of the open or last document, or the printer.
std::string PrinterTarget();
bool PrinterActive();                         // a printer (or a PDF file) has been chosen

// ---------------------------------------------------------------------------------------------
// Desktop services

// Opens a file, a web page or a "mailto:" address with the desktop's program; the value is passed
// as one argument, never through a command line.
bool OpenWithDesktop(const std::string& target);
// Opens a text file in the desktop's text editor.
bool OpenInTextEditor(const std::string& path);

// ---------------------------------------------------------------------------------------------
// Clock, chance, keyboard

struct DateTime {
  int year, month, day, hour, minute, second;
};
DateTime Now();
double SecondsSinceMidnight();
double Random();  // 0 <= r < 1
// Keyboard delay index (0 shortest) and repeat rate index (31 fastest); the previous settings
// come back at Exit.
void SetKeyboardRepeat(int delayIndex, int rateIndex);

// ---------------------------------------------------------------------------------------------
// The glyph fonts "tavix" and "tavix32"

// What a character code of the glyph fonts draws, as UTF-8: a sign or body symbol, an
// abbreviation of the body's name where the symbol font has no symbol, plain text for 32..126;
// empty for a code without a glyph. For the glyph legend.
std::string GlyphText(int code);

}  // namespace platform
