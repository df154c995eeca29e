// The script driver: with TAVIX_SCRIPT naming a file of actions, each wait that finds no event
// pending applies the next action, and TAVIX_SCRIPT_LOG records what happened.
#include <cstdlib>

#include "platform/internal.h"
#include "platform/widgets.h"

namespace platform {
namespace detail {
namespace {

// An all-blank string gives an empty one; without the npos case, substr would throw.
std::string LTrim(const std::string& s) {
  std::size_t i = s.find_first_not_of(" \t");
  return i == std::string::npos ? std::string() : s.substr(i);
}

// Accepts a decimal number only when it fills the whole string, so "12x" fails because the parse
// stops at the x. On failure `out` keeps its old value.
bool ParseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // The range also turns away numbers too large for a long, which strtol returns clamped to its
  // limits, and it makes the cast to int lossless.
  if (*end != '\0' || v < -1000000 || v > 1000000) return false;
  out = static_cast<int>(v);
  return true;
}

// Splits at runs of blanks and tabs; quotes have no meaning here, so a file name in a script
// action cannot hold a blank.
std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    // Trailing blanks leave i and j both at the end of the string, and this test keeps them from
    // adding an empty word.
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The form that a script action works on.
ControlRec* TargetForm() { return ActiveFormRec(); }

// While such a form is showing, Apply refuses menu actions.
bool OwnModalOpen() {
  for (int id : S().formOrder)
    if (ControlRec* f = Rec(id); f && f->own && f->widget && f->widget->isVisible()) return true;
  return false;
}

// Controls of a form from the bottom of its stacking order to the top.
std::vector<ControlRec*> Stacked(ControlRec* form) {
  std::vector<ControlRec*> out;
  if (!form) return out;
  // The main window's controls are children of the drawing surface, those of other forms are
  // children of the form's own widget.
  QWidget* parent = form->isMain ? static_cast<QWidget*>(S().surface) : form->widget;
  // Qt moves a raised widget to the end of its parent's child list, so this order is the stacking
  // order.
  for (QObject* o : parent->children()) {
    if (!o->isWidgetType()) continue;
    auto it = S().widgetIds.find(static_cast<QWidget*>(o));
    if (it == S().widgetIds.end()) continue;
    ControlRec* r = Rec(it->second);
    if (r && r->formId == form->id && r->kind != ControlKind::Form) out.push_back(r);
  }
  return out;
}

// The topmost shown control of the active form, else of the main window, that fits.
template <typename Pred>
ControlRec* TopShown(Pred pred) {
  std::vector<ControlRec*> forms{TargetForm()};
  // The main window is added only if it is not the active form already. The first entry may be
  // null, for which Stacked returns an empty list.
  if (Rec(S().mainId) && forms[0] != Rec(S().mainId)) forms.push_back(Rec(S().mainId));
  for (ControlRec* f : forms) {
    std::vector<ControlRec*> list = Stacked(f);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if ((*it)->widget && (*it)->widget->isVisible() && pred(*it)) return *it;
  }
  return nullptr;
}

// Turns a key name into a virtual key code and the text it would type, then delivers one key press
// directly to the target widget; no release follows.
void SendKey(const std::string& name) {
  int vk = 0;
  QString text;
  std::string low = LowerAscii(name);
  // The case of a single letter counts for the text only: "a" and "A" both give the code of 'A',
  // but type "a" and "A". Longer names are matched in any case.
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
    vk = name[0];
    text = QString(QChar(name[0]));
  } else if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
    vk = name[0] - 'a' + 'A';
    text = QString(QChar(name[0]));
  } else if (low == "esc") {
    vk = kKeyEscape;
    text = QString(QChar(27));
  } else if (low == "enter") {
    vk = kKeyReturn;
    text = QString(QChar('\r'));
  } else if (low == "space") {
    vk = kKeySpace;
    text = " ";
  } else if (low == "tab") {
    vk = kKeyTab;
    text = "\t";
  } else if (low == "back") {
    vk = kKeyBack;
    text = QString(QChar(8));
  } else if (low == "insert") {
    // From here on the keys type no character, so the text stays empty.
    vk = kKeyInsert;
  } else if (low == "home") {
    vk = kKeyHome;
  } else if (low == "left") {
    vk = kKeyLeft;
  } else if (low == "right") {
    vk = kKeyRight;
  } else if (low == "up") {
    vk = kKeyUp;
  } else if (low == "down") {
    vk = kKeyDown;
  } else if (low == "pageup") {
    vk = kKeyPageUp;
  } else if (low == "pagedown") {
    vk = kKeyPageDown;
  } else if (low == "end") {
    vk = kKeyEnd;
  } else if (low.size() >= 2 && low[0] == 'f') {
    int n = 0;
    // "f5" gives kKeyF1 + 4. "f13" or a word such as "foo" leaves vk at 0 and is reported below as
    // unknown; a lone "f" was already taken as a letter.
    if (ParseInt(low.substr(1), n) && n >= 1 && n <= 12) vk = kKeyF1 + n - 1;
  }
  if (vk == 0) ScriptFail("unknown key " + name);
  ControlRec* form = TargetForm();
  if (!form || !form->widget) ScriptFail("no window for key " + name);
  ControlRec* focused = FocusedControl(form);
  // The focused widget itself, which may be a part of a composite control.
  QWidget* target = focused ? form->widget->focusWidget()
                            : (form->isMain ? static_cast<QWidget*>(S().surface) : form->widget);
  QKeyEvent press(QEvent::KeyPress, QtKeyOfVirtual(vk), Qt::NoModifier, text);
  // Set only while the press is being delivered. sendEvent returns after the widget has handled
  // the event, so the event can live on the stack and the target can be cleared right after.
  S().scriptKeyTarget = target;
  QApplication::sendEvent(target, &press);
  S().scriptKeyTarget = nullptr;
}

// Puts the whole text into the focused field in one step and queues a single Change event, unlike
// TypeKeys, which sends a key press for each character.
void TypeText(const std::string& utf8) {
  ControlRec* form = TargetForm();
  ControlRec* field = FocusedControl(form);
  if (!IsTextField(field) || !ShownAndEnabled(field)) ScriptFail("no text field has the focus");
  if (field->readOnly) ScriptFail("the focused field " + field->name + " is read-only");
  InsertTyped(field, QString::fromUtf8(utf8.c_str()));
  PushFor(EventKind::Change, field);
}

// Splits "opt(2)" into the name "opt" and the index 2. Without a number between the brackets, as
// in "opt()" or "opt(a)", the whole string stays the name and the index is 0.
void ParseName(const std::string& given, std::string& name, int& index) {
  name = given;
  index = 0;
  std::size_t open = given.find('(');
  if (open != std::string::npos && given.back() == ')') {
    int i = 0;
    if (ParseInt(given.substr(open + 1, given.size() - open - 2), i)) {
      name = given.substr(0, open);
      index = i;
    }
  }
}

void Click(const std::string& given) {
  std::string name;
  int index;
  ParseName(given, name, index);
  ControlRec* r = FindOnForm(TargetForm(), name, index);
  // A control that is missing, hidden or disabled on the active form is looked for on the main
  // window before the action fails.
  if (!ShownAndEnabled(r)) r = FindOnForm(Rec(S().mainId), name, index);
  if (!ShownAndEnabled(r)) ScriptFail("no visible, enabled control " + given);
  switch (r->kind) {
    case ControlKind::CheckBox: {
      // The widget's state changes before the Click event is queued, so whoever handles the event
      // reads the new state.
      auto* b = static_cast<QCheckBox*>(r->widget);
      b->setChecked(!b->isChecked());
      break;
    }
    case ControlKind::OptionButton:
      static_cast<QRadioButton*>(r->widget)->setChecked(true);
      break;
    // These have no state to change; the event queued below is the whole click.
    case ControlKind::Button:
    case ControlKind::Label:
      break;
    default:
      r->widget->setFocus(Qt::MouseFocusReason);
      break;
  }
  PushFor(EventKind::Click, r);
}

// Presses a button of the most recently opened message box, counted from 1: "answer 2" clicks
// buttons[1].
void Answer(const std::string& arg) {
  auto& boxes = OpenBoxes();
  if (boxes.empty()) ScriptFail("no message box is open");
  int k = 0;
  const OpenBox& box = boxes.back();
  if (!ParseInt(arg, k) || k < 1 || k > static_cast<int>(box.buttons.size()))
    ScriptFail("answer " + arg + " is out of range");
  PushFor(EventKind::Click, Rec(box.buttons[static_cast<std::size_t>(k - 1)]));
}

void Select(const std::string& arg) {
  ControlRec* list = TopShown([](ControlRec* r) { return r->kind == ControlKind::ListView; });
  if (!list) ScriptFail("no list view is visible");
  int row = 0;
  if (!ParseInt(arg, row) || row < 1 || row > static_cast<int>(list->rows.size()))
    ScriptFail("row " + arg + " is out of range");
  // The row is selected before the double click is queued, because a handler may ask for the
  // selected row, as the print dialog does. Rows count from 1.
  Control(list->id).SelectRow(row);
  PushFor(EventKind::DblClick, list);
}

void Mouse(const std::vector<std::string>& w) {
  auto& s = S();
  int x = 0, y = 0, b = 0;
  // Exactly one button is taken per action, so a combined value such as 3 is refused.
  if (w.size() != 4 || !ParseInt(w[1], x) || !ParseInt(w[2], y) || !ParseInt(w[3], b) ||
      (b != 1 && b != 2 && b != 4))
    ScriptFail("mouse wants X Y BUTTON");
  if (!s.surface) ScriptFail("no main window");
  ControlRec* main = Rec(s.mainId);
  ControlRec* target = main;
  QPoint at(x, y);
  // A list view under the pointer takes the press, as it would from a real mouse.
  if (QWidget* child = s.surface->childAt(x, y)) {
    ControlRec* r = RecOfWidget(child);
    if (r && r->kind == ControlKind::ListView && r->formId == main->id) {
      target = r;
      // The list gets the position relative to its own corner, while the pointer position stored
      // below stays relative to the surface.
      at = r->widget->mapFrom(s.surface, QPoint(x, y));
    }
  }
  s.mouseX = x;
  s.mouseY = y;
  // The button is added to those latched before; nothing in this function clears it.
  s.buttonsLatched |= b;
  // Press and release are both queued, in this order, before the program handles either.
  for (EventKind k : {EventKind::MouseDown, EventKind::MouseUp}) {
    Event e = EventFor(k, target);
    e.button = b;
    e.x = at.x();
    e.y = at.y();
    Push(e, target, target == main);
  }
}

// Moves the pointer over the main window without a button, as the graphics that poll it see.
void MovePointer(const std::vector<std::string>& w) {
  auto& s = S();
  int x = 0, y = 0;
  if (w.size() != 3 || !ParseInt(w[1], x) || !ParseInt(w[2], y)) ScriptFail("move wants X Y");
  if (!s.surface) ScriptFail("no main window");
  // The stored position and the queued event carry the same point, so code that polls and code
  // that waits for events agree.
  s.mouseX = x;
  s.mouseY = y;
  Event e = EventFor(EventKind::MouseMove, Rec(s.mainId));
  e.x = x;
  e.y = y;
  Push(e, Rec(s.mainId), true);
}

// Picks a day in a calendar control, as clicking it does.
void PickDate(const std::vector<std::string>& w) {
  int day = 0, month = 0, year = 0;
  if (w.size() != 5 || !ParseInt(w[2], day) || !ParseInt(w[3], month) || !ParseInt(w[4], year))
    ScriptFail("date wants NAME DD MM YYYY");
  std::string name;
  int index;
  ParseName(w[1], name, index);
  ControlRec* r = FindOnForm(TargetForm(), name, index);
  if (!ShownAndEnabled(r)) r = FindOnForm(Rec(S().mainId), name, index);
  if (!ShownAndEnabled(r) || r->kind != ControlKind::Calendar)
    ScriptFail("no visible, enabled calendar " + w[1]);
  // QDate takes year, month, day, the reverse of the script's order. A date such as 31 2 2024
  // stops the script here, before the calendar is touched.
  if (!QDate(year, month, day).isValid()) ScriptFail("no such date " + w[2] + " " + w[3] + " " + w[4]);
  Control(r->id).SetDate(year, month, day);
  PushFor(EventKind::Click, r);
}

// Types a line character by character as key presses on the active window (not into a field):
// what a graphic that reads the keyboard receives.
void TypeKeys(const std::string& utf8) {
  ControlRec* form = TargetForm();
  if (!form || !form->widget) ScriptFail("no window for keys");
  QWidget* target = form->isMain ? static_cast<QWidget*>(S().surface) : form->widget;
  for (QChar ch : QString::fromUtf8(utf8.c_str())) {
    // Qt's codes for Latin letters are those of the capitals, so 'a' is sent with key 65 while its
    // text remains "a".
    int key = ch.isLetter() ? ch.toUpper().unicode() : ch.unicode();
    if (ch == ' ') key = Qt::Key_Space;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    S().scriptKeyTarget = target;
    QApplication::sendEvent(target, &press);
    S().scriptKeyTarget = nullptr;
  }
}

QString NormalisedLines(QString t) {
  // The pairs must go first; otherwise "\r\n" would end up as two line breaks.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace('\r', '\n');
  return t;
}

// Saves the topmost visible list or multi-line field, else the text that the window's provider
// supplies. With none of these an empty file is written.
void SaveText(const std::string& path) {
  ControlRec* r = TopShown([](ControlRec* c) {
    return c->kind == ControlKind::ListView || (IsTextField(c) && c->multiLine);
  });
  QByteArray bytes;
  if (r && r->kind == ControlKind::ListView) {
    bytes = QByteArray::fromStdString(ListText(r));
  } else if (r) {
    // A multi-line field may be either of two Qt editor classes that share no toPlainText, hence
    // the two casts.
    QString t;
    if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget)) t = pe->toPlainText();
    else if (auto* te = qobject_cast<QTextEdit*>(r->widget)) t = te->toPlainText();
    bytes = NormalisedLines(t).toUtf8();
  } else if (S().windowTextProvider) {
    bytes = NormalisedLines(QString::fromStdString(ToUtf8(S().windowTextProvider()))).toUtf8();
  }
  if (!WriteBytesFile(path, bytes)) ScriptFail("cannot write " + path);
}

// Carries out one script line. The line must hold at least one word, since w[0] is read unchecked;
// ApplyNextAction skips blank lines and strips leading blanks first.
void Apply(const std::string& line) {
  std::vector<std::string> w = Words(line);
  const std::string& verb = w[0];
  // A missing word reads as an empty string, which ParseInt rejects, so the numeric actions need
  // no separate count check.
  auto arg = [&](std::size_t i) { return i < w.size() ? w[i] : std::string(); };
  auto& s = S();
  if (verb == "menu") {
    int n = 0;
    if (!ParseInt(arg(1), n)) ScriptFail("menu wants a command number");
    // A resolver, if set, translates the script's number into a menu entry; otherwise the number
    // is the entry itself.
    int entry = s.menuResolver ? s.menuResolver(n) : n;
    if (OwnModalOpen() || !MenuEntryChoosable(entry))
      ScriptFail("menu command " + arg(1) + " is not enabled");
    Event e = EventFor(EventKind::MenuChoice, Rec(s.mainId));
    e.menuEntry = entry;
    Push(e, Rec(s.mainId));
  } else if (verb == "key") {
    if (w.size() != 2) ScriptFail("key wants one key name");
    SendKey(w[1]);
  } else if (verb == "type") {
    // The text is the rest of the line after one blank, kept as it is.
    std::size_t p = line.find("type") + 4;
    // p stands just past the verb, and one more character is skipped: "type  hi" with two blanks
    // types " hi", and "type" alone types nothing.
    TypeText(p < line.size() ? line.substr(p + 1) : std::string());
  } else if (verb == "click") {
    if (w.size() != 2) ScriptFail("click wants a control name");
    Click(w[1]);
  } else if (verb == "answer") {
    Answer(arg(1));
  } else if (verb == "select") {
    Select(arg(1));
  } else if (verb == "mouse") {
    Mouse(w);
  } else if (verb == "move") {
    MovePointer(w);
  } else if (verb == "resize") {
    // The main window dragged to a new size (menu bar included), its top left corner kept.
    int width = 0, height = 0;
    if (!ParseInt(arg(1), width) || !ParseInt(arg(2), height) || width < 1 || height < 1)
      ScriptFail("resize wants a width and a height");
    const QRect g = s.main->geometry();
    Control(s.mainId).Move(g.x(), g.y(), width, height);
  } else if (verb == "date") {
    PickDate(w);
  } else if (verb == "keys") {
    // The text is the rest of the line after one blank, kept as it is.
    std::size_t p = line.find("keys") + 4;
    TypeKeys(p < line.size() ? line.substr(p + 1) : std::string());
  } else if (verb == "shot") {
    if (w.size() != 2) ScriptFail("shot wants a file name");
    QImage img = WindowImage(true);
    // The PNG is encoded in memory so that the file goes through WriteBytesFile, which replaces it
    // as a whole and logs it.
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    if (img.isNull() || !img.save(&buf, "PNG") || !WriteBytesFile(w[1], png))
      ScriptFail("cannot write " + w[1]);
  } else if (verb == "text") {
    if (w.size() != 2) ScriptFail("text wants a file name");
    SaveText(w[1]);
  } else if (verb == "quit") {
    // This only queues a Close event; the program itself decides how to end.
    PushFor(EventKind::Close, Rec(s.mainId));
  } else if (verb == "close") {
    // The close box of the active form (not of the main window: that is "quit").
    ControlRec* f = ActiveFormRec();
    if (!f || f->isMain) ScriptFail("no form is open to close");
    PushFor(EventKind::Close, f);
  } else {
    ScriptFail("unknown action " + verb);
  }
}

}  // namespace

// Does nothing without a log file. Each line is flushed at once, so the log is complete up to the
// last action even if the program ends abruptly.
void Log(const std::string& utf8Line) {
  auto& s = S();
  if (!s.log) return;
  std::fputs(utf8Line.c_str(), s.log);
  std::fputc('\n', s.log);
  std::fflush(s.log);
}

// Called by WriteBytesFile and, for a finished PDF, by PrinterEndDoc, so both kinds of output
// appear in the log alike.
void NoteWritten(const std::string& path) { Log("file " + path); }

bool WriteBytesFile(const std::string& path, const QByteArray& bytes) {
  // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write leaves
  // an existing file as it was.
  QSaveFile f(PathOf(path));
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    return false;
  }
  if (!f.commit()) return false;
  NoteWritten(path);
  return true;
}

void LoadScript() {
  auto& s = S();
  const char* script = std::getenv("TAVIX_SCRIPT");
  if (!script || !*script) return;
  s.scriptActive = true;
  // The log is opened before the script is read, so that a script that cannot be read is still
  // reported. If the log cannot be opened, s.log stays null and Log is silent.
  if (const char* log = std::getenv("TAVIX_SCRIPT_LOG"); log && *log) s.log = std::fopen(log, "w");
  QFile f(PathOf(script));
  if (!f.open(QIODevice::ReadOnly)) {
    Log(std::string("error cannot read the script ") + script);
    Exit(2);
  }
  for (const QByteArray& l : f.readAll().split('\n')) {
    std::string line = l.toStdString();
    // Scripts with Windows line ends work too, as the carriage return is dropped.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    s.scriptLines.push_back(line);
  }
}

// Applies one action per call and then returns, so the program can react before the next one.
// Blank lines and lines starting with # are passed over.
void ApplyNextAction() {
  auto& s = S();
  while (s.scriptPos < s.scriptLines.size()) {
    // The position moves on before the action is applied, so if a handler waits for events during
    // Apply, the script continues with the next line instead of repeating this one.
    std::string line = LTrim(s.scriptLines[s.scriptPos++]);
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    Log("action " + line);
    Apply(line);
    return;
  }
  Log("error script ended while the program waits");
  // A script that runs out ends with code 3, which sets it apart from a failed action, which ends
  // with 2.
  Exit(3);
}

// Must not return: callers go straight on to use the pointers and numbers they have just checked.
void ScriptFail(const std::string& why) {
  Log("error " + why);
  Exit(2);
}

}  // namespace detail

bool ScriptActive() { return detail::S().scriptActive; }

// Converts the program's text to UTF-8 first, as Log writes its bytes unchanged.
void ScriptLog(const std::string& line) { detail::Log(detail::ToUtf8(line)); }

}  // namespace platform
