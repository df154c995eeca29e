// Places in house space against independent references: the horizontal coordinates against
// swe_azalt and Meeus's worked example, the mundane positions against swe_house_pos on the same
// sphere (ARMC, latitude, obliquity), Topocentric and Svarogich against their own cusps, the
// speculum's mundo longitude against its definition, and the systems that refuse.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/constants.h"
#include "engine/state.h"
#include "house_chart.h"
#include "output/state.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"
#include "chart/mundane_positions.h"
#include "chart/state.h"

namespace tavix::test {
namespace {

TEST(EquatorialToHorizontal, MeeusExample13b) {
  // Venus on 1987 April 10 at 19h21m UT seen from the US Naval Observatory (Meeus 1998,
  // example 13.b): phi = 38 55 17 N, alpha = 23h09m16.641s, delta = -6 43 11.61, the local hour
  // angle H = 64.352133 degrees that the example works with; A = 68.0337, h = 15.1249.
  const double phi = 38 + 55 / 60.0 + 17 / 3600.0;
  const double alpha = (23 + 9 / 60.0 + 16.641 / 3600.0) * 15;
  const double delta = -(6 + 43 / 60.0 + 11.61 / 3600.0);
  const double H = 64.352133;
  double az, alt;
  EquatorialToHorizontal(alpha, delta, alpha + H, std::sin(phi * kDeg), std::cos(phi * kDeg), az, alt);
  // The book gives four decimals.
  EXPECT_NEAR(az, 68.0337, 0.00006);
  EXPECT_NEAR(alt, 15.1249, 0.00006);
}

TEST(EquatorialToHorizontal, AgreesWithTheSwissEphemerisWithoutRefraction) {
  struct Place {
    double lat, eastLon;
  } places[] = {{40.4167, -3.7}, {-33.87, 151.21}, {64.13, -21.9}, {0.0, 10.0}, {-78.0, 166.7}};
  for (const Place& p : places)
    for (double jd : {2447955.878819, 2451545.0, 2460310.25})
      for (double ra = 3; ra < 360; ra += 47)
        for (double dec : {-75.0, -23.4, 0.0, 12.5, 61.0}) {
          double geopos[3] = {p.eastLon, p.lat, 0};
          double xin[3] = {ra, dec, 1}, xaz[3];
          swe_azalt(jd, SE_EQU2HOR, geopos, 0, 10, xin, xaz);
          // The same sidereal time for both: the library's own at the instant and place.
          const double armc = swe_degnorm(swe_sidtime(jd) * 15 + p.eastLon);
          double az, alt;
          EquatorialToHorizontal(ra, dec, armc, std::sin(p.lat * kDeg), std::cos(p.lat * kDeg), az, alt);
          // Two exact rotations of one vector in double precision; xaz[1] is the true altitude.
          EXPECT_NEAR(alt, xaz[1], 1e-7) << p.lat << " " << ra << " " << dec;
          // Azimuth is undefined at the zenith; elsewhere the same 1e-7 degrees, scaled by 1/cos h.
          if (std::fabs(xaz[1]) < 89) {
            EXPECT_NEAR(SignedArc(az, xaz[0]), 0, 1e-7 / std::cos(xaz[1] * kDeg)) << p.lat << " " << ra << " " << dec;
          }
        }
}

// Ecliptic longitude and latitude of a right ascension and declination, by vectors.
void EclipticOf(double ra, double dec, double& lon, double& lat, double obliquity = kObliquity) {
  const double a = ra * kDeg, d = dec * kDeg, e = obliquity * kDeg;
  const double x = std::cos(d) * std::cos(a), y = std::cos(d) * std::sin(a), z = std::sin(d);
  lon = std::atan2(y * std::cos(e) + z * std::sin(e), x) / kDeg;
  if (lon < 0) lon += 360;
  lat = std::asin(z * std::cos(e) - y * std::sin(e)) / kDeg;
}

// 30 (house position - 1) of swe_house_pos for a point of the sphere; negative when the library
// gives no position.
double ReferencePosition(double ramcDegrees, double latitude, char system, double ra, double dec) {
  double xpin[2];
  EclipticOf(ra, dec, xpin[0], xpin[1]);
  char serr[256] = "";
  const double h = swe_house_pos(ramcDegrees, latitude, kObliquity, system, xpin, serr);
  if (serr[0] != 0 || h < 1) return -1;
  return 30 * (h - 1);
}

struct SystemCase {
  int command;
  char system;
  // Degrees: every rule here and the library's are closed formulas of the same sphere, except
  // the library's Koch, which it finds by iteration to 1e-8 degree.
  double tolerance;
  const char* name;
};

std::ostream& operator<<(std::ostream& o, const SystemCase& c) { return o << c.name; }

class MundaneReference : public ::testing::TestWithParam<SystemCase> {};

TEST_P(MundaneReference, AgreesWithTheSwissEphemerisHousePosition) {
  const SystemCase& c = GetParam();
  inZodiacoFlag = false;
  int compared = 0;
  for (double latitude : {40.4167, -33.87, 52.0, 10.0, 60.0, 0.0})
    for (double armc : {17.0, 123.4, 250.0, 301.7}) {
      SetChart(latitude, armc);
      ComputeHouses(c.command);
      for (double ra = 1.3; ra < 360; ra += 23.7)
        for (double dec : {-40.0, -20.0, -5.0, 0.3, 12.0, 23.0, 45.0}) {
          // Points that never cross the horizon have no place in most systems.
          if (std::fabs(std::tan(latitude * kDeg) * std::tan(dec * kDeg)) >= 0.98) continue;
          const double ref = ReferencePosition(armc, latitude, c.system, ra, dec);
          if (ref < 0) continue;
          const double p = MundanePosition(ra, dec);
          std::ostringstream where;
          where << c.name << " lat " << latitude << " armc " << armc << " ra " << ra << " dec " << dec;
          ASSERT_FALSE(mundaneUndefinedFlag) << where.str();
          EXPECT_GE(p, 0) << where.str();
          EXPECT_LT(p, 360) << where.str();
          EXPECT_NEAR(SignedArc(p, ref), 0, c.tolerance) << where.str() << " ref " << ref << " got " << p;
          ++compared;
        }
    }
  EXPECT_GT(compared, 1000) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Systems, MundaneReference,
    ::testing::Values(SystemCase{kPlacidus, 'P', 1e-6, "Placidus"}, SystemCase{kCampanus, 'C', 1e-6, "Campanus"},
                      SystemCase{kRegiomontanus, 'R', 1e-6, "Regiomontanus"},
                      SystemCase{kMeridian, 'X', 1e-6, "Meridian"}, SystemCase{kMorin, 'M', 1e-6, "Morin"},
                      SystemCase{kEqualHouse, 'E', 1e-6, "Equal"}, SystemCase{kPorphyry, 'O', 1e-6, "Porphyry"},
                      SystemCase{kHorizontal, 'H', 1e-6, "Horizontal"},
                      SystemCase{kAlchabitius, 'B', 1e-6, "Alchabitius"}, SystemCase{kKoch, 'K', 1e-6, "Koch"}),
    [](const ::testing::TestParamInfo<SystemCase>& i) { return std::string(i.param.name); });

// Topocentric and Svarogich by their own definition: each cusp of the system, as an ecliptic
// point, lies at the start of its house, 30 (h - 1).
TEST(MundaneOwnDefinition, TopocentricAndSvarogichCuspsLieAtTheStartOfTheirHouses) {
  inZodiacoFlag = false;
  for (int command : {kTopocentric, kSvarogich})
    for (double latitude : {40.4167, -33.87, 52.0, 60.0, 10.0, 0.0})
      for (double armc : {17.0, 123.4, 250.0, 301.7}) {
        SetChart(latitude, armc);
        ComputeHouses(command);
        for (int h = 1; h <= 12; ++h) {
          const Equatorial e = EquatorialOfLongitude(cuspTable(SlotOfHouse(h)));
          const double p = MundanePosition(e.ra, e.dec);
          // The pole of the point is solved to 1e-12 of the quadrant; the cusps come from closed
          // formulas and the longitude-to-right-ascension series (1e-7 degree).
          EXPECT_NEAR(SignedArc(p, 30.0 * (h - 1)), 0, 1e-6)
              << command << " lat " << latitude << " armc " << armc << " house " << h;
        }
      }
  // The proportional pole tan(phi) MD/SA in place of the solved one puts the cusp of house XI at
  // 60 degrees north up to half a degree into house X.
  double worst = 0;
  for (double armc = 0; armc < 360; armc += 5) {
    SetChart(60, armc);
    ComputeHouses(kTopocentric);
    const Equatorial e = EquatorialOfLongitude(cuspTable(SlotOfHouse(11)));
    const double md = std::fmod(e.ra - armc + 720, 360.0);
    const double x = std::tan(60 * kDeg) * std::tan(e.dec * kDeg);
    const double sa = 90 + std::asin(x) / kDeg;
    const double proportional = e.ra - std::asin(x * md / sa) / kDeg - armc - 90;
    worst = std::max(worst, std::fabs(SignedArc(proportional, 300)));
  }
  EXPECT_GT(worst, 0.3);
}

TEST(MundaneMends, TheLowerMeridianIsTheCuspOfHouseFourInEverySystem) {
  inZodiacoFlag = false;
  // RAMC 100 and right ascension 280: the hour angle is exactly 180 degrees, where separate
  // branches of the rules would give Placidus and Alchabitius 0 and Regiomontanus 270.
  for (int command : {kPlacidus, kAlchabitius, kCampanus, kRegiomontanus}) {
    SetChart(45, 100);
    ComputeHouses(command);
    const double p = MundanePosition(280, 10);
    EXPECT_DOUBLE_EQ(p, 90) << command;
  }
  for (char system : {'P', 'B', 'C', 'R'}) EXPECT_NEAR(ReferencePosition(100, 45, system, 280, 10), 90, 1e-6);
}

TEST(MundaneMends, KochAtAPolarLatitudeIsUndefinedWithoutCancelling) {
  inZodiacoFlag = false;
  SetChart(70, 100);
  houseMenuCommand = kKoch;
  ComputeAngles();
  ASSERT_TRUE(polarLatitudeFlag);
  cancelFlag = false;
  MundanePosition(150, 10);
  EXPECT_TRUE(mundaneUndefinedFlag);
  EXPECT_FALSE(cancelFlag);
  double mp, mundo;
  EXPECT_FALSE(SpeculumValues(150, 10, mp, mundo));
  EXPECT_FALSE(cancelFlag);
  // A Midheaven near the equinoxes stays above the horizon there: Koch has its positions.
  SetChart(70, 5);
  ComputeAngles();
  MundanePosition(150, 10);
  EXPECT_FALSE(mundaneUndefinedFlag);
  // The other systems never are.
  houseMenuCommand = kPlacidus;
  SetChart(70, 100);
  MundanePosition(150, 10);
  EXPECT_FALSE(mundaneUndefinedFlag);
  for (int command : {kApc, kZodiacal, kGeodetic}) {
    houseMenuCommand = command;
    MundanePosition(150, 10);
    EXPECT_TRUE(mundaneUndefinedFlag) << command;
  }
}

TEST(MundaneMends, PositionsStayBelowAFullTurn) {
  inZodiacoFlag = false;
  SetChart(40.4167, 123.4);
  ComputeHouses(kEqualHouse);
  // Half a millionth of a degree before the Ascendant: 359.9999995, which the speculum's 1e-6
  // would carry to 360.0000005, "house 13".
  const double l = cuspTable(kAscendantSlot) - 5e-7;
  const Equatorial e = EquatorialOfLongitude(l);
  double mp, mundo;
  ASSERT_TRUE(SpeculumValues(e.ra, e.dec, mp, mundo));
  EXPECT_GE(mp, 0);
  EXPECT_LT(mp, 1e-5);
  // A negative whole turn (the rule's own reduction gives 360 for it) is 0 too.
  for (double ra = 0; ra < 360; ra += 0.5)
    for (int command : {kPlacidus, kCampanus, kMeridian, kMorin, kPorphyry, kHorizontal}) {
      houseMenuCommand = command;
      const double p = MundanePosition(ra, 0.25);
      EXPECT_GE(p, 0);
      EXPECT_LT(p, 360);
    }
}

TEST(SpeculumValues, TheMundoLongitudeHasThePointsMundanePosition) {
  inZodiacoFlag = false;
  for (int command : {kPlacidus, kCampanus, kRegiomontanus, kHorizontal, kKoch, kTopocentric, kMorin, kSvarogich})
    for (double latitude : {40.4167, -33.87, 55.0})
      for (double armc : {17.0, 250.0}) {
        SetChart(latitude, armc);
        ComputeHouses(command);
        for (double ra = 10; ra < 360; ra += 45)
          for (double dec : {-18.0, 4.0, 27.0}) {
            double lon, lat;
            EclipticOf(ra, dec, lon, lat);
            if (std::fabs(lat) < 0.01) continue;
            double mp, mundo;
            ASSERT_TRUE(SpeculumValues(ra, dec, mp, mundo))
                << command << " lat " << latitude << " armc " << armc << " ra " << ra << " dec " << dec;
            const Equatorial e = EquatorialOfLongitude(mundo);
            // The search stops within 0.0001 degree of the point's position (plus its 1e-6).
            EXPECT_NEAR(SignedArc(MundanePosition(e.ra, e.dec), mp), 0, 0.00011)
                << command << " lat " << latitude << " armc " << armc << " ra " << ra << " dec " << dec;
          }
      }
}

TEST(SpeculumValues, PointsOnTheEclipticAndTheSystemsWithoutASearch) {
  inZodiacoFlag = false;
  SetChart(40.4167, 123.4);
  const Equatorial onEcliptic = EquatorialOfLongitude(77.7);
  double mp, mundo;
  for (int command : {kPlacidus, kMorin, kPorphyry}) {
    houseMenuCommand = command;
    ASSERT_TRUE(SpeculumValues(onEcliptic.ra, onEcliptic.dec, mp, mundo));
    EXPECT_NEAR(mundo, 77.7, 1e-9) << command;
  }
  // Off the ecliptic: the longitude of the right ascension, or nothing at all.
  const double ra = 200, dec = 12;
  for (int command : {kMeridian, kAlchabitius}) {
    houseMenuCommand = command;
    ASSERT_TRUE(SpeculumValues(ra, dec, mp, mundo));
    // The ecliptic degree of that right ascension: tan(lambda) = tan(ra) / cos(eps).
    double l = std::atan2(std::sin(ra * kDeg), std::cos(ra * kDeg) * std::cos(kObliquity * kDeg)) / kDeg;
    if (l < 0) l += 360;
    EXPECT_NEAR(mundo, l, 1e-6) << command;
  }
  for (int command : {kPorphyry, kEqualHouse}) {
    houseMenuCommand = command;
    ASSERT_TRUE(SpeculumValues(ra, dec, mp, mundo));
    EXPECT_EQ(mundo, 0) << command;
  }
}

// Whether some ecliptic degree has the mundane position mp: a change of sign of the difference
// between two degrees 0.05 apart that both have a position, the difference moving by less than a
// degree between them (a crossing, not a jump).
bool SomeDegreeHas(double mp) {
  double previous = 0;
  bool have = false;
  for (double x = 0; x <= 360.0001; x += 0.05) {
    const Equatorial e = EquatorialOfLongitude(x);
    const double m = MundanePosition(e.ra, e.dec);
    if (mundaneUndefinedFlag) {
      have = false;
      continue;
    }
    const double d = SignedArc(m, mp);
    if (have && (d > 0) != (previous > 0) && std::fabs(d - previous) < 1) return true;
    previous = d;
    have = true;
  }
  return false;
}

TEST(SpeculumValues, AboveThePolarCircleTheSearchPassesOverDegreesWithoutAPosition) {
  // Topocentric at 69.65 north: the degrees of the ecliptic that never rise or set have no
  // position. Where another degree has the point's position, the mundo longitude is found (the
  // search once gave up at the first degree without a position), and it has that position.
  inZodiacoFlag = false;
  int found = 0;
  for (double armc : {17.0, 100.0}) {
    SetChart(69.65, armc);
    ComputeHouses(kTopocentric);
    for (double ra = 5; ra < 360; ra += 20)
      for (double dec : {-10.0, 4.0, 15.0}) {
        double mp, mundo;
        const bool defined = SpeculumValues(ra, dec, mp, mundo);
        if (!defined && mundaneUndefinedFlag) continue;
        const std::string where =
            "armc " + std::to_string(armc) + " ra " + std::to_string(ra) + " dec " + std::to_string(dec);
        if (!defined) {
          EXPECT_FALSE(SomeDegreeHas(mp)) << where;
          continue;
        }
        const Equatorial e = EquatorialOfLongitude(mundo);
        EXPECT_NEAR(SignedArc(MundanePosition(e.ra, e.dec), mp), 0, 0.00011) << where;
        ++found;
      }
  }
  EXPECT_GT(found, 20);
}

}  // namespace
}  // namespace tavix::test
