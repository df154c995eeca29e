/*
 * Builds the main window with its lists, text boxes and buttons, switches it between normal and
 * extended height, and runs the about box and the glyph legend as modal waits. After a resize,
 * ReadClientGeometry must run before anything is laid out, because sizes are computed from
 * screenWidth and screenHeight. Waits and event handlers meet in doneFlag and cancelFlag: a
 * handler sets a flag, and the waiting loop sees it after the event and lets its caller close the
 * form.
 */
#include "output/main_window.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/basic.h"
#include "output/menu_bar.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/tables.h"

namespace tavix {

MainControls controls;
// Invalid until ToggleExtendedScreen loads it; ClearTextScreen tests for that, so a missing file
// just leaves the plain background.
platform::Picture backgroundPicture;

namespace {

using platform::Control;
using platform::ControlKind;
using platform::Event;
using platform::EventKind;

const std::int32_t kButtonBlue = Rgb(0, 188, 255);

// The columns of the nine list pages (widths in twips).
struct Column {
  const char* header;
  int width;
};

// Entry 0 is an empty placeholder, so that the index equals the page number in SV. When pages or
// columns change, check ColumnAlignment too, since it picks pages by number.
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

// Columns count from 1 here, so column == count is the last one: on page 9, with 7 columns, the
// wide HITS text.
platform::Alignment ColumnAlignment(int page, int column, int count) {
  if (page == 7 && column == 1) return platform::kAlignLeft;
  if ((page == 4 || page == 5 || page == 6 || page == 9) && column == count) return platform::kAlignLeft;
  return platform::kAlignCentre;
}


Control MakeButton(const std::string& name, const std::string& caption, int x, int y, int w, int h,
                   std::int32_t colour) {
  Control b = platform::AddControl(controls.win, ControlKind::Button, name, x, y, w, h, false);
  b.SetCaption(caption);
  b.SetBackColour(colour);
  b.SetFont("verdana", 9);
  return b;
}

// The about box: the program's title and version, closed by a click or a key.
void OpenAboutBox() {
  const int w = 440, h = 270;
  // Centred on the window, not on the display: a window 800 wide at left 0 gives x = (800 - 440) /
  // 2 = 180.
  int x = controls.win.Left() + (controls.win.Width() - w) / 2;
  int y = controls.win.Top() + (controls.win.Height() - h) / 2;
  Control f = platform::CreateForm("dlginfo", "about TAVIX", x, y, w, h);
  f.SetBackColour(Rgb(24, 28, 48));
  struct Line {
    const char* text;
    const char* font;
    double size;
    bool bold;
    std::int32_t colour;
    int top, height;
  };
  const Line lines[] = {
      {"TAVIX", "verdana", 30, true, Rgb(255, 204, 102), 22, 52},
      {"for Windows", "verdana", 10, false, Rgb(220, 220, 220), 76, 20},
      {"astrological research and astronomical calculation", "verdana", 9, false, Rgb(220, 220, 220), 112, 18},
      {"version 1.0", "verdana", 9, false, Rgb(160, 200, 255), 140, 18},
      {"planets by VSOP87, the Moon by ELP/MPP02, minor bodies by numerical integration", "verdana", 7,
       false, Rgb(170, 170, 170), 172, 16},
      {"click or press a key to continue", "verdana", 8, false, Rgb(255, 255, 192), 222, 18},
  };
  int k = 0;
  for (const Line& l : lines) {
    Control c = platform::AddControl(f, ControlKind::Label, "dlginfoText" + std::to_string(++k), 10, l.top, w - 20,
                                     l.height);
    c.SetCaption(l.text);
    c.SetFont(l.font, l.size, l.bold);
    c.SetForeColour(l.colour);
    c.SetBackColour(Rgb(24, 28, 48));
    c.SetAlignment(platform::kAlignCentre);
  }
}

// The glyph legend: every body's glyph in the chart font with its name, and the signs.
Control OpenGlyphLegend() {
  // Room for 4 * 30 = 120 cells; a further one would start at x = 770 on a form 780 wide.
  const int columns = 4, rows = 30, cellW = 190, cellH = 19;
  const int w = columns * cellW + 20, h = rows * cellH + 40;
  Control f = platform::CreateForm("leyenda", "legend", controls.win.Left() + 10, controls.win.Top() + 30, w, h);
  f.SetBackColour(Rgb(0, 0, 0));
  int cell = 0;
  auto addCell = [&](const std::string& glyph, const std::string& name) {
    // Fills downwards first: cell 31 gives column 1, row 1, so x = 200 and y = 29.
    int col = cell / rows, row = cell % rows;
    int x = 10 + col * cellW, y = 10 + row * cellH;
    Control g = platform::AddControl(f, ControlKind::Label, "leyendaGlyph", x, y, 30, cellH);
    g.SetFont("tavix", 12);
    g.SetCaption(glyph);
    g.SetForeColour(Rgb(255, 255, 64));
    g.SetBackColour(Rgb(0, 0, 0));
    Control n = platform::AddControl(f, ControlKind::Label, "leyendaName", x + 34, y, cellW - 40, cellH);
    n.SetFont("verdana", 8);
    n.SetCaption(name);
    n.SetForeColour(Rgb(220, 220, 220));
    n.SetBackColour(Rgb(0, 0, 0));
    ++cell;
  };
  // kWorkBody leaves no gap in the grid, since cell advances only in addCell.
  for (int b = 1; b <= kMidheavenBody; ++b)
    if (b != kWorkBody) addCell(bodyGlyphs(b), Trim(bodyNames(b)));
  for (int s = 1; s <= 12; ++s) addCell(signGlyphs(s), signAbbrevs(s));
  return f;
}

}  // namespace

// The flags are tested before the first wait, so a caller must clear both or the wait ends at
// once. afterEvent also runs after the event that closed the form, so it must not count on the
// form still being there.
void WaitOnForm(const Control& form, const std::function<void()>& afterEvent) {
  while (!doneFlag && !cancelFlag && form.Valid()) {
    platform::WaitForEvent();
    if (afterEvent) afterEvent();
  }
}

// Needs the client size already read from the window. SV[0] stays unused.
void CreateResultLists() {
  const auto& pages = PageColumns();
  for (int k = 1; k <= 9; ++k) {
    platform::Control& sv = controls.SV[k];
    int height = (k == 1) ? screenHeight - 65 : screenHeight - 40;
    sv = platform::AddControl(controls.win, platform::ControlKind::ListView, "SV", 0, 0, screenWidth - 5, height,
                              false, k);
    sv.SetFont("fixedsys", 9);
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

namespace {

// The rich-text box of the position rows: its share of the client height, ending above the row of
// end-of-output buttons so that no row is hidden behind them.
int RichTextHeight(double share) {
  // At a client height of 600 the share 0.88 gives 528, but the limit is 518 - 4 - 20 = 494, so
  // 494 is used; at 1200 the share gives 1056, under the limit of 1074, and wins.
  const int top = screenHeight / 30, buttonsTop = screenHeight - 82;
  return std::min(static_cast<int>(screenHeight * share), buttonsTop - 4 - top);
}

}  // namespace

void ClearTextScreen() {
  // The text kept for the exports goes with the window's picture: what a command wrote before it
  // was cancelled (a prompt) does not start the next listing's text.
  textBuffer.clear();
  lineBuffer = Space(lineWidth);
  platform::ClearSurface(backColour);
  platform::ProcessPendingEvents();
  // Drawn last, as the clearing would wipe it. A client height of 955 puts it at y = 150 - 25 =
  // 125; below 705 y is negative.
  if (extendedScreenFlag && backgroundPicture.Valid())
    platform::DrawPicture(backgroundPicture, 165, (screenHeight - 655) / 2 - 25);
}

void ReadClientGeometry() {
  originX = 0;
  originY = 0;
  screenWidth = controls.win.ClientWidth();
  screenHeight = controls.win.ClientHeight();
  centreX = originX + screenWidth / 2;
  centreY = originY + screenHeight / 2;
}

// A display height of 1080 gives 980 on the extended screen and 620 otherwise; 600 or less gives
// 576 whatever the flag.
int MainWindowHeight() {
  if (displayHeight < 601) return 576;
  return extendedScreenFlag ? displayHeight - 100 : 620;
}

void ApplyWindowSize() {
  // The height would be 576 anyway, but ClearTextScreen and the choice of the rich-text share also
  // read the flag.
  if (displayHeight < 601) extendedScreenFlag = false;
  controls.win.Move(0, 0, 800, MainWindowHeight());
}

// Flips the mode only under the extend command on a display at least 601 high; other calls apply
// the mode already set. The flip moves tb, rtb and SV 1 to 3, which CreateMainControls creates
// only after its own call here, so that call relies on menuCommand holding another value.
void ToggleExtendedScreen() {
  const int h = displayHeight - 100;
  if (menuCommand == kExtendScreenCommand && displayHeight >= 601) {
    if (!extendedScreenFlag) {
      extendedScreenFlag = true;
      controls.win.Move(0, 0, 800, h);
      // RichTextHeight works from screenHeight, so the new client size must be read before rtb is
      // moved.
      ReadClientGeometry();
      // On a display 1080 high, h is 980: tb gets 870, SV 3 gets 940, SV 1 and 2 get 915.
      controls.tb.Move(controls.tb.Left(), controls.tb.Top(), controls.tb.Width(), h - 110);
      controls.SV[3].Move(controls.SV[3].Left(), controls.SV[3].Top(), controls.SV[3].Width(), h - 40);
      for (int k = 1; k <= 2; ++k)
        controls.SV[k].Move(controls.SV[k].Left(), controls.SV[k].Top(), controls.SV[k].Width(), h - 65);
      controls.rtb.Move(controls.rtb.Left(), controls.rtb.Top(), controls.rtb.Width(), RichTextHeight(0.88));
    } else {
      controls.win.Move(0, 0, 800, 620);
      extendedScreenFlag = false;
      ReadClientGeometry();
      controls.tb.Move(controls.tb.Left(), controls.tb.Top(), controls.tb.Width(), 490);
      controls.SV[3].Move(controls.SV[3].Left(), controls.SV[3].Top(), controls.SV[3].Width(), 560);
      for (int k = 1; k <= 2; ++k)
        controls.SV[k].Move(controls.SV[k].Left(), controls.SV[k].Top(), controls.SV[k].Width(), 535);
      controls.rtb.Move(controls.rtb.Left(), controls.rtb.Top(), controls.rtb.Width(), RichTextHeight(0.845));
    }
  } else if (extendedScreenFlag && displayHeight >= 601) {
    controls.win.Move(0, 0, 800, h);
    // The picture is opened by its bare name; started from another folder, the program folder's copy serves.
    if (!backgroundPicture.Valid()) backgroundPicture = platform::LoadPicture("ancient.bmp");
    if (!backgroundPicture.Valid()) backgroundPicture = platform::LoadPicture(programDirectory + "ancient.bmp");
  } else {
    ApplyWindowSize();
  }
  // Kept as the exact opposite of extendedScreenFlag, whichever branch ran.
  normalScreenFlag = !extendedScreenFlag;
  ReadClientGeometry();
}

// Call it once: the sidereal suffix is appended to windowCaption itself, so a second call would
// add it again. The window comes first as the parent of the controls, then ToggleExtendedScreen,
// which reads the client size they are measured by.
void CreateMainControls() {
  // Opened at the size the screen mode gives it, so that the first resize below changes nothing.
  controls.win = platform::CreateMainWindow("Win_1", windowCaption, MainWindowHeight());
  ToggleExtendedScreen();
  CreateResultLists();

  controls.lv = platform::AddControl(controls.win, ControlKind::ListView, "lv", 1, 1, screenWidth / 4 + 20,
                                     screenHeight - 55, false);
  controls.lv.SetFont("verdana", 10);
  controls.lv.SetBackColour(Rgb(255, 255, 255));
  // The whole name and day number; the list scrolls sideways to the place.
  controls.lv.AddColumn("name", 3200, platform::kAlignLeft);
  controls.lv.AddColumn("julian day", 1680, platform::kAlignLeft);
  controls.lv.AddColumn("latitude", 1000, platform::kAlignLeft);
  controls.lv.AddColumn("longitude", 1000, platform::kAlignLeft);

  controls.elements = platform::AddControl(controls.win, ControlKind::ListView, "elements", 1, 1, screenWidth / 4,
                                           screenHeight - 55, false);
  controls.elements.SetFont("verdana", 10);
  controls.elements.SetBackColour(Rgb(255, 255, 255));
  controls.elements.AddColumn("name", 1500, platform::kAlignLeft);
  for (const char* c : {"jd", "AX", "VL", "EC", "PN", "CL", "AN"})
    controls.elements.AddColumn(c, 1800, platform::kAlignLeft);

  controls.tb = platform::AddControl(controls.win, ControlKind::TextBox, "tb", 0, 30, screenWidth, screenHeight - 115,
                                     false);
  controls.tb.SetMultiLine(true);
  controls.tb.SetFont("terminal", 14);
  controls.tb.SetForeColour(kLightGrey);
  controls.tb.SetBackColour(backColour);

  // The shares match those in ToggleExtendedScreen, so a mode has the same box height at the start
  // as after a switch.
  controls.rtb = platform::AddControl(controls.win, ControlKind::RichTextBox, "rtb", static_cast<int>(screenWidth * 0.01),
                                      screenHeight / 30, static_cast<int>(screenWidth * 0.99),
                                      RichTextHeight(extendedScreenFlag ? 0.88 : 0.845), false);
  controls.rtb.SetMultiLine(true);
  controls.rtb.SetFont("terminal", 14);
  controls.rtb.SetForeColour(kLightGrey);
  controls.rtb.SetBackColour(backColour);

  controls.pb = platform::AddControl(controls.win, ControlKind::ProgressBar, "pb", 0, 0, screenWidth, 16, false);

  if (siderealFlag) {
    // A number outside 1 to 9 shows name 1 in the caption; ayanamsaNumber itself is unchanged.
    int a = (ayanamsaNumber >= 1 && ayanamsaNumber <= 9) ? ayanamsaNumber : 1;
    windowCaption += " (Sidereal - " + ayanamsaNames(a) + ")";
  }
  controls.win.SetFont("terminal", 14);
  controls.win.SetBackColour(backColour);
  controls.win.SetForeColour(kLightGrey);
  controls.win.SetCaption(windowCaption);
  SetTextFont(14);
  ReadClientGeometry();

  // The same 82 as in RichTextHeight; change both together, or the text box may cover the buttons.
  // Some places overlap, such as cmdPasa from 340 to 439 and cmdSave from 389 to 488, so these
  // cannot be shown side by side.
  const int top = screenHeight - 82;
  controls.cmdEsc = MakeButton("cmdEsc", "cancel", 240, top, 99, 24, kButtonBlue);
  controls.cmdSave = MakeButton("cmdSave", "to file", 389, top, 99, 24, kButtonBlue);
  controls.cmdPasa = MakeButton("cmdPasa", "continue", 340, top, 99, 24, kButtonBlue);
  controls.cmdOptions = MakeButton("cmdOptions", "right-click", 440, top, 99, 24, kButtonBlue);
  controls.cmdStop = MakeButton("cmdStop", "space = STOP", 330, top, 129, 24, Rgb(0, 160, 0));
  controls.cmdGlyph = MakeButton("cmdGlyph", "legend", 12, 12, 86, 24, Rgb(255, 204, 153));
}

// The flags are cleared first because WaitOnForm returns at once on a leftover one. The form is
// looked up again by name after the wait, as it may already have been closed; the name must match
// the one in OpenAboutBox.
void ShowAbout() {
  DisableMenuTitles();
  doneFlag = false;
  cancelFlag = false;
  platform::ProcessPendingEvents();
  OpenAboutBox();
  WaitOnForm(platform::FindControl("dlginfo"));
  platform::Control f = platform::FindControl("dlginfo");
  if (f.Valid()) f.Close();
  platform::RefreshMainWindow();
  EnableMenuTitles();
}

// Esc (27) sets cancelFlag and any other key clears it. Enter (13) and space (32) do the same for
// doneFlag, except under the two database commands, where doneFlag keeps its value and a typed
// space ends nothing. Elsewhere the key a gives lastKey "A" and both flags false.
void Win_1_KeyPress(int key) {
  lastKey = UCase(Chr(key));
  cancelFlag = key == 27;
  if (menuCommand != kSampleDatabaseCommand && menuCommand != kPersonalDatabaseCommand) doneFlag = key == 13 || key == 32;
  platform::SendKeyStroke(platform::kKeyInsert);
}

void Win_1_MouseDown(int button, int, double x, double y) {
  mouseButton = button;
  if ((menuCommand == kSampleDatabaseCommand || menuCommand == kPersonalDatabaseCommand) && button == 2) cancelFlag = true;
  mouseX = static_cast<std::int32_t>(std::lround(x));
  mouseY = static_cast<std::int32_t>(std::lround(y));
}

void Win_1_MouseUp(int, int, double, double) { mouseButton = -1; }

void dlginfo_Click() { doneFlag = true; }
// Every key, Esc included, ends the wait through doneFlag and leaves cancelFlag alone.
void dlginfo_KeyPress(int) { doneFlag = true; }

// Unlike WaitOnForm, this loop ignores cancelFlag, so a cancel does not close the legend. doneFlag
// is cleared again at the end, so that closing the legend does not also end a wait that was
// already running.
void cmdGlyph_Click() {
  doneFlag = false;
  Control f = OpenGlyphLegend();
  while (!doneFlag && f.Valid()) platform::WaitForEvent();
  if (f.Valid()) f.Close();
  platform::RefreshMainWindow();
  doneFlag = false;
}

}  // namespace tavix
