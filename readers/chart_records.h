// The records of a chart database file ("charts.csv", "sample.csv") as text, and the file itself:
// its lines as read, each decoded on its own, and one record appended so that no earlier byte
// changes. Nothing here shows anything: the database dialog alerts with what these return.
#pragma once

#include <string>
#include <vector>

#include "common/constants.h"

namespace tavix {

// One record of a chart database: fields are written in double quotes, a quote inside a field
// doubled; the reader accepts fields with or without quotes and both forms of an inner quote.
std::string FormatChartRecord(double dayNumberValue, double latitude, double longitude, const std::string& name);
// The four fields of one line as they stand; false when the line does not hold exactly four.
bool ParseChartRecord(const std::string& line, std::vector<std::string>& fields);

// The day numbers the entry dialogs can give: 1 January 4713 BC 0h to 1 January 8001 0h, with a
// day beyond each end for the time of day (up to 36 h) and the time kind's correction (up to 13 h).
constexpr double kFirstChartDayNumber = -(kJulianDayOffset + 0.5) - 1.0;
constexpr double kLastChartDayNumber = 2922276.5 + 1.5;

// A chart as one record holds it: day number (universal time), latitude (degrees, north
// positive), longitude (degrees, west positive) and the name.
struct ChartRecordValues {
  double dayNumber = 0;
  double latitude = 0;
  double longitude = 0;
  std::string name;
};

// Reads one line: four fields whose first three are each one finite number, a day number within
// kFirstChartDayNumber..kLastChartDayNumber, a latitude of less than 90 degrees either way and a
// longitude of at most 180 degrees either way, as the entry dialogs accept them. False for any
// other line (a malformed record); `fields` then holds what could be split.
bool ReadChartRecord(const std::string& line, std::vector<std::string>& fields, ChartRecordValues& values);

// The lines of a database file's bytes, without their line ends (CR LF, LF or CR), each decoded on
// its own: a line of valid UTF-8 as UTF-8, any other as Windows-1252 (files that older versions
// wrote in Latin-1 and this one appended to in UTF-8). A UTF-8 byte-order mark is dropped.
std::vector<std::string> DatabaseLines(const std::string& bytes);

// Appends `text` (program code page, written as UTF-8) to the file at `path`, created when
// missing. When the file's last byte is not a line end, a CR LF goes first, so that the text
// starts a line of its own. Only a regular file is written; the bytes are flushed to the disk
// before the file is closed, and a write that fails part-way is cut back, so that the file then
// holds exactly what it held before. The file is locked (flock, exclusive) from before its size
// is read until it is closed, so that two programs appending at once neither mix their records
// nor cut back each other's; another program's lock is waited for up to about ten seconds. False
// with the reason (the system's words) when any step fails.
bool AppendToDatabase(const std::string& path, const std::string& text, std::string& reason);

}  // namespace tavix
