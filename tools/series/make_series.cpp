// Makes four blocks of the built-in data stream from public tables:
//   nutation.items        nutationTerms: the 77 IAU 2000B luni-solar terms, 11 integers each
//   mean_elements.items   meanElementPolys: for element 1..6, planet 2..9 (Earth first), the
//                         coefficients of the powers 0..6 of time (angles in degrees, then
//                         arcseconds, as the loader converts them)
//   periodic_terms.items  perturbMultA, perturbCosA, perturbSinA, perturbMultL, perturbCosL,
//                         perturbSinL, each row by row (row 1 the Earth), amplitudes in 1e-7
//   delta_t.items         deltaTTable: delta-T on 1 January 1620..2019 in hundredths of a second
//
// Usage: make_series <data sources folder> <ephemeris folder> <stream folder>
// Each block is written under a temporary name, read back with the item rules and checked (counts,
// the first rows, and evaluations against the Swiss Ephemeris), and only then renamed.

#include <swephexp.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tools/support/tool_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tavix::tools;

// The source files mix degrees, arcseconds, AU and kilometres, and the blocks are written in the
// sources' own units. These factors serve the checks, which need radians for the trigonometry and
// kilometres for the distance limits. One arcsecond is degToRad / 3600, about 4.848e-6 radian.
constexpr double pi = 3.14159265358979323846;
constexpr double degToRad = pi / 180.0;
constexpr double arcsecToRad = 4.84813681109536e-06;
constexpr double kmPerAu = 149597870.7;

// The data lines of a source table: comments ('#') and blank lines dropped, CR removed.
struct SourceLine {
  // Position in the file counted from 1, with skipped lines included, so that a message points to
  // the line an editor shows.
  int number;
  std::string text;
};

// A comment is recognised by '#' in the first column; an indented '#' counts as data. Lines are
// kept untrimmed, so the text of a returned line is never empty and its first character may be
// read directly, as MakePeriodicTerms does.
std::vector<SourceLine> ReadSourceLines(const fs::path& path) {
  std::vector<SourceLine> lines;
  int number = 0;
  for (const std::string& line : ReadLines(path)) {
    // Counting comes before the skips; otherwise each comment or blank line would shift the
    // reported numbers.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    lines.push_back({number, line});
  }
  return lines;
}

// A whole decimal number (optional sign, digits only).
bool IsInteger(const std::string& s) {
  std::size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  // Rejects both the empty string (i = 0, size 0) and a lone sign (i = 1, size 1), which the digit
  // loop would otherwise accept because it would have nothing to look at.
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// One block of items, written as the source gave its numbers: comment lines naming the content
// and the source, then the items.
struct Block {
  std::vector<std::string> comments;
  // Kept as text, so the digits of the source reach the output without a round trip through a
  // binary number.
  std::vector<std::string> items;
};

std::string BlockText(const Block& block) {
  std::string text;
  for (const std::string& comment : block.comments) AddComment(text, comment);
  for (const std::string& item : block.items) AddItem(text, item);
  return text;
}

// ---------------------------------------------------------------------------------------------
// Nutation

constexpr int nutationRows = 77;
constexpr std::array<long, 11> nutationRow1{0, 0, 0, 0, 1, -172064161, -174666, 33386,
                                            92052331, 9086, 15377};

Block MakeNutation(const fs::path& source) {
  const std::string where = source.string();
  Block block{{"nutationTerms: 77 rows of the multipliers of l, l', F, D, Omega and A, A', A'', "
               "B, B', B'' (0.1 microarcsecond)",
               "from " + where},
              {}};
  int row = 0;
  for (const SourceLine& line : ReadSourceLines(source)) {
    const std::string at = where + " line " + std::to_string(line.number);
    const std::vector<std::string> f = SplitWords(line.text);
    // One running number and the 11 values of the term.
    if (f.size() != 12) Fail(at + ": expected 12 columns, found " + std::to_string(f.size()));
    for (const std::string& v : f)
      if (!IsInteger(v)) Fail(at + ": \"" + v + "\" is not a whole number");
    ++row;
    // Requiring 1, 2, 3... in order catches a dropped, repeated or swapped row at the line where
    // it occurs; the count after the loop then catches a table that stops early.
    if (std::stoi(f[0]) != row) Fail(at + ": running number " + f[0] + ", expected " +
                                     std::to_string(row));
    // The running number is left out, so term i (from 0) starts at item 11 * i. EvaluateNutation
    // depends on this stride.
    for (int c = 1; c < 12; ++c) block.items.push_back(f[c]);
  }
  if (row != nutationRows)
    Fail(where + ": " + std::to_string(row) + " terms, expected " + std::to_string(nutationRows));
  return block;
}

// Nutation in longitude and obliquity (arcseconds) from the written terms, summed as the engine
// sums them, with the Delaunay arguments of the IAU 2000B model.
std::array<double, 2> EvaluateNutation(const std::vector<double>& terms, double jdTT) {
  // Julian centuries from J2000. The mean-element theory further down counts in millennia instead,
  // so the two time variables are not interchangeable.
  const double t = (jdTT - 2451545.0) / 36525.0;
  auto arc = [&](double c0, double c1) {
    // 1296000 arcseconds are one full turn. Removing whole turns first keeps the angle small
    // before the sines: for l at t = 0.5 the sum is 859443829.86", which is 663 turns and
    // 195829.86", or about 54.4 degrees.
    return std::fmod(c0 + c1 * t, 1296000.0) * arcsecToRad;
  };
  const double l = arc(485868.249036, 1717915923.2178);
  const double lp = arc(1287104.79305, 129596581.0481);
  const double f = arc(335779.526232, 1739527262.8478);
  const double d = arc(1072260.70369, 1602961601.2090);
  const double om = arc(450160.398036, -6962890.5431);
  double dpsi = 0.0, deps = 0.0;
  for (int i = 0; i < nutationRows; ++i) {
    const double* r = &terms[static_cast<std::size_t>(i) * 11];
    // The first five columns are integer multipliers of the five arguments. Row 1 has 0 0 0 0 1,
    // so its argument is om alone.
    const double arg = r[0] * l + r[1] * lp + r[2] * f + r[3] * d + r[4] * om;
    // Longitude is led by a sine and obliquity by a cosine; the last column of each group is the
    // out-of-phase part and has no time term. At t = 0 om is about 125.04 degrees, so the leading
    // part of row 1 gives -17.2064" * 0.8187, about -14.09".
    dpsi += (r[5] + r[6] * t) * std::sin(arg) + r[7] * std::cos(arg);
    deps += (r[8] + r[9] * t) * std::cos(arg) + r[10] * std::sin(arg);
  }
  // The columns are in units of 0.1 microarcsecond, which is 1e-7 arcsecond.
  return {dpsi * 1e-7, deps * 1e-7};
}

void CheckNutation(const fs::path& file, const std::string& source) {
  // Reads the temporary file rather than the Block in memory, so the writing and the item rules
  // are tested together with the numbers. The expected count is 77 * 11 = 847.
  const std::vector<double> terms = ReadNumberItems(file, nutationRows * 11, source);
  // Exact comparison is sound here: integers of this size are represented exactly in a double.
  for (int c = 0; c < 11; ++c)
    if (terms[static_cast<std::size_t>(c)] != static_cast<double>(nutationRow1[c]))
      Fail(source + ": row 1 column " + std::to_string(c + 1) + " is " +
           std::to_string(terms[static_cast<std::size_t>(c)]) + ", expected " +
           std::to_string(nutationRow1[c]));
  // The 77-term series stays within 1 mas of the full IAU 2000A nutation over 1995..2050
  // (McCarthy and Luzum 2003); the Swiss Ephemeris gives the full series.
  constexpr double toleranceArcsec = 0.001;
  double worst = 0.0;
  // From 1 January 1995 to 1 January 2050 in steps of 29 days, 693 instants.
  for (double jd = 2449718.5; jd <= 2469807.5; jd += 29.0) {
    double xx[6];
    char error[AS_MAXCH] = "";
    // For SE_ECL_NUT the library puts the nutation in longitude in xx[2] and in obliquity in
    // xx[3], both in degrees; hence the factor 3600 below. A negative return value signals an
    // error described in the text buffer.
    if (swe_calc(jd, SE_ECL_NUT, 0, xx, error) < 0) Fail(std::string("nutation: ") + error);
    const std::array<double, 2> n = EvaluateNutation(terms, jd);
    const double diff = std::max(std::fabs(n[0] - xx[2] * 3600.0), std::fabs(n[1] - xx[3] * 3600.0));
    if (diff > toleranceArcsec)
      Fail(source + ": the nutation of the written terms differs from the reference by " +
           std::to_string(diff * 1000.0) + " mas at JD " + std::to_string(jd));
    worst = std::max(worst, diff);
  }
  std::printf("nutation: 77 terms; largest difference from the reference 1995..2050: %.3f mas\n",
              worst * 1000.0);
}

// ---------------------------------------------------------------------------------------------
// Mean elements and periodic terms

// Planets in the program's order, row r of the periodic tables = planet r + 1 (Earth first).
const std::array<std::string, 8> planetNames{"EMB",     "Mercury", "Venus",  "Mars",
                                             "Jupiter", "Saturn",  "Uranus", "Neptune"};
// The position in this list is the element's place in the block. LoadTheory uses it plus one, and
// decides by that number which elements are angles, so the order must not change alone.
const std::array<std::string, 6> elementNames{"a", "L", "e", "pi", "i", "Omega"};
constexpr int coefficientSlots = 7;  // powers 0..6 of time
constexpr int meanElementItems = 6 * 8 * coefficientSlots;

// Gives the 0-based position of an exact, case-sensitive match, or -1. Callers must test for -1
// before using the result as an index.
int IndexOf(const std::string& name, const auto& names) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

Block MakeMeanElements(const fs::path& source) {
  const std::string where = source.string();
  std::string coefficients[6][8][3];
  // Records which element and planet pairs have been read, so that a duplicate fails at its own
  // line and a gap fails when the block is assembled.
  bool seen[6][8] = {};
  for (const SourceLine& line : ReadSourceLines(source)) {
    const std::string at = where + " line " + std::to_string(line.number);
    const std::vector<std::string> f = SplitWords(line.text);
    if (f.size() != 5) Fail(at + ": expected element, planet and three coefficients");
    const int e = IndexOf(f[0], elementNames);
    const int p = IndexOf(f[1], planetNames);
    if (e < 0) Fail(at + ": unknown element \"" + f[0] + "\"");
    if (p < 0) Fail(at + ": unknown planet \"" + f[1] + "\"");
    if (seen[e][p]) Fail(at + ": " + f[0] + " of " + f[1] + " given twice");
    seen[e][p] = true;
    for (int c = 0; c < 3; ++c) {
      // The returned value is dropped: the call is there to have the text examined as a number,
      // while the text itself is what gets stored.
      NumberItem(f[2 + c], at);
      coefficients[e][p][c] = f[2 + c];
    }
  }
  Block block{{"meanElementPolys: for element a, L, e, pi, i, Omega; for planet Earth, Mercury.."
               "Neptune; the coefficients of time^0..6",
               "(time in Julian millennia; angles: degrees, then arcseconds); from " + where},
              {}};
  // The source may list its rows in any order; these loops fix the order of the stream.
  // Coefficient c of element e and planet p lands at item (e * 8 + p) * 7 + c, so L of Venus (e =
  // 1, p = 2) starts at item 70. The source gives powers 0..2, and powers 3..6 are filled with
  // "0".
  for (int e = 0; e < 6; ++e)
    for (int p = 0; p < 8; ++p) {
      if (!seen[e][p]) Fail(where + ": " + elementNames[e] + " of " + planetNames[p] + " missing");
      for (int c = 0; c < coefficientSlots; ++c)
        block.items.push_back(c < 3 ? coefficients[e][p][c] : "0");
    }
  return block;
}

// Ties the name in a table's bracketed header to the number of columns the stream needs. The array
// order below is the output order, and LoadTheory reads the tables back in the same order.
struct PeriodicTable {
  const char* sourceName;
  int columns;
};
// In the order of the stream: multipliers, cosine and sine amplitudes of a, then of L.
constexpr std::array<PeriodicTable, 6> periodicTables{
    {{"kp", 9}, {"ca", 9}, {"sa", 9}, {"kq", 10}, {"cl", 10}, {"sl", 10}}};
// 8 * 57 = 456 items.
constexpr int periodicItems = 8 * (9 + 9 + 9 + 10 + 10 + 10);
constexpr std::array<long, 9> perturbMultARow1{16002, 21863, 32004, 10931, 14529,
                                               16368, 15318, 32794, 0};

Block MakePeriodicTerms(const fs::path& source) {
  const std::string where = source.string();
  // Table name, then planet name, then the values as text. Keying by name makes the order of
  // tables and rows in the source irrelevant.
  std::map<std::string, std::map<std::string, std::vector<std::string>>> tables;
  std::string table;
  int columns = 0;
  for (const SourceLine& line : ReadSourceLines(source)) {
    const std::string at = where + " line " + std::to_string(line.number);
    const std::vector<std::string> f = SplitWords(line.text);
    // A header such as "[kp] 8 x 9" splits into four words. The name is what stands between the
    // brackets (close = 3 gives "kp"), and the fourth word sets the width that the following rows
    // must have.
    if (line.text[0] == '[') {
      const std::size_t close = line.text.find(']');
      if (close == std::string::npos || f.size() != 4 || f[2] != "x")
        Fail(at + ": unreadable table header");
      table = line.text.substr(1, close - 1);
      columns = std::atoi(f[3].c_str());
      if (tables.count(table)) Fail(at + ": table " + table + " given twice");
      // Creates the entry even before any row arrives, so a second header of the same name is
      // caught although the first table was empty.
      tables[table];
      continue;
    }
    if (table.empty()) Fail(at + ": row outside a table");
    if (static_cast<int>(f.size()) != columns + 1)
      Fail(at + ": expected a planet and " + std::to_string(columns) + " values");
    if (IndexOf(f[0], planetNames) < 0) Fail(at + ": unknown planet \"" + f[0] + "\"");
    if (tables[table].count(f[0])) Fail(at + ": " + f[0] + " given twice in " + table);
    for (std::size_t k = 1; k < f.size(); ++k)
      if (!IsInteger(f[k])) Fail(at + ": \"" + f[k] + "\" is not a whole number");
    // The planet name is the key, so it is stripped from the values.
    tables[table][f[0]].assign(f.begin() + 1, f.end());
  }
  Block block{{"perturbMultA, perturbCosA, perturbSinA (8 x 9), perturbMultL, perturbCosL, "
               "perturbSinL (8 x 10), row 1 the Earth;",
               "amplitudes in 1e-7 AU and 1e-7 radian; from " + where},
              {}};
  // Output is driven by the expected tables and planets, not by what was read, so each missing
  // table or row is named. A table with a name outside periodicTables is read but not written.
  for (const PeriodicTable& t : periodicTables) {
    auto found = tables.find(t.sourceName);
    if (found == tables.end()) Fail(where + ": table " + t.sourceName + " missing");
    for (const std::string& planet : planetNames) {
      auto row = found->second.find(planet);
      if (row == found->second.end())
        Fail(where + ": table " + t.sourceName + " has no row for " + planet);
      // The rows were measured against the width stated in the source header; this compares that
      // width with the stream's layout. Without it a consistent table of the wrong width would
      // shift all the items after it.
      if (static_cast<int>(row->second.size()) != t.columns)
        Fail(where + ": table " + t.sourceName + " row " + planet + " has " +
             std::to_string(row->second.size()) + " values, expected " +
             std::to_string(t.columns));
      for (const std::string& v : row->second) block.items.push_back(v);
    }
  }
  return block;
}

// The stored tables with the loader's conversions, indexed like the program's: planet 2..9.
struct PlanetTheory {
  // Planet indices 0 and 1 and element index 0 are unused and stay zero; they let the subscripts
  // match the numbering 2..9 and 1..6 directly.
  double elements[10][7][coefficientSlots];  // [planet][element 1..6][power]
  double multA[10][9], cosA[10][9], sinA[10][9];
  double multL[10][10], cosL[10][10], sinL[10][10];
};

// Walks both item lists with a running index, so the nesting of the loops must repeat the order in
// which MakeMeanElements and MakePeriodicTerms wrote them.
PlanetTheory LoadTheory(const std::vector<double>& mean, const std::vector<double>& periodic) {
  PlanetTheory th{};
  std::size_t k = 0;
  for (int e = 1; e <= 6; ++e)
    for (int p = 2; p <= 9; ++p)
      for (int c = 0; c < coefficientSlots; ++c) {
        double v = mean[k++];
        // Elements 1 (a) and 3 (e) are not angles and stay as they are. For the four angles the
        // constant is in degrees and the higher powers in arcseconds, so the factor depends on the
        // power.
        if (e == 2 || e >= 4) v *= (c == 0) ? degToRad : arcsecToRad;
        th.elements[p][e][c] = v;
      }
  k = 0;
  // Both helpers advance the shared k, so the six calls below must follow the order of
  // periodicTables: the tables start at items 0, 72, 144, 216, 296 and 376. Multipliers keep scale
  // 1, while amplitudes become AU or radians through 1e-7.
  auto fill9 = [&](double (&t)[10][9], double scale) {
    for (int p = 2; p <= 9; ++p)
      for (int c = 0; c < 9; ++c) t[p][c] = periodic[k++] * scale;
  };
  auto fill10 = [&](double (&t)[10][10], double scale) {
    for (int p = 2; p <= 9; ++p)
      for (int c = 0; c < 10; ++c) t[p][c] = periodic[k++] * scale;
  };
  fill9(th.multA, 1.0);
  fill9(th.cosA, 1e-7);
  fill9(th.sinA, 1e-7);
  fill10(th.multL, 1.0);
  fill10(th.cosL, 1e-7);
  fill10(th.sinL, 1e-7);
  return th;
}

// Heliocentric ecliptic longitude (degrees) and radius vector (AU), J2000, of planet p at a
// Julian Day of dynamical time: mean elements by Horner in Julian millennia, the periodic terms
// of a and L, and Kepler's equation.
std::array<double, 2> FastTheoryPosition(const PlanetTheory& th, int p, double jdTT) {
  const double tau = (jdTT - 2451545.0) / 365250.0;
  double el[7];
  for (int e = 1; e <= 6; ++e) {
    double v = th.elements[p][e][coefficientSlots - 1];
    // Horner's scheme starts from the coefficient of power 6 and works down to the constant.
    for (int c = coefficientSlots - 2; c >= 0; --c) v = v * tau + th.elements[p][e][c];
    el[e] = v;
  }
  double a = el[1], lon = el[2];
  const double x = 0.3595362 * tau;
  // Columns 0..7 are plain periodic terms for both a and L.
  for (int k = 0; k < 8; ++k) {
    a += th.cosA[p][k] * std::cos(th.multA[p][k] * x) + th.sinA[p][k] * std::sin(th.multA[p][k] * x);
    lon += th.cosL[p][k] * std::cos(th.multL[p][k] * x) + th.sinL[p][k] * std::sin(th.multL[p][k] * x);
  }
  // Column 8 of a and columns 8 and 9 of L are multiplied by time as well, so their amplitude
  // grows away from J2000. This is why the L tables are one column wider.
  a += tau * (th.cosA[p][8] * std::cos(th.multA[p][8] * x) + th.sinA[p][8] * std::sin(th.multA[p][8] * x));
  for (int k = 8; k < 10; ++k)
    lon += tau * (th.cosL[p][k] * std::cos(th.multL[p][k] * x) +
                  th.sinL[p][k] * std::sin(th.multL[p][k] * x));
  const double e = el[3], perihelion = el[4], inc = el[5], node = el[6];
  const double m = lon - perihelion;
  double ea = m + e * std::sin(m);
  // Newton's method on ea - e * sin(ea) = m, with a fixed 30 steps and no convergence test. The
  // divisor stays positive as long as e is below 1. m need not be reduced to one turn, since whole
  // turns carry through to ea and drop out in the sines and cosines.
  for (int i = 0; i < 30; ++i) ea -= (ea - e * std::sin(ea) - m) / (1.0 - e * std::cos(ea));
  // The half-angle form with atan2 puts the true anomaly in the right quadrant without a separate
  // case.
  const double nu = 2.0 * std::atan2(std::sqrt(1.0 + e) * std::sin(ea / 2.0),
                                     std::sqrt(1.0 - e) * std::cos(ea / 2.0));
  const double r = a * (1.0 - e * std::cos(ea));
  // Element 4 is the longitude of perihelion, measured from the equinox through the node, so the
  // node is subtracted to get the angle from the node within the orbit plane.
  const double u = nu + perihelion - node;
  // Turns the orbit plane by inclination and node into the ecliptic. The z coordinate is not
  // needed: the longitude uses x and y, and r is already the full distance.
  const double xh = r * (std::cos(node) * std::cos(u) - std::sin(node) * std::sin(u) * std::cos(inc));
  const double yh = r * (std::sin(node) * std::cos(u) + std::cos(node) * std::sin(u) * std::cos(inc));
  return {std::atan2(yh, xh) / degToRad, r};
}

// Heliocentric rectangular J2000 ecliptic position of a body from the Swiss Ephemeris.
std::array<double, 3> ReferencePosition(int body, double jdTT, bool geocentric) {
  // Without SEFLG_HELCTR the library returns a geocentric position, which is what the Moon's
  // offset from the Earth requires.
  const int flags =
      SEFLG_XYZ | SEFLG_J2000 | SEFLG_NONUT | SEFLG_TRUEPOS | (geocentric ? 0 : SEFLG_HELCTR);
  double xx[6];
  EphemerisCalc(jdTT, body, flags, xx);
  return {xx[0], xx[1], xx[2]};
}

void CheckMeanElements(const fs::path& meanFile, const fs::path& periodicFile,
                       const std::string& meanSource, const std::string& periodicSource) {
  // The two blocks are checked together because a position needs both; this is why both temporary
  // files must be complete before the call.
  const std::vector<double> mean = ReadNumberItems(meanFile, meanElementItems, meanSource);
  const std::vector<double> periodic = ReadNumberItems(periodicFile, periodicItems, periodicSource);
  // The first rows: the Earth's and Mercury's semi-major axes, without time terms.
  const std::array<std::pair<double, const char*>, 2> firstRows{
      {{1.0000010178, "the Earth's"}, {0.3870983098, "Mercury's"}}};
  for (std::size_t r = 0; r < firstRows.size(); ++r) {
    // Seven items per planet, so the Earth's semi-major axis is at item 0 and Mercury's at item 7.
    const std::size_t at = r * coefficientSlots;
    if (mean[at] != firstRows[r].first)
      Fail(meanSource + ": " + firstRows[r].second + " semi-major axis is " +
           std::to_string(mean[at]) + ", expected " + std::to_string(firstRows[r].first));
    for (int c = 1; c < coefficientSlots; ++c)
      if (mean[at + static_cast<std::size_t>(c)] != 0.0)
        Fail(meanSource + ": " + firstRows[r].second + " semi-major axis has a time term");
  }
  for (int k = 0; k < 9; ++k)
    if (periodic[static_cast<std::size_t>(k)] != static_cast<double>(perturbMultARow1[k]))
      Fail(periodicSource + ": row 1 of the multipliers of a, column " + std::to_string(k + 1) +
           " is " + std::to_string(periodic[static_cast<std::size_t>(k)]) + ", expected " +
           std::to_string(perturbMultARow1[k]));

  // The largest differences from a numerical ephemeris over 1800..2050 that the authors of the
  // truncated series quote, in longitude (arcseconds) and radius vector (km). Sampled every ten
  // days against the Swiss Ephemeris the series come out up to 1.7 times these (the quoted
  // figures come from a coarser comparison), so the check allows twice them; a wrong unit, row
  // or scale moves a planet by far more. The Earth row is the Earth-Moon barycentre.
  struct Limit {
    int sweBody;
    double longitude, radius;
  };
  // Same order as planetNames, because the loop takes entry p - 2 for planet p. Longitudes are in
  // arcseconds and radii in km.
  const std::array<Limit, 8> limits{{{SE_EARTH, 6, 1000},
                                     {SE_MERCURY, 4, 300},
                                     {SE_VENUS, 5, 800},
                                     {SE_MARS, 17, 7700},
                                     {SE_JUPITER, 71, 76000},
                                     {SE_SATURN, 81, 267000},
                                     {SE_URANUS, 86, 712000},
                                     {SE_NEPTUNE, 11, 253000}}};
  const PlanetTheory th = LoadTheory(mean, periodic);
  constexpr double earthMoonMassRatio = 81.30056;
  for (int p = 2; p <= 9; ++p) {
    const Limit& lim = limits[static_cast<std::size_t>(p - 2)];
    double worstLon = 0.0, worstR = 0.0;
    // 1 January 1800 to 1 January 2050.
    for (double jd = 2378496.5; jd <= 2469807.5; jd += 10.0) {
      std::array<double, 3> ref = ReferencePosition(lim.sweBody, jd, false);
      if (lim.sweBody == SE_EARTH) {
        const std::array<double, 3> moon = ReferencePosition(SE_MOON, jd, true);
        // Shifts the Earth to the barycentre by the Moon's share of the total mass, 1 / 82.30056.
        // At a lunar distance of 384400 km that is about 4671 km, more than the 2000 km allowed
        // for this row, so the check could fail without the shift.
        for (int c = 0; c < 3; ++c) ref[c] += moon[c] / (1.0 + earthMoonMassRatio);
      }
      const double refLon = std::atan2(ref[1], ref[0]) / degToRad;
      const double refR = std::sqrt(ref[0] * ref[0] + ref[1] * ref[1] + ref[2] * ref[2]);
      const std::array<double, 2> pos = FastTheoryPosition(th, p, jd);
      // The remainder folds the difference into -180..180 degrees. Longitudes of 179.999 and
      // -179.999 differ by 359.998, which becomes -0.002 degrees or 7.2" instead of nearly a full
      // turn.
      worstLon = std::max(worstLon, std::fabs(std::remainder(pos[0] - refLon, 360.0)) * 3600.0);
      worstR = std::max(worstR, std::fabs(pos[1] - refR) * kmPerAu);
    }
    // Tested after the whole interval, so the message carries the worst values and not the first
    // excess. For Jupiter the bounds are 142" and 152000 km.
    if (worstLon > 2.0 * lim.longitude || worstR > 2.0 * lim.radius)
      Fail(meanSource + " and " + periodicSource + ": planet " + planetNames[p - 2] +
           " differs from the reference by " + std::to_string(worstLon) + "\" in longitude and " +
           std::to_string(worstR) + " km in distance over 1800..2050");
    std::printf("mean elements: %-7s largest difference 1800..2050 %5.1f\" %7.0f km\n",
                planetNames[p - 2].c_str(), worstLon, worstR);
  }
}

// ---------------------------------------------------------------------------------------------
// Delta-T

constexpr int firstYear = 1620, lastYear = 2019;

Block MakeDeltaT(const fs::path& yearly, const fs::path& monthly) {
  const std::string where = yearly.string();
  Block block{
      {"deltaTTable: delta-T on 1 January 1620..2019, hundredths of a second; from " + where}, {}};
  // Integer copy of the items for the comparisons below; the block itself keeps the source text.
  std::vector<long> values;
  int year = firstYear;
  for (const SourceLine& line : ReadSourceLines(yearly)) {
    const std::string at = where + " line " + std::to_string(line.number);
    const std::vector<std::string> f = SplitWords(line.text);
    // Further columns are permitted and ignored.
    if (f.size() < 3 || !IsInteger(f[0]) || !IsInteger(f[2]))
      Fail(at + ": expected year, seconds, hundredths of a second");
    // Demanding consecutive years makes the index of a year simply y - 1620, on which the
    // comparison with the observed values relies.
    if (std::stoi(f[0]) != year) Fail(at + ": year " + f[0] + ", expected " + std::to_string(year));
    const double seconds = NumberItem(f[1], at);
    const long centiseconds = std::stol(f[2]);
    // The source gives each value twice, so the two columns check each other: 124.00 s must stand
    // beside 12400. Rounding absorbs the binary error of the multiplication.
    if (std::lround(seconds * 100.0) != centiseconds)
      Fail(at + ": " + f[1] + " s and " + f[2] + " hundredths disagree");
    values.push_back(centiseconds);
    block.items.push_back(f[2]);
    ++year;
  }
  // Catches a table that ends early as well as one that runs past 2019, since the counter follows
  // both.
  if (year != lastYear + 1)
    Fail(where + ": " + std::to_string(values.size()) + " years, expected 1620..2019");

  // The observed January values: the table must agree with them to 0.01 s, and 2019 is the
  // observed value itself.
  const std::string mwhere = monthly.string();
  std::map<int, double> january;
  for (const SourceLine& line : ReadSourceLines(monthly)) {
    const std::vector<std::string> f = SplitWords(line.text);
    if (f.size() != 3 || !IsInteger(f[0]) || !IsInteger(f[1]))
      Fail(mwhere + " line " + std::to_string(line.number) + ": expected year, month, seconds");
    // Other months are skipped before their value is looked at. If a January occurs twice, the
    // later line replaces the earlier.
    if (std::stoi(f[1]) == 1) january[std::stoi(f[0])] = NumberItem(f[2], mwhere);
  }
  // Must precede the lookup of january[lastYear] below, because operator[] on a map would insert 0
  // for a missing year.
  if (!january.count(lastYear)) Fail(mwhere + ": no value for January 2019");
  for (const auto& [y, seconds] : january) {
    // The observed series may extend beyond the table; such years have no entry in values and
    // would index outside it.
    if (y < firstYear || y > lastYear) continue;
    const long stored = values[static_cast<std::size_t>(y - firstYear)];
    // One unit is 0.01 s.
    if (std::fabs(static_cast<double>(stored) - seconds * 100.0) > 1.0)
      Fail(where + ": " + std::to_string(y) + " holds " + std::to_string(stored) +
           " hundredths, the observed value of " + mwhere + " is " + std::to_string(seconds) + " s");
  }
  // Stricter than the loop above: the last year must equal the rounded observation, with no unit
  // of leeway.
  if (values.back() != std::lround(january[lastYear] * 100.0))
    Fail(where + ": 2019 is not the observed value of January 2019 in " + mwhere);
  return block;
}

// A light check, since MakeDeltaT has already compared the values with the observations: the count
// must be 400 and the first entry the known one, which exposes a shifted or truncated file.
void CheckDeltaT(const fs::path& file, const std::string& source) {
  const std::vector<double> values = ReadNumberItems(file, lastYear - firstYear + 1, source);
  if (values.front() != 12400.0)
    Fail(source + ": 1620 holds " + std::to_string(values.front()) + ", expected 12400");
  std::printf("delta-T: 400 years; 1620 = %.0f, 2019 = %.0f (hundredths of a second)\n",
              values.front(), values.back());
}

}  // namespace

int main(int argc, char** argv) {
  StartTool("make_series");
  if (argc != 4) {
    std::cerr << "usage: make_series <data sources folder> <ephemeris folder> <stream folder>\n";
    return 2;
  }
  const fs::path data = argv[1];
  const fs::path out = argv[3];
  // Has to come before the checks, which compute their reference values with the library.
  OpenEphemeris(argv[2]);

  const fs::path nutationSource = data / "nutation" / "iau2000b_lunisolar_77.txt";
  const fs::path meanSource = data / "simon1994" / "plan94_mean_elements.txt";
  const fs::path periodicSource = data / "simon1994" / "plan94_periodic_terms.txt";
  const fs::path yearlySource = data / "deltat" / "deltat_yearly_1620_2019.txt";
  const fs::path monthlySource = data / "deltat" / "deltat_monthly_1973_2023_iers_usno.txt";
  // All five sources are looked for before any output is started, so a missing one is reported at
  // once rather than after the long comparisons.
  for (const fs::path& p : {nutationSource, meanSource, periodicSource, yearlySource, monthlySource})
    if (!fs::exists(p)) Fail("source file missing: " + p.string());

  // Each output is filled, then checked through its temporary name, while the target is still
  // untouched.
  PendingOutput nutation(out / "nutation.items");
  nutation.Write(BlockText(MakeNutation(nutationSource)));
  CheckNutation(nutation.Temporary(), nutationSource.string());
  PendingOutput mean(out / "mean_elements.items");
  mean.Write(BlockText(MakeMeanElements(meanSource)));
  PendingOutput periodic(out / "periodic_terms.items");
  periodic.Write(BlockText(MakePeriodicTerms(periodicSource)));
  CheckMeanElements(mean.Temporary(), periodic.Temporary(), meanSource.string(),
                    periodicSource.string());
  PendingOutput deltaT(out / "delta_t.items");
  deltaT.Write(BlockText(MakeDeltaT(yearlySource, monthlySource)));
  CheckDeltaT(deltaT.Temporary(), yearlySource.string());
  // The last use of the ephemeris is in CheckMeanElements, so the library can be closed here.
  swe_close();

  // Renaming waits until all four blocks have passed. A failed check in any of them therefore
  // leaves every existing block in place, and the stream does not end up with a mix of new and
  // rejected data.
  nutation.Commit();
  mean.Commit();
  periodic.Commit();
  deltaT.Commit();
  return 0;
}
