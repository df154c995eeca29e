// The chart-entry dialogs: date, time and its kind, longitude, latitude; the calendar.
#pragma once

#include <string>

#include "readers/entry_fields.h"

namespace tavix {

bool EnterDate();
bool EnterTime();
bool EnterLongitude();
bool EnterLatitude();
void ShowCalendar();
void ahora_Click();
void database_Click();

// Today's date as the system gives it: day, month, year at columns 1-2, 4-5, 7-10.
std::string TodayText();
void BindEntryDialogEvents();

}  // namespace tavix
