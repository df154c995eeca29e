// Makes "vsopm.fle": the VSOP87A series of the Earth and of Mercury..Neptune and the VSOP87E
// series of the Sun (barycentric), as terms of three little-endian doubles A, B, C (the term is
// A cos(B + C tau), tau in Julian millennia from J2000). Objects follow the order of the series
// index: 2 Earth, 3..9 Mercury..Neptune, 10 the barycentre series; per object coordinates X, Y, Z,
// per coordinate powers 0..5 of tau.
//
// Usage: make_vsopm <folder of the VSOP87 files> <output file>
// The file is written beside the output under a temporary name, read back, checked against the
// term table below and against the check values of vsop87.chk, and only then renamed.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/support/tool_support.h"

namespace {

using namespace tavix::tools;

struct SeriesFile {
  const char* name;      // file name in the source folder
  int versionCode;       // column 2 of a term record: 1 for VSOP87A, 5 for VSOP87E
  int bodyCode;          // column 3 of a term record
  const char* checkName; // version and body as the check file names them
};

// Objects 2..10 of the series index, in file order.
constexpr std::array<SeriesFile, 9> seriesFiles{{
    {"VSOP87A.ear", 1, 3, "VSOP87A EARTH"},
    {"VSOP87A.mer", 1, 1, "VSOP87A MERCURY"},
    {"VSOP87A.ven", 1, 2, "VSOP87A VENUS"},
    {"VSOP87A.mar", 1, 4, "VSOP87A MARS"},
    {"VSOP87A.jup", 1, 5, "VSOP87A JUPITER"},
    {"VSOP87A.sat", 1, 6, "VSOP87A SATURN"},
    {"VSOP87A.ura", 1, 7, "VSOP87A URANUS"},
    {"VSOP87A.nep", 1, 8, "VSOP87A NEPTUNE"},
    {"VSOP87E.sun", 5, 9, "VSOP87E SUN"},
}};

// Number of the first term of each object (objects 2..10).
constexpr std::array<int, 9> firstTerm{1, 3539, 9898, 12255, 19328, 23762, 31274, 36563, 39199};

// Term counts per object, coordinate and power 0..5, as the program's series index holds them.
// Uranus Y is 1447 659 255 80 12 0: with these counts Neptune starts at term 36563.
constexpr int termCounts[9][3][6] = {
    {{843, 491, 204, 18, 15, 6}, {854, 496, 202, 17, 15, 6}, {178, 120, 53, 12, 6, 2}},
    {{1449, 792, 299, 54, 15, 10}, {1438, 782, 299, 59, 15, 10}, {598, 351, 143, 28, 10, 7}},
    {{548, 338, 99, 5, 4, 3}, {565, 325, 99, 5, 4, 3}, {190, 108, 45, 10, 3, 3}},
    {{1584, 956, 387, 135, 41, 21}, {1612, 969, 384, 136, 44, 21}, {355, 232, 122, 51, 16, 7}},
    {{1055, 488, 255, 140, 58, 11}, {1037, 499, 259, 136, 60, 11}, {216, 104, 65, 27, 10, 3}},
    {{1652, 892, 481, 215, 87, 31}, {1658, 917, 465, 201, 88, 32}, {420, 217, 87, 44, 19, 6}},
    {{1464, 649, 249, 84, 12, 0}, {1447, 659, 255, 80, 12, 0}, {235, 98, 33, 12, 0, 0}},
    {{772, 330, 102, 33, 7, 0}, {746, 325, 97, 34, 7, 0}, {133, 37, 11, 2, 0, 0}},
    {{1293, 816, 461, 206, 84, 34}, {1291, 814, 470, 206, 87, 34}, {376, 243, 123, 61, 26, 9}},
};

constexpr int totalTerms = 45832;
constexpr std::uintmax_t fileBytes = std::uintmax_t{totalTerms} * 3 * 8;

// Largest difference allowed between the written series and the check values (AU). The check
// file prints ten decimals, so the full series reproduce it to 5e-11 AU plus rounding.
constexpr double checkTolerance = 1e-9;

struct Term {
  double a, b, c;
};

// Whole number in 1-based columns first..last of a fixed-column line; false if not a number.
bool ColumnInt(const std::string& line, int first, int last, int& value) {
  if (static_cast<int>(line.size()) < last) return false;
  std::string field = line.substr(first - 1, last - first + 1);
  char* end = nullptr;
  long v = std::strtol(field.c_str(), &end, 10);
  while (*end == ' ') ++end;
  if (end == field.c_str() || *end != '\0') return false;
  value = static_cast<int>(v);
  return true;
}

bool ColumnDouble(const std::string& line, int first, int last, double& value) {
  if (static_cast<int>(line.size()) < last) return false;
  std::string field = line.substr(first - 1, last - first + 1);
  char* end = nullptr;
  double v = std::strtod(field.c_str(), &end);
  while (*end == ' ') ++end;
  if (end == field.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// Reads one series file into terms[coordinate 0..2][power 0..5], checking every header and
// every term record against the expected counts.
void ReadSeriesFile(const std::filesystem::path& path, const SeriesFile& file, int object,
                    std::vector<Term> (&terms)[3][6]) {
  const std::string where = path.string();
  int lineNumber = 0;
  int coordinate = -1, power = -1, remaining = 0;
  for (const std::string& line : ReadLines(path)) {
    ++lineNumber;
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    const std::string at = where + " line " + std::to_string(lineNumber);
    if (line.compare(0, 7, " VSOP87") == 0) {
      if (remaining != 0) Fail(at + ": series header before the previous series ended");
      int version = 0, ic = 0, it = 0, count = 0;
      if (!ColumnInt(line, 18, 18, version) || !ColumnInt(line, 42, 42, ic) ||
          !ColumnInt(line, 60, 60, it) || !ColumnInt(line, 61, 67, count))
        Fail(at + ": unreadable series header");
      if (version != file.versionCode) Fail(at + ": not the expected version of the theory");
      if (ic < 1 || ic > 3 || it < 0 || it > 5) Fail(at + ": coordinate or power out of range");
      if (ic - 1 < coordinate || (ic - 1 == coordinate && it <= power))
        Fail(at + ": series out of order");
      coordinate = ic - 1;
      power = it;
      remaining = count;
      const int expected = termCounts[object][coordinate][power];
      if (count != expected)
        Fail(at + ": " + std::to_string(count) + " terms, expected " + std::to_string(expected));
      continue;
    }
    if (remaining == 0) Fail(at + ": term record outside a series");
    int version = 0, body = 0, ic = 0, it = 0;
    Term t{};
    if (!ColumnInt(line, 2, 2, version) || !ColumnInt(line, 3, 3, body) ||
        !ColumnInt(line, 4, 4, ic) || !ColumnInt(line, 5, 5, it) ||
        !ColumnDouble(line, 80, 97, t.a) || !ColumnDouble(line, 98, 111, t.b) ||
        !ColumnDouble(line, 112, 131, t.c))
      Fail(at + ": unreadable term record");
    if (version != file.versionCode || body != file.bodyCode || ic - 1 != coordinate ||
        it != power)
      Fail(at + ": term record does not belong to its series");
    terms[coordinate][power].push_back(t);
    --remaining;
  }
  if (remaining != 0) Fail(where + ": file ends inside a series");
  for (int c = 0; c < 3; ++c)
    for (int p = 0; p < 6; ++p)
      if (static_cast<int>(terms[c][p].size()) != termCounts[object][c][p])
        Fail(where + ": coordinate " + std::to_string(c + 1) + " power " + std::to_string(p) +
             " has " + std::to_string(terms[c][p].size()) + " terms, expected " +
             std::to_string(termCounts[object][c][p]));
}

// Position of object (0..8) at a Julian Day of dynamical time, from the written file, addressed
// through the first-term numbers and the term counts only.
std::array<double, 3> Evaluate(const std::string& file, int object, double jd) {
  const double tau = (jd - 2451545.0) / 365250.0;
  std::array<double, 3> position{};
  std::size_t term = static_cast<std::size_t>(firstTerm[object]);
  for (int c = 0; c < 3; ++c) {
    double sum = 0.0, tauPower = 1.0;
    for (int p = 0; p < 6; ++p) {
      double s = 0.0;
      for (int n = 0; n < termCounts[object][c][p]; ++n, ++term) {
        const std::size_t at = (term - 1) * 24;
        s += GetDouble(file, at) * std::cos(GetDouble(file, at + 8) + GetDouble(file, at + 16) * tau);
      }
      sum += s * tauPower;
      tauPower *= tau;
    }
    position[c] = sum;
  }
  return position;
}

// Values as printed in vsop87.chk: numbers like "-.1771354586".
bool ReadCheckValue(std::istringstream& fields, const char* label, double& value) {
  std::string name, number, unit;
  if (!(fields >> name >> number >> unit) || name != label) return false;
  char* end = nullptr;
  value = std::strtod(number.c_str(), &end);
  return end != number.c_str() && *end == '\0';
}

// Compares the written file with every check value of the nine series; returns the count.
int CheckAgainstReference(const std::string& file, const std::filesystem::path& checkPath) {
  const std::vector<std::string> lines = ReadLines(checkPath);
  int checked = 0;
  std::array<int, 9> perObject{};
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::size_t lineNumber = n + 1;
    std::istringstream words(lines[n]);
    std::string version, body, date;
    if (!(words >> version >> body >> date) || date.compare(0, 2, "JD") != 0) continue;
    const std::string name = version + " " + body;
    int object = -1;
    for (std::size_t i = 0; i < seriesFiles.size(); ++i)
      if (name == seriesFiles[i].checkName) object = static_cast<int>(i);
    if (object < 0) continue;
    const std::string at = checkPath.string() + " line " + std::to_string(lineNumber);
    char* end = nullptr;
    const double jd = std::strtod(date.c_str() + 2, &end);
    if (end == date.c_str() + 2) Fail(at + ": unreadable date");
    if (++n == lines.size()) Fail(at + ": missing coordinates");
    std::istringstream fields(lines[n]);
    std::array<double, 3> expected{};
    if (!ReadCheckValue(fields, "x", expected[0]) || !ReadCheckValue(fields, "y", expected[1]) ||
        !ReadCheckValue(fields, "z", expected[2]))
      Fail(at + ": unreadable coordinates");
    const std::array<double, 3> got = Evaluate(file, object, jd);
    for (int c = 0; c < 3; ++c) {
      if (std::fabs(got[c] - expected[c]) > checkTolerance) {
        Fail(Format("%s at JD %.1f coordinate %d: %.10f, expected %.10f (%s or %s)", name.c_str(),
                    jd, c + 1, got[c], expected[c], seriesFiles[object].name,
                    checkPath.string().c_str()));
      }
    }
    ++perObject[object];
    ++checked;
  }
  for (std::size_t i = 0; i < seriesFiles.size(); ++i)
    if (perObject[i] < 10)
      Fail(checkPath.string() + ": " + std::to_string(perObject[i]) + " check dates for " +
           seriesFiles[i].checkName + ", expected 10");
  return checked;
}

}  // namespace

int main(int argc, char** argv) {
  StartTool("make_vsopm");
  if (argc != 3) Fail("usage: make_vsopm <VSOP87 folder> <output file>");
  const std::filesystem::path source = argv[1];
  const std::filesystem::path output = argv[2];

  std::string data;
  data.reserve(fileBytes);
  int term = 1;
  for (std::size_t object = 0; object < seriesFiles.size(); ++object) {
    const std::filesystem::path path = source / seriesFiles[object].name;
    if (term != firstTerm[object])
      Fail(path.string() + ": starts at term " + std::to_string(term) + ", expected " +
           std::to_string(firstTerm[object]));
    std::vector<Term> terms[3][6];
    ReadSeriesFile(path, seriesFiles[object], static_cast<int>(object), terms);
    for (auto& coordinate : terms)
      for (auto& series : coordinate)
        for (const Term& t : series) {
          PutDouble(data, t.a);
          PutDouble(data, t.b);
          PutDouble(data, t.c);
          ++term;
        }
  }
  if (term - 1 != totalTerms)
    Fail(source.string() + ": " + std::to_string(term - 1) + " terms, expected " +
         std::to_string(totalTerms));

  PendingOutput pending(output);
  pending.Write(data);

  // Read back what was written and check it.
  const std::string written = pending.ReadBack(fileBytes);
  const int checked = CheckAgainstReference(written, source / "vsop87.chk");

  pending.Commit();
  std::cout << "make_vsopm: " << output.string() << ": " << totalTerms << " terms, " << fileBytes
            << " bytes, " << checked << " check dates within " << checkTolerance << " AU\n";
  return 0;
}
