// "vsopm.fle" as the program reads it: addressed through the program's own series index (the
// vsop87_index block of the built-in data) and evaluated term by term, against the Swiss
// Ephemeris.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// index[o][c][s]: object 1..10, coordinate 1..3, slot 1..7, read from the block's items.
using SeriesIndex = std::array<std::array<std::array<std::int32_t, 8>, 4>, 11>;

SeriesIndex ReadIndexItems(const char* path) {
  std::ifstream in(path);
  SeriesIndex index{};
  std::vector<std::int32_t> values;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    values.push_back(std::stoi(line));
  }
  EXPECT_EQ(values.size(), 210u) << path;
  std::size_t i = 0;
  for (int o = 1; o <= 10; ++o)
    for (int c = 1; c <= 3; ++c)
      for (int s = 1; s <= 7; ++s) index[o][c][s] = i < values.size() ? values[i++] : 0;
  return index;
}

std::vector<double> ReadDoubles(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<double> values(bytes.size() / 8);
  for (std::size_t k = 0; k < values.size(); ++k) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
      bits |= std::uint64_t{static_cast<unsigned char>(bytes[8 * k + i])} << (8 * i);
    std::memcpy(&values[k], &bits, 8);
  }
  return values;
}

class VsopmFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    index_ = ReadIndexItems(TAVIX_VSOP87_INDEX_ITEMS);
    coefficients_ = ReadDoubles(TAVIX_VSOPM_FILE);
    swe_set_ephe_path(const_cast<char*>(SWE_EPHE_DIR));
  }
  static void TearDownTestSuite() { swe_close(); }

  // Position of an object at a Julian Day (TT): coordinate c sums, for each power a of tau, the
  // index's count of terms A cos(B + C tau) times tau^a; term s starts at double 3s - 2.
  static std::array<double, 3> Evaluate(int object, double jd) {
    const double tau = (jd - 2451545.0) / 365250.0;
    std::array<double, 3> p{};
    std::size_t term = static_cast<std::size_t>(index_[object][1][1]);
    for (int c = 1; c <= 3; ++c)
      for (int s = 2; s <= 7; ++s) {
        double sum = 0;
        for (int n = 0; n < index_[object][c][s]; ++n, ++term) {
          const double* t = &coefficients_.at(3 * term - 3);
          sum += t[0] * std::cos(t[1] + t[2] * tau);
        }
        p[c - 1] += sum * std::pow(tau, s - 2);
      }
    return p;
  }

  static SeriesIndex index_;
  static std::vector<double> coefficients_;
};

SeriesIndex VsopmFile::index_;
std::vector<double> VsopmFile::coefficients_;

// The objects tile the file in order, with no gap and no overlap.
TEST_F(VsopmFile, IndexBlocksTileTheFile) {
  std::int64_t next = 1;
  for (int o = 2; o <= 10; ++o) {
    EXPECT_EQ(index_[o][1][1], next) << "first term of object " << o;
    for (int c = 1; c <= 3; ++c)
      for (int s = 2; s <= 7; ++s) next += index_[o][c][s];
  }
  EXPECT_EQ(static_cast<std::int64_t>(coefficients_.size()), 3 * (next - 1));
}

constexpr double arcsecond = 4.8481368110953599e-06;

struct Body {
  int object;
  int sweNumber;
  std::int32_t centre;  // SEFLG_HELCTR or SEFLG_BARYCTR
  double tolerance;     // AU, per coordinate
};

// VSOP87 holds the direction of Mercury..Saturn to 1" of its fit to DE200 within two millennia
// of J2000 (Bretagnon and Francou 1988): 1" at the aphelion distance; the frames of DE200 and of
// the Swiss Ephemeris differ by well under 0.1". The DE200 orbits of Uranus and Neptune were off
// by up to about 2" from the ephemerides fitted after the Voyager encounters: 3" for them. The
// Sun's offset from the barycentre follows the giant planets' masses: VSOP87 keeps those of
// DE200, and Neptune's (1/19314) and Uranus's (1/22960) were revised by 0.5% and 0.25%, which
// moves the Sun by 30 AU / 19314 x 0.005 + 19.2 AU / 22960 x 0.0025 = 1e-5 AU, plus 3e-7 AU for
// Pluto, which VSOP87 leaves out.
const Body bodies[] = {
    {2, SE_EARTH, SEFLG_HELCTR, 1.017 * arcsecond},
    {3, SE_MERCURY, SEFLG_HELCTR, 0.467 * arcsecond},
    {4, SE_VENUS, SEFLG_HELCTR, 0.728 * arcsecond},
    {5, SE_MARS, SEFLG_HELCTR, 1.666 * arcsecond},
    {6, SE_JUPITER, SEFLG_HELCTR, 5.46 * arcsecond},
    {7, SE_SATURN, SEFLG_HELCTR, 10.1 * arcsecond},
    {8, SE_URANUS, SEFLG_HELCTR, 3 * 20.1 * arcsecond},
    {9, SE_NEPTUNE, SEFLG_HELCTR, 3 * 30.4 * arcsecond},
    {10, SE_SUN, SEFLG_BARYCTR, 1.1e-5},
};

TEST_F(VsopmFile, MatchesSwissEphemeris) {
  const double dates[] = {2378495.0, 2415020.0, 2451545.0, 2469807.5, 2488070.0};
  for (const Body& body : bodies) {
    for (double jd : dates) {
      double xx[6];
      char error[AS_MAXCH] = "";
      const std::int32_t flags = SEFLG_SWIEPH | body.centre | SEFLG_XYZ | SEFLG_J2000 |
                                 SEFLG_NONUT | SEFLG_TRUEPOS;
      const std::int32_t result = swe_calc(jd, body.sweNumber, flags, xx, error);
      ASSERT_GE(result, 0) << error;
      ASSERT_TRUE(result & SEFLG_SWIEPH) << "no ephemeris file for JD " << jd;
      const std::array<double, 3> p = Evaluate(body.object, jd);
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(p[c], xx[c], body.tolerance)
            << "object " << body.object << " coordinate " << c + 1 << " at JD " << jd;
    }
  }
}

}  // namespace
