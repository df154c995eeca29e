#include "chart/houses.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/arrays.h"
#include "engine/angles.h"
#include "engine/borrowed_global.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/orbit_series.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "output/formatting.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/state.h"
#include "engine/vector_math.h"

namespace tavix {

double placidusTanProduct;

namespace {

// Placidus iterates until two rounds differ by less than one second of arc.
constexpr double kPlacidusStep = 1.0 / 3600.0;
// The iteration contracts by at most 5/6 per round outside the polar circle and needs well
// under a hundred rounds; the bound only stops a value that cannot converge.
constexpr int kPlacidusRounds = 1000;
// A Midheaven at 270 degrees, up to the rounding of the reduction from right ascension.
constexpr double kQuarterTolerance = 1e-9;

// The cusp slot that PlacidusCusp and PlacidusCuspPolar write next.
int cuspLoopIndex = 2;

// Right ascension and ascensional difference of the ecliptic points that rise and set at a polar
// latitude, in four runs that cover the circle.
Array3<double, 4, 361, 2> placidusScanTable;

// Whether the polar Placidus scan made the counts of the last computation.
bool placidusScanCounted = false;

// The command and the house systems (bits by code) for which the polar alert was shown.
std::int32_t polarAlertCommand = -1;
std::uint32_t polarAlertSystems = 0;

// Degrees into 0..360 like Norm360 (a negative whole turn gives 360), by the exact remainder, so
// that sign boundaries and opposite points stay exact.
double Reduce360(double x) {
  // Where the remainder is x itself, x - 360 or x + 360 (x above -360, whose remainder is -0 and
  // gives 360), it is taken without the division.
  if (x >= 0 && x < 360.0) return x;
  if (x >= 360.0 && x < 720.0) return x - 360.0;
  if (x < 0 && x > -360.0) return x + 360.0;
  double r = std::fmod(x, 360.0);
  if (x < 0) r += 360.0;
  return r;
}

// Reduce360 of n values in place; v has room for n rounded up to even. Where all lie above -360
// and below 720, each takes x, x - 360 or x + 360 by masks, two at a time, instead of a branch:
// a chart's cusps fall on either side of 0 and 360 as the RAMC goes, and branches on them are
// mispredicted.
void Reduce360All(double v[], int n) {
#if defined(__SSE2__)
  if (n % 2) v[n] = 0;
  const __m128d low = _mm_set1_pd(-360.0), high = _mm_set1_pd(720.0), turn = _mm_set1_pd(360.0),
                back = _mm_set1_pd(-360.0), zero = _mm_setzero_pd();
  __m128d near = _mm_cmpeq_pd(zero, zero);
  for (int i = 0; i < n; i += 2) {
    const __m128d x = _mm_loadu_pd(v + i);
    near = _mm_and_pd(near, _mm_and_pd(_mm_cmpgt_pd(x, low), _mm_cmplt_pd(x, high)));
  }
  if (_mm_movemask_pd(near) == 3) {
    for (int i = 0; i < n; i += 2) {
      const __m128d x = _mm_loadu_pd(v + i);
      const __m128d t = _mm_or_pd(_mm_and_pd(_mm_cmpge_pd(x, turn), turn),
                                  _mm_andnot_pd(_mm_cmpge_pd(x, zero), back));
      _mm_storeu_pd(v + i, _mm_sub_pd(x, t));
    }
    return;
  }
#endif
  for (int i = 0; i < n; ++i) v[i] = Reduce360(v[i]);
}

double RaToLongitude(double ra) { return ReduceLongitude(2, ra, 1); }

double ArcSinDegrees(double x) {
  if (x > 1.0) x = 1.0;
  if (x < -1.0) x = -1.0;
  return std::asin(x) / kDeg;
}

bool NearlyEqual(double a, double b) { return std::fabs(a - b) < kQuarterTolerance; }

// True the first time in the running command that the selected system meets the polar
// ambiguity.
bool PolarAlertDue() {
  if (menuCommand != polarAlertCommand) {
    polarAlertCommand = menuCommand;
    polarAlertSystems = 0;
  }
  const int code = houseMenuCommand - kHouseSystemCommandBase;
  if (code < 1 || code > 15) return true;
  const std::uint32_t bit = std::uint32_t{1} << code;
  if (polarAlertSystems & bit) return false;
  polarAlertSystems |= bit;
  return true;
}

void CallSystem(int code) {
  switch (code) {
    case 1:
      PlacidusCusps();
      break;
    case 2:
      CampanusCusps();
      break;
    case 3:
      RegiomontanusCusps();
      break;
    case 4:
      AlchabitiusCusps();
      break;
    case 5:
      SvarogichCusps();
      break;
    case 6:
      ApcCusps();
      break;
    case 7:
      KochCusps();
      break;
    case 8:
      TopocentricCusps();
      break;
    case 9:
      PorphyryCusps();
      break;
    case 10:
      MorinCusps();
      break;
    case 11:
      MeridianCusps();
      break;
    case 12:
      HorizontalCusps();
      break;
    case 13:
      EqualHouseCusps();
      break;
    case 14:
      ZodiacalCusps();
      break;
    default:
      break;
  }
}

// The sine, cosine and tangent of the angles k = 0, 15, .., 165 degrees, by index k / 15.
struct StepTrig {
  double sine[12], cosine[12], tangent[12];
  StepTrig() {
    for (int i = 0; i < 12; ++i) {
      sine[i] = std::sin(15 * i * kDeg);
      cosine[i] = std::cos(15 * i * kDeg);
      tangent[i] = std::tan(15 * i * kDeg);
    }
  }
};
const StepTrig& StepAngles() {
  static const StepTrig trig;
  return trig;
}

// The house number of a cusp slot 1..12.
int HouseOfSlot(int slot) { return (slot + 8) % 12 + 1; }

}  // namespace

void ResetPolarAlert() {
  polarAlertCommand = -1;
  polarAlertSystems = 0;
}

namespace {

// The slots (at most 12) of cuspTable that lie more than 180 degrees after `start` turned by 180
// degrees, each decided alone; their distances from `start` and their turned values reduced
// together.
void TurnIntoHalfAfter(double start, const int slots[], int n) {
  double value[24];
  for (int i = 0; i < n; ++i) {
    value[i] = cuspTable(slots[i]) - start;
    value[n + i] = cuspTable(slots[i]) + 180;
  }
  Reduce360All(value, 2 * n);
  for (int i = 0; i < n; ++i)
    if (value[i] > 180) cuspTable(slots[i]) = value[n + i];
}

// The cusps of the selected system from the chart's RAMC or, for the Geodetic system, from the
// RAMC of the site's longitude, borrowed for the cusps alone.
void CastHouseCusps(bool geodetic) {
  const BorrowedGlobal chartRamc(ramc);
  if (geodetic) {
    ramc = Reduce360(-chartSite(kSiteLongitude));
    ComputeAngles();
    houseSystem = 1;
  } else {
    houseSystem = houseMenuCommand - kHouseSystemCommandBase;
  }
  cuspTable(kCuspX) = cuspTable(kMidheavenSlot);
  cuspTable(kCuspI) = cuspTable(kAscendantSlot);
  cuspSolutionCount.Fill(0);
  placidusScanCounted = false;

  if (polarAmbiguityFlag) {
    if (menuCommand == kTableOfHousesCommand) {
      SetColour(Rgb(0, 200, 200));
    } else if (houseMenuCommand == kKochCommand || houseMenuCommand == kPlacidusCommand || geodetic) {
      if (PolarAlertDue()) {
        lastAnswer = platform::MessageBox("POLAR AMBIGUITY!|The " + houseSystemNames(houseSystem) +
                                              " system cannot be used|or requires additional definition." +
                                              "|Tavix will use Alchabitius instead.| |",
                                          "Enter ", 1);
      }
      houseSystem = 4;
    } else if (PolarAlertDue()) {
      platform::MessageBox(
          "POLAR AMBIGUITY!|The Midheaven is below the horizon and the|houses should be inverted 180 "
          "degrees.| |",
          "Enter ", 1);
    }
  }

  for (int k = 17; k <= 22; ++k) cuspTable(k) = 0;
  cuspLoopIndex = 2;
  CallSystem(houseSystem);

  // Every cusp of the eastern half lies within 180 degrees after house X (slots 2..6 and
  // 17..22; slots 7..16 are left alone); with a Midheaven at 270, house I is 0.
  const bool quarter = NearlyEqual(cuspTable(kMidheavenSlot), 270);
  static constexpr int kEasternSlots[11] = {2, 3, 4, 5, 6, 17, 18, 19, 20, 21, 22};
  TurnIntoHalfAfter(cuspTable(kCuspX), kEasternSlots, 11);
  if (quarter) cuspTable(kCuspI) = 0;

  if (houseMenuCommand == kApcCommand) {
    static constexpr int kWesternSlots[5] = {8, 9, 10, 11, 12};
    TurnIntoHalfAfter(cuspTable(kCuspIV), kWesternSlots, 5);
    if (quarter) cuspTable(kCuspVII) = 180;
  } else {
    double opposite[12];
    for (int i = 0; i < 6; ++i) {
      opposite[i] = cuspTable(i + 1) + 180;
      opposite[i + 6] = cuspTable(i + 17) + 180;
    }
    Reduce360All(opposite, 12);
    for (int i = 0; i < 6; ++i) {
      cuspTable(i + 7) = opposite[i];
      cuspTable(i + 23) = opposite[i + 6];
    }
  }
}

}  // namespace

void ComputeHouseCusps() {
  const bool geodetic = houseMenuCommand == kGeodeticCommand;
  CastHouseCusps(geodetic);
  ComputeCuspOffsets();
  if (geodetic) {
    houseSystem = 15;
    ComputeAngles();
  }
}

namespace {

// The Placidus points of a chart outside the polar circle: the start right ascensions, their
// factors and slots, in the order the system computes them.
constexpr int kPlacidusPoints = 10;
constexpr double kPlacidusStarts[kPlacidusPoints] = {30, 60, 120, 150, 15, 45, 75, 105, 135, 165};
constexpr double kPlacidusFactors[kPlacidusPoints] = {1, 2, 2, 1, 0.5, 1.5, 2.5, 2.5, 1.5, 0.5};
constexpr int kPlacidusSlots[kPlacidusPoints] = {2, 3, 5, 6, 17, 18, 19, 20, 21, 22};

// One round of PlacidusCusp's iteration from x.
double PlacidusRound(double base, double x, double f) {
  const double ad = ArcSinDegrees(std::sin(x * kDeg) * placidusTanProduct);
  return base + f * ad / 3;
}

}  // namespace

void PlacidusCusps() {
  cuspLoopIndex = 2;
  placidusTanProduct = chartConstants(kSinObliquity) / chartConstants(kCosObliquity) * tanLatitude;
  if (!polarLatitudeFlag) {
    // The points iterate independently, each as PlacidusCusp does, round by round side by side:
    // the rounds of different points overlap in the processor where one point's rounds wait on
    // each other.
    double base[kPlacidusPoints], x[kPlacidusPoints], next[kPlacidusPoints];
    bool done[kPlacidusPoints];
    for (int p = 0; p < kPlacidusPoints; ++p) {
      base[p] = x[p] = next[p] = ramc + kPlacidusStarts[p];
      done[p] = false;
    }
    int open = kPlacidusPoints;
    for (int round = 0; round < kPlacidusRounds && open > 0; ++round) {
      // The points still open, their sines and arcsines up to eight at a time.
      int point[16];
      double argument[16] = {}, value[16];
      int n = 0;
      for (int p = 0; p < kPlacidusPoints; ++p)
        if (!done[p]) {
          point[n] = p;
          argument[n++] = x[p] * kDeg;
        }
      for (int b = 0; b < n; b += 8) SinEight(argument + b, value + b);
      for (int k = 0; k < n; ++k)
        argument[k] = std::clamp(value[k] * placidusTanProduct, -1.0, 1.0);
      for (int b = 0; b < n; b += 8) AsinEight(argument + b, value + b);
      for (int k = 0; k < n; ++k) {
        const int p = point[k];
        const double ad = value[k] / kDeg;
        next[p] = base[p] + kPlacidusFactors[p] * ad / 3;
        if (std::fabs(x[p] - next[p]) < kPlacidusStep) {
          done[p] = true;
          --open;
        } else {
          x[p] = next[p];
        }
      }
    }
    double longitude[kPlacidusPoints];
    ReduceEquatorLongitudes(next, kPlacidusPoints, 1, longitude);
    for (int p = 0; p < kPlacidusPoints; ++p)
      cuspTable(kPlacidusSlots[p]) = Reduce360(longitude[p]);
    cuspLoopIndex = 23;
    return;
  }

  const double p = placidusTanProduct;
  const double limit = ArcSinDegrees(1.0 / p);
  const double step = (limit - (p > 0 ? 1e-13 : -1e-13)) / 360.0;
  for (int i = 1; i <= 361; ++i) {
    const double x = (i - 1) * step;
    const double y = ArcSinDegrees(std::sin(x * kDeg) * p - 1e-13);
    placidusScanTable(1, i, 1) = x;
    placidusScanTable(1, i, 2) = y;
    placidusScanTable(2, i, 1) = 180 - x;
    placidusScanTable(2, i, 2) = y;
    placidusScanTable(3, i, 1) = x - 180;
    placidusScanTable(3, i, 2) = -y;
    placidusScanTable(4, i, 1) = -x;
    placidusScanTable(4, i, 2) = -y;
  }
  PlacidusCuspPolar(1, 1);
  PlacidusCuspPolar(2, 2);
  ++cuspLoopIndex;
  PlacidusCuspPolar(4, 2);
  PlacidusCuspPolar(5, 1);
  cuspLoopIndex = 17;
  PlacidusCuspPolar(0.5, 0.5);
  PlacidusCuspPolar(1.5, 1.5);
  PlacidusCuspPolar(2.5, 2.5);
  PlacidusCuspPolar(3.5, 2.5);
  PlacidusCuspPolar(4.5, 1.5);
  PlacidusCuspPolar(5.5, 0.5);
  placidusScanCounted = true;
}

void PlacidusCusp(double x, double f) {
  const double base = x;
  double next = x;
  for (int round = 0; round < kPlacidusRounds; ++round) {
    next = PlacidusRound(base, x, f);
    if (std::fabs(x - next) < kPlacidusStep) break;
    x = next;
  }
  cuspTable(cuspLoopIndex) = Reduce360(RaToLongitude(next));
  ++cuspLoopIndex;
}

void PlacidusCuspPolar(double h, double f) {
  const int k = cuspLoopIndex;
  const double target =
      SignedAngleUpper(polarAmbiguityFlag ? Reduce360(ramc + 180 - 30 * h) : Reduce360(ramc + 30 * h));
  // Without a crossing the cusp keeps the target itself (no ascensional difference); the texts
  // mark it as doubtful.
  double ra = target;
  cuspSolutionCount(k) = 0;
  for (int q = 1; q <= 4; ++q) {
    double xPrev = 0, vPrev = 0;
    for (int i = 1; i <= 361; ++i) {
      const double x = placidusScanTable(q, i, 1);
      const double v = x - f * placidusScanTable(q, i, 2) / 3;
      if (i > 1 && ((vPrev < target && target < v) || (v < target && target < vPrev))) {
        ++cuspSolutionCount(k);
        ra = xPrev + (target - vPrev) * (x - xPrev) / (v - vPrev);
      }
      xPrev = x;
      vPrev = v;
    }
  }
  cuspTable(k) = Reduce360(RaToLongitude(ra));
  ++cuspLoopIndex;
}

namespace {

// CircleOfPositionLongitude with the sine of h given: 1 / (cos e / tan u - sin e t sin h / sin u)
// taken as sin u / (cos e cos u - sin e t sin h), from one sine and cosine of u.
double CircleLongitude(double ramcOfCircle, double t, double h, double sinH) {
  const double u = polarAmbiguityFlag ? Norm2Pi(ramcOfCircle * kDeg + M_PI - h) - 1e-12
                                      : Norm2Pi(ramcOfCircle * kDeg + h) - 1e-12;
  const double sinU = std::sin(u), cosU = std::cos(u);
  double lambda = std::atan(sinU / (chartConstants(kCosObliquity) * cosU -
                                    chartConstants(kSinObliquity) * t * sinH)) /
                  kDeg;
  if (lambda < 0) lambda += 180;
  if (u > M_PI) lambda += 180;
  return Reduce360(lambda);
}

}  // namespace

double CircleOfPositionLongitude(double ramcOfCircle, double t, double h) {
  return CircleLongitude(ramcOfCircle, t, h, std::sin(h));
}

namespace {

// The sine x = tan(latitude) tan(declination) of the ascensional difference of the ecliptic
// point at longitude a, the declination's tangent from its sine, with SemiArcs' circumpolarFlag;
// false, nothing set, unless |x| < limit. Off the circumpolar case the semi-arcs need the point's
// hour angle only for the side of the horizon it lies on, which the callers know.
bool AscensionalSine(double a, double limit, double& x) {
  const double d = std::sin(a * kDeg) * obliquityTable(1, 1);
  x = chartSite(kSiteSinLatitude) / chartSite(kSiteCosLatitude) * d / std::sqrt((1 - d) * (1 + d));
  if (!(std::fabs(x) < limit)) return false;
  circumpolarFlag = false;
  return true;
}

// The diurnal semi-arc of the Ascendant, as SemiArcs gives it: off the circumpolar case it does
// not depend on the side of the horizon.
double AscendantDiurnalSemiArc() {
  double x;
  if (AscensionalSine(cuspTable(kAscendantSlot), 1, x)) return 90.0 + std::asin(x) / kDeg;
  double arcFromHorizon, semiArc, diurnalSemiArc, hourAngle;
  bool below;
  SemiArcs(cuspTable(kAscendantSlot), 0, arcFromHorizon, semiArc, diurnalSemiArc, hourAngle, below);
  return diurnalSemiArc;
}

// Koch's points where the Midheaven's semi-arc is 90 + ad with sin(ad) = x: their RAMCs are
// RAMC - semi-arc + m (semi-arc / 6) for m = 1..5 and 7..11, whose sines and cosines come from
// those of RAMC, of the semi-arc (cos(ad) and -x) and of one sixth of it, turned on step by step.
void KochCuspsFromSine(double x) {
  const double sixth = (90.0 + std::asin(x) / kDeg) / 6 * kDeg;
  const double sinA = std::sqrt((1 - x) * (1 + x)), cosA = -x;
  double sinR, cosR;
  RamcSineCosine(sinR, cosR);
  double sn = sinR * cosA - cosR * sinA, cs = cosR * cosA + sinR * sinA;
  const double sinStep = std::sin(sixth), cosStep = std::cos(sixth);
  static constexpr int kSlots[12] = {0, 17, 2, 18, 3, 19, 0, 20, 5, 21, 6, 22};
  int slot[10], n = 0;
  double sine[10], cosine[10], poles[10], longitude[10];
  for (int m = 1; m <= 11; ++m) {
    const double next = sn * cosStep + cs * sinStep;
    cs = cs * cosStep - sn * sinStep;
    sn = next;
    if (m == 6) continue;
    slot[n] = kSlots[m];
    sine[n] = sn;
    cosine[n] = cs;
    poles[n++] = tanLatitude;
  }
  AscendantsOfSinesCosines(sine, cosine, poles, n, longitude);
  for (int j = 0; j < n; ++j) cuspTable(slot[j]) = longitude[j];
}

}  // namespace

void KochCusps() {
  // The Midheaven's semi-arc as SemiArcs gives it. At the hour angle 0 of a Midheaven of this RAMC
  // its height is cos(latitude) cos(declination) (1 + x): above the horizon where x is not near -1.
  double x;
  if (positionTable(kMidheavenBody, kApparentLongitude) == cuspTable(kMidheavenSlot) &&
      ArcDistance(ramc, positionTable(kMidheavenBody, kRightAscension)) < 1e-6 &&
      AscensionalSine(cuspTable(kMidheavenSlot), 1 - 1e-6, x)) {
    KochCuspsFromSine(x);
    return;
  }
  double arcFromHorizon, semiArc, diurnalSemiArc, hourAngle;
  bool below;
  SemiArcs(cuspTable(kMidheavenSlot), 0, arcFromHorizon, semiArc, diurnalSemiArc, hourAngle, below);
  const double s = semiArc / 3;
  int slot[10], n = 0;
  double ramcs[10], poles[10], longitude[10];
  for (int i = 1; i <= 6; ++i) {
    const double r = ramc - semiArc + (i - 1) * s;
    if (i != 1 && i != 4) {
      slot[n] = i;
      ramcs[n++] = r;
    }
    slot[n] = 16 + i;
    ramcs[n++] = r + s / 2;
  }
  for (int j = 0; j < n; ++j) poles[j] = tanLatitude;
  AscendantsOnPoles(ramcs, poles, n, longitude);
  for (int j = 0; j < n; ++j) cuspTable(slot[j]) = longitude[j];
}

void TopocentricCusps() {
  double p = tanLatitude / 3;
  if (polarLatitudeFlag) {
    const double tanE = chartConstants(kSinObliquity) / chartConstants(kCosObliquity);
    p = 1 / (3 * tanE * tanE * tanLatitude);
  }
  // The RAMCs as RAMC plus whole multiples of 15 degrees.
  int slot[11] = {2, 3, 5, 6}, step[11] = {-60, -30, 30, 60};
  double poles[11] = {p, 2 * p, 2 * p, p}, sine[11], cosine[11], longitude[11];
  int n = 4;
  if (polarLatitudeFlag) {
    slot[n] = 4;
    step[n] = 0;
    poles[n++] = 3 * p;
  }
  static constexpr double kPoleParts[7] = {0, 0.5, 1.5, 2.5, 2.5, 1.5, 0.5};
  for (int i = 1; i <= 6; ++i) {
    slot[n] = 16 + i;
    step[n] = -75 + 30 * (i - 1);
    poles[n++] = kPoleParts[i] * p;
  }
  // Their sines and cosines by the sums of the angles from those of RAMC.
  double sinR, cosR;
  RamcSineCosine(sinR, cosR);
  for (int j = 0; j < n; ++j) {
    const int k = std::abs(step[j]) / 15;
    const double s = step[j] < 0 ? -StepAngles().sine[k] : StepAngles().sine[k];
    const double c = StepAngles().cosine[k];
    sine[j] = sinR * c + cosR * s;
    cosine[j] = cosR * c - sinR * s;
  }
  AscendantsOfSinesCosines(sine, cosine, poles, n, longitude);
  for (int j = 0; j < n; ++j) cuspTable(slot[j]) = longitude[j];
}

namespace {

// CircleLongitude of n points (n at most 12) whose angles h have the sines sinH and cosines cosH,
// on circles about RAMC or, halfTurn, half a turn from it: the sine and cosine of u by the sums of
// the angles from those of RAMC, then the arctangents eight at a time.
void CircleLongitudes(bool halfTurn, double t, const double h[], const double sinH[],
                      const double cosH[], int n, double out[]) {
  const double se = chartConstants(kSinObliquity), ce = chartConstants(kCosObliquity);
  const double r = (halfTurn ? ramc + 180 : ramc) * kDeg;
  double sinR, cosR;
  RamcSineCosine(sinR, cosR);
  if (halfTurn) {
    sinR = -sinR;
    cosR = -cosR;
  }
  double u[12], q[16] = {}, lambda[16];
  for (int i = 0; i < n; ++i) {
    double sinV, cosV;
    if (polarAmbiguityFlag) {
      u[i] = Norm2Pi(r + M_PI - h[i]) - 1e-12;
      sinV = cosR * sinH[i] - sinR * cosH[i];
      cosV = -(cosR * cosH[i] + sinR * sinH[i]);
    } else {
      u[i] = Norm2Pi(r + h[i]) - 1e-12;
      sinV = sinR * cosH[i] + cosR * sinH[i];
      cosV = cosR * cosH[i] - sinR * sinH[i];
    }
    // u lies 1e-12 before that angle: its sine and cosine to the first order, exact to 1e-24.
    const double sinU = sinV - 1e-12 * cosV, cosU = cosV + 1e-12 * sinV;
    q[i] = sinU / (ce * cosU - se * t * sinH[i]);
  }
  for (int b = 0; b < n; b += 8) AtanEight(q + b, lambda + b);
  for (int i = 0; i < n; ++i) {
    double l = lambda[i] * kRadToDeg;
    if (l < 0) l += 180;
    if (u[i] > M_PI) l += 180;
    out[i] = Reduce360(l);
  }
}

// Campanus, Regiomontanus and Horizontal: the house circle at angle(k) from the meridian for the
// cusp at k degrees (slots 1 and 4 left alone) and at k + 15 for the mid-house point, about RAMC
// or, halfTurn, half a turn from it; angles gives the angles (radians), their sines and their
// cosines for n values of k.
template <typename Angles>
void CircleCusps(bool halfTurn, double pole, Angles angles) {
  int slot[12], k[12], n = 0;
  for (int c = 0; c <= 150; c += 30) {
    const int i = c / 30;
    if (c != 0 && c != 90) {
      slot[n] = i + 1;
      k[n++] = c;
    }
    slot[n] = i + 17;
    k[n++] = c + 15;
  }
  double h[12], sinH[12], cosH[12], longitude[12];
  angles(k, n, h, sinH, cosH);
  CircleLongitudes(halfTurn, pole, h, sinH, cosH, n, longitude);
  for (int j = 0; j < n; ++j) cuspTable(slot[j]) = longitude[j];
}

// The angles arctan(c tan k), their sines c tan k / sqrt(1 + (c tan k)^2), the sign of the
// tangent kept, and their cosines 1 / sqrt(1 + (c tan k)^2), for n values of k.
void ProjectedAngles(double c, const int k[], int n, double h[], double sinH[], double cosH[]) {
  // Eight lanes a call: the arctangents go to a buffer of whole eights, h takes the first n.
  double z[16] = {}, angle[16];
  for (int j = 0; j < n; ++j) z[j] = c * StepAngles().tangent[k[j] / 15];
  for (int b = 0; b < n; b += 8) AtanEight(z + b, angle + b);
  for (int j = 0; j < n; ++j) {
    h[j] = angle[j];
    const double root = std::sqrt(1 + z[j] * z[j]);
    sinH[j] = z[j] / root;
    cosH[j] = 1 / root;
  }
}

}  // namespace

void CampanusCusps() {
  const double cosPhi = chartSite(kSiteCosLatitude);
  CircleCusps(false, tanLatitude,
              [cosPhi](const int k[], int n, double h[], double sinH[], double cosH[]) {
                ProjectedAngles(cosPhi, k, n, h, sinH, cosH);
              });
}

void RegiomontanusCusps() {
  CircleCusps(false, tanLatitude,
              [](const int k[], int n, double h[], double sinH[], double cosH[]) {
                for (int j = 0; j < n; ++j) {
                  h[j] = k[j] * kDeg;
                  sinH[j] = StepAngles().sine[k[j] / 15];
                  cosH[j] = StepAngles().cosine[k[j] / 15];
                }
              });
}

void HorizontalCusps() {
  const BorrowedGlobal ambiguity(polarAmbiguityFlag,
                                 MidheavenBelowHorizon(1 / tanLatitude, (ramc + 180) * kDeg) != (tanLatitude < 0));
  // The sine that goes with tanLatitude: on the equator both carry the addend 1e-13, and their
  // ratio, not their size, fixes the circles there.
  const double sinPhi = tanLatitude * chartSite(kSiteCosLatitude);
  CircleCusps(true, 1 / tanLatitude,
              [sinPhi](const int k[], int n, double h[], double sinH[], double cosH[]) {
                ProjectedAngles(sinPhi, k, n, h, sinH, cosH);
              });
  cuspTable(kCuspI) = Reduce360(cuspTable(kVertexSlot) + 180);
}

void AlchabitiusCusps() {
  double s = AscendantDiurnalSemiArc() / 3;
  double r = ramc - s;
  if (polarAmbiguityFlag) r += 180;
  int slot[10], n = 0;
  double ras[10], longitude[10];
  for (int i = 1; i <= 6; ++i) {
    r += s;
    if (i == 4) s = 60 - s;
    slot[n] = 16 + i;
    ras[n++] = r + s / 2;
    if (i != 1 && i != 4) {
      slot[n] = i;
      ras[n++] = r;
    }
  }
  ReduceEquatorLongitudes(ras, n, 1, longitude);
  Reduce360All(longitude, n);
  for (int j = 0; j < n; ++j) cuspTable(slot[j]) = longitude[j];
}

double SvarogichCusp(double e, double phi) {
  const double t = (1 - std::fabs(e) / 90) * std::tan(phi * kDeg);
  double u = Reduce360(e - 90 + ramc) * kDeg;
  if (u > M_PI) u -= 2 * M_PI;
  const double lambda = Atan2Pos(std::sin(u), std::cos(u) * chartConstants(kCosObliquity) +
                                                  t * chartConstants(kSinObliquity)) /
                        kDeg;
  return Reduce360(lambda + 180);
}

double SvarogichLatitude(double phi) {
  const double s = std::sin(phi * kDeg), s2 = std::sin(2 * phi * kDeg);
  const double g = 9.780319 * (1 + 0.0053024 * s * s - 0.0000058 * s2 * s2);
  const double delta = -0.0339157022547311 * s2 / (2 * g);
  return phi + delta / kDeg;
}

void SvarogichCusps() {
  const double corrected = SvarogichLatitude(chartSite(kSiteLatitude));
  for (int k = 1; k <= 5; ++k) {
    cuspTable(k + 1) = SvarogichCusp(SignedAngleUpper(270 + 30 * k), corrected);
  }
  for (int k = 0; k <= 5; ++k) {
    cuspTable(17 + k) = SvarogichCusp(SignedAngleUpper(285 + 30 * k), corrected);
  }
}

void ApcCusps() {
  double r = ramc;
  if (polarAmbiguityFlag) r += 180;
  r *= kDeg;
  const double t = tanLatitude;
  const double sinE = chartConstants(kSinObliquity), cosE = chartConstants(kCosObliquity);
  const double tanE = sinE / cosE;
  const double kx = std::atan(t * tanE * std::cos(r) / (1 + t * tanE * std::sin(r))) / kDeg;
  const double d = std::atan(std::sin(kx * kDeg) / t);
  const double c = std::tan(d) * t * std::sin(r);
  // The same for every house; one by one by the scalar functions, as the construction is
  // ill-conditioned where kx nears 90 degrees and a vector function's last bits would show.
  const double shift = std::tan(d) * t * std::cos(r);
  const auto longitude = [&](double a) {
    const double ar = a * kDeg;
    return Atan2Pos(std::sin(ar) + c, cosE * (std::cos(ar) + shift) + sinE * t * std::sin(r - ar)) /
           kDeg;
  };
  for (int i = 1; i <= 12; ++i) {
    const int j = HouseOfSlot(i);
    const double a =
        j < 8 ? kx + ramc + 90 + (j - 1) * (90 - kx) / 3 : kx + ramc + 90 + (j - 13) * (90 + kx) / 3;
    // The middle of the house: half a nocturnal step below the horizon (houses I..VI), half a
    // diurnal one above it (VII..XII).
    const double m = a + (j < 7 ? 90 - kx : 90 + kx) / 6;
    cuspTable(i) = longitude(a);
    cuspTable(16 + i) = longitude(m);
  }
}

void PorphyryCusps() {
  double m = cuspTable(kMidheavenSlot);
  double s = ArcDistance(cuspTable(kAscendantSlot), cuspTable(kMidheavenSlot)) / 3;
  cuspTable(kFirstMidHouse) = Reduce360(m + s / 2);
  for (int i = 2; i <= 6; ++i) {
    m += s;
    if (i == 4)
      s = 60 - s;
    else
      cuspTable(i) = Reduce360(m);
    cuspTable(16 + i) = Reduce360(m + s / 2);
  }
}

void MorinCusps() {
  double points[12], reduced[12];
  for (int i = 1; i <= 6; ++i) {
    points[i - 1] = ramc + 30 * (i - 1);
    points[i + 5] = ramc + 15 + 30 * (i - 1);
  }
  ReduceEquatorLongitudes(points, 12, -1, reduced);
  Reduce360All(reduced, 12);
  for (int i = 1; i <= 6; ++i) {
    cuspTable(i) = reduced[i - 1];
    cuspTable(16 + i) = reduced[i + 5];
  }
}

void MeridianCusps() {
  double points[11], reduced[12];
  for (int i = 2; i <= 6; ++i) {
    points[i - 2] = ramc + 30 * (i - 1);
    points[i + 3] = ramc + 15 + 30 * (i - 1);
  }
  points[10] = ramc + 15;
  ReduceEquatorLongitudes(points, 11, 1, reduced);
  Reduce360All(reduced, 11);
  for (int i = 2; i <= 6; ++i) {
    cuspTable(i) = reduced[i - 2];
    cuspTable(16 + i) = reduced[i + 3];
  }
  cuspTable(kFirstMidHouse) = reduced[10];
}

void EqualHouseCusps() {
  for (int i = 1; i <= 6; ++i) {
    cuspTable(i) = Reduce360(cuspTable(kAscendantSlot) - 90 + 30 * (i - 1));
    cuspTable(16 + i) = Reduce360(cuspTable(i) + 15);
  }
}

void ZodiacalCusps() {
  for (int i = 1; i <= 6; ++i) {
    cuspTable(i) = Reduce360(270 + 30 * (i - 1));
    cuspTable(16 + i) = Reduce360(285 + 30 * (i - 1));
  }
}

void ComputeCuspOffsets() {
  cuspOffsets(1) = 0;
  cuspOffsets(13) = 360;
  double offset[12];
  for (int h = 2; h <= 12; ++h) offset[h - 2] = cuspTable((h + 2) % 12 + 1) - cuspTable(kCuspI);
  Reduce360All(offset, 11);
  for (int h = 2; h <= 12; ++h) cuspOffsets(h) = offset[h - 2];
}

namespace {

std::int32_t HouseAgainst(double longitude, const Array1<double, 28>& cusps,
                          const Array1<double, 13>& offsets) {
  double d = Reduce360(longitude - cusps(4));
  if (d == 360) d = 0;
  std::int32_t h = 1;
  while (h < 12 && !(d - offsets(h + 1) < 0)) ++h;
  return h;
}

}  // namespace

std::int32_t HouseOfLongitude(double longitude) { return HouseAgainst(longitude, cuspTable, cuspOffsets); }

std::int32_t RadixHouseOfLongitude(double longitude) {
  return HouseAgainst(longitude, radixCuspTable, radixCuspOffsets);
}

void FormatCusps(std::int32_t decimals) {
  const double offset = houseMenuCommand == kZodiacalCommand ? chartConstants(kDisplayOffset) : 0.0;
  // Doubtful cusps of a polar Placidus chart: the scan of this computation found no crossing
  // or more than one.
  const bool marking = houseMenuCommand == kPlacidusCommand && polarLatitudeFlag && placidusScanCounted;
  // The texts are made in place: they keep their storage from chart to chart.
  std::string longText;
  for (int i = 1; i <= 12; ++i) {
    const int h = HouseOfSlot(i);
    for (const auto& [slot, index] : {std::pair{i, h}, std::pair{16 + i, 16 + h}}) {
      std::string& compact = cuspTexts(index);
      std::string& dms = cuspDmsTexts(index);
      FormatZodiac(decimals, cuspTable(slot) - offset, 0, signNumber, longText, compact);
      FormatZodiacDMS(cuspTable(slot) - offset, dms);
      if (marking && cuspSolutionCount(slot) != 1) {
        compact.insert(0, 1, '*');
        dms.insert(0, 1, '*');
      }
    }
  }
}

}  // namespace tavix
