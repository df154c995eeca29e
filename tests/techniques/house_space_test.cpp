// The aspectarian, the midpoints, the primary directions and the paranatellonta on one fixed
// radix against values worked out independently: great-circle distances of the Swiss
// Ephemeris's positions, swe_house_pos at the directed RAMC, the oblique ascensions of the
// zodiacal directions by their own formula, and hand-built fixtures for phases, orbs, parallels,
// midpoint pictures and coincidences of events.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/body_count.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/state.h"
#include "graphics/mundoscope.h"
#include "interaction/chart_state.h"
#include "output/state.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"
#include "chart/mundane_positions.h"
#include "chart/paran_times.h"
#include "chart/state.h"
#include "techniques/pair_listing.h"
#include "techniques/midpoints.h"
#include "techniques/mundane_listing.h"
#include "techniques/paranatellonta.h"
#include "techniques/mundane_listing.h"
#include "techniques/primary_directions.h"
#include "tests/support/chart_setup.h"
#include "tests/support/engine_test_support.h"

namespace {

using namespace tavix;
using engine_test::AngleDiff;

// The radix: 5 March 1990 9h05m30s UT at Madrid (3w42, 40n25).
constexpr double kRadixJd = 2447955.5 + (9 + 5 / 60.0 + 30 / 3600.0) / 24;
constexpr double kRadixLatitude = 40 + 25 / 60.0;
constexpr double kRadixWestLongitude = 3 + 42 / 60.0;

class HouseSpace : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR)); }
  void SetUp() override { MakeRadix(false); }
  static void MakeRadix(bool centaurs, double latitude = kRadixLatitude) {
    engine_test::ResetEngineState();
    textBoxModeFlag = false;
    centaursFlag = centaurs;
    bodyCount = centaurs ? 96 : 10;
    inZodiacoFlag = false;
    engine_test::SetInstant(engine_test::DayNumberOfJd(kRadixJd), latitude, kRadixWestLongitude);
    tavix::support::StoreComputedRadix(bodyCount);
  }
};

// Great-circle distance of two directions given in right ascension and declination, degrees.
double GreatCircle(double ra1, double dec1, double ra2, double dec2) {
  const double a1 = ra1 * kDeg, d1 = dec1 * kDeg, a2 = ra2 * kDeg, d2 = dec2 * kDeg;
  const double x = std::cos(d1) * std::cos(a1) * std::cos(d2) * std::cos(a2) +
                   std::cos(d1) * std::sin(a1) * std::cos(d2) * std::sin(a2) + std::sin(d1) * std::sin(d2);
  const double cx = std::cos(d1) * std::sin(a1) * std::sin(d2) - std::sin(d1) * std::cos(d2) * std::sin(a2);
  const double cy = std::sin(d1) * std::cos(d2) * std::cos(a2) - std::cos(d1) * std::cos(a1) * std::sin(d2);
  const double cz = std::cos(d1) * std::cos(a1) * std::cos(d2) * std::sin(a2) -
                    std::cos(d1) * std::sin(a1) * std::cos(d2) * std::cos(a2);
  return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), x) / kDeg;
}

TEST_F(HouseSpace, AspectarianDistancesAgreeWithTheSwissEphemeris) {
  double ra[11], dec[11], lon[11];
  for (int b = 1; b <= 10; ++b) {
    double x[6];
    char err[256] = "";
    ASSERT_GE(swe_calc_ut(kRadixJd, sweBodyNumbers(b), SEFLG_SWIEPH | SEFLG_EQUATORIAL, x, err), 0) << err;
    ra[b] = x[0];
    dec[b] = x[1];
    ASSERT_GE(swe_calc_ut(kRadixJd, sweBodyNumbers(b), SEFLG_SWIEPH, x, err), 0) << err;
    lon[b] = x[0];
  }
  for (int i = 1; i <= 10; ++i)
    for (int j = i + 1; j <= 10; ++j) {
      const AspectPair p = AspectOfPair(i, j);
      // The planets agree with the reference within 1", the Moon within 5" (the engine's
      // reference tests): a distance within the sum of its two places' differences.
      const double tolerance = (i == 1 ? 6.0 : 2.0) / 3600;
      EXPECT_NEAR(p.trueDistance, GreatCircle(ra[i], dec[i], ra[j], dec[j]), tolerance) << i << " " << j;
      EXPECT_NEAR(p.distance, std::fabs(AngleDiff(lon[i], lon[j])), tolerance) << i << " " << j;
    }
}

TEST_F(HouseSpace, AspectarianPhasesOrbsAndParallels) {
  const Array2<std::int32_t, 28, 2> keptAspects = aspectTable;
  // A small table: conjunction 8, opposition 8, square 6, and a 95-degree aspect of orb 10 that
  // overlaps the square.
  for (int a = 1; a <= 28; ++a) aspectTable(a, 1) = aspectTable(a, 2) = 0;
  const int table[][2] = {{0, 800}, {18000, 800}, {9000, 600}, {9500, 1000}};
  for (int a = 0; a < 4; ++a) {
    aspectTable(a + 1, 1) = table[a][0];
    aspectTable(a + 1, 2) = table[a][1];
  }
  const auto place = [](int b, double lon, double dec) {
    positionTable(b, kApparentLongitude) = lon;
    positionTable(b, kRightAscension) = lon;
    positionTable(b, kDeclination) = dec;
  };
  elementsTable(kSun, 1) = 1.0;        // the Earth's orbit for the Sun
  elementsTable(kMercury, 1) = 0.387;  // Mercury, the faster
  elementsTable(kJupiter, 1) = 5.2;    // Jupiter
  place(2, 100, 10);
  place(3, 130, -10.5);
  place(6, 10, 2);
  place(100, 100, 0);
  // Mercury 30 degrees ahead of the Sun: the first eighth of their cycle, whichever is listed first.
  AspectPair p = AspectOfPair(2, 3);
  EXPECT_EQ(p.phase, 1);
  EXPECT_DOUBLE_EQ(p.distance, 30);
  EXPECT_EQ(p.aspect, 0);
  // Declinations 10 and -10.5: parallel, 30 minutes.
  EXPECT_TRUE(p.parallel);
  EXPECT_NEAR(p.parallelMinutes, 30, 1e-9);
  // The Sun 90 degrees ahead of the slower Jupiter: phase 3; the square wins over the
  // overlapping 95-degree aspect, with orb 0.
  p = AspectOfPair(2, 6);
  EXPECT_EQ(p.phase, 3);
  EXPECT_EQ(p.aspect, 3);
  EXPECT_NEAR(p.orb, 0, 1e-12);
  EXPECT_FALSE(p.parallel);
  // A second body from 97 on keeps the first's longitude minus its own: 10 - 100 is 270, phase 7.
  p = AspectOfPair(6, 100);
  EXPECT_EQ(p.phase, 7);
  EXPECT_EQ(p.aspect, 3);
  // 93 degrees: outside the square's orb of 6? No, inside (87..96): the square; 97 degrees: the
  // 95-degree aspect, orb 2.
  place(6, 7, 2);
  EXPECT_EQ(AspectOfPair(2, 6).aspect, 3);
  place(6, 3, 2);
  p = AspectOfPair(2, 6);
  EXPECT_EQ(p.aspect, 4);
  EXPECT_NEAR(p.orb, 2, 1e-12);
  aspectTable = keptAspects;
}

TEST_F(HouseSpace, MidpointPicturesOfAHandBuiltChart) {
  // Shown: the Sun, the Moon, Mercury and Venus, no node or apogee, and the angles far away.
  bodySelected.ClearAll();
  for (int b = 1; b <= 4; ++b) bodySelected.Set(b);
  bodyCount = 10;
  listBodyLimit = 11;
  lunarNodeMode = 0;
  lunarApogeeMode = 0;
  unavailableBodies.ClearAll();
  chartLongitudes(1) = 10;      // Moon
  chartLongitudes(2) = 50;      // Sun: the midpoint of Moon and Mercury exactly
  chartLongitudes(3) = 90;      // Mercury
  chartLongitudes(4) = 179.75;  // Venus: 359.5 / 2, the sum 359.5 against the Sun's 100
  chartLongitudes(100) = 200;
  chartLongitudes(101) = 233;
  chartLongitudes(102) = 271;
  std::vector<MidpointPicture> pictures = FindMidpointPictures();
  bool exact = false;
  for (const MidpointPicture& p : pictures) {
    EXPECT_TRUE((p.a == p.b) != (p.c == p.d)) << p.a << p.b << p.c << p.d;
    EXPECT_LT(p.orb, 1);
    if (p.a == 1 && p.b == 3 && p.c == 2 && p.d == 2) exact = true;
    if (p.a == 2 && p.b == 2 && p.c == 1 && p.d == 3) exact = true;
  }
  EXPECT_TRUE(exact);
  // The sums 359.5 (Venus twice) and 0.5: 1 degree apart across 0, orb 0 30'.
  chartLongitudes(1) = 0.25;
  chartLongitudes(3) = 0.25;
  chartLongitudes(2) = 120;
  pictures = FindMidpointPictures();
  bool across = false;
  for (const MidpointPicture& p : pictures)
    if (p.a == 1 && p.b == 3 && p.c == 4 && p.d == 4) {
      across = true;
      EXPECT_NEAR(p.orb, 0.5, 1e-9);
    }
  EXPECT_TRUE(across);
}

TEST_F(HouseSpace, MidpointSequenceHoldsEveryPairTwice) {
  bodySelected.ClearAll();
  for (int b = 1; b <= 10; ++b) bodySelected.Set(b);
  listBodyLimit = 11;
  ComputeAngles();
  const int n = BuildMidpointSequence();
  // Ten bodies, the node, the apogee and three angles: 15 entries and 2 x 105 midpoints.
  EXPECT_EQ(n, 15 + 2 * 105);
  for (int e = 2; e <= n; ++e) EXPECT_LE(listKeys(e - 1), listKeys(e));
  // Every entry a zodiacal position, 0 up to 360 degrees: the points opposite the midpoints too.
  for (int e = 1; e <= n; ++e) {
    EXPECT_GE(listKeys(e), 0) << listLines(listOrder(e));
    EXPECT_LT(listKeys(e), 3600000) << listLines(listOrder(e));
  }
  int pairs = 0;
  for (int e = 1; e <= n; ++e) {
    if (listLines(listOrder(e)).size() < 7) continue;
    for (int f = 1; f <= n; ++f)
      if (f != e && listLines(listOrder(f)) == listLines(listOrder(e)) &&
          std::abs(std::abs(listKeys(f) - listKeys(e)) - 1800000) <= 1)
        ++pairs;
  }
  EXPECT_EQ(pairs, 2 * 105);
  // Whole pages only: 144 entries at 72 a page are two pages, not three; one shown body one.
  EXPECT_EQ(MidpointSequencePages(144, 72), 2);
  EXPECT_EQ(MidpointSequencePages(145, 72), 3);
  EXPECT_EQ(MidpointSequencePages(1, 72), 1);
}

// The mundane position of the promissor at the directed RAMC equals its target, by the
// library's own house positions of the promissor's ecliptic place.
TEST_F(HouseSpace, DirectedPromissorsReachTheirTargets) {
  const struct {
    int command;
    char system;
  } systems[] = {{68, 'P'}, {69, 'C'}, {70, 'R'}, {71, 'B'}, {74, 'K'},
                 {76, 'O'}, {77, 'M'}, {78, 'X'}, {79, 'H'}, {80, 'E'}};
  const double keptRamc = ramc;
  for (const auto& s : systems) {
    houseMenuCommand = s.command;
    const int count = CollectDirections(10, 3, 100);
    EXPECT_GT(count, 150) << s.system;
    EXPECT_EQ(ramc, keptRamc);
    int compared = 0, unconverged = 0;  // unconverged: also the ones without a reference
    for (int e = 1; e <= count; ++e) {
      const Direction& d = directionsFound[e];
      EXPECT_EQ(DirectionUnconverged(e), !d.converged);
      if (!d.converged) {
        // Koch's positions jump at the meridian for every declination but the Midheaven's: a
        // target in the gap is reached at no RAMC, and the arc is marked as not converged.
        EXPECT_EQ(s.system, 'K') << bodyNames(d.promissor) << " " << aspectCodes(d.aspect) << " "
                                 << bodyNames(d.significator);
        ++unconverged;
        continue;
      }
      EXPECT_LT(std::fabs(d.arc), 100);
      EXPECT_EQ(listKeys(e), std::lround(std::fabs(d.arc) * 1e6));
      double xpin[2] = {positionTable(d.promissor, kApparentLongitude),
                        positionTable(d.promissor, kEclipticLatitude)};
      char err[256] = "";
      const double h = swe_house_pos(swe_degnorm(keptRamc + d.arc), kRadixLatitude,
                                     chartConstants(kTrueObliquity), s.system, xpin, err);
      // Koch where the library gives a value (it gives none close to the Midheaven).
      if (err[0] != 0 || h < 1) {
        EXPECT_EQ(s.system, 'K');
        ++unconverged;
        continue;
      }
      // The refinement stops within 0.0001 degree of the target; the two programs' house
      // positions of one point agree within 1e-6 (the chart tests).
      EXPECT_NEAR(AngleDiff(30 * (h - 1), d.target), 0, 0.00011)
          << s.system << " " << bodyNames(d.promissor) << " " << aspectCodes(d.aspect) << " "
          << bodyNames(d.significator);
      ++compared;
    }
    EXPECT_EQ(compared + unconverged, count);
    EXPECT_LT(unconverged, count / 5) << s.system;
  }
}

// The oblique ascension of a point (or of an ecliptic degree at its longitude plus an angle)
// under the pole of another, from its own definition: tan P = tan(phi) MD / SA of the second
// point (its meridian distance, folded below the horizon, over the semi-arc of its side of the
// horizon), negative east; OA = ra + asin(tan(dec) tan P).
double ObliqueAscension(int a, int b, double angle) {
  const double phi = chartSite(kSiteLatitude) * kDeg, eps = chartConstants(kTrueObliquity) * kDeg;
  const double raB = positionTable(b, kRightAscension), decB = positionTable(b, kDeclination);
  double h = std::fmod(ramc - raB + 720, 360.0);
  const double ad = std::asin(std::tan(phi) * std::tan(decB * kDeg)) / kDeg;
  const double diurnal = 90 + ad, nocturnal = 90 - ad;
  const bool east = h > 180;
  double md = east ? 360 - h : h;
  const double altitude =
      std::sin(phi) * std::sin(decB * kDeg) + std::cos(phi) * std::cos(decB * kDeg) * std::cos(h * kDeg);
  const bool below = altitude + 1e-12 < 0;
  if (md > diurnal) md = 180 - md;
  const double f = std::tan(phi) * (east ? -1 : 1) * md / (below ? nocturnal : diurnal);
  double ra = positionTable(a, kRightAscension), dec = positionTable(a, kDeclination);
  if (a != b || angle != 0) {
    const double l = (positionTable(a, kApparentLongitude) + angle) * kDeg;
    ra = std::atan2(std::sin(l) * std::cos(eps), std::cos(l)) / kDeg;
    dec = std::asin(std::sin(l) * std::sin(eps)) / kDeg;
  }
  return ra + std::asin(std::tan(dec * kDeg) * f) / kDeg;
}

TEST_F(HouseSpace, ZodiacalDirectionsComeFromTheObliqueAscensions) {
  houseMenuCommand = 75;
  inZodiacoFlag = true;
  const int count = CollectDirections(10, 3, 100);
  inZodiacoFlag = false;
  EXPECT_GT(count, 100);
  int direct = 0;
  for (int e = 1; e <= count; ++e) {
    const Direction& d = directionsFound[e];
    const double A = aspectTable(d.aspect, 1) / 100.0;
    // The promissor's oblique ascension less that of the significator's aspect point, both
    // under the promissor's pole, on either side of the significator for the aspects from the
    // square on.
    const double plus =
        AngleDiff(ObliqueAscension(d.promissor, d.promissor, 0), ObliqueAscension(d.significator, d.promissor, A));
    const double minus =
        AngleDiff(ObliqueAscension(d.promissor, d.promissor, 0), ObliqueAscension(d.significator, d.promissor, -A));
    // The reduction between longitude and right ascension is a series good to 1e-7 degree.
    const double off = std::min(std::fabs(AngleDiff(d.arc, plus)), std::fabs(AngleDiff(d.arc, minus)));
    EXPECT_LT(off, 1e-6) << bodyNames(d.promissor) << " " << aspectCodes(d.aspect) << " " << bodyNames(d.significator);
    if (d.arc > 0) ++direct;
  }
  EXPECT_GT(direct, 0);
  EXPECT_LT(direct, count);
}

// The speculum's oblique ascensions and poles (its second page): the Ascendant rises at OA =
// RAMC + 90 under the pole of the latitude, the Descendant sets at OD = RAMC + 270 under it too,
// the Midheaven has no ascensional difference and pole 0; each body's OA/OD is that of its own
// pole by the definition above. The chart's angles agree with swe_houses_armc; their right
// ascensions come from the ecliptic by the sphere's formulas.
TEST_F(HouseSpace, SpeculumObliqueAscensionsOfTheAnglesAndTheBodies) {
  const double eps = chartConstants(kTrueObliquity);
  double cusps[13], ascmc[10];
  ASSERT_EQ(swe_houses_armc(ramc, kRadixLatitude, eps, 'P', cusps, ascmc), OK);
  EXPECT_NEAR(AngleDiff(positionTable(kAscendantBody, kApparentLongitude), ascmc[0]), 0, 1e-6);
  EXPECT_NEAR(AngleDiff(positionTable(kMidheavenBody, kApparentLongitude), ascmc[1]), 0, 1e-6);
  const auto equatorial = [&](double lon, double& ra, double& dec) {
    const double l = lon * kDeg, e = eps * kDeg;
    ra = swe_degnorm(std::atan2(std::sin(l) * std::cos(e), std::cos(l)) / kDeg);
    dec = std::asin(std::sin(l) * std::sin(e)) / kDeg;
  };
  // The Ascendant and the Midheaven as the listing takes them, with the chart's own right
  // ascensions and declinations; the Descendant opposite the Ascendant.
  double raDescendant, decDescendant;
  equatorial(positionTable(kAscendantBody, kApparentLongitude) + 180, raDescendant, decDescendant);
  const struct {
    const char* name;
    double ra, dec, ascension, pole;
  } angles[] = {{"Ascendant", positionTable(kAscendantBody, kRightAscension),
                 positionTable(kAscendantBody, kDeclination), ramc + 90, kRadixLatitude},
                {"Descendant", raDescendant, decDescendant, ramc + 270, kRadixLatitude},
                {"Midheaven", positionTable(kMidheavenBody, kRightAscension),
                 positionTable(kMidheavenBody, kDeclination), ramc, 0}};
  for (const auto& a : angles) {
    const double ra = a.ra, dec = a.dec;
    SpeculumRow(ra, dec, 103);
    // The angles to 1e-7 degree; the pole from a proportion of arcs 1 or 0 to the rounding of
    // MD / SA (1e-9).
    EXPECT_NEAR(AngleDiff(ra + speculumTable(kFirstFurtherBody, 4), a.ascension), 0, 1e-6)
        << a.name;
    EXPECT_NEAR(speculumTable(kFirstFurtherBody, 5), a.pole, 1e-6) << a.name;
  }
  for (int b = 1; b <= 10; ++b) {
    SpeculumRow(positionTable(b, kRightAscension), positionTable(b, kDeclination), b);
    EXPECT_NEAR(AngleDiff(positionTable(b, kRightAscension) + speculumTable(b, 4),
                          ObliqueAscension(b, b, 0)),
                0, 1e-9)
        << bodyNames(b);
  }
}

TEST_F(HouseSpace, InZodiacoAPointThatNeverSetsLiesOnNoPole) {
  // The radix at 66 north: the Moon (declination above the colatitude) never sets. Its own pole,
  // that of its directions as the promissor in zodiaco, does not exist, and the oblique ascension
  // once came from an arcsine clamped at 90 degrees. Every direction listed is one of the oblique
  // ascensions.
  MakeRadix(false, 66.0);
  const double tanPhi = std::tan(66.0 * kDeg);
  const auto circumpolar = [&](int b) {
    return std::fabs(tanPhi * std::tan(positionTable(b, kDeclination) * kDeg)) >= 1;
  };
  ASSERT_TRUE(circumpolar(1));
  houseMenuCommand = 75;
  inZodiacoFlag = true;
  const int count = CollectDirections(10, 3, 100);
  inZodiacoFlag = false;
  EXPECT_GT(count, 100);
  for (int e = 1; e <= count; ++e) {
    const Direction& d = directionsFound[e];
    const std::string what = bodyNames(d.promissor) + " " + aspectCodes(d.aspect) + " " + bodyNames(d.significator);
    // The pole is the promissor's; the significator stands on the ecliptic at its longitude.
    EXPECT_FALSE(circumpolar(d.promissor)) << what;
    const double A = aspectTable(d.aspect, 1) / 100.0;
    const double plus =
        AngleDiff(ObliqueAscension(d.promissor, d.promissor, 0), ObliqueAscension(d.significator, d.promissor, A));
    const double minus =
        AngleDiff(ObliqueAscension(d.promissor, d.promissor, 0), ObliqueAscension(d.significator, d.promissor, -A));
    EXPECT_LT(std::min(std::fabs(AngleDiff(d.arc, plus)), std::fabs(AngleDiff(d.arc, minus))), 1e-6) << what;
  }
}

TEST_F(HouseSpace, AnUnreachablePositionIsNoConvergedArc) {
  // At 60 degrees north a declination of 40 never sets: its Placidus positions stay in the
  // upper houses (180..360), and the lower meridian (90) is never reached.
  chartSite(kSiteLatitude) = 60;
  chartSite(kSiteSinLatitude) = std::sin(60 * kDeg);
  chartSite(kSiteCosLatitude) = std::cos(60 * kDeg);
  houseMenuCommand = 68;
  const double kept = ramc;
  double arc = 0;
  EXPECT_FALSE(RefineDirectionArc(arc, 10, 100, 40, 90, 300, false));
  EXPECT_EQ(ramc, kept);
  EXPECT_TRUE(std::isfinite(arc));
  EXPECT_LE(std::fabs(arc), 180);
  // A reachable one converges.
  EXPECT_TRUE(RefineDirectionArc(arc, 10, 100, 40, 300, MundanePosition(100, 40), false));
}

TEST_F(HouseSpace, SouthOfTheEquatorTheHorizontalArcsConverge) {
  // At 34.6 south the Horizontal positions grow as the sphere turns (the houses by azimuth run
  // the other way): the steps of phase 1 lead away from the target, and the arc once ran away
  // past any precision, so that no arc converged. Each target is reached, as swe_house_pos says.
  const double latitude = -34.6;
  chartSite(kSiteLatitude) = latitude;
  chartSite(kSiteSinLatitude) = std::sin(latitude * kDeg);
  chartSite(kSiteCosLatitude) = std::cos(latitude * kDeg);
  houseMenuCommand = 79;
  const double kept = ramc, e = chartConstants(kTrueObliquity) * kDeg;
  int reached = 0;
  for (double ra : {20.0, 100.0, 200.0, 300.0})
    for (double dec : {-20.0, 5.0, 20.0})
      for (double target : {30.0, 120.0, 200.0, 256.84}) {
        double arc = 0;
        const double start = MundanePosition(ra, dec) - target;
        ASSERT_TRUE(RefineDirectionArc(arc, start, ra, dec, target, MundanePosition(ra, dec), false))
            << ra << " " << dec << " " << target;
        EXPECT_EQ(ramc, kept);
        EXPECT_LE(std::fabs(arc), 180);
        const double a = ra * kDeg, d = dec * kDeg;
        double xpin[2] = {std::atan2(std::sin(a) * std::cos(e) + std::tan(d) * std::sin(e), std::cos(a)) / kDeg,
                          std::asin(std::sin(d) * std::cos(e) - std::cos(d) * std::sin(e) * std::sin(a)) / kDeg};
        char err[256] = "";
        const double h = swe_house_pos(swe_degnorm(kept + arc), latitude,
                                       chartConstants(kTrueObliquity), 'H', xpin, err);
        EXPECT_NEAR(AngleDiff(30 * (h - 1), target), 0, 0.00011) << ra << " " << dec << " " << target;
        ++reached;
      }
  EXPECT_EQ(reached, 48);
}

TEST_F(HouseSpace, AFullListSaysSo) {
  MakeRadix(true);
  ASSERT_EQ(bodyCount, 96);
  // Every arc of the half circle: more than the list holds.
  const int count = CollectDirections(96, 6, 180);
  EXPECT_EQ(count, 13000);
  EXPECT_TRUE(directionsListFull);
  // A smaller set does not fill it.
  EXPECT_LT(CollectDirections(10, 6, 100), 13000);
  EXPECT_FALSE(directionsListFull);
}

TEST_F(HouseSpace, TheKeysOfTheListingAndOfTheWheelAgree) {
  for (int key = 1; key <= 4; ++key)
    for (double arc : {0.5, 12.25, 30.0, 61.0}) {
      const double years = DirectionYears(arc, key);
      EXPECT_GT(years, 0);
      EXPECT_NEAR(DirectionArcOfYears(years, key), arc, 1e-9) << key;
      EXPECT_NEAR(DirectionArcOfYears(-years, key), -arc, 1e-9) << key;
    }
  // Key 1: an arc of 30 degrees, 30 years.
  EXPECT_EQ(DirectionYears(30, kOneDegreeOneYear), 30);
}

// Each key's years against a value of its own: key 1 the arc itself; key 2 the Naibod rate of
// the Sun's mean motion, 0.98561228188 degree a day at J2000 (its change by 1990 is 5e-10); key 3
// the radix Sun's daily motion in right ascension, and key 4 the days the Sun takes to advance
// by the arc in right ascension, both by the Swiss Ephemeris.
TEST_F(HouseSpace, TheKeysGiveTheYearsOfTheirRates) {
  const double jd = kRadixJd;
  char err[256] = "";
  double sun[6];
  ASSERT_GE(swe_calc_ut(jd, SE_SUN, SEFLG_SWIEPH | SEFLG_EQUATORIAL | SEFLG_SPEED, sun, err), 0)
      << err;
  const auto raAt = [&](double t) {
    double x[6];
    swe_calc_ut(t, SE_SUN, SEFLG_SWIEPH | SEFLG_EQUATORIAL, x, err);
    return x[0];
  };
  for (double arc : {0.5, 12.25, 30.0, 61.0}) {
    SCOPED_TRACE(arc);
    EXPECT_EQ(DirectionYears(arc, kOneDegreeOneYear), arc);
    EXPECT_NEAR(DirectionYears(arc, kNaibod), arc / 0.98561228188, arc * 1e-9);
    // The program's rate is the geometric Sun's in the frame of the instant; the reference's
    // apparent rate adds the precession of the equinox in right ascension (up to 5e-5 degree a
    // day at the Sun's declinations) and the nutation's: 1e-4 of the rate, and of the years.
    const double birthRate = DirectionYears(arc, kBirthRateInRa);
    EXPECT_NEAR(birthRate, arc / sun[3], 1e-4 * birthRate);
    // The day the reference Sun's right ascension has moved on by the arc (Newton steps on its
    // rate). The key's Sun is Keplerian: it leaves out the perturbations by the Moon and the
    // planets (under 0.01 degree) and the change of the nutation (0.005 degree), 0.015 day of
    // the Sun's motion.
    double t = jd + arc;
    for (int k = 0; k < 6; ++k) t -= AngleDiff(raAt(t), sun[0] + arc) / sun[3];
    EXPECT_NEAR(DirectionYears(arc, kSolarArcInRa), t - jd, 0.015);
  }
}

TEST_F(HouseSpace, ParanCoincidencesAreNeighboursOnTheCircle) {
  siderealRate = 1.00273790935;
  // Sorted keys (ten-thousandths of a degree of RAMC): two events 0.1 degree apart across 0
  // (24 seconds), two 3.5 minutes apart (0.8774 degree), one alone, two that do not happen.
  const std::int32_t keys[] = {500, 100000, 108774, 1800000, 3599500, 3600000, 3600000};
  for (int e = 1; e <= 7; ++e) {
    listKeys(e) = keys[e - 1];
    listOrder(e) = e;
  }
  // The two that do not happen both read 24:00:00, 0 apart: a coincidence under every orb.
  std::vector<bool> m = ParanCoincidences(7, 1.0 / 60);
  EXPECT_EQ(m, (std::vector<bool>{true, false, false, false, true, true, true}));
  m = ParanCoincidences(7, 4.0 / 60);
  EXPECT_EQ(m, (std::vector<bool>{true, true, true, false, true, true, true}));
  m = ParanCoincidences(7, 2.0 / 60);
  EXPECT_EQ(m, (std::vector<bool>{true, false, false, false, true, true, true}));
  // No orb (the question closed): nothing is marked.
  m = ParanCoincidences(7, 0);
  EXPECT_EQ(m, std::vector<bool>(7, false));
}

TEST_F(HouseSpace, ParanEventsOfTheRadix) {
  // The chart is the radix: its ten bodies only, four events each, sorted by RAMC.
  const std::vector<ParanPoint> points = FillParanPoints();
  ASSERT_EQ(points.size(), 10u);
  for (const ParanPoint& p : points) EXPECT_FALSE(p.radix);
  EnterParanEvents(10);
  EXPECT_EQ(listCount, 40);
  for (int e = 2; e <= 40; ++e) EXPECT_LE(listKeys(e - 1), listKeys(e));
  // A body that never sets at this latitude: its rising and setting do not happen and come last.
  paranPoints(11, 1) = 123;
  paranPoints(11, 2) = 60;
  EnterParanEvents(11);
  EXPECT_EQ(listKeys(43), 3600000);
  EXPECT_EQ(listKeys(44), 3600000);
  EXPECT_EQ(listOrder(43) % 4 == 3 || listOrder(43) % 4 == 0, true);
  EXPECT_LT(listKeys(42), 3600000);
}

// At Tromso (69n39) the bodies far enough south never rise on the radix's day: the Swiss
// Ephemeris finds no rising within the day. Their risings and settings are listed last at
// 24:00:00 and marked as coincidences; every body that does rise has its events at real times.
TEST_F(HouseSpace, ParanEventsThatDoNotHappenAreMarkedTogether) {
  constexpr double kLatitude = 69 + 39 / 60.0;
  MakeRadix(false, kLatitude);
  siderealRate = 1.00273790935;
  const std::vector<ParanPoint> points = FillParanPoints();
  const int m = static_cast<int>(points.size());
  ASSERT_EQ(m, 10);
  EnterParanEvents(m);
  const std::vector<bool> marked = ParanCoincidences(4 * m, 1.0 / 60);
  const std::vector<bool> unmarked = ParanCoincidences(4 * m, 0);
  double geopos[3] = {-kRadixWestLongitude, kLatitude, 0};
  int never = 0, rising = 0;
  for (int k = 1; k <= m; ++k) {
    const int body = points[k - 1].body;
    // Declinations within 3 degrees of the colatitude are left out: the Moon's declination moves
    // that much in the day the library searches, the program holds it where it stands.
    if (std::fabs(std::fabs(positionTable(body, kDeclination)) - (90 - kLatitude)) < 3) continue;
    double when = 0;
    char err[256] = "";
    const int rc = swe_rise_trans(kRadixJd - 0.5, sweBodyNumbers(body), nullptr, SEFLG_SWIEPH,
                                  SE_CALC_RISE | SE_BIT_DISC_CENTER | SE_BIT_NO_REFRACTION, geopos,
                                  0, 0, &when, err);
    ASSERT_NE(rc, ERR) << err;
    const bool rises = rc == OK && when < kRadixJd + 0.5;
    // The sorted entries of the body's rising (code 3) and setting (code 0).
    for (int e = 1; e <= 4 * m; ++e) {
      const int order = listOrder(e), code = order % 4;
      if ((code != 3 && code != 0) || points[order / 4 + (code > 0 ? 1 : 0) - 1].body != body)
        continue;
      SCOPED_TRACE(bodyNames(body) + " code " + std::to_string(code));
      if (rises) {
        EXPECT_NE(listKeys(e), 3600000);
      } else {
        EXPECT_EQ(listKeys(e), 3600000);
        EXPECT_EQ(CulminationHours(listKeys(e) / 10000.0), 24);
        EXPECT_TRUE(marked[e - 1]);
        EXPECT_FALSE(unmarked[e - 1]);
      }
    }
    ++(rises ? rising : never);
  }
  EXPECT_GE(never, 2);
  EXPECT_GE(rising, 3);
}

// The Ascendant stands on the horizon: on every chart the speculum takes it above, at arc 0 from
// the horizon, with the diurnal semi-arc of its declination. The reference: the Ascendant of
// swe_houses_armc at the chart's RAMC and true obliquity, turned to the equator by swe_cotrans.
TEST_F(HouseSpace, TheSpeculumPutsTheAscendantOnTheHorizon) {
  int charts = 0;
  for (double latitude : {-66.0, -51.5, -33.9, -12.0, 0.5, 19.4, 40.4, 52.5, 60.2, 66.0})
    for (int k = 0; k < 60; ++k) {
      // Instants spread over three centuries and every hour of the sidereal day.
      const double jd = 2415020.5 + k * 1826.2873 + k * 0.0417;
      engine_test::ResetEngineState();
      bodyCount = 10;
      engine_test::SetInstant(engine_test::DayNumberOfJd(jd), latitude, -13.4 + 7 * k);
      int count = bodyCount;
      ComputeChart(2, count);
      ComputeAngles();
      double cusps[13], ascmc[10];
      ASSERT_EQ(swe_houses_armc(ramc, latitude, chartConstants(kTrueObliquity), 'P', cusps, ascmc),
                OK);
      double ecliptic[3] = {ascmc[0], 0, 1}, equatorial[3];
      swe_cotrans(ecliptic, equatorial, -chartConstants(kTrueObliquity));
      const double t = std::tan(latitude * kDeg) * std::tan(equatorial[1] * kDeg);
      const double diurnal = 90 + std::asin(t) / kDeg;
      SCOPED_TRACE("latitude " + std::to_string(latitude) + " jd " + std::to_string(jd));
      // The same Ascendant to well within the 0.001 degree printed.
      ASSERT_NEAR(AngleDiff(positionTable(kAscendantBody, kApparentLongitude), ascmc[0]), 0, 1e-6);
      const SpeculumArcs a = SpeculumArcsOf(positionTable(kAscendantBody, kRightAscension),
                                            positionTable(kAscendantBody, kDeclination), true);
      EXPECT_FALSE(a.below);
      EXPECT_EQ(a.fromHorizon, 0);
      // Half the last printed digit (0.001).
      EXPECT_NEAR(a.semiArc, diurnal, 0.0005);
      EXPECT_NEAR(a.diurnal, diurnal, 0.0005);
      EXPECT_NEAR(a.folded, diurnal, 0.0005);
      EXPECT_FALSE(SpeculumRow(positionTable(kAscendantBody, kRightAscension),
                               positionTable(kAscendantBody, kDeclination), 100));
      EXPECT_EQ(speculumTable(kAscendantBody, 2), 0);
      EXPECT_NEAR(speculumTable(kAscendantBody, 1), diurnal, 0.0005);
      EXPECT_NEAR(speculumTable(kAscendantBody, 3), 90, 0.0005);
      ++charts;
    }
  EXPECT_EQ(charts, 600);
}

}  // namespace
