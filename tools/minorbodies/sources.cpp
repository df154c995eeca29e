/*
 * Reads heliocentric states from the ephemeris and text fields from comma-separated files.
 * CsvTable splits a file into rows that match its header, and callers look fields up by column
 * name and turn them into numbers with SourceNumber.
 */
#include "tools/minorbodies/sources.h"

#include <swephexp.h>

namespace tavix::minorbodies {

std::array<double, 6> HelioState(double jd, int sweBody, const char* bodyName) {
  // J2000 without nutation gives a fixed frame, TRUEPOS leaves out light-time, and SPEED is what
  // fills xx[3] to xx[5].
  constexpr std::int32_t flags =
      SEFLG_HELCTR | SEFLG_XYZ | SEFLG_J2000 | SEFLG_NONUT | SEFLG_TRUEPOS | SEFLG_SPEED;
  double xx[6];
  tools::EphemerisCalc(jd, sweBody, flags, xx, bodyName);
  return {xx[0], xx[1], xx[2], xx[3], xx[4], xx[5]};
}

std::vector<std::string> SplitCsvLine(const std::string& line) {
  // Starting with one field makes an empty line yield one empty field, and "a,,b" three fields.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

CsvTable::CsvTable(const std::filesystem::path& path) : path_(path) {
  const std::vector<std::string> lines = tools::ReadLines(path);
  if (lines.empty()) Fail(path.string() + ": empty file");
  header_ = SplitCsvLine(lines[0]);
  for (std::size_t n = 1; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (line.empty()) continue;
    rows_.push_back(SplitCsvLine(line));
    // With the widths equal, Field can use a header index on any row.
    if (rows_.back().size() != header_.size())
      Fail(Format("%s: line %zu has %zu fields, the header %zu", path.string().c_str(),
                  rows_.size() + 1, rows_.back().size(), header_.size()));
  }
}

const std::string& CsvTable::Field(std::size_t row, const std::string& column) const {
  // The first column of that name wins; a row number out of range makes at() throw
  // std::out_of_range.
  for (std::size_t c = 0; c < header_.size(); ++c)
    if (header_[c] == column) return rows_.at(row)[c];
  Fail(path_.string() + ": no column " + column);
}

double SourceNumber(const std::string& text, const std::string& what,
                    const std::filesystem::path& source) {
  double value = 0.0;
  if (!tools::ParseNumberItem(text, value))
    Fail(source.string() + ": " + what + " is \"" + text + "\", not a number");
  return value;
}

std::string WithLeadingZero(const std::string& text) {
  if (!text.empty() && text[0] == '.') return "0" + text;
  // "-.5" becomes "-0.5"; a lone sign is left as it is, the size test keeping text[1] within the
  // text.
  if (text.size() > 1 && (text[0] == '-' || text[0] == '+') && text[1] == '.')
    return text.substr(0, 1) + "0" + text.substr(1);
  return text;
}

}  // namespace tavix::minorbodies
