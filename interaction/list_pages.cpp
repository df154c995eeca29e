/*
 * Runs one list page at a time over the main window, from opening through filling to closing.
 * OpenListPage stores the page number in listKind, and adding rows, saving and closing find their
 * list view through it, so a page must be opened before rows are added. The key and mouse handlers
 * only set the shared flags doneFlag and cancelFlag. FinishListing puts the window back and sets
 * listKind to 0.
 */
#include "interaction/list_pages.h"

#include <string>
#include <vector>

#include "common/basic.h"
#include "common/text_file.h"
#include "platform/platform.h"
#include "interaction/chart_state.h"
#include "output/main_window.h"
#include "output/output_channels.h"
#include "output/state.h"

namespace tavix {

namespace {

using platform::Event;
using platform::EventKind;

}  // namespace

void OpenListPage(int k, int rows, bool visible) {
  if (extendedScreenFlag) {
    controls.win.Move(0, 0, 800, displayHeight - 100);
    graphicFlag = true;
  }
  ReadClientGeometry();
  // Page 0 asks only for the window geometry, so no list view is touched and listKind keeps its
  // value.
  if (k == 0) return;
  whiteBackgroundFlag = true;
  controls.cmdEsc.Move(290, controls.cmdEsc.Top(), controls.cmdEsc.Width(), controls.cmdEsc.Height());
  controls.cmdEsc.SetCaption("close list");
  listKind = k;
  platform::Control& sv = controls.SV[k];
  sv.Move(sv.Left(), sv.Top(), 784, screenHeight - 55);
  sv.ClearRows();
  sv.SetVisible(visible);
  degreeSign = Chr(176);
  textBoxModeFlag = true;
  if (rows > 0) {
    controls.pb.SetValue(0);
    controls.pb.SetMaximum(rows);
    controls.pb.SetVisible(true);
  }
}

void FinishListing() {
  controls.cmdEsc.SetVisible(false);
  controls.cmdSave.SetVisible(false);
  controls.cmdEsc.SetCaption("cancel");
  controls.cmdEsc.Move(240, controls.cmdEsc.Top(), controls.cmdEsc.Width(), controls.cmdEsc.Height());
  // The view is hidden and emptied while listKind still names it; listKind is cleared at the end.
  if (listKind >= 1 && listKind <= 9) {
    controls.SV[listKind].SetVisible(false);
    controls.SV[listKind].ClearRows();
  }
  if (menuCommand != kTestAccuracyCommand) RecomputeRadix();
  ApplyWindowSize();
  listKind = 0;
}

void AddListRow(const std::string& row) {
  // With no page open listKind is 0 and the row is dropped silently.
  if (listKind < 1 || listKind > 9) return;
  std::vector<std::string> fields;
  SplitText(row, ';', [&](const std::string& f) { fields.push_back(f); });
  controls.SV[listKind].AddRow(fields);
}

void WriteListToFile() {
  std::string path = platform::SelectFile("to file", "tavixList.dat", "*.*", true);
  if (path.empty()) return;
  lastAnswer = platform::MessageBox("The List will be written to:|" + path + "|",
                                    "           OK           |           Cancel           ", 1);
  if (lastAnswer != 1) return;
  platform::Control& sv = controls.SV[listKind];
  std::string text;
  for (int r = 1; r <= sv.RowCount(); ++r) {
    std::vector<std::string> fields = sv.Row(r);
    std::string line;
    // The separator goes before each field but the first, so a, b and c become a;b;c, the form
    // AddListRow splits.
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? ";" : "") + fields[i];
    text += line + "\r\n";
  }
  std::string reason;
  if (!WriteTextFileAtomic(path, text, reason))
    ShowFileFailure("THE LIST COULD NOT BE WRITTEN TO", path, reason, "IT IS NOT SAVED!");
}

void SV_ColumnClick(int index, int column) { controls.SV[index].SortByColumn(column); }

void SV_KeyPress(int, int key) {
  lastKey = UCase(Chr(key));
  // Both flags are assigned on each key, so a key other than Esc, Enter or blank clears them.
  cancelFlag = key == 27;
  doneFlag = key == 13 || key == 32;
  platform::SendKeyStroke(platform::kKeyInsert);
}

void SV_MouseDown(int, int button) {
  if (button == 2) doneFlag = true;
}

void BindListPageEvents() {
  using platform::Bind;
  Bind("SV", EventKind::ColumnClick, [](const Event& e) { SV_ColumnClick(e.index, e.column); });
  Bind("SV", EventKind::KeyPress, [](const Event& e) { SV_KeyPress(e.index, e.keyCode); });
  Bind("SV", EventKind::MouseDown, [](const Event& e) { SV_MouseDown(e.index, e.button); });
}

}  // namespace tavix
