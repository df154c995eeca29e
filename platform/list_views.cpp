// The list views: the widget with its mouse reports and grid lines, the rows the program adds and
// their sorting by a column, and the methods of a list view's Control handle.
#include <algorithm>

#include "platform/internal.h"
#include "platform/widgets.h"

namespace platform {
namespace detail {
namespace {

// Mouse presses on a list view, in the list's own pixels.
class ListMouseFilter : public QObject {
 public:
  explicit ListMouseFilter(QTreeWidget* list) : QObject(list), list_(list) {}
  // Queues an event for each press and release, and returns false on every path so that the list
  // still does its own selecting.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease)
      return false;
    auto* me = static_cast<QMouseEvent*>(e);
    ControlRec* r = RecOfWidget(list_);
    if (!r) return false;
    // The filter sits on the viewport, whose origin lies below the header, but the program gets a
    // point counted from the list's corner. With the viewport 24 pixels down, y = 5 becomes y =
    // 29.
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

}  // namespace

QTreeWidget* MakeListView(QWidget* parent) {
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
  // setItemDelegate takes no ownership; the list deletes the delegate as its parent.
  t->setItemDelegate(new GridDelegate(t));
  t->viewport()->installEventFilter(new ListMouseFilter(t));
  return t;
}

// Sorts row numbers rather than rows, then applies that one order to both the widget's items and
// r->rows, which must stay matched index for index. Rows keyed b, a, c give the order 1, 0, 2. A
// column below 1 does nothing.
void SortList(ControlRec* r, int column) {
  auto* t = qobject_cast<QTreeWidget*>(Widget(r));
  if (!t || column < 1) return;
  std::size_t n = r->rows.size();
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  auto key = [&](std::size_t i) -> const std::string& {
    // A row too short for the column counts as empty text and so sorts first; the string is static
    // because key returns a reference.
    static const std::string empty;
    const auto& row = r->rows[i];
    return static_cast<std::size_t>(column) <= row.size() ? row[column - 1] : empty;
  };
  // Stable, so sorting by column 2 and then by column 1 leaves ties in column 1 ordered by column
  // 2.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const std::string& x = key(a);
    const std::string& y = key(b);
    return std::lexicographical_compare(
        x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
          // Plain char may be signed: code 228 would then be -28 and come before the letters; as
          // unsigned it comes after z (122).
          return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
        });
  });
  QTreeWidgetItem* current = t->currentItem();
  // takeChildren detaches the items without deleting them, so current stays usable and is made
  // current again after the reinsertion.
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

// Joins the fields, converted from the control's code page, with semicolons and ends each row with
// a newline: the fields a, empty, c give "a;;c".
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

void Control::AddColumn(const std::string& header, int width, Alignment alignment) {
  ControlRec* r = Rec(id_);
  if (!r || r->kind != ControlKind::ListView) return;
  // A deferred list keeps header and width in the record, so that adding a column does not force
  // the widget to be made. The alignment goes into columnAlignments on both paths, one entry per
  // column.
  if (r->deferred) {
    r->pendingColumns.emplace_back(header, width);
  } else {
    if (!qobject_cast<QTreeWidget*>(r->widget)) return;
    AddListColumn(r, header, width, alignment);
  }
  r->columnAlignments.push_back(alignment);
}

void Control::ClearColumns() {
  ControlRec* r = Rec(id_);
  auto* t = qobject_cast<QTreeWidget*>(Widget(r));
  if (!t) return;
  // clear removes the items but leaves the header, so the column count is reset separately; the
  // record's rows go too, to stay matched with the items.
  t->clear();
  r->rows.clear();
  t->setColumnCount(0);
  r->columnAlignments.clear();
}

void Control::ClearRows() {
  ControlRec* r = Rec(id_);
  auto* t = qobject_cast<QTreeWidget*>(Widget(r));
  if (!t) return;
  t->clear();
  r->rows.clear();
}

void Control::AddRow(const std::vector<std::string>& fields) {
  ControlRec* r = Rec(id_);
  auto* t = qobject_cast<QTreeWidget*>(Widget(r));
  if (!t) return;
  auto* item = new QTreeWidgetItem;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The item shows converted text, while r->rows keeps the program's bytes, which Row returns
    // and SortList compares.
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
  auto* t = qobject_cast<QTreeWidget*>(Widget(r));
  if (!t) return 0;
  QTreeWidgetItem* item = t->currentItem();
  // The current item can be unselected, as after SelectRow with a row out of range, so being
  // current is not enough.
  if (!item || !item->isSelected()) return 0;
  return t->indexOfTopLevelItem(item) + 1;
}

void Control::SelectRow(int row) {
  ControlRec* r = Rec(id_);
  auto* t = qobject_cast<QTreeWidget*>(Widget(r));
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
  auto* t = qobject_cast<QTreeWidget*>(Widget(r));
  if (!t) return;
  r->gridLines = on;
  if (auto* d = dynamic_cast<GridDelegate*>(t->itemDelegate())) d->grid = on;
  // Setting the delegate's flag repaints nothing by itself; this redraws the rows already shown.
  t->viewport()->update();
}

}  // namespace platform
