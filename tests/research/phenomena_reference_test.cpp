// The phenomena search against the Swiss Ephemeris: every event of every kind lies where the
// reference puts the searched quantity on its zero (its crossing functions where it has one), a
// dense scan with the reference finds no event the search missed, the eclipse marks of kind 18
// are the reference's eclipses, and the rules of the bodies and steps.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/event_search.h"
#include "engine/state.h"
#include "engine/time_scales.h"
#include "research/phenomena_search.h"
#include "tables/tables.h"
#include "tests/support/engine_test_support.h"
#include "tests/research/research_test_support.h"

namespace {

using research_test::Reduce;

using namespace tavix;
using engine_test::DayOf;
using engine_test::Jd;



int Ipl(int body) {
  static const int planets[] = {0, SE_MOON, SE_SUN, SE_MERCURY, SE_VENUS, SE_MARS, SE_JUPITER, SE_SATURN,
                                SE_URANUS, SE_NEPTUNE, SE_PLUTO};
  if (body >= 1 && body <= 10) return planets[body];
  if (body >= kCeres && body <= kVesta) return SE_CERES + body - 93;
  return -1;
}

// The dynamical time (Julian Day) of day number t by the engine's delta-T: the reference is
// read at the instant the engine computed, so that the two delta-T models (which differ by
// seconds beyond the tables' last year) do not enter the comparison.
double Tt(double t) {
  const double saved = dayNumber;
  dayNumber = t;
  SetUpInstant();
  const double tt = Jd(t) + chartConstants(kDeltaT);
  dayNumber = saved;
  return tt;
}

// The reference at day number t: six values of swe_calc with the flags.
struct Place {
  double x[6];
};
Place Calc(int body, double t, int flags) {
  Place p;
  char err[256];
  EXPECT_GE(swe_calc(Tt(t), Ipl(body), SEFLG_SWIEPH | SEFLG_SPEED | flags, p.x, err), 0) << err;
  return p;
}
constexpr int kHelio = SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_NOABERR | SEFLG_NOGDEFL | SEFLG_NONUT;

double StarLongitudeOf(const std::string& name, double t) {
  char star[64];
  std::snprintf(star, sizeof star, "%s", name.c_str());
  double x[6];
  char err[256];
  EXPECT_GE(swe_fixstar2(star, Tt(t), SEFLG_SWIEPH, x, err), 0) << err;
  return x[0];
}

double Separation(int b1, int b2, double t) {
  const Place p = Calc(b1, t, SEFLG_EQUATORIAL), q = Calc(b2, t, SEFLG_EQUATORIAL);
  const double d = kDeg;
  const double c = std::sin(p.x[1] * d) * std::sin(q.x[1] * d) +
                   std::cos(p.x[1] * d) * std::cos(q.x[1] * d) * std::cos((p.x[0] - q.x[0]) * d);
  return std::acos(std::clamp(c, -1.0, 1.0)) / d;
}

struct Case {
  const char* name;
  int kind;
  int first, second;
  double start, end, step;
  double factor = 0;  // kind 11's factor, kind 16's position
  std::string star = {};  // kind 20
};

// The searched quantity by the reference at t, its zero being the event: an angle reduced so that
// its sign changes only at the events, a distance, or a rate.
double Residual(const Case& c, double t) {
  const int a = c.first, b = c.second;
  switch (c.kind) {
    case 1:
      return Calc(a, t, kHelio).x[5];
    case 2:
      return Calc(b, t, kHelio).x[2] - Calc(a, t, kHelio).x[2];
    case 3:
      return Calc(a, t, kHelio).x[1];
    case 4:
      return Reduce(2 * (Calc(b, t, kHelio).x[0] - Calc(a, t, kHelio).x[0]), 180);
    case 5:
      return Calc(a, t, 0).x[1];
    case 6:
      return Calc(a, t, 0).x[4];
    case 7:
      return Calc(a, t, SEFLG_EQUATORIAL).x[1];
    case 8:
      return Calc(a, t, SEFLG_EQUATORIAL).x[4];
    case 9:
      return Calc(a, t, 0).x[5];
    case 10:
      return Calc(a, t, 0).x[3];
    case 11:
      return Reduce(c.factor * (Calc(b, t, 0).x[0] - Calc(a, t, 0).x[0]), 180);
    case 12:
      return Reduce(Calc(a, t, 0).x[0], 30);
    case 13: {
      double e[6];
      char err[256];
      swe_calc(Tt(t), SE_ECL_NUT, 0, e, err);
      return std::fabs(Calc(a, t, SEFLG_EQUATORIAL).x[1]) - e[0];
    }
    case 14:
      return std::fabs(Calc(b, t, SEFLG_EQUATORIAL).x[1]) - std::fabs(Calc(a, t, SEFLG_EQUATORIAL).x[1]);
    case 15:
      return Reduce(Calc(a, t, 0).x[0] - StarLongitudeOf("Gal. Center", t), 180);
    case 16:
      return Reduce(Calc(a, t, 0).x[0] - c.factor, 180);
    case 17: {
      const Place p = Calc(a, t, kHelio | SEFLG_XYZ), q = Calc(b, t, kHelio | SEFLG_XYZ);
      double dot = 0, r2 = 0;
      for (int k = 0; k < 3; ++k) {
        dot += (q.x[k] - p.x[k]) * (q.x[k + 3] - p.x[k + 3]);
        r2 += (q.x[k] - p.x[k]) * (q.x[k] - p.x[k]);
      }
      return dot / std::sqrt(r2);
    }
    case 18: {
      const double h = 1.0 / 1440;
      return (Separation(a, b, t + h) - Separation(a, b, t - h)) / (2 * h);
    }
    case 19:
      return Calc(2, t, SEFLG_BARYCTR | SEFLG_TRUEPOS | SEFLG_NOABERR | SEFLG_NOGDEFL).x[3];
    case 20:
      return Reduce(StarLongitudeOf(c.star, t), 30);
    default:
      return 0;
  }
}

double Rate(const Case& c, double t) {
  const double h = 1.0 / 1440;
  double d = Residual(c, t + h) - Residual(c, t - h);
  // An angle that wraps between the two samples.
  const double period = c.kind == 12 || c.kind == 20 ? 30 : 180;
  if (c.kind == 4 || c.kind == 11 || c.kind == 12 || c.kind == 15 || c.kind == 16 || c.kind == 20)
    d = Reduce(d, period);
  return d / (2 * h);
}

// The engine's accuracy in the searched quantity, in its units: 1" for the places of the series
// and tables (the Moon's included), 1e-6 of the radius vector for the distances (the outer
// planets' series are good to some 1e-7 of it); for the rates, 1" a day (the series' errors vary
// over the bodies' periods of weeks to years, far slower than that) and the rate of the forward
// difference taken 1.8 s off the instant. The time tolerance is that over the reference's rate of
// the quantity, and never below 2 s.
double QuantityAccuracy(const Case& c, double t) {
  switch (c.kind) {
    case 1:
    case 9:
    case 17:
      return 2e-8;  // AU a day
    case 2:
      return 1e-6 * Calc(c.second, t, kHelio).x[2];  // AU
    case 6:
    case 8:
    case 10:
    case 18:
      return 1.0 / 3600;  // degrees a day
    case 19:
      // The barycentre's series is good to about 1e-5 AU; seen from the Sun at the 0.0014 AU of
      // its stations that is 0.4 degree, its rate over Jupiter's period 0.002 degree a day.
      return 0.002;
    case 4:
    case 11:
      return 2.0 / 3600;  // the factor times two places
    default:
      return 1.0 / 3600;
  }
}

class Phenomena : public research_test::ReferenceSuite {
 protected:
  void SetUp() override {
    engine_test::ResetEngineState();
    OpenEphemerisChannels(true);
  }
  void TearDown() override {
    ClearSearchState();
    OpenEphemerisChannels(false);
  }

  static std::vector<double> Search(const Case& c, std::vector<std::string>* texts = nullptr) {
    ClearSearchState();
    menuCommand = kPhenomenaCommand;
    abortFlag = false;
    cancelFlag = false;
    const PhenomenonSetup s = PhenomenonSetupOf(c.kind);
    searchKind = c.kind;
    helioSearchFlag = s.helio;
    wrapAngleFlag = s.wrap;
    starSearchFlag = c.kind == 20;
    phenomenonParameter = c.factor;
    int first = c.first;
    if (c.kind == 20)
      for (int k = 1; k <= 1078; ++k)
        if (std::string(starCatalogue(k).name, 21).find(c.star) != std::string::npos) first = k;
    std::vector<double> events;
    RunPhenomenaSearch(first, c.second, s.component, c.step, c.start, c.end, [&](double t) {
      events.push_back(t);
      if (texts) texts->push_back(PhenomenonPositionText(c.kind, first, c.second));
    });
    ClearSearchState();
    return events;
  }
};

const double k2024 = DayOf(2024, 1, 1);

std::vector<Case> AllKinds() {
  return {
      {"Mars perihelion and aphelion", 1, 5, 0, k2024 - 800, k2024 + 800, 5},
      {"Neptune and Pluto heliocentric distances equal", 2, 9, 10, DayOf(1975, 1, 1), DayOf(2003, 1, 1), 40},
      {"Mars on the ecliptic (heliocentric)", 3, 5, 0, k2024 - 700, k2024 + 700, 5},
      {"Mars/Jupiter heliocentric 4th harmonic", 4, 5, 6, k2024, k2024 + 700, 5},
      {"Moon on the ecliptic", 5, 1, 0, k2024, k2024 + 90, 0.75},
      {"Venus farthest north and south", 6, 4, 0, k2024 - 400, k2024 + 600, 5},
      {"Sun on the equator", 7, 2, 0, k2024, k2024 + 400, 5},
      {"Moon farthest north and south", 8, 1, 0, k2024, k2024 + 60, 0.75},
      {"Moon apogee and perigee", 9, 1, 0, k2024, k2024 + 90, 0.75},
      {"Mercury stations", 10, 3, 0, k2024, k2024 + 400, 5},
      {"Moon/Sun conjunction and opposition", 11, 1, 2, k2024, k2024 + 90, 0.75, 1.0},
      {"Venus/Mars squares", 11, 4, 5, k2024, k2024 + 800, 5, 2.0},
      {"Sun sign ingresses", 12, 2, 0, k2024, k2024 + 365, 5},
      {"Moon sign ingresses", 12, 1, 0, k2024, k2024 + 30, 0.75},
      {"Mars sign ingresses", 12, 5, 0, k2024, k2024 + 700, 5},
      {"Moon out of bounds", 13, 1, 0, k2024 + 365, k2024 + 425, 0.75},
      {"Sun/Venus parallels", 14, 2, 4, k2024, k2024 + 400, 5},
      {"Mars on the Galactic Center axis", 15, 5, 0, k2024, k2024 + 800, 5},
      {"Sun at 194.057983 and opposite", 16, 2, 0, k2024, k2024 + 400, 5, 194.057983},
      {"Moon at 194.057983 and opposite", 16, 1, 0, k2024, k2024 + 60, 0.75, 194.057983},
      {"Venus/Mars nearest and farthest", 17, 4, 5, k2024 - 800, k2024 + 800, 5},
      {"Moon/Sun closest and farthest", 18, 1, 2, k2024, k2024 + 90, 0.75},
      {"barycentre stations", 19, 2, 0, DayOf(1985, 1, 1), DayOf(1995, 1, 1), 40},
      {"Regulus sign ingress", 20, 0, 0, DayOf(2011, 1, 1), DayOf(2013, 1, 1), 40, 0, "Regulus"},
  };
}

// Every event of every kind against the reference at the found instant, as the time by which the
// reference puts the quantity's zero away from it; where the reference has a crossing function
// for the event, its instant too.
TEST_F(Phenomena, EveryEventLiesOnItsZeroByTheReference) {
  for (const Case& c : AllKinds()) {
    SCOPED_TRACE(c.name);
    const std::vector<double> events = Search(c);
    EXPECT_FALSE(events.empty());
    double worst = 0;
    for (double t : events) {
      EXPECT_GE(t, c.start);
      EXPECT_LT(t, c.end);
      const double rate = std::fabs(Rate(c, t));
      const double error = std::fabs(Residual(c, t)) / rate * 86400;
      const double tolerance = std::max(2.0, QuantityAccuracy(c, t) / rate * 86400 + 1.8);
      EXPECT_LT(error, tolerance) << "JD " << Jd(t);
      worst = std::max(worst, error / tolerance);
    }
    std::printf("[ report ] %-42s %3zu events, largest time error %.2f of its tolerance\n", c.name, events.size(),
                worst);
  }
}

// The reference's own crossing functions for the Sun's and the Moon's longitudes, the Moon's node
// passages and a planet's passage through its heliocentric node: the same instants within the
// time of 1" of their motion.
TEST_F(Phenomena, CrossingsAgreeWithTheReferenceCrossingFunctions) {
  char err[256];
  struct Cross {
    Case c;
    double seconds;  // 1" of the quantity's motion, and 2 s at least
  } crosses[] = {
      {{"Sun ingresses", 12, 2, 0, k2024, k2024 + 365, 5}, 25},
      {{"Moon ingresses", 12, 1, 0, k2024, k2024 + 30, 0.75}, 2},
      {{"Sun at a position", 16, 2, 0, k2024, k2024 + 400, 5, 194.057983}, 25},
      {{"Moon at a position", 16, 1, 0, k2024, k2024 + 60, 0.75, 194.057983}, 2},
      {{"Moon/Sun conjunctions", 11, 1, 2, k2024, k2024 + 90, 0.75, 1.0}, 3},
  };
  for (const Cross& x : crosses) {
    SCOPED_TRACE(x.c.name);
    for (double t : Search(x.c)) {
      const double lon = Calc(x.c.first, t, 0).x[0];
      double target = x.c.kind == 12 ? 30 * std::round(lon / 30) : x.c.factor;
      if (x.c.kind == 16 && std::fabs(Reduce(lon - target, 360)) > 90) target += 180;
      if (x.c.kind == 11) target = Calc(2, t, 0).x[0] + (std::fabs(Reduce(lon - Calc(2, t, 0).x[0], 360)) > 90 ? 180 : 0);
      target = std::fmod(target + 720, 360);
      // In dynamical time, as the engine computed (the delta-T models differ by seconds).
      const double found = x.c.first == 1 ? swe_mooncross(target, Tt(t) - 0.5, SEFLG_SWIEPH, err)
                                          : swe_solcross(target, Tt(t) - 2, SEFLG_SWIEPH, err);
      EXPECT_NEAR((found - Tt(t)) * 86400, 0, x.seconds) << err;
    }
  }
  // The Moon's passages through the ecliptic: its nodes.
  for (double t : Search({"Moon on the ecliptic", 5, 1, 0, k2024, k2024 + 90, 0.75})) {
    double xlon, xlat;
    const double found = swe_mooncross_node(Tt(t) - 0.5, SEFLG_SWIEPH, &xlon, &xlat, err);
    EXPECT_NEAR((found - Tt(t)) * 86400, 0, 2) << err;
  }
  // Mars passes through the ecliptic where its heliocentric longitude is that of the node of its
  // orbit of the instant (true places on both sides). The reference's osculating node takes the
  // rotation of the ecliptic of date into the orbit's plane, which moves it by some 0.7" of Mars's
  // heliocentric motion (30 s); 1" more is 7 s.
  for (double t : Search({"Mars on the ecliptic", 3, 5, 0, k2024 - 700, k2024 + 700, 5})) {
    double nasc[6], ndsc[6], peri[6], aphe[6];
    const int flags = SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_NOABERR | SEFLG_NOGDEFL;
    ASSERT_GE(swe_nod_aps(Tt(t), SE_MARS, flags, SE_NODBIT_OSCU, nasc, ndsc, peri, aphe, err), 0);
    const double lon = Calc(5, t, flags).x[0];
    const double node = std::fabs(Reduce(lon - nasc[0], 360)) < 90 ? nasc[0] : ndsc[0];
    double found = 0;
    ASSERT_GE(swe_helio_cross(SE_MARS, node, Tt(t) - 10, SEFLG_SWIEPH | SEFLG_TRUEPOS, 0, &found, err), 0) << err;
    EXPECT_NEAR((found - Tt(t)) * 86400, 0, 40) << err;
  }
}

// A scan of the reference's quantity at a tenth of the search step finds every event the search
// found and no other, for every kind.
TEST_F(Phenomena, DenseReferenceScanFindsNoEventTheSearchMissed) {
  for (const Case& c : AllKinds()) {
    SCOPED_TRACE(c.name);
    const std::vector<double> events = Search(c);
    std::vector<double> reference;
    const double h = c.step / 10;
    double previous = Residual(c, c.start);
    for (double t = c.start + h; t <= c.end; t += h) {
      const double value = Residual(c, t);
      // A sign change of the quantity itself, not the jump of its reduction.
      const bool jump = (c.kind == 4 || c.kind == 11 || c.kind == 15 || c.kind == 16) &&
                        std::fabs(value - previous) > 45;
      const bool jump30 = (c.kind == 12 || c.kind == 20) && std::fabs(value - previous) > 7.5;
      if (previous * value < 0 && !jump && !jump30) reference.push_back(t - h / 2);
      previous = value;
    }
    EXPECT_EQ(events.size(), reference.size());
    for (double r : reference) {
      const bool found = std::any_of(events.begin(), events.end(), [&](double t) { return std::fabs(t - r) <= h; });
      EXPECT_TRUE(found) << "missed an event near JD " << Jd(r);
    }
  }
}

// An event within the first step of the range is found.
TEST_F(Phenomena, AnEventInTheFirstStepIsFound) {
  const Case all = {"Sun ingresses", 12, 2, 0, k2024, k2024 + 365, 5};
  const double ingress = Search(all).front();  // 20 January 2024, Aquarius
  const Case late = {"from two days before", 12, 2, 0, ingress - 2, ingress + 40, 5};
  const std::vector<double> events = Search(late);
  ASSERT_FALSE(events.empty());
  EXPECT_NEAR(events.front(), ingress, 1e-6);
}

// Kind 18 marks the eclipses: every solar eclipse of the reference (partial ones included) at a
// minimum of the Sun/Moon separation, every lunar eclipse (penumbral ones included) at a
// maximum, and no other extreme.
TEST_F(Phenomena, EclipseMarksAreTheReferenceEclipses) {
  const Case c = {"Moon/Sun 2022-2024", 18, 1, 2, DayOf(2022, 1, 1), DayOf(2024, 6, 1), 0.75};
  std::vector<std::string> texts;
  const std::vector<double> events = Search(c, &texts);
  std::vector<double> eclipses;
  char err[256];
  double tret[10];
  for (double jd = Jd(c.start); jd < Jd(c.end);) {
    if (swe_sol_eclipse_when_glob(jd, SEFLG_SWIEPH, 0, tret, 0, err) < 0) break;
    if (tret[0] >= Jd(c.end)) break;
    eclipses.push_back(tret[0]);
    jd = tret[0] + 20;
  }
  for (double jd = Jd(c.start); jd < Jd(c.end);) {
    if (swe_lun_eclipse_when(jd, SEFLG_SWIEPH, 0, tret, 0, err) < 0) break;
    if (tret[0] >= Jd(c.end)) break;
    eclipses.push_back(tret[0]);
    jd = tret[0] + 20;
  }
  // 2022 Apr 30, May 16, Oct 25, Nov 8; 2023 Apr 20, May 5, Oct 14, Oct 28; 2024 Mar 25, Apr 8.
  EXPECT_EQ(eclipses.size(), 10u);
  int marked = 0;
  for (std::size_t k = 0; k < events.size(); ++k) {
    const bool mark = texts[k].find("ECLIPSE") != std::string::npos;
    const bool eclipse = std::any_of(eclipses.begin(), eclipses.end(),
                                     [&](double jd) { return std::fabs(jd - Jd(events[k])) < 0.5; });
    EXPECT_EQ(mark, eclipse) << "JD " << Jd(events[k]) << ": " << texts[k];
    marked += mark;
  }
  EXPECT_EQ(marked, 10);
}

// The limits of the mark: a solar eclipse needs the separation below the two semi-diameters and
// the Moon's parallax less the Sun's; a lunar one, its supplement below the penumbra's radius
// (1.02 times the parallaxes and the Sun's semi-diameter) and the Moon's semi-diameter.
TEST(PhenomenaRules, EclipseLimits) {
  const double sunSd = 0.2667, moonSd = 0.2500, sunPi = 0.00244, moonPi = 0.9507;
  const double solar = sunSd + moonSd + moonPi - sunPi;
  EXPECT_TRUE(EclipseAtSeparation(solar - 0.001, sunSd, moonSd, sunPi, moonPi));
  EXPECT_FALSE(EclipseAtSeparation(solar + 0.001, sunSd, moonSd, sunPi, moonPi));
  // The semi-diameters alone would miss a partial eclipse at 1 degree.
  EXPECT_TRUE(EclipseAtSeparation(1.0, sunSd, moonSd, sunPi, moonPi));
  const double lunar = 1.02 * (moonPi + sunSd + sunPi) + moonSd;
  EXPECT_TRUE(EclipseAtSeparation(180 - lunar + 0.001, sunSd, moonSd, sunPi, moonPi));
  EXPECT_FALSE(EclipseAtSeparation(180 - lunar - 0.001, sunSd, moonSd, sunPi, moonPi));
}

// The bodies each kind refuses, and the default steps: the smaller of the two bodies', the
// Vertex with the other angles.
TEST(PhenomenaRules, RefusedBodiesAndDefaultSteps) {
  const struct {
    int kind, first, second;
    bool refused;
  } cases[] = {
      {1, 1, 0, true},   {1, 2, 0, true},    {1, 5, 0, false},  {1, 98, 0, true},  {2, 3, 0, true},
      {2, 2, 4, true},   {2, 3, 4, false},   {3, 2, 0, true},   {4, 3, 0, true},   {4, 1, 5, true},
      {4, 2, 5, false},  {9, 99, 0, true},   {9, 1, 0, false},  {11, 1, 0, true},  {14, 4, 0, true},
      {15, 1, 0, true},  {15, 2, 0, false},  {17, 1, 5, true},  {17, 5, 0, false}, {17, 5, 100, true},
      {18, 1, 0, true},  {5, 97, 0, true},   {12, 2, 97, true}, {12, 0, 0, true},  {12, 100, 0, false},
      {20, 5, 0, false}, {20, 0, 0, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PhenomenonRefuses(c.kind, c.first, c.second), c.refused) << c.kind << " " << c.first << " " << c.second;
  EXPECT_EQ(DefaultPhenomenonStep(101), 0.01);
  EXPECT_EQ(DefaultPhenomenonStep(1, 0), 0.75);
  // Mars with the Moon: the Moon's step, whichever comes first.
  EXPECT_EQ(DefaultPhenomenonStep(1, 5), 0.75);
  EXPECT_EQ(DefaultPhenomenonStep(5, 100), 0.01);
  EXPECT_EQ(DefaultPhenomenonStep(8, 6), 20);
  EXPECT_EQ(DefaultPhenomenonStep(1000), 40);
  const double factors[] = {0, 1, 2, 5, 7, 6, 12, 0};
  for (int b = 0; b <= 7; ++b) EXPECT_EQ(AspectFactorOfButton(b), factors[b]);
}

}  // namespace
