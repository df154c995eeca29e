// The layer's own waiting forms: the message box, the input box, the file selector and the
// pop-up menu. Each waits by taking one event at a time through WaitForEvent.
#include <algorithm>

#include "platform/internal.h"
#include "platform/widgets.h"

namespace platform {
namespace detail {

// Holds one list for the whole program, built at the first call and returned by reference, so
// callers change the list itself. MessageBox and PopupMenu each add their form id with the ids of
// their buttons or entries, in answer order.
std::vector<OpenBox>& OpenBoxes() {
  static std::vector<OpenBox> boxes;
  return boxes;
}

namespace {

// Keeps empty pieces: "a||b" gives "a", "" and "b", and an empty text gives one empty piece. The
// result therefore has at least one element, which MessageBox relies on when it clamps the default
// button and takes the last one.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t p = s.find(sep, start);
    if (p == std::string::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, p - start));
    start = p + 1;
  }
}

QFont DialogFont() {
  QFont f("DejaVu Sans");
  f.setPixelSize(13);
  return f;
}

// Top left of a form of that size, centred over the main window.
QPoint CentredOnMain(int w, int h) {
  auto& s = S();
  QRect area = s.main ? s.main->geometry() : QRect(0, 0, ScreenWidth(), ScreenHeight());
  int x = area.x() + (area.width() - w) / 2;
  int y = area.y() + (area.height() - h) / 2;
  // The inner max keeps the upper bound from falling below 0, as std::clamp needs ordered bounds.
  // A form 900 wide on a screen of 800 gets the range 0 to 0 and so starts at the left edge.
  x = std::clamp(x, 0, std::max(0, ScreenWidth() - w));
  y = std::clamp(y, 0, std::max(0, ScreenHeight() - h));
  return {x, y};
}

// Makes a bare QLabel owned by the form's widget, not a control through AddControl, so it has no
// name or index for the waiting loops to test. Plain text format keeps markup characters in a
// message as they are.
QWidget* FixedLabel(ControlRec* form, const QString& text, const QRect& g, Qt::Alignment a) {
  auto* l = new QLabel(form->widget);
  l->setTextFormat(Qt::PlainText);
  l->setFont(DialogFont());
  l->setText(text);
  l->setAlignment(a);
  l->setGeometry(g);
  l->show();
  return l;
}

// The name and index given here are what the waiting loops compare with e.control and e.index, so
// a changed name must be changed in the loop too.
ControlRec* AddOwn(ControlRec* form, ControlKind kind, const std::string& name, const QRect& g,
                   int index = 0) {
  Control c = AddControl(Control(form->id), kind, name, g.x(), g.y(), g.width(), g.height(), true,
                         index);
  ControlRec* r = Rec(c.Id());
  r->widget->setFont(DialogFont());
  return r;
}

// Waits for one event of the form; false when the form is gone.
bool NextOwnEvent(int formId, Event& e) {
  // False has two meanings: the form is gone, or the event taken belongs to another form. Callers
  // must ask FormOpen to tell them apart, and wait again in the second case.
  if (!FormOpen(formId)) return false;
  e = WaitForEvent();
  return S().lastFormId == formId;
}

// The "|"-separated lines of a box's text, one label each from y on; returns the y below them.
int AddTextLines(ControlRec* form, const std::vector<std::string>& lines, int x, int y, int width, int lineH,
                 Qt::Alignment alignment) {
  for (const auto& l : lines) {
    FixedLabel(form, ToDisplay(l, TextCode::Ansi), QRect(x, y, width, lineH), alignment | Qt::AlignVCenter);
    y += lineH;
  }
  return y;
}

std::string Quoted(const std::string& programText) { return "\"" + ToUtf8(programText) + "\""; }

}  // namespace
}  // namespace detail

using namespace detail;

int MessageBox(const std::string& text, const std::string& buttons, int defaultButton,
               const std::string& title, int escapeAnswer) {
  auto& s = S();
  std::vector<std::string> lines = Split(text, '|');
  std::vector<std::string> captions = Split(buttons, '|');
  int n = static_cast<int>(captions.size());
  // Buttons count from 1, so with three captions a default of 0 becomes 1 and a default of 7
  // becomes 3.
  int def = std::clamp(defaultButton, 1, n);
  Log("alert " + Quoted(text) + " buttons " + Quoted(buttons) + " default " +
      std::to_string(def));
  // With no application there is nothing to show, so the default button is the answer at once,
  // after the question has been logged.
  if (!s.app) return def;

  QFontMetrics fm(DialogFont());
  int textWidth = 0;
  for (const auto& l : lines)
    textWidth = std::max<int>(textWidth, fm.horizontalAdvance(ToDisplay(l, TextCode::Ansi)));
  int lineH = fm.lineSpacing();
  int textHeight = lineH * static_cast<int>(lines.size());

  // Buttons as wide as their captions, blanks included, in rows that fit the screen.
  const int buttonH = 28, gap = 8, margin = 20;
  int maxRow = std::max(textWidth, 240);
  // The row may be 200 wider than the text, within the screen. A text 300 wide on a screen of 1024
  // gives min(500, 964) = 500.
  maxRow = std::min(maxRow + 200, std::max(200, ScreenWidth() - 2 * margin - 20));
  std::vector<int> widths;
  for (const auto& c : captions) {
    QString shown = ToDisplay(c, TextCode::Ansi);
    // The mark for the accelerator key takes no room on the button, so it is left out of the
    // measured width.
    shown.remove('&');
    widths.push_back(std::max(72, fm.horizontalAdvance(shown) + 24));
  }
  std::vector<std::vector<int>> rows(1);
  int rowWidth = 0;
  for (int i = 0; i < n; ++i) {
    // A caption wider than a whole row is cut to the row's width, so that each button fits at
    // least on a row of its own.
    int w = std::min(widths[i], maxRow);
    widths[i] = w;
    // With maxRow 500 and three buttons of 200, the second brings the row to 408 and the third
    // would make 616, so it opens a new row. The test for an empty row keeps a first button from
    // leaving a blank row behind.
    if (!rows.back().empty() && rowWidth + gap + w > maxRow) {
      rows.emplace_back();
      rowWidth = 0;
    }
    rowWidth += (rows.back().empty() ? 0 : gap) + w;
    rows.back().push_back(i);
  }
  int widest = 0;
  for (const auto& r : rows) {
    int w = 0;
    for (int i : r) w += widths[i] + (w ? gap : 0);
    widest = std::max(widest, w);
  }
  int formW = std::max({textWidth, widest, 160}) + 2 * margin;
  // These amounts must match the steps of y below. Two text lines of 16 and one row of buttons
  // give 20 + 32 + 18 + 36 + 10 = 116.
  int formH = margin + textHeight + 18 + static_cast<int>(rows.size()) * (buttonH + gap) + 10;
  QPoint at = CentredOnMain(formW, formH);
  std::string caption = title;
  if (caption.empty() && Rec(s.mainId)) caption = Rec(s.mainId)->caption;
  ControlRec* form = MakeForm("MsgBox", caption, at.x(), at.y(), formW, formH, false, true);
  // The id is kept because the form can go away during the wait; FormOpen can then be asked
  // without touching the record.
  int formId = form->id;

  int y = AddTextLines(form, lines, margin, margin, formW - 2 * margin, lineH, Qt::AlignHCenter);
  y += 18;
  OpenBox box;
  box.formId = formId;
  for (const auto& r : rows) {
    int w = 0;
    for (int i : r) w += widths[i] + (w ? gap : 0);
    int x = (formW - w) / 2;
    for (int i : r) {
      // The index is the caption's place counted from 1, and a click hands it back as e.index,
      // which becomes the answer unchanged.
      ControlRec* b = AddOwn(form, ControlKind::Button, "alertButton", QRect(x, y, widths[i], buttonH),
                             i + 1);
      Control(b->id).SetCaption(captions[i]);
      box.buttons.push_back(b->id);
      x += widths[i] + gap;
    }
    y += buttonH + gap;
  }
  // Buttons were made in row order, which is caption order.
  Control(box.buttons[def - 1]).SetDefault(true);
  // Esc takes the last button, or gives the caller's answer for no choice.
  const int escape = escapeAnswer >= 0 ? escapeAnswer : n;
  if (escapeAnswer < 0) Control(box.buttons[n - 1]).SetCancel(true);
  Control(box.buttons[def - 1]).SetFocus();
  OpenBoxes().push_back(box);

  int answer = 0;
  bool answered = false;
  Event e;
  while (!answered) {
    if (!NextOwnEvent(formId, e)) {
      if (!FormOpen(formId)) {
        answer = escape;
        answered = true;
      }
      continue;
    }
    if (e.kind == EventKind::Click && e.control == "alertButton") {
      answer = e.index;
      answered = true;
    } else if (e.kind == EventKind::Close ||
               (e.kind == EventKind::KeyDown && e.keyCode == kKeyEscape)) {
      answer = escape;  // the close box counts as Esc
      answered = true;
    }
  }
  Log("answer " + std::to_string(answer));
  Control(formId).Close();
  return answer;
}

std::string InputBox(const std::string& prompt, const std::string& title,
                     const std::string& defaultText) {
  auto& s = S();
  // An empty result also stands for cancelling and for an emptied field, so the caller can't tell
  // these apart. The default text is not returned here.
  if (!s.app) return "";
  QFontMetrics fm(DialogFont());
  int lineH = fm.lineSpacing();
  const int formW = 380, margin = 16;
  // Each "|"-separated line of the prompt, wrapped at blanks to the width of the form.
  std::vector<std::string> lines;
  for (const std::string& line : Split(prompt, '|')) {
    std::string current;
    std::size_t i = 0;
    // The test includes the end of the line so that an empty line still passes once and keeps its
    // place as a blank line. At the last word j is the line's size, and i then steps past it to
    // end the loop.
    while (i <= line.size()) {
      std::size_t j = line.find(' ', i);
      if (j == std::string::npos) j = line.size();
      const std::string word = line.substr(i, j - i);
      const std::string joined = current.empty() ? word : current + " " + word;
      // A word too wide for the form stays whole on its own line, since a break is made only when
      // something already stands before it.
      if (!current.empty() && fm.horizontalAdvance(QString::fromLatin1(joined.c_str())) > formW - 2 * margin) {
        lines.push_back(current);
        current = word;
      } else {
        current = joined;
      }
      i = j + 1;
    }
    lines.push_back(current);
  }
  // The fixed parts follow the layout below: 12 under the prompt, 26 for the field, 16 between, 28
  // for the buttons. One line of 16 gives a height of 130.
  int formH = margin + lineH * static_cast<int>(lines.size()) + 12 + 26 + 16 + 28 + margin;
  QPoint at = CentredOnMain(formW, formH);
  ControlRec* form = MakeForm("InputBox", title, at.x(), at.y(), formW, formH, false, true);
  Log("form InputBox");
  int formId = form->id;
  int y = AddTextLines(form, lines, margin, margin, formW - 2 * margin, lineH, Qt::AlignLeft);
  y += 12;
  ControlRec* field = AddOwn(form, ControlKind::TextBox, "inputText",
                             QRect(margin, y, formW - 2 * margin, 26));
  Control(field->id).SetText(defaultText);
  y += 26 + 16;
  ControlRec* ok = AddOwn(form, ControlKind::Button, "cmdOK", QRect(formW - 2 * 90 - margin - 8, y, 90, 28));
  ControlRec* cancel = AddOwn(form, ControlKind::Button, "cmdQuit", QRect(formW - 90 - margin, y, 90, 28));
  Control(ok->id).SetCaption("OK");
  Control(cancel->id).SetCaption("Cancel");
  Control(ok->id).SetDefault(true);
  // The loop below has no branch for the Esc key, so Esc can end the box only by way of this
  // button.
  Control(cancel->id).SetCancel(true);
  Control(field->id).SetFocus();
  // With the proposal selected, the first character typed replaces it.
  if (auto* le = qobject_cast<QLineEdit*>(field->widget)) le->selectAll();

  std::string result;
  bool done = false;
  Event e;
  while (!done) {
    if (!NextOwnEvent(formId, e)) {
      if (!FormOpen(formId)) done = true;
      continue;
    }
    if (e.kind == EventKind::Click && e.control == "cmdOK") {
      // The text must be read before the form is closed below, as the field belongs to the form.
      result = Control(field->id).Text();
      done = true;
    } else if ((e.kind == EventKind::Click && e.control == "cmdQuit") ||
               e.kind == EventKind::Close) {
      done = true;
    }
  }
  if (FormOpen(formId)) Control(formId).Close();
  return result;
}

// Gives the chosen path as an absolute one, or an empty string when nothing was chosen. forSaving
// changes only the caption and the button's word; the file is neither opened nor tested for
// existence, which is left to the caller.
std::string SelectFile(const std::string& title, const std::string& defaultName,
                       const std::string& pattern, bool forSaving, const std::string& folder) {
  auto& s = S();
  if (!s.app) return "";
  QDir dir(folder.empty() ? QDir::currentPath() : PathOf(folder));
  dir.makeAbsolute();
  QStringList filters;
  // A pattern such as "*.txt; *.dat" becomes the two filters "*.txt" and "*.dat"; blanks around
  // each are trimmed.
  for (const QString& p : PathOf(pattern).split(QRegularExpression("[;,]"), Qt::SkipEmptyParts))
    filters << p.trimmed();
  if (filters.isEmpty()) filters << "*";
  // Subfolders are not listed, though a path may be typed in the name field. The order of this
  // list must stay that of the rows, because a picked row is looked up here by its number.
  QStringList files = dir.entryList(filters, QDir::Files | QDir::Readable,
                                    QDir::Name | QDir::IgnoreCase);

  const int formW = 480, formH = 380, margin = 12;
  QPoint at = CentredOnMain(formW, formH);
  std::string caption = title.empty() ? (forSaving ? "Save as" : "Open") : title;
  ControlRec* form = MakeForm("FileSelector", caption, at.x(), at.y(), formW, formH, false, true);
  Log("form FileSelector");
  int formId = form->id;
  FixedLabel(form, dir.absolutePath(), QRect(margin, margin, formW - 2 * margin, 20),
             Qt::AlignLeft | Qt::AlignVCenter);
  ControlRec* list = AddOwn(form, ControlKind::ListView, "fileList",
                            QRect(margin, margin + 24, formW - 2 * margin, formH - 150));
  Control(list->id).AddColumn("name", (formW - 2 * margin - 24) * 15, kAlignLeft);
  for (const QString& f : files) {
    Control(list->id).AddRow({PathBytes(f)});
    // The list shows the names as the file system has them.
    auto* t = static_cast<QTreeWidget*>(list->widget);
    t->topLevelItem(t->topLevelItemCount() - 1)->setText(0, f);
  }
  int y = formH - 150 + margin + 24 + 10;
  FixedLabel(form, "file name:", QRect(margin, y, 80, 26), Qt::AlignLeft | Qt::AlignVCenter);
  ControlRec* name = AddOwn(form, ControlKind::TextBox, "fileName",
                            QRect(margin + 84, y, formW - 2 * margin - 84, 26));
  auto* nameEdit = static_cast<QLineEdit*>(name->widget);
  // File names go through PathOf and PathBytes, in the system's local encoding, and not through
  // the code page used for the program's other texts.
  nameEdit->setText(PathOf(defaultName));
  y += 26 + 14;
  ControlRec* ok = AddOwn(form, ControlKind::Button, "cmdOK", QRect(formW - 2 * 90 - margin - 8, y, 90, 28));
  ControlRec* cancel = AddOwn(form, ControlKind::Button, "cmdQuit", QRect(formW - 90 - margin, y, 90, 28));
  Control(ok->id).SetCaption(forSaving ? "Save" : "Open");
  Control(cancel->id).SetCaption("Cancel");
  Control(ok->id).SetDefault(true);
  Control(cancel->id).SetCancel(true);
  Control(name->id).SetFocus();
  nameEdit->selectAll();

  std::string result;
  bool done = false;
  // Remembers the row last copied to the name field. Without it, every later event would copy the
  // selected row again and overwrite what the user has typed since.
  int shownRow = 0;
  Event e;
  while (!done) {
    if (!NextOwnEvent(formId, e)) {
      if (!FormOpen(formId)) done = true;
      continue;
    }
    // A row picked in the list becomes the name.
    int row = Control(list->id).SelectedRow();
    if (row != shownRow && row > 0) {
      nameEdit->setText(files.value(row - 1));
      shownRow = row;
    }
    bool accept = (e.kind == EventKind::Click && e.control == "cmdOK") ||
                  (e.kind == EventKind::DblClick && e.control == "fileList" && row > 0);
    if (accept) {
      QString n = nameEdit->text().trimmed();
      // A blank name is no choice, so the form stays open and waits on.
      if (n.isEmpty()) continue;
      // A relative name is taken from the listed folder and an absolute one stands as it is. In
      // /data/a, the name "../b.txt" gives /data/b.txt.
      result = PathBytes(QDir::cleanPath(dir.absoluteFilePath(n)));
      done = true;
    } else if ((e.kind == EventKind::Click && e.control == "cmdQuit") ||
               e.kind == EventKind::Close) {
      done = true;
    }
  }
  if (FormOpen(formId)) Control(formId).Close();
  return result;
}

// Returns the entry's place counted from 1, or 0 when the menu is left without a choice or there
// is no application.
int PopupMenu(const std::string& entries) {
  auto& s = S();
  if (!s.app) return 0;
  std::vector<std::string> items = Split(entries, '|');
  QFontMetrics fm(DialogFont());
  int rowH = fm.lineSpacing() + 8;
  int width = 0;
  for (const auto& it : items)
    width = std::max<int>(width, fm.horizontalAdvance(ToDisplay(it, TextCode::Ansi)));
  width += 28;
  int height = rowH * static_cast<int>(items.size()) + 4;
  QPoint at;
  // While a script is active the menu opens at the mouse position kept in the state, not at the
  // real pointer; without a surface it opens at the screen's origin.
  if (s.scriptActive || !s.surface) at = s.surface ? s.surface->mapToGlobal(QPoint(s.mouseX, s.mouseY)) : QPoint();
  else at = QCursor::pos();
  // Shifts the menu back onto the screen: 200 wide at x 1000 on a screen of 1024, it moves to 824.
  at.setX(std::clamp(at.x(), 0, std::max(0, ScreenWidth() - width)));
  at.setY(std::clamp(at.y(), 0, std::max(0, ScreenHeight() - height)));
  ControlRec* form = MakeForm("PopupMenu", "", at.x(), at.y(), width, height, true, true);
  Log("form PopupMenu");
  int formId = form->id;
  form->widget->setAutoFillBackground(true);
  form->widget->setStyleSheet(
      "QWidget#popup { border: 1px solid #808080; }"
      "QLabel { padding-left: 10px; }"
      "QLabel:hover { background: palette(highlight); color: palette(highlighted-text); }");
  // The border rule in the style sheet selects by this name, so the frame is drawn round the form
  // and not round each entry.
  form->widget->setObjectName("popup");
  OpenBox box;
  box.formId = formId;
  box.popup = true;
  for (std::size_t i = 0; i < items.size(); ++i) {
    ControlRec* l = AddOwn(form, ControlKind::Label, "popupEntry",
                           QRect(2, 2 + static_cast<int>(i) * rowH, width - 4, rowH),
                           static_cast<int>(i) + 1);
    // The hover rule of the style sheet needs the label repainted as the pointer enters and leaves
    // it.
    l->widget->setAttribute(Qt::WA_Hover);
    static_cast<QLabel*>(l->widget)->setWordWrap(false);
    Control(l->id).SetCaption(items[i]);
    box.buttons.push_back(l->id);
  }
  OpenBoxes().push_back(box);
  form->widget->setFocus();

  // A negative value means still waiting, since 0 is already the answer for no choice.
  int choice = -1;
  Event e;
  while (choice < 0) {
    if (!NextOwnEvent(formId, e)) {
      // A hidden menu counts as dismissed. FormOpen must be asked first, because the form's record
      // may be used only while the form exists.
      if (!FormOpen(formId) || !form->widget->isVisible()) choice = 0;
      continue;
    }
    if (e.kind == EventKind::Click && e.control == "popupEntry") choice = e.index;
    else if (e.kind == EventKind::Close) choice = 0;
    else if (e.kind == EventKind::KeyDown && e.keyCode == kKeyEscape) choice = 0;
  }
  Log("answer " + std::to_string(choice));
  if (FormOpen(formId)) Control(formId).Close();
  return choice;
}

}  // namespace platform
