#include "shell/chart_database.h"

#include "common/basic.h"
#include "common/text_file.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "shell/entry_dialogs.h"
#include "shell/menu.h"
#include "shell/state.h"

namespace tavix {

namespace {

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
    if (i >= n) break;
    ++i;  // the comma
  }
  return fields.size() == 4;
}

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
  if (!file.Close()) return;
  unsavedFlag = false;
  GrayMenuItem(12);
}

}  // namespace tavix
