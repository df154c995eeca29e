/*
 * Turns source coordinates, names and periods into fixed-column text records and reads such
 * records back for checking. CatalogueName and Description bring free text within a given width,
 * since FormatRecord lays out what it gets without checking lengths. ParseRecord is its inverse
 * and tests the layout before computing a place, so a change of columns must be made in both.
 */
#include "tools/deepsky/deep_space.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/basic.h"
#include "tools/support/tool_support.h"

namespace tavix::deepsky {

namespace {

// Compares directly because std::isdigit is undefined for a negative char, which a byte from 0x80
// up can be.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The 1-based character of a record as a digit; anything else counts 0.
int DigitAt(const std::string& s, std::size_t column) {
  if (column < 1 || column > s.size()) return 0;
  const char c = s[column - 1];
  return IsDigit(c) ? c - '0' : 0;
}

}  // namespace

bool ParseSexagesimal(const std::string& text, double& value) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  double parts[3] = {0, 0, 0};
  int count = 0;
  while (i < text.size() && count < 3) {
    if (!IsDigit(text[i])) {
      // Separators: blanks, colons, unit letters and signs ("h", "m", the degree sign).
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && (IsDigit(text[i]) || text[i] == '.')) ++i;
    parts[count++] = std::strtod(text.substr(start, i - start).c_str(), nullptr);
  }
  // The first number has no upper limit here, so callers must check the range; on failure value
  // keeps its old content.
  if (count == 0 || parts[1] >= 60 || parts[2] >= 60) return false;
  value = parts[0] + parts[1] / 60 + parts[2] / 3600;
  // The sign goes on the finished sum: "-00 30 00" gives -0.5, where a sign on the zero degrees
  // alone would be lost.
  if (negative) value = -value;
  return true;
}

std::string CatalogueName(const std::string& sourceName) {
  // Daggers (non-ASCII), notes in braces and remarks in parentheses go.
  std::string name;
  int depth = 0;
  for (char c : sourceName) {
    // The first such byte ends the name, so all text after it goes too.
    if (static_cast<unsigned char>(c) >= 0x80 || c == '{') break;
    if (c == '(') ++depth;
    if (depth == 0) name += c;
    // Lowered only after the append test, so the closing parenthesis is dropped with its remark.
    if (c == ')' && depth > 0) --depth;
  }
  // Dropping "(x)" from "A (x) B" leaves two blanks in a row, merged here.
  std::string collapsed;
  for (char c : Trim(name))
    if (!(c == ' ' && !collapsed.empty() && collapsed.back() == ' ')) collapsed += c;
  name = collapsed;

  if (name.size() > nameWidth) {
    // "CXOU J010043.1-721134" gives "CXOU J0100-7211".
    for (std::size_t j = 0; j + 1 < name.size(); ++j) {
      if (name[j] != 'J' || !IsDigit(name[j + 1]) || (j > 0 && name[j - 1] != ' ')) continue;
      std::size_t k = j + 1;
      std::string ra, dec;
      while (k < name.size() && (IsDigit(name[k]) || name[k] == '.'))
        if (IsDigit(name[k++]) && ra.size() < 4) ra += name[k - 1];
      if (k >= name.size() || (name[k] != '+' && name[k] != '-')) break;
      const char sign = name[k++];
      while (k < name.size() && (IsDigit(name[k]) || name[k] == '.'))
        if (IsDigit(name[k++]) && dec.size() < 4) dec += name[k - 1];
      // With fewer than four digits on either side the name stays as it is and goes on to the
      // abbreviations.
      if (ra.size() == 4 && dec.size() == 4)
        name = name.substr(0, j) + "J" + ra + sign + dec + name.substr(k);
      break;
    }
  }
  static const char* const abbreviations[][2] = {
      {"Supergalactic", "Supergal."}, {"Galactic", "Gal."}, {"North", "N."}, {"South", "S."}};
  for (const auto& [word, shortWord] : abbreviations) {
    // Stops as soon as the name fits: "North Supergalactic Pole" (24) becomes "North Supergal.
    // Pole" (20), then "N. Supergal. Pole" (17).
    if (name.size() <= nameWidth) break;
    const std::size_t at = name.find(word);
    if (at != std::string::npos) name.replace(at, std::string(word).size(), shortWord);
  }
  return name.size() <= nameWidth ? name : std::string();
}

std::string OpenNgcName(const std::string& name) {
  std::size_t i = 0;
  while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i]))) ++i;
  std::size_t j = i;
  while (j < name.size() && IsDigit(name[j])) ++j;
  if (i == 0 || j == i) return name;
  std::string number = name.substr(i, j - i);
  // For a number of zeros only, the search gives npos and the minimum keeps the last zero.
  number.erase(0, std::min(number.find_first_not_of('0'), number.size() - 1));
  return name.substr(0, i) + " " + number + name.substr(j);
}

std::string Description(const std::vector<std::string>& parts, std::size_t room) {
  std::string out;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    const std::string joined = out.empty() ? part : out + ", " + part;
    // A part too long is skipped, not the end of the list: with room 12, "pulsar", "isolated", "P
    // 1" give "pulsar, P 1".
    if (joined.size() <= room) out = joined;
  }
  return out;
}

std::string PeriodText(double value, const char* unit) {
  char buf[48];
  // Callers cut the leading "P " with substr(2) to put their own word before the value, so the
  // prefix must stay two characters.
  std::snprintf(buf, sizeof buf, "P %.4g %s", value, unit);
  return buf;
}

std::string FormatRecord(const std::string& name, double raDegrees, double decDegrees,
                         const std::string& description) {
  // Rounding to whole seconds before splitting lets carries run through; 359.9999 degrees rounds
  // to 1296000, a full circle, and wraps to 0.
  long long ra = std::llround(raDegrees * 3600) % 1296000;
  if (ra < 0) ra += 1296000;
  const long long dec = std::llround(std::fabs(decDegrees) * 60);
  // A southern place that rounds to zero minutes is written as 00N00.
  const bool south = decDegrees < 0 && dec > 0;
  std::string record = name;
  // Pads a short name but would also cut a longer one silently, so the name must already fit.
  record.resize(nameWidth, ' ');
  char buf[40];
  std::snprintf(buf, sizeof buf, " %03lld%02lld%02lld %02lld%c%02lld ", ra / 3600, ra / 60 % 60,
                ra % 60, dec / 60, south ? 'S' : 'N', dec % 60);
  return record + buf + description;
}

bool ParseRecord(const std::string& record, ParsedRecord& parsed, std::string& error) {
  // The fixed columns take 33 characters, and the description needs at least one more.
  if (record.size() < 34 || record.size() > recordWidth) {
    error =
        "length " + std::to_string(record.size()) + " outside 34.." + std::to_string(recordWidth);
    return false;
  }
  // The table joins its fields with ";", so a record cannot hold one.
  for (unsigned char c : record)
    if (c < 0x20 || c == 0x7F || c == ';') {
      // The unsigned type lets bytes from 0x80 up pass; as negative chars they would fail the test
      // against 0x20.
      error = "control character or ';'";
      return false;
    }
  parsed.name = Trim(record.substr(0, nameWidth));
  // Trim hides a leading blank, so column 1 is tested on the raw record.
  if (parsed.name.empty() || record[0] == ' ') {
    error = "no name in columns 1..18";
    return false;
  }
  if (record[18] != ' ' || record[26] != ' ' || record[32] != ' ') {
    error = "columns 19, 27 and 33 are not blank";
    return false;
  }
  for (std::size_t c : {20, 21, 22, 23, 24, 25, 26, 28, 29, 31, 32})
    if (!IsDigit(record[c - 1])) {
      error = "column " + std::to_string(c) + " is not a digit";
      return false;
    }
  const char hemisphere = record[29];
  if (hemisphere != 'N' && hemisphere != 'S') {
    error = "column 30 is neither N nor S";
    return false;
  }
  // The digit check above has passed, so the zero fallback of DigitAt cannot hide a bad character
  // here.
  const int raDegrees = 100 * DigitAt(record, 20) + 10 * DigitAt(record, 21) + DigitAt(record, 22);
  const int raMinutes = 10 * DigitAt(record, 23) + DigitAt(record, 24);
  const int raSeconds = 10 * DigitAt(record, 25) + DigitAt(record, 26);
  const int decDegrees = 10 * DigitAt(record, 28) + DigitAt(record, 29);
  const int decMinutes = 10 * DigitAt(record, 31) + DigitAt(record, 32);
  // The declination is tested as total minutes, 5400 being 90 degrees: 90 00 passes and 90 01
  // fails.
  if (raDegrees >= 360 || raMinutes >= 60 || raSeconds >= 60 || decMinutes >= 60 ||
      decDegrees * 60 + decMinutes > 5400) {
    error = "coordinates out of range";
    return false;
  }
  parsed.raDegrees = raDegrees + raMinutes / 60.0 + raSeconds / 3600.0;
  parsed.decDegrees = decDegrees + decMinutes / 60.0;
  if (hemisphere == 'S') parsed.decDegrees = -parsed.decDegrees;
  parsed.description = record.substr(33);
  if (parsed.description.empty() || parsed.description.front() == ' ' ||
      parsed.description.back() == ' ') {
    error = "no description from column 34";
    return false;
  }
  return true;
}

double SeparationArcmin(double ra1, double dec1, double ra2, double dec2) {
  return tools::AngularSeparation(ra1, dec1, ra2, dec2) * 60;
}

}  // namespace tavix::deepsky
