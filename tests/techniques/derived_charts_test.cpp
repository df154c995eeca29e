// The derived charts and Sort All on a fixed chart: the harmonic, alternative-zodiac, microscope
// and composite positions worked out by hand from the chart's own longitudes, the planetocentric
// vectors against swe_calc_pctr, and the Sort All rows against the heliocentric places and the
// osculating elements of the Swiss Ephemeris. The program runs in the test process; its pauses
// are answered with Enter.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/body_count.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/kepler.h"
#include "engine/stars.h"
#include "engine/state.h"
#include "graphics_fixture.h"
#include "output/formatting.h"
#include "output/state.h"
#include "tables/tables.h"
#include "techniques/derived_charts.h"
#include "techniques/sort_all.h"
#include "chart/chart_angles.h"
#include "chart/chart_listing.h"

namespace tavix::graphics_test {
namespace {

using Op = platform::DrawCall::Op;
constexpr double kMadridJd = kMadridRadixJd;
constexpr double kSecondJd = 2451545.25;  // 1 January 2000 18h UT

class DerivedCharts : public MadridChart {
 protected:
  // The listed entries, in the list's order.
  static std::vector<int> ListedBodies() {
    std::vector<int> out;
    for (int i = 1; i <= listCount; ++i) out.push_back(listOrder(i));
    return out;
  }
};

// The compact text the listing shows for a longitude (no display offset added yet).
std::string Shown(double longitude) { return CompactZodiacText(longitude); }

TEST(DerivedFormulas, HarmonicLongitudeIsTheDisplayedLongitudeTimesN) {
  const struct {
    double longitude, n;
    bool novien;
    double offset, listed;  // the listed position, display offset included
  } cases[] = {
      {0, 9, false, 0, 0},             // NAVAMSA: 0 Aries stays at 0 Aries
      {0, 9, true, 0, 120},            // NOVIEN: counted from 30 degrees before, 0 Leo
      {12.5, 1, false, 0, 12.5},       // harmonic 1 is the chart itself
      {100, 5, false, 0, 140},         // 500 = 140
      {350, 2, false, 0, 340},         // 700 = 340
      {100, 5, false, 335.25, 16.25},  // displayed 75.25, times 5 = 376.25
      {40, 9, true, 335.25, 257.25},   // displayed 15.25: 345.25 x 9 + 30 = 3137.25
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Norm360(HarmonicLongitude(c.longitude, c.n, c.novien, c.offset) + c.offset), c.listed, 1e-9)
        << c.longitude << " x " << c.n << " offset " << c.offset;
}

TEST(DerivedFormulas, CompositeIsTheMidpointOfTheShorterArc) {
  const struct {
    double a, b, composite;
  } cases[] = {
      {350, 10, 0},                                                          // the plain mean would give 180
      {10, 350, 0},          {10, 20, 15}, {200, 220, 210}, {300, 100, 20},  // the shorter arc runs through 0
      {123.4, 123.4, 123.4},                                                 // a chart with itself
      {100, 280, 190},                                                       // exactly opposite: the plain mean
  };
  for (const auto& c : cases) EXPECT_NEAR(CompositeLongitude(c.a, c.b), c.composite, 1e-9) << c.a << " " << c.b;
}

TEST(DerivedFormulas, MicroscopeFactorAndTheCoincidentPair) {
  EXPECT_NEAR(MicroscopeFactor(10, 100), 4, 1e-12);
  EXPECT_NEAR(MicroscopeFactor(350, 20), 12, 1e-12);  // the shorter arc, 30 degrees
  EXPECT_EQ(MicroscopeFactor(77.5, 77.5), 0);         // no harmonic: refused by the command
}

TEST_F(DerivedCharts, HarmonicAndMicroscopeEntriesByHand) {
  for (double offset : {0.0, 335.25}) {
    SCOPED_TRACE(offset);
    chartConstants(kDisplayOffset) = offset;
    harmonicFactor = 5;
    EnterHarmonicPositions(5, false);
    ASSERT_GT(listCount, 10);
    for (int b : ListedBodies()) {
      const double displayed = positionTable(b, kApparentLongitude) + offset;
      EXPECT_EQ(listLines(b), Shown(Norm360(Norm360(displayed) * 5) - offset)) << bodyNames(b);
    }
    const double factor = 360 / ArcDistance(positionTable(kSun, kApparentLongitude),
                                            positionTable(kMercury, kApparentLongitude));
    harmonicFactor = factor;
    EnterMicroscopePositions(factor);
    for (int b : ListedBodies())
      EXPECT_EQ(listLines(b), Shown(Norm360(positionTable(b, kApparentLongitude) * factor)))
          << bodyNames(b);
  }
}

TEST_F(DerivedCharts, AlternativeZodiacPutsTheZeroPointAtAries) {
  chartConstants(kDisplayOffset) = 10;
  harmonicFactor = 1;
  EnterAlternativeZodiac(6);  // Jupiter
  bool jupiter = false;
  for (int b : ListedBodies()) {
    EXPECT_EQ(listLines(b), Shown(Norm360(positionTable(b, kApparentLongitude) -
                                          positionTable(kJupiter, kApparentLongitude))))
        << bodyNames(b);
    jupiter = jupiter || b == 6;
  }
  EXPECT_TRUE(jupiter);
  EXPECT_EQ(listLines(6), Shown(0));  // 0 Aries plus the display offset: "10Ar00"
  EXPECT_EQ(listLines(6), "10Ar00");
}

TEST_F(DerivedCharts, CompositeFromTheTwoChartsLongitudes) {
  MoveCurrentChart(kSecondJd);
  harmonicFactor = 2;
  EnterCompositePositions();
  ASSERT_GT(listCount, 10);
  for (int b : ListedBodies()) {
    const double a = positionTable(b, kApparentLongitude), r = radixTable(b, kApparentLongitude);
    // The midpoint by hand: half the signed shorter arc from the radix.
    double d = Norm360(a - r);
    if (d > 180) d -= 360;
    EXPECT_EQ(listLines(b), Shown(Norm360(r + d / 2))) << bodyNames(b) << " " << r << " " << a;
  }
  // A hand-built pair across 0 Aries: 350 and 10 give 0, not 180.
  positionTable(kJupiter, kApparentLongitude) = 350;
  radixTable(kJupiter, kApparentLongitude) = 10;
  EnterCompositePositions();
  EXPECT_EQ(listLines(6), Shown(0));
}

TEST_F(DerivedCharts, BodiesTheChartDidNotComputeAreLeftOut) {
  // Pluto beyond its data: no row at 0 Aries, the OUT OF RANGE line names it.
  computedBodies.Clear(10);
  positionTable(kPluto, kApparentLongitude) = 0;
  harmonicFactor = 3;
  EnterHarmonicPositions(3, false);
  for (int b : ListedBodies()) EXPECT_NE(b, 10);
  Recording rec;
  SortResultList();
  ListDerivedPositions();
  EXPECT_EQ(rec.Texts("    OUT OF RANGE: Pluto").size(), 1u);
  // The composite also needs the radix to have computed the body.
  computedBodies.Set(10);
  radixComputedBodies.Clear(10);
  EnterCompositePositions();
  for (int b : ListedBodies()) EXPECT_NE(b, 10);
}

TEST_F(DerivedCharts, TwoHalvesInTheBodiesColours) {
  harmonicFactor = 1;
  EnterHarmonicPositions(1, false);
  const int n = listCount;
  ASSERT_EQ(n % 2, 1) << "the fixed chart lists an odd number of entries";
  Recording rec;
  ListDerivedPositions();
  // Harmonic 1 lists the chart itself by degree within the sign, the left half first.
  std::vector<platform::DrawCall> names;
  for (const auto& c : rec.Of(Op::Text))
    if (c.text.size() == 12 && c.text.substr(9) == " = ") names.push_back(c);
  ASSERT_EQ(static_cast<int>(names.size()), n);
  const int h = n / 2;
  for (int i = 1; i <= n; ++i) {
    const int b = listOrder(i);
    const bool right = i > h;
    // Line by line, left half then right half; the odd last entry alone on the last line.
    const int index = i == n ? 2 * h : (right ? 2 * (i - h) - 1 : 2 * (i - 1));
    const auto& c = names[static_cast<std::size_t>(index)];
    EXPECT_EQ(c.text, bodyNames(b) + " = ");
    EXPECT_EQ(c.x1, ((right ? 43 : 13) + 1) * charWidth) << bodyNames(b);
    EXPECT_EQ(c.colour, BodyColour(b)) << bodyNames(b);
  }
  const auto last = rec.Texts(listLines(listOrder(n)));
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.back().x1, (56 + 1) * charWidth);
  // The keys run by degree within the sign.
  for (int i = 2; i <= n; ++i) EXPECT_LE(listKeys(i - 1), listKeys(i));
}

// --- Planetocentric positions against swe_calc_pctr

int SweBody(int b) { return b == 1 ? SE_EARTH : sweBodyNumbers(b); }

TEST_F(DerivedCharts, PlanetocentricVectorsAgreeWithTheSwissEphemeris) {
  const double jdEt = kMadridJd + chartConstants(kDeltaT);
  // The engine's heliocentric vectors are geometric, of the mean ecliptic and equinox of date.
  const int flags = SEFLG_SWIEPH | SEFLG_TRUEPOS | SEFLG_NOABERR | SEFLG_NOGDEFL | SEFLG_NONUT | SEFLG_XYZ;
  int compared = 0;
  for (int centre : {5, 2, 1, 3, 6, 10}) {
    // The Sun's vector is 0; the Moon's centre is the Moon itself, with the Earth's row listed.
    const int sweCentre = centre == 1 ? SE_MOON : sweBodyNumbers(centre);
    for (int b = 1; b <= 10; ++b) {
      if (b == centre && centre != 1) continue;
      Vector3 v;
      PlanetocentricVector(b, centre, v);
      double x[6];
      char err[256] = {};
      ASSERT_GE(swe_calc_pctr(jdEt, SweBody(b), sweCentre, flags, x, err), 0) << err;
      // The heliocentric distances of the body and the centre (the Moon's row holds its own).
      Vector3 hb, hc;
      PlanetocentricVector(b, 2, hb);
      PlanetocentricVector(centre, 2, hc);
      if (centre == 1)
        for (int k = 1; k <= 3; ++k) hc(k) = helioVectorTable(kMoon, k);
      // About 2" of each heliocentric direction (the planetary theory's accuracy near the
      // present), in AU.
      const double tolerance = 1e-5 * (VectorLength(hb) + VectorLength(hc)) + 1e-7;
      for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(v(k), x[k - 1], tolerance) << "body " << b << " from " << centre << " axis " << k;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 5 * 9 + 10);
  // The mends: from the Sun the Earth stands at its own distance, not twice it; from the Moon the
  // Earth is there, at the Moon's distance.
  Vector3 v;
  PlanetocentricVector(1, 2, v);
  EXPECT_NEAR(VectorLength(v), positionTable(kSun, kGeocentricDistance), 1e-4);
  PlanetocentricVector(1, 1, v);
  EXPECT_NEAR(VectorLength(v), positionTable(kMoon, kGeocentricDistance), 2e-6);
}

// --- Sort All

class SortAll : public DerivedCharts {
 protected:
  void SetUp() override {
    DerivedCharts::SetUp();
    centaursFlag = true;
    bodyCount = 96;
    for (int b = 1; b <= kLastBody; ++b) bodySelected.Set(b);
    MoveCurrentChart(kMadridJd);
    menuCommand = 29;
    cancelFlag = false;
    SortAllBodies();
  }
  void TearDown() override {
    menuCommand = 0;
    centaursFlag = false;
  }
  // The fields of a body's row up to its inclination; the range ("   8->  18") in `range`.
  static std::vector<std::string> Fields(int b, std::string* range = nullptr) {
    std::string row = listLines(b);
    const std::size_t arrow = row.find("->");
    if (arrow != std::string::npos && arrow >= 4) {
      if (range) *range = row.substr(arrow - 4);
      row.erase(arrow - 4);
    }
    std::istringstream in(row);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  }
};

TEST_F(SortAll, OnlyComputedBodiesInOrderOfTheirDegree) {
  std::vector<int> listed = ListedBodies();
  ASSERT_FALSE(listed.empty());
  BodySet<106> seen;
  for (int b : listed) {
    EXPECT_TRUE(computedBodies.Test(b)) << bodyNames(b);
    EXPECT_NE(b, 97);
    seen.Set(b);
  }
  for (int b = 1; b <= kMidheavenBody; ++b)
    if (b != kWorkBody) EXPECT_EQ(seen.Test(b), computedBodies.Test(b)) << bodyNames(b);
  // The four bodies of "asteroid.fle" (103..106), each listed where its data cover the chart.
  int fromFile = 0;
  for (int b = kFirstFurtherBody; b <= kLastBody; ++b) {
    EXPECT_EQ(seen.Test(b), BodyAvailable(b)) << b;
    fromFile += seen.Test(b);
  }
  EXPECT_EQ(fromFile, 4);
  for (int i = 2; i <= listCount; ++i) EXPECT_LE(listKeys(i - 1), listKeys(i));
  // A chart that did not compute Ceres lists no Ceres row at 0 Aries.
  computedBodies.Clear(93);
  positionTable(kCeres, kApparentLongitude) = 0;
  SortAllBodies();
  for (int b : ListedBodies()) EXPECT_NE(b, 93);
}

TEST_F(SortAll, RowsAgainstTheSwissEphemeris) {
  const double jdEt = kMadridJd + chartConstants(kDeltaT);
  const struct {
    int body, swe;
  } bodies[] = {{11, SE_CHIRON}, {12, SE_PHOLUS}, {93, SE_CERES}, {94, SE_PALLAS}, {95, SE_JUNO}, {96, SE_VESTA}};
  for (const auto& c : bodies) {
    SCOPED_TRACE(bodyNames(c.body));
    ASSERT_TRUE(computedBodies.Test(c.body));
    double x[6];
    char err[256] = {};
    ASSERT_GE(
        swe_calc(jdEt, c.swe, SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_NOABERR | SEFLG_NOGDEFL, x, err), 0);
    double el[50];
    ASSERT_GE(swe_get_orbital_elements(jdEt, c.swe, SEFLG_SWIEPH, el, err), 0) << err;
    CompleteElements(c.body);
    const double a = elementsTable(c.body, 1), e = elementsTable(c.body, 3), i = elementsTable(c.body, 5) / kDeg;
    // The tables hold the direction to 5" (Ceres..Vesta) and 3" (Chiron, Pholus): the radius to
    // 3e-5 of itself; osculating elements from the state, whose velocity the tables give less
    // well, to 1e-3 of a and e and 0.01 degree of inclination.
    EXPECT_NEAR(helioPositionTable(c.body, 3), x[2], 3e-5 * x[2]);
    EXPECT_NEAR(a, el[0], 1e-3 * el[0]);
    EXPECT_NEAR(e, el[1], 1e-3);
    EXPECT_NEAR(i, el[2], 0.01);
    // The row shows them: distance, period, inclination, perihelion->aphelion.
    std::string range;
    const std::vector<std::string> f = Fields(c.body, &range);
    ASSERT_GE(f.size(), 7u);
    EXPECT_EQ(f[f.size() - 3], Trim(Fixed(helioPositionTable(c.body, 3), 5, 1)));
    EXPECT_EQ(f[f.size() - 2], Trim(Fixed(SortAllPeriod(a), 5, 0)));
    EXPECT_EQ(f.back(), Trim(Fixed(i, 5, 1)));
    EXPECT_EQ(range, IntText(static_cast<long>(std::floor(a * (1 - e))), 4) + "->" +
                         IntText(static_cast<long>(std::floor(a * (1 + e))), 4));
    // The listed period is a^1.5 / siderealRate; Kepler's sidereal period (el[10], tropical
    // years) is longer by the factor siderealRate within the mass and year definitions (1e-4).
    EXPECT_NEAR(SortAllPeriod(a) * siderealRate / std::pow(a, 1.5), 1, 1e-12);
    EXPECT_NEAR(el[10] / SortAllPeriod(el[0]), siderealRate, 1e-4);
    std::printf("%s: period listed %.3f years, Kepler %.3f tropical years (ratio %.6f)\n",
                Trim(bodyNames(c.body)).c_str(), SortAllPeriod(a), el[10], el[10] / SortAllPeriod(a));
  }
}

TEST_F(SortAll, FieldsByKindOfBody) {
  for (int b : ListedBodies()) {
    const std::vector<std::string> f = Fields(b);
    std::string constellation;
    ConstellationOf(positionTable(b, kRightAscension), positionTable(b, kDeclination),
                    constellation);
    if (b >= kNodeBody && b <= kMidheavenBody) {
      // Node, apogee and angles: position, latitude, declination and constellation only.
      ASSERT_GE(f.size(), 4u) << bodyNames(b);
      EXPECT_EQ(f.back(), constellation) << bodyNames(b);
    } else {
      // Distance, period and inclination after the constellation; the range from Pluto on.
      EXPECT_EQ(f[f.size() - 4], constellation) << bodyNames(b);
      EXPECT_EQ(listLines(b).find("->") != std::string::npos, b > 9) << bodyNames(b);
    }
  }
}

}  // namespace
}  // namespace tavix::graphics_test
