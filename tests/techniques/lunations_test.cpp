// The progressed lunations: the phase instants against the roots of the Moon-Sun elongation by
// the Swiss Ephemeris, the eclipses against its eclipse searches, and Meeus's worked examples.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/chart.h"
#include "engine/constants.h"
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

// The listing counts the arguments of gamma and u from its radix (Meeus's chapter 54 takes them
// at the phase): gamma is good to 0.003 and u to 0.0005 (the worked examples below). A kind is
// compared only where these cannot carry the quantity that decides it across its limit; a lunar
// magnitude (1.0157 - u - |gamma|) / 0.545 moves by their sum over 0.545.
constexpr double kGammaBound = 0.003, kUBound = 0.0005;
constexpr double kMagnitudeBound = (kGammaBound + kUBound) / 0.545;
// The reference enlarges the shadows by its own rule (Danjon's, 1/85 of the Earth's radius),
// Meeus's constants by Chauvenet's (1/50 of the shadow's radius): the penumbra's radius of 1.28
// and the umbra's of 0.74 Earth radii differ by up to 0.014 and 0.003 between the two.
constexpr double kPenumbraModel = 0.014, kUmbraModel = 0.003;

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
        const double ours = Jd(radix) + chartConstants(kDeltaT) + ph.t;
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

// The periodic terms of the phases that the listing keeps, from Meeus (1998) chapter 49 (new
// moon, full moon, the quarters with their correction W), at the arguments of chapter 47 for
// the instant jde (the mean phase). The comparison with the reference above has to allow for
// the terms left out; this one sets the kept terms apart, where a wrong coefficient, power of E
// or argument rate moves a phase by a tenth of a minute.
double BookPhaseTerms(double jde, int p) {
  const double T = (jde - 2451545.0) / 36525, r = kDeg;
  const double M = (357.5291092 + 35999.0502909 * T - 0.0001536 * T * T) * r;
  const double Mp = (134.9633964 + 477198.8675055 * T + 0.0087414 * T * T) * r;
  const double F = (93.2720950 + 483202.0175233 * T - 0.0036539 * T * T) * r;
  const double Om = (125.0445479 - 1934.1362891 * T + 0.0020754 * T * T) * r;
  const double E = 1 - 0.002516 * T - 0.0000074 * T * T;
  if (p == 0 || p == 2) {
    const bool full = p == 2;
    return (full ? -0.40614 : -0.40720) * std::sin(Mp) + (full ? 0.17302 : 0.17241) * E * std::sin(M) +
           (full ? 0.01614 : 0.01608) * std::sin(2 * Mp) + (full ? 0.01043 : 0.01039) * std::sin(2 * F) +
           (full ? 0.00734 : 0.00739) * E * std::sin(Mp - M) - (full ? 0.00515 : 0.00514) * E * std::sin(Mp + M) +
           (full ? 0.00209 : 0.00208) * E * E * std::sin(2 * M) - 0.00111 * std::sin(Mp - 2 * F) -
           0.00057 * std::sin(Mp + 2 * F) + 0.00056 * E * std::sin(2 * Mp + M) - 0.00042 * std::sin(3 * Mp) +
           0.00042 * E * std::sin(M + 2 * F) + 0.00038 * E * std::sin(M - 2 * F) - 0.00024 * E * std::sin(2 * Mp - M) -
           0.00017 * std::sin(Om) - 0.00007 * std::sin(Mp + 2 * M);
  }
  const double sum = -0.62801 * std::sin(Mp) + 0.17172 * E * std::sin(M) - 0.01183 * E * std::sin(Mp + M) +
                     0.00862 * std::sin(2 * Mp) + 0.00804 * std::sin(2 * F) + 0.00454 * E * std::sin(Mp - M) +
                     0.00204 * E * E * std::sin(2 * M) - 0.00180 * std::sin(Mp - 2 * F) -
                     0.00070 * std::sin(Mp + 2 * F) - 0.00040 * std::sin(3 * Mp) - 0.00034 * E * std::sin(2 * Mp - M) +
                     0.00032 * E * std::sin(M + 2 * F) + 0.00032 * E * std::sin(M - 2 * F) -
                     0.00028 * E * E * std::sin(Mp + 2 * M) + 0.00027 * E * std::sin(2 * Mp + M) -
                     0.00017 * std::sin(Om);
  const double W = 0.00306 - 0.00038 * E * std::cos(M) + 0.00026 * std::cos(Mp);
  return sum + (p == 1 ? W : -W);
}

// The periodic part of every phase of the listing (the phase minus its mean phase) against the
// same terms from the book. The listing takes the arguments at the radix and moves them at fixed
// rates (M' 13.065, F 13.229, M 0.9856, the node -0.053 degrees a day) where chapter 47 has
// 13.0649929, 13.2293502, 0.9856003 and -0.0529538: over the x days from the radix to the mean
// phase that moves M' by 7.1e-6 x and F by 3.51e-4 x degrees, and the terms change at most by
// 0.6671 (the sum of |coefficient x multiple of M'| of the quarters with W, the largest) and
// 0.0259 day a radian (the same for F, of the full moons); the node's and the Sun's rates add less
// than 1e-6 day. The radix arguments of the engine's lunar theory and of chapter 47 differ by less
// than 3" (0.6671 x 1.5e-5 = 1e-5 day); E counted at the radix instead of the phase (0.2 day per
// unit of E, E changing by 1.6e-5 in 229 days) and E^2 left out of the quarters' term in M' + 2M
// (0.00028 x 0.01) by less than 6e-6 day.
TEST_F(Lunations, KeptTermsAreTheBooksTerms) {
  double worst = 0;
  for (double year = 1801; year < 2200; year += 13.7) {
    const double radix =
        DayOf(static_cast<int>(year), 1 + static_cast<int>(year * 7) % 12, 1 + std::fmod(year * 3.1, 27));
    SetRadix(radix);
    for (int k = -3; k <= 6; ++k) {
      for (int p = 0; p <= 3; ++p) {
        if (p > 0 && (k < 1 || k > 3)) continue;
        const double P = SynodicMonth(), X = ElongationRate();
        double mean = k * P - delaunayArguments(1) / X + p * P / 4, t = 0;
        EclipseQuantities(p, mean, t);
        const double x = std::fabs(mean);
        const double bound = 0.6671 * 7.1e-6 * x * kDeg + 0.0259 * 3.51e-4 * x * kDeg + 1e-6 + 1e-5 + 6e-6;
        const double error =
            std::fabs((t - mean) - BookPhaseTerms(Jd(radix) + chartConstants(kDeltaT) + mean, p));
        worst = std::max(worst, error / bound);
        EXPECT_LT(error, bound) << year << " lunation " << k << " phase " << p;
      }
    }
  }
  std::printf("[ report ] kept phase terms: largest error %.2f of its bound\n", worst);
}

// The listing's eclipse at phase p (0 new, 2 full moon) computed last, at Julian Day jd, against
// the reference's eclipse search near it. Returns 0 when neither has an eclipse, 1 when the
// quantity that decides the kind lies too near a limit to compare (see the bounds above), 2 when
// the kinds were compared; `kind` receives the reference's.
int CompareEclipse(double jd, int p, std::string& kind) {
  double gamma, u;
  EclipseQuantities(4, gamma, u);
  const std::string text = EclipseText(p);
  double tret[10], attr[20];
  char err[256];
  kind.clear();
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
    const double omega = 0.00464 * std::sqrt(std::max(0.0, 1 - g * g));
    borderline = std::fabs(g - (1.5433 + u)) < kGammaBound || std::fabs(g - 0.9972) < kGammaBound ||
                 std::fabs(g - (0.9972 + std::fabs(u))) < kGammaBound || std::fabs(u) < kUBound ||
                 (g < 0.9972 && (std::fabs(u - omega) < kUBound || std::fabs(u - 0.0047) < kUBound));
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
    borderline = std::fabs(penumbral) < kMagnitudeBound + kPenumbraModel / 0.545 ||
                 std::fabs(umbral) < kMagnitudeBound + kUmbraModel / 0.545 ||
                 std::fabs(umbral - 1) < kMagnitudeBound + kUmbraModel / 0.545;
  }
  if (text.empty() && kind.empty()) return 0;
  if (borderline) return 1;
  SCOPED_TRACE(std::to_string(jd) + " phase " + std::to_string(p) + ": ours \"" + text + "\", reference \"" + kind +
               "\"");
  EXPECT_FALSE(kind.empty());
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.substr(0, kind.size()), kind);
  // The magnitude follows the kind for partial and penumbral eclipses, and for lunar ones; the
  // two programs' shadows and magnitudes differ (the reference's solar magnitude is that of
  // greatest eclipse), so that they agree loosely.
  if ((kind == " Partial" || p == 2) && !text.empty()) {
    const std::size_t at = text.find_first_of("0123456789");
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) {
      EXPECT_NEAR(std::stod(text.substr(at)), magnitude, 0.1);
    }
  }
  return 2;
}

// The eclipse of each new and full moon of the listing against the reference's eclipse search:
// the kinds agree wherever the listing's errors cannot move them across a limit.
TEST_F(Lunations, EclipseKindsAgreeWithTheReference) {
  int compared = 0, eclipses = 0;
  for (double day = DayOf(1980, 1, 1); day < DayOf(2030, 1, 1); day += 290) {
    SetRadix(day);
    for (int k = -3; k <= 6; ++k) {
      for (int p : {0, 2}) {
        const Phase ph = Lunation(k, p);
        std::string kind;
        const int result = CompareEclipse(Jd(day) + ph.t, p, kind);
        compared += result > 0;
        eclipses += result == 2;
      }
    }
  }
  std::printf("[ report ] eclipses: %d compared, %d away from the limits\n", compared, eclipses);
  EXPECT_GT(eclipses, 200);
}

// Every solar eclipse of 1900..2100 that the reference finds hybrid or non-central total or
// annular (among them the non-central total eclipse of 2 November 1967 and the hybrid one of
// 23 December 1908), listed from a radix a few days before it: the listing names the same kind.
TEST_F(Lunations, HybridAndNonCentralEclipsesByTheReference) {
  int hybrid = 0, nonCentral = 0, near = 0;
  double jd = swe_julday(1900, 1, 1, 0, SE_GREG_CAL);
  const double end = swe_julday(2100, 1, 1, 0, SE_GREG_CAL);
  bool saw1908 = false, saw1967 = false;
  for (;;) {
    double tret[10];
    char err[256];
    const int type = swe_sol_eclipse_when_glob(jd, SEFLG_SWIEPH, 0, tret, 0, err);
    if (type <= 0 || tret[0] > end) break;
    jd = tret[0] + 20;
    const bool isHybrid = type & SE_ECL_ANNULAR_TOTAL;
    const bool isNonCentral = (type & SE_ECL_NONCENTRAL) && !(type & SE_ECL_PARTIAL);
    if (!isHybrid && !isNonCentral) continue;
    const double radix = engine_test::DayNumberOfJd(tret[0]) - 5;
    SetRadix(radix);
    // The new moon of the listing nearest the eclipse, computed last.
    int bestK = -3;
    double bestGap = 1e9;
    for (int k = -3; k <= 6; ++k) {
      const double gap = std::fabs(Jd(radix) + Lunation(k, 0).t - tret[0]);
      if (gap < bestGap) {
        bestGap = gap;
        bestK = k;
      }
    }
    const Phase ph = Lunation(bestK, 0);
    ASSERT_LT(bestGap, 0.1);
    std::string kind;
    const int result = CompareEclipse(Jd(radix) + ph.t, 0, kind);
    if (result == 1) {
      ++near;
      continue;
    }
    hybrid += isHybrid;
    nonCentral += isNonCentral;
    saw1908 = saw1908 || std::fabs(tret[0] - swe_julday(1908, 12, 23, 12, SE_GREG_CAL)) < 1;
    saw1967 = saw1967 || std::fabs(tret[0] - swe_julday(1967, 11, 2, 6, SE_GREG_CAL)) < 1;
  }
  std::printf("[ report ] %d hybrid and %d non-central eclipses compared, %d near a limit\n", hybrid, nonCentral, near);
  EXPECT_TRUE(saw1908);
  EXPECT_TRUE(saw1967);
  EXPECT_GT(hybrid, 5);
  EXPECT_GT(nonCentral, 3);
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
    const double deltaT = chartConstants(kDeltaT);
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
