/*
 * Turns the current instant's time into nutation, obliquity and precession, then rotates
 * directions and orbital elements between equinoxes and between ecliptic and equator. Results pass
 * through shared engine state: ComputeNutation writes the nutation angles, BuildObliquities adds
 * them to the mean obliquity, and BuildEpochMatrices turns the angles into matrices for the vector
 * helpers. That order matters, since a later step takes whatever the earlier one left, even from
 * another instant. The galactic and fixed-direction functions read the same matrices, so they hold
 * for the instant last built. PrecessionBetweenEpochs and BuildEpochMatrices write the same three
 * precession angles, which therefore belong to whichever ran last.
 */
#include "engine/frames.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/angles.h"
#include "engine/constants.h"
#include "engine/mean_arguments.h"
#include "engine/series_cache.h"
#include "engine/series_sums.h"
#include "engine/state.h"
#include "engine/vector_math.h"
#include "tables/tables.h"

namespace tavix {

namespace {

// Radians in one milliarcsecond, the unit of the polynomial coefficients in BuildObliquities and
// BuildEpochMatrices.
constexpr double kMas = kDeg / 3600.0 / 1000.0;

// Takes the elements row by row; MatrixTimesVector sums along a row, so a row of arguments gives
// one component of the rotated vector.
void SetRotationMatrix(Matrix3& m, double r11, double r12, double r13, double r21, double r22,
                       double r23, double r31, double r32, double r33) {
  m(1, 1) = r11; m(1, 2) = r12; m(1, 3) = r13;
  m(2, 1) = r21; m(2, 2) = r22; m(2, 3) = r23;
  m(3, 1) = r31; m(3, 2) = r32; m(3, 3) = r33;
}

// Apparent ecliptic place of a fixed direction given by a J2000 right ascension and declination.
void ApparentEclipticOfDirection(Vector3& v, double& lon, double& lat) {
  // From the J2000 equator to the mean equator of date; nutation is left out here and enters as a
  // shift of longitude at the end.
  ApplyFrameMatrix(8, 2, v);
  // The shift is sized for a vector of length 1, which the callers pass: a longer one would be
  // deflected by too small an angle. It is taken in equatorial axes, so it has to precede the turn
  // to the ecliptic.
  for (int c = 1; c <= 3; ++c) v(c) -= kLightTime * orbitVectorTable(3, c);
  // Row 2 is the mean obliquity of date, matching a vector that has been precessed but not
  // nutated; the minus sign turns equator to ecliptic.
  RotateByObliquity(-2, v);
  double r;
  VectorToPolar(v, lon, lat, r);
  // Nutation in longitude moves the equinox along the ecliptic, so the latitude needs no
  // correction.
  lon += chartConstants(kNutationInLongitude);
}

}  // namespace

namespace {

// Taken from the table's own bound, so the column arrays below grow or shrink with it.
constexpr int kNutationTerms = decltype(nutationTerms)::upper1;

// The terms the short series keeps: 0.005" (50000 units of 1e-7") or more in either sum.
constexpr int kShortNutationSize = 50000;
// Columns 6 and 8 are the longitude's sine and cosine amplitudes, 9 and 11 the obliquity's.
// Amplitudes of 30000 and 25000 add to 55000 and keep the term. The parts growing with T (columns
// 7 and 10) do not count, so the choice of terms is the same at all times.
bool ShortNutationTerm(int i) {
  return std::abs(nutationTerms(i, 6)) + std::abs(nutationTerms(i, 8)) >= kShortNutationSize ||
         std::abs(nutationTerms(i, 9)) + std::abs(nutationTerms(i, 11)) >= kShortNutationSize;
}

// The terms by column (all of them, or those the short series keeps), made again when the
// tables are loaded again.
struct NutationColumns {
  bool made = false;
  std::uint32_t version = 0;
  int n = 0;
  double multiplier[5][kNutationTerms] = {};
  double amplitude[6][kNutationTerms] = {};

  // The check does not look at `all`, so one object must always be made with the same flag:
  // allNutation with true, shortNutation with false. Otherwise it would go on serving the other
  // selection of terms.
  void Make(bool all) {
    if (made && version == seriesTablesVersion) return;
    n = 0;
    for (int i = 1; i <= kNutationTerms; ++i) {
      if (!all && !ShortNutationTerm(i)) continue;
      // Table rows and columns count from 1, the arrays from 0; n advances only for kept terms, so
      // the columns have no gaps.
      for (int j = 0; j < 5; ++j) multiplier[j][n] = nutationTerms(i, j + 1);
      for (int j = 0; j < 6; ++j) amplitude[j][n] = nutationTerms(i, j + 6);
      ++n;
    }
    version = seriesTablesVersion;
    made = true;
  }
};
NutationColumns allNutation, shortNutation;

// Nutation in longitude and obliquity (degrees) at T from the arguments l, l', F, D and the mean
// node (degrees), by the terms of the table (`all` false: the largest only). With `argRates` (the
// arguments' rates, degrees per century) also the sums' rates (degrees per century) into `rates`
// and a bound of their second derivatives (degrees per century squared) into `curvature`.
void NutationSums(double T, const double args[5], double& dpsiOut, double& depsOut, bool all = true,
                  const double* argRates = nullptr, double* rates = nullptr,
                  double* curvature = nullptr) {
  // Pairs the flag with its own object, as Make requires.
  NutationColumns& c = all ? allNutation : shortNutation;
  c.Make(all);
  const int n = c.n;
  // The arguments of all the terms first, then their sines and cosines several at a time.
  double arg[kNutationTerms] = {}, sine[kNutationTerms], cosine[kNutationTerms];
  for (int k = 0; k < n; ++k)
    arg[k] = (c.multiplier[0][k] * args[0] + c.multiplier[1][k] * args[1] + c.multiplier[2][k] * args[2] +
              c.multiplier[3][k] * args[3] + c.multiplier[4][k] * args[4]) *
             kDeg;
  SinCosArray(arg, n, sine, cosine);
  double dpsi = 0, deps = 0;
  for (int k = 0; k < n; ++k) {
    // The longitude's main part goes with the sine and the obliquity's with the cosine; the small
    // out-of-phase parts have constant amplitudes.
    dpsi += (c.amplitude[0][k] + c.amplitude[1][k] * T) * sine[k] + c.amplitude[2][k] * cosine[k];
    deps += (c.amplitude[3][k] + c.amplitude[4][k] * T) * cosine[k] + c.amplitude[5][k] * sine[k];
  }
  constexpr double kUnit = 1e-7 / 3600.0;  // the amplitudes' 1e-7" in degrees
  dpsiOut = dpsi * kUnit;
  depsOut = deps * kUnit;
  if (argRates == nullptr) return;
  double rpsi = 0, reps = 0, bound = 0;
  for (int k = 0; k < n; ++k) {
    // The argument's rate must be in radians per century for the derivative of sine and cosine to
    // hold; the sums then come out in the amplitudes' unit per century.
    const double w = (c.multiplier[0][k] * argRates[0] + c.multiplier[1][k] * argRates[1] +
                      c.multiplier[2][k] * argRates[2] + c.multiplier[3][k] * argRates[3] +
                      c.multiplier[4][k] * argRates[4]) *
                     kDeg;
    const double psi = c.amplitude[0][k] + c.amplitude[1][k] * T,
                 eps = c.amplitude[3][k] + c.amplitude[4][k] * T;
    // Product rule: (a + bT) sin x + c cos x has the derivative b sin x + w ((a + bT) cos x - c
    // sin x). The obliquity below is the same with sine and cosine exchanged, which moves the
    // minus sign to the main amplitude.
    rpsi += c.amplitude[1][k] * sine[k] + w * (psi * cosine[k] - c.amplitude[2][k] * sine[k]);
    reps += c.amplitude[4][k] * cosine[k] + w * (c.amplitude[5][k] * cosine[k] - eps * sine[k]);
    // (A sin + B cos)'' with A linear in T and the rate w held: A' 2 w and (|A| + |B|) w^2 at most;
    // the arguments' accelerations (below 0.1 degree per century squared) add less than 1e-9 of
    // that, within the margin.
    const double size = std::max(std::fabs(psi) + std::fabs(c.amplitude[2][k]),
                                 std::fabs(eps) + std::fabs(c.amplitude[5][k]));
    const double slope = std::max(std::fabs(c.amplitude[1][k]), std::fabs(c.amplitude[4][k]));
    // The larger of the two quantities' amplitudes and slopes is taken for each term, so one bound
    // serves both longitude and obliquity.
    bound += size * w * w + 2 * slope * std::fabs(w);
  }
  rates[0] = rpsi * kUnit;
  rates[1] = reps * kUnit;
  *curvature = 1.001 * bound * kUnit;
}

// The nutation summed last under a pass's expansions (LocalSeriesJets `owner`), with its rates: the
// instants of a root's refinement near it take it carried by the rates, within kNutationCarryError
// degree (3e-11, 1e-7") of the sums: the curvature bound times half the square of the step.
constexpr double kNutationCarryError = 1e-7 / 3600.0;
// Values are in degrees, rates in degrees per century, T0 and radius in centuries. The starting
// radius of -1 matches no instant, and owner 0 is no expansion, so an unfilled jet is not used.
struct NutationJet {
  std::uint64_t owner = 0;
  std::uint32_t version = 0;
  double T0 = 0, radius = -1;
  double value[2] = {}, rate[2] = {};
};
NutationJet nutationJet;

// Nutation at T with its own arguments, for the fits of its segments.
void FullNutation(double T, double* values) {
  // The segment fit chooses its own instants, so the arguments are computed for the T given and
  // not taken from the engine's tables, which hold the current instant's.
  double args[5];
  NutationArguments(T, args);
  NutationSums(T, args, values[0], values[1]);
}

}  // namespace

// Tries the cheapest source first: zeros under siderealFlag, the last jet carried by its rates, a
// fitted segment, and then the sums themselves. The sums need julianCenturies, the Delaunay
// arguments and the mean node already set for the instant. An `expansion` of 0 means that no jet
// is read or stored.
void ComputeNutation(const InstantProfile& profile, std::uint64_t expansion) {
  // With both angles 0 the true obliquity equals the mean one, and BuildEpochMatrices makes the
  // nutation matrix the identity apart from rounding.
  if (siderealFlag) {
    chartConstants(kNutationInLongitude) = 0;
    chartConstants(kNutationInObliquity) = 0;
    return;
  }
  const double T = julianCenturies;
  double values[2];
  // The short series is summed at once: cheaper than finding a segment, and its instants count
  // towards no segment's fit.
  const bool all = !profile.shortNutation;
  const bool expanded = all && expansion != 0;
  const NutationJet& jet = nutationJet;
  // The jet must come from the same pass and the same loaded tables, and the instant must lie
  // within the radius on either side of T0.
  if (expanded && jet.owner == expansion && jet.version == seriesTablesVersion &&
      std::fabs(T - jet.T0) <= jet.radius) {
    const double h = T - jet.T0;
    chartConstants(kNutationInLongitude) = jet.value[0] + jet.rate[0] * h;
    chartConstants(kNutationInObliquity) = jet.value[1] + jet.rate[1] * h;
    return;
  }
  // Short series skip the segments through the first test. A false return means no segment served
  // the instant, and the sums are made here; a segment's result leaves the jet as it was.
  if (!all || !TimeQuantityFromSegments(profile.reuse, kNutation, T, &FullNutation, 2, values)) {
    // Reorders the arguments into the table's l, l', F, D, node; a changed order would pair the
    // multipliers with the wrong angles without any error.
    const double args[5] = {delaunayArguments(3), delaunayArguments(4), delaunayArguments(2),
                            delaunayArguments(1), chartConstants(kMeanNodeLongitude)};
    if (expanded) {
      double argRates[5];
      NutationArgumentRates(T, argRates);
      double curvature = 0;
      NutationSums(T, args, values[0], values[1], true, argRates, nutationJet.rate, &curvature);
      nutationJet.owner = expansion;
      nutationJet.version = seriesTablesVersion;
      nutationJet.T0 = T;
      nutationJet.value[0] = values[0];
      nutationJet.value[1] = values[1];
      // Solves curvature * h * h / 2 = kNutationCarryError for h. A curvature of 2 degrees per
      // century squared gives about 5.3e-6 century, or 0.19 day. A curvature of 0 leaves a radius
      // of 0, which admits T0 alone.
      nutationJet.radius = curvature > 0 ? std::sqrt(2 * kNutationCarryError / curvature) : 0;
    } else {
      NutationSums(T, args, values[0], values[1], all);
    }
  }
  chartConstants(kNutationInLongitude) = values[0];
  chartConstants(kNutationInObliquity) = values[1];
}

// Bounds what the short series leaves out, in degrees: sine and cosine are at most 1 in size, so
// the dropped terms cannot add up to more than the sum of their absolute amplitudes at T. It uses
// the same test as the series itself, so the two always split the table alike.
void ShortNutationError(double T, double& dpsi, double& deps) {
  dpsi = deps = 0;
  for (int i = 1; i <= kNutationTerms; ++i) {
    if (ShortNutationTerm(i)) continue;
    dpsi += std::fabs(nutationTerms(i, 6) + nutationTerms(i, 7) * T) + std::abs(nutationTerms(i, 8));
    deps += std::fabs(nutationTerms(i, 9) + nutationTerms(i, 10) * T) + std::abs(nutationTerms(i, 11));
  }
  dpsi *= 1e-7 / 3600.0;
  deps *= 1e-7 / 3600.0;
}

// Fills three rows of sine and cosine: 3 for J2000, 2 for the mean obliquity of date, 1 for the
// true one. ComputeNutation has to run first for the same instant, because row 1 includes its
// obliquity term.
void BuildObliquities() {
  const double T = julianCenturies;
  // Radians, about 23.4393 degrees.
  const double eps0 = 0.4090926006005829;
  static const double sinEps0 = std::sin(eps0), cosEps0 = std::cos(eps0);
  obliquityTable(3, 1) = sinEps0;
  obliquityTable(3, 2) = cosEps0;
  // The polynomial starts at -46.84" per century, so at T = 1 the mean obliquity is about 0.013
  // degree smaller than at J2000.
  const double epsA = eps0 + T * (-46836.769 + T * (-0.1831 + T * (2.0034 + T * (-0.000576 +
                                T * -0.0000434)))) * kMas;
  const double sA = std::sin(epsA), cA = std::cos(epsA);
  obliquityTable(2, 1) = sA;
  obliquityTable(2, 2) = cA;
  const double eps = epsA + chartConstants(kNutationInObliquity) * kDeg;
  const double se = std::sin(eps), ce = std::cos(eps);
  chartConstants(kSinObliquity) = se;
  chartConstants(kCosObliquity) = ce;
  obliquityTable(1, 1) = chartConstants(kSinObliquity);
  obliquityTable(1, 2) = chartConstants(kCosObliquity);
  // Stored in degrees, unlike the radians used in the working above.
  chartConstants(kTrueObliquity) = eps / kDeg;
}

// The obliquities come first because the nutation matrix is built from the sines and cosines of
// both the mean and the true one.
void BuildEpochMatrices() {
  BuildObliquities();
  const double T = julianCenturies;
  const double sA = obliquityTable(2, 1), cA = obliquityTable(2, 2);
  const double se = chartConstants(kSinObliquity), ce = chartConstants(kCosObliquity);

  // General precession from J2000; at T = 1 it comes to about 5029.9", or 1.397 degrees.
  const double pA = T * (5028796.195 + T * (1105.4348 + T * (0.07964 + T * (-0.023857 +
                         T * -0.0000383)))) * kMas;
  const double piA = T * (46998.973 + T * (-33.4926 + T * (-0.12559 + T * (0.000113 +
                          T * -0.0000022)))) * kMas;
  const double PiA = (629546793.6 + T * (-867957.58 + T * (157.992 + T * (-0.5371 +
                      T * (-0.04797 + T * 0.000072))))) * kMas;
  precessionLongitude = pA;
  precessionInclination = piA;
  precessionNodeLongitude = PiA;

  {
    // Turns by PiA to the node of the two ecliptics, tilts by piA, and turns back by PiA + pA. At
    // T = 0 the tilt is 0 and the turns cancel, leaving the identity.
    const double a = -(PiA + pA), b = piA, c = PiA;
    const double sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b);
    const double sc = std::sin(c), cc = std::cos(c);
    SetRotationMatrix(eclipticPrecessionMatrix,
                      ca * cc - cb * sc * sa, cb * cc * sa + ca * sc, sa * sb,
                      -sa * cc - cb * sc * ca, cb * cc * ca - sa * sc, ca * sb,
                      sb * sc, -sb * cc, cb);
  }
  {
    const double theta = T * (2004191.903 + T * (-429.4934 + T * (-41.82264 + T * (-0.007089 +
                              T * -0.0001274)))) * kMas;
    // The constant 2650.545 here and its negative in z cancel at T = 0, where theta is 0 too, so
    // the matrix starts as the identity.
    const double zeta = (2650.545 + T * (2306083.227 + T * (298.8499 + T * (18.01828 +
                         T * (-0.005971 + T * -0.0003173))))) * kMas;
    const double z = (-2650.545 + T * (2306077.181 + T * (1092.7348 + T * (18.26837 +
                      T * (-0.028596 + T * -0.0002904))))) * kMas;
    // Mind the letters: sz and cz belong to zeta, sZ and cZ to z.
    const double st = std::sin(theta), ct = std::cos(theta), sz = std::sin(zeta);
    const double cz = std::cos(zeta), sZ = std::sin(z), cZ = std::cos(z);
    SetRotationMatrix(equatorialPrecessionMatrix,
                      cz * cZ * ct - sz * sZ, -cz * sZ - sz * cZ * ct, -cZ * st,
                      cz * sZ * ct + sz * cZ, cz * cZ - sz * sZ * ct, -sZ * st,
                      cz * st, -sz * st, ct);
  }
  {
    // Goes from the mean to the true equator of date: to the ecliptic by the mean obliquity, along
    // it by dpsi, and back by the true obliquity. The transpose therefore removes nutation.
    const double dpsi = chartConstants(kNutationInLongitude) * kDeg;
    const double sp = std::sin(dpsi), cp = std::cos(dpsi);
    SetRotationMatrix(nutationMatrix,
                      cp, -sp * cA, -sp * sA,
                      ce * sp, se * sA + cp * cA * ce, cp * sA * ce - se * cA,
                      se * sp, cp * cA * se - ce * sA, ce * cA + cp * sA * se);
  }
}

// Leaves the three precession angles in radians and the rate in degrees per century in shared
// state, and returns the general precession in degrees. Either day may be the later; a backward
// span gives a negative t.
double PrecessionBetweenEpochs(double fromDay, double toDay) {
  // The same epochs come several times an instant (the Sun's and each body's elements): the last
  // call's results serve them.
  static struct {
    bool valid = false;
    double from, to, longitude, inclination, node, rate, general;
  } last;
  // The days are compared exactly, as only a repeat of the same pair may reuse the results. The
  // shared angles are written again because BuildEpochMatrices may have replaced them since.
  if (last.valid && last.from == fromDay && last.to == toDay) {
    precessionLongitude = last.longitude;
    precessionInclination = last.inclination;
    precessionNodeLongitude = last.node;
    chartConstants(kGeneralPrecessionRate) = last.rate;
    return last.general;
  }
  // Both times are in thousands of years, not the centuries used elsewhere: T places the starting
  // epoch from J2000, t is the span to the target.
  const double T = (fromDay - kJ2000) / 365250.0;
  const double t = (toDay - fromDay) / 365250.0;
  const double T2 = T * T, T3 = T2 * T, T4 = T3 * T, T5 = T4 * T;
  const double c1 = 502882000 + 2224045 * T + 2095 * T2 - 9408 * T3 - 90 * T4 + 10 * T5;
  const double c2 = 1112022 + 2095 * T - 14111 * T2 - 180 * T3 + 26 * T4;
  const double c3 = 773 - 9410 * T - 180 * T2 + 35 * T3;
  const double c4 = -2353 - 90 * T + 26 * T2;
  const double c5 = -18 + 10 * T;
  // In units of 1e-4". From J2000 over a century (T = 0, t = 0.1) the sum is about 50299321, or
  // 5029.93", which agrees with BuildEpochMatrices at T = 1.
  const double pA = t * (c1 + t * (c2 + t * (c3 + t * (c4 + t * (c5 + t * 2)))));
  const double d1 = 4699729 - 67011 * T + 448 * T2 - 19 * T3 - T4;
  const double d2 = -33505 + 448 * T - 28 * T2 - 2 * T3 + T4;
  const double d3 = -1237 - 4 * T - 2 * T2 + T3;
  const double d4 = 3 - T + T2;
  const double piA = t * (d1 + t * (d2 + t * (d3 + t * d4)));
  const double e1 = -86792700 - 158510 * T - 1130 * T2 - 4480 * T3 - 190 * T4;
  const double e2 = 153420 - 190 * T - 4320 * T2 - 230 * T3;
  const double e3 = 50 - 2080 * T - 150 * T2;
  const double e4 = -370 - 50 * T;
  // The node moves 32929.659" per millennium of T: the angles from any epoch compose with
  // those from J2000.
  const double PiA = 6295434330 + 329296590 * T + 953520 * T2 - 50 * T3 - 4590 * T4 - 100 * T5 +
                     t * (e1 + t * (e2 + t * (e3 + t * (e4 + t * -10))));
  const double toRad = kDeg / 3600.0 / 10000.0;
  precessionLongitude = pA * toRad;
  precessionInclination = piA * toRad;
  precessionNodeLongitude = PiA * toRad;
  // c1 is the rate at the starting epoch per thousand years; the division by 10 makes it per
  // century, about 1.3969 degrees at J2000.
  chartConstants(kGeneralPrecessionRate) = c1 / 10.0 / 10000.0 / 3600.0;
  last = {true,
          fromDay,
          toDay,
          precessionLongitude,
          precessionInclination,
          precessionNodeLongitude,
          chartConstants(kGeneralPrecessionRate),
          pA / 10000.0 / 3600.0};
  return last.general;
}

// Changes ra and dec (degrees) in place. The target day comes first, the reverse of
// PrecessionBetweenEpochs, so swapped arguments would compile and precess the wrong way.
// Coefficients are in arcseconds, times in centuries.
void PrecessEquatorial(double toDay, double fromDay, double& ra, double& dec) {
  const double T = (fromDay - kJ2000) / 36525.0;
  const double t = (toDay - fromDay) / 36525.0;
  const double T2 = T * T, T3 = T2 * T, T4 = T3 * T, T5 = T4 * T;
  const double theta =
      (2004.191903 - 0.8585868 * T - 0.0002090122 * T2 + 0.000036574 * T3 + 7e-9 * T4 -
       3e-9 * T5) * t +
      (-0.4294934 - 0.000208904 * T + 0.000054861 * T2 + 1.4e-8 * T3 - 7e-9 * T4) * t * t +
      (-0.04182264 + 0.000004109 * T + 2.5e-8 * T2 - 7e-9 * T3) * t * t * t +
      (-0.000007089 + 1.8e-8 * T - 5e-9 * T2) * t * t * t * t + (-1.274e-7 - 1e-9 * T) * std::pow(t, 5);
  const double zeta =
      (2.650545 + 0.006046 * T - 0.001077588 * T2 - 4.8e-7 * T3 - 8e-8 * T4 - 1.73e-7 * T5) +
      (2306.083227 + 1.390507543 * T - 1.6e-6 * T2 - 0.00060085 * T3 - 5.24e-7 * T4 +
       1e-8 * T5) * t +
      (0.2988499 - 0.000251106 * T - 0.000039216 * T2 - 6.65e-7 * T3 + 1.5e-8 * T4) * t * t +
      (0.01801828 - 0.000013779 * T - 4.83e-7 * T2 + 1.2e-8 * T3) * t * t * t +
      (-0.000005971 - 1.96e-7 * T + 7e-9 * T2) * t * t * t * t + (-3.173e-7 + 1.6e-9 * T) * std::pow(t, 5);
  const double z =
      (-2.650545 - 0.006046 * T + 0.001077588 * T2 + 4.8e-7 * T3 + 8e-8 * T4 + 1.73e-7 * T5) +
      (2306.077181 + 1.392661857 * T + 3.94e-7 * T2 - 0.000059762 * T3 + 3.41e-7 * T4 +
       8e-9 * T5) * t +
      (1.0927348 + 0.000249805 * T - 0.000140555 * T2 + 2.98e-7 * T3 - 8.1e-8 * T4) * t * t +
      (0.01826837 - 0.000115279 * T + 9.6e-8 * T2 - 3e-9 * T3) * t * t * t +
      (-0.000028596 - 7e-9 * T + 1e-9 * T2) * t * t * t * t + (-2.49e-7 + 1e-9 * T) * std::pow(t, 5);
  const double arc = kDeg / 3600.0;
  const double a = ra * kDeg + zeta * arc, d = dec * kDeg;
  const double th = theta * arc;
  // A, B and C are the components of the unit vector after the turn by zeta and the tilt by theta;
  // z is then added to the right ascension directly.
  const double A = std::cos(d) * std::sin(a);
  const double B = std::cos(th) * std::cos(d) * std::cos(a) - std::sin(th) * std::sin(d);
  const double C = std::sin(th) * std::cos(d) * std::cos(a) + std::cos(th) * std::sin(d);
  ra = Norm360((Atan2Pos(A, B) + z * arc) / kDeg);
  // Rounding can push C just past 1 near a pole, where asin would give NaN.
  dec = std::asin(std::clamp(C, -1.0, 1.0)) / kDeg;
  // For the radix day under precessedFlag, the rotation of the current nutationMatrix is undone
  // and the radix one applied in its place. The day must equal radixDayNumber exactly.
  if (toDay == radixDayNumber && precessedFlag) {
    Vector3 v;
    PolarToVector(ra, dec, 1.0, v);
    TransposeTimesVector(v, nutationMatrix);
    MatrixTimesVector(v, radixNutationMatrix);
    double r;
    VectorToPolar(v, ra, dec, r);
  }
}

// Code 8 takes the elements from J2000 to the date, any other code from the date to J2000. The
// shared elements, in radians, are replaced in place, so a second call would precess them again.
void ReferElementsToEquinox(int code) {
  if (code == 8)
    PrecessionBetweenEpochs(kJ2000, dayNumber);
  else
    PrecessionBetweenEpochs(dayNumber, kJ2000);
  const double eta = precessionInclination, P = precessionNodeLongitude, p = precessionLongitude;
  const double i = oscInclination, Om = oscNode, w = oscPerihelionLongitude, L = oscMeanLongitude;
  // The node counted from the line where the two ecliptics cross, the axis of the tilt by eta.
  const double u = Om - P;
  // The Sun's and each body's elements take the same precession at an instant.
  static double lastEta = 0, se = 0, ce = 1;
  // The starting values 0, 0 and 1 are already the sine and cosine of an angle of 0, so the first
  // call is right even when eta is 0.
  if (eta != lastEta) {
    se = std::sin(eta);
    ce = std::cos(eta);
    lastEta = eta;
  }
  const double si = std::sin(i), ci = std::cos(i);
  const double su = std::sin(u), cu = std::cos(u);
  // Without tilt (eta = 0) and with an inclination above 0, the arctangent gives back u, so the
  // new node is Om + p: a plain shift by the general precession.
  const double Om2 = Norm2Pi(std::atan2(si * su, ce * si * cu - se * ci) + P + p);
  const double dw = std::atan2(-se * su, si * ce - ci * se * cu);
  // dw is the change in the perihelion's angle from the node, as the tilt moves the node along the
  // orbit; w - Om is that angle before.
  const double w2 = Norm2Pi(dw + (w - Om) + Om2);
  // Clamped so that an orbit near 180 degrees keeps its retrograde inclination.
  const double ci2 = std::clamp(si * se * cu + ci * ce, -1.0, 1.0);
  oscInclination = std::acos(ci2);
  oscNode = Om2;
  // Mean longitude and perihelion change by the same amount, so the mean anomaly L - w is kept.
  oscMeanLongitude = Norm2Pi(L + w2 - w);
  oscPerihelionLongitude = w2;
}

// Set 1 works in ecliptic axes, set 2 in equatorial ones; an unlisted set or code leaves v
// unchanged without any sign of it. Codes 8 and 6 go from J2000 to the date, 4 and 2 back; 3
// applies the fixed matrix and 7 undoes it. A rotation's transpose is its inverse, so no inverse
// matrices are stored.
void ApplyFrameMatrix(int code, int set, Vector3& v) {
  if (set != 1 && set != 2) return;
  const Matrix3& precession = set == 1 ? eclipticPrecessionMatrix : equatorialPrecessionMatrix;
  const Matrix3& fixed = set == 1 ? fixedEclipticMatrix : fixedEquatorMatrix;
  switch (code) {
    case 8: case 6: MatrixTimesVector(v, precession); break;
    case 4: case 2: TransposeTimesVector(v, precession); break;
    case 3: MatrixTimesVector(v, fixed); break;
    case 7: TransposeTimesVector(v, fixed); break;
    default: break;
  }
}

void MatrixTimesVector(Vector3& v, const Matrix3& m) {
  // The components are copied first because v is overwritten while the rows are summed.
  const double x = v(1), y = v(2), z = v(3);
  for (int r = 1; r <= 3; ++r) v(r) = m(r, 1) * x + m(r, 2) * y + m(r, 3) * z;
}

void TransposeTimesVector(Vector3& v, const Matrix3& m) {
  const double x = v(1), y = v(2), z = v(3);
  for (int r = 1; r <= 3; ++r) v(r) = m(1, r) * x + m(2, r) * y + m(3, r) * z;
}

// The size of n picks the row of obliquityTable (1 true, 2 mean, 3 J2000) and its sign the
// direction: positive from ecliptic to equator, negative back. n must be within 1..3 in size, as
// those are the rows BuildObliquities fills.
void RotateByObliquity(int n, Vector3& v) {
  const int row = n < 0 ? -n : n;
  const double s = obliquityTable(row, 1), c = obliquityTable(row, 2);
  const double y = v(2), z = v(3);
  if (n > 0) {
    v(2) = c * y - s * z;
    v(3) = s * y + c * z;
  } else {
    v(2) = c * y + s * z;
    v(3) = c * z - s * y;
  }
}

// Holds for a point on the ecliptic itself (latitude 0): at longitude 90 the result is the
// obliquity of the chosen row. The sign of n has no effect here.
double EclipticDeclination(double lon, int n) {
  const int row = n < 0 ? -n : n;
  return std::asin(std::sin(lon * kDeg) * obliquityTable(row, 1)) / kDeg;
}

// The same formula in groups of four, for the true obliquity (row 1) only. Six longitudes take two
// rounds, of four and of two; the unused places stay 0 and are not copied out.
void EclipticDeclinations(const double lon[], int n, double out[]) {
  for (int b = 0; b < n; b += 4) {
    const int m = n - b < 4 ? n - b : 4;
    double x[4] = {0, 0, 0, 0}, sine[4];
    for (int i = 0; i < m; ++i) x[i] = lon[b + i] * kDeg;
    SinFour(x, sine);
    for (int i = 0; i < m; ++i) x[i] = sine[i] * obliquityTable(1, 1);
    AsinFour(x, sine);
    for (int i = 0; i < m; ++i) out[b + i] = sine[i] / kDeg;
  }
}

// Has no constant term, so it is 0 at t = 0. With c1 = 2, c2 = 3, the rest 0 and t = 2 it gives 2
// * (2 + 2 * 3) = 16.
double PolynomialNoConstant(double c1, double c2, double c3, double c4, double c5, double c6,
                            double c7, double t) {
  return t * (c1 + t * (c2 + t * (c3 + t * (c4 + t * (c5 + t * (c6 + t * c7))))));
}

void GalacticCenterPosition(double& lon, double& lat) {
  Vector3 v;
  PolarToVector(266.41682625, -29.007796944444443, 1.0, v);
  ApparentEclipticOfDirection(v, lon, lat);
}

void GalacticNodePosition(double& lon, double& lat) {
  Vector3 v;
  PolarToVector(192.25, 27.4, 1.0, v);
  // This direction passes through the fixed matrix first, since ApparentEclipticOfDirection
  // expects a J2000 place; the two functions beside this one hand over theirs directly.
  ApplyFrameMatrix(3, 2, v);
  ApparentEclipticOfDirection(v, lon, lat);
}

void GreatAttractorPosition(double& lon, double& lat) {
  Vector3 v;
  PolarToVector(243.875, -60.9, 1.0, v);
  ApparentEclipticOfDirection(v, lon, lat);
}

// Expects the true place of the instant whose matrices are built, in degrees, and returns degrees.
void EquatorialToGalactic(double ra, double dec, double& l, double& b) {
  Vector3 v;
  PolarToVector(ra, dec, 1.0, v);
  // Nutation is removed before precession, the reverse of the order in which they are applied;
  // rotations do not commute, so the two steps cannot change places.
  TransposeTimesVector(v, nutationMatrix);
  ApplyFrameMatrix(4, 2, v);
  double alpha, delta, r;
  VectorToPolar(v, alpha, delta, r);
  // x is the right ascension counted from the galactic plane's crossing of the equator. There,
  // with declination 0, y1 is 0 and x1 is 1, so l is 32.932 and b is 0.
  const double x = (alpha - 282.859508) * kDeg, inc = 62.871664 * kDeg, d = delta * kDeg;
  const double y1 = std::cos(d) * std::sin(x) * std::cos(inc) + std::sin(d) * std::sin(inc);
  const double x1 = std::cos(d) * std::cos(x);
  l = Norm360(std::atan2(y1, x1) / kDeg + 32.932);
  b = std::asin(std::clamp(std::sin(d) * std::cos(inc) - std::cos(d) * std::sin(x) * std::sin(inc),
                           -1.0, 1.0)) / kDeg;
}

}  // namespace tavix
