// The personal chart database "charts.csv" and the sample charts "sample.csv".
#pragma once

#include "readers/chart_records.h"

namespace tavix {

// Appends the radix to "charts.csv"; with ask, only after the save question is answered Yes.
// False when the chart was to be saved and could not be: an alert has named the file and the
// reason, and the radix stays unsaved.
bool SaveChart(bool ask);
// Lists a database in the list view and loads the picked chart.
void BrowseChartDatabase();

void lv_KeyPress(int key);
void lv_DblClick();
void lv_MouseDown(int button);
void BindChartDatabaseEvents();

}  // namespace tavix
