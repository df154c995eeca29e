// The menu bar of the main window, built from the program's list of entries, and the states of
// its entries (enabled, grayed, disabled, checked).
#include "platform/internal.h"
#include "platform/widgets.h"

namespace platform {
namespace detail {
namespace {

// Entry numbers are 1-based: three entries make a vector of four, and 1 to 3 are accepted. The
// pointer holds only until InstallMenuBar assigns the vector anew.
MenuEntry* Entry(int n) {
  auto& m = S().menu;
  if (n < 1 || n >= static_cast<int>(m.size())) return nullptr;
  return &m[static_cast<std::size_t>(n)];
}

bool Open(int state) { return state == 0 || state == 8; }

// A disabled title (state 2) looks as usual but its menu does not open.
class TitleFilter : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* bar = qobject_cast<QMenuBar*>(o);
    if (!bar) return false;
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick ||
        e->type() == QEvent::MouseButtonRelease) {
      auto* me = static_cast<QMouseEvent*>(e);
      // True swallows the click, so the bar does not open the menu; a click beside the titles
      // finds no action and passes.
      return Blocked(bar->actionAt(me->position().toPoint()));
    }
    return false;
  }
  static bool Blocked(QAction* a) {
    if (!a) return false;
    auto& m = S().menu;
    for (std::size_t i = 1; i < m.size(); ++i)
      if (m[i].type == MenuEntry::Title && m[i].action == a) return m[i].state == 2;
    return false;
  }
};

void ApplyState(MenuEntry& e) {
  // An item of a menu not yet shown has no action; its state waits in the entry until FillMenu
  // applies it.
  if (!e.action) return;
  switch (e.state) {
    case 1:
      e.action->setEnabled(false);
      e.action->setCheckable(false);
      break;
    case 8:
      e.action->setEnabled(true);
      // Qt shows a mark only on a checkable action, so this comes before setChecked.
      e.action->setCheckable(true);
      e.action->setChecked(true);
      break;
    default:  // 0, and 2 which looks enabled
      e.action->setEnabled(true);
      e.action->setChecked(false);
      e.action->setCheckable(false);
      break;
  }
}

// The items of a menu, made when the menu is first shown: until then their states are kept in
// the entries alone.
void FillMenu(int title) {
  auto& m = S().menu;
  MenuEntry& t = m[static_cast<std::size_t>(title)];
  // aboutToShow fires at each opening; the flag keeps the items from being added twice.
  if (t.filled) return;
  t.filled = true;
  for (std::size_t i = static_cast<std::size_t>(title) + 1; i < m.size(); ++i) {
    MenuEntry& e = m[i];
    if (e.type == MenuEntry::End) break;
    const int n = static_cast<int>(i);
    if (e.type == MenuEntry::Separator) {
      e.action = t.menu->addSeparator();
    } else {
      e.action = t.menu->addAction(ToDisplay(e.text, TextCode::Ansi));
      // The lambda holds the entry number, not a reference into the vector; with the action as
      // context, the connection ends when the action is deleted.
      QObject::connect(e.action, &QAction::triggered, e.action, [n](bool) { MenuChosen(n); });
      ApplyState(e);
    }
  }
}

}  // namespace

// Both the item and its title must be in state 0 or 8: an enabled item under a title in state 2 is
// refused.
bool MenuEntryChoosable(int entry) {
  MenuEntry* e = Entry(entry);
  if (!e || e->type != MenuEntry::Item || !Open(e->state)) return false;
  MenuEntry* t = Entry(e->title);
  return t && Open(t->state);
}

// Qt flips a checkable action when it is clicked, so an entry in state 8 arrives here without its
// mark and the closing ApplyState puts it back.
void MenuChosen(int entry) {
  MenuEntry* e = Entry(entry);
  if (!e) return;
  if (MenuEntryChoosable(entry)) {
    Event ev = EventFor(EventKind::MenuChoice, Rec(S().mainId));
    ev.menuEntry = entry;
    Push(ev, Rec(S().mainId));
  }
  // The check mark is the program's to set, not the click's.
  ApplyState(*e);
}

}  // namespace detail

using namespace detail;

void InstallMenuBar(const std::vector<std::string>& entries) {
  auto& s = S();
  if (!s.main) return;
  QMenuBar* bar = s.main->menuBar();
  static TitleFilter* filter = nullptr;
  if (!filter) {
    filter = new TitleFilter;
    bar->installEventFilter(filter);
  }
  bar->clear();
  // Slot 0 is filler so that entry n sits at menu[n]. The loop does not resize the vector, so its
  // references stay valid.
  s.menu.assign(entries.size() + 1, MenuEntry{});
  QMenu* current = nullptr;
  int title = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    int n = static_cast<int>(i) + 1;
    MenuEntry& e = s.menu[i + 1];
    const std::string& text = entries[i];
    // current is null between menus, where the next non-empty text is a title. File, Open, "-", an
    // empty text and Help become title 1, item 2, separator 3, end 4 and title 5.
    if (!current) {
      if (text.empty()) {
        e.type = MenuEntry::End;
        continue;
      }
      e.type = MenuEntry::Title;
      current = bar->addMenu(ToDisplay(text, TextCode::Ansi));
      e.menu = current;
      e.action = current->menuAction();
      title = n;
      // This also catches a blocked menu opened from the keyboard, which TitleFilter does not see.
      // The close is queued because the menu is not yet on screen while aboutToShow runs.
      QObject::connect(current, &QMenu::aboutToShow, current, [current, title] {
        FillMenu(title);
        if (TitleFilter::Blocked(current->menuAction()))
          QMetaObject::invokeMethod(current, &QMenu::close, Qt::QueuedConnection);
      });
      continue;
    }
    e.title = title;
    if (text.empty()) {
      e.type = MenuEntry::End;
      current = nullptr;
    } else if (text == "-") {
      e.type = MenuEntry::Separator;
    } else {
      e.type = MenuEntry::Item;
      e.text = text;
    }
  }
}

void SetMenuEntryState(int entry, int state) {
  MenuEntry* e = Entry(entry);
  if (!e) return;
  e->state = state;
  ApplyState(*e);
}

int MenuEntryState(int entry) {
  MenuEntry* e = Entry(entry);
  return e ? e->state : 0;
}

void SetMenuCommandResolver(std::function<int(int command)> resolver) {
  S().menuResolver = std::move(resolver);
}

}  // namespace platform
