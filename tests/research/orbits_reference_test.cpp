// The orbits of the research tools: two-body motion against Meeus's worked example of comet
// Encke, the places of the named and distant objects' tables at their elements' epoch and
// integrated over decades against the Swiss Ephemeris, the integration's bound and stop.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "engine/angles.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/engine_client.h"
#include "engine/integration.h"
#include "engine/kepler.h"
#include "engine/state.h"
#include "readers/element_records.h"
#include "research/minor_body_tables.h"
#include "tests/support/engine_test_support.h"
#include "tests/research/research_test_support.h"

namespace {

using namespace tavix;
using engine_test::AngleDiff;

class Orbits : public research_test::ReferenceSuite {
 protected:
  void SetUp() override {
    engine_test::ResetEngineState();
    OpenEphemerisChannels(true);
  }
  void TearDown() override { OpenEphemerisChannels(false); }
};

// The records of "named.dat" by their catalogue numbers.
NamedDatRecord NamedRecord(const std::string& number) {
  std::vector<std::string> lines;
  EXPECT_TRUE(ReadTextLines(engine_test::ProgramDirectory() + "named.dat", lines));
  NamedDatRecord r;
  for (const std::string& line : lines)
    if (ReadNamedRecord(line, r) && r.number == number) return r;
  ADD_FAILURE() << "no record " << number << " in named.dat";
  return r;
}

// The reference's apparent geocentric longitude and latitude at day number `day` (UT).
void Reference(int ipl, double day, double& lon, double& lat) {
  double x[6];
  char err[256];
  ASSERT_GE(swe_calc_ut(engine_test::Jd(day), ipl, SEFLG_SWIEPH, x, err), 0) << err;
  lon = x[0];
  lat = x[1];
}

// Meeus, Astronomical Algorithms (2nd ed.), example 33.a: comet Encke on 1990 October 6.0 TD,
// J2000 elements with the perihelion passage 1990 October 28.54502 TD. Meeus finds the geocentric
// place referred to the equinox J2000, light time applied: 158.558965, +19.158496 degrees. The
// comet's heliocentric state comes from ElementsToState; the Earth's from the reference, whose
// positions and Meeus's VSOP87 Earth differ by far less than 0.05" at the comet's distance (an
// exact solution of Kepler's equation gives Meeus's figures to 0.03"). The engine's iteration
// stops at a step below 1e-6 radian, which leaves up to e / (1 - e) * 1e-6 = 5.7e-6 radian in
// the eccentric anomaly of this orbit: 0.6" of geocentric place. Hence 1".
TEST_F(Orbits, TwoBodyMotionOfCometEnckeAsInMeeus) {
  const double a = 2.2091404, e = 0.8502196;
  const double perihelionJd = 2448193.04502, jde = 2448170.5;
  const double node = 334.75006 * kDeg, perihelion = Norm2Pi(186.23352 * kDeg + node);
  double earth[6];
  char err[256];
  ASSERT_GE(swe_calc(jde, SE_EARTH, SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_J2000 | SEFLG_NONUT | SEFLG_TRUEPOS |
                                        SEFLG_XYZ,
                     earth, err),
            0)
      << err;
  double tau = 0, ra = 0, dec = 0;
  for (int pass = 0; pass < 4; ++pass) {
    // Mean longitude at the instant the light left the comet.
    const double meanAnomaly = kGauss / std::pow(a, 1.5) * (jde - tau - perihelionJd);
    elementsTable(kWorkBody, 1) = a;
    elementsTable(kWorkBody, 2) = Norm2Pi(meanAnomaly + perihelion);
    elementsTable(kWorkBody, 3) = e;
    elementsTable(kWorkBody, 4) = perihelion;
    elementsTable(kWorkBody, 5) = 11.94524 * kDeg;
    elementsTable(kWorkBody, 6) = node;
    Vector3 p, v;
    ASSERT_TRUE(ElementsToState(97, p, v));
    double g[3] = {p(1) - earth[0], p(2) - earth[1], p(3) - earth[2]};
    const double distance = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
    tau = distance * kLightTime;
    // Ecliptic to equator of J2000.
    const double eps = 23.4392911 * kDeg;
    const double x = g[0], y = g[1] * std::cos(eps) - g[2] * std::sin(eps), z = g[1] * std::sin(eps) + g[2] * std::cos(eps);
    ra = Norm360(std::atan2(y, x) / kDeg);
    dec = std::asin(z / distance) / kDeg;
  }
  EXPECT_NEAR((ra - 158.558965) * 3600, 0, 1.0);
  EXPECT_NEAR((dec - 19.158496) * 3600, 0, 1.0);
}

// At the epoch of its elements a two-body place is the true place: the tables' first records
// (Ceres, Pallas, Juno, Vesta) and the centaurs Chiron and Pholus of "distant.dat", with
// elements of the same solution as the reference's files, agree with it to 2" (the solutions
// differ by less than an arcsecond at the epoch; the program's reduction and the reference's
// differ by a fraction of one).
TEST_F(Orbits, TwoBodyPlacesAtTheEpochAreTheTruePlaces) {
  const struct {
    const char* number;
    int ipl;
  } named[] = {{"1", SE_CERES}, {"2", SE_PALLAS}, {"3", SE_JUNO}, {"4", SE_VESTA}};
  for (const auto& c : named) {
    const NamedDatRecord r = NamedRecord(c.number);
    dayNumber = r.epochJd - 1721089.0;
    ComputeChart(0, 0);
    ComputeBodies(2, 2);
    double epoch = 0;
    NamedOrbitToElements(r, false, epoch);
    ASSERT_TRUE(TwoBodyPlace());
    double lon, lat;
    Reference(c.ipl, dayNumber, lon, lat);
    EXPECT_NEAR(AngleDiff(positionTable(kWorkBody, kApparentLongitude), lon) * 3600, 0, 2)
        << c.number;
    EXPECT_NEAR((positionTable(kWorkBody, kEclipticLatitude) - lat) * 3600, 0, 2) << c.number;
  }
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextLines(engine_test::ProgramDirectory() + "distant.dat", lines));
  int checked = 0;
  for (const std::string& line : lines) {
    DistantDatRecord r;
    if (!ReadDistantLine(line, r) || (r.number != "2060" && r.number != "5145")) continue;
    double epoch = 0;
    DistantOrbitToElements(r, true, epoch);
    dayNumber = epoch;
    ComputeChart(0, 0);
    ComputeBodies(2, 2);
    DistantOrbitToElements(r, false, epoch);
    ASSERT_TRUE(TwoBodyPlace());
    double lon, lat;
    Reference(r.number == "2060" ? SE_CHIRON : SE_PHOLUS, dayNumber, lon, lat);
    EXPECT_NEAR(AngleDiff(positionTable(kWorkBody, kApparentLongitude), lon) * 3600, 0, 2)
        << r.number;
    EXPECT_NEAR((positionTable(kWorkBody, kEclipticLatitude) - lat) * 3600, 0, 2) << r.number;
    ++checked;
  }
  EXPECT_EQ(checked, 2);
}

// The accurate place of the tables: the four asteroids integrated from their elements of 2022
// back to 1990 and 2000 and on to 2040 (a 12-day step, the Sun and eight planets). The
// perturbations left out (the other asteroids, Pluto, relativity) and the planets placed by mean
// elements with periodic terms keep the error within 20" over two or three decades; a two-body
// place at those dates is off by far more.
TEST_F(Orbits, IntegratedAsteroidsFollowTheReference) {
  const struct {
    const char* number;
    int ipl;
  } bodies[] = {{"1", SE_CERES}, {"2", SE_PALLAS}, {"3", SE_JUNO}, {"4", SE_VESTA}};
  const double dates[] = {engine_test::DayOf(1990, 3, 5.4), engine_test::DayOf(2000, 1, 1), engine_test::DayOf(2040, 6, 1)};
  for (const auto& c : bodies) {
    const NamedDatRecord r = NamedRecord(c.number);
    for (double day : dates) {
      dayNumber = day;
      ComputeChart(0, 0);
      ComputeBodies(2, 2);
      double epoch = 0;
      NamedOrbitToElements(r, true, epoch);
      ASSERT_TRUE(IntegratedPlace(epoch));
      double lon, lat;
      Reference(c.ipl, day, lon, lat);
      const double integrated =
          std::fabs(AngleDiff(positionTable(kWorkBody, kApparentLongitude), lon));
      EXPECT_NEAR(AngleDiff(positionTable(kWorkBody, kApparentLongitude), lon) * 3600, 0, 20)
          << c.number << " " << day;
      EXPECT_NEAR((positionTable(kWorkBody, kEclipticLatitude) - lat) * 3600, 0, 20)
          << c.number << " " << day;
      // The same orbit by two-body motion is far off.
      NamedOrbitToElements(r, false, epoch);
      ASSERT_TRUE(TwoBodyPlace());
      EXPECT_GT(std::fabs(AngleDiff(positionTable(kWorkBody, kApparentLongitude), lon)),
                5 * integrated + 10.0 / 3600)
          << c.number << " " << day;
    }
  }
}

// An integration takes at most kMaxIntegrationSteps steps: a step of 1e-4 day over a thousand
// years is refused at once, the state untouched; a stop request from the progress report ends it.
TEST_F(Orbits, IntegrationIsBoundedAndStops) {
  const NamedDatRecord r = NamedRecord("1");
  double epoch = 0;
  NamedOrbitToElements(r, true, epoch);
  Vector3 p, v;
  ASSERT_TRUE(ElementsToState(97, p, v));
  workPosition = p;
  workVelocity = v;
  EXPECT_GT(IntegrationStepCount(epoch, epoch - 365250, 2e-4), kMaxIntegrationSteps);
  EXPECT_FALSE(IntegrateOrbits(epoch, epoch - 365250, 2e-4));
  EXPECT_EQ(workPosition(1), p(1));
  EXPECT_EQ(IntegrationStepCount(epoch, epoch + 120, 24), 10);
  EXPECT_EQ(IntegrationStepCount(epoch, epoch, 24), 0);
  EXPECT_EQ(IntegrationStepCount(epoch, epoch + 1, 0), -1);
  // The user asks to stop at the fifth step.
  static int calls = 0;
  calls = 0;
  engineClient.progress = [](long value, long) {
    if (value > 0 && ++calls == 5) cancelFlag = true;
  };
  cancelFlag = false;
  EXPECT_FALSE(IntegrateOrbits(epoch, epoch - 3650, 24));
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(workPosition(1), p(1));
  // A stop standing before the call is the caller's: the integration runs.
  calls = 100;
  EXPECT_TRUE(IntegrateOrbits(epoch, epoch - 120, 24));
  engineClient = EngineClient{};
  cancelFlag = false;
}

}  // namespace
