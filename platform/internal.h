// Shared state and helpers of the desktop layer (Qt side). Only the platform's own files include
// this header.
#pragma once

#include <QtPrintSupport/QPrinter>
#include <QPdfWriter>
#include <QtWidgets>

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/internal_x11.h"
#include "platform/platform.h"

namespace platform::detail {

// ---------------------------------------------------------------------------------------------
// Fonts and text

enum class TextCode { Ansi, Oem, Glyph };

struct FontChoice {
  std::string name;
  double size = 0;
  bool bold = false;
  bool italic = false;
};

struct ResolvedFont {
  QFont font;
  TextCode code = TextCode::Ansi;
  bool cells = false;  // "terminal": every character in its own cell
  int cellWidth = 0;
  int cellHeight = 0;
};

ResolvedFont ResolveFont(const FontChoice& choice);
// The code page a font of that name shows (ResolveFont's code, without resolving the font).
TextCode FontCode(const std::string& name);
// Cell size of the listing font at a size in points.
void TerminalCell(double size, int& width, int& height);
// The 8-bit program text as shown in a font of that code page.
QString ToDisplay(const std::string& text, TextCode code);
// Shown text back into the program's code page: the inverse of ToDisplay for the OEM code page,
// Windows-1252 otherwise ("?" where there is no code).
std::string FromDisplay(const QString& text, TextCode code = TextCode::Ansi);
std::string ToUtf8(const std::string& programText);
QColor ColourOf(std::int32_t bgr);
std::int32_t BgrOf(QRgb rgb);
// File-system path from the program's path bytes, and back.
QString PathOf(const std::string& path);
std::string PathBytes(const QString& path);

// Draws an 8-bit text with a resolved font at (x, y) = top left; returns the width drawn.
int PaintText(QPainter& p, int x, int y, const std::string& text, const ResolvedFont& f);
int MeasureText(const std::string& text, const ResolvedFont& f);
int FontHeight(const ResolvedFont& f);

// ---------------------------------------------------------------------------------------------
// Controls

struct ControlRec {
  int id = 0;
  std::string name;
  int index = 0;
  ControlKind kind = ControlKind::Form;
  int formId = 0;             // the form the control sits on (a form: its own id)
  bool isMain = false;
  bool own = false;           // a form of the layer itself (message box, file selector, ...)
  // Forms: the top-level window. Null while the control is deferred: Widget() makes it.
  QWidget* widget = nullptr;
  // A control of the main window made hidden has no widget until it is first shown or used
  // beyond what the record holds; until then it is hidden and empty, and the record keeps its
  // place, colours, font, caption, columns and modes.
  bool deferred = false;
  QRect geometry;                                           // while deferred: the place and size
  std::vector<std::pair<std::string, int>> pendingColumns;  // while deferred: header, twips
  bool alignmentSet = false;
  std::string caption;        // program text of captions and labels
  std::string toolTip;
  FontChoice font;
  bool hasFont = false;
  TextCode code = TextCode::Ansi;
  bool multiLine = false;
  bool scrolling = false;
  bool readOnly = false;
  bool overwrite = false;     // own flag of single-line fields
  bool fixedColumns = false;  // a field read at fixed columns of a template
  bool isDefault = false;
  bool isCancel = false;
  bool visible = true;
  bool enabled = true;
  bool hasFore = false, hasBack = false;
  std::int32_t fore = 0, back = 0;
  Alignment alignment = kAlignLeft;
  int minimum = 0;
  int maximum = 100;
  bool programmatic = false;  // a text change made by the program, not by typing
  bool gridLines = false;
  std::vector<Alignment> columnAlignments;
  std::vector<std::vector<std::string>> rows;  // list rows in the shown order
  std::vector<int> children;                   // forms: controls in creation order
};

struct Queued {
  Event event;
  int controlId = 0;  // 0: the event names a form
  int formId = 0;
  int stroke = 0;     // a synthesised key stroke, addressed when it is handled
  bool scriptMouse = false;
};

class SurfaceWidget;
class MainWindowWidget;

struct MenuEntry {
  enum Type { Title, Item, Separator, End } type = Item;
  int title = 0;  // entry number of the menu title of an item
  int state = 0;
  QMenu* menu = nullptr;
  // Items and separators: made when their menu is first shown (a title: `filled` then).
  QAction* action = nullptr;
  std::string text;  // items: the caption
  bool filled = false;
};

// The PDF file of the printer stand-in, written through a buffer of its own so that the first
// failure of a write to the system is kept with its error number; after it nothing more is
// written.
class PdfFile : public QIODevice {
 public:
  explicit PdfFile(int fd);
  ~PdfFile() override;
  // Hands what is buffered to the system; false when that or an earlier write failed.
  bool Hand();
  // Hands the rest to the system, to the disk, and closes the file; false when a step failed.
  bool Finish();
  int Error() const { return error_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override;

 private:
  int fd_;
  int error_ = 0;
  QByteArray buffer_;
};

struct PrinterState {
  bool chosen = false;
  bool toPdf = false;
  std::string printerName;
  std::string pdfPath;
  int documents = 0;  // documents begun since the dialog
  // The document's device: the printer, or the PDF writer on its file.
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<PdfFile> pdfFile;
  std::unique_ptr<QPdfWriter> pdfWriter;
  QPagedPaintDevice* device = nullptr;
  std::unique_ptr<QPainter> painter;
  // The current document failed (it could not begin, or a page could not be written): nothing
  // more goes into it until its end.
  bool failed = false;
  std::string failure;      // why the current or last document failed; empty while it holds
  std::string printedLine;  // the text of the line being printed, for the script log
  bool pageEnded = false;
  double x = 0, y = 0, lineHeight = 0;
  FontChoice fontChoice;
  std::string currentPath;
};

struct State {
  QApplication* app = nullptr;
  int nextId = 1;
  std::map<int, std::unique_ptr<ControlRec>> controls;
  std::unordered_map<const QWidget*, int> widgetIds;
  std::vector<int> formOrder;  // open forms, oldest first (not the main window)
  int mainId = 0;
  MainWindowWidget* main = nullptr;
  SurfaceWidget* surface = nullptr;

  std::deque<Queued> queue;
  int lastFormId = 0;  // the form of the event last taken from the queue
  std::map<std::pair<std::string, EventKind>, Handler> handlers;
  QWidget* scriptKeyTarget = nullptr;

  // Menu bar
  std::vector<MenuEntry> menu;  // 1-based: menu[0] unused
  std::function<int(int)> menuResolver;

  // Mouse state over the main window
  int mouseX = 0, mouseY = 0;
  int buttonsDown = 0;
  int buttonsLatched = 0;

  // Drawing surface: the picture at the largest size the window has had, so that a window made
  // smaller and then larger again shows all of it; `shown` is the part the window has now.
  QImage image;
  QSize shown;
  std::int32_t clearColour = 0;
  std::int32_t drawColour = 0xFFFFFF;
  std::int32_t textBack = 0;
  bool textOpaque = false;
  int drawWidth = 1;
  int drawStyle = 0;
  int fillStyle = 1;
  std::int32_t fillColour = 0;
  int drawMode = kCopyPenMode;
  bool clipOn = false;
  QRect clip;
  FontChoice surfaceFont{"terminal", 14};
  // The surface font resolved when text is first drawn or measured in it (SurfaceFont()).
  ResolvedFont surfaceResolved;
  bool surfaceResolvedStale = true;
  std::map<int, QImage> pictures;
  std::function<void(const DrawCall&)> recorder;
  int nextPicture = 1;

  std::function<std::string()> windowTextProvider;
  PrinterState printer;
  std::mt19937_64 random;

  // Script
  bool scriptActive = false;
  std::vector<std::string> scriptLines;
  std::size_t scriptPos = 0;
  std::FILE* log = nullptr;

  // Keyboard repeat
  bool repeatSaved = false;
  unsigned int savedDelay = 0, savedInterval = 0;
};

State& S();
bool Ready();  // Initialise has run

ControlRec* Rec(int id);
// The control's widget, made now when the control was deferred (null without a record).
QWidget* Widget(ControlRec* r);
ControlRec* RecOfWidget(const QWidget* w);  // the control or form a widget belongs to
ControlRec* FormOf(const ControlRec* r);
bool FormOpen(int formId);
void RegisterWidget(ControlRec* r, QWidget* w);
// The control of the form that has the keyboard focus (nullptr: none).
ControlRec* FocusedControl(ControlRec* form);
ControlRec* ActiveFormRec();
ControlRec* FindOnForm(ControlRec* form, const std::string& name, int index);
// A form owned by the main window; `own` forms are the layer's, whose events reach no handler.
ControlRec* MakeForm(const std::string& name, const std::string& caption, int x, int y, int width,
                     int height, bool popup, bool own);
// The form's default or cancel button, when shown and enabled.
ControlRec* FormButton(ControlRec* form, bool cancel);
bool ShownAndEnabled(const ControlRec* r);
bool IsTextField(const ControlRec* r);
bool IsSingleLineField(const ControlRec* r);

// Events
void Push(const Event& e, const ControlRec* target, bool scriptMouse = false);
void PushFor(EventKind kind, const ControlRec* target);
Event EventFor(EventKind kind, const ControlRec* target);
// A key press on one of our widgets; true when the key is consumed here.
bool HandleKeyPress(QWidget* receiver, QKeyEvent* e);
int VirtualKeyOfQt(int qtKey, const QString& text, int& shiftExtra);
int QtKeyOfVirtual(int vk);
// A key stroke applied to the focused control; `synthesised` when the program sent it.
void ApplyStroke(int vk, ControlRec* target, bool synthesised);
void PumpQt();

// Text field helpers
// The code page a text field shows its text in and returns it from.
TextCode FieldCode(const ControlRec* r);
std::string FieldText(const ControlRec* r);
// The field's text as shown, in UTF-8.
std::string FieldUtf8(const ControlRec* r);
void InsertTyped(ControlRec* r, const QString& text);
void ToggleOverwrite(ControlRec* r);
void SetOverwrite(ControlRec* r, bool on);
void CaretToFirstColumn(ControlRec* r);
void MoveCaret(ControlRec* r, int vk);
// The program's text set into a field or appended to it (in `format`, or the field's own).
void SetFieldText(ControlRec* r, const std::string& text);
void AppendField(ControlRec* r, const std::string& text, const QTextCharFormat* format);
// A scrolling multi-line box shows its last line.
void ShowLastLine(ControlRec* r);

// List views
QTreeWidget* MakeListView(QWidget* parent);
void SortList(ControlRec* r, int column);
std::string ListText(const ControlRec* r);  // rows joined, as the script saves them

// Surface
// An image whose memory is made resident in one step, in huge pages where it is large enough
// (AllocateResident), not one page fault at a time as it is first drawn on; its pixels zero.
// Null for an empty size.
QImage ResidentImage(QSize size, QImage::Format format);
void EnsureSurfaceSize();
QImage SurfaceImage();
QImage WindowImage(bool withForms);
QImage ActiveWindowPicture();
void MenuChosen(int entry);
bool MenuEntryChoosable(int entry);

// Script and log
void Log(const std::string& utf8Line);
void LoadScript();
void ApplyNextAction();
[[noreturn]] void ScriptFail(const std::string& why);
bool WriteBytesFile(const std::string& path, const QByteArray& bytes);
void NoteWritten(const std::string& path);

// Dialog forms of the layer: the message box and pop-up menu that the script answers.
struct OpenBox {
  int formId = 0;
  std::vector<int> buttons;  // control ids, 1-based order
  bool popup = false;
};
std::vector<OpenBox>& OpenBoxes();

// Keyboard repeat on X11 (keyboard_x11.cpp)
void* X11Display();

}  // namespace platform::detail
