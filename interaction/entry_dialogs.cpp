/*
 * Asks for date, time, longitude and latitude in separate dialogs and turns the answers into
 * dayNumber, utHours, timeKind and the chartSite entries. The order counts: the date sets
 * dayNumber, the time adds its part of a day and sets timeKind, and the longitude uses timeKind to
 * carry the instant to universal time. The entry functions return false when the user cancels.
 * While databaseLoadedFlag is set, the time and place dialogs are skipped with true, except that
 * the solar and lunar return commands still ask for the place.
 */
#include "interaction/entry_dialogs.h"

#include <cmath>
#include <cstdio>

#include "common/basic.h"
#include "engine/sidereal_time.h"
#include "engine/state.h"
#include "interaction/chart_database.h"
#include "interaction/dialog_kit.h"
#include "readers/entry_fields.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/state.h"

namespace tavix {

namespace {

using platform::Control;
using platform::ControlKind;

// The close box of an entry dialog cancels it.
void CloseBoxCancels() {
  platform::Bind("dialog", platform::EventKind::Close, [](const platform::Event&) { cmdQuit_Click(); });
}

// Waits for OK or Cancel; on OK the field's text is left in workString for the caller's check.
bool WaitForField(Control& field) {
  // Cleared before the wait, so that a click from an earlier dialog cannot answer this one.
  doneFlag = false;
  cancelFlag = false;
  WaitOnForm(dialogForm);
  // A form that has vanished counts as cancelled, and this is tested before the text of its field
  // is read.
  if (!DialogOpen()) cancelFlag = true;
  if (cancelFlag) return false;
  workString = RemoveCarriageReturns(field.Text());
  return true;
}

bool Empty(const std::string& s) { return Trim(s).empty(); }

// Waits until the place field holds a value within the limit; the text of every OK is kept.
bool ReadPlace(Control& field, std::string& text, int degreeDigits, char negative, double limit, bool limitAllowed,
               double& value) {
  // Ends only with a value that could be read or with a cancel; after a wrong entry the field
  // keeps its text for correction.
  for (;;) {
    if (!WaitForField(field)) return false;
    // Kept without the blanks the field adds after it, so that the text does not grow chart by
    // chart.
    text = RTrim(workString);
    if (ReadPlaceField(workString, degreeDigits, negative, limit, limitAllowed, value)) return true;
    ShowInputError();
    field.SetFocus();
  }
}

// These handles live outside EnterDate because the click handlers of its two labels change the
// open dialog. EnterDate empties them at its end, and the handlers test Valid() before using one.
Control dateField;
Control bceBox;
Control oldStyleOption;
Control newStyleOption;

}  // namespace

std::string TodayText() {
  platform::DateTime now = platform::Now();
  char buf[32];
  // The zero padding keeps each part in its fixed columns: 5 March 2024 gives "05.03.2024".
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", now.day, now.month, now.year);
  return buf;
}

void ahora_Click() {
  latitudeText = homeLatitudeText;
  longitudeText = homeLongitudeText;
  chartName = "--" + TodayText() + "--";
  // "1" is a mark, not a time: EnterTime replaces it with the current time.
  timeText = "1";
  dateText = TodayText();
  if (dateField.Valid()) dateField.SetText(dateText);
  doneFlag = false;
  cancelFlag = false;
  if (bceBox.Valid()) bceBox.SetValue(0);
  if (newStyleOption.Valid()) newStyleOption.SetValue(1);
}

void database_Click() {
  BrowseChartDatabase();
  // The picked chart may have changed dateText, and the field has to show the same date, since OK
  // copies the field back into dateText.
  if (dateField.Valid()) dateField.SetText(dateText);
  // The pick that closed the list does not close the dialog: it waits for OK.
  doneFlag = false;
  cancelFlag = false;
}

// Returns true with a date that was read or a chart picked from the database; an empty field
// counts as a cancel. The dialog is closed on every path.
bool EnterDate() {
  doneFlag = false;
  cancelFlag = false;
  OpenDialogForm("", 3600, 345, 60, 3300);
  CloseBoxCancels();
  if (dateText.empty()) dateText = TodayText();
  Control database = AddDialogLabel("database", "DATABASE", 33, 12, 70, 15, 7);
  database.SetForeColour(kYellow);
  Control ahora = AddDialogLabel("ahora", "HERE NOW", 128, 12, 70, 15, 7);
  ahora.SetForeColour(kYellow);
  AddDialogButtons("OK", 16, 170, 80, 35, "Cancel", 123, 170, 80, 35);
  AddTemplateLabel("guia1", "dd mm yyyy", dateText, 16, 42, 202, 20);
  oldStyleOption = AddDialogBox(ControlKind::OptionButton, "oldstyle", "old style (Julian)", 31, 110, 167, 13, "terminal");
  newStyleOption = AddDialogBox(ControlKind::OptionButton, "newstyle", "new style (Gregorian)", 31, 97, 167, 13, "terminal");
  newStyleOption.SetValue(1);
  bceBox = AddDialogBox(ControlKind::CheckBox, "BCE", "BCE - Before Christ (BC)", 31, 133, 167, 13, "terminal");
  dateField = AddDialogField("textf", dateText, 16, 63, 202, 20);
  dateField.SetFocus();
  // Cleared before the wait, so that only a chart picked during this dialog counts as loaded.
  databaseLoadedFlag = false;
  platform::SendKeyStroke(platform::kKeyHome);

  bool accepted = false;
  int day = 0, month = 0, year = 0;
  while (!accepted) {
    if (!WaitForField(dateField)) break;
    if (Empty(workString)) {
      cancelFlag = true;
      break;
    }
    dateText = workString;
    // A picked chart brings its own date: the field is not parsed, and the calendar and day number
    // are not set from the dialog below.
    if (databaseLoadedFlag) {
      accepted = true;
      break;
    }
    if (ReadDateField(workString, bceBox.Value() != 0, oldStyleOption.Value() != 0, day, month, year)) {
      accepted = true;
    } else {
      ShowInputError();
      // Today's date replaces the wrong entry, so the field again holds a date in the expected
      // layout.
      dateField.SetText(TodayText());
      dateField.SetFocus();
    }
  }
  if (accepted && !databaseLoadedFlag) {
    // Years before Christ are counted with a year 0: 1 BCE becomes 0 and 44 BCE becomes -43. This
    // has to precede DateToDayNumber, which gets the converted year.
    if (bceBox.Value() != 0) year = 1 - year;
    // The date's calendar is the dialog's: Julian when chosen, otherwise Gregorian from the reform
    // on (a date before it is Julian all the same), so that a later date of the command is not
    // read or listed in the old style of an earlier one.
    gregorianFlag = oldStyleOption.Value() == 0;
    dateDay = static_cast<std::uint8_t>(day);
    dateMonth = static_cast<std::uint8_t>(month);
    dateYear = year;
    DateToDayNumber(day, month, year);
  }
  dateField = Control();
  bceBox = Control();
  oldStyleOption = Control();
  newStyleOption = Control();
  CloseDialogForm();
  return accepted;
}

bool EnterTime() {
  if (databaseLoadedFlag) return true;
  platform::DateTime now = platform::Now();
  // The proposal is the computer's clock moved by clockOffsetHours. At 23:30 with an offset of 1
  // it is 24.5, which becomes 0.5 with dayShift 1; at 0:30 with an offset of -1 it is -0.5, which
  // becomes 23.5 with dayShift -1.
  double proposal = now.hour + clockOffsetHours + now.minute / 60.0 + now.second / 3600.0;
  int dayShift = 0;
  if (proposal < 0) {
    proposal += 24;
    dayShift = -1;
  } else if (proposal > 24) {
    proposal -= 24;
    dayShift = 1;
  }
  std::string proposalText;
  FormatSexagesimal(24, 1, proposal, 0, proposalText);
  if (timeText.empty() || timeText == "1") timeText = proposalText;

  doneFlag = false;
  cancelFlag = false;
  OpenDialogForm("", 3600, 345, 60, 3300);
  CloseBoxCancels();
  AddDialogButtons("OK", 15, 180, 93, 27, "Cancel", 124, 180, 93, 27);
  Control field = AddDialogField("text1", timeText + " ", 15, 32, 202, 20);
  AddTemplateLabel("guia1", "hh mm ss", timeText + " ", 15, 11, 202, 20);
  const char* names[] = {"gt", "ht", "dt", "lt", "tt", "rt", "zt"};
  const char* captions[] = {"gmt = universal time", "expected time zone", "daylight time (+1h)", "local mean time",
                            "apparent solar time", "sunrise (enter 6h)", "sunset (enter 18h)"};
  const int ys[] = {67, 80, 93, 107, 120, 133, 147};
  Control kinds[7];
  for (int k = 0; k < 7; ++k) kinds[k] = AddDialogBox(ControlKind::OptionButton, names[k], captions[k], 34, ys[k], 160, 14);
  // Universal time is preselected, which suits the proposal, as the clock offset is already in it.
  kinds[0].SetValue(1);
  field.SetFocus();
  platform::SendKeyStroke(platform::kKeyLeft);

  bool accepted = false;
  double hours = 0;
  while (!accepted) {
    if (!WaitForField(field)) break;
    if (Empty(workString)) {
      cancelFlag = true;
      break;
    }
    if (ReadTimeField(workString, hours)) {
      accepted = true;
    } else {
      ShowInputError();
      field.SetFocus();
    }
  }
  if (accepted) {
    timeText = RTrim(workString);
    utHours = hours;
    // The day shift belongs to the proposed time alone. Any other text is a time on the entered
    // date itself, so the shift is dropped.
    if (RTrim(workString) != proposalText) dayShift = 0;
    // 6 hours add 0.25 day. The time is added to what dayNumber holds, so the date must be set
    // anew before each call.
    dayNumber += hours / 24.0 + dayShift;
    timeKind = kUniversalTime;
    // The option's position gives the time kind, so names and captions must stay in the order of
    // the time-kind numbers.
    for (int k = 0; k < 7; ++k)
      if (kinds[k].Value() != 0) timeKind = k + 1;
  }
  CloseDialogForm();
  return accepted;
}

// The form of a place dialog: its buttons at buttonY, the field holding the text and three
// blanks, the template label above it.
static Control OpenPlaceDialog(int height, int buttonY, const std::string& fieldName, const std::string& text,
                        const std::string& guideName, const std::string& guide) {
  // Cleared before the form opens; the caller adds any further controls and then waits through
  // ReadPlace.
  doneFlag = false;
  cancelFlag = false;
  OpenDialogForm("", 3600, 345, 60, height);
  CloseBoxCancels();
  AddDialogButtons("OK", 17, buttonY, 93, 27, "Cancel", 124, buttonY, 93, 27);
  Control field = AddDialogField(fieldName, text + "   ", 15, 31, 202, 20);
  AddDialogLabel(guideName, guide, 15, 15, 202, 15, 9);
  return field;
}

bool EnterLongitude() {
  if (databaseLoadedFlag && menuCommand != kSolarReturnCommand && menuCommand != kLunarReturnCommand) return true;
  Control field = OpenPlaceDialog(1720, 73, "Text1", longitudeText, "guia1", "longitude");
  field.SetFocus();

  double value = 0;
  // East is read as negative, so west is positive and adding value / 15 leads from local time to
  // universal time.
  const bool accepted = ReadPlace(field, longitudeText, 3, 'e', 180, true, value);
  if (accepted) {
    // For 13 degrees east, -13 / 15 rounds to -1: zone time, kind 2, is corrected by -1 hour and
    // daylight time, kind 3, by -2, so 12:00 daylight time becomes 10:00 universal time. The local
    // and solar kinds use the unrounded value, -0.87 hour. Other kinds keep 0.
    double correction = 0;
    if (timeKind == kZoneTime || timeKind == kDaylightTime)
      correction = std::round(value / 15.0) - timeKind + 2;
    else if (timeKind >= kLocalMeanTime && timeKind <= kSunsetTime)
      correction = value / 15.0;
    // utHours is not brought back into 0 to 24: 1:00 with a correction of -2 gives -1. dayNumber
    // takes the same correction, so it passes into the day before.
    utHours += correction;
    dayNumber += correction / 24.0;
    chartSite(kSiteClockCorrection) = correction;
    chartSite(kSiteLongitude) = value;
    // Sidereal time is computed from the corrected instant, so this call must follow the change of
    // dayNumber.
    ComputeSiderealTime(dayNumber);
  }
  CloseDialogForm();
  return accepted;
}

bool EnterLatitude() {
  if (databaseLoadedFlag && menuCommand != kSolarReturnCommand && menuCommand != kLunarReturnCommand) return true;
  Control field = OpenPlaceDialog(2000, 97, "Text2", latitudeText, "guia2", "latitude");
  Control gc = AddDialogBox(ControlKind::CheckBox, "gc", "geocentric latitude", 44, 64, 133, 13);
  field.SetFocus();

  double value = 0;
  // South is read as negative; unlike the longitude call, this one passes false for limitAllowed,
  // so 90 itself is not accepted.
  const bool accepted = ReadPlace(field, latitudeText, 2, 's', 90, false, value);
  if (accepted) {
    // The flag and the latitude must both be stored first, because ComputeObserverPosition takes
    // no arguments and works from the shared state.
    geocentricLatitudeFlag = gc.Value() != 0;
    chartSite(kSiteLatitude) = value;
    ComputeObserverPosition();
  }
  CloseDialogForm();
  return accepted;
}

void ShowCalendar() {
  doneFlag = false;
  cancelFlag = false;
  OpenDialogForm("", 3500, 340, 60, 3470);
  // Closing this form means done, as there is nothing to cancel. The forms share the name
  // "dialog", so each dialog here binds its close box anew after opening.
  platform::Bind("dialog", platform::EventKind::Close, [](const platform::Event&) { doneFlag = true; });
  // The calendar keeps the desktop's own look, in a small font.
  Control cal = platform::AddControl(dialogForm, ControlKind::Calendar, "calendar", 2, 2, 226, 198);
  cal.SetFont("verdana", 8);
  cal.SetBackColour(kWhite);
  cal.SetForeColour(kBlack);
  platform::DateTime now = platform::Now();
  cal.SetDate(now.year, now.month, now.day);
  AddDialogButtons("exit", 0, 204, 230, 24, "", 0, 0, 0, 0);
  WaitOnForm(dialogForm);
  CloseDialogForm();
}

}  // namespace tavix

namespace tavix {

// The handlers are bound by name to the two labels that EnterDate creates each time it opens its
// dialog.
void BindEntryDialogEvents() {
  platform::Bind("ahora", platform::EventKind::Click, [](const platform::Event&) { ahora_Click(); });
  platform::Bind("database", platform::EventKind::Click, [](const platform::Event&) { database_Click(); });
}

}  // namespace tavix
