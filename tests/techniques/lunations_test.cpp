// The progressed lunations: the phase instants against the roots of the Moon-Sun elongation by
// the Swiss Ephemeris, the eclipses against its eclipse searches, and Meeus's worked examples.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/chart.h"
#include "engine/state.h"
#include "engine/calendar.h"
#include "output/state.h"
#include "chart/chart_listing.h"
#include "techniques/lunations.h"
#include "tests/support/engine_test_support.h"

namespace {

using namespace tavix;
using engine_test::AngleDiff;
using engine_test::DayOf;
using engine_test::Jd;

// The radix instant's constants, as the listing has them after recomputing the radix.
void SetRadix(double day) {
  engine_test::ResetEngineState();
  InstallChartListing();
  dayNumber = day;
  radixDayNumber = day;
  ComputeChart(2, 10);
}

// The Moon's apparent elongation from the Sun minus p * 90 degrees, -180..180, by the reference
// at a dynamical time (the phases are compared in dynamical time, so that the two delta-T
// models do not enter).
double Elongation(double jdEt, int phase) {
  double moon[6], sun[6];
  char err[256];
  swe_calc(jdEt, SE_MOON, SEFLG_SWIEPH, moon, err);
  swe_calc(jdEt, SE_SUN, SEFLG_SWIEPH, sun, err);
  return AngleDiff(moon[0] - sun[0], phase * 90.0);
}

// The root of the reference elongation near jd (Newton's method on the elongation).
double ReferencePhase(double jd, int phase) {
  for (int i = 0; i < 20; ++i) {
    const double f = Elongation(jd, phase);
    const double rate = (Elongation(jd + 0.001, phase) - f) / 0.001;
    jd -= f / rate;
    if (std::fabs(f) < 1e-9) break;
  }
  return jd;
}

struct Phase {
  double t;    // true phase time, days from the radix
  int phase;
};

// Phase p of lunation k as the listing computes it.
Phase Lunation(int k, int p) {
  const double P = SynodicMonth(), X = ElongationRate();
  double mean = k * P - delaunayArguments(1) / X + p * P / 4, t = 0;
  EclipseQuantities(p, mean, t);
  return {t, p};
}

class Lunations : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR)); }
};

// Every phase of the listing (new moons -3..6, quarters and full moons of lunations 1..3) on
// radices spread over four centuries. The terms of the phase series that the listing keeps leave
// out the planetary terms of Meeus's chapter 49 (together at most 0.0012 day) and the terms
// below 0.00004 day (together at most 0.0003 day): the phases lie within 0.0015 day (2.2 min)
// of the true ones. The phase longitude is the Sun's by its equation of the centre, without the
// planetary perturbations and nutation: within 0.02 degree.
TEST_F(Lunations, PhasesAreTheRootsOfTheElongation) {
  double worstTime = 0, worstLongitude = 0;
  for (double year = 1801; year < 2200; year += 13.7) {
    const double radix = DayOf(static_cast<int>(year), 1 + static_cast<int>(year * 7) % 12, 1 + std::fmod(year * 3.1, 27));
    SetRadix(radix);
    for (int k = -3; k <= 6; ++k) {
      for (int p = 0; p <= 3; ++p) {
        if (p > 0 && (k < 1 || k > 3)) continue;
        const Phase ph = Lunation(k, p);
        const double ours = Jd(radix) + chartConstants(6) + ph.t;
        const double reference = ReferencePhase(ours, p);
        const double error = std::fabs(ours - reference);
        worstTime = std::max(worstTime, error);
        EXPECT_LT(error, 0.0015) << year << " lunation " << k << " phase " << p;
        double sun[6];
        char err[256];
        swe_calc(reference, SE_SUN, SEFLG_SWIEPH, sun, err);
        const double longitude = std::fabs(AngleDiff(PhaseSunLongitude(ph.t), sun[0]));
        worstLongitude = std::max(worstLongitude, longitude);
        EXPECT_LT(longitude, 0.02) << year << " lunation " << k << " phase " << p;
      }
    }
  }
  std::printf("[ report ] phases: largest time error %.5f day, Sun longitude %.4f degree\n", worstTime,
              worstLongitude);
}

// The eclipse of each new and full moon of the listing against the reference's eclipse search.
// The kind must agree except where the quantity that decides it lies within 0.03 of a limit
// (the listing's constants are its own: Meeus's chapter 54 with other shadow radii, and
// gamma and u from arguments counted from the radix); the magnitudes agree loosely, to 0.1.
TEST_F(Lunations, EclipseKindsAgreeWithTheReference) {
  int compared = 0, eclipses = 0;
  for (double day = DayOf(1980, 1, 1); day < DayOf(2030, 1, 1); day += 290) {
    SetRadix(day);
    for (int k = -3; k <= 6; ++k) {
      for (int p : {0, 2}) {
        const Phase ph = Lunation(k, p);
        const double jd = Jd(day) + ph.t;
        double gamma, u;
        EclipseQuantities(4, gamma, u);
        const std::string text = EclipseText(p);
        double tret[10], attr[20];
        char err[256];
        std::string kind;
        double magnitude = -1;
        bool borderline = false;
        const double g = std::fabs(gamma);
        if (p == 0) {
          const int type = swe_sol_eclipse_when_glob(jd - 3, SEFLG_SWIEPH, 0, tret, 0, err);
          if (std::fabs(tret[0] - jd) < 1) {
            if (type & SE_ECL_PARTIAL) kind = " Partial";
            if (type & SE_ECL_ANNULAR) kind = " Anular";
            if (type & SE_ECL_TOTAL) kind = " Total";
            if (type & SE_ECL_ANNULAR_TOTAL) kind = " Hybrid";
            if ((type & SE_ECL_NONCENTRAL) && !(type & SE_ECL_PARTIAL)) kind += " n.c.";
            double geopos[10];
            swe_sol_eclipse_where(tret[0], SEFLG_SWIEPH, geopos, attr, err);
            magnitude = attr[0];
          }
          borderline = std::fabs(g - (1.5433 + u)) < 0.03 || std::fabs(g - 0.9972) < 0.03 || std::fabs(u) < 0.002 ||
                       std::fabs(g - (0.9972 + u)) < 0.03;
        } else {
          const int type = swe_lun_eclipse_when(jd - 3, SEFLG_SWIEPH, 0, tret, 0, err);
          if (std::fabs(tret[0] - jd) < 1) {
            if (type & SE_ECL_PENUMBRAL) kind = " Penumbral";
            if (type & SE_ECL_PARTIAL) kind = " Partial";
            if (type & SE_ECL_TOTAL) kind = " Total";
            swe_lun_eclipse_how(tret[0], SEFLG_SWIEPH, nullptr, attr, err);
            magnitude = kind == " Penumbral" ? attr[1] : attr[0];
          }
          const double penumbral = (1.571 + u - g) / 0.545, umbral = (1.0157 - u - g) / 0.545;
          borderline = std::fabs(penumbral) < 0.03 || std::fabs(umbral) < 0.03 || std::fabs(umbral - 1) < 0.03;
        }
        if (text.empty() && kind.empty()) continue;
        ++compared;
        if (borderline) continue;
        ++eclipses;
        SCOPED_TRACE(std::to_string(jd) + " phase " + std::to_string(p) + ": ours \"" + text + "\", reference \"" +
                     kind + "\"");
        ASSERT_FALSE(kind.empty());
        ASSERT_FALSE(text.empty());
        if (kind == " Hybrid") {
          EXPECT_TRUE(text.rfind(" Anular", 0) == 0 || text.rfind(" Total", 0) == 0);
        } else {
          EXPECT_EQ(text.substr(0, kind.size()), kind);
        }
        // The magnitude follows the kind for partial and penumbral eclipses, and for lunar ones.
        if (kind == " Partial" || p == 2) {
          const std::size_t at = text.find_first_of("0123456789");
          ASSERT_NE(at, std::string::npos);
          EXPECT_NEAR(std::stod(text.substr(at)), magnitude, 0.1);
        }
      }
    }
  }
  std::printf("[ report ] eclipses: %d compared, %d away from the limits\n", compared, eclipses);
  EXPECT_GT(eclipses, 40);
}

// Meeus, Astronomical Algorithms (1998), example 49.a: the new moon of 1977 February 18,
// 3h37m42s TD (JDE 2443192.65118); examples 54.a (the solar eclipse of 1993 May 21: gamma
// 1.1348, u 0.0097, partial, magnitude 0.740) and 54.b (the lunar eclipse of 1973 June 15:
// gamma -1.3249, u 0.0197, penumbral). The listing counts the arguments from its radix, so gamma is good to
// 0.003 and u to 0.0005; the times as in the phase test.
TEST_F(Lunations, MeeusExamples) {
  const struct {
    const char* name;
    double radix;  // a radix some days before the phase
    double jde;    // the phase, TD
    int phase;
    double gamma, u;
    const char* text;
  } cases[] = {
      {"49.a", DayOf(1977, 2, 1), 2443192.65118, 0, 0, 0, nullptr},
      {"54.a", DayOf(1993, 5, 2), 2449128.5, 0, 1.1348, 0.0097, " Partial 0.74"},
      {"54.b", DayOf(1973, 6, 1), 2441849.5, 2, -1.3249, 0.0197, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetRadix(c.radix);
    const double deltaT = chartConstants(6);
    // The lunation of the listing nearest the example, computed last.
    int bestK = -3;
    double bestGap = 1e9;
    for (int k = -3; k <= 6; ++k) {
      const double gap = std::fabs(Jd(c.radix) + Lunation(k, c.phase).t + deltaT - c.jde);
      if (gap < bestGap) {
        bestGap = gap;
        bestK = k;
      }
    }
    const Phase best = Lunation(bestK, c.phase);
    if (c.gamma == 0) {
      EXPECT_NEAR(Jd(c.radix) + best.t + deltaT, c.jde, 0.0015);
      continue;
    }
    EXPECT_LT(bestGap, 1.0);
    double gamma, u;
    EclipseQuantities(4, gamma, u);
    EXPECT_NEAR(gamma, c.gamma, 0.003);
    EXPECT_NEAR(u, c.u, 0.0005);
    if (c.text) {
      EXPECT_EQ(EclipseText(c.phase), c.text);
    }
    if (c.phase == 2) {
      EXPECT_EQ(EclipseText(c.phase).substr(0, 11), " Penumbral ");
    }
    std::printf("[ report ] Meeus %s: gamma %.4f u %.4f \"%s\"\n", c.name, gamma, u, EclipseText(c.phase).c_str());
  }
}

}  // namespace
