// The lunar node and apogee and the fixed stars against the Swiss Ephemeris.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/chart.h"
#include "engine/stars.h"
#include "engine/state.h"
#include "engine/calendar.h"
#include "tables/tables.h"
#include "tests/engine/engine_test_support.h"

namespace {

using namespace tavix;
using engine_test::AngleDiff;
using engine_test::Jd;

constexpr double kArcsec = 1.0 / 3600.0;
constexpr double kDeg = M_PI / 180.0;

class ReferencePoints : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_test::ResetEngineState();
    swe_set_ephe_path(TAVIX_SWE_EPHE_DIR);
  }
};

double DayOf(int year, int month, double day) {
  gregorianFlag = true;
  DateToDayNumber(static_cast<int>(day), month, year);
  return dayNumber + (day - std::trunc(day));
}

double ReferenceLongitude(int sweBody, double* latitude = nullptr) {
  double x[6];
  char err[256];
  EXPECT_GE(swe_calc(Jd(dayNumber) + chartConstants(6), sweBody, SEFLG_SWIEPH, x, err), 0) << err;
  if (latitude) *latitude = x[1];
  return x[0];
}

TEST_F(ReferencePoints, LunarNodeAndApogee) {
  double meanNode = 0, trueNode = 0, meanApogee = 0, oscApogee = 0, reduction = 0;
  for (int i = 0; i < 400; ++i) {
    const double day = DayOf(1800, 1, 1.0) + i * 365.2422 + i * 0.77;
    dayNumber = day;
    lunarNodeMode = 1;
    lunarApogeeMode = 1;
    int moon = 1;
    ComputeBody(moon);
    // The mean node is a polynomial of the lunar theory in both: 1".
    const double dNode = AngleDiff(positionTable(98, 1), ReferenceLongitude(SE_MEAN_NODE)) / kArcsec;
    EXPECT_LT(std::fabs(dNode), 1.0) << Jd(day);
    meanNode = std::max(meanNode, std::fabs(dNode));
    meanApogee = std::max(meanApogee,
                          std::fabs(AngleDiff(positionTable(99, 1), ReferenceLongitude(SE_MEAN_APOG))));
    // The mean apogee is the point of the mean orbit (node chartConstants 12) reduced to the
    // ecliptic with the Moon's osculating inclination: tan(lambda - node) = cos i tan(u).
    {
      const double lambdaE = positionTable(99, 1) - chartConstants(4);
      const double u = lambdaE - chartConstants(12);
      const double inc = elementsTable(1, 5);
      const double lambda0 = std::atan2(std::sin(u * kDeg), std::cos(u * kDeg) * std::cos(inc));
      // Its own orbit longitude follows the stated mean-apogee polynomial.
      const double T = julianCenturies;
      const double expected = 263.35324312 + 4069.01363525 * T +
                              (-37.1582 * T * T - 0.04497 * T * T * T + 0.00018948 * T * T * T * T) / 3600.0;
      const double d = AngleDiff(lambda0 / kDeg + chartConstants(12), expected) / kArcsec;
      // The fifth-order series of the reduction leaves tan^12(i/2), far below 0.001".
      EXPECT_LT(std::fabs(d), 0.001) << Jd(day);
      reduction = std::max(reduction, std::fabs(d));
    }
    lunarNodeMode = 2;
    lunarApogeeMode = 2;
    ComputeBody(moon);
    trueNode = std::max(trueNode,
                        std::fabs(AngleDiff(positionTable(98, 1), ReferenceLongitude(SE_TRUE_NODE))));
    oscApogee = std::max(oscApogee,
                         std::fabs(AngleDiff(positionTable(99, 1), ReferenceLongitude(SE_OSCU_APOG))));
  }
  std::printf("[ report ] 1800..2200: mean node %.3f\", mean apogee %.3f deg (reduction %.5f\"), "
              "true node %.3f deg, osculating apogee %.3f deg\n",
              meanNode, meanApogee, reduction, trueNode, oscApogee);
}

int FindStar(const char* properName) {
  for (int s = 1; s <= starCatalogue.upper; ++s)
    if (std::strstr(starCatalogue(s).name, properName)) return s;
  return 0;
}

TEST_F(ReferencePoints, FixedStarsWhoseCataloguesAgree) {
  const char* names[] = {"Aldebaran", "Regulus", "Spica", "Antares", "Vega", "Capella",
                         "Arcturus", "Altair", "Pollux", "Deneb", "Betelgeuse", "Rigel",
                         "Fomalhaut", "Castor", "Denebola", "Hamal"};
  int agreeing = 0;
  double worst = 0;
  for (const char* name : names) {
    const int star = FindStar(name);
    if (star == 0) continue;
    // The catalogue position at J2000 against the reference's astrometric J2000 position.
    char sweName[64];
    double x[6];
    char err[256];
    std::snprintf(sweName, sizeof sweName, "%s", name);
    if (swe_fixstar2(sweName, 2451545.0,
                     SEFLG_SWIEPH | SEFLG_EQUATORIAL | SEFLG_J2000 | SEFLG_ICRS | SEFLG_NOABERR |
                         SEFLG_NOGDEFL | SEFLG_HELCTR,
                     x, err) < 0)
      continue;
    const StarRecord& r = starCatalogue(star);
    const double dRa = AngleDiff(r.rightAscension * 15.0, x[0]) * std::cos(x[1] * kDeg) / kArcsec;
    const double dDec = (r.declination - x[1]) / kArcsec;
    std::printf("[ report ] %-10s catalogue against reference at J2000: %+.2f\" %+.2f\"\n", name,
                dRa, dDec);
    if (std::fabs(dRa) > 0.3 || std::fabs(dDec) > 0.3) continue;
    ++agreeing;
    for (int year : {1950, 2000, 2050}) {
      engine_test::SetInstant(DayOf(year, 3, 1.0), 90.0, 0.0);
      int sun = 2;
      ComputeBody(sun);
      double ra, dec;
      float magnitude;
      std::string starName;
      StarApparentPlace(star, ra, dec, magnitude, starName);
      std::snprintf(sweName, sizeof sweName, "%s", name);
      ASSERT_GE(swe_fixstar2(sweName, Jd(dayNumber) + chartConstants(6),
                             SEFLG_SWIEPH | SEFLG_EQUATORIAL | SEFLG_NOGDEFL, x, err), 0) << err;
      const double e = std::max(std::fabs(AngleDiff(ra, x[0])) * std::cos(x[1] * kDeg),
                                std::fabs(dec - x[1])) / kArcsec;
      worst = std::max(worst, e);
      // Same catalogue place, the same aberration, precession and nutation to milliarcseconds:
      // 1" leaves room for the catalogues' proper motions over 50 years.
      EXPECT_LT(e, 1.0) << name << " " << year;
    }
  }
  EXPECT_GE(agreeing, 3);
  std::printf("[ report ] %d stars, apparent places within %.3f\"\n", agreeing, worst);
}

}  // namespace
