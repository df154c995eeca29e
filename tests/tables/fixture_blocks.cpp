// Writes the fixture blocks of the loader tests into a folder: stand-ins for the blocks that the
// build's tools make from public sources, and a block of item-format cases that takes the place
// of the planetary hours.
//
//   tables_fixture_blocks <folder>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/tables/fixture_values.h"

namespace {

std::string folder;
// A failed write is remembered and does not end the run: the remaining blocks are still tried and
// the exit status reports the failure.
bool failed = false;

void Write(const std::string& name, const std::vector<std::string>& lines) {
  const std::string path = folder + "/" + name + ".items";
  // Binary mode keeps the line ends as given, which the item ending in a carriage return depends
  // on.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << '\n';
  // Closing flushes the last buffered lines, so the state is tested only afterwards and a failure
  // at that point is caught as well.
  out.close();
  if (!out) {
    std::cerr << "cannot write " << path << "\n";
    failed = true;
  }
}

std::string N(long v) { return std::to_string(v); }

// Writes millionths as a decimal, the zero padding keeping small fractions in place: 80726 becomes
// "0.080726". The value must not be negative, since the remainder would bring a second minus sign
// after the point.
std::string Millionths(long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld.%06ld", v / 1000000, v % 1000000);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tables_fixture_blocks <folder>\n";
    return 1;
  }
  folder = argv[1];

  // The quotes carry what a bare line would leave unclear: blanks at the ends, a leading # and an
  // empty item. Rounded to even, 2.5 goes to 2 and -3.5 to -4.
  Write("planetary_hours", {
      "# item-format cases",
      "\"Moon     \"",
      "\"  lead and trail  \"",
      "inner  blanks kept",
      "#",
      "\"#not a comment\"",
      "",
      "-0.8045039999382D+01",
      "0.1352E9",
      "07",
      "-01.7500",
      "# halves round to even",
      "2.5",
      "-3.5",
      "\"  42  \"",
      "crlf line\r",
      "\"\"",
  });

  std::vector<std::string> v;
  for (int i = 1; i <= 246; ++i) v.push_back("deep space object " + N(i));
  Write("deep_space", v);

  v.clear();
  for (int r = 1; r <= 560; ++r)
    for (int j = 1; j <= 5; ++j) {
      // Row 1 is written out literally. In later rows column 5 puts the digits behind "0." and
      // their count into the exponent, so 1234 would be written 0.1234D+4 and read back whole.
      // This needs a value without a sign.
      if (r == 1) {
        const char* first[] = {"0", "0", "1", "0", "22639.55000"};
        v.push_back(first[j - 1]);
      } else if (j == 5) {
        // the amplitude with a D exponent
        v.push_back("0." + N(fixture::LunarMain(r, j)) + "D+" + N(N(fixture::LunarMain(r, j)).size()));
      } else {
        v.push_back(N(fixture::LunarMain(r, j)));
      }
    }
  for (int r = 1; r <= 883; ++r) {
    // The running number goes in front of these rows only; the 560 rows above have none.
    v.push_back(N(r));
    for (int j = 1; j <= 15; ++j) {
      if (r == 1) {
        const char* first[] = {"0", "0", "1", "0", "0", "-18", "16", "0", "0", "0", "0", "0",
                               "0", "-0.1274921554086D+02", "0.6368794709728D+01"};
        v.push_back(first[j - 1]);
      } else {
        v.push_back(N(fixture::LunarExtra(r, j)));
      }
    }
  }
  Write("lunar_series", v);

  v.clear();
  // Starts at 3708 because the loader's table holds its own position number up to 3707.
  for (int p = 3708; p <= 17501; ++p) v.push_back(N(fixture::AsteroidNumber(p)));
  Write("asteroid_numbers", v);

  v.clear();
  for (int b = 0; b < 4; ++b)
    for (int k = 1; k <= 1461; ++k)
      for (int f = 1; f <= 6; ++f) {
        if (b == 0 && k == 1) {
          // Two of these have eight decimals, so that the conversion to millionths has something
          // to round.
          const char* ceres[] = {"0.08072563", "10.636056", "63.052626", "85.012599",
                                 "2.76686669", "314.803421"};
          v.push_back(ceres[f - 1]);
        } else {
          v.push_back(Millionths(fixture::MinorPlanetMillionths(b, k, f)));
        }
      }
  Write("minor_planets", v);

  v.clear();
  // Eight items a star, the coordinates packed as whole part, then two digits each of minutes and
  // seconds. The second name tests trimming and the third is longer than the 21 characters held.
  const std::vector<std::vector<std::string>> stars = {
      {"0.01357", "-77.0357", "-282", "-177", "11", "24", "47", "theOct"},
      {"6.4508", "-16.4258", "-546.01", "-1223.07", "379.21", "-5.5", "-14",
       "\"  alfCMa Sirius  \""},
      {"14.3940", "-60.5006", "-3679.25", "473.67", "754.81", "-22.4", "0",
       "alfCen Rigil Kentaurus and more"},
  };
  for (const auto& star : stars) v.insert(v.end(), star.begin(), star.end());
  for (int s = 4; s <= 1077; ++s) {
    // Star 90 becomes "18.3000" and "-0.57", that is 18.5 hours and a negative declination with
    // zero whole degrees.
    const std::string record[] = {N(s % 24) + ".3000", "-" + N(s % 90) + ".57", "1", "2", "3",
                                  "4", N(s % 60), "star" + N(s)};
    v.insert(v.end(), std::begin(record), std::end(record));
  }
  for (const char* item : {"23.59599", "89.5959", "0", "0", "0", "0", "21", "last"})
    v.push_back(item);
  Write("stars", v);

  v.clear();
  for (int r = 1; r <= 357; ++r) {
    if (r == 1) {
      for (const char* item : {"0.0000", "24.0000", "88.0000", "UMi"}) v.push_back(item);
    } else if (r == 2) {
      for (const char* item : {"8.0000", "14.5000", "86.5000", "Serpens"}) v.push_back(item);
    } else if (r == 3) {
      for (const char* item : {"21.0000", "23.0000", "86.1667", "Ps"}) v.push_back(item);
    } else if (r == 357) {
      for (const char* item : {"0.0000", "24.0000", "-90.0000", "Oct"}) v.push_back(item);
    } else {
      // The filler rows follow from the row number, with whole-number division: row 4 is written
      // as 4.2500, 5.7500, 83.5000 and C4.
      v.push_back(N(r % 24) + ".2500");
      v.push_back(N(r % 24 + 1) + ".7500");
      v.push_back(N(85 - r / 2) + ".5000");
      v.push_back("C" + N(r % 100));
    }
  }
  Write("constellation_boundaries", v);

  v.clear();
  // The quotes keep the blanks at both ends of each text as part of the item.
  for (int s = 1; s <= 3; ++s)
    for (int d = 1; d <= 360; ++d) v.push_back("\" set " + N(s) + " degree " + N(d) + " \"");
  Write("degree_symbols", v);

  v.clear();
  for (int i = 1; i <= 400; ++i) v.push_back(N(fixture::DeltaT(i)));
  Write("delta_t", v);

  v.clear();
  const char* nutationRow1[] = {"0", "0", "0", "0", "1", "-172064161", "-174666", "33386",
                                "92052331", "9086", "15377"};
  for (int r = 1; r <= 77; ++r)
    for (int j = 1; j <= 11; ++j)
      v.push_back(r == 1 ? nutationRow1[j - 1] : N(fixture::Nutation(r, j)));
  Write("nutation", v);

  v.clear();
  // The element runs slowest here, although MeanElement takes the planet first; the loader has to
  // read in this order.
  for (int e = 1; e <= 6; ++e)
    for (int p = 2; p <= 9; ++p)
      for (int c = 2; c <= 8; ++c)
        v.push_back(e == 1 && p == 2 && c == 2 ? "1.0000010178" : N(fixture::MeanElement(p, e, c)));
  Write("mean_elements", v);

  v.clear();
  const char* multA1[] = {"16002", "21863", "32004", "10931", "14529", "16368", "15318", "32794", "0"};
  for (int t = 0; t < 6; ++t) {
    // The first three tables have nine columns and the last three ten, 3 * 72 + 3 * 80 = 456 items
    // in all.
    const int columns = t < 3 ? 9 : 10;
    for (int r = 1; r <= 8; ++r)
      for (int k = 1; k <= columns; ++k)
        v.push_back(t == 0 && r == 1 ? multA1[k - 1] : N(fixture::PeriodicTerm(t, r, k)));
  }
  Write("periodic_terms", v);

  v.clear();
  const char* rate1[] = {"-1.4979", "49.1562", "-75869.8120", "35.458", "4.231", "-2.001"};
  for (int k = 1; k <= 80; ++k)
    for (int j = 1; j <= 6; ++j) v.push_back(k == 1 ? rate1[j - 1] : N(fixture::LunarRate(k, j)));
  Write("lunar_rate_terms", v);

  // A non-zero status tells the caller that at least one block was not fully written.
  return failed ? 1 : 0;
}
