/*
 * Builds the highlighted header line of a listing from the current chart and writes it through the
 * text writer. PrintPageHeader refreshes the shared headerFields by calling
 * BuildChartHeaderFields, joins them with the title and restores the normal colours afterwards.
 */
#include "output/page_header.h"

#include <string>

#include "common/basic.h"
#include "engine/calendar.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "output/formatting.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/tables.h"

namespace tavix {

void BuildChartHeaderFields() {
  // Must run first: the day, month and year fields below are read from the globals of the
  // converted date.
  DayNumberToDate(dayNumber);
  int weekday = DayNumberToWeekday(dayNumber + 0.5);
  headerFields(1) = weekdayNames(weekday);
  headerFields(4) = Str(dateDay);
  // A month outside 1 to 12 gives an empty text instead of a read outside the name table.
  headerFields(5) = (dateMonth >= 1 && dateMonth <= 12) ? monthNames(dateMonth) : std::string();
  headerFields(6) = Str(dateYear);
  headerFields(7) = JulianCalendarDate(dayNumber) ? " OS" : "   ";
  std::string t;
  FormatSexagesimal(24, 1, utHours, 0, t);
  headerFields(3) = Trim(t);
  FormatLatitude(chartSite(kSiteLatitude), 0, t);
  headerFields(8) = Trim(t);
  FormatLongitude(chartSite(kSiteLongitude), 0, t);
  headerFields(9) = Trim(t);
}

void PrintPageHeader(const std::string& title) {
  if (cancelFlag) return;
  if (redirectFlag && !printerOutputFlag) {  // the output file, not the printer
    std::string name = UCase(chartName);
    // A name of 10 characters starts at column 40 - 5 = 35.
    PrintAt(name, 40 - static_cast<int>(name.size()) / 2);
    NewLines(1);
  }
  listingTitle = title;
  BuildChartHeaderFields();
  std::string chartLine = " " + Left(headerFields(1), 3) + " " + headerFields(5) + " " +
                          Trim(headerFields(4)) + " " + Trim(headerFields(6)) +
                          RTrim(headerFields(7)) + (deltaTFlag ? "  UT " : "  ET ") +
                          headerFields(3) + "  Lat" + headerFields(8) + "  Lon" + headerFields(9);
  std::string header = "TAVIX " + chartLine + listingTitle;
  header = Space(CentreColumn(header)) + header;
  SetColour(Rgb(0, 0, 0));
  platform::SetTextBackColour(Rgb(255, 255, 192));
  platform::SetTextOpaque(true);
  textLineY = 0;
  // Padding to 80 characters carries the background colour across the line; a longer header is not
  // cut.
  if (header.size() < 80) header.append(80 - header.size(), ' ');
  PutText(header, -1);
  SetColour(kLightGrey);
  platform::SetTextBackColour(backColour);
  platform::SetTextOpaque(false);
  NewLines(2);
}

}  // namespace tavix
