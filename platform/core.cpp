// Start-up, the control registry, the program-event queue and the event wait, and the
// translation of key presses into the program's key events.
#include <QElapsedTimer>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QThread>

#include <chrono>
#include <cstdlib>

#include "common/codepage.h"
#include "common/text_file.h"
#include "platform/internal.h"

namespace platform {
namespace detail {

// Built on the first call and not deleted, so records and queue stay usable while statics are torn
// down at exit. The functions here share this one state and pass ids through it.
State& S() {
  static State* state = new State;  // lives until the process ends
  return *state;
}

bool Ready() { return S().app != nullptr; }

// The map owns the record, so the pointer is good only while its entry stays. An id may outlive
// its control: looking it up then gives null, which is why callers here test the result.
ControlRec* Rec(int id) {
  auto& c = S().controls;
  auto it = c.find(id);
  return it == c.end() ? nullptr : it->second.get();
}

// Climbs from w towards its window and stops at the first registered widget, so an inner part of a
// control, such as a scroll area's viewport, resolves to the control itself. A null w gives null.
ControlRec* RecOfWidget(const QWidget* w) {
  auto& ids = S().widgetIds;
  while (w) {
    auto it = ids.find(w);
    if (it != ids.end()) return Rec(it->second);
    w = w->parentWidget();
  }
  return nullptr;
}

ControlRec* FormOf(const ControlRec* r) { return r ? Rec(r->formId) : nullptr; }

// Open means the record still exists; a hidden form counts as open too.
bool FormOpen(int formId) { return Rec(formId) != nullptr; }

void RegisterWidget(ControlRec* r, QWidget* w) { S().widgetIds[w] = r->id; }

ControlRec* FocusedControl(ControlRec* form) {
  if (!form || !form->widget) return nullptr;
  // focusWidget() on a window remembers its focus child even while another window is active, so
  // this also works for a form in the background.
  QWidget* fw = form->widget->focusWidget();
  ControlRec* r = RecOfWidget(fw);
  if (!r || r->kind == ControlKind::Form || r->formId != form->id) return nullptr;
  return r;
}

ControlRec* ActiveFormRec() {
  auto& s = S();
  // Walks from the back of formOrder, so the last visible entry wins. With no form visible the
  // main form is returned, shown or not, and null if it has no record.
  for (auto it = s.formOrder.rbegin(); it != s.formOrder.rend(); ++it) {
    ControlRec* f = Rec(*it);
    if (f && f->widget && f->widget->isVisible()) return f;
  }
  return Rec(s.mainId);
}

// Name and index must both match, since controls may share a name and differ by index. The first
// match in child order is returned.
ControlRec* FindOnForm(ControlRec* form, const std::string& name, int index) {
  if (!form) return nullptr;
  for (int id : form->children) {
    ControlRec* r = Rec(id);
    if (r && r->name == name && r->index == index) return r;
  }
  return nullptr;
}

bool ShownAndEnabled(const ControlRec* r) {
  return r && r->widget && r->widget->isVisible() && r->widget->isEnabled();
}

// With cancel set it looks for the cancel button, otherwise for the default one. Hidden or
// disabled buttons are passed over, so the key that asked falls back to being an ordinary key.
ControlRec* FormButton(ControlRec* form, bool cancel) {
  if (!form) return nullptr;
  for (int id : form->children) {
    ControlRec* r = Rec(id);
    if (r && r->kind == ControlKind::Button && (cancel ? r->isCancel : r->isDefault) &&
        ShownAndEnabled(r))
      return r;
  }
  return nullptr;
}

bool IsTextField(const ControlRec* r) {
  return r && (r->kind == ControlKind::TextBox || r->kind == ControlKind::RichTextBox);
}

bool IsSingleLineField(const ControlRec* r) { return IsTextField(r) && !r->multiLine; }

// The shown multi-line box of a form that scrolls (the listing on the main window).
ControlRec* ShownScrollingBox(ControlRec* form) {
  if (!form) return nullptr;
  for (int id : form->children) {
    ControlRec* r = Rec(id);
    // IsTextField rejects a null record, so it has to come first in this test.
    if (IsTextField(r) && r->multiLine && r->scrolling && ShownAndEnabled(r)) return r;
  }
  return nullptr;
}

// The keys a reader pages with: arrows, page keys, Home and End move the listing's view.
bool ScrollBoxByKey(ControlRec* box, int vk) {
  // The cast gives null for a widget that is no scroll area, and a null box is accepted too; both
  // report the key as not used.
  auto* area = box ? qobject_cast<QAbstractScrollArea*>(box->widget) : nullptr;
  if (!area) return false;
  QScrollBar* bar = area->verticalScrollBar();
  switch (vk) {
    case kKeyUp: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); return true;
    case kKeyDown: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); return true;
    case kKeyPageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); return true;
    case kKeyPageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); return true;
    case kKeyHome: bar->triggerAction(QAbstractSlider::SliderToMinimum); return true;
    case kKeyEnd: bar->triggerAction(QAbstractSlider::SliderToMaximum); return true;
    default: return false;
  }
}

// ---------------------------------------------------------------------------------------------
// The queue

Event EventFor(EventKind kind, const ControlRec* target) {
  Event e;
  e.kind = kind;
  if (target) {
    e.control = target->name;
    e.index = target->index;
  }
  return e;
}

// The queue keeps ids, not the target pointer, because the control may be gone by the time Pop
// reaches the entry. A null target files the event under the main form.
void Push(const Event& e, const ControlRec* target, bool scriptMouse) {
  Queued q;
  q.event = e;
  if (target) {
    // Zero marks an event of the form itself; Pop then checks the form alone and skips the control
    // test.
    q.controlId = target->kind == ControlKind::Form ? 0 : target->id;
    q.formId = target->formId;
  } else {
    q.formId = S().mainId;
  }
  q.scriptMouse = scriptMouse;
  S().queue.push_back(std::move(q));
}

void PushFor(EventKind kind, const ControlRec* target) { Push(EventFor(kind, target), target); }

void PumpQt() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // processEvents does not by itself carry out pending deleteLater calls in a program that runs
  // its own wait loop, so they are flushed explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

void UpdateScriptMouse(const Event& e) {
  auto& s = S();
  if (e.control != "Win_1") return;
  // The script's press latched its button when it was applied; a poll since has taken it, so
  // the press reaching the queue does not latch it a second time.
  if (e.kind == EventKind::MouseDown) {
    // button is used as a bit mask: with 1 held, a press of 2 gives 3, and releasing 1 leaves 2.
    // Pop calls this, so the state changes in queue order.
    s.buttonsDown |= e.button;
  } else if (e.kind == EventKind::MouseUp) {
    s.buttonsDown &= ~e.button;
  }
}

// Takes the next live event off the queue; false when none is left.
bool Pop(Event& out) {
  auto& s = S();
  while (!s.queue.empty()) {
    Queued q = std::move(s.queue.front());
    // The entry leaves the queue before anything acts on it, so a nested pump cannot take it a
    // second time.
    s.queue.pop_front();
    // A sent stroke gets its target now, not when it was queued, so it goes where the events
    // before it left the focus. After a Tab stroke, for example, the next stroke meets the newly
    // focused control.
    if (q.stroke) {
      ControlRec* form = ActiveFormRec();
      ControlRec* target = FocusedControl(form);
      q.event.kind = EventKind::KeyDown;
      q.event.keyCode = q.stroke;
      q.event.scanCode = 0;
      q.event.synthesised = true;
      const ControlRec* named = target ? target : form;
      if (named) {
        q.event.control = named->name;
        q.event.index = named->index;
      }
      // The stroke takes effect before the event is handed out, so a handler sees the field
      // already changed. The event still names the control that had the focus before the stroke.
      ApplyStroke(q.stroke, target, true);
      s.lastFormId = named ? named->formId : s.mainId;
      out = q.event;
      return true;
    }
    // Events of a form that has since closed are dropped here, and those of a removed control on
    // the next line. The main form is exempt from the first test.
    if (q.formId != s.mainId && !FormOpen(q.formId)) continue;
    if (q.controlId && !Rec(q.controlId)) continue;
    if (q.scriptMouse) UpdateScriptMouse(q.event);
    // Dispatch and ReadTypedLine read this to learn which form the event came from.
    s.lastFormId = q.formId;
    out = q.event;
    return true;
  }
  return false;
}

void Dispatch(const Event& e) {
  // The layer's own forms wait for their events themselves.
  if (ControlRec* f = Rec(S().lastFormId); f && f->own) return;
  auto& h = S().handlers;
  // The key holds name and kind but no index, so controls sharing a name share one handler, which
  // can tell them apart by e.index.
  auto it = h.find({e.control, e.kind});
  // An empty function counts as no handler; calling it would throw.
  if (it == h.end() || !it->second) return;
  Handler handler = it->second;  // the handler may rebind itself
  handler(e);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Keys

int VirtualKeyOfQt(int k, const QString& text, int& shiftExtra) {
  // Set to 1 below when the Qt key stands for a shifted character, so the caller can report Shift
  // together with the unshifted key: Key_Colon gives 186 with shiftExtra 1, Key_Semicolon 186 with
  // 0.
  shiftExtra = 0;
  // Qt numbers letters and digits by their ASCII codes, so they pass through unchanged.
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return kKeyF1 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Return: case Qt::Key_Enter: return kKeyReturn;
    case Qt::Key_Space: return kKeySpace;
    case Qt::Key_Backspace: return kKeyBack;
    case Qt::Key_Tab: return kKeyTab;
    case Qt::Key_Backtab: shiftExtra = 1; return kKeyTab;
    case Qt::Key_Insert: return kKeyInsert;
    case Qt::Key_Delete: return kKeyDelete;
    case Qt::Key_Home: return kKeyHome;
    case Qt::Key_End: return kKeyEnd;
    case Qt::Key_PageUp: return kKeyPageUp;
    case Qt::Key_PageDown: return kKeyPageDown;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Shift: return kKeyShift;
    case Qt::Key_Control: return kKeyControl;
    case Qt::Key_Alt: return kKeyAlt;
    case Qt::Key_Print: return kKeySnapshot;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    // The punctuation keys of the usual layout, shifted or not.
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Colon: shiftExtra = 1; return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Plus: shiftExtra = 1; return 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Less: shiftExtra = 1; return 188;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Underscore: shiftExtra = 1; return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Greater: shiftExtra = 1; return 190;
    case Qt::Key_Slash: return 191;
    case Qt::Key_Question: shiftExtra = 1; return 191;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_AsciiTilde: shiftExtra = 1; return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_BraceLeft: shiftExtra = 1; return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_Bar: shiftExtra = 1; return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_BraceRight: shiftExtra = 1; return 221;
    case Qt::Key_Apostrophe: return 222;
    case Qt::Key_QuoteDbl: shiftExtra = 1; return 222;
    // The shifted digits follow the US layout, whatever layout is in use.
    case Qt::Key_Exclam: shiftExtra = 1; return '1';
    case Qt::Key_At: shiftExtra = 1; return '2';
    case Qt::Key_NumberSign: shiftExtra = 1; return '3';
    case Qt::Key_Dollar: shiftExtra = 1; return '4';
    case Qt::Key_Percent: shiftExtra = 1; return '5';
    case Qt::Key_AsciiCircum: shiftExtra = 1; return '6';
    case Qt::Key_Ampersand: shiftExtra = 1; return '7';
    case Qt::Key_Asterisk: shiftExtra = 1; return '8';
    case Qt::Key_ParenLeft: shiftExtra = 1; return '9';
    case Qt::Key_ParenRight: shiftExtra = 1; return '0';
    default: break;
  }
  (void)text;
  // Zero means no key code. HandleKeyPress then queues no KeyDown, but a character the key typed
  // can still produce a KeyPress.
  return 0;
}

// The way back from VirtualKeyOfQt, though not for every code: punctuation and the lock keys give
// 0, and both Enter keys come back as Key_Return.
int QtKeyOfVirtual(int vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
  // The range spans 24 keys, F1 to F24; kKeyF1 + 4 becomes Key_F5.
  if (vk >= kKeyF1 && vk <= kKeyF1 + 23) return Qt::Key_F1 + (vk - kKeyF1);
  switch (vk) {
    case kKeyEscape: return Qt::Key_Escape;
    case kKeyReturn: return Qt::Key_Return;
    case kKeySpace: return Qt::Key_Space;
    case kKeyBack: return Qt::Key_Backspace;
    case kKeyTab: return Qt::Key_Tab;
    case kKeyInsert: return Qt::Key_Insert;
    case kKeyDelete: return Qt::Key_Delete;
    case kKeyHome: return Qt::Key_Home;
    case kKeyEnd: return Qt::Key_End;
    case kKeyPageUp: return Qt::Key_PageUp;
    case kKeyPageDown: return Qt::Key_PageDown;
    case kKeyLeft: return Qt::Key_Left;
    case kKeyUp: return Qt::Key_Up;
    case kKeyRight: return Qt::Key_Right;
    case kKeyDown: return Qt::Key_Down;
    case kKeyShift: return Qt::Key_Shift;
    case kKeyControl: return Qt::Key_Control;
    case kKeyAlt: return Qt::Key_Alt;
    case kKeySnapshot: return Qt::Key_Print;
    default: return 0;
  }
}

// Queues what a key press means to the program. True means the press is used up and the widget
// must not see it; false lets the toolkit carry on, so typing still reaches the field. Handlers do
// not run here but when the queue is read.
bool HandleKeyPress(QWidget* receiver, QKeyEvent* e) {
  // Only windows of ours: not the menus' pop-ups.
  ControlRec* form = RecOfWidget(receiver->window());
  // A pop-up with a form as its parent resolves to that form, so comparing the widgets is what
  // turns it away.
  if (!form || form->kind != ControlKind::Form || form->widget != receiver->window()) return false;
  ControlRec* rec = RecOfWidget(receiver);
  ControlRec* target = (rec && rec->kind != ControlKind::Form) ? rec : nullptr;
  const ControlRec* named = target ? target : form;

  int shiftExtra = 0;
  int vk = VirtualKeyOfQt(e->key(), e->text(), shiftExtra);
  Qt::KeyboardModifiers m = e->modifiers();
  // Bits: 1 Shift, 2 Ctrl, 4 Alt, so Ctrl+Shift gives 3. shiftExtra adds the Shift bit for a
  // shifted character even when the modifiers do not report it.
  int shift = ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) |
              ((m & Qt::AltModifier) ? 4 : 0) | shiftExtra;
  bool alt = (m & Qt::AltModifier) != 0;

  // -1 stands for no character, and then no KeyPress is queued. Text typed with Alt held stays at
  // -1.
  int ch = -1;
  QString text = e->text();
  if (!alt && !text.isEmpty()) {
    // toUcs4 joins a surrogate pair into one code point; text beyond the first code point is
    // ignored.
    char32_t u = text.toUcs4().value(0);
    if (u == 127) ch = -1;
    else if (u < 128) ch = static_cast<int>(u);
    else {
      // The program's characters are single bytes. One without a place in the code page arrives as
      // '?', so the press is not lost.
      unsigned char c = tavix::UnicodeToCp1252(u);
      ch = c ? c : '?';
    }
  }
  // Return clicks the focused button, or else the form's default button. In both cases the
  // function leaves before the queueing below, so the program gets a Click and no key events.
  // Without such a button Return is an ordinary key with character 13.
  if (vk == kKeyReturn && !alt) {
    if (target && target->kind == ControlKind::Button) {
      PushFor(EventKind::Click, target);
      return true;
    }
    if (ControlRec* b = FormButton(form, false)) {
      PushFor(EventKind::Click, b);
      return true;
    }
    ch = 13;
  }
  // Escape looks for the cancel button alone; which control has the focus makes no difference.
  // Without one it becomes character 27.
  if (vk == kKeyEscape && !alt) {
    if (ControlRec* b = FormButton(form, true)) {
      PushFor(EventKind::Click, b);
      return true;
    }
    ch = 27;
  }
  // Back and Tab get fixed characters that replace whatever text the toolkit supplied.
  if (vk == kKeyBack) ch = alt ? -1 : 8;
  if (vk == kKeyTab) ch = alt ? -1 : 9;

  // On the window itself the paging keys scroll a listing box that scrolls.
  if (!target && form->isMain) ScrollBoxByKey(ShownScrollingBox(form), vk);
  // KeyDown goes in directly before its KeyPress, and TakePendingKey relies on the two being
  // neighbours. Typing a small a queues KeyDown 65, then KeyPress 97.
  if (vk != 0) {
    Event kd = EventFor(EventKind::KeyDown, named);
    kd.keyCode = vk;
    kd.scanCode = ScanCodeOf(vk);
    kd.shift = shift;
    Push(kd, named);
  }
  if (ch >= 0) {
    Event kp = EventFor(EventKind::KeyPress, named);
    kp.keyCode = ch;
    kp.shift = shift;
    Push(kp, named);
  }
  // Plain Insert switches the field's overwrite mode here and is kept from the widget. With Shift
  // or Ctrl it goes on to the toolkit, where Shift+Insert is commonly paste.
  if (vk == kKeyInsert && !(m & (Qt::ShiftModifier | Qt::ControlModifier))) {
    ApplyStroke(kKeyInsert, target, false);
    return true;
  }
  // The events are already queued, so the program still learns of the Return; the field itself
  // does not act on it.
  if (vk == kKeyReturn && target && IsSingleLineField(target)) return true;
  // Overwrite mode of a single-line field: the typed character replaces the next one.
  if (target && target->kind == ControlKind::TextBox && !target->multiLine && target->overwrite &&
      ch >= 32) {
    // Selecting the next character lets the widget's own insertion replace it: in "abc" with the
    // caret after a, typing x gives "axc". At the end nothing is selected and the text grows. An
    // existing selection is left alone, as typing replaces it anyway.
    if (auto* le = qobject_cast<QLineEdit*>(target->widget)) {
      if (!le->hasSelectedText() && le->cursorPosition() < le->text().size())
        le->setSelection(le->cursorPosition(), 1);
    }
  }
  return false;
}

namespace {

// The next control of the window in tab order (parts of the same control are skipped).
QWidget* NextInTabOrder(QWidget* from, QWidget* window) {
  ControlRec* self = from ? RecOfWidget(from) : nullptr;
  QWidget* w = from ? from : window;
  // The chain is a ring, so the search normally ends on coming back to its start; the bound guards
  // against a ring that changes and misses it.
  for (int guard = 0; guard < 10000; ++guard) {
    w = w->nextInFocusChain();
    // A full round without a find gives null, and the caller then leaves the focus where it is.
    // With no starting control the round begins and ends at the window.
    if (!w || w == from || (!from && w == window)) return nullptr;
    ControlRec* r = RecOfWidget(w);
    // The chain can pass through inner parts of the same control, so r != self is needed to make a
    // Tab really leave it.
    if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() &&
        w->isEnabled() && r && r != self && r->kind != ControlKind::Form)
      return w;
  }
  return nullptr;
}

}  // namespace

// Carries out the few strokes that need work beyond their event; others fall through to no action.
// Pop calls it for sent strokes and HandleKeyPress for a typed Insert. A null target is allowed.
void ApplyStroke(int vk, ControlRec* target, bool synthesised) {
  // The strokes the program sends to a fixed-column field keep it overwriting from its first
  // column, where typing begins.
  const bool fixed = synthesised && target && target->fixedColumns;
  switch (vk) {
    case kKeyInsert:
      // Sets the mode instead of toggling it, so a second Insert sent to the field cannot turn
      // overwriting off. In other text fields two Inserts cancel out.
      if (fixed) SetOverwrite(target, true);
      else if (IsTextField(target)) ToggleOverwrite(target);
      break;
    case kKeyHome:
    case kKeyLeft:
      // Home and Left do the same in a fixed-column field: both go to the first column.
      if (fixed) CaretToFirstColumn(target);
      else if (IsTextField(target)) MoveCaret(target, vk);
      break;
    case kKeyTab: {
      // With nothing focused, Tab starts from the active form's window and lands on its first
      // usable control.
      ControlRec* form = target ? FormOf(target) : ActiveFormRec();
      if (!form || !form->widget) break;
      QWidget* from = target ? target->widget : nullptr;
      if (QWidget* next = NextInTabOrder(from, form->widget)) next->setFocus(Qt::TabFocusReason);
      break;
    }
    case kKeySnapshot:
      ClipboardSetWindowPicture();
      break;
    default:
      break;
  }
}

namespace {

// Key presses reach the program's queue through this filter, whichever widget has the focus.
class KeyFilter : public QObject {
 public:
  // Qt offers a press that a widget ignores to its parents in turn, and an application-wide filter
  // sees each offer. Acting on the first receiver alone keeps one press from being queued several
  // times.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    auto& s = S();
    QWidget* fw = QApplication::focusWidget();
    // The script's key target goes before the focus widget; with neither, the window itself is the
    // first receiver.
    bool first = s.scriptKeyTarget ? (w == s.scriptKeyTarget) : (fw ? w == fw : w->isWindow());
    if (!first) return false;
    return HandleKeyPress(w, static_cast<QKeyEvent*>(e));
  }
};

void EnsureFonts() {
  const char* dir = "/usr/share/fonts/truetype/dejavu/";
  for (const char* family : {"DejaVu Sans", "DejaVu Sans Mono"}) {
    // Checked anew for each family: the first miss loads all the files, so the second family is
    // normally found and nothing is loaded twice. A file that is absent is simply not added.
    if (QFontDatabase::hasFamily(family)) continue;
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                             "DejaVuSansMono-Bold.ttf"})
      QFontDatabase::addApplicationFont(QString(dir) + file);
  }
}

}  // namespace
}  // namespace detail

using namespace detail;

// Looks up the position code for a virtual key, Shift or not: 'A' gives 0x1E. Keys not in the
// table, such as F13, give 0.
int ScanCodeOf(int vk) {
  static const std::map<int, int> codes = {
      {kKeyEscape, 0x01}, {'1', 0x02}, {'2', 0x03}, {'3', 0x04}, {'4', 0x05}, {'5', 0x06},
      {'6', 0x07}, {'7', 0x08}, {'8', 0x09}, {'9', 0x0A}, {'0', 0x0B}, {189, 0x0C}, {187, 0x0D},
      {kKeyBack, 0x0E}, {kKeyTab, 0x0F}, {'Q', 0x10}, {'W', 0x11}, {'E', 0x12}, {'R', 0x13},
      {'T', 0x14}, {'Y', 0x15}, {'U', 0x16}, {'I', 0x17}, {'O', 0x18}, {'P', 0x19},
      {219, 0x1A}, {221, 0x1B}, {kKeyReturn, 0x1C}, {kKeyControl, 0x1D}, {'A', 0x1E},
      {'S', 0x1F}, {'D', 0x20}, {'F', 0x21}, {'G', 0x22}, {'H', 0x23}, {'J', 0x24},
      {'K', 0x25}, {'L', 0x26}, {186, 0x27}, {222, 0x28}, {192, 0x29}, {kKeyShift, 0x2A},
      {220, 0x2B}, {'Z', 0x2C}, {'X', 0x2D}, {'C', 0x2E}, {'V', 0x2F}, {'B', 0x30},
      {'N', 0x31}, {'M', 0x32}, {188, 0x33}, {190, 0x34}, {191, 0x35}, {kKeySnapshot, 0x37},
      {kKeyAlt, 0x38}, {kKeySpace, 0x39}, {20, 0x3A}, {kKeyF1, 0x3B}, {kKeyF2, 0x3C},
      {kKeyF3, 0x3D}, {kKeyF4, 0x3E}, {kKeyF5, 0x3F}, {kKeyF6, 0x40}, {kKeyF7, 0x41},
      {kKeyF8, 0x42}, {kKeyF9, 0x43}, {kKeyF10, 0x44}, {144, 0x45}, {145, 0x46},
      {kKeyHome, 0x47}, {kKeyUp, 0x48}, {kKeyPageUp, 0x49}, {kKeyLeft, 0x4B},
      {kKeyRight, 0x4D}, {kKeyEnd, 0x4F}, {kKeyDown, 0x50}, {kKeyPageDown, 0x51},
      {kKeyInsert, 0x52}, {kKeyDelete, 0x53}, {kKeyF11, 0x57}, {kKeyF12, 0x58},
  };
  auto it = codes.find(vk);
  return it == codes.end() ? 0 : it->second;
}

// Has to succeed before events can be waited for. False leaves app null, and the waiting and
// polling functions then return at once. A repeated call returns true and changes nothing.
// QApplication keeps a reference to argc and uses argv, so both must outlive it.
bool Initialise(int& argc, char** argv) {
  auto& s = S();
  if (s.app) return true;
  // Without a window system the toolkit would abort the process: say so instead.
  QString qpa = qEnvironmentVariable("QT_QPA_PLATFORM");
  bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  // The display test applies when no Qt platform is named, so a run with QT_QPA_PLATFORM set to
  // offscreen gets past it without a display.
  if (qpa.isEmpty() && !wayland && qEnvironmentVariableIsEmpty("DISPLAY")) return false;
#ifdef TAVIX_HAVE_X11
  // DISPLAY may be set while no server answers, so the connection is tried before Qt is allowed
  // to.
  if (((qpa.isEmpty() && !wayland) || qpa.startsWith("xcb")) && !X11DisplayReachable())
    return false;
#endif
  s.app = new QApplication(argc, argv);
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  // The program waits in its own loop, so closing the last window must not make Qt ask to quit.
  QApplication::setQuitOnLastWindowClosed(false);
  // Comes before the font is chosen, so that the family can be found when setFont applies it.
  EnsureFonts();
  QFont appFont("DejaVu Sans");
  appFont.setPixelSize(13);
  QApplication::setFont(appFont);
  s.app->installEventFilter(new KeyFilter);
  LoadScript();
  // A script run draws the same "random" numbers every time.
  s.random.seed(s.scriptActive ? 20240601u
                               : static_cast<std::uint64_t>(
                                     std::chrono::steady_clock::now().time_since_epoch().count()));
  tavix::SetFileWriteObserver([](const std::string& path) { NoteWritten(path); });
  return true;
}

std::string ExecutableDirectory() {
  QString dir;
  // applicationDirPath needs the application object; before Initialise the link under /proc gives
  // the same directory.
  if (QCoreApplication::instance()) dir = QCoreApplication::applicationDirPath();
  else dir = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).absolutePath();
  while (dir.size() > 1 && dir.endsWith('/')) dir.chop(1);
  // The result ends without a slash except for the root itself, so callers put their own separator
  // before a file name.
  return PathBytes(dir);
}

// Keeps handling events while it waits, at least once even for zero or a negative time. The sleep
// slices are at most 10 ms: a pause of 25 ms with idle handlers sleeps about 10, 10 and 5. A slow
// handler can stretch the pause.
void Pause(int milliseconds) {
  QElapsedTimer t;
  t.start();
  do {
    ProcessPendingEvents();
    qint64 left = milliseconds - t.elapsed();
    if (left > 0) QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 10)));
  } while (t.elapsed() < milliseconds);
}

void SetWindowTextProvider(std::function<std::string()> provider) {
  S().windowTextProvider = std::move(provider);
}

void Bind(const std::string& control, EventKind kind, Handler handler) {
  // Replaces an earlier handler for the same name and kind.
  S().handlers[{control, kind}] = std::move(handler);
}

// Returns the next event after its handler has run, so the caller must not run it again. Without
// an application it returns a default Event without waiting.
Event WaitForEvent() {
  auto& s = S();
  if (!s.app) return Event{};
  for (;;) {
    PumpQt();
    Event e;
    if (Pop(e)) {
      Dispatch(e);
      return e;
    }
    // An action is taken only when the queue has nothing left, and the loop then goes round to
    // pump and collect what it caused. A script run therefore does not reach the blocking wait
    // below.
    if (s.scriptActive) {
      ApplyNextAction();
      continue;
    }
    // Sleeps until the toolkit has something to do. That may queue nothing for the program, hence
    // the loop.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

// Events handled here are used up: a later WaitForEvent does not return them.
void ProcessPendingEvents() {
  if (!S().app) return;
  PumpQt();
  // A bound on the handlers run at once, in case handlers keep queueing events.
  Event e;
  for (int n = 0; n < 100000 && Pop(e); ++n) Dispatch(e);
}

// Takes the first typed key of the main window out of the queue without running a handler, and
// returns its key code or 0. Entries before it keep their places.
int TakePendingKey() {
  auto& s = S();
  if (!s.app) return 0;
  PumpQt();
  for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
    // Sent strokes are passed over, as their key code is filled in only when Pop takes them.
    if (it->event.kind != EventKind::KeyDown || it->stroke || it->formId != s.mainId) continue;
    int key = it->event.keyCode;
    it = s.queue.erase(it);
    // The key's character goes with it.
    if (it != s.queue.end() && it->event.kind == EventKind::KeyPress && it->formId == s.mainId)
      s.queue.erase(it);
    return key;
  }
  return 0;
}

// Reads a line by waiting for events, so handlers keep running meanwhile. Return gives true and
// Escape false, with line still holding what was typed. Events of other forms and sent strokes are
// ignored.
bool ReadTypedLine(int x, int y, int maxLength, std::string& line) {
  auto& s = S();
  line.clear();
  if (!s.app) return false;
  const bool opaque = s.textOpaque;
  // The line and its caret over what the previous echo left, so that Back erases.
  auto echo = [&](const std::string& caret) {
    // The drawn text is maxLength + 2 characters wide at any length up to maxLength. With
    // maxLength 10 and "abc" it is 3 + 1 + 8 = 12, so a shorter line covers the rest of the longer
    // one.
    SetTextOpaque(true);
    DrawText(x, y,
             line + caret + std::string(static_cast<std::size_t>(maxLength - static_cast<int>(line.size())) + 1, ' '));
    SetTextOpaque(opaque);
    RefreshMainWindow();
  };
  echo("_");
  for (;;) {
    const Event e = WaitForEvent();
    if (e.kind != EventKind::KeyPress || e.synthesised || s.lastFormId != s.mainId) continue;
    const int ch = e.keyCode;
    if (ch == 13 || ch == 27) {
      // A space in place of the caret wipes the underscore before returning.
      echo(" ");
      return ch == 13;
    }
    // Back on an empty line does nothing. Other control characters, and typing beyond maxLength,
    // are dropped too.
    if (ch == 8) {
      if (!line.empty()) line.pop_back();
    } else if (ch >= 32 && ch != 127 && static_cast<int>(line.size()) < maxLength) {
      line.push_back(static_cast<char>(ch));
    }
    echo("_");
  }
}

// Queues the bare key code; Pop chooses the control and fills in the event when the stroke's turn
// comes, in order with the other events.
void SendKeyStroke(int virtualKey) {
  Queued q;
  q.stroke = virtualKey;
  q.formId = S().mainId;
  S().queue.push_back(std::move(q));
}

int MouseButtons() {
  auto& s = S();
  if (!s.app) return 0;
  PumpQt();
  if (s.scriptActive) {
    // A poll is a wait: what is pending (a move, a key, a press of a button the caller does not
    // take, the close box) is handled first, as the pause between a person's polls handles it;
    // left in the queue it would hold back every later action.
    Event e;
    for (int n = 0; n < 100000 && Pop(e); ++n) Dispatch(e);
    // A poll that then finds nothing pending takes the next action.
    if (s.queue.empty() && s.buttonsDown == 0 && s.buttonsLatched == 0) ApplyNextAction();
  }
  // A press since the last poll counts even when the button is up again.
  int b = s.buttonsDown | s.buttonsLatched;
  // A quick click between two polls is thus reported once: with nothing held and 1 latched, this
  // poll returns 1 and the next 0. A button still held keeps being reported through buttonsDown.
  s.buttonsLatched = 0;
  return b;
}

void SetPointerShape(int shape) {
  static bool overridden = false;
  if (!S().app) return;
  // Qt stacks override cursors, so the previous one is removed before another is set and this
  // function holds at most one. Shapes other than 2 and 11 just bring back the widgets' own
  // cursors.
  if (overridden) QApplication::restoreOverrideCursor();
  overridden = shape == 2 || shape == 11;
  if (shape == 2) QApplication::setOverrideCursor(Qt::CrossCursor);
  else if (shape == 11) QApplication::setOverrideCursor(Qt::WaitCursor);
}

}  // namespace platform
