/*
 * Lists the lunations around the radix instant with their progressed ages and eclipses.
 * ListLunations spaces mean new moons by the synodic month, and PrintLunationRow has
 * EclipseQuantities turn each mean time into a true one. That call also leaves the phase's angles
 * in four variables shared by the file, which EclipseText reads back through a second call with
 * phase 4. An eclipse can therefore be described only before another phase is computed or the
 * angles are cleared. Times are days from the radix instant, so the radix values must be current.
 */
#include "techniques/lunations.h"

#include <cmath>
#include <cstdio>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/constants.h"
#include "engine/orbit_series.h"
#include "engine/state.h"
#include "interaction/chart_state.h"
#include "interaction/end_of_output.h"
#include "output/formatting.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/tables.h"

namespace tavix {

namespace {

// Aberration of the Sun, degrees (20.4921").

// The work angles of the phase computed last (radians): M', M, F and the node Omega.
double moonAnomaly = 0, sunAnomaly = 0, moonLatitudeArgument = 0, nodeAngle = 0;

// Scales terms that hold the Sun's anomaly, because the eccentricity of the Earth's orbit changes
// slowly. It is 1 at J2000 and is taken at the radix instant for every phase of the listing.
double EccentricityFactor() {
  const double T = julianCenturies;
  return 1 - 0.002516 * T - 0.0000074 * T * T;
}

std::string Field(double x, int width, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%*.*f", width, decimals, x);
  return text;
}

// After this the eclipse mode has no phase to describe, so it may run only once the last row is
// printed.
void ClearWorkAngles() { moonAnomaly = sunAnomaly = moonLatitudeArgument = nodeAngle = 0; }

}  // namespace

double SynodicMonth() {
  const double T = julianCenturies;
  return 29.5305888531 + 2.1621e-7 * T - 3.64e-10 * T * T;
}

// Must agree with SynodicMonth, since ListLunations uses one to step between new moons and the
// other to find the first: at T = 0, 12.190749 * 29.530589 gives 360.000 degrees.
double ElongationRate() {
  const double T = julianCenturies;
  return 12.190749 - 8.9e-8 * T + 1.5e-10 * T * T;
}

// Works in two modes. Phases 0..3 read x, leave it unchanged and store the work angles; phase 4
// ignores the incoming x and y, overwrites both and leaves the angles alone, so it can be repeated
// for the same phase.
void EclipseQuantities(int phase, double& x, double& y) {
  const double E = EccentricityFactor();
  if (phase == 4) {
    // Meeus (1998) chapter 54.
    const double Mp = moonAnomaly, M = sunAnomaly, Om = nodeAngle;
    // The node shifts the latitude argument slightly; this corrected F1, not the stored F, enters
    // gamma.
    const double F1 = moonLatitudeArgument - 0.02665 * kDeg * std::sin(Om);
    const double P = 0.2070 * E * std::sin(M) + 0.0024 * E * std::sin(2 * M) - 0.0392 * std::sin(Mp) +
                     0.0116 * std::sin(2 * Mp) - 0.0073 * E * std::sin(Mp + M) + 0.0067 * E * std::sin(Mp - M) +
                     0.0118 * std::sin(2 * F1);
    const double Q = 5.2207 - 0.0048 * E * std::cos(M) + 0.0020 * E * std::cos(2 * M) - 0.3299 * std::cos(Mp) -
                     0.0060 * E * std::cos(Mp + M) + 0.0041 * E * std::cos(Mp - M);
    x = (P * std::cos(F1) + Q * std::sin(F1)) * (1 - 0.0048 * std::fabs(std::cos(F1)));
    y = 0.0059 + 0.0046 * E * std::cos(M) - 0.0182 * std::cos(Mp) + 0.0004 * std::cos(2 * Mp) -
        0.0005 * std::cos(M + Mp);
    return;
  }
  // Meeus (1998) chapter 49: the arguments at the mean phase, then the periodic terms.
  const double Mp = Norm360(delaunayArguments(3) + 13.065 * x) * kDeg;
  // The arguments are carried from the radix instant by daily rates: with x = 10 days, M gains
  // 9.856 degrees and M' 130.65. Reduction comes before the change to radians because Norm360
  // works in degrees.
  const double M = Norm360(delaunayArguments(4) + 0.9856 * x) * kDeg;
  const double F = Norm360(delaunayArguments(2) + 13.229 * x) * kDeg;
  const double Om = Norm360(chartConstants(kMeanNodeLongitude) - 0.053 * x) * kDeg;
  moonAnomaly = Mp;
  sunAnomaly = M;
  moonLatitudeArgument = F;
  nodeAngle = Om;
  const double arguments[16] = {Mp,          M,       2 * Mp,      2 * F,   Mp - M,      Mp + M,
                                2 * M,       Mp - 2 * F, Mp + 2 * F, 2 * Mp + M, 3 * Mp,  M + 2 * F,
                                M - 2 * F,   2 * Mp - M, Om,          Mp + 2 * M};
  // Powers of E of the terms that hold the Sun's anomaly.
  const int powers[16] = {0, 1, 0, 0, 1, 1, 2, 0, 0, 1, 0, 1, 1, 1, 0, 0};
  // Row 6 of the shared table is scratch space for the sines and is overwritten by each phase; the
  // rows chosen below hold the coefficients. The order of arguments and powers must match the
  // columns of those rows.
  for (int k = 1; k <= 16; ++k)
    phaseCorrectionTerms(6, k) = std::sin(arguments[k - 1]) * std::pow(E, powers[k - 1]);
  const int row = phase == 0 ? 1 : (phase == 2 ? 2 : 3);
  y = x;
  for (int k = 1; k <= 16; ++k) y += phaseCorrectionTerms(row, k) * phaseCorrectionTerms(6, k);
  // Both quarters share coefficient row 3 and differ by W, which delays the first quarter and
  // advances the last.
  if (phase == 1 || phase == 3) {
    const double W = 0.00306 - 0.00038 * E * std::cos(M) + 0.00026 * std::cos(Mp);
    y += phase == 1 ? W : -W;
  }
}

std::string EclipseText(int phase) {
  double gamma, u;
  EclipseQuantities(4, gamma, u);
  const double g = std::fabs(gamma);
  if (phase == 0) {
    // Meeus (1998) chapter 54: central when |gamma| < 0.9972, total for u < 0, annular for
    // u > 0.0047, and between them annular or, when u < 0.00464 sqrt(1 - gamma^2), hybrid
    // (annular-total); non-central total or annular while |gamma| < 0.9972 + |u|, partial beyond.
    if (g > 1.5433 + u) return "";
    // The sign of u settles total or annular first; the tests below only refine it. With gamma 0.5
    // and u 0.003 the hybrid limit is 0.00464 * sqrt(0.75) = 0.0040, so the text becomes "
    // Hybrid".
    std::string text = u < 0 ? " Total" : " Anular";
    if (g <= 0.9972) {
      if (u >= 0 && u <= 0.0047 && u < 0.00464 * std::sqrt(1 - g * g)) text = " Hybrid";
      return text;
    }
    if (g < 0.9972 + std::fabs(u))
      text += " n.c.";
    else
      text = " Partial";
    // Non-central and partial eclipses carry a magnitude: gamma 1.2 and u 0.01 give 0.3533 /
    // 0.5661, printed as " Partial 0.62".
    return text + " " + Field((1.5433 + u - g) / (0.5461 + 2 * u), 4, 2);
  }
  const double penumbral = (1.571 + u - g) / 0.545;
  if (penumbral < 0) return "";
  const double umbral = (1.0157 - u - g) / 0.545;
  if (umbral < 0) return " Penumbral " + Field(penumbral, 5, 3);
  const bool total = umbral >= 1;
  // The total radius is the partial one less 0.545, matching umbral >= 1. The root is then
  // negative only by rounding at the limit, which the max absorbs. With gamma 0.3, u 0 and cos M'
  // 0, the result is " Total 1.31 39m".
  const double radius = total ? 0.4707 : 1.0157;
  const double semi = 60 / (0.5458 + 0.04 * std::cos(moonAnomaly)) *
                      std::sqrt(std::max(0.0, (radius - u) * (radius - u) - gamma * gamma));
  return std::string(total ? " Total" : " Partial") + " " + Field(umbral, 4, 2) + " " +
         std::to_string(static_cast<long>(std::trunc(semi))) + "m";
}

void EclipseType(int phase) {
  const std::string text = EclipseText(phase);
  if (!text.empty()) PrintAt(text, 60);
}

// The mean longitude and the anomaly are moved linearly from the radix instant, which suits the
// short span of the listing and avoids computing a chart for each row. kLightTime is subtracted as
// an angle, for aberration.
double PhaseSunLongitude(double t) {
  const double mean = chartConstants(kSunMeanLongitude) + t * sunLongitudeRate;
  const double anomaly = Norm360(delaunayArguments(4) + t * sunMeanMotion);
  return Norm360(mean + EquationOfCentre(2, anomaly, 1) - kLightTime);
}

void PrintLunationRow(const std::string& text, int phase, double t) {
  PrintAt(text, 13);
  double tp = 0;
  // t is a local copy and tp receives the true time. The longitude and age below use tp, so the
  // row shows the corrected phase.
  EclipseQuantities(phase, t, tp);
  std::int32_t sign;
  std::string longText, compact;
  // The Moon's longitude follows from the Sun's, as the phase fixes their distance: a full moon
  // with the Sun at 350 degrees gives 530, reduced to 170.
  FormatZodiac(0, Norm360(phase * 90 + PhaseSunLongitude(tp)), 29, sign, longText, compact);
  // The absolute value gives lunations before birth a positive age too, so their calendar year
  // also falls after the birth year.
  const double age = ApplySiderealRate(std::fabs(tp));
  std::string s;
  FormatFixed(age, 3, 1, 39, s);
  PrintAt(" years", 45);
  const double year = DayNumberToDecimalYear(radixDayNumber) + age;
  FormatFixed(year, 5, 1, 52, s);
  // Eclipses need the Moon near a node: 0.36 admits about 21 degrees on either side. The latitude
  // argument is the one just stored for this row.
  if ((phase == 0 || phase == 2) && std::fabs(std::sin(moonLatitudeArgument)) <= 0.36) EclipseType(phase);
  NewLines(1);
}

void ListLunations() {
  RecomputeRadix();
  const double P = SynodicMonth(), X = ElongationRate(), q = P / 4;
  PrintPageHeader("  LUNATIONS");
  PrintAt("PROGRESSED LUNATIONS", 27);
  NewLines(2);
  const double D = delaunayArguments(1);
  for (int k = -3; k <= 6; ++k) {
    if (k >= 1 && k <= 4) NewLines(1);
    // D / X is the time since the mean new moon that k = 0 stands for: an elongation of 90 degrees
    // puts it 7.38 days before birth. Only months 1 to 3 get their quarters and full moon, and
    // blank lines set them apart.
    const double t = k * P - D / X;
    PrintLunationRow("New Moon " + IntText(k, 2), 0, t);
    if (k >= 1 && k <= 3) {
      PrintLunationRow("First Quarter", 1, t + q);
      PrintLunationRow("Full Moon", 2, t + 2 * q);
      PrintLunationRow("Last Quarter", 3, t + 3 * q);
    }
  }
  EndListing();
  ClearWorkAngles();
}

}  // namespace tavix
