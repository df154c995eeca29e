// The house systems against the Swiss Ephemeris on the same sphere (RAMC, latitude, obliquity),
// from the equator to 66 degrees north and south, RAMC around the circle and on the quarter points.
// House I of the Meridian system ('X') is the East Point there as here, not the Ascendant.

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/state.h"
#include "house_chart.h"
#include "output/state.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"
#include "chart/state.h"

namespace tavix::test {
namespace {

// Placidus stops iterating when two rounds differ by less than 1/3600 degree: the iteration
// contracts by at most f * tan(eps) * tan(phi) / 3 <= 0.65 for a cusp (f <= 2) at 66 degrees, so
// the right ascension is within 0.65 / 0.35 / 3600 = 0.00052 degree, and the longitude within 1.09
// times that.
constexpr double kIterated = 0.001;
// The other systems are closed formulas on both sides; the reduction between right ascension and
// longitude is a series whose first omitted term is below 1e-7 degree.
constexpr double kClosedForm = 1e-6;

std::vector<double> Latitudes() {
  std::vector<double> v;
  for (double l : {0.0, 1.0, 10.0, 23.0, 24.0, 30.0, 45.0, 52.5, 60.0, 65.0, 66.0}) {
    v.push_back(l);
    if (l != 0) v.push_back(-l);
  }
  return v;
}

std::vector<double> Ramcs() {
  std::vector<double> v;
  for (int r = 0; r < 360; r += 15) v.push_back(r);
  for (double r : {0.5, 89.9999, 90.0001, 179.99, 269.9999, 270.0001, 359.9}) v.push_back(r);
  return v;
}

// Collects the cases outside the tolerance, to report a few of them.
class Misses {
 public:
  explicit Misses(double tolerance = kClosedForm) : tolerance_(tolerance) {}
  void Check(double ours, double theirs, double latitude, double ramcDegrees, const std::string& what) {
    ++checked_;
    const double d = Separation(ours, theirs);
    if (d <= tolerance_) return;
    if (count_++ < 12)
      text_ << "\n  " << what << " lat " << latitude << " ramc " << ramcDegrees << ": " << ours << " vs "
            << theirs << " (" << d << ")";
  }
  int count() const { return count_; }
  int checked() const { return checked_; }
  std::string text() const { return text_.str(); }

 private:
  double tolerance_;
  int count_ = 0;
  int checked_ = 0;
  std::ostringstream text_;
};

// Where the Midheaven culminates between the zenith and the pole (possible below the latitude of
// the obliquity), the Swiss Ephemeris lets the Horizontal cusps run against the order of the signs,
// with house I on the Vertex. Ours turn the house circles by 180 degrees there, so that the houses
// follow the signs and house I stays opposite the Vertex; that definition is tested in
// houses_definition_test. On the equator the Swiss Ephemeris takes the southern side.
// Where the zenith lies on the ecliptic, every vertical circle passes through it and the cusps
// are undetermined.
bool MidheavenOnTheEquatorSide(double latitude, double ramcDegrees) {
  const double dec = EquatorialOfLongitude(SweHousesArmc(ramcDegrees, latitude, 'P').ascmc[1]).dec;
  return latitude > 0 ? dec < latitude - 1e-6 : dec > latitude + 1e-6;
}

bool AlwaysCompared(double, double) { return true; }

struct SystemCase {
  int command;
  char letter;
  const char* name;
  bool (*compared)(double latitude, double ramcDegrees) = AlwaysCompared;
};

void PrintTo(const SystemCase& c, std::ostream* os) { *os << c.name; }

class HouseSystemReference : public ::testing::TestWithParam<SystemCase> {};

TEST_P(HouseSystemReference, CuspsAgreeWithTheSwissEphemeris) {
  const SystemCase c = GetParam();
  Misses misses(c.command == kPlacidus ? kIterated : kClosedForm);
  for (double lat : Latitudes()) {
    for (double r : Ramcs()) {
      if (!c.compared(lat, r)) continue;
      SetChart(lat, r);
      ComputeHouses(c.command);
      ASSERT_FALSE(polarLatitudeFlag) << "lat " << lat;
      const SweHouses ref = SweHousesArmc(r, lat, c.letter);
      for (int h = 1; h <= 12; ++h)
        misses.Check(cuspTable(SlotOfHouse(h)), ref.cusps[h], lat, r, "house " + std::to_string(h));
    }
  }
  EXPECT_EQ(misses.count(), 0) << misses.count() << " of " << misses.checked()
                               << " cusps differ:" << misses.text();
}

INSTANTIATE_TEST_SUITE_P(
    Systems, HouseSystemReference,
    ::testing::Values(SystemCase{kPlacidus, 'P', "Placidus"}, SystemCase{kKoch, 'K', "Koch"},
                      SystemCase{kTopocentric, 'T', "Topocentric"}, SystemCase{kCampanus, 'C', "Campanus"},
                      SystemCase{kRegiomontanus, 'R', "Regiomontanus"},
                      SystemCase{kAlchabitius, 'B', "Alchabitius"}, SystemCase{kApc, 'Y', "Apc"},
                      SystemCase{kPorphyry, 'O', "Porphyry"}, SystemCase{kMorin, 'M', "Morin"},
                      SystemCase{kMeridian, 'X', "Meridian"},
                      SystemCase{kHorizontal, 'H', "Horizontal", MidheavenOnTheEquatorSide},
                      SystemCase{kEqualHouse, 'E', "EqualHouse"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChartAngles, AgreeWithTheSwissEphemeris) {
  Misses misses;
  for (double lat : Latitudes()) {
    for (double r : Ramcs()) {
      SetChart(lat, r);
      ComputeHouses(kPlacidus);
      const SweHouses ref = SweHousesArmc(r, lat, 'P');
      misses.Check(cuspTable(kAscendantSlot), ref.ascmc[0], lat, r, "Ascendant");
      misses.Check(cuspTable(kMidheavenSlot), ref.ascmc[1], lat, r, "Midheaven");
      misses.Check(cuspTable(kVertexSlot), ref.ascmc[3], lat, r, "Vertex");
      misses.Check(AscendantOnPole(r, 0), ref.ascmc[4], lat, r, "East Point");
      misses.Check(cuspTable(kFortunaSlot),
                   ref.ascmc[0] + positionTable(kMoon, kApparentLongitude) -
                       positionTable(kSun, kApparentLongitude),
                   lat, r, "Part of Fortune");
    }
  }
  EXPECT_EQ(misses.count(), 0) << misses.count() << " of " << misses.checked()
                               << " angles differ:" << misses.text();
}

// Svarogich: the Topocentric houses of the corrected latitude.
TEST(SvarogichReference, TopocentricCuspsOfTheCorrectedLatitude) {
  Misses misses;
  for (double lat : Latitudes()) {
    for (double r : Ramcs()) {
      SetChart(lat, r);
      ComputeHouses(kSvarogich);
      const SweHouses ref = SweHousesArmc(r, SvarogichLatitude(lat), 'T');
      for (int h = 1; h <= 12; ++h)
        misses.Check(cuspTable(SlotOfHouse(h)), ref.cusps[h], lat, r, "house " + std::to_string(h));
    }
  }
  EXPECT_EQ(misses.count(), 0) << misses.count() << " of " << misses.checked()
                               << " cusps differ:" << misses.text();
}

// Geodetic: the Placidus cusps of the RAMC equal to the east longitude; the angles stay those of the
// chart's own RAMC, and so does ramc.
TEST(GeodeticReference, PlacidusCuspsOfTheEastLongitude) {
  Misses misses(kIterated);
  for (double lat : {0.0, 30.0, -45.0, 66.0}) {
    for (double west : {-13.4, 0.0, 74.0, 179.5, -90.0}) {
      const double r = 200.25;
      SetChart(lat, r, west);
      ComputeHouses(kPlacidus);
      const double angles[] = {cuspTable(kAscendantSlot), cuspTable(kMidheavenSlot),
                               cuspTable(kVertexSlot), cuspTable(kFortunaSlot)};
      ComputeHouses(kGeodetic);
      EXPECT_EQ(ramc, r);
      EXPECT_EQ(houseSystem, 15);
      for (int slot = 13; slot <= 16; ++slot)
        EXPECT_EQ(cuspTable(slot), angles[slot - 13]) << "slot " << slot;
      const double east = west <= 0 ? -west : 360 - west;
      const SweHouses ref = SweHousesArmc(east, lat, 'P');
      for (int h = 1; h <= 12; ++h)
        misses.Check(cuspTable(SlotOfHouse(h)), ref.cusps[h], lat, east, "house " + std::to_string(h));
    }
  }
  EXPECT_EQ(misses.count(), 0) << misses.count() << " of " << misses.checked()
                               << " cusps differ:" << misses.text();
}

}  // namespace
}  // namespace tavix::test
