/*
 * Reads and writes charts as CSV records of four fields: day number, latitude, longitude and name.
 * SaveChart appends the radix to "charts.csv". BrowseChartDatabase offers to save an unsaved
 * radix, fills the list view from a whole file, waits until the lv_ handlers raise doneFlag or
 * cancelFlag, then turns the chosen row back into the current chart. Commands 10 and 11 make that
 * chart the radix; otherwise it is left as the current chart with databaseLoadedFlag set.
 */
#include "shell/chart_database.h"

#include "common/basic.h"
#include "common/text_file.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "engine/chart.h"
#include "shell/chart_state.h"
#include "shell/end_of_output.h"
#include "shell/entry_dialogs.h"
#include "shell/formatting.h"
#include "shell/main_window.h"
#include "shell/menu_bar.h"
#include "shell/state.h"
#include "shell/writer.h"
#include "techniques/angles.h"
#include "techniques/houses.h"

namespace tavix {

namespace {

// Doubles inner quotes, so the name O"Neil is written as "O""Neil" and ParseChartRecord can tell
// the inner quote from the closing one.
std::string Quoted(const std::string& field) {
  std::string q = "\"";
  for (char c : field) {
    q += c;
    if (c == '"') q += '"';
  }
  return q + "\"";
}

}  // namespace

std::string FormatChartRecord(double dayNumberValue, double latitude, double longitude, const std::string& name) {
  return Quoted(Fixed(dayNumberValue, 14, 6)) + "," + Quoted(Fixed(latitude, 8, 4)) + "," +
         Quoted(Fixed(longitude, 9, 4)) + "," + Quoted(name) + "\r\n";
}

// Walks the line once, one field per pass. It returns false for a field left open, for text after
// a closing quote that cannot be mended, or for a field count other than four; fields may then
// hold a partial result.
bool ParseChartRecord(const std::string& line, std::vector<std::string>& fields) {
  fields.clear();
  std::size_t i = 0;
  const std::size_t n = line.size();
  for (;;) {
    while (i < n && line[i] == ' ') ++i;
    std::string field;
    if (i < n && line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        if (line[i] == '"') {
          // Two quotes in a row stand for one quote of the text, and the field goes on.
          if (i + 1 < n && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        field += line[i++];
      }
      if (!closed) return false;
      while (i < n && line[i] == ' ') ++i;
      // Text where a comma belongs means the quote just passed was part of the field. In "O"Neil"
      // the field stops at O, gets its quote back and takes Neil up to the next quote. After that
      // a comma or the end of the line must follow, or the record is refused.
      if (i < n && line[i] != ',') {
        // A lone quote inside a quoted field, as older files wrote it: keep it.
        field += '"';
        std::size_t close = line.find('"', i);
        if (close == std::string::npos) return false;
        field += line.substr(i, close - i);
        i = close + 1;
        while (i < n && line[i] == ' ') ++i;
        if (i < n && line[i] != ',') return false;
      }
    } else {
      while (i < n && line[i] != ',') field += line[i++];
      field = Trim(field);
    }
    fields.push_back(field);
    // The test comes before the comma is skipped, so a line that ends in a comma still yields an
    // empty last field.
    if (i >= n) break;
    ++i;  // the comma
  }
  return fields.size() == 4;
}

// Button 1 is NO and button 2 is Yes; without a question the answer counts as 2. An empty name or
// a file that cannot be opened leaves the radix marked as unsaved.
void SaveChart(bool ask) {
  unsavedFlag = unsavedFlag && radixDayNumber != 0;
  if (ask && unsavedFlag)
    lastAnswer = platform::MessageBox("You haven't saved your data|Do you want to save it?", "         NO         |Yes!", 1);
  else
    lastAnswer = 2;
  if (lastAnswer == 0 || !unsavedFlag || (ask && lastAnswer == 1)) return;
  chartName = EnterName();
  if (chartName.empty()) return;
  TextChannel file;
  if (!file.Open(programDirectory + "charts.csv", TextChannel::Mode::Append)) return;
  file.Write(FormatChartRecord(radixDayNumber, chartSite(5), chartSite(7), chartName));
  // The unsaved mark goes only after Close has succeeded, so a failed write can be tried again.
  if (!file.Close()) return;
  unsavedFlag = false;
  GrayMenuItem(12);
}

void BrowseChartDatabase() {
  const bool asRadix = menuCommand == 10 || menuCommand == 11;
  // Has to run before the picked chart replaces the radix that might still need saving.
  if (asRadix) SaveChart(true);
  cancelFlag = false;
  const std::string enter = Space(17) + "ENTER" + Space(17);
  const std::string path = programDirectory + (menuCommand == 10 ? "sample.csv" : "charts.csv");
  std::vector<std::string> lines;
  if (!FileExists(path) || !ReadTextLines(path, lines)) {
    lastAnswer = platform::MessageBox("|NO DATABASE FILE!", enter, 1);
    cancelFlag = true;
    return;
  }
  doneFlag = false;
  platform::Control& lv = controls.lv;
  lv.ClearRows();
  lv.Move(lv.Left(), lv.Top(), lv.Width(), screenHeight - 55);
  lv.SetVisible(true);
  std::vector<std::string> fields;
  for (const std::string& line : lines) {
    if (Trim(line).empty()) continue;
    // One bad record stops the whole listing; blank lines were skipped above.
    if (!ParseChartRecord(line, fields)) {
      lv.SetVisible(false);
      lastAnswer = platform::MessageBox("YOUR PERSONAL|DATABASE IS|CORRUPT!", enter, 1);
      cancelFlag = true;
      return;
    }
    // The list shows the name first, so row items 0 to 3 are name, day number, latitude and
    // longitude, unlike the order in the file.
    lv.AddRow({fields[3], fields[0], fields[1], fields[2]});
  }
  lv.SetFocus();
  while (!doneFlag && !cancelFlag && controls.win.Valid()) platform::WaitForEvent();
  lv.SetVisible(false);
  int row = lv.SelectedRow();
  if (cancelFlag || row < 1) {
    cancelFlag = true;
    return;
  }
  std::vector<std::string> chosen = lv.Row(row);
  chartName = chosen[0];
  dayNumber = Val(chosen[1]);
  // The calendar follows from the day number; it must be set before the date is converted.
  gregorianFlag = dayNumber + 1721089 > 2299160.5;
  DayNumberToDate(dayNumber);
  dateText = (dateDay < 10 ? "0" : "") + std::to_string(dateDay) + " " + (dateMonth < 10 ? "0" : "") +
             std::to_string(dateMonth) + " " + IntText(std::abs(dateYear), 4);
  std::string t;
  FormatSexagesimal(24, 1, utHours, 0, t);
  if (utHours < 10 && !t.empty() && t[0] == ' ') t[0] = '0';
  timeText = t;
  chartSite(4) = Val(chosen[2]);
  chartSite(6) = Val(chosen[3]);
  chartSite(12) = 0;
  FormatLatitude(chartSite(4), 0, latitudeText);
  FormatLongitude(chartSite(6), 0, longitudeText);
  timeKind = 1;
  if (asRadix) {
    ComputeNewRadix();
    // Cleared after ComputeNewRadix, because a new radix counts as unsaved although this one came
    // from a file.
    unsavedFlag = false;
    EndListing();
  } else {
    // Makes EnterName return the loaded chartName without opening its dialog.
    databaseLoadedFlag = true;
  }
}

void lv_KeyPress(int key) {
  if (key == 13 && controls.lv.SelectedRow() > 0) {
    cancelFlag = false;
    doneFlag = true;
  } else if (key == 27 || key == 32) {
    cancelFlag = true;
  }
}

void lv_DblClick() {
  if (controls.lv.SelectedRow() > 0) doneFlag = true;
}

// Any button but the right one clears cancelFlag, so a double click that follows can accept the
// row.
void lv_MouseDown(int button) { cancelFlag = button == 2; }

void BindChartDatabaseEvents() {
  platform::Bind("lv", platform::EventKind::KeyPress, [](const platform::Event& e) { lv_KeyPress(e.keyCode); });
  platform::Bind("lv", platform::EventKind::DblClick, [](const platform::Event&) { lv_DblClick(); });
  platform::Bind("lv", platform::EventKind::MouseDown, [](const platform::Event& e) { lv_MouseDown(e.button); });
}

}  // namespace tavix
