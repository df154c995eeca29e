// The main window, forms and controls behind the Control handles.
#include <algorithm>

#include "common/codepage.h"
#include "platform/internal.h"
#include "platform/widgets.h"

namespace platform {
namespace detail {

int ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

int ShiftOf(Qt::KeyboardModifiers m) {
  return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) |
         ((m & Qt::AltModifier) ? 4 : 0);
}

// ---------------------------------------------------------------------------------------------
// Window classes

SurfaceWidget::SurfaceWidget(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceWidget::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QImage& img = S().image;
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
  s.buttonsDown |= b;
  s.buttonsLatched |= b;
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

void SurfaceWidget::mouseMoveEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  S().mouseX = p.x();
  S().mouseY = p.y();
}

MainWindowWidget::MainWindowWidget() { setAttribute(Qt::WA_DeleteOnClose, false); }

void MainWindowWidget::closeEvent(QCloseEvent* e) {
  e->ignore();
  PushFor(EventKind::Close, Rec(S().mainId));
}

FormWidget::FormWidget(QWidget* owner, bool popup)
    : QWidget(owner, popup ? Qt::Popup : Qt::Dialog), popup_(popup) {
  setAttribute(Qt::WA_DeleteOnClose, false);
}

void FormWidget::closeEvent(QCloseEvent* e) {
  ControlRec* r = RecOfWidget(this);
  if (popup_) {
    e->accept();  // a click elsewhere closes a pop-up
  } else {
    e->ignore();
  }
  if (r) PushFor(EventKind::Close, r);
}

void FormWidget::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
  if (ControlRec* r = RecOfWidget(this)) PushFor(EventKind::Click, r);
}

void RichField::setSingleLine(bool on) {
  singleLine_ = on;
  setTabChangesFocus(on);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // One line scrolls sideways to the caret (a centred line stays centred).
  setLineWrapMode(on ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
  if (!on) setViewportMargins(0, 0, 0, 0);
  centreLine();
}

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
  QTextEdit::focusInEvent(e);
  ControlRec* r = RecOfWidget(this);
  if (!r || !r->fixedColumns) return;
  SetOverwrite(r, true);
  CaretToFirstColumn(r);
}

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
    if (e->type() == QEvent::MouseButtonPress) return true;
    if (e->type() != QEvent::MouseButtonRelease) return false;
    auto* me = static_cast<QMouseEvent*>(e);
    auto* w = static_cast<QWidget*>(o);
    if (me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint()))
      if (ControlRec* r = RecOfWidget(w)) PushFor(EventKind::Click, r);
    return true;
  }
};

// Mouse presses on a list view, in the list's own pixels.
class ListMouseFilter : public QObject {
 public:
  explicit ListMouseFilter(QTreeWidget* list) : QObject(list), list_(list) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease)
      return false;
    auto* me = static_cast<QMouseEvent*>(e);
    ControlRec* r = RecOfWidget(list_);
    if (!r) return false;
    QPoint p = static_cast<QWidget*>(o)->mapTo(list_, me->position().toPoint());
    Event ev = EventFor(e->type() == QEvent::MouseButtonPress ? EventKind::MouseDown
                                                              : EventKind::MouseUp, r);
    ev.button = ButtonOf(me->button());
    ev.shift = ShiftOf(me->modifiers());
    ev.x = p.x();
    ev.y = p.y();
    Push(ev, r);
    return false;
  }

 private:
  QTreeWidget* list_;
};

// Cell borders of a list view with grid lines.
class GridDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  bool grid = false;
  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
    QStyledItemDelegate::paint(p, opt, idx);
    if (!grid) return;
    p->save();
    p->setPen(QColor(192, 192, 192));
    p->drawLine(opt.rect.topRight(), opt.rect.bottomRight());
    p->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
    p->restore();
  }
};

LabelClickFilter* LabelFilter() {
  static auto* f = new LabelClickFilter;
  return f;
}

Qt::Alignment QtAlignment(Alignment a) {
  switch (a) {
    case kAlignRight: return Qt::AlignRight;
    case kAlignCentre: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

QWidget* ParentFor(ControlRec* form) {
  if (form->isMain) return S().surface;
  return form->widget;
}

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

QTextCharFormat DefaultFormat(const ControlRec* r) {
  QTextCharFormat f;
  f.setForeground(r->hasFore ? ColourOf(r->fore)
                             : r->widget->palette().color(QPalette::Text));
  return f;
}

QString FieldDisplay(const ControlRec* r, const std::string& text) {
  QString t = ToDisplay(text, FieldCode(r));
  if (r->multiLine) {
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace('\r', '\n');
  } else {
    t.remove('\r');
    t.remove('\n');
  }
  return t;
}

void SetFieldText(ControlRec* r, const std::string& text) {
  r->programmatic = true;
  QString t = FieldDisplay(r, text);
  if (auto* le = qobject_cast<QLineEdit*>(r->widget)) {
    le->setText(t);
    // As the desktop's text box: a text set by the program leaves the caret at its start.
    le->setCursorPosition(0);
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget)) {
    pe->setPlainText(t);
  } else if (auto* te = qobject_cast<QTextEdit*>(r->widget)) {
    te->clear();
    QTextCursor c(te->document());
    QTextBlockFormat bf;
    bf.setAlignment(QtAlignment(r->alignment));
    c.setBlockFormat(bf);
    c.insertText(t, DefaultFormat(r));
    // A single-line field leaves the caret at the start of a text set by the program, as the
    // desktop's text box does, so that typing in overwrite mode replaces the proposal.
    te->moveCursor(r->multiLine ? QTextCursor::End : QTextCursor::Start);
    if (auto* rf = dynamic_cast<RichField*>(te)) rf->refreshLayout();
  }
  r->programmatic = false;
}

void AppendField(ControlRec* r, const std::string& text, const QTextCharFormat* format) {
  r->programmatic = true;
  QString t = FieldDisplay(r, text);
  if (auto* le = qobject_cast<QLineEdit*>(r->widget)) {
    le->setText(le->text() + t);
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget)) {
    QTextCursor c(pe->document());
    c.movePosition(QTextCursor::End);
    c.insertText(t);
  } else if (auto* te = qobject_cast<QTextEdit*>(r->widget)) {
    QTextCursor c(te->document());
    c.movePosition(QTextCursor::End);
    c.insertText(t, format ? *format : DefaultFormat(r));
    if (auto* rf = dynamic_cast<RichField*>(te)) rf->refreshLayout();
  }
  r->programmatic = false;
}

void ApplyAlignment(ControlRec* r) {
  QWidget* w = r->widget;
  Qt::Alignment a = QtAlignment(r->alignment);
  if (auto* l = qobject_cast<QLabel*>(w)) {
    l->setAlignment(a | Qt::AlignVCenter);
  } else if (auto* le = qobject_cast<QLineEdit*>(w)) {
    le->setAlignment(a | Qt::AlignVCenter);
  } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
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

void ConfigureMultiLine(ControlRec* r) {
  Qt::ScrollBarPolicy v = r->scrolling ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  if (auto* rf = dynamic_cast<RichField*>(r->widget)) {
    rf->setSingleLine(!r->multiLine);
    if (r->multiLine) rf->setVerticalScrollBarPolicy(v);
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget)) {
    pe->setVerticalScrollBarPolicy(v);
    pe->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  }
}

void Connect(ControlRec* r);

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
      rf->setAcceptRichText(false);
      rf->document()->setDocumentMargin(2);
      w = rf;
      break;
    }
    case ControlKind::CheckBox: w = new QCheckBox(parent); break;
    case ControlKind::OptionButton: w = new QRadioButton(parent); break;
    case ControlKind::ListView: {
      auto* t = new QTreeWidget(parent);
      t->setRootIsDecorated(false);
      t->setUniformRowHeights(true);
      t->setAllColumnsShowFocus(true);
      t->setSelectionMode(QAbstractItemView::SingleSelection);
      t->setSelectionBehavior(QAbstractItemView::SelectRows);
      t->setColumnCount(0);
      t->header()->setSectionsClickable(true);
      t->header()->setStretchLastSection(false);
      t->header()->setSectionResizeMode(QHeaderView::Interactive);
      t->setItemDelegate(new GridDelegate(t));
      t->viewport()->installEventFilter(new ListMouseFilter(t));
      w = t;
      break;
    }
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
  Connect(r);
  return w;
}

void Connect(ControlRec* r) {
  int id = r->id;
  auto push = [id](EventKind k) {
    ControlRec* c = Rec(id);
    if (!c) return;
    // One typed key can change the text twice (overwrite: remove, then insert).
    auto& q = S().queue;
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

// A text box that becomes multi-line gets a widget of the other kind, with the same state.
void RemakeTextBox(ControlRec* r) {
  QWidget* old = r->widget;
  if (!old) return;
  std::string text = FieldText(r);
  QRect g = old->geometry();
  QWidget* parent = old->parentWidget();
  bool hadFocus = old->hasFocus();
  S().widgetIds.erase(old);
  old->hide();
  old->deleteLater();
  QWidget* w = MakeWidget(r, parent);
  w->setGeometry(g);
  if (r->hasFont) w->setFont(ResolveFont(r->font).font);
  ApplyColours(r);
  ApplyAlignment(r);
  if (!r->toolTip.empty()) w->setToolTip(ToDisplay(r->toolTip, TextCode::Ansi));
  w->setEnabled(r->enabled);
  SetFieldText(r, text);
  if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
    pe->setReadOnly(r->readOnly);
    pe->setOverwriteMode(r->overwrite);
  } else if (auto* le = qobject_cast<QLineEdit*>(w)) {
    le->setReadOnly(r->readOnly);
  }
  w->setVisible(r->visible);
  if (hadFocus) w->setFocus();
}

// Brings a window to the front (the offscreen platform has no stacking to change).
void RaiseWindow(QWidget* w) {
  if (QGuiApplication::platformName() != "offscreen") w->raise();
  w->activateWindow();
}

void ActivateTop() {
  ControlRec* top = ActiveFormRec();
  if (top && top->widget && top->widget->isVisible()) {
    RaiseWindow(top->widget);
  }
}

}  // namespace

// The multi-line boxes in the OEM font hold listings and show code page 437, as the window's
// text does; a single-line field, where a value is typed, shows the program's own code page in any
// font, so that what it shows is what it returns.
TextCode FieldCode(const ControlRec* r) {
  return r->code == TextCode::Oem && !r->multiLine ? TextCode::Ansi : r->code;
}

namespace {

QString ShownFieldText(const ControlRec* r) {
  QString t;
  if (auto* le = qobject_cast<QLineEdit*>(r->widget)) t = le->text();
  else if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget)) t = pe->toPlainText();
  else if (auto* te = qobject_cast<QTextEdit*>(r->widget)) t = te->toPlainText();
  if (r->multiLine) t.replace('\n', QStringLiteral("\r\n"));
  return t;
}

}  // namespace

std::string FieldText(const ControlRec* r) { return FromDisplay(ShownFieldText(r), FieldCode(r)); }

std::string FieldUtf8(const ControlRec* r) { return ShownFieldText(r).toStdString(); }

void InsertTyped(ControlRec* r, const QString& text) {
  r->programmatic = true;
  if (auto* le = qobject_cast<QLineEdit*>(r->widget)) {
    // One insertion for the whole text (the line edit lays its text out again at each one): a
    // selection takes the first character, then in overwrite mode each further character
    // replaces the one after the caret while there is one.
    QString rest = text;
    if (le->hasSelectedText() && !rest.isEmpty()) {
      le->insert(rest.left(1));
      rest.remove(0, 1);
    }
    if (!rest.isEmpty()) {
      if (r->overwrite) {
        const qsizetype after = le->text().size() - le->cursorPosition();
        const qsizetype replaced = std::min<qsizetype>(after, rest.size());
        if (replaced > 0) le->setSelection(le->cursorPosition(), static_cast<int>(replaced));
      }
      le->insert(rest);
    }
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget)) {
    QTextCursor c = pe->textCursor();
    for (QChar ch : text) {
      if (r->overwrite && !c.hasSelection() && !c.atBlockEnd())
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
      c.insertText(QString(ch));
    }
    pe->setTextCursor(c);
  } else if (auto* te = qobject_cast<QTextEdit*>(r->widget)) {
    QTextCursor c = te->textCursor();
    for (QChar ch : text) {
      if (r->overwrite && !c.hasSelection() && !c.atBlockEnd())
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
      c.insertText(QString(ch));
    }
    te->setTextCursor(c);
  }
  r->programmatic = false;
}

void SetOverwrite(ControlRec* r, bool on) {
  r->overwrite = on;
  if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget)) pe->setOverwriteMode(on);
  else if (auto* te = qobject_cast<QTextEdit*>(r->widget)) te->setOverwriteMode(on);
}

void ToggleOverwrite(ControlRec* r) { SetOverwrite(r, !r->overwrite); }

void CaretToFirstColumn(ControlRec* r) {
  if (auto* le = qobject_cast<QLineEdit*>(r->widget)) {
    le->setCursorPosition(0);
  } else if (auto* te = qobject_cast<QTextEdit*>(r->widget)) {
    QTextCursor c = te->textCursor();
    c.setPosition(0);
    te->setTextCursor(c);
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget)) {
    QTextCursor c = pe->textCursor();
    c.setPosition(0);
    pe->setTextCursor(c);
  }
}

void MoveCaret(ControlRec* r, int vk) {
  if (auto* le = qobject_cast<QLineEdit*>(r->widget)) {
    if (vk == kKeyHome) le->home(false);
    else le->cursorBackward(false);
    return;
  }
  auto op = vk == kKeyHome ? QTextCursor::StartOfLine : QTextCursor::Left;
  if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget)) pe->moveCursor(op);
  else if (auto* te = qobject_cast<QTextEdit*>(r->widget)) te->moveCursor(op);
}

void SortList(ControlRec* r, int column) {
  auto* t = qobject_cast<QTreeWidget*>(r->widget);
  if (!t || column < 1) return;
  std::size_t n = r->rows.size();
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  auto key = [&](std::size_t i) -> const std::string& {
    static const std::string empty;
    const auto& row = r->rows[i];
    return static_cast<std::size_t>(column) <= row.size() ? row[column - 1] : empty;
  };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const std::string& x = key(a);
    const std::string& y = key(b);
    return std::lexicographical_compare(
        x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
          return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
        });
  });
  QTreeWidgetItem* current = t->currentItem();
  QList<QTreeWidgetItem*> items = t->invisibleRootItem()->takeChildren();
  QList<QTreeWidgetItem*> sorted;
  std::vector<std::vector<std::string>> rows;
  sorted.reserve(static_cast<qsizetype>(n));
  rows.reserve(n);
  for (std::size_t i : order) {
    sorted.append(items[static_cast<qsizetype>(i)]);
    rows.push_back(std::move(r->rows[i]));
  }
  r->rows = std::move(rows);
  t->addTopLevelItems(sorted);
  if (current) t->setCurrentItem(current);
}

std::string ListText(const ControlRec* r) {
  std::string out;
  for (const auto& row : r->rows) {
    QString line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i) line += ';';
      line += ToDisplay(row[i], r->code);
    }
    out += line.toUtf8().toStdString();
    out += '\n';
  }
  return out;
}

}  // namespace detail

using namespace detail;

// ---------------------------------------------------------------------------------------------
// Windows

Control CreateMainWindow(const std::string& name, const std::string& caption) {
  auto& s = S();
  if (!s.app) return Control();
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
  s.main->menuBar()->setNativeMenuBar(false);
  rec->widget = s.main;
  s.mainId = rec->id;
  RegisterWidget(rec.get(), s.main);
  RegisterWidget(rec.get(), s.surface);
  ControlRec* r = rec.get();
  s.controls[r->id] = std::move(rec);
  ApplyCaption(r);
  s.main->setGeometry(0, 0, 800, 600);
  s.main->show();
  Log("form " + name);
  PumpQt();
  if (s.main->layout()) s.main->layout()->activate();
  EnsureSurfaceSize();
  s.surface->setFocus();
  return Control(r->id);
}

Control MainWindow() { return Control(S().mainId); }

namespace detail {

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
  s.formOrder.push_back(r->id);
  ApplyCaption(r);
  w->setFixedSize(std::max(1, width), std::max(1, height));
  w->move(x, y);
  if (own && !popup) w->setWindowModality(Qt::ApplicationModal);
  w->show();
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
  f->children.push_back(r->id);
  QWidget* w = MakeWidget(r, ParentFor(f));
  w->setGeometry(x, y, std::max(0, width), std::max(0, height));
  w->setVisible(visible);
  // A control takes the font its form has when the control is made.
  if (f->hasFont && !f->isMain) {
    Control(r->id).SetFont(f->font.name, f->font.size, f->font.bold, f->font.italic);
  }
  return Control(r->id);
}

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

int ScreenWidth() {
  QScreen* sc = S().app ? QGuiApplication::primaryScreen() : nullptr;
  return sc ? sc->size().width() : 0;
}

int ScreenHeight() {
  QScreen* sc = S().app ? QGuiApplication::primaryScreen() : nullptr;
  return sc ? sc->size().height() : 0;
}

void RefreshMainWindow() {
  if (S().surface) S().surface->repaint();
}

// ---------------------------------------------------------------------------------------------
// Control handles

bool Control::Valid() const { return Rec(id_) != nullptr; }

std::string Control::Name() const {
  ControlRec* r = Rec(id_);
  return r ? r->name : std::string();
}

int Control::Index() const {
  ControlRec* r = Rec(id_);
  return r ? r->index : 0;
}

ControlKind Control::Kind() const {
  ControlRec* r = Rec(id_);
  return r ? r->kind : ControlKind::Form;
}

void Control::SetVisible(bool on) {
  ControlRec* r = Rec(id_);
  if (!r || !r->widget) return;
  r->visible = on;
  r->widget->setVisible(on);
  if (r->kind == ControlKind::Form && !r->isMain) {
    if (on) {
      RaiseWindow(r->widget);
    } else {
      ActivateTop();
    }
  }
}

bool Control::Visible() const {
  ControlRec* r = Rec(id_);
  return r && r->widget && !r->widget->isHidden();
}

void Control::SetEnabled(bool on) {
  ControlRec* r = Rec(id_);
  if (!r || !r->widget) return;
  r->enabled = on;
  r->widget->setEnabled(on);
}

bool Control::Enabled() const {
  ControlRec* r = Rec(id_);
  return r && r->enabled;
}

void Control::Move(int x, int y, int width, int height) {
  ControlRec* r = Rec(id_);
  if (!r || !r->widget) return;
  width = std::max(1, width);
  height = std::max(1, height);
  if (r->isMain) {
    // The whole window, menu bar included; the surface gets the rest.
    S().main->setGeometry(x, y, width, height);
    PumpQt();
    if (S().main->layout()) S().main->layout()->activate();
    EnsureSurfaceSize();
  } else if (r->kind == ControlKind::Form) {
    r->widget->setFixedSize(width, height);
    r->widget->move(x, y);
    PumpQt();
  } else {
    r->widget->setGeometry(x, y, width, height);
  }
}

int Control::Left() const {
  ControlRec* r = Rec(id_);
  return r && r->widget ? r->widget->geometry().x() : 0;
}

int Control::Top() const {
  ControlRec* r = Rec(id_);
  return r && r->widget ? r->widget->geometry().y() : 0;
}

int Control::Width() const {
  ControlRec* r = Rec(id_);
  return r && r->widget ? r->widget->width() : 0;
}

int Control::Height() const {
  ControlRec* r = Rec(id_);
  return r && r->widget ? r->widget->height() : 0;
}

int Control::ClientWidth() const {
  ControlRec* r = Rec(id_);
  if (!r || !r->widget) return 0;
  return r->isMain ? S().surface->width() : r->widget->width();
}

int Control::ClientHeight() const {
  ControlRec* r = Rec(id_);
  if (!r || !r->widget) return 0;
  return r->isMain ? S().surface->height() : r->widget->height();
}

void Control::SetCaption(const std::string& text) {
  ControlRec* r = Rec(id_);
  if (!r) return;
  if (IsTextField(r)) {
    SetText(text);
    return;
  }
  r->caption = text;
  ApplyCaption(r);
}

std::string Control::Caption() const {
  ControlRec* r = Rec(id_);
  if (!r) return "";
  if (IsTextField(r)) return FieldText(r);
  return r->caption;
}

void Control::SetText(const std::string& text) {
  ControlRec* r = Rec(id_);
  if (!r) return;
  if (!IsTextField(r)) {
    r->caption = text;
    ApplyCaption(r);
    return;
  }
  SetFieldText(r, text);
  if (r->fixedColumns) CaretToFirstColumn(r);
}

std::string Control::Text() const {
  ControlRec* r = Rec(id_);
  if (!r) return "";
  if (IsTextField(r)) return FieldText(r);
  return r->caption;
}

std::string Control::TextUtf8() const {
  ControlRec* r = Rec(id_);
  if (!r) return "";
  if (IsTextField(r)) return FieldUtf8(r);
  return ToUtf8(r->caption);
}

void Control::AppendText(const std::string& text) {
  ControlRec* r = Rec(id_);
  if (!r) return;
  if (IsTextField(r)) AppendField(r, text, nullptr);
  else SetText(r->caption + text);
}

void Control::AppendColouredText(const std::string& text, std::int32_t bgr) {
  ControlRec* r = Rec(id_);
  if (!r) return;
  if (r->kind != ControlKind::RichTextBox) {
    AppendText(text);
    return;
  }
  QTextCharFormat f;
  f.setForeground(ColourOf(bgr));
  AppendField(r, text, &f);
}

void Control::SetFixedColumns(bool on) {
  ControlRec* r = Rec(id_);
  if (!r || !IsTextField(r)) return;
  r->fixedColumns = on;
  if (on) {
    SetOverwrite(r, true);
    CaretToFirstColumn(r);
  }
}

void Control::SetOverwriteMode(bool on) {
  ControlRec* r = Rec(id_);
  if (!r || !IsTextField(r)) return;
  if (r->overwrite != on) ToggleOverwrite(r);
}

bool Control::OverwriteMode() const {
  ControlRec* r = Rec(id_);
  return r && r->overwrite;
}

void Control::SetCaret(int position) {
  ControlRec* r = Rec(id_);
  if (!r) return;
  position = std::max(0, position);
  if (auto* le = qobject_cast<QLineEdit*>(r->widget)) {
    le->setCursorPosition(std::min<int>(position, static_cast<int>(le->text().size())));
    return;
  }
  QTextEdit* te = qobject_cast<QTextEdit*>(r->widget);
  QPlainTextEdit* pe = qobject_cast<QPlainTextEdit*>(r->widget);
  if (!te && !pe) return;
  QTextCursor c = te ? te->textCursor() : pe->textCursor();
  int end = (te ? te->document() : pe->document())->characterCount() - 1;
  c.setPosition(std::min(position, std::max(0, end)));
  if (te) te->setTextCursor(c);
  else pe->setTextCursor(c);
}

int Control::Caret() const {
  ControlRec* r = Rec(id_);
  if (!r) return 0;
  if (auto* le = qobject_cast<QLineEdit*>(r->widget)) return le->cursorPosition();
  if (auto* te = qobject_cast<QTextEdit*>(r->widget)) return te->textCursor().position();
  if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget)) return pe->textCursor().position();
  return 0;
}

void Control::SetMultiLine(bool on) {
  ControlRec* r = Rec(id_);
  if (!r || !IsTextField(r) || r->multiLine == on) return;
  std::string text = FieldText(r);
  r->multiLine = on;
  if (r->kind == ControlKind::TextBox) {
    RemakeTextBox(r);
  } else {
    ConfigureMultiLine(r);
    SetFieldText(r, text);
  }
}

void Control::SetScrolling(bool on) {
  ControlRec* r = Rec(id_);
  if (!r || !IsTextField(r)) return;
  r->scrolling = on;
  if (r->multiLine) ConfigureMultiLine(r);
}

bool Control::Scrolling() const {
  ControlRec* r = Rec(id_);
  return r && r->scrolling;
}

int Control::LineCount() const {
  ControlRec* r = Rec(id_);
  if (!r) return 0;
  const QTextDocument* d = nullptr;
  if (auto* te = qobject_cast<QTextEdit*>(r->widget)) d = te->document();
  else if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget)) d = pe->document();
  if (!d) return 0;
  // The block after the last line end is empty.
  int n = d->blockCount();
  if (d->lastBlock().length() <= 1) --n;
  return n;
}

void Control::SetReadOnly(bool on) {
  ControlRec* r = Rec(id_);
  if (!r) return;
  r->readOnly = on;
  if (auto* le = qobject_cast<QLineEdit*>(r->widget)) le->setReadOnly(on);
  else if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget)) pe->setReadOnly(on);
  else if (auto* te = qobject_cast<QTextEdit*>(r->widget)) te->setReadOnly(on);
}

void Control::SetForeColour(std::int32_t bgr) {
  ControlRec* r = Rec(id_);
  if (!r || !r->widget) return;
  r->hasFore = true;
  r->fore = bgr;
  ApplyColours(r);
}

void Control::SetBackColour(std::int32_t bgr) {
  ControlRec* r = Rec(id_);
  if (!r || !r->widget) return;
  r->hasBack = true;
  r->back = bgr;
  if (r->isMain) {
    S().clearColour = bgr;
    return;
  }
  ApplyColours(r);
}

void Control::SetFont(const std::string& name, double size, bool bold, bool italic) {
  ControlRec* r = Rec(id_);
  if (!r || !r->widget) return;
  if (r->isMain) {
    SetSurfaceFont(name, size, bold, italic);
    return;
  }
  std::string text = IsTextField(r) ? FieldText(r) : std::string();
  r->font = FontChoice{name, size, bold, italic};
  r->hasFont = true;
  ResolvedFont f = ResolveFont(r->font);
  TextCode old = r->code;
  r->code = f.code;
  r->widget->setFont(f.font);
  if (auto* t = qobject_cast<QTreeWidget*>(r->widget)) t->header()->setFont(f.font);
  if (old != r->code) {
    if (IsTextField(r)) {
      SetFieldText(r, text);
    } else if (auto* t = qobject_cast<QTreeWidget*>(r->widget)) {
      for (int i = 0; i < t->topLevelItemCount() && i < static_cast<int>(r->rows.size()); ++i)
        for (int c = 0; c < static_cast<int>(r->rows[i].size()); ++c)
          t->topLevelItem(i)->setText(c, ToDisplay(r->rows[i][c], r->code));
    } else {
      ApplyCaption(r);
    }
  }
  if (r->kind == ControlKind::RichTextBox) ConfigureMultiLine(r);
}

void Control::SetAlignment(Alignment a) {
  ControlRec* r = Rec(id_);
  if (!r || !r->widget) return;
  r->alignment = a;
  ApplyAlignment(r);
}

void Control::SetToolTip(const std::string& text) {
  ControlRec* r = Rec(id_);
  if (!r || !r->widget) return;
  r->toolTip = text;
  r->widget->setToolTip(ToDisplay(text, TextCode::Ansi));
}

void Control::SetFocus() {
  ControlRec* r = Rec(id_);
  if (!r || !r->widget) return;
  if (r->kind == ControlKind::Form) {
    RaiseWindow(r->widget);
    if (r->isMain) S().surface->setFocus(Qt::OtherFocusReason);
    return;
  }
  r->widget->setFocus(Qt::OtherFocusReason);
  // Already focused, the field has no focus event: it starts at its first column all the same.
  if (r->fixedColumns) {
    SetOverwrite(r, true);
    CaretToFirstColumn(r);
  }
}

bool Control::HasFocus() const {
  ControlRec* r = Rec(id_);
  if (!r || !r->widget) return false;
  if (r->kind == ControlKind::Form) return ActiveFormRec() == r && !FocusedControl(r);
  return FocusedControl(FormOf(r)) == r;
}

void Control::SetValue(int value) {
  ControlRec* r = Rec(id_);
  if (!r || !r->widget) return;
  switch (r->kind) {
    case ControlKind::CheckBox:
      static_cast<QCheckBox*>(r->widget)->setChecked(value != 0);
      break;
    case ControlKind::OptionButton: {
      auto* b = static_cast<QRadioButton*>(r->widget);
      if (value != 0) {
        b->setChecked(true);
      } else {
        // An exclusive button cannot be cleared directly.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
      }
      break;
    }
    case ControlKind::ProgressBar: {
      auto* p = static_cast<QProgressBar*>(r->widget);
      p->setValue(std::clamp(value, r->minimum, r->maximum));
      break;
    }
    default: break;
  }
}

int Control::Value() const {
  ControlRec* r = Rec(id_);
  if (!r || !r->widget) return 0;
  switch (r->kind) {
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
      return static_cast<QAbstractButton*>(r->widget)->isChecked() ? 1 : 0;
    case ControlKind::ProgressBar: return static_cast<QProgressBar*>(r->widget)->value();
    default: return 0;
  }
}

void Control::SetMaximum(int maximum) {
  ControlRec* r = Rec(id_);
  if (!r || r->kind != ControlKind::ProgressBar) return;
  r->maximum = std::max(r->minimum, maximum);
  static_cast<QProgressBar*>(r->widget)->setRange(r->minimum, r->maximum);
}

void Control::SetMinimum(int minimum) {
  ControlRec* r = Rec(id_);
  if (!r || r->kind != ControlKind::ProgressBar) return;
  r->minimum = minimum;
  if (r->maximum < minimum) r->maximum = minimum;
  static_cast<QProgressBar*>(r->widget)->setRange(r->minimum, r->maximum);
}

void Control::SetDefault(bool on) {
  ControlRec* r = Rec(id_);
  if (!r || r->kind != ControlKind::Button) return;
  if (on) {
    // One default button per form.
    for (int id : FormOf(r)->children)
      if (ControlRec* c = Rec(id); c && c != r && c->kind == ControlKind::Button && c->isDefault) {
        c->isDefault = false;
        static_cast<QPushButton*>(c->widget)->setDefault(false);
      }
  }
  r->isDefault = on;
  static_cast<QPushButton*>(r->widget)->setDefault(on);
}

void Control::SetCancel(bool on) {
  ControlRec* r = Rec(id_);
  if (!r || r->kind != ControlKind::Button) return;
  if (on)
    for (int id : FormOf(r)->children)
      if (ControlRec* c = Rec(id); c && c != r) c->isCancel = false;
  r->isCancel = on;
}

void Control::AddColumn(const std::string& header, int width, Alignment alignment) {
  ControlRec* r = Rec(id_);
  auto* t = r ? qobject_cast<QTreeWidget*>(r->widget) : nullptr;
  if (!t) return;
  int n = t->columnCount();
  t->setColumnCount(n + 1);
  t->headerItem()->setText(n, ToDisplay(header, r->code));
  t->headerItem()->setTextAlignment(n, QtAlignment(alignment) | Qt::AlignVCenter);
  // The widths are twips: 15 to a pixel.
  t->setColumnWidth(n, std::max(0, width) / 15);
  r->columnAlignments.push_back(alignment);
}

void Control::ClearColumns() {
  ControlRec* r = Rec(id_);
  auto* t = r ? qobject_cast<QTreeWidget*>(r->widget) : nullptr;
  if (!t) return;
  t->clear();
  r->rows.clear();
  t->setColumnCount(0);
  r->columnAlignments.clear();
}

void Control::ClearRows() {
  ControlRec* r = Rec(id_);
  auto* t = r ? qobject_cast<QTreeWidget*>(r->widget) : nullptr;
  if (!t) return;
  t->clear();
  r->rows.clear();
}

void Control::AddRow(const std::vector<std::string>& fields) {
  ControlRec* r = Rec(id_);
  auto* t = r ? qobject_cast<QTreeWidget*>(r->widget) : nullptr;
  if (!t) return;
  auto* item = new QTreeWidgetItem;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    item->setText(static_cast<int>(i), ToDisplay(fields[i], r->code));
    Alignment a = i < r->columnAlignments.size() ? r->columnAlignments[i] : kAlignLeft;
    item->setTextAlignment(static_cast<int>(i), QtAlignment(a) | Qt::AlignVCenter);
  }
  t->addTopLevelItem(item);
  r->rows.push_back(fields);
}

int Control::RowCount() const {
  ControlRec* r = Rec(id_);
  return r ? static_cast<int>(r->rows.size()) : 0;
}

std::vector<std::string> Control::Row(int row) const {
  ControlRec* r = Rec(id_);
  if (!r || row < 1 || row > static_cast<int>(r->rows.size())) return {};
  return r->rows[static_cast<std::size_t>(row - 1)];
}

void Control::SortByColumn(int column) {
  ControlRec* r = Rec(id_);
  if (r) SortList(r, column);
}

int Control::SelectedRow() const {
  ControlRec* r = Rec(id_);
  auto* t = r ? qobject_cast<QTreeWidget*>(r->widget) : nullptr;
  if (!t) return 0;
  QTreeWidgetItem* item = t->currentItem();
  if (!item || !item->isSelected()) return 0;
  return t->indexOfTopLevelItem(item) + 1;
}

void Control::SelectRow(int row) {
  ControlRec* r = Rec(id_);
  auto* t = r ? qobject_cast<QTreeWidget*>(r->widget) : nullptr;
  if (!t) return;
  if (row < 1 || row > t->topLevelItemCount()) {
    t->clearSelection();
    return;
  }
  QTreeWidgetItem* item = t->topLevelItem(row - 1);
  t->setCurrentItem(item);
  item->setSelected(true);
  t->scrollToItem(item);
}

void Control::SetGridLines(bool on) {
  ControlRec* r = Rec(id_);
  auto* t = r ? qobject_cast<QTreeWidget*>(r->widget) : nullptr;
  if (!t) return;
  r->gridLines = on;
  if (auto* d = dynamic_cast<GridDelegate*>(t->itemDelegate())) d->grid = on;
  t->viewport()->update();
}

void Control::SetDate(int year, int month, int day) {
  ControlRec* r = Rec(id_);
  auto* c = r ? qobject_cast<QCalendarWidget*>(r->widget) : nullptr;
  QDate d(year, month, day);
  if (c && d.isValid()) c->setSelectedDate(d);
}

void Control::GetDate(int& year, int& month, int& day) const {
  ControlRec* r = Rec(id_);
  auto* c = r ? qobject_cast<QCalendarWidget*>(r->widget) : nullptr;
  year = month = day = 0;
  if (!c) return;
  QDate d = c->selectedDate();
  year = d.year();
  month = d.month();
  day = d.day();
}

void Control::Close() {
  auto& s = S();
  ControlRec* r = Rec(id_);
  if (!r || r->kind != ControlKind::Form || r->isMain) return;
  auto& boxes = OpenBoxes();
  boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                             [&](const OpenBox& b) { return b.formId == r->id; }),
              boxes.end());
  for (int id : r->children) {
    if (ControlRec* c = Rec(id)) {
      s.widgetIds.erase(c->widget);
      s.controls.erase(id);
    }
  }
  s.formOrder.erase(std::remove(s.formOrder.begin(), s.formOrder.end(), r->id),
                    s.formOrder.end());
  QWidget* w = r->widget;
  s.widgetIds.erase(w);
  s.controls.erase(id_);
  w->hide();
  delete w;
  ActivateTop();
}

}  // namespace platform
