/*
 * Stores radix charts in a text database and loads them back through a list on the main form.
 * BrowseChartDatabase first offers to save an unsaved radix it is about to replace, fills the
 * list, waits, and turns the chosen row into the global date, time and place. The handlers at the
 * end do not load anything: they set doneFlag and cancelFlag, from which the browsing code learns
 * the outcome after its wait.
 */
#include "interaction/chart_database.h"

#include "common/basic.h"
#include "common/constants.h"
#include "common/text_file.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "engine/chart.h"
#include "interaction/chart_state.h"
#include "interaction/end_of_output.h"
#include "interaction/name_dialog.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/menu_bar.h"
#include "output/output_channels.h"
#include "output/state.h"
#include "output/writer.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"

namespace tavix {

namespace {

std::string EnterButton() { return Space(17) + "ENTER" + Space(17); }

}  // namespace

// The result says whether the caller may go on, not whether something was written: declining,
// closing the question or giving an empty name all return true with the chart still marked
// unsaved. A failed write is the one case that returns false.
bool SaveChart(bool ask) {
  // A radix day number of 0 counts as having nothing to save.
  unsavedFlag = unsavedFlag && radixDayNumber != 0;
  if (ask && unsavedFlag)
    lastAnswer = platform::MessageBox("You haven't saved your data|Do you want to save it?", "         NO         |Yes!", 1);
  else
    lastAnswer = 2;
  if (lastAnswer == 0 || !unsavedFlag || (ask && lastAnswer == 1)) return true;
  chartName = EnterName();
  if (chartName.empty()) return true;
  const std::string path = programDirectory + "charts.csv";
  std::string reason;
  if (!AppendToDatabase(path,
                        FormatChartRecord(radixDayNumber, chartSite(kSiteRadixLatitude),
                                          chartSite(kSiteRadixLongitude), chartName),
                        reason)) {
    ShowFileFailure("THE CHART COULD NOT BE SAVED IN", path, reason, "IT IS NOT SAVED!");
    return false;
  }
  // Cleared after the write has succeeded, so a failure leaves the chart marked unsaved.
  unsavedFlag = false;
  GrayMenuItem(kSaveDataCommand);
  return true;
}

void BrowseChartDatabase() {
  const bool asRadix = menuCommand == kSampleDatabaseCommand || menuCommand == kPersonalDatabaseCommand;
  // A radix that could not be saved is not replaced by a loaded chart.
  if (asRadix && !SaveChart(true)) {
    cancelFlag = true;
    return;
  }
  cancelFlag = false;
  const std::string enter = EnterButton();
  const std::string path = programDirectory + (menuCommand == kSampleDatabaseCommand ? "sample.csv" : "charts.csv");
  std::string bytes;
  if (!FileExists(path) || !ReadWholeFile(path, bytes)) {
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
  ChartRecordValues record;
  for (const std::string& line : DatabaseLines(bytes)) {
    // Blank lines are passed over, but one unreadable record ends the browsing with cancelFlag
    // set.
    if (Trim(line).empty()) continue;
    if (!ReadChartRecord(line, fields, record)) {
      lv.SetVisible(false);
      lastAnswer = platform::MessageBox("YOUR PERSONAL|DATABASE IS|CORRUPT!", enter, 1);
      cancelFlag = true;
      return;
    }
    // The name moves from the last field to the first column; the row is read back below in this
    // order: name, day number, latitude, longitude.
    lv.AddRow({fields[3], fields[0], fields[1], fields[2]});
  }
  lv.SetFocus();
  WaitOnForm(controls.win);
  lv.SetVisible(false);
  // Rows count from 1, so a smaller number means that none is selected and is treated as a cancel.
  int row = lv.SelectedRow();
  if (cancelFlag || row < 1) {
    cancelFlag = true;
    return;
  }
  std::vector<std::string> chosen = lv.Row(row);
  chartName = chosen[0];
  dayNumber = Val(chosen[1]);
  // The calendar follows from the day number; it must be set before the date is converted.
  gregorianFlag = dayNumber + kJulianDayOffset > 2299160.5;
  DayNumberToDate(dayNumber);
  // Day and month are padded to two digits: day 5, month 3, year 1980 gives "05 03 1980".
  dateText = (dateDay < 10 ? "0" : "") + std::to_string(dateDay) + " " + (dateMonth < 10 ? "0" : "") +
             std::to_string(dateMonth) + " " + IntText(std::abs(dateYear), 4);
  std::string t;
  FormatSexagesimal(24, 1, utHours, 0, t);
  if (utHours < 10 && !t.empty() && t[0] == ' ') t[0] = '0';
  timeText = t;
  chartSite(kSiteLatitude) = Val(chosen[2]);
  chartSite(kSiteLongitude) = Val(chosen[3]);
  chartSite(kSiteClockCorrection) = 0;
  FormatLatitude(chartSite(kSiteLatitude), 0, latitudeText);
  FormatLongitude(chartSite(kSiteLongitude), 0, longitudeText);
  timeKind = kUniversalTime;
  if (asRadix) {
    ComputeNewRadix();
    // The chart has just come from the database, so it need not be offered for saving again.
    unsavedFlag = false;
    EndListing();
  } else {
    databaseLoadedFlag = true;
  }
}

// Enter (13) accepts when a row is selected and is otherwise ignored; Esc (27) and the space bar
// (32) cancel.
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

void lv_MouseDown(int button) { cancelFlag = button == 2; }

// Ties the handlers to the list by its control name "lv"; without this, keys and clicks there
// would not set the flags that BrowseChartDatabase reads.
void BindChartDatabaseEvents() {
  platform::Bind("lv", platform::EventKind::KeyPress, [](const platform::Event& e) { lv_KeyPress(e.keyCode); });
  platform::Bind("lv", platform::EventKind::DblClick, [](const platform::Event&) { lv_DblClick(); });
  platform::Bind("lv", platform::EventKind::MouseDown, [](const platform::Event& e) { lv_MouseDown(e.button); });
}

}  // namespace tavix
