// Apparent geocentric places of the bodies against the Swiss Ephemeris at the same dynamical
// time. Within the ranges where the models agree the differences are asserted with the
// tolerance written beside each check; elsewhere the largest differences are printed.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/chart.h"
#include "engine/coordinate_tables.h"
#include "engine/state.h"
#include "engine/body_count.h"
#include "engine/calendar.h"
#include "tests/support/engine_test_support.h"
#include "tests/support/reference_ephemeris.h"

namespace {

using namespace tavix;
using engine_test::AngleDiff;
using engine_test::DayOf;
using engine_test::Jd;
using engine_test::kArcsec;

class ReferencePositions : public engine_test::ReferenceTest {
 protected:
  void SetUp() override {
    ReferenceTest::SetUp();
    if (HasFatalFailure()) return;
    OpenEphemerisChannels(true);
  }
  void TearDown() override { OpenEphemerisChannels(false); }
};

// A body's place: ecliptic longitude, latitude (degrees), distance (AU), longitude rate (degrees a
// day), right ascension and declination (degrees).
struct Place {
  double lon, lat, dist, lonRate, ra, dec;
};

// The engine's row of a body at the instant.
Place Ours(int body, double day) {
  dayNumber = day;
  int b = body;
  ComputeBody(b);
  return {positionTable(body, kApparentLongitude),  positionTable(body, kEclipticLatitude),
          positionTable(body, kGeocentricDistance), positionTable(body, kLongitudeRate),
          positionTable(body, kRightAscension),     positionTable(body, kDeclination)};
}

// The Swiss Ephemeris at the engine's dynamical time; light deflection is left out because the
// engine's apparent place has none.
bool Reference(int sweBody, Place& p, double* geometricDistance = nullptr) {
  const double jdEt = Jd(dayNumber) + chartConstants(kDeltaT);
  const int flags = SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_NOGDEFL;
  double x[6];
  if (!engine_test::ReferenceCalc(jdEt, sweBody, flags, x)) return false;
  p.lon = x[0];
  p.lat = x[1];
  p.dist = x[2];
  p.lonRate = x[3];
  if (!engine_test::ReferenceCalc(jdEt, sweBody, flags | SEFLG_EQUATORIAL, x)) return false;
  p.ra = x[0];
  p.dec = x[1];
  if (geometricDistance) {
    if (!engine_test::ReferenceCalc(jdEt, sweBody, SEFLG_TRUEPOS | SEFLG_NOGDEFL, x)) return false;
    *geometricDistance = x[2];
  }
  return true;
}

struct Largest {
  double value = 0;
  std::string where;
  void Take(double v, const std::string& at) {
    if (std::fabs(v) > value) {
      value = std::fabs(v);
      where = at;
    }
  }
};

std::string DateText(double day) {
  std::uint8_t d, m;
  std::int32_t y;
  DayNumberToDate(day, d, m, y);
  char text[48];
  std::snprintf(text, sizeof text, "%d-%02d-%02d", y, m, d);
  return text;
}

// Instants from `first` to `last` (decimal years) at an irregular step, so that the samples
// fall at every orbital phase.
std::vector<double> Instants(double first, double last, int count) {
  std::vector<double> days;
  const double a = DayOf(static_cast<int>(first), 1, 1.0), b = DayOf(static_cast<int>(last), 1, 1.0);
  for (int i = 0; i < count; ++i) days.push_back(a + (b - a) * (i + 0.5 * std::sin(i * 1.7) + 0.5) / count);
  return days;
}

struct BodyCase {
  const char* name;
  int body;
  int sweBody;
};

TEST_F(ReferencePositions, PlanetsAndSunAgreeWithTheSwissEphemeris) {
  const BodyCase bodies[] = {{"Sun", 2, SE_SUN},         {"Mercury", 3, SE_MERCURY},
                             {"Venus", 4, SE_VENUS},     {"Mars", 5, SE_MARS},
                             {"Jupiter", 6, SE_JUPITER}, {"Saturn", 7, SE_SATURN},
                             {"Uranus", 8, SE_URANUS},   {"Neptune", 9, SE_NEPTUNE},
                             {"Pluto", 10, SE_PLUTO}};
  std::vector<double> days = Instants(-500, 4500, 90);
  days.push_back(DayOf(2000, 1, 1.5));
  days.push_back(DayOf(2999, 4, 1.0));   // the last months of the outer-planet table
  days.push_back(DayOf(1000, 1, 1.0));
  for (const BodyCase& c : bodies) {
    SCOPED_TRACE(c.name);
    Largest inner, wide, outside, distance, rate;
    for (double day : days) {
      dayNumber = day;
      ComputeChart(0, 0);
      const double year = decimalYear;
      const bool table = c.body >= 6;
      if (!BodyAvailable(c.body)) continue;
      const Place ours = Ours(c.body, day);
      Place ref;
      double geometric = 0;
      ASSERT_TRUE(Reference(c.sweBody, ref, &geometric));
      const std::string at = DateText(day);
      const double errors[] = {AngleDiff(ours.lon, ref.lon) * std::cos(ref.lat * M_PI / 180),
                               ours.lat - ref.lat,
                               AngleDiff(ours.ra, ref.ra) * std::cos(ref.dec * M_PI / 180),
                               ours.dec - ref.dec};
      double worst = 0;
      for (double e : errors) worst = std::max(worst, std::fabs(e));
      const bool modern = year >= 1800 && year <= 2200;
      const bool millennia = year >= 1000 && year <= 3000;
      const double radius = helioPositionTable(c.body, 3);
      if (modern && !table) {
        // VSOP87 reproduces the numerical ephemeris to well below 1" over 1800..2200, and the
        // two precession and nutation models agree to a few milliarcseconds there.
        EXPECT_LT(worst, 1.0 * kArcsec) << at;
        inner.Take(worst / kArcsec, at);
      } else if (millennia) {
        if (table) {
          // The outer-planet table is interpolated from the reference ephemeris itself.
          EXPECT_LT(worst, 1.0 * kArcsec) << at;
        } else {
          // VSOP87 stays within 2" over 1000..3000 for the Sun, Mercury and Venus. Its Mars
          // series is the least precise of the four over millennia (a few arcseconds over 4000
          // years), and seen from the Earth the error grows by r / distance near opposition.
          const double limit = c.body == 5 ? 4.0 : 2.0;
          EXPECT_LT(worst, limit * kArcsec * std::max(1.0, radius / ours.dist)) << at;
        }
        wide.Take(worst / kArcsec, at);
      } else {
        outside.Take(worst / kArcsec, at);
      }
      if (modern) {
        const double refDistance = c.body == 2 ? geometric : ref.dist;
        // 1e-7 AU for the Sun. For the planets of the series the directions agree to 0.15" over
        // 1800..2200, and a heliocentric error of 0.2" moves the Earth distance by up to r times
        // that angle (1.5e-6 AU for Mars). The outer-planet table holds heliocentric positions to
        // 1e-7 AU whose directions agree to 1": r times 1" (2.5e-5 AU for Jupiter).
        const double heliocentricAngle = table ? 1.0 : 0.2;
        const double distanceTolerance =
            c.body == 2 ? 1e-7 : 1e-7 + radius * heliocentricAngle * kArcsec * M_PI / 180;
        EXPECT_NEAR(ours.dist, refDistance, distanceTolerance) << at;
        distance.Take(ours.dist - refDistance, at);
        // The daily motion comes from the velocity at the instant itself, not at the time the
        // light left: the Earth's acceleration times the light time, over the distance, is
        // a / c = 1e-4 degrees per day for every body; Mercury adds its own acceleration and the
        // rate of the light time, up to 1.2e-3.
        EXPECT_NEAR(ours.lonRate, ref.lonRate, c.body == 3 ? 0.0015 : 0.001) << at;
        rate.Take(ours.lonRate - ref.lonRate, at);
      }
    }
    std::printf("[ report ] %-8s 1800..2200 %.3f\" (%s); 1000..3000 %.3f\" (%s); "
                "beyond %.2f\" (%s); 1800..2200 distance %.2e AU, daily motion %.2e deg/day\n",
                c.name, inner.value, inner.where.c_str(), wide.value, wide.where.c_str(),
                outside.value, outside.where.c_str(), distance.value, rate.value);
  }
}

TEST_F(ReferencePositions, MoonFromTheTruncatedSeries) {
  // The full lunar theory stays within 0.16" and 0.1 km of the reference over 1900..2100; the
  // terms the truncated series leaves out sum to 4.05" in longitude, 2.30" in latitude and 4.59
  // km in distance for |T| <= 1 (the data tool prints the bounds when it writes the series).
  // Right ascension and declination take both angular errors: at most their root sum square.
  constexpr double kLongitude = 4.05 + 0.5, kLatitude = 2.30 + 0.5, kDistanceKm = 4.59 + 0.5;
  const double kEquatorial = std::hypot(kLongitude, kLatitude);
  Largest lon, lat, dist, ra, dec;
  const std::vector<double> days = Instants(1900, 2100, 2000);
  for (double day : days) {
    const Place ours = Ours(1, day);
    Place ref;
    ASSERT_TRUE(Reference(SE_MOON, ref));
    const std::string at = DateText(day);
    const double dLon = AngleDiff(ours.lon, ref.lon) / kArcsec, dLat = (ours.lat - ref.lat) / kArcsec;
    const double dRa = AngleDiff(ours.ra, ref.ra) * std::cos(ref.dec * M_PI / 180) / kArcsec;
    const double dDec = (ours.dec - ref.dec) / kArcsec;
    const double dKm = (ours.dist - ref.dist) * 149597870.691;
    EXPECT_LT(std::fabs(dLon), kLongitude) << at;
    EXPECT_LT(std::fabs(dLat), kLatitude) << at;
    EXPECT_LT(std::fabs(dRa), kEquatorial) << at;
    EXPECT_LT(std::fabs(dDec), kEquatorial) << at;
    EXPECT_LT(std::fabs(dKm), kDistanceKm) << at;
    lon.Take(dLon, at);
    lat.Take(dLat, at);
    ra.Take(dRa, at);
    dec.Take(dDec, at);
    dist.Take(dKm, at);
  }
  std::printf("[ report ] Moon 1900..2100 (%zu instants): longitude %.2f\" (%s), latitude %.2f\" "
              "(%s), right ascension %.2f\", declination %.2f\", distance %.2f km (%s)\n",
              days.size(), lon.value, lon.where.c_str(), lat.value, lat.where.c_str(), ra.value,
              dec.value, dist.value, dist.where.c_str());
}

TEST_F(ReferencePositions, MinorBodiesFromTheirTables) {
  const struct {
    const char* name;
    int body;
    int sweBody;
    double firstYear, lastYear;
    double tolerance;  // arcseconds of heliocentric direction, 0 = reported only
  } cases[] = {
      // The built-in elements are osculating elements of the reference ephemeris every 80
      // days, interpolated: 5" over their range.
      {"Ceres", 93, SE_CERES, 1702, 2018, 5},
      {"Pallas", 94, SE_PALLAS, 1702, 2018, 5},
      {"Juno", 95, SE_JUNO, 1702, 2018, 5},
      {"Vesta", 96, SE_VESTA, 1702, 2018, 5},
      // Chiron and Pholus are integrated from recent osculating elements, the reference carries
      // its own orbit solutions: two solutions that agree within 3" of heliocentric direction
      // where both rest on observations (the data tool holds "long.fle" to that). Chiron's
      // observations reach back to 1895; Pholus's begin in 1977, and outside 1977..2022 the
      // reference's older Pholus orbit (8e-5 AU from the 2022 elements at its epoch) parts from
      // ours by its own uncertainty, up to 30" by 2100: reported.
      {"Chiron", 11, SE_CHIRON, 1900, 2100, 3},
      {"Pholus", 12, SE_PHOLUS, 1977, 2022, 3},
      {"Pholus", 12, SE_PHOLUS, 1900, 2100, 0},
      // Far from the epoch the two solutions part as their difference at the epoch (Chiron
      // 1.3e-5 AU, Pholus 8e-5 AU) grows: within 1' of heliocentric direction for Chiron from
      // 1100 on and for Pholus from 1820 on, to the end of the table. Before that Chiron's
      // approach to Saturn in the 8th century magnifies it to degrees at the reference's first
      // date (675); Pholus's reference covers the whole table: reported.
      {"Chiron", 11, SE_CHIRON, 1100, 2102, 60},
      {"Pholus", 12, SE_PHOLUS, 1820, 2102, 60},
      {"Chiron", 11, SE_CHIRON, 676, 1100, 0},
      {"Pholus", 12, SE_PHOLUS, 1, 1820, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.body <= 92) ASSERT_TRUE(DataChannelOpen(5)) << "long.fle is missing from the build folder";
    Largest worst;
    // One sample in five years at least, a tenth of Chiron's period.
    const int count = std::max(60, static_cast<int>((c.lastYear - c.firstYear) / 5));
    for (double day : Instants(c.firstYear, c.lastYear, count)) {
      const Place ours = Ours(c.body, day);
      Place ref;
      ASSERT_TRUE(Reference(c.sweBody, ref));
      const double e = std::max(std::fabs(AngleDiff(ours.lon, ref.lon)) * std::cos(ref.lat * M_PI / 180),
                                std::fabs(ours.lat - ref.lat)) / kArcsec;
      worst.Take(e, DateText(day));
      if (c.tolerance > 0 && c.body > 92) {
        EXPECT_LT(e, c.tolerance) << DateText(day);
      } else if (c.tolerance > 0) {
        // A heliocentric error seen from the Earth grows by r / distance; the Earth's own place
        // adds 0.2".
        const double r = helioPositionTable(c.body, 3);
        EXPECT_LT(e, c.tolerance * std::max(1.0, r / ours.dist) + 0.2) << DateText(day);
      }
    }
    std::printf("[ report ] %-6s %.0f..%.0f: %.2f\" (%s)\n", c.name, c.firstYear, c.lastYear,
                worst.value, worst.where.c_str());
  }
}

}  // namespace
