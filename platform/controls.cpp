// The methods of the Control handles (those of list views are in list_views.cpp).
#include <algorithm>

#include "common/codepage.h"
#include "platform/internal.h"
#include "platform/widgets.h"

namespace platform {

using namespace detail;

// ---------------------------------------------------------------------------------------------
// Control handles

bool Control::Valid() const { return Rec(id_) != nullptr; }

// A handle without a record gives an empty name. The other methods tolerate a missing record in
// the same way: setters do nothing and getters return a neutral value.
std::string Control::Name() const {
  ControlRec* r = Rec(id_);
  return r ? r->name : std::string();
}

int Control::Index() const {
  ControlRec* r = Rec(id_);
  return r ? r->index : 0;
}

// A missing record also answers Form, so this result does not prove that the handle is valid;
// Valid does.
ControlKind Control::Kind() const {
  ControlRec* r = Rec(id_);
  return r ? r->kind : ControlKind::Form;
}

void Control::SetVisible(bool on) {
  ControlRec* r = Rec(id_);
  if (!r) return;
  // A deferred control is hidden already.
  if (r->deferred && !on) return;
  if (!Widget(r)) return;
  r->visible = on;
  r->widget->setVisible(on);
  // Only secondary forms affect the window order: showing one raises it, and hiding one hands
  // activation to the form that is now on top.
  if (r->kind == ControlKind::Form && !r->isMain) {
    if (on) {
      RaiseWindow(r->widget);
    } else {
      ActivateTop();
    }
  }
}

// isHidden looks at the widget's own state, so a control on a form that is not shown can still
// count as visible. A deferred control has no widget and counts as hidden.
bool Control::Visible() const {
  ControlRec* r = Rec(id_);
  return r && r->widget && !r->widget->isHidden();
}

void Control::SetEnabled(bool on) {
  ControlRec* r = Rec(id_);
  if (!r || (!r->widget && !r->deferred)) return;
  // The record is updated even while the control is deferred and there is no widget to change.
  r->enabled = on;
  if (r->widget) r->widget->setEnabled(on);
}

bool Control::Enabled() const {
  ControlRec* r = Rec(id_);
  return r && r->enabled;
}

void Control::Move(int x, int y, int width, int height) {
  ControlRec* r = Rec(id_);
  if (!r || (!r->widget && !r->deferred)) return;
  // Sizes below 1 are raised to 1, so a width of 0 or -5 becomes 1, for deferred controls too.
  width = std::max(1, width);
  height = std::max(1, height);
  if (r->deferred) {
    r->geometry = QRect(x, y, width, height);
  } else if (r->isMain) {
    // The whole window, menu bar included; the surface gets the rest.
    S().main->setGeometry(x, y, width, height);
    // Pending events run and the layout is activated before EnsureSurfaceSize, so that it works
    // from the new size of the window and not the old one.
    PumpQt();
    if (S().main->layout()) S().main->layout()->activate();
    EnsureSurfaceSize();
  } else if (r->kind == ControlKind::Form) {
    // The size is fixed, so the user cannot resize a secondary form by dragging its border.
    r->widget->setFixedSize(width, height);
    r->widget->move(x, y);
    PumpQt();
  } else {
    r->widget->setGeometry(x, y, width, height);
  }
}

namespace {

// The place and size of a control, from its record while it is deferred.
QRect Geometry(const ControlRec* r) {
  // An empty QRect has position 0,0 and size 0 by 0, which is what Left, Top, Width and Height
  // report when there is neither record nor widget.
  if (!r) return QRect();
  if (r->deferred) return r->geometry;
  return r->widget ? r->widget->geometry() : QRect();
}

}  // namespace

int Control::Left() const { return Geometry(Rec(id_)).x(); }

int Control::Top() const { return Geometry(Rec(id_)).y(); }

int Control::Width() const { return Geometry(Rec(id_)).width(); }

int Control::Height() const { return Geometry(Rec(id_)).height(); }

int Control::ClientWidth() const {
  ControlRec* r = Rec(id_);
  // For the main form the client area is the drawing surface, which is smaller than the window by
  // the menu bar; other controls report their full width.
  if (r && r->isMain) return S().surface->width();
  return Geometry(r).width();
}

int Control::ClientHeight() const {
  ControlRec* r = Rec(id_);
  if (r && r->isMain) return S().surface->height();
  return Geometry(r).height();
}

void Control::SetCaption(const std::string& text) {
  ControlRec* r = Rec(id_);
  if (!r) return;
  // A text field has no caption of its own, so its text is set instead. SetText does the reverse
  // for other kinds, and callers may use either method on both.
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
  // A deferred field is empty.
  if (r->deferred && text.empty()) return;
  SetFieldText(r, text);
  // New text in a fixed-column field puts the caret back at the start, so that typing overwrites
  // from the first column.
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
  // The null format means that no colour is given for the added text. A control that is not a text
  // field gets its whole caption set again.
  if (IsTextField(r)) AppendField(r, text, nullptr);
  else SetText(r->caption + text);
}

void Control::AppendColouredText(const std::string& text, std::int32_t bgr) {
  ControlRec* r = Rec(id_);
  if (!r) return;
  // Only a rich-text box can colour single pieces of text; elsewhere the colour is dropped and the
  // text is still added.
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
  // Switching fixed columns off leaves overwrite mode as it is.
  if (on) {
    SetOverwrite(r, true);
    CaretToFirstColumn(r);
  }
}

void Control::SetOverwriteMode(bool on) {
  ControlRec* r = Rec(id_);
  if (!r || !IsTextField(r)) return;
  // ToggleOverwrite flips the mode, so it may be called only when the wanted mode differs from the
  // current one.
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
  if (auto* le = qobject_cast<QLineEdit*>(Widget(r))) {
    le->setCursorPosition(std::min<int>(position, static_cast<int>(le->text().size())));
    return;
  }
  QTextEdit* te = qobject_cast<QTextEdit*>(r->widget);
  QPlainTextEdit* pe = qobject_cast<QPlainTextEdit*>(r->widget);
  if (!te && !pe) return;
  QTextCursor c = te ? te->textCursor() : pe->textCursor();
  // The count includes the closing paragraph mark: "abc" counts 4 characters, so the last caret
  // position is 3 and a request for 10 ends up at 3.
  int end = (te ? te->document() : pe->document())->characterCount() - 1;
  c.setPosition(std::min(position, std::max(0, end)));
  if (te) te->setTextCursor(c);
  else pe->setTextCursor(c);
}

int Control::Caret() const {
  ControlRec* r = Rec(id_);
  if (!Widget(r)) return 0;
  if (auto* le = qobject_cast<QLineEdit*>(r->widget)) return le->cursorPosition();
  if (auto* te = qobject_cast<QTextEdit*>(r->widget)) return te->textCursor().position();
  if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget)) return pe->textCursor().position();
  return 0;
}

void Control::SetMultiLine(bool on) {
  ControlRec* r = Rec(id_);
  if (!r || !IsTextField(r) || r->multiLine == on) return;
  // With no widget yet there is nothing to convert; the flag alone is kept.
  if (r->deferred) {
    r->multiLine = on;
    return;
  }
  // Read before the flag and the widget change, so that the text can be put back after the field
  // is reconfigured.
  std::string text = FieldText(r);
  r->multiLine = on;
  // A text box is remade, because a single-line edit widget cannot hold several lines; other
  // fields keep their widget.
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
  // Kept for a single-line field as well, though only a multi-line one is reconfigured now.
  // AppendListingText reads it back through Scrolling to switch scrolling on just once.
  r->scrolling = on;
  if (r->multiLine) ConfigureMultiLine(r);
  ShowLastLine(r);
}

bool Control::Scrolling() const {
  ControlRec* r = Rec(id_);
  return r && r->scrolling;
}

int Control::LineCount() const {
  ControlRec* r = Rec(id_);
  if (!Widget(r)) return 0;
  const QTextDocument* d = nullptr;
  if (auto* te = qobject_cast<QTextEdit*>(r->widget)) d = te->document();
  else if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget)) d = pe->document();
  // Single-line fields and controls without text have no document and count 0 lines.
  if (!d) return 0;
  // The block after the last line end is empty.
  int n = d->blockCount();
  // A block's length includes its end mark, so an empty block has length 1. Two lines that each
  // end in a line break make three blocks and count as 2; an empty field counts as 0.
  if (d->lastBlock().length() <= 1) --n;
  return n;
}

int Control::FirstVisibleLine() const {
  ControlRec* r = Rec(id_);
  if (!Widget(r)) return 0;
  if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget)) {
    // The top line is found by asking which text lies just inside the upper left corner; block
    // numbers start at 0.
    const QTextBlock top = pe->cursorForPosition(QPoint(2, 2)).block();
    return top.isValid() ? top.blockNumber() : 0;
  }
  if (auto* te = qobject_cast<QTextEdit*>(r->widget)) {
    const QTextBlock top = te->cursorForPosition(QPoint(2, 2)).block();
    return top.isValid() ? top.blockNumber() : 0;
  }
  return 0;
}

void Control::SetReadOnly(bool on) {
  ControlRec* r = Rec(id_);
  if (!Widget(r)) return;
  r->readOnly = on;
  if (auto* le = qobject_cast<QLineEdit*>(r->widget)) le->setReadOnly(on);
  else if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget)) pe->setReadOnly(on);
  else if (auto* te = qobject_cast<QTextEdit*>(r->widget)) te->setReadOnly(on);
}

void Control::SetForeColour(std::int32_t bgr) {
  ControlRec* r = Rec(id_);
  if (!r || (!r->widget && !r->deferred)) return;
  r->hasFore = true;
  r->fore = bgr;
  ApplyColours(r);
}

void Control::SetBackColour(std::int32_t bgr) {
  ControlRec* r = Rec(id_);
  if (!r || (!r->widget && !r->deferred)) return;
  r->hasBack = true;
  r->back = bgr;
  if (r->isMain) {
    // The main form's back colour is only stored as the clear colour; ApplyColours is not called
    // for it.
    S().clearColour = bgr;
    return;
  }
  ApplyColours(r);
}

void Control::SetFont(const std::string& name, double size, bool bold, bool italic) {
  ControlRec* r = Rec(id_);
  if (!r || (!r->widget && !r->deferred)) return;
  // The main form has no text of its own, so its font is the font of the drawing surface.
  if (r->isMain) {
    SetSurfaceFont(name, size, bold, italic);
    return;
  }
  if (r->deferred) {
    // Resolved when the widget is made; the code page is the font name's.
    r->font = FontChoice{name, size, bold, italic};
    r->hasFont = true;
    r->code = FontCode(name);
    return;
  }
  // Must be read while r->code is still the old code page, since the displayed characters were
  // made with it.
  std::string text = IsTextField(r) ? FieldText(r) : std::string();
  r->font = FontChoice{name, size, bold, italic};
  r->hasFont = true;
  ResolvedFont f = ResolveFont(r->font);
  TextCode old = r->code;
  r->code = f.code;
  ApplyFontToWidget(r, f);
  // Under another code page the same bytes stand for other characters, so what the widget shows is
  // made again from the stored text. With an unchanged code page the content is not touched.
  if (old != r->code) {
    if (IsTextField(r)) {
      SetFieldText(r, text);
    } else if (auto* t = qobject_cast<QTreeWidget*>(r->widget)) {
      // Bounded by both the tree's items and the stored rows, so a difference between the two
      // counts cannot read past either.
      for (int i = 0; i < t->topLevelItemCount() && i < static_cast<int>(r->rows.size()); ++i)
        for (int c = 0; c < static_cast<int>(r->rows[i].size()); ++c)
          t->topLevelItem(i)->setText(c, ToDisplay(r->rows[i][c], r->code));
    } else {
      ApplyCaption(r);
    }
  }
  // Done after every font change of a rich-text box, whether or not the code page changed.
  if (r->kind == ControlKind::RichTextBox) ConfigureMultiLine(r);
}

void Control::SetAlignment(Alignment a) {
  ControlRec* r = Rec(id_);
  if (!r || (!r->widget && !r->deferred)) return;
  r->alignment = a;
  r->alignmentSet = true;
  ApplyAlignment(r);
}

void Control::SetToolTip(const std::string& text) {
  ControlRec* r = Rec(id_);
  if (!r || (!r->widget && !r->deferred)) return;
  r->toolTip = text;
  // The tip is always converted as ANSI, whatever code page the control's own font uses.
  if (r->widget) r->widget->setToolTip(ToDisplay(text, TextCode::Ansi));
}

void Control::SelectAll() {
  ControlRec* r = Rec(id_);
  if (!Widget(r)) return;
  if (auto* le = qobject_cast<QLineEdit*>(r->widget))
    le->selectAll();
  else if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget))
    pe->selectAll();
  else if (auto* te = qobject_cast<QTextEdit*>(r->widget))
    te->selectAll();
}

void Control::SetFocus() {
  ControlRec* r = Rec(id_);
  if (!Widget(r)) return;
  if (r->kind == ControlKind::Form) {
    RaiseWindow(r->widget);
    // The main form passes the keyboard focus on to its drawing surface.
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
  // A form has the focus only when it is the active one and none of its controls holds the focus.
  if (r->kind == ControlKind::Form) return ActiveFormRec() == r && !FocusedControl(r);
  return FocusedControl(FormOf(r)) == r;
}

void Control::SetValue(int value) {
  ControlRec* r = Rec(id_);
  if (!Widget(r)) return;
  switch (r->kind) {
    case ControlKind::CheckBox:
      // Any value other than 0 checks the box; Value reads it back as 1.
      static_cast<QCheckBox*>(r->widget)->setChecked(value != 0);
      break;
    case ControlKind::OptionButton: {
      auto* b = static_cast<QRadioButton*>(r->widget);
      if (value != 0) {
        b->setChecked(true);
      } else if (QButtonGroup* g = b->group()) {
        // An exclusive button cannot be cleared directly.
        g->setExclusive(false);
        b->setChecked(false);
        g->setExclusive(true);
      } else {
        // Without a group, the button excludes its siblings through auto-exclusive, which likewise
        // prevents clearing. It is lifted for the change and then restored.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
      }
      break;
    }
    case ControlKind::ProgressBar: {
      auto* p = static_cast<QProgressBar*>(r->widget);
      // With a range of 0 to 100, a value of 130 shows as 100. std::clamp needs minimum <=
      // maximum, which SetMinimum and SetMaximum maintain.
      p->setValue(std::clamp(value, r->minimum, r->maximum));
      break;
    }
    default: break;
  }
}

void Control::SetOptionGroup(int group) {
  ControlRec* r = Rec(id_);
  if (!r || r->kind != ControlKind::OptionButton || !Widget(r)) return;
  auto* b = static_cast<QRadioButton*>(r->widget);
  QWidget* parent = b->parentWidget();
  if (!parent) return;
  const QString key = QStringLiteral("tavixOptionGroup%1").arg(group);
  // Groups are found by name among the parent's direct children, so the same number under another
  // parent is a separate group.
  auto* g = parent->findChild<QButtonGroup*>(key, Qt::FindDirectChildrenOnly);
  if (!g) {
    // Made on first use and owned by the parent, which deletes it with itself.
    g = new QButtonGroup(parent);
    g->setObjectName(key);
    g->setExclusive(true);
  }
  if (QButtonGroup* old = b->group()) old->removeButton(b);
  g->addButton(b);
}

int Control::Value() const {
  ControlRec* r = Rec(id_);
  if (!Widget(r)) return 0;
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
  // Never below the minimum: with a minimum of 10, a maximum of 5 becomes 10.
  r->maximum = std::max(r->minimum, maximum);
  if (r->widget) static_cast<QProgressBar*>(r->widget)->setRange(r->minimum, r->maximum);
}

void Control::SetMinimum(int minimum) {
  ControlRec* r = Rec(id_);
  if (!r || r->kind != ControlKind::ProgressBar) return;
  r->minimum = minimum;
  // A minimum above the maximum pulls it up: setting 20 on a range that ends at 10 gives 20 to 20.
  if (r->maximum < minimum) r->maximum = minimum;
  if (r->widget) static_cast<QProgressBar*>(r->widget)->setRange(r->minimum, r->maximum);
}

void Control::SetDefault(bool on) {
  ControlRec* r = Rec(id_);
  if (!r || r->kind != ControlKind::Button || !Widget(r)) return;
  if (on) {
    // One default button per form.
    for (int id : FormOf(r)->children)
      if (ControlRec* c = Rec(id);
          c && c != r && c->kind == ControlKind::Button && c->isDefault && c->widget) {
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
  // Only one control per form may be the cancel button, so the others lose the mark first. The
  // mark lives in the record alone and needs no widget.
  if (on)
    for (int id : FormOf(r)->children)
      if (ControlRec* c = Rec(id); c && c != r) c->isCancel = false;
  r->isCancel = on;
}

void Control::SetDate(int year, int month, int day) {
  ControlRec* r = Rec(id_);
  auto* c = qobject_cast<QCalendarWidget*>(Widget(r));
  QDate d(year, month, day);
  // An impossible date, such as 30 February, leaves the selection as it was.
  if (c && d.isValid()) c->setSelectedDate(d);
}

void Control::GetDate(int& year, int& month, int& day) const {
  ControlRec* r = Rec(id_);
  auto* c = qobject_cast<QCalendarWidget*>(Widget(r));
  // Zeros tell the caller that there is no calendar to read.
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
  // The main form is never closed here, and a second call for the same form finds no record and
  // does nothing.
  if (!r || r->kind != ControlKind::Form || r->isMain) return;
  auto& boxes = OpenBoxes();
  boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                             [&](const OpenBox& b) { return b.formId == r->id; }),
              boxes.end());
  // The children's records go before the form is deleted, because Qt deletes the child widgets
  // with their parent. Handles to them then find no record instead of a dangling widget.
  for (int id : r->children) {
    if (ControlRec* c = Rec(id)) {
      s.widgetIds.erase(c->widget);
      s.controls.erase(id);
    }
  }
  s.formOrder.erase(std::remove(s.formOrder.begin(), s.formOrder.end(), r->id),
                    s.formOrder.end());
  // The pointer is copied out because r must not be used once its record has been erased.
  QWidget* w = r->widget;
  s.widgetIds.erase(w);
  s.controls.erase(id_);
  w->hide();
  delete w;
  // Comes last, when the closed form has left formOrder and its widget is gone, so that another
  // form is activated.
  ActivateTop();
}

}  // namespace platform
