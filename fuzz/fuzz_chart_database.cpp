// A chart database file: its lines, each decoded on its own, read as records; a record that is
// accepted holds numbers within the entry dialogs' limits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "readers/chart_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavix;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> fields;
  for (const std::string& line : DatabaseLines(bytes)) {
    ChartRecordValues record;
    if (!ReadChartRecord(line, fields, record)) continue;
    if (fields.size() != 4 || !std::isfinite(record.dayNumber) || record.dayNumber < kFirstChartDayNumber ||
        record.dayNumber > kLastChartDayNumber || !(std::fabs(record.latitude) < 90) ||
        !(std::fabs(record.longitude) <= 180) || record.name != fields[3])
      std::abort();
    // What the program would write for it reads back with the same name.
    std::vector<std::string> again;
    std::string written = FormatChartRecord(record.dayNumber, record.latitude, record.longitude, record.name);
    written.resize(written.size() - 2);  // the CR LF
    if (record.name.find_first_of("\r\n") == std::string::npos &&
        (!ParseChartRecord(written, again) || again[3] != record.name))
      std::abort();
  }
  return 0;
}
