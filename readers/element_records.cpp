#include "readers/element_records.h"

#include <algorithm>
#include <cmath>

#include "common/basic.h"
#include "readers/entry_fields.h"

namespace tavix {

namespace {

// The number that a whole item holds; false for an empty item, one with other characters after
// the number, or one that is not finite.
bool ItemNumber(const std::string& item, double& value) { return WholeNumber(item, value); }

// Columns first..first + width - 1 of a line (counted from 1), blanks at the ends dropped; empty
// beyond the line.
std::string Columns(std::string_view line, long first, long width) {
  if (first > static_cast<long>(line.size())) return std::string();
  return Trim(Mid(line, first, width));
}

// A fixed-column number: an empty field reads as 0; any other field must hold one number and
// nothing else (a field damaged by stray bytes is refused, not read up to them).
bool ColumnNumber(std::string_view line, long first, long width, double& value) {
  const std::string field = Columns(line, first, width);
  value = 0;
  return field.empty() || WholeNumber(field, value);
}

// The absolute magnitude's columns also take the blank and the first column of the slope
// parameter after it: the number is the text before the first blank.
bool MagnitudeNumber(std::string_view line, double& value) {
  std::string field = Columns(line, 43, 7);
  value = 0;
  const std::size_t blank = field.find(' ');
  if (blank != std::string::npos) field.resize(blank);
  return field.empty() || WholeNumber(field, value);
}

// A run of zero bytes is a hole in the file, never part of a record.
bool HoldsZeroBytes(std::string_view line) { return line.find('\0') != std::string_view::npos; }

// The Sun's radius (AU): no orbit passes nearer its centre.
constexpr double kSolarRadiusAu = 0.00465047;
// One parsec (AU): beyond it the galaxy's tide leaves no orbit bound to the Sun.
constexpr double kParsecAu = 206264.806;
// A whole circle in arcseconds.
constexpr double kCircleArcsec = 1296000;

}  // namespace

std::vector<std::string> CommaSeparatedItems(std::string_view line) {
  std::vector<std::string> items;
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::string item;
    if (i < line.size() && line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      item = std::string(line.substr(i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1));
      i = close == std::string_view::npos ? line.size() : close + 1;
      while (i < line.size() && line[i] != ',') ++i;
    } else {
      const std::size_t comma = line.find(',', i);
      item = RTrim(line.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i));
      i = comma == std::string_view::npos ? line.size() : comma;
    }
    items.push_back(item);
    if (i >= line.size()) break;
    ++i;  // the comma
  }
  return items;
}

bool EllipticOrbit(double semiMajorAxis, double eccentricity) {
  return std::isfinite(semiMajorAxis) && std::isfinite(eccentricity) && semiMajorAxis > 0 && eccentricity >= 0 &&
         eccentricity < 1;
}

bool OrbitInRange(double semiMajorAxis, double eccentricity, double inclination, double node,
                  double perihelionArgument, double meanAnomaly) {
  if (!EllipticOrbit(semiMajorAxis, eccentricity)) return false;
  if (!(semiMajorAxis * (1 - eccentricity) >= kSolarRadiusAu && semiMajorAxis <= kParsecAu))
    return false;
  if (!(inclination >= 0 && inclination <= 180)) return false;
  for (double angle : {node, perihelionArgument, meanAnomaly})
    if (!(std::fabs(angle) <= 360)) return false;
  return true;
}

int RecordsHeld(std::string_view line, double recordBytes) {
  if (!HoldsZeroBytes(line) || !(recordBytes >= 1)) return 1;
  const double records = std::round((static_cast<double>(line.size()) + 1) / recordBytes);
  return records > 1 ? static_cast<int>(std::min(records, 1e9)) : 1;
}

bool ReadNamedRecord(std::string_view line, NamedDatRecord& record) {
  record = NamedDatRecord();
  // Line ends of any kind are not part of the record.
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  const std::vector<std::string> items = CommaSeparatedItems(line);
  for (std::size_t k = 0; k < items.size() && k < 9; ++k) record.fields[k] = items[k];
  if (!items.empty()) record.number = items[0];
  if (items.size() > 1) record.name = items[1];
  double* const numbers[7] = {&record.epochJd,     &record.meanAnomaly,  &record.perihelionArgument,
                              &record.node,        &record.inclination,  &record.eccentricity,
                              &record.semiMajorAxis};
  bool good = items.size() == 9;
  for (std::size_t k = 0; k < 7; ++k) {
    double value = 0;
    if (k + 2 < items.size() && ItemNumber(items[k + 2], value))
      *numbers[k] = value;
    else
      good = false;
  }
  return good && !HoldsZeroBytes(line) &&
         OrbitInRange(record.semiMajorAxis, record.eccentricity, record.inclination, record.node,
                      record.perihelionArgument, record.meanAnomaly);
}

bool ReadDistantLine(std::string_view line, DistantDatRecord& record) {
  record = DistantDatRecord();
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  record.number = Columns(line, 1, 6);
  record.name = Columns(line, 8, 10);
  bool good = MagnitudeNumber(line, record.absoluteMagnitude);
  double year = 0, month = 0, day = 0;
  good = ColumnNumber(line, 107, 4, year) && good;
  good = ColumnNumber(line, 111, 2, month) && good;
  good = ColumnNumber(line, 113, 2, day) && good;
  const long columns[6][2] = {{116, 10}, {127, 10}, {138, 10}, {148, 10}, {159, 10}, {169, 13}};
  double* const elements[6] = {&record.meanAnomaly, &record.perihelionArgument, &record.node,
                               &record.inclination, &record.eccentricity,       &record.semiMajorAxis};
  for (int k = 0; k < 6; ++k) good = ColumnNumber(line, columns[k][0], columns[k][1], *elements[k]) && good;
  const long uncertaintyColumns[3] = {192, 201, 235};
  for (int k = 0; k < 3; ++k) {
    record.hasUncertainty[k] = !Columns(line, uncertaintyColumns[k], 7).empty();
    good = ColumnNumber(line, uncertaintyColumns[k], 7, record.uncertainty[k]) && good;
  }
  // The epoch: a calendar date of the years the day-number conversion serves.
  good = good && year == std::trunc(year) && month == std::trunc(month) && day == std::trunc(day) && year >= 1 &&
         year <= 9999 && month >= 1 && month <= 12 && day >= 1;
  if (good) {
    record.epochYear = static_cast<int>(year);
    record.epochMonth = static_cast<int>(month);
    record.epochDay = static_cast<int>(day);
    good = record.epochDay <= DaysInMonth(record.epochMonth, record.epochYear, false);
  }
  // The magnitude of a minor body (its F5.2 columns: -9.99..99.99) and uncertainties of a size,
  // at most the whole circle (per day for the rate).
  good = good && record.absoluteMagnitude > -10 && record.absoluteMagnitude < 100;
  for (double u : record.uncertainty) good = good && u >= 0 && u <= kCircleArcsec;
  return good && !HoldsZeroBytes(line) &&
         OrbitInRange(record.semiMajorAxis, record.eccentricity, record.inclination, record.node,
                      record.perihelionArgument, record.meanAnomaly);
}

std::string DistantOrbitClass(double a, double e) {
  const double q = a * (1 - e);
  if (q < 5.2) return "damocloid";
  if (a < 30.11) return "centaur";
  if (a >= 50) return "scattered";
  if (a < 39.54 && q < 24.665) return "pluto steed";
  if (a >= 39.04 && a <= 40.04) return "plutino";
  return "cubewano";
}

std::string ListField(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c == ';') c = ',';
  return s;
}

}  // namespace tavix
