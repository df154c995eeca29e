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

#include "engine/constants.h"
#include "engine/state.h"
#include "house_chart.h"
#include "output/state.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"
#include "chart/state.h"

namespace tavix::test {
namespace {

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
  return std::fabs(EquatorialOfLongitude(cuspTable(kMidheavenSlot)).dec - lat) < 1e-6;
}

double Horizontal(const Horizon& h) { return std::atan2(h.east, h.south) / kDeg; }

// Where a point of the sphere stands in the Placidus (or Alchabitius) division: the arc of right
// ascension east of the upper meridian that house position p (0 = X, 3 = I, 6 = IV) asks for,
// given the diurnal semi-arc.
double SemiArcDivision(double p, double diurnal) {
  return p <= 3 ? p * diurnal / 3 : diurnal + (p - 3) * (180 - diurnal) / 3;
}

// The house position of a slot: 0 for the cusp of house X, 3 for house I, 6 for house IV, 11 for
// house IX; the mid-house points at the half values between.
double PositionOfSlot(int slot) { return slot <= 12 ? slot - 1 : slot - 16.5; }

// Altitude (degrees) of a longitude on the horizon of a latitude at a RAMC. Below the polar circle
// the point must be the rising one (180 when it is on the western side); at polar latitudes the
// circle of position of a house may cut the ecliptic on either side, and the cusp is the point
// the quadrant repair keeps.
double RisingResidual(double longitude, double latitude, double ramcDegrees) {
  const Horizon h = HorizonOf(EquatorialOfLongitude(longitude), latitude, ramcDegrees);
  if (h.east <= 0 && !polarLatitudeFlag) return 180;
  return std::asin(h.up) / kDeg;
}

// The angle about the north-south line of the horizon (0 at the zenith, 90 at the east point).
double AboutNorthSouth(const Equatorial& p, double latitude, double ramcDegrees) {
  const Horizon h = HorizonOf(p, latitude, ramcDegrees);
  return std::atan2(h.east, h.up) / kDeg;
}

// The residual of the definition of a system at house position p for the longitude lon, in
// degrees, for the chart of latitude lat and RAMC r.
using Definition = std::function<double(double p, double lon, double lat, double r)>;

double PlacidusResidual(double p, double lon, double lat, double r) {
  const Equatorial q = EquatorialOfLongitude(lon);
  const double diurnal = 90 + AscensionalDifference(q.dec, lat);
  return SignedArc(q.ra - r, SemiArcDivision(p, diurnal));
}

// Alchabitius: the semi-arcs of the Ascendant's degree divided in right ascension.
double AlchabitiusResidual(double p, double lon, double lat, double r, double ascendant) {
  const double diurnal = 90 + AscensionalDifference(EquatorialOfLongitude(ascendant).dec, lat);
  return SignedArc(EquatorialOfLongitude(lon).ra - r, SemiArcDivision(p, diurnal));
}

// The rising point of a circle of position whose pole has the tangent t times that of the latitude.
double PoleLatitude(double lat, double t) { return std::atan(t * std::tan(lat * kDeg)) / kDeg; }

// The share of the pole of a Topocentric house circle at position p: 0 at the meridian, 1 at the
// horizon, in thirds.
double TopocentricShare(double p) { return (3 - std::fabs(3 - p)) / 3; }

// The latitude whose tangent is the Topocentric pole unit: the chart latitude, and at polar
// latitudes the one of tangent cot^2(eps) / tan(phi), which never passes the polar limit.
double TopocentricUnit(double lat) {
  if (!polarLatitudeFlag) return lat;
  const double t = std::tan(kObliquity * kDeg);
  return std::atan(1 / (t * t * std::tan(lat * kDeg))) / kDeg;
}

// Abenragel-APC: the house circles pass through the north and south points of the horizon and
// through the points that divide the semi-arcs of the Ascendant's parallel in three. With the
// Midheaven below the horizon the construction is that of the sphere turned by half a turn (RAMC
// + 180): the parallel of that sphere's Ascendant, its points counted from the other meridian.
double ApcResidual(double p, double lon, double lat, double r) {
  const bool turned = polarAmbiguityFlag;
  const double sphere = turned ? r + 180 : r;
  const double ascendant =
      turned ? AscendantOnPole(sphere, tanLatitude) : cuspTable(kAscendantSlot);
  const double d = EquatorialOfLongitude(ascendant).dec;
  const double diurnal = 90 + AscensionalDifference(d, lat), nocturnal = 180 - diurnal;
  // Hour angle of the dividing point: eastward from the upper meridian through the rising point,
  // the lower meridian and the setting point.
  double h;
  if (p <= 3)
    h = -p * diurnal / 3;
  else if (p <= 6)
    h = -diurnal - (p - 3) * nocturnal / 3;
  else if (p <= 9)
    h = -180 - (p - 6) * nocturnal / 3;
  else
    h = -180 - nocturnal - (p - 9) * diurnal / 3;
  const Equatorial divider{sphere - h - (turned ? 180 : 0), d};
  return SignedHalfArc(AboutNorthSouth(EquatorialOfLongitude(lon), lat, sphere),
                       AboutNorthSouth(divider, lat, sphere));
}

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
       [](double p, double lon, double lat, double) {
         return PlacidusResidual(p, lon, lat, std::fmod(360 - chartSite(kSiteLongitude), 360));
       },
       kPlacidusStop},
      {kAlchabitius, "Alchabitius",
       [](double p, double lon, double lat, double r) {
         return AlchabitiusResidual(p, lon, lat, r, cuspTable(kAscendantSlot));
       },
       kClosedForm},
      {kKoch, "Koch",
       [](double p, double lon, double lat, double r) {
         // Rising at the chart latitude when the RAMC has moved back by the Midheaven's diurnal
         // semi-arc less p thirds of it.
         const double arc =
             90 + AscensionalDifference(EquatorialOfLongitude(cuspTable(kMidheavenSlot)).dec, lat);
         return RisingResidual(lon, lat, r - arc + p * arc / 3);
       },
       kClosedForm},
      {kTopocentric, "Topocentric",
       [](double p, double lon, double lat, double r) {
         return RisingResidual(lon, PoleLatitude(TopocentricUnit(lat), TopocentricShare(p)), r - 90 + 30 * p);
       },
       kClosedForm},
      {kSvarogich, "Svarogich",
       [](double p, double lon, double lat, double r) {
         return RisingResidual(lon, PoleLatitude(SvarogichLatitude(lat), TopocentricShare(p)), r - 90 + 30 * p);
       },
       kClosedForm},
      {kRegiomontanus, "Regiomontanus",
       [](double p, double lon, double lat, double r) {
         // On the circle through the north and south points and the equator point 30p degrees
         // east of the meridian (west of it with the circles turned by half a turn): the same
         // angle about the north-south line.
         const double east = polarAmbiguityFlag ? -30 * p : 30 * p;
         return SignedHalfArc(AboutNorthSouth(EquatorialOfLongitude(lon), lat, r),
                              AboutNorthSouth({r + east, 0}, lat, r));
       },
       kClosedForm},
      {kCampanus, "Campanus",
       [](double p, double lon, double lat, double r) {
         // On the circle through the north and south points that cuts the prime vertical 30p
         // degrees east of the zenith (west with the circles turned).
         const double east = polarAmbiguityFlag ? -30 * p : 30 * p;
         return SignedHalfArc(AboutNorthSouth(EquatorialOfLongitude(lon), lat, r), east);
       },
       kClosedForm},
      {kApc, "Apc", ApcResidual, kClosedForm},
      {kHorizontal, "Horizontal",
       [](double p, double lon, double lat, double r) {
         // On the vertical circle 30p degrees of azimuth from the Midheaven's side of the
         // meridian toward the east.
         const Horizon mc = HorizonOf(EquatorialOfLongitude(cuspTable(kMidheavenSlot)), lat, r);
         Horizon h = HorizonOf(EquatorialOfLongitude(lon), lat, r);
         if (mc.south < 0) h.south = -h.south;
         return SignedHalfArc(Horizontal(h), 30 * p);
       },
       kClosedForm},
      {kMorin, "Morin",
       [](double p, double lon, double, double r) {
         return SignedHalfArc(lon, LongitudeOfEquatorPoint(r + 30 * p));
       },
       kClosedForm},
      {kMeridian, "Meridian",
       [](double p, double lon, double, double r) {
         return SignedHalfArc(EquatorialOfLongitude(lon).ra, r + 30 * p);
       },
       kClosedForm},
      {kEqualHouse, "EqualHouse",
       [](double p, double lon, double, double) {
         return SignedArc(lon, cuspTable(kAscendantSlot) - 90 + 30 * p);
       },
       kClosedForm},
      {kPorphyry, "Porphyry",
       [](double p, double lon, double, double) {
         // The ecliptic quadrants from the Midheaven to the Ascendant and on, each in three.
         const double mc = cuspTable(kMidheavenSlot), asc = cuspTable(kAscendantSlot);
         const double quadrant = Separation(asc, mc);
         return SignedArc(lon, p <= 3 ? mc + p * quadrant / 3 : asc + (p - 3) * (180 - quadrant) / 3);
       },
       kClosedForm},
  };
  return cases;
}

void PrintTo(const MidHouseCase& c, std::ostream* os) { *os << c.name; }

// The slots a system writes by its own construction: the cusps of houses XI, XII, II, III and
// the mid-house points 10.5 .. 3.5; Abenragel-APC every cusp and point.
std::vector<int> ConstructedSlots(int command) {
  if (command == kApc) return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                               17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
  return {2, 3, 5, 6, 17, 18, 19, 20, 21, 22};
}

class MidHouseDefinition : public ::testing::TestWithParam<MidHouseCase> {};

// Counts and describes the cusps that miss their definition in the charts of the latitudes and
// RAMCs given.
void CheckDefinition(const MidHouseCase& c, const std::vector<double>& latitudes,
                     const std::vector<double>& ramcs) {
  int misses = 0, checked = 0;
  std::ostringstream text;
  for (double lat : latitudes) {
    for (double r : ramcs) {
      SetChart(lat, r, c.command == kGeodetic ? -r - 40 : -13.4);
      ComputeHouses(c.command);
      if (c.command == kHorizontal && ZenithOnTheEcliptic(lat)) continue;
      // Placidus at a polar latitude scans (its own test below checks the scan); where it, Koch
      // or Geodetic give way to Alchabitius, the cusps are Alchabitius cusps of their RAMC.
      Definition residual = c.residual;
      const double own =
          c.command == kGeodetic ? std::fmod(360 - chartSite(kSiteLongitude), 360) : r;
      const bool fellBack = c.command == kGeodetic
                                ? polarLatitudeFlag && MidheavenBelowHorizon(tanLatitude, own * kDeg)
                                : houseSystem == 4 && c.command != kAlchabitius;
      if (c.command == kGeodetic && polarLatitudeFlag && !fellBack) continue;
      if (fellBack) {
        const double ascendant = AscendantOnPole(own, tanLatitude);
        residual = [own, ascendant](double p, double lon, double l, double) {
          return AlchabitiusResidual(p, lon, l, own, ascendant);
        };
      } else if (polarLatitudeFlag && houseSystem == 1) {
        continue;
      }
      for (int slot : ConstructedSlots(c.command)) {
        ++checked;
        const double p = PositionOfSlot(slot);
        const double miss = residual(p, cuspTable(slot), lat, r);
        if (std::fabs(miss) <= c.tolerance) continue;
        if (misses++ < 12)
          text << "\n  slot " << slot << " lat " << lat << " ramc " << r << ": " << cuspTable(slot)
               << " residual " << miss;
      }
    }
  }
  EXPECT_EQ(misses, 0) << misses << " of " << checked << " cusps miss:" << text.str();
}

TEST_P(MidHouseDefinition, PointsMeetTheirDefinition) {
  CheckDefinition(GetParam(), Latitudes(), Ramcs());
}

// Beyond the polar circles the same definitions hold, with the house circles turned by half a turn
// while the Midheaven is below the horizon.
TEST_P(MidHouseDefinition, PolarPointsMeetTheirDefinition) {
  std::vector<double> ramcs;
  for (double r = 3.75; r < 360; r += 15) ramcs.push_back(r);
  CheckDefinition(GetParam(), {67.0, 70.0, 75.0, 80.0, 89.0, -67.0, -72.5, -85.0}, ramcs);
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
      EXPECT_NEAR(Separation(cuspTable(kCuspI), cuspTable(kVertexSlot)), 180, 1e-12)
          << "lat " << lat << " ramc " << r;
      const Horizon mc = HorizonOf(EquatorialOfLongitude(cuspTable(kMidheavenSlot)), lat, r);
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
  ASSERT_GT(Separation(cuspTable(kMidheavenSlot), cuspTable(kAscendantSlot) - 90), 1.0);
  EXPECT_NEAR(Separation(cuspTable(kCuspX), cuspTable(kAscendantSlot) - 90), 0, 1e-12);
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
  EXPECT_NEAR(cuspTable(kCuspI), cuspTable(kAscendantSlot), 1e-9);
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
    EXPECT_EQ(cuspTable(kCuspI), 0.0) << "system " << command;
    EXPECT_EQ(cuspTable(kCuspVII), 180.0) << "system " << command;
  }
}

}  // namespace
}  // namespace tavix::test
