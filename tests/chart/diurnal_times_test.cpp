// The times of the day against the Swiss Ephemeris: the RAMC at which a star rises, sets and
// culminates and its clock time from the chart's moment against swe_rise_trans (centre on the
// geometric horizon: no refraction), and the planetary hour against the sunrises and sunsets of
// swe_rise_trans, in the middle of the hours and around midnight.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/constants.h"
#include "engine/state.h"
#include "house_chart.h"
#include "chart/paran_times.h"
#include "chart/planetary_hours.h"

namespace tavix::test {
namespace {

struct Place {
  double latitude, eastLongitude;
  const char* name;
};
const Place kPlaces[] = {{40.4167, -3.7, "Madrid"},
                         {-33.87, 151.21, "Sydney"},
                         {52.0, 13.4, "Berlin"},
                         {10.0, -66.9, "Caracas"},
                         {64.13, -21.9, "Reykjavik"}};

double Armc(double jdUt, double eastLongitude) { return swe_degnorm(swe_sidtime(jdUt) * 15 + eastLongitude); }

// The latitude and sidereal time of a place at an instant, as the engine leaves them.
void SetSite(const Place& p, double jdUt) {
  chartSite(kSiteSinLatitude) = std::sin(p.latitude * kDeg);
  chartSite(kSiteCosLatitude) = std::cos(p.latitude * kDeg);
  ramc = Armc(jdUt, p.eastLongitude);
  // The engine's ratio of sidereal to solar time (1.0027379093 to 1e-10 in this era).
  siderealRate = 1.00273790935;
}

constexpr int kRiseTransFlags = SE_BIT_DISC_CENTER | SE_BIT_NO_REFRACTION;

// The next event after jdUt of a star or body; false when it does not happen.
bool NextEvent(double jdUt, int body, const char* star, int event, const Place& p, double& when) {
  char name[64];
  std::snprintf(name, sizeof name, "%s", star ? star : "");
  double geopos[3] = {p.eastLongitude, p.latitude, 0};
  char serr[256] = "";
  const int rc = swe_rise_trans(jdUt, star ? -1 : body, star ? name : nullptr, SEFLG_SWIEPH, event | kRiseTransFlags,
                                geopos, 0, 0, &when, serr);
  EXPECT_NE(rc, ERR) << serr;
  return rc == OK;
}

TEST(ParanEvents, TheRamcOfEachEventAgreesWithRiseTrans) {
  const char* stars[] = {"Vega", "Sirius", "Regulus", "Aldebaran", "Antares", "Canopus", "Fomalhaut"};
  struct EventCase {
    int event, code;
  } events[] = {{SE_CALC_RISE, kParanRising},
                {SE_CALC_SET, kParanSetting},
                {SE_CALC_MTRANSIT, kParanCulmination},
                {SE_CALC_ITRANSIT, kParanAntiCulmination}};
  int circumpolar = 0, compared = 0;
  double worstHours = 0;
  for (const Place& p : kPlaces)
    for (double jd0 : {2460310.25, 2447955.878819})
      for (const char* star : stars) {
        char name[64];
        std::snprintf(name, sizeof name, "%s", star);
        double xx[6];
        char serr[256] = "";
        ASSERT_GE(swe_fixstar2_ut(name, jd0, SEFLG_SWIEPH | SEFLG_EQUATORIAL, xx, serr), 0) << serr;
        SetSite(p, jd0);
        const ParanEventRamcs e = ParanEvents(xx[0], xx[1]);
        for (const EventCase& c : events) {
          double when;
          const std::string where = std::string(p.name) + " " + star + " " + std::to_string(c.code);
          if (!NextEvent(jd0 - 0.5, 0, star, c.event, p, when)) {
            // The library finds no rising or setting of a star that never crosses the horizon.
            EXPECT_FALSE(e.happens[c.code]) << where;
            EXPECT_EQ(e.ramc[c.code], 360) << where;
            EXPECT_EQ(CulminationHours(e.ramc[c.code]), 24) << where;
            ++circumpolar;
            continue;
          }
          ASSERT_TRUE(e.happens[c.code]) << where;
          // The star is held at its place of the chart's instant; within the day its apparent
          // place moves by aberration and nutation less than 0.0002 degree, and the library
          // finds the instant of the event to 0.1 second (0.0004 degree of sidereal time).
          EXPECT_NEAR(SignedArc(e.ramc[c.code], Armc(when, p.eastLongitude)), 0, 0.001) << where;
          // The clock hours from the chart's moment to the event: the same within a second.
          const double hours = (when - jd0) * 24;
          if (std::fabs(hours) < 11.9) {
            EXPECT_NEAR(CulminationHours(e.ramc[c.code]), hours, 1.0 / 3600) << where;
            if (std::fabs(hours) > 6) {
              // Sidereal hours taken for hours of the clock are a minute and more off here.
              double d = std::fmod(e.ramc[c.code] - ramc + 540, 360.0) - 180;
              worstHours = std::max(worstHours, std::fabs(d / 15 - hours) * 3600);
            }
          }
          ++compared;
        }
      }
  EXPECT_GT(circumpolar, 0);
  EXPECT_GT(compared, 200);
  EXPECT_GT(worstHours, 60);
}

// The Chaldean order and the rulers of the weekdays, Monday first.
const char* const kChaldean[] = {"Saturn", "Jupiter", "Mars", "Sun", "Venus", "Mercury", "Moon"};
const int kDayRuler[] = {6, 2, 5, 1, 4, 0, 3};

// Weekday 0 = Monday of the local civil date (mean time of the longitude) of an instant.
int LocalWeekday(double jdUt, double eastLongitude) {
  const double local = std::floor(jdUt + 0.5 + eastLongitude / 360);
  return static_cast<int>(std::fmod(local, 7.0));
}

// The planetary hour computed as the chart computes it at an instant.
PlanetaryHour HourAt(const Place& p, double jdUt) {
  double eps[6], sun[6];
  char serr[256] = "";
  swe_calc_ut(jdUt, SE_ECL_NUT, 0, eps, serr);
  swe_calc_ut(jdUt, SE_SUN, SEFLG_SWIEPH, sun, serr);
  SetChart(p.latitude, Armc(jdUt, p.eastLongitude), -p.eastLongitude, eps[0]);
  return PlanetaryHourOf(sun[0], jdUt - 1721089, -p.eastLongitude);
}

TEST(PlanetaryHours, RulersFollowTheSunrisesAndSunsetsOfRiseTrans) {
  int compared = 0, afterMidnight = 0;
  for (const Place& p : kPlaces)
    // Dates with the equation of time below zero and above (1 November 2023, 15 May 2024), where
    // the lower culmination of the Sun falls before the local mean midnight.
    for (double day :
         {2460310.5, 2460312.5, 2460400.5, 2460480.5, 2447955.5, 2451545.5, 2460249.5, 2460445.5}) {
      // From the local midnight that begins the civil date: its sunrise, sunset and the next
      // sunrise.
      const double midnight = day - p.eastLongitude / 360;
      double rise, set, nextRise;
      ASSERT_TRUE(NextEvent(midnight, SE_SUN, nullptr, SE_CALC_RISE, p, rise)) << p.name;
      ASSERT_TRUE(NextEvent(rise, SE_SUN, nullptr, SE_CALC_SET, p, set)) << p.name;
      ASSERT_TRUE(NextEvent(set, SE_SUN, nullptr, SE_CALC_RISE, p, nextRise)) << p.name;
      const int weekday = LocalWeekday(rise, p.eastLongitude);
      const auto expected = [&](int k) { return kChaldean[(kDayRuler[weekday] + k - 1) % 7]; };
      const double dayHour = (set - rise) / 12, nightHour = (nextRise - set) / 12;
      for (int k = 1; k <= 24; ++k) {
        const double t = k <= 12 ? rise + (k - 0.5) * dayHour : set + (k - 12.5) * nightHour;
        const PlanetaryHour h = HourAt(p, t);
        EXPECT_EQ(h.hour, k) << p.name << " " << day;
        EXPECT_EQ(h.rulerName, expected(k)) << p.name << " " << day << " hour " << k;
        ++compared;
      }
      // Before and after the next local midnight, all in the night of this planetary day;
      // skipped where that lies within five minutes of the end of an hour (the chart keeps the
      // Sun of its instant for the whole day, two minutes at most of its semi-arcs).
      for (double minutes : {-50.0, -25.0, -1.0, 1.0, 25.0, 50.0}) {
        const double t = midnight + 1 + minutes / 1440;
        if (t <= set || t >= nextRise) continue;
        const double x = (t - set) / nightHour;
        if (std::fabs(x - std::round(x)) * nightHour < 5 / 1440.0) continue;
        const int k = 12 + static_cast<int>(x) + 1;
        const PlanetaryHour h = HourAt(p, t);
        EXPECT_EQ(h.hour, k) << p.name << " " << day;
        EXPECT_EQ(h.rulerName, expected(k)) << p.name << " " << day << " around midnight, hour " << k;
        EXPECT_EQ(h.weekday, weekday + 1) << p.name;
        if (t > midnight + 1) ++afterMidnight;
      }
    }
  EXPECT_GT(compared, 600);
  EXPECT_GT(afterMidnight, 20);
}

TEST(PlanetaryHours, TheRulersOfTheFirstHours) {
  // Sunday 7 January 2024 at Madrid: the first hour after sunrise is the Sun's, the second
  // Venus's, the first after sunset Jupiter's; Monday's first hour the Moon's.
  const Place madrid = kPlaces[0];
  double rise, set, monday;
  ASSERT_TRUE(NextEvent(2460316.5, SE_SUN, nullptr, SE_CALC_RISE, madrid, rise));
  ASSERT_TRUE(NextEvent(rise, SE_SUN, nullptr, SE_CALC_SET, madrid, set));
  ASSERT_TRUE(NextEvent(set, SE_SUN, nullptr, SE_CALC_RISE, madrid, monday));
  ASSERT_EQ(LocalWeekday(rise, madrid.eastLongitude), 6);
  EXPECT_EQ(HourAt(madrid, rise + 0.01).rulerName, "Sun");
  EXPECT_EQ(HourAt(madrid, rise + (set - rise) / 12 + 0.01).rulerName, "Venus");
  EXPECT_EQ(HourAt(madrid, set + 0.01).rulerName, "Jupiter");
  // The small hours of Monday still belong to Sunday: the night hours go on in order.
  const PlanetaryHour small = HourAt(madrid, monday - 0.05);
  EXPECT_EQ(small.weekday, 7);
  EXPECT_EQ(small.hour, 24);
  EXPECT_EQ(small.rulerName, "Mercury");
  EXPECT_EQ(HourAt(madrid, monday + 0.01).rulerName, "Moon");
}

// Polar night and polar day: the Swiss Ephemeris finds no sunrise or sunset in the civil day, so
// no planetary day began at a sunrise; the hour is counted in the civil day, each hour 30 degrees
// of the Sun's hour angle (from the lower meridian in polar day, from the upper one in polar
// night, where the Sun's highest and lowest points stand for its rising and setting).
TEST(PlanetaryHours, PolarNightAndDayCountTheHoursInTheCivilDay) {
  const Place kPolar[] = {{69.65, 18.95, "Tromso"}, {-77.85, 166.67, "McMurdo"}};
  // The worked example: 20 December 2005 9h UT at Tromso, a Tuesday of polar night: Venus.
  EXPECT_EQ(HourAt(kPolar[0], 2453724.5 + 9 / 24.0).rulerName, "Venus");
  int night = 0, day = 0, beforeNoon = 0;
  for (const Place& p : kPolar)
    for (double first : {2453705.5, 2453530.5})  // 1 December 2005, 14 June 2005
      for (int d = 0; d < 21; d += 2)
        for (double hour = 0.5; hour < 24; hour += 2.5) {
          const double midnight = first + d - p.eastLongitude / 360;
          const double t = midnight + hour / 24;
          // The reference finds no rising and no setting of the Sun in the civil day.
          double geopos[3] = {p.eastLongitude, p.latitude, 0};
          bool polar = true;
          for (int event : {SE_CALC_RISE, SE_CALC_SET}) {
            double when = 0;
            char serr[256] = "";
            const int rc = swe_rise_trans(midnight, SE_SUN, nullptr, SEFLG_SWIEPH,
                                          event | kRiseTransFlags, geopos, 0, 0, &when, serr);
            ASSERT_NE(rc, ERR) << serr;
            if (rc == OK && when < midnight + 1) polar = false;
          }
          ASSERT_TRUE(polar) << p.name << " " << t;
          double sun[6];
          char serr[256] = "";
          ASSERT_GE(swe_calc_ut(t, SE_SUN, SEFLG_SWIEPH | SEFLG_EQUATORIAL, sun, serr), 0) << serr;
          const double h = swe_degnorm(Armc(t, p.eastLongitude) - sun[0]);
          const double phi = p.latitude * kDeg, dec = sun[1] * kDeg;
          const bool below =
              std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(h * kDeg) <
              0;
          const double arc = below ? h : swe_degnorm(h + 180);
          // Within 0.1 degree (24 seconds) of the end of an hour the chart's Sun and sidereal time
          // may fall on either side.
          if (std::fabs(arc / 30 - std::round(arc / 30)) * 30 < 0.1) continue;
          const int expectedHour = static_cast<int>(arc / 30) + 1 + (below ? 12 : 0);
          const int weekday = LocalWeekday(t, p.eastLongitude);
          const PlanetaryHour got = HourAt(p, t);
          SCOPED_TRACE(std::string(p.name) + " jd " + std::to_string(t));
          EXPECT_EQ(got.hour, expectedHour);
          EXPECT_EQ(got.weekday, weekday + 1);
          EXPECT_EQ(got.rulerName, kChaldean[(kDayRuler[weekday] + expectedHour - 1) % 7]);
          ++(below ? night : day);
          if (hour < 12) ++beforeNoon;
        }
  EXPECT_GT(night, 50);
  EXPECT_GT(day, 50);
  EXPECT_GT(beforeNoon, 50);
}

}  // namespace
}  // namespace tavix::test
