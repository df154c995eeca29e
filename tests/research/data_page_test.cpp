// The items of the astronomical data page at their edges: the apparent time after local
// midnight, delta-T beyond a day, the shortened apsides, the reflected Part of Fortune.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <regex>
#include <string>

#include "chart/state.h"
#include "engine/angles.h"
#include "engine/state.h"
#include "output/formatting.h"
#include "research/astronomical_data.h"
#include "tests/graphics/graphics_fixture.h"

namespace tavix {
namespace {

class DataPage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { graphics_test::StartProgram(); }
};

TEST(ReduceHours, IntoZeroToTwentyFour) {
  const struct {
    double in, out;
  } cases[] = {{-0.15, 23.85}, {0, 0}, {23.99, 23.99}, {24, 0}, {24.5, 0.5}, {-24.25, 23.75}};
  for (const auto& c : cases) EXPECT_NEAR(ReduceHours(c.in), c.out, 1e-12) << c.in;
}

// 11 February 2001, 0h05m UT at Greenwich: local mean time 0h05m, the equation of time -14m20s,
// so the sundial reads 23h50m40s of the day before.
TEST_F(DataPage, ApparentTimeAfterMidnightWithANegativeEquation) {
  graphics_test::MakeRadix(2451951.5 + 5 / 1440.0, 51.48, 0);
  ASSERT_LT(chartConstants(kEquationOfTime), -0.2);
  const Array1<DataItem, 40> items = AstronomicalDataItems();
  EXPECT_EQ(items(17).label, "Apparent Time");
  const std::string& t = items(17).value;
  EXPECT_EQ(t.substr(0, 6), "23h50m") << t;
  // The same sum without the reduction comes out negative: "-0h09m..." is no time of day.
  std::string unreduced;
  FormatSexagesimalTenths(24, utHours + chartConstants(kEquationOfTime), 0, unreduced);
  EXPECT_EQ(unreduced.find('-'), 0u) << unreduced;
  EXPECT_EQ(items(13).value.substr(0, 6), " 0h05m") << items(13).value;
}

TEST_F(DataPage, ShortenedApsidesAndTheReflectedPartOfFortune) {
  graphics_test::MakeRadix(2447955.5 + 0.378819, 40 + 25 / 60.0, 3 + 42 / 60.0);
  const Array1<DataItem, 40> items = AstronomicalDataItems();
  // Whole degrees and the sign only: "19 Ari".
  for (int k : {28, 30}) {
    const std::string& t = items(k).value;
    ASSERT_EQ(t.size(), 6u) << t;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(t[1]))) << t;
    EXPECT_EQ(t[2], ' ') << t;
  }
  std::int32_t sign;
  std::string text, compact;
  FormatZodiac(0, Norm360(2 * cuspTable(kAscendantSlot) - cuspTable(kFortunaSlot)), 0, sign, text,
               compact);
  EXPECT_EQ(items(40).value, text);
  for (int k = 1; k <= 40; ++k) EXPECT_FALSE(items(k).label.empty()) << k;
}

// Beyond a day of delta-T the hours are written in full before the "h".
TEST_F(DataPage, DeltaTBeyondADay) {
  graphics_test::MakeRadix(-1500000.5, 30, 0);
  ASSERT_GT(chartConstants(kDeltaT), 1);
  const std::string t = AstronomicalDataItems()(9).value;
  const long hours = static_cast<long>(std::trunc(chartConstants(kDeltaT) * 24));
  EXPECT_EQ(t.substr(0, t.find('h')), std::to_string(hours)) << t;
}

// 31 December 8000, past the Sun's data: what the page takes from the Sun says so instead of a
// value made from an empty row; the Moon's items keep their values. In the Sun's years nothing
// says so.
TEST_F(DataPage, ItemsOfTheSunBeyondItsDataAreOutOfRange) {
  const int sunItems[] = {4, 5, 15, 17, 25, 29, 30, 31, 38, 40};
  const struct {
    double jd;
    bool sun;
  } cases[] = {{4643364.5, false}, {2447955.5 + 0.378819, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jd);
    graphics_test::MakeRadix(c.jd, 40, 0);
    const Array1<DataItem, 40> items = AstronomicalDataItems();
    for (int k = 1; k <= 40; ++k) {
      const bool fromSun =
          std::find(std::begin(sunItems), std::end(sunItems), k) != std::end(sunItems);
      EXPECT_EQ(items(k).value == "OUT OF RANGE", fromSun && !c.sun) << k << " " << items(k).value;
    }
  }
}

// The numbers of a text (degrees or hours, minutes, seconds and a digit of tenths after the
// seconds' mark) as one value: "23°26'32"9" is 23 + 26/60 + 32.9/3600; a leading minus makes it
// negative.
double SexagesimalValue(const std::string& t) {
  const std::regex number("[0-9]+(\\.[0-9]+)?");
  double value = 0, unit = 1;
  int k = 0;
  for (std::sregex_iterator it(t.begin(), t.end(), number), end; it != end && k < 4;
       ++it, ++k, unit /= 60)
    value += std::stod(it->str()) * (k < 3 ? unit : 1.0 / 36000);
  return t.find('-') != std::string::npos ? -value : value;
}

// A long zodiac text "dd,mm.m Sgn" as a longitude.
double ZodiacValue(const std::string& t) {
  static const std::string signs = "AriTauGemCanLeoVirLibScoSagCapAquPis";
  const std::string sign = t.substr(t.size() - 3);
  return 30.0 * static_cast<double>(signs.find(sign) / 3) +
         SexagesimalValue(t.substr(0, t.size() - 3));
}

// The items that come from the time, the frames and the mean elements at the chart of 5 March
// 1990 9h05m30s UT at 40n25 3w42, against the Swiss Ephemeris and the published series, each
// within its printed digit and the two programs' models: the Julian Day; delta-T (the observed
// tables of both, 0.1 s); the local mean time 3.7 / 15 hours before UT; the nutation in longitude
// and the true obliquity (0.05"); the rate of the general precession (IAU 2006, 5028.796195 +
// 2.2108696 T arcseconds a century); the Fagan/Bradley ayanamsa (0.5", as the precession
// listing); the mean apogee of the Sun, the longitude of the Earth's perihelion (Meeus, table
// 31.a: 102.937348 + 1.7195269 T + 0.00045962 T^2, 1" from the program's mean elements); the
// corrected apogee of the Moon.
TEST_F(DataPage, ItemsAgreeWithTheReference) {
  const double jd = 2447955.5 + (9 + 5 / 60.0 + 30 / 3600.0) / 24;
  graphics_test::MakeRadix(jd, 40 + 25 / 60.0, 3 + 42 / 60.0);
  const Array1<DataItem, 40> items = AstronomicalDataItems();
  swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR));
  char err[256] = "";
  double nut[6];
  ASSERT_GE(swe_calc_ut(jd, SE_ECL_NUT, 0, nut, err), 0) << err;
  const double deltaT = swe_deltat(jd), T = (jd + deltaT - 2451545.0) / 36525;
  EXPECT_NEAR(std::stod(items(7).value), jd, 0.6e-5) << items(7).value;
  EXPECT_NEAR(SexagesimalValue(items(9).value) * 3600, deltaT * 86400, 0.15) << items(9).value;
  EXPECT_NEAR(SexagesimalValue(items(13).value), 9 + 5 / 60.0 + 30 / 3600.0 - 3.7 / 15, 0.06 / 3600)
      << items(13).value;
  EXPECT_NEAR(std::stod(items(33).value), nut[2] * 3600, 0.1) << items(33).value;
  EXPECT_NEAR(SexagesimalValue(items(37).value) * 3600, nut[0] * 3600, 0.1) << items(37).value;
  EXPECT_NEAR(std::stod(items(35).value), (5028.796195 + 2 * 1.1054348 * T) / 100, 0.006)
      << items(35).value;
  swe_set_sid_mode(SE_SIDM_FAGAN_BRADLEY, 0, 0);
  double ayanamsa = 0;
  ASSERT_GE(swe_get_ayanamsa_ex_ut(jd, SEFLG_SWIEPH, &ayanamsa, err), 0) << err;
  EXPECT_NEAR(SexagesimalValue(items(39).value) * 3600, ayanamsa * 3600, 0.55) << items(39).value;
  const double perihelion = 102.937348 + (1.7195269 + 0.00045962 * T) * T;
  EXPECT_NEAR(std::remainder(ZodiacValue(items(29).value) - perihelion, 360.0) * 60, 0,
              0.05 + 1.0 / 60)
      << items(29).value;
  // The corrected lunar apogee, in whole degrees: the mean apogee (the mean perigee of Meeus,
  // chapter 47, plus 180) moved by 12.3 sin 2y, y the apparent Sun's distance from it; the
  // degree shown is the one the longitude lies in, within a minute of either edge.
  const double apogee = 83.3532465 + (4069.0137287 - 0.01032 * T) * T + 180;
  double sun[6];
  ASSERT_GE(swe_calc_ut(jd, SE_SUN, SEFLG_SWIEPH, sun, err), 0) << err;
  const double corrected = apogee + 12.3 * std::sin(2 * (sun[0] - apogee) * M_PI / 180);
  const double shown = std::remainder(corrected - ZodiacValue(items(30).value), 360.0);
  EXPECT_GT(shown, -1.0 / 60) << items(30).value;
  EXPECT_LT(shown, 1 + 1.0 / 60) << items(30).value;
}

}  // namespace
}  // namespace tavix
