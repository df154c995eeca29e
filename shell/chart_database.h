// The personal chart database "charts.csv" and the sample charts "sample.csv".
#pragma once

#include <string>
#include <vector>

namespace tavix {

// Appends the radix to "charts.csv"; with ask, only after the save question is answered Yes.
void SaveChart(bool ask);
// Lists a database in the list view and loads the picked chart.
void BrowseChartDatabase();

// One record of a chart database: fields are written in double quotes, a quote inside a field
// doubled; the reader accepts fields with or without quotes and both forms of an inner quote.
std::string FormatChartRecord(double dayNumberValue, double latitude, double longitude, const std::string& name);
bool ParseChartRecord(const std::string& line, std::vector<std::string>& fields);

void lv_KeyPress(int key);
void lv_DblClick();
void lv_MouseDown(int button);
void BindChartDatabaseEvents();

}  // namespace tavix
