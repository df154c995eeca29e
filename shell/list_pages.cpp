/*
 * Manages the nine list pages on which results are shown as tables. CreateResultLists builds them
 * from the column table and must run before OpenListPage, which empties one page, shows it and
 * records its number in listKind. FinishListing and WriteListToFile find the open page through
 * listKind, and FinishListing sets it back to 0. The SV_ handlers sort the columns and raise
 * doneFlag or cancelFlag for code that waits on the list.
 */
#include "shell/list_pages.h"

#include <string>
#include <vector>

#include "common/basic.h"
#include "common/text_file.h"
#include "platform/platform.h"
#include "shell/chart_state.h"
#include "shell/main_window.h"
#include "shell/state.h"

namespace tavix {

namespace {

using platform::Alignment;
using platform::Event;
using platform::EventKind;

struct Column {
  const char* header;
  int width;
};

// Entry 0 is empty so that a page number from 1 to 9 indexes the table directly. The table is
// built on the first call and shared afterwards. Code that fills a page must supply its items in
// this column order; page 7, for example, takes the rows of the Swiss Ephemeris table.
const std::vector<std::vector<Column>>& PageColumns() {
  static const std::vector<std::vector<Column>> pages = {
      {},
      {{"planet 1", 1600}, {"planet 2", 1600}, {"phase", 1200}, {"true", 1700}, {"zodiacal", 1700},
       {"aspect", 1100}, {"orb", 1240}, {"parallel", 1400}},
      {{"PLANET 1", 1300}, {"PLANET 2", 1300}, {"MIDPOINT", 2000}, {"CIRCLE", 1200}, {"PLANET 3", 1300},
       {"PLANET 4", 1300}, {"MIDPOINT", 2000}, {"ORB", 1150}},
      {{"NAME", 2750}, {"RIGHT ASCENSION", 2000}, {"DECLINATION", 1680}, {"LONGITUDE", 1500},
       {"ZODIACAL", 2200}, {"LATITUDE", 1200}, {"MERIDIAN", 1200}, {"AZIMUTH", 1680}, {"ALTITUDE", 1680},
       {"M.C.", 1400}, {"I.C.", 1400}, {"ASC.", 1500}, {"DESC.", 1500}},
      {{"NUMBER", 1450}, {"NAME", 2650}, {"LONGITUDE", 1500}, {"ZODIACAL", 2300}, {"IAU", 800},
       {"LATITUDE", 1450}, {"DECLINAT", 1450}, {"YEARS", 1430}, {"", 0}},
      {{"NAME", 1650}, {"NUMBER", 1100}, {"CLASS", 1600}, {"LONGITUDE", 1500}, {"ZODIACAL", 2000},
       {"IAU", 800}, {"LATITUDE", 1450}, {"DECLINAT", 1450}, {"YEARS", 1300}, {"HELIO R", 1350},
       {"APHEL", 1300}, {"PERIHEL", 1300}, {"KM", 1100}, {"CEU (\")", 1500}, {"T (\")", 1500},
       {"PEAK (\")", 1500}, {"NAME", 1650}, {"", 0}},
      {{"NAME", 2650}, {"LONGITUDE", 1500}, {"ZODIACAL", 2100}, {"IAU", 800}, {"LATITUDE", 1450},
       {"DECLINAT", 1450}, {"M.C.", 1400}, {"I.C.", 1400}, {"ASC.", 1500}, {"DESC.", 1500}, {" ", 23000}},
      {{"NAME (NUMBER)", 3130}, {"LONGITUDE", 1700}, {"ZODIACAL", 1600}, {"VELOCITY", 1700},
       {"LATITUDE", 1700}, {"DISTANCE", 1700}},
      {{"DATE", 2000}, {"APPARENT (GEO)", 2300}, {"J2000 (HELIO)", 2300}, {"description", 4980}},
      {{"DATE", 2000}, {"PR.MOON", 1200}, {"MC", 1200}, {"ASC", 1200}, {"ARMC", 1200}, {"DJ", 5},
       {"HITS: a=Asc   d=Desc   i=IC   m=MC   R=radix   S=return   T=transit", 16000}},
  };
  return pages;
}

// Columns count from 1, so column == count means the last one. On page 9 that is column 7, the
// long line of hits, which reads better from the left; its other six columns are centred.
Alignment ColumnAlignment(int page, int column, int count) {
  if (page == 7 && column == 1) return platform::kAlignLeft;
  if ((page == 4 || page == 5 || page == 6 || page == 9) && column == count) return platform::kAlignLeft;
  return platform::kAlignCentre;
}

}  // namespace

void CreateResultLists() {
  const auto& pages = PageColumns();
  for (int k = 1; k <= 9; ++k) {
    platform::Control& sv = controls.SV[k];
    int height = (k == 1) ? screenHeight - 65 : screenHeight - 40;
    // All pages share the name "SV" and differ by the index k, which comes back as e.index in
    // their events.
    sv = platform::AddControl(controls.win, platform::ControlKind::ListView, "SV", 0, 0, screenWidth - 5, height,
                              false, k);
    sv.SetFont("fixedsys", 9);
    // Pages 1 and 2 are yellow on the program's background colour, the others black on white.
    if (k <= 2) {
      sv.SetForeColour(Rgb(255, 255, 64));
      sv.SetBackColour(backColour);
    } else {
      sv.SetForeColour(Rgb(0, 0, 0));
      sv.SetBackColour(Rgb(255, 255, 255));
    }
    int count = static_cast<int>(pages[k].size());
    for (int c = 1; c <= count; ++c)
      sv.AddColumn(pages[k][c - 1].header, pages[k][c - 1].width, ColumnAlignment(k, c, count));
  }
}

// With k = 0 it prepares the window and opens no page. The height given at creation is replaced
// here, from the current screenHeight.
void OpenListPage(int k, int rows, bool visible) {
  if (extendedScreenFlag) {
    // Resized before ReadClientGeometry, so that the geometry read is that of the new window size.
    controls.win.Move(0, 0, 800, displayHeight - 100);
    graphicFlag = true;
  }
  ReadClientGeometry();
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
  // A row count of 0 means no progress bar. The value is reset before the maximum, so a count left
  // from a longer list cannot exceed the new limit.
  if (rows > 0) {
    controls.pb.SetValue(0);
    controls.pb.SetMaximum(rows);
    controls.pb.SetVisible(true);
  }
}

// Puts back the cancel button that OpenListPage moved from 240 to 290 and renamed.
void FinishListing() {
  controls.cmdEsc.SetVisible(false);
  controls.cmdSave.SetVisible(false);
  controls.cmdEsc.SetCaption("cancel");
  controls.cmdEsc.Move(240, controls.cmdEsc.Top(), controls.cmdEsc.Width(), controls.cmdEsc.Height());
  // Guards the index into controls.SV: with no page open listKind is 0 and there is nothing to
  // hide.
  if (listKind >= 1 && listKind <= 9) {
    controls.SV[listKind].SetVisible(false);
    controls.SV[listKind].ClearRows();
  }
  // Closing a list recomputes the radix, except under menu command 51.
  if (menuCommand != 51) RecomputeRadix();
  ApplyWindowSize();
  listKind = 0;
}

// Writes the rows in the order shown, including any sorting by column click, without the column
// headers. Leaving the file dialog or choosing Cancel writes nothing.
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
    // Puts the separator before every field but the first: three fields a, b and c become a;b;c.
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? ";" : "") + fields[i];
    text += line + "\r\n";
  }
  // The text is complete before the file is touched, and a failed write is reported to the user.
  if (!WriteTextFileAtomic(path, text))
    platform::MessageBox("|THE FILE COULD NOT BE WRITTEN:|" + path, Space(17) + "ENTER" + Space(17), 1);
}

void SV_ColumnClick(int index, int column) { controls.SV[index].SortByColumn(column); }

// Both flags are assigned on every key, so a key other than Escape, Enter or Space clears them.
// The key "a" leaves "A" in lastKey and both flags false.
void SV_KeyPress(int, int key) {
  lastKey = UCase(Chr(key));
  cancelFlag = key == 27;
  doneFlag = key == 13 || key == 32;
  platform::SendKeyStroke(platform::kKeyInsert);
}

void SV_MouseDown(int, int button) {
  // Unlike the key handler this never clears doneFlag; other buttons leave it as it was.
  if (button == 2) doneFlag = true;
}

void BindListPageEvents() {
  using platform::Bind;
  Bind("SV", EventKind::ColumnClick, [](const Event& e) { SV_ColumnClick(e.index, e.column); });
  Bind("SV", EventKind::KeyPress, [](const Event& e) { SV_KeyPress(e.index, e.keyCode); });
  Bind("SV", EventKind::MouseDown, [](const Event& e) { SV_MouseDown(e.index, e.button); });
}

}  // namespace tavix
