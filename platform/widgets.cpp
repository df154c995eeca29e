// The window classes of the layer (widgets.h), the widget behind each kind of control with the
// events it reports, the making of the main window, its forms and their controls, the pointer's
// place over the surface, and the closing of every window at the program's end.
#include <algorithm>

#include "common/codepage.h"
#include "common/resident_memory.h"
#include "platform/internal.h"
#include "platform/widgets.h"

namespace platform {
namespace detail {

// The codes are separate bits, because the mouse handlers combine them in buttonsDown and
// buttonsLatched. Any other button gives 0, which leaves those sets unchanged although its event
// is still queued.
int ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

// Shift is 1, Control 2 and Alt 4, added together: Shift with Alt gives 5.
int ShiftOf(Qt::KeyboardModifiers m) {
  return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) |
         ((m & Qt::AltModifier) ? 4 : 0);
}

// ---------------------------------------------------------------------------------------------
// Window classes

SurfaceWidget::SurfaceWidget(QWidget* parent) : QWidget(parent) {
  // Without tracking, moves would arrive only while a button is held, and the stored pointer
  // position would go stale.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Tells the toolkit not to erase the background before a paint, which makes paintEvent
  // responsible for covering the whole area it is given.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceWidget::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QImage& img = S().image;
  // The exposed area may reach beyond the picture, or there may be no picture yet, so the clear
  // colour goes down first.
  p.fillRect(e->rect(), ColourOf(S().clearColour));
  if (!img.isNull()) p.drawImage(e->rect().topLeft(), img, e->rect());
}

void SurfaceWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  EnsureSurfaceSize();
}

void SurfaceWidget::mousePressEvent(QMouseEvent* e) {
  auto& s = S();
  setFocus(Qt::MouseFocusReason);
  int b = ButtonOf(e->button());
  QPoint p = e->position().toPoint();
  s.mouseX = p.x();
  s.mouseY = p.y();
  // buttonsDown follows the buttons as they are held, while the release handler leaves
  // buttonsLatched alone. A press and release between two looks at the state therefore still shows
  // in the latch.
  s.buttonsDown |= b;
  s.buttonsLatched |= b;
  // Presses on the surface are reported as events of the main window's record; the surface has no
  // record of its own.
  Event ev = EventFor(EventKind::MouseDown, Rec(s.mainId));
  ev.button = b;
  ev.shift = ShiftOf(e->modifiers());
  ev.x = p.x();
  ev.y = p.y();
  Push(ev, Rec(s.mainId));
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* e) {
  auto& s = S();
  int b = ButtonOf(e->button());
  QPoint p = e->position().toPoint();
  s.buttonsDown &= ~b;
  Event ev = EventFor(EventKind::MouseUp, Rec(s.mainId));
  ev.button = b;
  ev.shift = ShiftOf(e->modifiers());
  ev.x = p.x();
  ev.y = p.y();
  Push(ev, Rec(s.mainId));
}

// Movement only updates the stored position, which MousePosition returns; no event is queued for
// it.
void SurfaceWidget::mouseMoveEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  S().mouseX = p.x();
  S().mouseY = p.y();
}

MainWindowWidget::MainWindowWidget() { setAttribute(Qt::WA_DeleteOnClose, false); }

void MainWindowWidget::closeEvent(QCloseEvent* e) {
  // The window stays open when its close button is used. The program receives a Close event and
  // decides, and the window itself is destroyed in Exit.
  e->ignore();
  PushFor(EventKind::Close, Rec(S().mainId));
}

// A pop-up gets a window type that the toolkit closes on a click outside it; other forms are
// dialogs owned by the main window.
FormWidget::FormWidget(QWidget* owner, bool popup)
    : QWidget(owner, popup ? Qt::Popup : Qt::Dialog), popup_(popup) {
  setAttribute(Qt::WA_DeleteOnClose, false);
}

void FormWidget::closeEvent(QCloseEvent* e) {
  ControlRec* r = RecOfWidget(this);
  if (popup_) {
    e->accept();  // a click elsewhere closes a pop-up
  } else {
    // A dialog stays open until the program acts on the Close event queued below. A pop-up is
    // already on its way out when its event is queued.
    e->ignore();
  }
  if (r) PushFor(EventKind::Close, r);
}

void FormWidget::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  // A click counts only when the left button is released inside the form, so dragging off the form
  // cancels it.
  if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
  if (ControlRec* r = RecOfWidget(this)) PushFor(EventKind::Click, r);
}

// Switches between a one-line field and a wrapping one. Both scroll bars are turned off either
// way, so a caller that wants a vertical bar has to set it afterwards, as ConfigureMultiLine does.
void RichField::setSingleLine(bool on) {
  singleLine_ = on;
  setTabChangesFocus(on);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // One line scrolls sideways to the caret (a centred line stays centred).
  setLineWrapMode(on ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
  // centreLine does nothing in multi-line mode, so the margin it left behind has to be cleared
  // here.
  if (!on) setViewportMargins(0, 0, 0, 0);
  centreLine();
}

// Leaving the no-wrap mode and returning to it makes the editor lay out its line again;
// ApplyAlignment calls this after changing the alignment.
void RichField::refreshLayout() {
  if (!singleLine_) return;
  setLineWrapMode(QTextEdit::WidgetWidth);
  setLineWrapMode(QTextEdit::NoWrap);
}

void RichField::insertFromMimeData(const QMimeData* source) {
  if (!singleLine_ || !source->hasText()) {
    QTextEdit::insertFromMimeData(source);
    return;
  }
  // Pasted line breaks become spaces, so that a single-line field stays on one line. Carriage
  // returns are removed first, so a break of two characters gives one space.
  QString t = source->text();
  t.remove('\r');
  t.replace('\n', ' ');
  insertPlainText(t);
}

void RichField::resizeEvent(QResizeEvent* e) {
  QTextEdit::resizeEvent(e);
  centreLine();
}

// A fixed-column field that takes the focus starts typing at its first column, overwriting (the
// press of a click that gave the focus then places the caret where it falls).
void RichField::focusInEvent(QFocusEvent* e) {
  // The base class handles the focus first, so the caret placed below is the one that stays.
  QTextEdit::focusInEvent(e);
  ControlRec* r = RecOfWidget(this);
  if (!r || !r->fixedColumns) return;
  SetOverwrite(r, true);
  CaretToFirstColumn(r);
}

// Centres the line by a top margin on the viewport. With a font height of 16 and a document margin
// of 2 the line needs 20 pixels; in a field 30 high, 10 are free and the margin is 5. A field
// lower than its line gets no margin. It depends on the font, so it has to run again when the font
// changes.
void RichField::centreLine() {
  if (!singleLine_) return;
  int line = fontMetrics().height() + 2 * static_cast<int>(document()->documentMargin());
  int free = contentsRect().height() - line;
  setViewportMargins(0, std::max(0, free / 2), 0, 0);
}

namespace {

// A click on a label is a Click of that label.
class LabelClickFilter : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    // The press is consumed so that it does not pass on to the label's parent, which on the main
    // window is the surface and would report a MouseDown of its own.
    if (e->type() == QEvent::MouseButtonPress) return true;
    if (e->type() != QEvent::MouseButtonRelease) return false;
    auto* me = static_cast<QMouseEvent*>(e);
    auto* w = static_cast<QWidget*>(o);
    if (me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint()))
      if (ControlRec* r = RecOfWidget(w)) PushFor(EventKind::Click, r);
    return true;
  }
};

// One filter serves all labels, since it keeps no state and finds the record from the widget. It
// is created on first use and lives until the program ends.
LabelClickFilter* LabelFilter() {
  static auto* f = new LabelClickFilter;
  return f;
}

QWidget* ParentFor(ControlRec* form) {
  // Controls of the main window lie on the drawing surface, not directly on the window.
  if (form->isMain) return S().surface;
  return form->widget;
}

}  // namespace

Qt::Alignment QtAlignment(Alignment a) {
  switch (a) {
    case kAlignRight: return Qt::AlignRight;
    case kAlignCentre: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

// Does nothing while the control has no widget; the caption stays in the record and
// MakeDeferredWidget applies it later. Form titles are always decoded as Ansi, while controls use
// their own text code.
void ApplyCaption(ControlRec* r) {
  QWidget* w = r->widget;
  if (!w) return;
  QString t = ToDisplay(r->caption, r->kind == ControlKind::Form ? TextCode::Ansi : r->code);
  switch (r->kind) {
    case ControlKind::Form: w->setWindowTitle(t); break;
    case ControlKind::Button: static_cast<QPushButton*>(w)->setText(t); break;
    case ControlKind::Label: static_cast<QLabel*>(w)->setText(t); break;
    case ControlKind::CheckBox:
    case ControlKind::OptionButton: static_cast<QAbstractButton*>(w)->setText(t); break;
    default: break;
  }
}

// Copies the record's colours into the palette roles that the kind of widget paints with. A colour
// that was never set leaves its role as it was, and with neither set the widget is not touched.
void ApplyColours(ControlRec* r) {
  // The main window's colours are those of its drawing surface; the menu bar keeps the desktop's.
  QWidget* w = r->isMain ? static_cast<QWidget*>(S().surface) : r->widget;
  if (!w || (!r->hasFore && !r->hasBack)) return;
  QPalette pal = w->palette();
  QColor fore = ColourOf(r->fore), back = ColourOf(r->back);
  switch (r->kind) {
    case ControlKind::Button:
      if (r->hasBack) pal.setColor(QPalette::Button, back);
      if (r->hasFore) pal.setColor(QPalette::ButtonText, fore);
      break;
    case ControlKind::TextBox:
    case ControlKind::RichTextBox:
    case ControlKind::ListView:
    case ControlKind::Calendar:
      if (r->hasBack) pal.setColor(QPalette::Base, back);
      if (r->hasFore) pal.setColor(QPalette::Text, fore);
      break;
    default:
      if (r->hasBack) {
        pal.setColor(QPalette::Window, back);
        // Check and option boxes fill their background with the button role.
        pal.setColor(QPalette::Button, back);
        w->setAutoFillBackground(true);
      }
      if (r->hasFore) pal.setColor(QPalette::WindowText, fore);
      break;
  }
  // A disabled control shows its own colours faded toward grey, as the desktop draws it.
  auto blend = [](const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
  };
  const QColor grey(160, 160, 160);
  // Runs after the roles above are set, since it derives the disabled colours from the active
  // ones. Grounds move 55 percent of the way to the grey and texts 70 percent: white 255 becomes
  // about 203 and black 0 becomes 112.
  for (auto [text, ground] : {std::pair{QPalette::WindowText, QPalette::Window},
                              std::pair{QPalette::ButtonText, QPalette::Button},
                              std::pair{QPalette::Text, QPalette::Base}}) {
    const QColor g = pal.color(QPalette::Active, ground), t = pal.color(QPalette::Active, text);
    pal.setColor(QPalette::Disabled, ground, blend(g, grey, 0.55));
    pal.setColor(QPalette::Disabled, text, blend(t, grey, 0.7));
  }
  w->setPalette(pal);
  // The column headers of a list keep the desktop's colours whatever the list's.
  if (auto* t = qobject_cast<QTreeWidget*>(w)) {
    const QPalette& app = QApplication::palette();
    QPalette hp = t->header()->palette();
    for (auto role : {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText, QPalette::Base,
                      QPalette::Text})
      hp.setColor(role, app.color(role));
    t->header()->setPalette(hp);
  }
}

void ApplyAlignment(ControlRec* r) {
  QWidget* w = r->widget;
  Qt::Alignment a = QtAlignment(r->alignment);
  if (auto* l = qobject_cast<QLabel*>(w)) {
    l->setAlignment(a | Qt::AlignVCenter);
  } else if (auto* le = qobject_cast<QLineEdit*>(w)) {
    le->setAlignment(a | Qt::AlignVCenter);
  } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
    // The default option governs paragraphs without an alignment of their own; the block format
    // merged below sets it on the paragraphs already there, so both are needed.
    QTextOption opt = te->document()->defaultTextOption();
    opt.setAlignment(a);
    te->document()->setDefaultTextOption(opt);
    QTextCursor c(te->document());
    c.select(QTextCursor::Document);
    QTextBlockFormat bf;
    bf.setAlignment(a);
    c.mergeBlockFormat(bf);
    if (auto* rf = dynamic_cast<RichField*>(te)) rf->refreshLayout();
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
    QTextOption opt = pe->document()->defaultTextOption();
    opt.setAlignment(a);
    pe->document()->setDefaultTextOption(opt);
  }
}

// Brings the wrapping and scroll bars of a text field in line with its record. A QLineEdit matches
// neither branch and needs nothing.
void ConfigureMultiLine(ControlRec* r) {
  Qt::ScrollBarPolicy v = r->scrolling ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  if (auto* rf = dynamic_cast<RichField*>(r->widget)) {
    rf->setSingleLine(!r->multiLine);
    // Has to follow setSingleLine, which switches the vertical scroll bar off.
    if (r->multiLine) rf->setVerticalScrollBarPolicy(v);
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget)) {
    pe->setVerticalScrollBarPolicy(v);
    pe->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  }
}

namespace {

void Connect(ControlRec* r);

// Creates the widget for the record's kind, stores it in the record, registers it and connects its
// events. Geometry, caption, font and record colours are left to the caller. For a text box the
// widget class follows multiLine, so that flag must be right before the call.
QWidget* MakeWidget(ControlRec* r, QWidget* parent) {
  bool onMain = FormOf(r) && FormOf(r)->isMain;
  QWidget* w = nullptr;
  switch (r->kind) {
    case ControlKind::Button: {
      auto* b = new QPushButton(parent);
      b->setAutoDefault(false);
      // Keys on the main window stay with the window, not with its buttons.
      if (onMain) b->setFocusPolicy(Qt::NoFocus);
      w = b;
      break;
    }
    case ControlKind::Label: {
      auto* l = new QLabel(parent);
      l->setTextFormat(Qt::PlainText);
      l->setWordWrap(true);
      l->installEventFilter(LabelFilter());
      w = l;
      break;
    }
    case ControlKind::TextBox:
      if (r->multiLine) {
        auto* pe = new QPlainTextEdit(parent);
        pe->setTabChangesFocus(true);
        w = pe;
      } else {
        w = new QLineEdit(parent);
      }
      break;
    case ControlKind::RichTextBox: {
      auto* rf = new RichField(parent);
      // The field keeps plain text even when formatted text is pasted into it.
      rf->setAcceptRichText(false);
      rf->document()->setDocumentMargin(2);
      w = rf;
      break;
    }
    case ControlKind::CheckBox: w = new QCheckBox(parent); break;
    case ControlKind::OptionButton: w = new QRadioButton(parent); break;
    case ControlKind::ListView: w = MakeListView(parent); break;
    case ControlKind::ProgressBar: {
      auto* p = new QProgressBar(parent);
      p->setTextVisible(false);
      p->setRange(r->minimum, r->maximum);
      w = p;
      break;
    }
    case ControlKind::Calendar: w = new QCalendarWidget(parent); break;
    case ControlKind::Form: break;
  }
  r->widget = w;
  RegisterWidget(r, w);
  // Labels and check and option boxes are opaque in the usual face colour, whatever the form's.
  if (r->kind == ControlKind::Label || r->kind == ControlKind::CheckBox ||
      r->kind == ControlKind::OptionButton) {
    QPalette pal = w->palette();
    const QPalette& app = QApplication::palette();
    pal.setColor(QPalette::Window, app.color(QPalette::Window));
    pal.setColor(QPalette::WindowText, app.color(QPalette::WindowText));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
  }
  if (r->kind == ControlKind::TextBox || r->kind == ControlKind::RichTextBox) ConfigureMultiLine(r);
  // Connected last, so nothing the set-up above changes can queue an event.
  Connect(r);
  return w;
}

// Turns the toolkit's signals into queued events. The handlers hold the control's id, not a
// pointer to its record, so a signal that arrives after the record is gone finds nothing and is
// dropped.
void Connect(ControlRec* r) {
  int id = r->id;
  auto push = [id](EventKind k) {
    ControlRec* c = Rec(id);
    if (!c) return;
    // One typed key can change the text twice (overwrite: remove, then insert).
    auto& q = S().queue;
    // A Change is dropped only when the newest queued event is already a Change of the same
    // control. With any other event queued in between, the second Change is kept, so the order of
    // events stays true.
    if (k == EventKind::Change && !q.empty() && q.back().controlId == id &&
        q.back().event.kind == EventKind::Change)
      return;
    PushFor(k, c);
  };
  QWidget* w = r->widget;
  switch (r->kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
      QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, w,
                       [push](bool) { push(EventKind::Click); });
      break;
    case ControlKind::TextBox:
    case ControlKind::RichTextBox:
      if (auto* le = qobject_cast<QLineEdit*>(w)) {
        // textEdited is sent only for the user's edits. The two multi-line widgets offer just
        // textChanged, which also follows changes made by the program, so there the programmatic
        // flag has to tell them apart.
        QObject::connect(le, &QLineEdit::textEdited, w,
                         [push](const QString&) { push(EventKind::Change); });
      } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        QObject::connect(pe, &QPlainTextEdit::textChanged, w, [id, push] {
          if (ControlRec* c = Rec(id); c && !c->programmatic) push(EventKind::Change);
        });
      } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
        QObject::connect(te, &QTextEdit::textChanged, w, [id, push] {
          if (ControlRec* c = Rec(id); c && !c->programmatic) push(EventKind::Change);
        });
      }
      break;
    case ControlKind::ListView: {
      auto* t = static_cast<QTreeWidget*>(w);
      QObject::connect(t, &QTreeWidget::itemDoubleClicked, w,
                       [push](QTreeWidgetItem*, int) { push(EventKind::DblClick); });
      QObject::connect(t->header(), &QHeaderView::sectionClicked, w, [id](int logical) {
        ControlRec* c = Rec(id);
        if (!c) return;
        // The list is sorted before the event is queued, so the program finds the new order when
        // it handles the click. Columns are counted from 1 for the program and from 0 in the
        // toolkit, hence the addition.
        SortList(c, logical + 1);
        Event e = EventFor(EventKind::ColumnClick, c);
        e.column = logical + 1;
        Push(e, c);
      });
      break;
    }
    case ControlKind::Calendar: {
      auto* c = static_cast<QCalendarWidget*>(w);
      QObject::connect(c, &QCalendarWidget::clicked, w,
                       [push](QDate) { push(EventKind::Click); });
      QObject::connect(c, &QCalendarWidget::activated, w,
                       [push](QDate) { push(EventKind::DblClick); });
      break;
    }
    default: break;
  }
}

}  // namespace

// A text box that becomes multi-line gets a widget of the other kind, with the same state.
void ApplyTextModes(ControlRec* r) {
  if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget)) {
    pe->setReadOnly(r->readOnly);
    pe->setOverwriteMode(r->overwrite);
  } else if (auto* te = qobject_cast<QTextEdit*>(r->widget)) {
    te->setReadOnly(r->readOnly);
    te->setOverwriteMode(r->overwrite);
  } else if (auto* le = qobject_cast<QLineEdit*>(r->widget)) {
    // QLineEdit has no overwrite mode of its own, so only the read-only state is carried over.
    le->setReadOnly(r->readOnly);
  }
}

// Replaces the widget of a text box after multiLine has changed. Everything the new widget must
// show is taken from the record, except the text, place, parent and focus, which are read from the
// old widget before it goes.
void RemakeTextBox(ControlRec* r) {
  QWidget* old = r->widget;
  if (!old) return;
  std::string text = FieldText(r);
  QRect g = old->geometry();
  QWidget* parent = old->parentWidget();
  bool hadFocus = old->hasFocus();
  // Unregistered at once, so the old widget no longer leads to the record while it waits to be
  // deleted.
  S().widgetIds.erase(old);
  old->hide();
  // Deletion is postponed to the event loop, as this may run while one of the old widget's own
  // events is being handled.
  old->deleteLater();
  QWidget* w = MakeWidget(r, parent);
  w->setGeometry(g);
  if (r->hasFont) w->setFont(ResolveFont(r->font).font);
  ApplyColours(r);
  ApplyAlignment(r);
  if (!r->toolTip.empty()) w->setToolTip(ToDisplay(r->toolTip, TextCode::Ansi));
  w->setEnabled(r->enabled);
  SetFieldText(r, text);
  ApplyTextModes(r);
  w->setVisible(r->visible);
  // Comes last, because a widget that is hidden or disabled cannot take the focus.
  if (hadFocus) w->setFocus();
}

void ApplyFontToWidget(ControlRec* r, const ResolvedFont& f) {
  r->widget->setFont(f.font);
  // The header of a list is given the font separately, so that the column titles match the rows.
  if (auto* t = qobject_cast<QTreeWidget*>(r->widget)) t->header()->setFont(f.font);
}

void AddListColumn(ControlRec* r, const std::string& header, int width, Alignment alignment) {
  auto* t = qobject_cast<QTreeWidget*>(r->widget);
  if (!t) return;
  int n = t->columnCount();
  // The column is added at the right, so the old count n is the index of the new one.
  t->setColumnCount(n + 1);
  t->headerItem()->setText(n, ToDisplay(header, r->code));
  t->headerItem()->setTextAlignment(n, QtAlignment(alignment) | Qt::AlignVCenter);
  // The widths are twips: 15 to a pixel.
  t->setColumnWidth(n, std::max(0, width) / 15);
}

namespace {

// The widget of a deferred control, in the state the calls on its record would have left a
// widget made at once: the same place, font, colours, caption, columns and modes, below the
// controls of its form made after it and after those made before it in the focus order.
void MakeDeferredWidget(ControlRec* r) {
  // Cleared first, so that a call to Widget() for this control from the steps below returns the
  // widget instead of starting to make another.
  r->deferred = false;
  ControlRec* form = FormOf(r);
  QWidget* w = MakeWidget(r, ParentFor(form));
  w->setGeometry(r->geometry);
  // Hidden explicitly, so that it does not appear along with its parent; showing it is up to
  // whoever asked for the widget.
  w->setVisible(false);
  if (r->hasFont) {
    ApplyFontToWidget(r, ResolveFont(r->font));
    // MakeWidget centred the line with the default font, so a one-line field has to be centred
    // again now that its own font is set.
    if (r->kind == ControlKind::RichTextBox) ConfigureMultiLine(r);
  }
  ApplyColours(r);
  ApplyCaption(r);
  if (r->alignmentSet) ApplyAlignment(r);
  if (!r->toolTip.empty()) w->setToolTip(ToDisplay(r->toolTip, TextCode::Ansi));
  w->setEnabled(r->enabled);
  // A multi-line box was given its (empty) text when it became multi-line.
  if (IsTextField(r) && r->multiLine) {
    if (r->kind == ControlKind::TextBox) ApplyAlignment(r);
    SetFieldText(r, "");
  }
  ApplyTextModes(r);
  // Columns asked for before the widget existed were kept in the record and are added now in the
  // same order. Their alignments come from columnAlignments by the same index, so it needs an
  // entry for each pending column.
  const auto columns = std::move(r->pendingColumns);
  r->pendingColumns.clear();
  for (std::size_t i = 0; i < columns.size(); ++i)
    AddListColumn(r, columns[i].first, columns[i].second, r->columnAlignments[i]);
  // Stacking and focus order by the order the form's controls were made in.
  bool after = false;
  for (int id : form->children) {
    ControlRec* c = Rec(id);
    if (c == r) after = true;
    // The first later control that already has a widget is the one to go beneath. With children A,
    // B, C, D, where B is being made and C is still deferred, B goes under D. The widget field is
    // read directly, as going through Widget() would create the deferred ones.
    if (after && c && c != r && c->widget) {
      w->stackUnder(c->widget);
      break;
    }
  }
  QWidget* previous = nullptr;
  for (int id : form->children) {
    ControlRec* c = Rec(id);
    if (!c || !c->widget || c->widget->focusPolicy() == Qt::NoFocus) continue;
    // The focus chain is linked anew through all the form's focusable widgets, which puts the new
    // one between its neighbours in creation order.
    if (previous) QWidget::setTabOrder(previous, c->widget);
    previous = c->widget;
  }
}

// The backing store of a top-level window just shown, sized now and made resident in one step:
// its first paint then takes no page fault per page of the picture.
void ResidentBackingStore(QWidget* window) {
  QBackingStore* store = window->backingStore();
  if (!store) return;
  if (store->size() != window->size()) store->resize(window->size());
  QPaintDevice* device = store->paintDevice();
  // Where the platform's backing store is not a plain image in memory there is nothing to prepare.
  if (!device || device->devType() != QInternal::Image) return;
  const auto* image = static_cast<const QImage*>(device);
  // constBits() leaves the image's data in place. A call to bits() could detach a shared image,
  // and the pages prepared would then not be those the window paints into.
  tavix::PopulateForWriting(const_cast<uchar*>(image->constBits()),
                            static_cast<std::size_t>(image->sizeInBytes()));
}

}  // namespace

// The way to a widget that may be deferred: the first call makes it. Code that reads the record's
// widget field directly sees null until then, and uses that to leave such a control alone.
QWidget* Widget(ControlRec* r) {
  if (!r) return nullptr;
  if (r->deferred) MakeDeferredWidget(r);
  return r->widget;
}

// Brings a window to the front (the offscreen platform has no stacking to change).
void RaiseWindow(QWidget* w) {
  if (QGuiApplication::platformName() != "offscreen") w->raise();
  w->activateWindow();
}

// Brings the active form back to the front if it is visible; otherwise the windows stay as they
// are.
void ActivateTop() {
  ControlRec* top = ActiveFormRec();
  if (top && top->widget && top->widget->isVisible()) {
    RaiseWindow(top->widget);
  }
}

}  // namespace detail

using namespace detail;

// ---------------------------------------------------------------------------------------------
// Windows

Control CreateMainWindow(const std::string& name, const std::string& caption, int height) {
  auto& s = S();
  if (!s.app) return Control();
  // There is one main window: a second call returns the existing one and ignores its arguments.
  if (s.mainId && Rec(s.mainId)) return Control(s.mainId);
  auto rec = std::make_unique<ControlRec>();
  rec->id = s.nextId++;
  rec->name = name;
  rec->kind = ControlKind::Form;
  rec->formId = rec->id;
  rec->isMain = true;
  rec->caption = caption;
  s.main = new MainWindowWidget;
  s.surface = new SurfaceWidget(s.main);
  s.main->setCentralWidget(s.surface);
  // Keeps the menu bar inside the window, also on desktops that show menus elsewhere.
  s.main->menuBar()->setNativeMenuBar(false);
  rec->widget = s.main;
  s.mainId = rec->id;
  RegisterWidget(rec.get(), s.main);
  // Window and surface both lead to the same record, so an event on either is taken as one of the
  // main window.
  RegisterWidget(rec.get(), s.surface);
  ControlRec* r = rec.get();
  // The record is in the table before the window is shown, because showing and resizing set off
  // handlers that look it up through Rec.
  s.controls[r->id] = std::move(rec);
  ApplyCaption(r);
  s.main->setGeometry(0, 0, 800, std::max(1, height));
  s.main->show();
  ResidentBackingStore(s.main);
  Log("form " + name);
  PumpQt();
  // After the pending events are handled the layout is applied at once, so the surface has its
  // final size when EnsureSurfaceSize makes the picture for it.
  if (s.main->layout()) s.main->layout()->activate();
  EnsureSurfaceSize();
  s.surface->setFocus();
  return Control(r->id);
}

Control MainWindow() { return Control(S().mainId); }

namespace detail {

// Makes, registers and shows a form, then brings it to the front. The record belongs to the shared
// table, so the returned pointer is good only as long as the form stays in it.
ControlRec* MakeForm(const std::string& name, const std::string& caption, int x, int y, int width,
                     int height, bool popup, bool own) {
  auto& s = S();
  auto rec = std::make_unique<ControlRec>();
  rec->id = s.nextId++;
  rec->name = name;
  rec->kind = ControlKind::Form;
  rec->formId = rec->id;
  rec->caption = caption;
  rec->own = own;
  auto* w = new FormWidget(s.main, popup);
  rec->widget = w;
  RegisterWidget(rec.get(), w);
  ControlRec* r = rec.get();
  s.controls[r->id] = std::move(rec);
  // The order of creation matters later: WindowImage paints forms in it, while FindControl and
  // Exit go through it backwards. The main window is not in this list.
  s.formOrder.push_back(r->id);
  ApplyCaption(r);
  w->setFixedSize(std::max(1, width), std::max(1, height));
  w->move(x, y);
  // Has to be set before show(), as a change of modality takes no effect on a window already
  // visible.
  if (own && !popup) w->setWindowModality(Qt::ApplicationModal);
  w->show();
  ResidentBackingStore(w);
  RaiseWindow(w);
  return r;
}

}  // namespace detail

Control CreateForm(const std::string& name, const std::string& caption, int x, int y, int width,
                   int height) {
  if (!S().app) return Control();
  ControlRec* r = MakeForm(name, caption, x, y, width, height, false, false);
  Log("form " + name);
  return Control(r->id);
}

// Adds a record and, except for hidden controls of the main window, its widget. Returns an empty
// Control when form is not a form or when kind is Form; forms are made by MakeForm.
Control AddControl(Control form, ControlKind kind, const std::string& name, int x, int y,
                   int width, int height, bool visible, int index) {
  auto& s = S();
  ControlRec* f = Rec(form.Id());
  if (!f || f->kind != ControlKind::Form || kind == ControlKind::Form) return Control();
  auto rec = std::make_unique<ControlRec>();
  rec->id = s.nextId++;
  rec->name = name;
  rec->index = index;
  rec->kind = kind;
  rec->formId = f->id;
  rec->visible = visible;
  ControlRec* r = rec.get();
  s.controls[r->id] = std::move(rec);
  // Deferred controls are listed as well; MakeDeferredWidget reads the stacking and focus order
  // from the positions here.
  f->children.push_back(r->id);
  const QRect place(x, y, std::max(0, width), std::max(0, height));
  // The main window's hidden controls get their widgets when first needed (see Widget()).
  if (!visible && f->isMain) {
    r->deferred = true;
    r->geometry = place;
    return Control(r->id);
  }
  QWidget* w = MakeWidget(r, ParentFor(f));
  w->setGeometry(place);
  w->setVisible(visible);
  // A control takes the font its form has when the control is made.
  if (f->hasFont && !f->isMain) {
    Control(r->id).SetFont(f->font.name, f->font.size, f->font.bold, f->font.italic);
  }
  return Control(r->id);
}

// Searches the newest form first and the main window last, so a name used on several forms finds
// the one opened most recently. A form's own name matches only for index 0, and is tried before
// the controls on it.
Control FindControl(const std::string& name, int index) {
  auto& s = S();
  std::vector<int> forms(s.formOrder.rbegin(), s.formOrder.rend());
  if (s.mainId) forms.push_back(s.mainId);
  for (int id : forms) {
    ControlRec* f = Rec(id);
    if (!f) continue;
    if (f->name == name && index == 0) return Control(f->id);
    if (ControlRec* c = FindOnForm(f, name, index)) return Control(c->id);
  }
  return Control();
}

Control ActiveForm() {
  ControlRec* f = ActiveFormRec();
  return f ? Control(f->id) : Control();
}

void Exit(int code) {
  auto& s = S();
  // The keyboard repeat is changed for the whole desktop, not just this program, so the saved
  // values go back before anything else.
  if (s.repeatSaved) {
    X11SetRepeat(X11Display(), s.savedDelay, s.savedInterval);
    s.repeatSaved = false;
  }
  std::string unprinted;
  PrinterEndDoc(unprinted);
  // The last log entry, written before the file is closed just below.
  Log("exit " + std::to_string(code));
  if (s.log) {
    std::fclose(s.log);
    s.log = nullptr;
  }
  if (s.app) {
    // Works on a copy, since closing a form may change formOrder during the loop. The newest forms
    // go first.
    std::vector<int> forms = s.formOrder;
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) Control(*it).Close();
    if (s.main) {
      s.main->hide();
      // Deleting the window also destroys the surface and the controls on it, which are its
      // children.
      delete s.main;
      s.main = nullptr;
    }
  }
  // Writes out whatever is still buffered in open output streams before the process ends with the
  // given code.
  std::fflush(nullptr);
  std::exit(code);
}

void MousePosition(int& x, int& y) {
  auto& s = S();
  // Asks the desktop for the current position, except while a script is active, when the position
  // last stored is returned. It is relative to the surface, so it can be negative or beyond its
  // size when the pointer is outside.
  if (s.app && !s.scriptActive && s.surface) {
    QPoint p = s.surface->mapFromGlobal(QCursor::pos());
    s.mouseX = p.x();
    s.mouseY = p.y();
  }
  x = s.mouseX;
  y = s.mouseY;
}

// Gives 0 before the application exists or when there is no screen, so a caller that divides by it
// has to check.
int ScreenWidth() {
  QScreen* sc = S().app ? QGuiApplication::primaryScreen() : nullptr;
  return sc ? sc->size().width() : 0;
}

int ScreenHeight() {
  QScreen* sc = S().app ? QGuiApplication::primaryScreen() : nullptr;
  return sc ? sc->size().height() : 0;
}

void RefreshMainWindow() {
  // repaint() paints at once, unlike the update() that drawing calls use, so the picture appears
  // even if the program goes on without handling events.
  if (S().surface) S().surface->repaint();
}

}  // namespace platform
