// The house systems by their own definitions, evaluated on the sphere by vectors: the mid-house
// points (which have no counterpart in the Swiss Ephemeris), the Horizontal houses where their
// definition departs from the Swiss Ephemeris, and the stated values of single systems.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/state.h"
#include "house_chart.h"
#include "shell/state.h"
#include "techniques/angles.h"
#include "techniques/houses.h"
#include "techniques/state.h"

namespace tavix::test {
namespace {

constexpr double kDeg = M_PI / 180.0;
// Closed formulas, apart from the series between right ascension and longitude (first omitted
// term below 1e-7 degree).
constexpr double kClosedForm = 1e-6;
// Placidus stops when two rounds differ by less than 1/3600 degree; the remaining error of the
// defining equation is that difference times the contraction factor (< 1).
constexpr double kPlacidusStop = 1.0 / 3600.0 + kClosedForm;

std::vector<double> Latitudes() {
  return {0.0, 5.0, -5.0, 20.0, -20.0, 40.0, -40.0, 55.0, -55.0, 66.0, -66.0};
}

std::vector<double> Ramcs() {
  std::vector<double> v;
  for (int r = 0; r < 360; r += 30) v.push_back(r + 7.25);
  for (double r : {0.0, 90.0, 180.0, 270.0}) v.push_back(r);
  return v;
}

// Whether the zenith of the current chart lies on the ecliptic (at the Midheaven): every vertical
// circle passes through it, and the Horizontal houses are undetermined.
bool ZenithOnTheEcliptic(double lat) {
  return std::fabs(EquatorialOfLongitude(cuspTable(14)).dec - lat) < 1e-6;
}

double Horizontal(const Horizon& h) { return std::atan2(h.east, h.south) / kDeg; }

// Where a point of the sphere stands in the Placidus (or Alchabitius) division: the arc of right
// ascension east of the upper meridian that house position p (0 = X, 3 = I, 6 = IV) asks for,
// given the diurnal semi-arc.
double SemiArcDivision(double p, double diurnal) {
  return p <= 3 ? p * diurnal / 3 : diurnal + (p - 3) * (180 - diurnal) / 3;
}

// Altitude (degrees) of a longitude at a RAMC and latitude; 180 when it is on the western side.
double RisingResidual(double longitude, double latitude, double ramcDegrees) {
  const Horizon h = HorizonOf(EquatorialOfLongitude(longitude), latitude, ramcDegrees);
  if (h.east <= 0) return 180;
  return std::asin(h.up) / kDeg;
}

// The residual of the definition of the mid-house point of slot 16 + i (i = 1..6, the points
// 10.5 .. 3.5), in degrees, for the chart of latitude lat and RAMC r.
using Definition = std::function<double(int i, double lat, double r)>;

double PlacidusResidual(int i, double lat, double r) {
  const Equatorial p = EquatorialOfLongitude(cuspTable(16 + i));
  const double diurnal = 90 + AscensionalDifference(p.dec, lat);
  return SignedArc(p.ra - r, SemiArcDivision(i - 0.5, diurnal));
}

// The rising point of a circle of position whose pole has the tangent t times that of the latitude.
double PoleLatitude(double lat, double t) { return std::atan(t * std::tan(lat * kDeg)) / kDeg; }

struct MidHouseCase {
  int command;
  const char* name;
  Definition residual;
  double tolerance;
};

const std::vector<MidHouseCase>& MidHouseCases() {
  static const std::vector<MidHouseCase> cases = {
      {kPlacidus, "Placidus", PlacidusResidual, kPlacidusStop},
      {kGeodetic, "Geodetic",
       [](int i, double lat, double) { return PlacidusResidual(i, lat, std::fmod(360 - chartSite(6), 360)); },
       kPlacidusStop},
      {kAlchabitius, "Alchabitius",
       [](int i, double lat, double r) {
         const double diurnal = 90 + AscensionalDifference(EquatorialOfLongitude(cuspTable(13)).dec, lat);
         return SignedArc(EquatorialOfLongitude(cuspTable(16 + i)).ra - r, SemiArcDivision(i - 0.5, diurnal));
       },
       kClosedForm},
      {kKoch, "Koch",
       [](int i, double lat, double r) {
         // Rising at the chart latitude when the RAMC has moved back by 5/6, 3/6, 1/6 of the
         // Midheaven's diurnal semi-arc, and on by 1/6, 3/6, 5/6 of it.
         const double arc = 90 + AscensionalDifference(EquatorialOfLongitude(cuspTable(14)).dec, lat);
         return RisingResidual(cuspTable(16 + i), lat, r - arc + (i - 0.5) * arc / 3);
       },
       kClosedForm},
      {kTopocentric, "Topocentric",
       [](int i, double lat, double r) {
         static constexpr double kPole[] = {0, 1.0 / 6, 3.0 / 6, 5.0 / 6, 5.0 / 6, 3.0 / 6, 1.0 / 6};
         return RisingResidual(cuspTable(16 + i), PoleLatitude(lat, kPole[i]), r - 75 + 30 * (i - 1));
       },
       kClosedForm},
      {kSvarogich, "Svarogich",
       [](int i, double lat, double r) {
         static constexpr double kPole[] = {0, 1.0 / 6, 3.0 / 6, 5.0 / 6, 5.0 / 6, 3.0 / 6, 1.0 / 6};
         return RisingResidual(cuspTable(16 + i), PoleLatitude(SvarogichLatitude(lat), kPole[i]),
                               r - 75 + 30 * (i - 1));
       },
       kClosedForm},
      {kRegiomontanus, "Regiomontanus",
       [](int i, double lat, double r) {
         // On the circle through the north and south points and the equator point 15 + 30(i - 1)
         // degrees east of the meridian: the same angle about the north-south line.
         const Horizon p = HorizonOf(EquatorialOfLongitude(cuspTable(16 + i)), lat, r);
         const Horizon q = HorizonOf({r + 15 + 30 * (i - 1), 0}, lat, r);
         return SignedHalfArc(std::atan2(p.east, p.up) / kDeg, std::atan2(q.east, q.up) / kDeg);
       },
       kClosedForm},
      {kCampanus, "Campanus",
       [](int i, double lat, double r) {
         // On the circle through the north and south points that cuts the prime vertical
         // 15 + 30(i - 1) degrees east of the zenith.
         const Horizon p = HorizonOf(EquatorialOfLongitude(cuspTable(16 + i)), lat, r);
         return SignedHalfArc(std::atan2(p.east, p.up) / kDeg, 15 + 30 * (i - 1));
       },
       kClosedForm},
      {kHorizontal, "Horizontal",
       [](int i, double lat, double r) {
         // On the vertical circle 15 + 30(i - 1) degrees of azimuth from the Midheaven's side of the
         // meridian toward the east.
         const Horizon mc = HorizonOf(EquatorialOfLongitude(cuspTable(14)), lat, r);
         Horizon p = HorizonOf(EquatorialOfLongitude(cuspTable(16 + i)), lat, r);
         if (mc.south < 0) p.south = -p.south;
         return SignedHalfArc(Horizontal(p), 15 + 30 * (i - 1));
       },
       kClosedForm},
      {kMorin, "Morin",
       [](int i, double, double r) {
         return SignedHalfArc(cuspTable(16 + i), LongitudeOfEquatorPoint(r + 15 + 30 * (i - 1)));
       },
       kClosedForm},
      {kMeridian, "Meridian",
       [](int i, double, double r) {
         return SignedHalfArc(EquatorialOfLongitude(cuspTable(16 + i)).ra, r + 15 + 30 * (i - 1));
       },
       kClosedForm},
      {kEqualHouse, "EqualHouse",
       [](int i, double, double) { return SignedArc(cuspTable(16 + i), cuspTable(13) - 75 + 30 * (i - 1)); },
       kClosedForm},
      {kPorphyry, "Porphyry",
       [](int i, double, double) {
         // In the middle of its house in ecliptic degrees.
         const double from = cuspTable(i), to = cuspTable(i + 1);
         return SignedArc(cuspTable(16 + i), from + std::fmod(to - from + 360, 360) / 2);
       },
       kClosedForm},
  };
  return cases;
}

void PrintTo(const MidHouseCase& c, std::ostream* os) { *os << c.name; }

class MidHouseDefinition : public ::testing::TestWithParam<MidHouseCase> {};

TEST_P(MidHouseDefinition, PointsMeetTheirDefinition) {
  const MidHouseCase& c = GetParam();
  int misses = 0, checked = 0;
  std::ostringstream text;
  for (double lat : Latitudes()) {
    for (double r : Ramcs()) {
      SetChart(lat, r);
      ComputeHouses(c.command);
      if (c.command == kHorizontal && ZenithOnTheEcliptic(lat)) continue;
      for (int i = 1; i <= 6; ++i) {
        ++checked;
        const double residual = c.residual(i, lat, r);
        if (std::fabs(residual) <= c.tolerance) continue;
        if (misses++ < 12)
          text << "\n  point " << (i + 9 - 1) % 12 + 1 << ".5 lat " << lat << " ramc " << r << ": "
               << cuspTable(16 + i) << " residual " << residual;
      }
    }
  }
  EXPECT_EQ(misses, 0) << misses << " of " << checked << " points miss:" << text.str();
}

INSTANTIATE_TEST_SUITE_P(Systems, MidHouseDefinition, ::testing::ValuesIn(MidHouseCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// In every system each mid-house point lies inside its own house, and (but for Abenragel-APC, whose
// houses are not symmetric) the mid-house points of houses IV..IX are opposite those of X..III.
TEST(MidHousePoints, LieInsideTheirHouses) {
  for (int command = kPlacidus; command <= kGeodetic; ++command) {
    for (double lat : Latitudes()) {
      for (double r : Ramcs()) {
        SetChart(lat, r);
        ComputeHouses(command);
        if (command == kHorizontal && ZenithOnTheEcliptic(lat)) continue;
        for (int s = 1; s <= 12; ++s) {
          const double width = std::fmod(cuspTable(s % 12 + 1) - cuspTable(s) + 720, 360);
          const double into = std::fmod(cuspTable(16 + s) - cuspTable(s) + 720, 360);
          EXPECT_TRUE(into > 0 && into < width)
              << "system " << command << " lat " << lat << " ramc " << r << " slot " << s;
        }
        if (command == kApc) continue;
        for (int s = 17; s <= 22; ++s)
          EXPECT_NEAR(Separation(cuspTable(s), cuspTable(s + 6)), 180, kClosedForm)
              << "system " << command << " slot " << s;
      }
    }
  }
}

// The Horizontal houses: vertical circles 30 degrees of azimuth apart, counted from the Midheaven's
// side of the meridian toward the east, with house I exactly opposite the Vertex; the cusps follow
// the order of the signs also where the Midheaven culminates between the zenith and the pole.
TEST(HorizontalHouses, VerticalCirclesFromTheMidheavenEastward) {
  for (double lat : {0.0, 1.0, -1.0, 10.0, -10.0, 23.0, -23.0, 45.0, -60.0}) {
    for (double r = 3.75; r < 360; r += 7.5) {
      SetChart(lat, r);
      ComputeHouses(kHorizontal);
      EXPECT_NEAR(Separation(cuspTable(4), cuspTable(15)), 180, 1e-12) << "lat " << lat << " ramc " << r;
      const Horizon mc = HorizonOf(EquatorialOfLongitude(cuspTable(14)), lat, r);
      for (int h = 11; h <= 15; ++h) {
        const int house = (h - 1) % 12 + 1;
        Horizon p = HorizonOf(EquatorialOfLongitude(cuspTable(SlotOfHouse(house))), lat, r);
        if (mc.south < 0) p.south = -p.south;
        EXPECT_NEAR(SignedHalfArc(Horizontal(p), 30 * (h - 10)), 0, kClosedForm)
            << "lat " << lat << " ramc " << r << " house " << house;
      }
      for (int h = 10; h <= 15; ++h) {
        const double step = std::fmod(
            cuspTable(SlotOfHouse(h % 12 + 1)) - cuspTable(SlotOfHouse((h - 1) % 12 + 1)) + 720, 360);
        EXPECT_LT(step, 180) << "lat " << lat << " ramc " << r << " after house " << (h - 1) % 12 + 1;
      }
    }
  }
}

TEST(StatedValues, ZodiacalCuspsAreTheSignBoundaries) {
  for (double lat : {0.0, 48.0, -35.0, 80.0}) {
    for (double r : {0.0, 123.4, 270.0}) {
      SetChart(lat, r);
      ComputeHouses(kZodiacal);
      for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(cuspTable(i), std::fmod(270.0 + 30 * (i - 1), 360));
        EXPECT_EQ(cuspTable(i + 6), std::fmod(90.0 + 30 * (i - 1), 360));
        EXPECT_EQ(cuspTable(16 + i), std::fmod(285.0 + 30 * (i - 1), 360));
        EXPECT_EQ(cuspTable(22 + i), std::fmod(105.0 + 30 * (i - 1), 360));
      }
    }
  }
}

TEST(StatedValues, EqualHouseTenthIsAscendantLessNinety) {
  SetChart(55, 100);
  ComputeHouses(kEqualHouse);
  ASSERT_GT(Separation(cuspTable(14), cuspTable(13) - 90), 1.0);
  EXPECT_NEAR(Separation(cuspTable(1), cuspTable(13) - 90), 0, 1e-12);
}

TEST(StatedValues, OnTheEquator) {
  SetChart(0, 33.3);
  ComputeHouses(kRegiomontanus);
  Array1<double, 28> regiomontanus = cuspTable;
  ComputeHouses(kCampanus);
  for (int s = 1; s <= 28; ++s) EXPECT_NEAR(cuspTable(s), regiomontanus(s), 1e-9) << "slot " << s;

  // Placidus: no ascensional difference, the cusps are the longitudes of RAMC + 30k.
  ComputeHouses(kPlacidus);
  for (int k = 0; k < 12; ++k)
    EXPECT_NEAR(SignedArc(EquatorialOfLongitude(cuspTable(k + 1)).ra, 33.3 + 30 * k), 0, kClosedForm) << k;

  // Svarogich: no correction of the latitude, house I is the Ascendant.
  EXPECT_EQ(SvarogichLatitude(0), 0);
  ComputeHouses(kSvarogich);
  EXPECT_NEAR(cuspTable(4), cuspTable(13), 1e-9);
}

TEST(StatedValues, SvarogichLatitudeAt45) {
  EXPECT_NEAR(SvarogichLatitude(45) - 45, -0.0991, 0.0001);
  EXPECT_NEAR(SvarogichLatitude(-45) + 45, 0.0991, 0.0001);
}

// A Midheaven of exactly 270 puts house I exactly at 0 and house VII exactly at 180.
TEST(StatedValues, MidheavenAt270) {
  for (int command = kPlacidus; command <= kGeodetic; ++command) {
    SetChart(40, 270, command == kGeodetic ? 90 : -13.4);
    ComputeHouses(command);
    EXPECT_EQ(cuspTable(4), 0.0) << "system " << command;
    EXPECT_EQ(cuspTable(10), 180.0) << "system " << command;
  }
}

}  // namespace
}  // namespace tavix::test
