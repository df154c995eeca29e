/*
 * Converts orbital elements of small bodies into two text tables, one comma-separated and one in
 * fixed columns. Source lines become ObjectRecords that keep the elements as text; the MPC records
 * are merged into both JPL lists, and each list is formatted and written to a pending output. The
 * temporary files are then read back and compared record by record with the sources, and both are
 * committed only after that. The writers and the checks share column positions and roundings, so a
 * change to one needs the same change in the other.
 */
#include "tools/minorbodies/element_lists.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/basic.h"
#include "readers/element_records.h"
#include "tools/minorbodies/sources.h"

namespace tavix::minorbodies {

namespace {

// One object of the sources. The element texts keep the source's digits.
struct ObjectRecord {
  // Merge compares it as text, so both readers must spell a number alike, without leading zeros.
  std::string number;  // empty when unnumbered
  std::string name;    // the name, or the designation of an unnamed object
  // Ends in .5, because Julian Days begin at noon; the one decimal of NamedLine and the exact
  // comparison in CheckDistantLine rely on it.
  double epochJd = 0;  // 0h of a calendar date, dynamical time
  // Both readers pass these through WithLeadingZero; NamedLine copies them as they stand,
  // DistantLine rounds them to its columns.
  std::string meanAnomaly, perihelion, node, inclination, eccentricity, semiMajorAxis;
  double h = 0;
  std::string g;       // empty when the source has none
  std::string source;  // file, for messages
};

// Column headings of the JPL extract, also used in messages. Their order is shared by ElementText,
// the column tables of ReadMpc and CheckDistantLine, the rounding limits and the items of
// NamedLine.
const char* const elementColumns[] = {"ma", "w", "om", "i", "e", "a"};

// The six element texts in the order of elementColumns.
template <typename Record>
auto& ElementText(Record& r, int k) {
  // The template gives a writable reference to the readers and a const one to the writers and
  // checks, which hold const records.
  switch (k) {
    case 0:
      return r.meanAnomaly;
    case 1:
      return r.perihelion;
    case 2:
      return r.node;
    case 3:
      return r.inclination;
    case 4:
      return r.eccentricity;
    // Index 5, but also any other value, so callers must keep k within 0..5.
    default:
      return r.semiMajorAxis;
  }
}

// The -1 of an unnumbered object tells Merge where the numbered part of a list ends.
long NumberValue(const ObjectRecord& r) {
  return r.number.empty() ? -1 : std::atol(r.number.c_str());
}

// "   944 Hidalgo (A920 UB)", "487581 (2015 BE519)", "       (2000 GF147)".
void SplitFullName(const std::string& fullName, std::string& number, std::string& name) {
  // An unnumbered designation must stand in parentheses: a bare "2000 GF147" would split into
  // number 2000 and name GF147.
  const std::string text = Trim(fullName);
  std::size_t i = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  number = text.substr(0, i);
  const std::size_t open = text.find('(', i);
  name = Trim(text.substr(i, open == std::string::npos ? std::string::npos : open - i));
  // A name before the parenthesis wins, so Hidalgo drops A920 UB; otherwise the designation inside
  // serves, as 2015 BE519 does for 487581.
  if (name.empty() && open != std::string::npos) {
    const std::size_t close = text.find(')', open);
    name = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  }
}

// Reads the JPL extract; a record without a complete element set is left out and reported.
std::vector<ObjectRecord> ReadJpl(const std::filesystem::path& path,
                                  std::vector<std::string>& leftOut) {
  const CsvTable table(path);
  std::vector<ObjectRecord> records;
  for (std::size_t row = 0; row < table.Rows(); ++row) {
    ObjectRecord r;
    r.source = path.string();
    SplitFullName(table.Field(row, "full_name"), r.number, r.name);
    if (r.name.empty()) Fail(Format("%s: line %zu has no name", r.source.c_str(), row + 2));
    bool complete = true;
    for (int k = 0; k < 6; ++k) {
      ElementText(r, k) = table.Field(row, elementColumns[k]);
      if (ElementText(r, k).empty()) complete = false;
    }
    // Leaves before any number is parsed, so a gap in the elements is reported instead of being
    // handed to SourceNumber.
    if (!complete) {
      leftOut.push_back(Trim(table.Field(row, "full_name")) + " of " + path.filename().string() +
                        ": the source gives no " +
                        (r.meanAnomaly.empty() ? "mean anomaly" : "complete element set"));
      continue;
    }
    const std::string what = r.name + " ";
    for (int k = 0; k < 6; ++k) {
      // The returned value is dropped; the call serves to check the text, which is what the record
      // keeps.
      SourceNumber(ElementText(r, k), what + elementColumns[k], path);
      ElementText(r, k) = WithLeadingZero(ElementText(r, k));
    }
    // A Modified Julian Date is the Julian Day less 2400000.5, so 59600 becomes 2459600.5, which
    // is 0h.
    r.epochJd = SourceNumber(table.Field(row, "epoch_mjd"), what + "epoch_mjd", path) + 2400000.5;
    r.h = SourceNumber(table.Field(row, "H"), what + "H", path);
    r.g = table.Field(row, "G");
    if (!r.g.empty()) SourceNumber(r.g, what + "G", path);
    records.push_back(std::move(r));
  }
  return records;
}

// Julian Day of 0h of a Gregorian calendar date (Meeus).
double JulianDay(int year, int month, int day) {
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year.
  if (month <= 2) year -= 1, month += 12;
  const int a = year / 100;
  const int b = 2 - a + a / 4;
  // 30.6001 instead of 30.6 keeps products that should be whole, such as 30.6 * 5, from rounding
  // to just below. For 1 January 2000, year 1999 and month 13 give a = 19, b = -13 and 2452653 +
  // 428 + 1 - 13 - 1524.5 = 2451544.5.
  return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5;
}

// Calendar date of the Julian Day jd, which falls at 0h (Gregorian calendar).
void CalendarDate(double jd, int& year, int& month, int& day) {
  // Integer arithmetic whose truncating divisions and order matter, since l is reused at each
  // stage. JD 2451544.5 gives j = 2451545, n = 68, i = 99 and k = 11, hence 1 January 2000.
  const long j = static_cast<long>(std::floor(jd + 0.5));
  long l = j + 68569;
  const long n = 4 * l / 146097;
  l -= (146097 * n + 3) / 4;
  const long i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const long k = 80 * l / 2447;
  day = static_cast<int>(l - 2447 * k / 80);
  // k counts months from March as 1, so l becomes 1 for January and February, which belong to the
  // following calendar year.
  l = k / 11;
  month = static_cast<int>(k + 2 - 12 * l);
  year = static_cast<int>(100 * (n - 49) + i + l);
}

// Digits stand for 0..9, capitals for 10..35 and small letters for 36..61; ReadMpc uses it for
// both numbers and dates.
int PackedDigit(char c, const std::string& what, const std::filesystem::path& path) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 36;
  Fail(path.string() + ": " + what + " has the packed character '" + std::string(1, c) + "'");
}

// The MPC's one-line orbits (bodies 103..106), by their columns.
std::vector<ObjectRecord> ReadMpc(const std::filesystem::path& path) {
  std::vector<ObjectRecord> records;
  for (const std::string& line : tools::ReadLines(path)) {
    if (Trim(line).empty()) continue;
    // The last field read starts at column 167 and is 28 wide, so it ends at column 194.
    if (line.size() < 194)
      Fail(Format("%s: a line of %zu characters", path.string().c_str(), line.size()));
    ObjectRecord r;
    r.source = path.string();
    const std::string packed = Trim(Mid(line, 1, 7));
    // The first character may stand for more than 9 and carries the leading digits: "D4321" starts
    // at 13 and grows to 134321.
    long number = 0;
    for (std::size_t k = 0; k < packed.size(); ++k)
      number = k == 0 ? PackedDigit(packed[0], "the number", path)
                      : number * 10 + PackedDigit(packed[k], "the number", path);
    if (number <= 0) Fail(path.string() + ": no number in \"" + packed + "\"");
    // Going through a long drops leading zeros, so "00944" becomes "944" and matches the JPL
    // spelling in Merge.
    r.number = std::to_string(number);
    const std::string readable = Trim(Mid(line, 167, 28));
    // The readable text "(944) Hidalgo" leaves "Hidalgo"; without a parenthesis the whole text is
    // the name.
    const std::size_t close = readable.find(')');
    r.name = Trim(close == std::string::npos ? readable : readable.substr(close + 1));
    if (r.name.empty()) Fail(path.string() + ": no name for " + r.number);
    const std::string epoch = Trim(Mid(line, 21, 5));
    if (epoch.size() != 5) Fail(path.string() + ": the epoch \"" + epoch + "\" is not packed");
    // Century, two-digit year, month and day: "K25BL" is 20 * 100 + 25, month 11, day 21.
    const int year =
        PackedDigit(epoch[0], "the epoch", path) * 100 + std::atoi(epoch.substr(1, 2).c_str());
    r.epochJd = JulianDay(year, PackedDigit(epoch[3], "the epoch", path),
                          PackedDigit(epoch[4], "the epoch", path));
    // First column, counted from 1, and width of each element, in the order of elementColumns.
    const long columns[6][2] = {{27, 9}, {38, 9}, {49, 9}, {60, 9}, {71, 9}, {93, 11}};
    for (int k = 0; k < 6; ++k) {
      ElementText(r, k) = WithLeadingZero(Trim(Mid(line, columns[k][0], columns[k][1])));
      SourceNumber(ElementText(r, k), r.name + " " + elementColumns[k], path);
    }
    r.h = SourceNumber(Trim(Mid(line, 9, 5)), r.name + " H", path);
    r.g = Trim(Mid(line, 15, 5));
    SourceNumber(r.g, r.name + " G", path);
    records.push_back(std::move(r));
  }
  return records;
}

// Adds the objects that `list` lacks, each before the first numbered object of a higher number
// (or before the unnumbered ones).
void Merge(std::vector<ObjectRecord>& list, const std::vector<ObjectRecord>& extra) {
  for (const ObjectRecord& r : extra) {
    bool present = false;
    // An object already listed keeps its JPL elements. The extra objects must be numbered, as
    // ReadMpc ensures, because an empty number would match any unnumbered entry.
    for (const ObjectRecord& existing : list) present = present || existing.number == r.number;
    if (present) continue;
    // Relies on the numbered objects standing first in ascending order: among 10, 20 and an
    // unnumbered one, 15 goes before 20, and 30 before the unnumbered one.
    auto at = list.begin();
    while (at != list.end() && NumberValue(*at) >= 0 && NumberValue(*at) < NumberValue(r)) ++at;
    list.insert(at, r);
  }
}

// ---- "named.dat": comma-separated items, texts in double quotes ----

std::string NamedLine(const ObjectRecord& r) {
  std::string line = "\"" + r.number + "\",\"" + r.name + "\"," + Format("%.1f", r.epochJd);
  for (int k = 0; k < 6; ++k) line += "," + ElementText(r, k);
  return line;
}

void CheckNamedLine(const std::string& line, const ObjectRecord& r, const std::string& file) {
  // Read as the program reads it.
  const std::vector<std::string> items = CommaSeparatedItems(line);
  auto fail = [&](const std::string& why) {
    Fail(file + ": the record of " + r.name + " (" + r.source + ") " + why + ": " + line);
  };
  NamedDatRecord record;
  if (!ReadNamedRecord(line, record)) fail("is not a record the program reads");
  // Number, name, epoch and six elements; the count is settled before the items are indexed below.
  if (items.size() != 9) fail(Format("reads as %zu items, not 9", items.size()));
  if (items[0] != r.number || items[1] != r.name) fail("reads back another number or name");
  // The tolerance is relative, about 2.5e-7 day for an epoch, and a source value of 0 must read
  // back as exactly 0.
  auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-13 * std::fabs(b); };
  if (!same(Val(items[2]), r.epochJd)) fail("reads back another epoch");
  for (int k = 0; k < 6; ++k)
    if (!same(Val(items[3 + k]), std::strtod(ElementText(r, k).c_str(), nullptr)))
      fail("reads back another element");
  const double e = Val(items[7]), a = Val(items[8]);
  // Written as a negation so that a NaN fails too.
  if (!(a > 0 && e >= 0 && e < 1)) fail("has no elliptic orbit");
}

// ---- "distant.dat": fixed columns ----

constexpr std::size_t distantLineLength = 181;

// Puts `text` right-aligned into columns first..last (1-based); fails when it does not fit.
void PutRight(std::string& line, long first, long last, const std::string& text,
              const ObjectRecord& r) {
  const long width = last - first + 1;
  if (static_cast<long>(text.size()) > width)
    Fail(Format("%s: \"%s\" of %s does not fit columns %ld..%ld", r.source.c_str(), text.c_str(),
                r.name.c_str(), first, last));
  // Replaces as many characters as it writes, so later columns never shift. "944" in columns 1..6
  // starts at offset 0 + 6 - 3 = 3 and fills columns 4..6.
  line.replace(first - 1 + width - text.size(), text.size(), text);
}

std::string Decimals(const std::string& source, int decimals) {
  return Format("%.*f", decimals, std::strtod(source.c_str(), nullptr));
}

std::string DistantLine(const ObjectRecord& r) {
  // Starts as blanks, so an absent number or G leaves its columns empty; the semi-major axis ends
  // at the last column, 181.
  std::string line(distantLineLength, ' ');
  PutRight(line, 1, 6, r.number, r);
  // Left-aligned from column 8, unlike the numbers, and cut to 18 characters.
  const std::string name = r.name.substr(0, 18);
  line.replace(7, name.size(), name);
  PutRight(line, 43, 47, Format("%.2f", r.h), r);
  if (!r.g.empty()) PutRight(line, 49, 53, Decimals(r.g, 2), r);
  int year, month, day;
  CalendarDate(r.epochJd, year, month, day);
  PutRight(line, 107, 114, Format("%04d%02d%02d", year, month, day), r);
  // Three digits, the point and six decimals, as in 359.123456, fill the 10 columns of an angle
  // exactly.
  PutRight(line, 116, 125, Decimals(r.meanAnomaly, 6), r);
  PutRight(line, 127, 136, Decimals(r.perihelion, 6), r);
  PutRight(line, 138, 147, Decimals(r.node, 6), r);
  // Follows the node without a separating column, so an inclination of 100 or more touches it and
  // the line can be split only by column.
  PutRight(line, 148, 157, Decimals(r.inclination, 6), r);
  PutRight(line, 159, 168, Decimals(r.eccentricity, 8), r);
  // Thirteen columns hold up to 9999.99999999; a longer value fails in PutRight.
  PutRight(line, 169, 181, Decimals(r.semiMajorAxis, 8), r);
  return line;
}

// Reads a line by the table's columns and compares every field with the source; returns the
// orbit class it gives.
std::string CheckDistantLine(const std::string& line, const ObjectRecord& r,
                             const std::string& file) {
  auto fail = [&](const std::string& why) {
    Fail(file + ": the record of " + r.name + " (" + r.source + ") " + why + ": " + line);
  };
  if (Trim(Mid(line, 1, 6)) != r.number) fail("reads back another number");
  // Compares just columns 8..17 of the up to 18 characters written; both sides are trimmed because
  // the cut can fall after a blank.
  if (Trim(Mid(line, 8, 10)) != Trim(r.name.substr(0, 10))) fail("reads back another name");
  // The 7 columns read reach column 49, the first of G, which a G such as 0.15 leaves blank. The
  // tolerance is half of the second decimal.
  if (std::fabs(Val(Mid(line, 43, 7)) - r.h) > 0.005 + 1e-9) fail("reads back another H");
  const double epoch =
      JulianDay(static_cast<int>(Val(Mid(line, 107, 4))), static_cast<int>(Val(Mid(line, 111, 2))),
                static_cast<int>(Val(Mid(line, 113, 2))));
  // Exact equality works because values ending in .5 have exact doubles; an epoch off 0h would
  // lose its time of day in the calendar date and fail here.
  if (epoch != r.epochJd) fail(Format("reads back the epoch JD %.1f, not %.1f", epoch, r.epochJd));
  const long columns[6][2] = {{116, 10}, {127, 10}, {138, 10}, {148, 10}, {159, 10}, {169, 13}};
  // Half a unit of the last decimal written: six decimals for the angles, eight for the
  // eccentricity and semi-major axis.
  const double rounding[6] = {5e-7, 5e-7, 5e-7, 5e-7, 5e-9, 5e-9};
  double value[6];
  for (int k = 0; k < 6; ++k) {
    value[k] = Val(Mid(line, columns[k][0], columns[k][1]));
    const double source = std::strtod(ElementText(r, k).c_str(), nullptr);
    if (std::fabs(value[k] - source) > rounding[k] * (1 + 1e-9) + 1e-12)
      fail(Format("reads back %s = %.9f, the source %.9f", elementColumns[k], value[k], source));
  }
  // These columns lie past 181, where DistantLine writes nothing, and have to read as 0.
  for (long first : {192L, 201L, 235L})
    if (Val(Mid(line, first, 7)) != 0) fail("has an uncertainty figure the source lacks");
  if (!(value[5] > 0 && value[4] >= 0 && value[4] < 1)) fail("has no elliptic orbit");
  // Classified from the values read back, not from the source, so that misplaced columns can show
  // up as a wrong class.
  return DistantOrbitClass(value[5], value[4]);
}

}  // namespace

void MakeElementLists(const std::filesystem::path& sourceFolder,
                      const std::filesystem::path& namedFile,
                      const std::filesystem::path& distantFile) {
  // Shared by both JPL reads; an object incomplete in both files is listed twice, told apart by
  // the file name.
  std::vector<std::string> leftOut;
  std::vector<ObjectRecord> named =
      ReadJpl(sourceFolder / "jpl_sbdb_2022_named_numbered.csv", leftOut);
  std::vector<ObjectRecord> distant =
      ReadJpl(sourceFolder / "jpl_sbdb_2022_tno_centaurs.csv", leftOut);
  const std::vector<ObjectRecord> mpc =
      ReadMpc(sourceFolder / "mpc_distant_2025_bodies_103-106.txt");
  // Only the named list demands numbers; the distant one may hold unnumbered objects.
  for (const ObjectRecord& r : named)
    if (r.number.empty()) Fail(r.source + ": " + r.name + " has no number");
  Merge(named, mpc);
  Merge(distant, mpc);

  std::string namedText, distantText;
  for (const ObjectRecord& r : named) namedText += NamedLine(r) + "\n";
  for (const ObjectRecord& r : distant) distantText += DistantLine(r) + "\n";
  PendingOutput namedOutput(namedFile), distantOutput(distantFile);
  namedOutput.Write(namedText);
  distantOutput.Write(distantText);

  // Every record parses back to its source, in the source's order.
  const std::vector<std::string> namedLines = tools::ReadLines(namedOutput.Temporary());
  const std::vector<std::string> distantLines = tools::ReadLines(distantOutput.Temporary());
  // Equal counts come first, because the loops below use one index for lines and records.
  if (namedLines.size() != named.size() || distantLines.size() != distant.size())
    Fail(Format("%zu and %zu lines read back, %zu and %zu written", namedLines.size(),
                distantLines.size(), named.size(), distant.size()));
  for (std::size_t k = 0; k < named.size(); ++k)
    CheckNamedLine(namedLines[k], named[k], namedFile.string());
  std::string classes;
  for (std::size_t k = 0; k < distant.size(); ++k) {
    const std::string kind = CheckDistantLine(distantLines[k], distant[k], distantFile.string());
    // Objects whose class is known: their columns land where the table reads them.
    const struct {
      const char* name;
      const char* kind;
    } known[] = {{"Damocles", "damocloid"},
                 {"Chiron", "centaur"},
                 {"Eris", "scattered"},
                 {"Pluto", "plutino"},
                 {"Quaoar", "cubewano"}};
    for (const auto& object : known) {
      if (distant[k].name != object.name) continue;
      if (kind != object.kind)
        Fail(Format("%s: %s reads back as a %s, not a %s", distantFile.string().c_str(),
                    object.name, kind.c_str(), object.kind));
      // Besides feeding the final message, this text records which known objects were met, which
      // the test after the loop relies on.
      classes += std::string(classes.empty() ? "" : ", ") + object.name + " " + kind;
    }
  }
  // These two must be present; the other three are checked only when they occur.
  if (classes.find("Damocles") == std::string::npos || classes.find("Pluto") == std::string::npos)
    Fail(distantFile.string() + ": Damocles or Pluto is missing (sources in " +
         sourceFolder.string() + ")");
  // Both commits wait until both lists have passed, so the two tables are replaced together.
  namedOutput.Commit();
  distantOutput.Commit();
  std::printf("make_minorbodies: %s: %zu records; %s: %zu records (%s)\n",
              namedFile.string().c_str(), named.size(), distantFile.string().c_str(),
              distant.size(), classes.c_str());
  for (const std::string& object : leftOut)
    std::printf("make_minorbodies: left out %s\n", object.c_str());
}

}  // namespace tavix::minorbodies
