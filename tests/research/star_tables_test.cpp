// The places and passages of the star and deep-space tables against the Swiss Ephemeris, which
// is given a star file written from our own catalogue records (so that the two catalogues'
// differences do not mix with the reductions'), and the deep-space records read by their columns.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "chart/mundane_positions.h"
#include "engine/constants.h"
#include "engine/sphere.h"
#include "engine/state.h"
#include "research/star_tables.h"
#include "tables/tables.h"
#include "tests/graphics/graphics_fixture.h"
#include "tests/support/reference_ephemeris.h"

namespace tavix {
namespace {

constexpr double kJd = 2447955.5 + 0.378819;  // Madrid, 5 March 1990, 9h05m30s UT
constexpr double kLatitude = 40 + 25 / 60.0, kWest = 3 + 42 / 60.0;

using engine_test::AngleDiff;
using engine_test::kArcsec;

// Keys of one length, so that none begins another ("S0012"): the reference matches a name by its
// beginning.
std::string Key(char kind, int n) {
  char key[16];
  std::snprintf(key, sizeof key, "%c%04d", kind, n);
  return key;
}

// A star-file line: J2000 place, proper motions (mas per year, the one in right ascension times
// cos(declination), as the file wants it), radial velocity, parallax, magnitude.
std::string StarLine(const std::string& key, double raHours, double decDegrees, double pmRa, double pmDec, double rv,
                     double parallax, double magnitude) {
  const double h = raHours, d = std::fabs(decDegrees);
  const int hh = int(h), mm = int((h - hh) * 60), dd = int(d), dm = int((d - dd) * 60);
  const double hs = ((h - hh) * 60 - mm) * 60, ds = ((d - dd) * 60 - dm) * 60;
  char line[256];
  std::snprintf(line, sizeof line, "%s,%s,ICRS,%02d,%02d,%09.6f,%c%02d,%02d,%08.5f,%.6f,%.6f,%.3f,%.6f,%.2f",
                key.c_str(), key.c_str(), hh, mm, hs, decDegrees < 0 ? '-' : '+', dd, dm, ds, pmRa, pmDec, rv, parallax,
                magnitude);
  return line;
}

class StarTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    graphics_test::StartProgram();
    dir = ::testing::TempDir() + "/star_tables_" + std::to_string(::getpid());
    std::system(("mkdir -p '" + dir + "'").c_str());
    std::ofstream file(dir + "/sefstars.txt");
    for (int s = 1; s <= starCatalogue.upper; ++s) {
      const StarRecord& r = starCatalogue(s);
      file << StarLine(Key('S', s), r.rightAscension, r.declination, r.properMotionRa * std::cos(r.declination * kDeg),
                       r.properMotionDec, r.radialVelocity,
                       // The reference takes a negative parallax for a distance behind the
                       // observer; the catalogue's few (a few mas) shift a place by that much.
                       std::max(0.0f, r.parallax), r.magnitude / 10.0)
           << "\n";
    }
    RestoreData(DataBlock::DeepSpace);
    for (int k = 1; k <= 246; ++k) {
      const DeepSpaceRecord d = ParseDeepSpaceRecord(ReadDataText());
      records.push_back(d);
      file << StarLine(Key('D', k), d.ra / 15, d.dec, 0, 0, 0, 0, 9.9) << "\n";
    }
    file.close();
    swe_close();
    const std::string path = dir + ":" + TAVIX_SWE_EPHE_DIR;
    swe_set_ephe_path(const_cast<char*>(path.c_str()));
    swe_set_topo(-kWest, kLatitude, 0);
  }
  static void TearDownTestSuite() {
    swe_set_topo(0, 0, 0);
    swe_close();
    swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR));
    std::system(("rm -rf '" + dir + "'").c_str());
  }
  void SetUp() override { graphics_test::MakeRadix(kJd, kLatitude, kWest); }

  static bool Reference(const std::string& key, int flags, double x[6]) {
    char name[64], err[256];
    std::snprintf(name, sizeof name, ",%s", key.c_str());
    const int got = swe_fixstar2_ut(name, kJd, SEFLG_SWIEPH | SEFLG_NOGDEFL | flags, x, err);
    EXPECT_GE(got, 0) << key << ": " << err;
    return got >= 0;
  }
  static std::string dir;
  static std::vector<DeepSpaceRecord> records;
};
std::string StarTables::dir;
std::vector<DeepSpaceRecord> StarTables::records;

// The same reductions on both sides (the reference's topocentric place carries the diurnal
// aberration as ours does): first-order aberration (0.002"), the precession and nutation models
// (0.01"), the linear space motion over ten years (0.001"): 0.05".
TEST_F(StarTables, StarPlacesAgreeWithTheReferenceGivenOurCatalogue) {
  double worst = 0;
  for (int s = 1; s <= starCatalogue.upper; s += 7) {
    float magnitude;
    std::string name;
    const SkyPlace p = StarPlace(s, magnitude, name);
    EXPECT_EQ(name, std::string(starCatalogue(s).name, 21));
    double eq[6], ecl[6];
    ASSERT_TRUE(Reference(Key('S', s), SEFLG_TOPOCTR | SEFLG_EQUATORIAL, eq));
    ASSERT_TRUE(Reference(Key('S', s), SEFLG_TOPOCTR, ecl));
    const double e[] = {AngleDiff(p.ra, eq[0]) * std::cos(eq[1] * kDeg), p.dec - eq[1],
                        AngleDiff(p.lon, ecl[0]) * std::cos(ecl[1] * kDeg), p.lat - ecl[1]};
    for (double d : e) {
      EXPECT_LT(std::fabs(d) / kArcsec, 0.05) << name;
      worst = std::max(worst, std::fabs(d) / kArcsec);
    }
  }
  std::printf("[ report ] stars within %.3f\" of the reference given our catalogue\n", worst);
}

// The deep-space records: no motion of their own, no parallax, no diurnal aberration.
TEST_F(StarTables, DeepSpacePlacesAgreeWithTheReferenceGivenOurRecords) {
  ASSERT_EQ(records.size(), 246u);
  double worst = 0;
  for (std::size_t k = 0; k < records.size(); ++k) {
    const SkyPlace p = DirectionPlace(records[k].ra, records[k].dec);
    double eq[6], ecl[6];
    const std::string key = Key('D', int(k) + 1);
    ASSERT_TRUE(Reference(key, SEFLG_EQUATORIAL, eq));
    ASSERT_TRUE(Reference(key, 0, ecl));
    const double e[] = {AngleDiff(p.ra, eq[0]) * std::cos(eq[1] * kDeg), p.dec - eq[1],
                        AngleDiff(p.lon, ecl[0]) * std::cos(ecl[1] * kDeg), p.lat - ecl[1]};
    for (double d : e) {
      EXPECT_LT(std::fabs(d) / kArcsec, 0.05) << records[k].name;
      worst = std::max(worst, std::fabs(d) / kArcsec);
    }
  }
  std::printf("[ report ] deep-space objects within %.3f\" of the reference given our records\n", worst);
}

// Hours from the chart's moment of the reference's next event of a star, searched from 12
// sidereal hours before the moment: disc centre, no refraction.
double ReferenceEvent(const std::string& key, int event, bool& happens) {
  char name[64], err[256];
  std::snprintf(name, sizeof name, ",%s", key.c_str());
  double geopos[3] = {-kWest, kLatitude, 0}, t = 0;
  const double start = kJd - 11.9672 / 24;
  const int got = swe_rise_trans(start, 0, name, SEFLG_SWIEPH, event | SE_BIT_DISC_CENTER | SE_BIT_NO_REFRACTION,
                                 geopos, 0, 0, &t, err);
  happens = got == 0;
  return (t - kJd) * 24;
}

// The passages of the place at the chart's moment against the reference's search of the real
// events: the star moves by its aberration and nutation within the day (under 0.01"), and the
// reference finds its events to the tenth of a second: 0.5 s. At the horizon the reference takes
// the place of the moment of rising, ours that of the chart's moment: the diurnal aberration
// (0.25") and the annual one, which turns with the Earth's motion by up to half a day's 1 degree
// (20.5" x 0.0086 = 0.18"), part them by 0.45" of declination at most, which moves the hour angle of rising H (cos H = -tan(phi) tan(delta)) by
// tan(phi) / (cos^2(delta) sin H) times that: seconds for a star that barely rises. A star that
// never crosses the horizon is marked by which side it stays on.
TEST_F(StarTables, PassagesAgreeWithTheReferencesRisingAndSetting) {
  double worst = 0;
  int circumpolar = 0, neverRising = 0;
  for (int s = 1; s <= starCatalogue.upper; s += 5) {
    float magnitude;
    std::string name;
    const SkyPlace p = StarPlace(s, magnitude, name);
    const Passages q = PassagesOf(p.ra, p.dec);
    const std::string key = Key('S', s);
    bool happens;
    const struct {
      int event;
      double hours;
    } events[] = {{SE_CALC_MTRANSIT, q.culmination},
                  {SE_CALC_ITRANSIT, q.antiCulmination},
                  {SE_CALC_RISE, q.rising},
                  {SE_CALC_SET, q.setting}};
    for (const auto& e : events) {
      const double t = ReferenceEvent(key, e.event, happens);
      const bool horizon = e.event == SE_CALC_RISE || e.event == SE_CALC_SET;
      if (horizon && !q.crossesHorizon) {
        EXPECT_FALSE(happens) << name;
        continue;
      }
      ASSERT_TRUE(happens) << name << " " << e.event;
      EXPECT_GT(e.hours, -12.0);
      EXPECT_LT(e.hours, 12.0);
      double tolerance = 0.5;
      if (horizon) {
        const double tanPhi = std::tan(kLatitude * kDeg), c = std::cos(p.dec * kDeg);
        const double sinH = std::sin(std::acos(-tanPhi * std::tan(p.dec * kDeg)));
        tolerance += tanPhi / (c * c * sinH) * 0.45 / 15;
      }
      EXPECT_LT(std::fabs(e.hours - t) * 3600, tolerance) << name << " " << e.event;
      worst = std::max(worst, std::fabs(e.hours - t) * 3600 / tolerance);
    }
    if (!q.crossesHorizon) {
      // Above the horizon at the lower culmination, or below it at the upper.
      const double lower = -90 + kLatitude + p.dec, upper = 90 - kLatitude + p.dec;
      EXPECT_EQ(q.circumpolar, lower > 0) << name;
      EXPECT_EQ(!q.circumpolar, upper < 0) << name;
      // The semi-arc of a star that never rises is 0, so a rising and setting at the semi-arc's
      // ends would fall at its culmination, 0.1 degree or more below the horizon.
      double arc, current, diurnal, hour;
      bool below;
      SemiArcs(p.ra, p.dec, arc, current, diurnal, hour, below);
      if (!q.circumpolar) {
        EXPECT_EQ(diurnal, 0) << name;
        EXPECT_LT(upper, -0.1) << name;
      }
      (q.circumpolar ? circumpolar : neverRising)++;
    }
  }
  EXPECT_GT(circumpolar, 0);
  EXPECT_GT(neverRising, 0);
  std::printf("[ report ] passages within %.0f%% of their tolerances (%d circumpolar, %d never rising)\n", 100 * worst,
              circumpolar, neverRising);
}

// Azimuth from the south through the west and altitude without refraction, as the reference
// turns the same place.
TEST_F(StarTables, HorizontalPlacesAgreeWithTheReference) {
  double geopos[3] = {-kWest, kLatitude, 0};
  for (int s = 1; s <= starCatalogue.upper; s += 53) {
    float magnitude;
    std::string name;
    const SkyPlace p = StarPlace(s, magnitude, name);
    double azimuth, altitude, in[3] = {p.ra, p.dec, 1}, out[3];
    EquatorialToHorizontal(p.ra, p.dec, azimuth, altitude);
    swe_azalt(kJd, SE_EQU2HOR, geopos, 0, 0, in, out);
    // The two sidereal times agree to 0.01 s: 0.15" of hour angle.
    EXPECT_LT(std::fabs(AngleDiff(azimuth, out[0])) * std::cos(altitude * kDeg) / kArcsec, 0.2) << name;
    EXPECT_LT(std::fabs(altitude - out[1]) / kArcsec, 0.2) << name;
  }
}

TEST(DeepSpaceRecords, ReadByTheirColumns) {
  const struct {
    const char* text;
    const char* name;
    double ra, dec;
    const char* description;
  } cases[] = {
      {"Galactic Centre    2662418 28S56 reference point", "Galactic Centre   ", 266 + 24 / 60.0 + 18 / 3600.0,
       -(28 + 56 / 60.0), "reference point"},
      {"4U 0142+61         0263536 61N45 magnetar, P 8.689 s", "4U 0142+61        ", 26 + 35 / 60.0 + 36 / 3600.0,
       61 + 45 / 60.0, "magnetar, P 8.689 s"},
      // Other separators than blanks count 0 and leave the fields in their columns.
      {"RX J0502.9-6626    0753412,66S26,X-ray binary", "RX J0502.9-6626   ", 75 + 34 / 60.0 + 12 / 3600.0,
       -(66 + 26 / 60.0), "X-ray binary"},
      {"Short", "Short", 0, 0, ""},
  };
  for (const auto& c : cases) {
    const DeepSpaceRecord d = ParseDeepSpaceRecord(c.text);
    EXPECT_EQ(d.name, c.name);
    EXPECT_NEAR(d.ra, c.ra, 1e-12) << c.text;
    EXPECT_NEAR(d.dec, c.dec, 1e-12) << c.text;
    EXPECT_EQ(d.description, c.description);
  }
}

}  // namespace
}  // namespace tavix
