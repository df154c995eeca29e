// The text of the text fields: the code page they show and return it in, the text the program
// sets and appends, and typing with its caret and overwrite mode.
#include <algorithm>

#include "platform/internal.h"
#include "platform/widgets.h"

namespace platform::detail {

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

}  // namespace

std::string FieldText(const ControlRec* r) { return FromDisplay(ShownFieldText(r), FieldCode(r)); }

std::string FieldUtf8(const ControlRec* r) { return ShownFieldText(r).toStdString(); }

void SetFieldText(ControlRec* r, const std::string& text) {
  Widget(r);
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

// A multi-line box that scrolls keeps its latest line in view: the view follows what is
// appended, as a running listing's reader expects.
void ShowLastLine(ControlRec* r) {
  if (!r->multiLine || !r->scrolling) return;
  auto* area = qobject_cast<QAbstractScrollArea*>(Widget(r));
  if (!area) return;
  // The document is laid out at once, so that the scroll range covers the new lines.
  if (auto* pe = qobject_cast<QPlainTextEdit*>(area)) pe->document()->documentLayout()->documentSize();
  if (auto* te = qobject_cast<QTextEdit*>(area)) te->document()->documentLayout()->documentSize();
  QScrollBar* bar = area->verticalScrollBar();
  bar->setValue(bar->maximum());
}

void AppendField(ControlRec* r, const std::string& text, const QTextCharFormat* format) {
  Widget(r);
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
  ShowLastLine(r);
}

void InsertTyped(ControlRec* r, const QString& text) {
  Widget(r);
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
  if (auto* le = qobject_cast<QLineEdit*>(Widget(r))) {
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
  if (auto* le = qobject_cast<QLineEdit*>(Widget(r))) {
    if (vk == kKeyHome) le->home(false);
    else le->cursorBackward(false);
    return;
  }
  auto op = vk == kKeyHome ? QTextCursor::StartOfLine : QTextCursor::Left;
  if (auto* pe = qobject_cast<QPlainTextEdit*>(r->widget)) pe->moveCursor(op);
  else if (auto* te = qobject_cast<QTextEdit*>(r->widget)) te->moveCursor(op);
}

}  // namespace platform::detail
