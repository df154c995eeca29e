// The lunar series block: the ELP/MPP02 main-problem and perturbation series (Chapront & Francou
// 2003) truncated to the program's group sizes.
//
// Block layout, one item per line:
// - 560 main-term rows of 5 items: the multipliers of D, F, l, l' and the amplitude (arcseconds
//   for longitude and latitude, sine terms; kilometres for distance, cosine terms); rows 1..218
//   longitude, 219..406 latitude, 407..560 distance.
// - 883 further-term rows of 16 items: a running number, the multipliers of the 13 arguments
//   (D, F, l, l', the mean longitudes of Mercury..Neptune, the Moon's mean longitude with
//   precession), the sine and the cosine amplitude. Per coordinate the groups of T^0..T^3 terms
//   follow each other (longitude 275 173 66 2, latitude 69 64 19 0, distance 115 68 30 2).
// Each group keeps its terms of largest amplitude, by decreasing amplitude. The constant
// distance term (385000.52719 km) is left out: the program adds its own mean distance. The
// amplitudes are written with the source's own digits.

#include <swephexp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/lunar/lunar_tool.h"

namespace tavix::lunar {

namespace {

constexpr int mainCounts[3] = {218, 188, 154};
constexpr int extraCounts[3][4] = {{275, 173, 66, 2}, {69, 64, 19, 0}, {115, 68, 30, 2}};
constexpr int mainRows = 560;
constexpr int extraRows = 883;
constexpr int mainWidth = 5;
constexpr int extraWidth = 16;
constexpr const char* coordinateNames[3] = {"LONGITUDE", "LATITUDE", "DISTANCE"};
constexpr const char* mainFiles[3] = {"ELP_MAIN.S1", "ELP_MAIN.S2", "ELP_MAIN.S3"};
constexpr const char* pertFiles[3] = {"ELP_PERT.S1", "ELP_PERT.S2", "ELP_PERT.S3"};
constexpr double meanDistanceTerm = 385000.52719;  // km, the source's constant distance term

constexpr double pi = 3.14159265358979323846;
constexpr double degree = pi / 180.0;

struct MainTerm {
  std::array<int, 4> multipliers;  // D, F, l, l'
  std::string amplitudeText;
  double amplitude;
};

struct ExtraTerm {
  std::array<int, 13> multipliers;
  std::string sineText, cosineText;
  double sine, cosine;
  double Size() const { return std::hypot(sine, cosine); }
};

struct Source {
  std::array<std::vector<MainTerm>, 3> main;
  std::array<std::array<std::vector<ExtraTerm>, 4>, 3> extra;  // coordinate, power of T
};

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  if (!tools::ReadLines(file, lines)) Fail("cannot read the ELP/MPP02 file " + file.string());
  return lines;
}

using tools::TrimSpace;

// Fixed-column integer field; fails naming the file and line.
int IntField(const std::string& line, std::size_t at, std::size_t width, const std::string& where) {
  const std::string text = TrimSpace(line.substr(std::min(at, line.size()), width));
  const double value = NumberItem(text, where);
  if (text.find_first_of(".EeDd") != std::string::npos)
    Fail(where + ": \"" + text + "\" is not an integer");
  return static_cast<int>(value);
}

// A group header "<title> <coordinate>. <count> [<power>]"; returns the count.
int Header(const std::string& line, const std::string& title, int coordinate, int power,
           const std::string& where) {
  const std::string expected = title + " " + coordinateNames[coordinate] + ".";
  if (line.compare(0, expected.size(), expected) != 0)
    Fail(where + ": expected a header \"" + expected + " <count>\", found \"" + line + "\"");
  int count = 0, filePower = -1;
  const int fields = std::sscanf(line.c_str() + expected.size(), "%d %d", &count, &filePower);
  if (fields < 1 || count < 0 || (power >= 0 && (fields != 2 || filePower != power)))
    Fail(where + ": header \"" + line + "\" does not give the term count" +
         (power >= 0 ? " of power " + std::to_string(power) : std::string()));
  return count;
}

std::vector<MainTerm> ReadMainFile(const std::filesystem::path& file, int coordinate) {
  const std::vector<std::string> lines = ReadLines(file);
  const std::string name = file.string();
  if (lines.empty()) Fail(name + ": empty file");
  const int count = Header(lines[0], "MAIN PROBLEM.", coordinate, -1, name + " line 1");
  if (static_cast<int>(lines.size()) != count + 1)
    Fail(name + ": the header announces " + std::to_string(count) + " terms, the file has " +
         std::to_string(lines.size() - 1) + " lines after it");
  std::vector<MainTerm> terms;
  for (int n = 1; n <= count; ++n) {
    const std::string& line = lines[n];
    const std::string where = name + " line " + std::to_string(n + 1);
    // Fortran (4i3,2x,f13.5,...): multipliers of D, F, l, l', then the amplitude.
    MainTerm term{};
    for (int j = 0; j < 4; ++j) term.multipliers[j] = IntField(line, 3 * j, 3, where);
    term.amplitudeText = TrimSpace(line.substr(std::min<std::size_t>(14, line.size()), 13));
    term.amplitude = NumberItem(term.amplitudeText, where);
    terms.push_back(term);
  }
  return terms;
}

std::array<std::vector<ExtraTerm>, 4> ReadPertFile(const std::filesystem::path& file,
                                                   int coordinate) {
  const std::vector<std::string> lines = ReadLines(file);
  const std::string name = file.string();
  std::array<std::vector<ExtraTerm>, 4> groups;
  std::size_t at = 0;
  for (int power = 0; power < 4; ++power) {
    if (at >= lines.size()) Fail(name + ": no group of power " + std::to_string(power));
    const int count = Header(lines[at], "PERTURBATIONS.", coordinate, power,
                             name + " line " + std::to_string(at + 1));
    ++at;
    for (int n = 0; n < count; ++n, ++at) {
      if (at >= lines.size())
        Fail(name + ": the group of power " + std::to_string(power) + " ends after " +
             std::to_string(n) + " of its " + std::to_string(count) + " terms");
      const std::string& line = lines[at];
      const std::string where = name + " line " + std::to_string(at + 1);
      // Fortran (i5,2d20.13,16i3): running number, S, C, 16 multipliers of which the last
      // three are always 0.
      if (line.size() < 5 + 40 + 48) Fail(where + ": short record");
      ExtraTerm term{};
      term.sineText = TrimSpace(line.substr(5, 20));
      term.cosineText = TrimSpace(line.substr(25, 20));
      term.sine = NumberItem(term.sineText, where);
      term.cosine = NumberItem(term.cosineText, where);
      for (int j = 0; j < 16; ++j) {
        const int m = IntField(line, 45 + 3 * j, 3, where);
        if (j < 13)
          term.multipliers[j] = m;
        else if (m != 0)
          Fail(where + ": multiplier " + std::to_string(j + 1) + " is not 0");
      }
      groups[power].push_back(term);
    }
  }
  for (; at < lines.size(); ++at)
    if (!TrimSpace(lines[at]).empty())
      Fail(name + " line " + std::to_string(at + 1) + ": unexpected text after the last group");
  return groups;
}

Source ReadSource(const std::filesystem::path& folder) {
  Source source;
  for (int c = 0; c < 3; ++c) {
    source.main[c] = ReadMainFile(folder / mainFiles[c], c);
    source.extra[c] = ReadPertFile(folder / pertFiles[c], c);
  }
  return source;
}

// The `count` terms of largest size, by decreasing size; equal sizes keep the source order.
template <typename Term, typename Size>
std::vector<Term> Largest(std::vector<Term> terms, int count, Size size, const std::string& what) {
  if (static_cast<int>(terms.size()) < count)
    Fail(what + ": " + std::to_string(terms.size()) + " terms, " + std::to_string(count) +
         " needed");
  std::stable_sort(terms.begin(), terms.end(),
                   [&](const Term& a, const Term& b) { return size(a) > size(b); });
  terms.resize(count);
  return terms;
}

std::string MakeBlock(const Source& source, const std::filesystem::path& folder) {
  std::string text;
  AddComment(text,
             "Lunar series: ELP/MPP02 (Chapront & Francou 2003) main problem and perturbations,");
  AddComment(text,
             "truncated by amplitude. 560 rows: D, F, l, l', amplitude (arcsec; km for distance);");
  AddComment(text, "883 rows: running number, 13 multipliers, sine and cosine amplitude.");
  for (int c = 0; c < 3; ++c) {
    std::vector<MainTerm> terms = source.main[c];
    if (c == 2) {
      // The constant distance term is the mean distance, which the program adds itself.
      const auto constant = std::find_if(terms.begin(), terms.end(), [](const MainTerm& t) {
        return t.multipliers == std::array<int, 4>{0, 0, 0, 0};
      });
      if (constant == terms.end() || constant->amplitude != meanDistanceTerm)
        Fail((folder / mainFiles[2]).string() + ": no constant term of 385000.52719 km");
      terms.erase(constant);
    }
    const auto kept = Largest(
        terms, mainCounts[c], [](const MainTerm& t) { return std::fabs(t.amplitude); },
        (folder / mainFiles[c]).string());
    for (const MainTerm& t : kept) {
      for (int m : t.multipliers) AddItem(text, std::to_string(m));
      AddItem(text, t.amplitudeText);
    }
  }
  int running = 0;
  for (int c = 0; c < 3; ++c) {
    for (int power = 0; power < 4; ++power) {
      const auto kept = Largest(
          source.extra[c][power], extraCounts[c][power],
          [](const ExtraTerm& t) { return t.Size(); },
          (folder / pertFiles[c]).string() + " power " + std::to_string(power));
      for (const ExtraTerm& t : kept) {
        AddItem(text, std::to_string(++running));
        for (int m : t.multipliers) AddItem(text, std::to_string(m));
        AddItem(text, t.sineText);
        AddItem(text, t.cosineText);
      }
    }
  }
  return text;
}

// The tables as the program loads them.
struct Tables {
  std::vector<std::array<double, 5>> main;    // rows 0..559
  std::vector<std::array<double, 15>> extra;  // rows 0..882
};

Tables ParseBlock(const std::filesystem::path& file) {
  const std::vector<std::string> items = ReadBlockItems(file);
  const std::size_t expected = mainRows * mainWidth + extraRows * extraWidth;
  if (items.size() != expected)
    Fail(file.string() + ": " + std::to_string(items.size()) + " items, expected " +
         std::to_string(expected));
  Tables tables;
  std::size_t at = 0;
  const auto number = [&] {
    const std::string where = file.string() + " item " + std::to_string(at + 1);
    return NumberItem(items[at++], where);
  };
  for (int r = 0; r < mainRows; ++r) {
    std::array<double, 5> row;
    for (double& v : row) v = number();
    tables.main.push_back(row);
  }
  for (int r = 0; r < extraRows; ++r) {
    const double running = number();
    if (running != r + 1)
      Fail(file.string() + ": further-term row " + std::to_string(r + 1) +
           " has the running number " + items[at - 1]);
    std::array<double, 15> row;
    for (double& v : row) v = number();
    tables.extra.push_back(row);
  }
  return tables;
}

// Rows the program relies on (the leading terms of each coordinate); the source must give them at
// these positions.
void CheckTellingRows(const Tables& t, const std::filesystem::path& folder) {
  struct MainRow {
    int row;
    std::array<double, 5> values;
    const char* file;
  };
  const MainRow mainRowsQuoted[] = {
      {1, {0, 0, 1, 0, 22639.55000}, mainFiles[0]},
      {2, {2, 0, -1, 0, 4586.43061}, mainFiles[0]},
      {3, {2, 0, 0, 0, 2369.91227}, mainFiles[0]},
      {5, {0, 0, 0, 1, -666.44186}, mainFiles[0]},
      {6, {0, 2, 0, 0, -411.60287}, mainFiles[0]},
      {219, {0, 1, 0, 0, 18461.40000}, mainFiles[1]},
      {407, {0, 0, 1, 0, -20905.32206}, mainFiles[2]},
  };
  for (const MainRow& q : mainRowsQuoted) {
    const auto& row = t.main[q.row - 1];
    for (int j = 0; j < 5; ++j) {
      if (row[j] != q.values[j]) {
        Fail(tools::Format("main-term row %d column %d is %.5f, expected %.5f (source %s)", q.row,
                           j + 1, row[j], q.values[j], (folder / q.file).string().c_str()));
      }
    }
  }
  const std::array<double, 15> extraRow1 = {
      0, 0, 1, 0, 0, -18, 16, 0, 0, 0, 0, 0, 0, -12.74921554086, 6.368794709728};
  for (int j = 0; j < 15; ++j) {
    if (t.extra[0][j] != extraRow1[j]) {
      Fail(tools::Format("further-term row 1 column %d is %.13g, expected %.13g (source %s)", j + 1,
                         t.extra[0][j], extraRow1[j], (folder / pertFiles[0]).string().c_str()));
    }
  }
}

double Norm360(double x) {
  x = std::fmod(x, 360.0);
  return x < 0 ? x + 360.0 : x;
}

// The 13 series arguments (degrees) and the Moon's mean longitude with precession, at T Julian
// centuries of dynamical time from J2000, as the program's lunar theory computes them.
struct Arguments {
  double a[13];
  double meanLongitudeOfDate;
};

Arguments FundamentalArguments(double T) {
  const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
  const double w1 = 218.31663528333334 + 481266.4842736056 * T - 0.0019016194444444444 * T2 +
                    1.7820416666666666e-06 * T3 - 1.1647222222222223e-08 * T4;
  const double w2 = 83.35330074721111 + 4067.6167770194443 * T - 0.01062733166111111 * T2 -
                    1.2583091666666667e-05 * T3 + 5.916944444444444e-08 * T4;
  const double w3 = 125.04453500273333 - 1935.533217075 * T + 0.0017656636944444444 * T2 +
                    2.0883e-06 * T3 - 9.961111111111112e-09 * T4;
  const double earth = 100.46642736663334 + 35999.3728612 * T - 5.611111111111111e-06 * T2 +
                       2.5e-09 * T3 + 4.1666666666666665e-11 * T4;
  const double perihelion = 102.93734726944444 + 0.32256761666666667 * T +
                            0.00014701805555555555 * T2 - 3.2816666666666666e-08 * T3 +
                            3.1608333333333334e-09 * T4;
  Arguments r{};
  r.a[0] = Norm360(w1 - earth + 180);
  r.a[1] = Norm360(w1 - w3);
  r.a[2] = Norm360(w1 - w2);
  r.a[3] = Norm360(earth - perihelion);
  const double planets[8][2] = {
      {252.2508935886, 149472.67463024444}, {181.9790995608, 58517.81568271389},
      {100.46642736663334, 35999.3728612},  {355.4343452161, 19140.299349822224},
      {34.3514942756, 3034.9057148194443},  {50.0774729153, 1222.1137045333332},
      {314.0512095094, 428.46738290277773}, {304.3491134364, 218.48552694444444}};
  for (int p = 0; p < 8; ++p) r.a[4 + p] = Norm360(planets[p][0] + planets[p][1] * T);
  r.a[12] = Norm360(w1) + 1.3968880416666667 * T;
  // General precession in longitude from J2000 (Simon et al. 1994), t in Julian millennia.
  const double t = T / 10;
  const double precession = (502882000 * t + 1112022 * t * t + 773 * t * t * t -
                             2353 * t * t * t * t - 18 * std::pow(t, 5) + 2 * std::pow(t, 6)) /
                            10000 / 3600;
  r.meanLongitudeOfDate = Norm360(w1) + precession;
  return r;
}

// Longitude (degrees, mean equinox of date), latitude (degrees) and distance (km) from the tables.
std::array<double, 3> SumSeries(const Tables& t, double T) {
  const Arguments args = FundamentalArguments(T);
  std::array<double, 3> total{};
  int mainRow = 0, extraRow = 0;
  for (int c = 0; c < 3; ++c) {
    for (int n = 0; n < mainCounts[c]; ++n, ++mainRow) {
      const auto& row = t.main[mainRow];
      double argument = 0;
      for (int j = 0; j < 4; ++j) argument += row[j] * args.a[j];
      argument = Norm360(argument) * degree;
      total[c] += row[4] * (c == 2 ? std::cos(argument) : std::sin(argument));
    }
    double factor = 1;
    for (int power = 0; power < 4; ++power, factor *= T) {
      double sum = 0;
      for (int n = 0; n < extraCounts[c][power]; ++n, ++extraRow) {
        const auto& row = t.extra[extraRow];
        double argument = 0;
        for (int j = 0; j < 13; ++j) argument += row[j] * args.a[j];
        argument = Norm360(argument) * degree;
        sum += row[13] * std::sin(argument) + row[14] * std::cos(argument);
      }
      total[c] += sum * factor;
    }
  }
  return {Norm360(total[0] / 3600 + args.meanLongitudeOfDate), total[1] / 3600,
          total[2] + 385000.56};
}

// Largest effect of the terms left out, at |T| <= 1: the sum of their amplitudes.
std::array<double, 3> TruncationBound(const Source& source) {
  std::array<double, 3> bound{};
  for (int c = 0; c < 3; ++c) {
    std::vector<double> sizes;
    for (const MainTerm& t : source.main[c])
      if (!(c == 2 && t.multipliers == std::array<int, 4>{0, 0, 0, 0}))
        sizes.push_back(std::fabs(t.amplitude));
    std::sort(sizes.rbegin(), sizes.rend());
    for (std::size_t n = mainCounts[c]; n < sizes.size(); ++n) bound[c] += sizes[n];
    for (int power = 0; power < 4; ++power) {
      sizes.clear();
      for (const ExtraTerm& t : source.extra[c][power]) sizes.push_back(t.Size());
      std::sort(sizes.rbegin(), sizes.rend());
      for (std::size_t n = extraCounts[c][power]; n < sizes.size(); ++n) bound[c] += sizes[n];
    }
  }
  return bound;
}

// The full ELP/MPP02 series with its nominal constants and the program's mean arguments stays
// within 0.16" and 0.1 km of the Swiss Ephemeris Moon over 1900..2100; the truncated series may
// add at most the terms it leaves out.
constexpr double theoryAllowance[3] = {0.5, 0.5, 0.5};  // arcseconds, arcseconds, km

void CheckAgainstEphemeris(const Tables& t, const Source& source,
                           const std::filesystem::path& folder, const std::filesystem::path& file) {
  const std::array<double, 3> bound = TruncationBound(source);
  // Geometric geocentric Moon, ecliptic and mean equinox of date.
  const int flags = SEFLG_TRUEPOS | SEFLG_NOABERR | SEFLG_NOGDEFL | SEFLG_NONUT;
  double worst[3] = {0, 0, 0};
  double worstJd[3] = {0, 0, 0};
  const int dates = 401;
  for (int k = 0; k < dates; ++k) {
    // 1900..2100, every 182.6 days plus a drifting fraction so the Moon's phase varies.
    const double jd = 2415020.5 + k * (73049.0 / (dates - 1)) + 0.37 * (k % 7);
    const double T = (jd - 2451545.0) / 36525.0;
    const std::array<double, 3> moon = SumSeries(t, T);
    double reference[6];
    EphemerisCalc(jd, SE_MOON, flags, reference);
    double dl = moon[0] - reference[0];
    dl -= 360 * std::round(dl / 360);
    const double difference[3] = {dl * 3600, (moon[1] - reference[1]) * 3600,
                                  moon[2] - reference[2] * 149597870.700};
    for (int c = 0; c < 3; ++c) {
      if (std::fabs(difference[c]) > worst[c]) {
        worst[c] = std::fabs(difference[c]);
        worstJd[c] = jd;
      }
    }
  }
  std::printf(
      "make_lunar: %s: Moon against the Swiss Ephemeris at %d dates 1900..2100: longitude %.2f\" "
      "(JD %.1f), latitude %.2f\" (JD %.1f), distance %.3f km (JD %.1f); terms left out sum to "
      "%.2f\", %.2f\", %.3f km\n",
      file.filename().string().c_str(), dates, worst[0], worstJd[0], worst[1], worstJd[1], worst[2],
      worstJd[2], bound[0], bound[1], bound[2]);
  const char* units[3] = {"\"", "\"", " km"};
  for (int c = 0; c < 3; ++c) {
    if (worst[c] > bound[c] + theoryAllowance[c]) {
      Fail(
          tools::Format("the series' Moon differs from the Swiss Ephemeris by %.3f%s in %s, more "
                        "than the %.3f%s its truncation and the theory allow (source %s)",
                        worst[c], units[c], coordinateNames[c], bound[c] + theoryAllowance[c],
                        units[c], folder.string().c_str()));
    }
  }
}

}  // namespace

void MakeLunarSeries(const std::string& elpFolder, const std::filesystem::path& output) {
  const std::filesystem::path folder = elpFolder;
  if (!std::filesystem::is_directory(folder)) Fail("no ELP/MPP02 folder " + elpFolder);
  const Source source = ReadSource(folder);
  PendingOutput pending(output);
  pending.Write(MakeBlock(source, folder));
  const Tables tables = ParseBlock(pending.Temporary());
  CheckTellingRows(tables, folder);
  CheckAgainstEphemeris(tables, source, folder, output);
  pending.Commit();
}

}  // namespace tavix::lunar
