// The page header of every listing: the chart's date, time and place above the listing's title,
// built from the formatted fields of the current chart.
#pragma once

#include <string>

namespace tavix {

// The header fields of the current chart (weekday, time, day, month, year, calendar, latitude,
// longitude) into headerFields.
void BuildChartHeaderFields();
void PrintPageHeader(const std::string& title);

}  // namespace tavix
