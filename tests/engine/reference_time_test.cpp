// Time scales, sidereal time, nutation and obliquity, the ayanamsas and the solar time kinds
// against the Swiss Ephemeris.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>

#include "engine/chart.h"
#include "engine/state.h"
#include "engine/time_scales.h"
#include "tests/support/engine_test_support.h"
#include "tests/support/reference_ephemeris.h"

namespace {

using namespace tavix;
using engine_test::AngleDiff;
using engine_test::DayOf;
using engine_test::Jd;
using engine_test::kArcsec;

class ReferenceTime : public engine_test::ReferenceTest {};

TEST_F(ReferenceTime, DeltaTAgreesWithTheReferenceWhereBothUseTheTable) {
  // From 1955 to the table's last year both interpolate the same yearly observed values (given to
  // 0.01 s); their interpolation formulas part by a fraction of the table's third differences, a
  // few thousandths of a second: 0.01 s. Before 1955 the reference takes the reconstruction of
  // Stephenson et al. (2016) and after 2019 its own extrapolation: reported.
  double worst = 0;
  for (double year = 1955.0; year <= 2019.0; year += 0.25) {
    engine_test::SetInstant(DayOf(static_cast<int>(year), static_cast<int>((year - std::trunc(year)) * 12) + 1, 1.5));
    const double ours = chartConstants(kDeltaT) * 86400.0;
    const double ref = swe_deltat_ex(Jd(dayNumber), SEFLG_SWIEPH, nullptr) * 86400.0;
    EXPECT_NEAR(ours, ref, 0.01) << decimalYear;
    worst = std::max(worst, std::fabs(ours - ref));
  }
  std::printf("[ report ] delta-T 1955..2019: %.4f s from the reference\n", worst);
  const int years[] = {-1000, -500, 0, 500, 1000, 1500, 1600, 1650, 1700, 1800, 1900, 1950,
                       2030, 2050, 2100, 2150, 2500, 3000};
  for (int y : years) {
    engine_test::SetInstant(DayOf(y, 1, 1.5));
    const double ours = chartConstants(kDeltaT) * 86400.0;
    const double ref = swe_deltat_ex(Jd(dayNumber), SEFLG_SWIEPH, nullptr) * 86400.0;
    std::printf("[ report ] delta-T %5d: %10.2f s, reference %10.2f s, difference %8.2f s\n", y,
                ours, ref, ours - ref);
  }
}

TEST_F(ReferenceTime, SiderealTimeNutationAndObliquity) {
  double worstSidereal = 0, worstLongTerm = 0, worstNutation = 0, worstObliquity = 0;
  for (int i = 0; i <= 80; ++i) {
    const double day = DayOf(1800, 1, 1.0) + i * 1826.2 + 0.37 * i;
    engine_test::SetInstant(day);
    const double jdEt = Jd(dayNumber) + chartConstants(kDeltaT);
    double x[6];
    char err[256];
    ASSERT_GE(swe_calc(jdEt, SE_ECL_NUT, 0, x, err), 0) << err;
    const double ref = swe_sidtime(Jd(dayNumber)) * 15.0;
    // Greenwich apparent sidereal time: ramc at longitude 0.
    const double sidereal = AngleDiff(ramc, ref) * 240.0;  // seconds of time
    // Until 2050 the reference uses the IERS 2010 sidereal time, which parts from the IAU
    // 2006 formula by a few hundredths of a second over 1800..2050; after 2050 it switches to
    // its long-term extension (0.13 s away at the switch): reported.
    if (decimalYear < 2050) {
      EXPECT_LT(std::fabs(sidereal), 0.05) << "sidereal time at " << Jd(dayNumber);
      worstSidereal = std::max(worstSidereal, std::fabs(sidereal));
    } else {
      worstLongTerm = std::max(worstLongTerm, std::fabs(sidereal));
    }
    // Both sum the same IAU 2000B series (77 terms, amplitudes to 0.1 microarcsecond) on the same
    // fundamental arguments: what remains is rounding, far below 0.1 mas; 0.5 mas. The smallest
    // parts of the series stay visible at that level: the out-of-phase terms reach 3.3 mas and
    // the rate of the largest obliquity term 0.9 mas per century.
    const double dpsi = (chartConstants(kNutationInLongitude) - x[2]) / kArcsec;
    const double deps = (chartConstants(kNutationInObliquity) - x[3]) / kArcsec;
    const double eps = (chartConstants(kTrueObliquity) - x[0]) / kArcsec;
    worstNutation = std::max({worstNutation, std::fabs(dpsi), std::fabs(deps)});
    worstObliquity = std::max(worstObliquity, std::fabs(eps));
    EXPECT_LT(std::fabs(dpsi), 0.0005) << Jd(dayNumber);
    EXPECT_LT(std::fabs(deps), 0.0005) << Jd(dayNumber);
    // The mean obliquity is the IAU 2006 polynomial here and the long-term expression of
    // Vondrak et al. (2011) in the reference, which follows it to a fraction of a milliarcsecond
    // within two centuries of J2000: 1 mas.
    EXPECT_LT(std::fabs(eps), 0.001) << Jd(dayNumber);
  }
  std::printf("[ report ] sidereal time 1800..2050 %.4f s, 2050..2200 %.4f s; 1800..2200 nutation "
              "%.4f\", true obliquity %.4f\"\n",
              worstSidereal, worstLongTerm, worstNutation, worstObliquity);
  // Beyond, the precession models part: reported.
  for (int y : {1000, 1500, 2500, 3000}) {
    engine_test::SetInstant(DayOf(y, 6, 1.0));
    const double ref = swe_sidtime(Jd(dayNumber)) * 15.0;
    std::printf("[ report ] sidereal time %d: %.3f s\n", y, AngleDiff(ramc, ref) * 240.0);
  }
}

TEST_F(ReferenceTime, Ayanamsas) {
  const struct {
    int number;
    const char* name;
    double epoch;  // day number
    double constant;
    int sweMode;  // -1: the reference has none
  } cases[] = {
      {1, "Fagan/Bradley", 712193.42345905, 335.957955555, SE_SIDM_FAGAN_BRADLEY},
      {2, "Lahiri", 693931, 337.53953, SE_SIDM_LAHIRI},
      {3, "Raman", 693931, 338.98556, SE_SIDM_RAMAN},
      {4, "Babylonian/Mercier", -47148, 5.079167, -1},
      {5, "Sasanian", 206046.8747793, 0, SE_SIDM_SASSANIAN},
      {6, "Galactic Center 0 Sag", 25354.513, 0, SE_SIDM_GALCENT_0SAG},
      {7, "Sundara Rahan", 693931, 338.493055555556, -1},
      {8, "Krishnamurti", 693931, 337.636111, SE_SIDM_KRISHNAMURTI},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ayanamsaNumber = c.number;
    // At its epoch an ayanamsa is 360 - C plus the nutation in longitude of that instant.
    engine_test::SetInstant(c.epoch);
    const double atEpoch = 360.0 - chartConstants(kSiderealOffset);
    EXPECT_NEAR(AngleDiff(atEpoch, 360.0 - c.constant + chartConstants(kNutationInLongitude)), 0,
                1e-9);
    if (c.sweMode < 0) continue;
    swe_set_sid_mode(c.sweMode, 0, 0);
    for (int y : {1900, 2000, 2100}) {
      engine_test::SetInstant(DayOf(y, 1, 1.5));
      const double ours = 360.0 - chartConstants(kSiderealOffset);
      double ref;
      char err[256];
      ASSERT_GE(swe_get_ayanamsa_ex_ut(Jd(dayNumber), SEFLG_SWIEPH | SEFLG_NONUT, &ref, err), 0)
          << err;
      const double difference =
          AngleDiff(ours - chartConstants(kNutationInLongitude), ref) / kArcsec;
      std::printf("[ report ] %-22s %d: %.6f deg, reference (mean) %.6f, less nutation %+.2f\"\n",
                  c.name, y, ours, ref, difference);
      // The Galactic Centre ayanamsa of the reference puts the galactic centre itself at 0
      // Sagittarius on each date, ours is the precession from an epoch: reported only.
      if (c.sweMode == SE_SIDM_GALCENT_0SAG) continue;
      // Both fix an ayanamsa by its value at an epoch (to 1e-6 degree); the reference anchors
      // some at other epochs, and the precession between epochs differs by about 1" per thousand
      // years (Simon et al. 1994 here, the reference's long-term model there); the Sasanian
      // epoch lies 1436 years back: 3".
      EXPECT_LT(std::fabs(difference), 3.0) << y;
    }
  }
  swe_set_sid_mode(SE_SIDM_FAGAN_BRADLEY, 0, 0);
}

// The Sun's mean-element place of the time kinds: equation of the centre to e^5, no planetary
// or lunar perturbations (below 20"), so the equation of time is good to about 1.5 s of time.
TEST_F(ReferenceTime, ApparentSolarTime) {
  double worst = 0;
  for (int i = 0; i < 48; ++i) {
    const double day = DayOf(1950, 1, 1.5) + i * 30.7 + i * i * 0.9;
    engine_test::SetInstant(day);
    double ref;
    char err[256];
    ASSERT_GE(swe_time_equ(Jd(day), &ref, err), 0) << err;
    const double ours = chartConstants(kEquationOfTime) * 3600.0, reference = ref * 86400.0;
    worst = std::max(worst, std::fabs(ours - reference));
    EXPECT_NEAR(ours, reference, 2.0) << Jd(day);
    // Time kind 5: the chart's instant moves by the equation of time, once.
    timeKind = kApparentSolarTime;
    dayNumber = day;
    ComputeChart(0, 0);
    EXPECT_NEAR((dayNumber - day) * 86400.0, -ours, 0.01);
    EXPECT_EQ(timeKind, -5);
    // The RAMC is the sidereal time of the moved instant, as for any other kind of time: the
    // two sidereal-time formulas agree to 0.05 s of time (0.75") before 2050; 1".
    EXPECT_LT(std::fabs(AngleDiff(ramc, swe_sidtime(Jd(dayNumber)) * 15.0)), 1.0 * kArcsec)
        << Jd(day);
    ComputeChart(0, 0);
    EXPECT_NEAR((dayNumber - day) * 86400.0, -ours, 0.01);
    timeKind = kUniversalTime;
  }
  std::printf("[ report ] equation of time 1950..2050: %.2f s\n", worst);
}

TEST_F(ReferenceTime, SunriseAndSunsetCharts) {
  const struct {
    const char* place;
    double latitude, longitudeWest;
  } places[] = {{"Quito", -0.22, 78.5}, {"Madrid", 40.42, 3.7}, {"Oslo", 59.9, -10.75},
                {"Sydney", -33.87, -151.2}, {"Reykjavik", 64.15, 21.94}};
  double worst = 0;
  for (const auto& p : places) {
    SCOPED_TRACE(p.place);
    for (int month = 1; month <= 12; month += 2)
      for (int kind : {6, 7})
        for (double hour : {3.0, 12.0, 21.0}) {
          const double entered = DayOf(2001, month, 15.0) + (hour + p.longitudeWest / 15.0) / 24.0;
          dayNumber = entered;
          chartSite(kSiteLatitude) = p.latitude;
          chartSite(kSiteLongitude) = p.longitudeWest;
          timeKind = kind;
          ComputeChart(0, 0);
          const double ours = dayNumber, ramcOfEvent = ramc;
          EXPECT_EQ(timeKind, -kind);
          timeKind = kUniversalTime;
          double geopos[3] = {-p.longitudeWest, p.latitude, 1162};
          const int what = (kind == 6 ? SE_CALC_RISE : SE_CALC_SET) | SE_BIT_DISC_CENTER |
                           SE_BIT_NO_REFRACTION;
          double next = 0, previous = 0;
          char err[256];
          ASSERT_GE(swe_rise_trans(Jd(entered), SE_SUN, nullptr, SEFLG_SWIEPH, what, geopos, 0, 0,
                                   &next, err), 0) << err;
          ASSERT_GE(swe_rise_trans(Jd(entered) - 1, SE_SUN, nullptr, SEFLG_SWIEPH, what, geopos,
                                   0, 0, &previous, err), 0) << err;
          const double nearest =
              std::fabs(next - Jd(entered)) < std::fabs(previous - Jd(entered)) ? next : previous;
          const double shift = std::fabs(nearest - Jd(entered)) * 24.0;  // hours
          const double error = (Jd(ours) - nearest) * 86400.0;
          worst = std::max(worst, std::fabs(error));
          // The event nearest the entered time is taken, never one a day away.
          EXPECT_LE(std::fabs(Jd(ours) - Jd(entered)), 0.5 + 1e-9);
          // The Sun's place from mean elements (20" in longitude, 8" in declination) moves the
          // event by a few seconds of time, up to three times that at 64 degrees of latitude, and
          // its motion taken linearly over the shift adds a second: 20 s.
          EXPECT_LT(std::fabs(error), 20.0)
              << "kind " << kind << " month " << month << " hour " << hour << " shift " << shift;
          // The chart's RAMC is the sidereal time of the moved instant: 1" (the two
          // sidereal-time formulas agree to 0.75").
          EXPECT_LT(std::fabs(AngleDiff(ramcOfEvent, swe_sidtime(Jd(ours)) * 15.0 - p.longitudeWest)),
                    1.0 * kArcsec)
              << "kind " << kind << " month " << month << " hour " << hour;
        }
  }
  std::printf("[ report ] sunrise and sunset charts: largest difference %.1f s\n", worst);
}

}  // namespace
