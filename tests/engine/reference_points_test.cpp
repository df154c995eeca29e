// The lunar node and apogee and the fixed stars against the Swiss Ephemeris.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/stars.h"
#include "engine/state.h"
#include "tables/tables.h"
#include "tests/support/engine_test_support.h"
#include "tests/support/reference_ephemeris.h"

namespace {

using namespace tavix;
using engine_test::AngleDiff;
using engine_test::DayOf;
using engine_test::Jd;
using engine_test::kArcsec;

class ReferencePoints : public engine_test::ReferenceTest {};

struct Ecliptic {
  double lon = 0, lat = 0;
};

Ecliptic Reference(int sweBody) {
  double x[6] = {};
  engine_test::ReferenceCalc(Jd(dayNumber) + chartConstants(kDeltaT), sweBody, 0, x);
  return {x[0], x[1]};
}

// The reference reduces its mean apogee with this mean inclination of the lunar orbit (degrees);
// ours uses i_m = 5.15668983 - 8e-05 T.
constexpr double kReferenceMeanInclination = 5.1453964;

TEST_F(ReferencePoints, LunarNodeAndApogee) {
  double meanNode = 0, meanApogee = 0, meanApogeeLatitude = 0, trueNode = 0, oscApogee = 0,
         oscApogeeLatitude = 0;
  for (int i = 0; i < 400; ++i) {
    const double day = DayOf(1800, 1, 1.0) + i * 365.2422 + i * 0.77;
    dayNumber = day;
    lunarNodeMode = 1;
    lunarApogeeMode = 1;
    // The node as a search asks for it (the Moon alone leaves its points unmade).
    int node = 98;
    ComputeBody(node);
    // The mean node is a polynomial of the lunar theory in both: 1".
    const double dNode =
        AngleDiff(positionTable(kNodeBody, kApparentLongitude), Reference(SE_MEAN_NODE).lon) /
        kArcsec;
    EXPECT_LT(std::fabs(dNode), 1.0) << Jd(day);
    meanNode = std::max(meanNode, std::fabs(dNode));
    // The mean apogee: the same mean perigee polynomial, to which the reference adds its own
    // correction of a few arcseconds fitted to its numerical ephemeris: 5" in longitude.
    const Ecliptic apogee = Reference(SE_MEAN_APOG);
    const double dLon =
        AngleDiff(positionTable(kApogeeBody, kApparentLongitude), apogee.lon) / kArcsec;
    EXPECT_LT(std::fabs(dLon), 5.0) << Jd(day);
    meanApogee = std::max(meanApogee, std::fabs(dLon));
    // Its latitude is that of a point of the mean orbit, sin(beta) = sin(u) sin(i): the two
    // inclinations part by 0.0113 degree, which moves the latitude by sin(u) times that; the 5"
    // of longitude move it by at most i times 5" (0.45").
    const double u = (positionTable(kApogeeBody, kApparentLongitude) -
                      chartConstants(kNutationInLongitude) - chartConstants(kMeanNodeLongitude)) *
                     kDeg;
    const double im = 5.15668983 - 8e-05 * julianCenturies;
    const double expected = std::asin(std::sin(u) * std::sin(im * kDeg)) / kDeg -
                            std::asin(std::sin(u) * std::sin(kReferenceMeanInclination * kDeg)) / kDeg;
    const double dLat =
        (positionTable(kApogeeBody, kEclipticLatitude) - apogee.lat - expected) / kArcsec;
    EXPECT_LT(std::fabs(dLat), 0.5) << Jd(day);
    meanApogeeLatitude = std::max(meanApogeeLatitude, std::fabs(dLat));

    lunarNodeMode = 2;
    lunarApogeeMode = 2;
    ComputeBody(node);
    // The osculating node and apogee come from the Moon's state of the truncated series, good to
    // 0.5" in position and, since the dropped terms run up to four times faster than the Moon, to
    // about 1.5" of direction in velocity. The orbit plane, and with it the node, turns by that
    // over sin(i) = 0.09: 15". The apsis of an orbit of eccentricity e moves by about
    // 2 dv/v / e = 2 x 1.5" / 0.055 = 55": 75" in longitude, and the apogee's latitude by i times
    // that, 7".
    const double dTrue =
        AngleDiff(positionTable(kNodeBody, kApparentLongitude), Reference(SE_TRUE_NODE).lon) /
        kArcsec;
    EXPECT_LT(std::fabs(dTrue), 15.0) << Jd(day);
    trueNode = std::max(trueNode, std::fabs(dTrue));
    const Ecliptic osculating = Reference(SE_OSCU_APOG);
    const double dOsc =
        AngleDiff(positionTable(kApogeeBody, kApparentLongitude), osculating.lon) / kArcsec;
    const double dOscLat =
        (positionTable(kApogeeBody, kEclipticLatitude) - osculating.lat) / kArcsec;
    EXPECT_LT(std::fabs(dOsc), 75.0) << Jd(day);
    EXPECT_LT(std::fabs(dOscLat), 7.0) << Jd(day);
    oscApogee = std::max(oscApogee, std::fabs(dOsc));
    oscApogeeLatitude = std::max(oscApogeeLatitude, std::fabs(dOscLat));
  }
  std::printf("[ report ] 1800..2200: mean node %.3f\", mean apogee %.3f\" (latitude %.3f\"), "
              "true node %.3f\", osculating apogee %.3f\" (latitude %.3f\")\n",
              meanNode, meanApogee, meanApogeeLatitude, trueNode, oscApogee, oscApogeeLatitude);
}

// The stars by their designations in both catalogues: ours (the Bright Star Catalogue's Bayer
// letter and constellation) and the reference's.
struct StarCase {
  const char* designation;
  const char* reference;
};
constexpr StarCase kStars[] = {
    {"alfTau", ",alTau"}, {"alfLeo", ",alLeo"}, {"alfVir", ",alVir"}, {"alfSco", ",alSco"},
    {"alfLyr", ",alLyr"}, {"alfAur", ",alAur"}, {"alfBoo", ",alBoo"}, {"alfAql", ",alAql"},
    {"betGem", ",beGem"}, {"alfCyg", ",alCyg"}, {"alfOri", ",alOri"}, {"betOri", ",beOri"},
    {"alfPsA", ",alPsA"}, {"alfGem", ",alGem"}, {"betLeo", ",beLeo"}, {"alfAri", ",alAri"}};

int FindStar(const char* designation) {
  const std::size_t n = std::strlen(designation);
  for (int s = 1; s <= starCatalogue.upper; ++s) {
    const char* name = starCatalogue(s).name;
    if (std::strncmp(name, designation, n) == 0 && name[n] == ' ') return s;
  }
  return 0;
}

TEST_F(ReferencePoints, FixedStarsAgreeWithTheReference) {
  // An observer at 40 N, 3.7 W: the diurnal aberration there reaches 0.25".
  constexpr double kLatitude = 40.42, kWest = 3.7, kHeight = 1162;
  swe_set_topo(-kWest, kLatitude, kHeight);
  const int astrometric = SEFLG_EQUATORIAL | SEFLG_J2000 | SEFLG_NOABERR |
                          SEFLG_NOGDEFL | SEFLG_HELCTR | SEFLG_SPEED;
  double worst = 0;
  for (const StarCase& c : kStars) {
    SCOPED_TRACE(c.designation);
    const int star = FindStar(c.designation);
    ASSERT_GT(star, 0);
    // The two catalogues' places at J2000 differ by their rounding (0.1 s of right ascension, 1"
    // of declination) and, for a double star, by the point measured: that offset is carried
    // along, and what is compared is how each moves the place to the apparent one.
    double at2000[6];
    ASSERT_TRUE(engine_test::ReferenceStar(c.reference, 2451545.0, astrometric, at2000));
    const StarRecord& r = starCatalogue(star);
    const double cosDec = std::cos(at2000[1] * kDeg);
    const double offsetRa = AngleDiff(r.rightAscension * 15.0, at2000[0]) * cosDec;
    const double offsetDec = r.declination - at2000[1];
    // Their proper motions differ too: that difference times the years since 2000.
    const double pmRa = r.properMotionRa * cosDec / 3.6e6 - at2000[3] * 365.25 * cosDec;
    const double pmDec = r.properMotionDec / 3.6e6 - at2000[4] * 365.25;
    // Their parallaxes differ as well (the reference gives the distance in AU): the annual
    // parallax moves a place by up to the parallax itself.
    const double parallaxDifference = std::fabs(r.parallax / 1000.0 - 206264.806 / at2000[2]);
    // The same aberration (first order: the second-order terms are below 0.002"), the same
    // diurnal aberration, the IAU 2006 precession and the IAU 2000B nutation on both sides
    // (milliarcseconds within 50 years): 0.01". Ours aberrates with the Earth's velocity about the
    // Sun, the reference with its velocity about the barycentre; the Sun moves about the
    // barycentre at up to 15 m/s, which is 0.01" of aberration.
    const double tolerance = 0.02 + parallaxDifference;
    for (int year : {1950, 1975, 2000, 2025, 2050}) {
      engine_test::SetInstant(DayOf(year, 3, 1.0), kLatitude, kWest);
      int sun = 2;
      ComputeBody(sun);
      double ra, dec;
      float magnitude;
      std::string starName;
      StarApparentPlace(star, ra, dec, magnitude, starName);
      double x[6];
      ASSERT_TRUE(engine_test::ReferenceStar(c.reference, Jd(dayNumber) + chartConstants(kDeltaT),
                                             SEFLG_EQUATORIAL | SEFLG_NOGDEFL | SEFLG_TOPOCTR, x));
      const double years = (dayNumber - DayOf(2000, 1, 1.5)) / 365.25;
      const double eRa = (AngleDiff(ra, x[0]) * std::cos(x[1] * kDeg) - offsetRa - pmRa * years) / kArcsec;
      const double eDec = (dec - x[1] - offsetDec - pmDec * years) / kArcsec;
      const double e = std::max(std::fabs(eRa), std::fabs(eDec));
      worst = std::max(worst, e - parallaxDifference);
      EXPECT_LT(e, tolerance) << year << ": " << eRa << "\" " << eDec << "\"";
    }
  }
  std::printf("[ report ] %zu stars, apparent places within %.3f\" beside the parallaxes\n", std::size(kStars), worst);
  swe_set_topo(0, 0, 0);
}

}  // namespace
