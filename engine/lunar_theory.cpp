#include "engine/lunar_theory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/interpolation.h"
#include "engine/kepler.h"
#include "engine/mean_arguments.h"
#include "engine/orbit_series.h"
#include "engine/planetary_series.h"
#include "engine/series_cache.h"
#include "engine/series_sums.h"
#include "engine/state.h"
#include "tables/tables.h"

namespace tavix {

namespace {

constexpr double kLunarUnit = 0.0025718813968923842;  // mean distance in AU

double MeanNodeRate(double T) { return (-190.63 + 0.000409094 * T + 5.57e-07 * T * T) / 3600.0; }
double MeanApogeeRate(double T) {
  return (401.05 - 0.002034672 * T - 3.693e-06 * T * T) / 3600.0;
}

int RateMotionCode(double rate) {
  int code = rate < 0 ? 1 : 3;
  if (rate != 0 && std::fabs(rate) < 0.0001) code += 1;
  return code;
}

// Geocentric position of date (equator) from right ascension, declination and distance, minus
// the observer, back to all five components of a point's row.
void MakeTopocentric(int body) {
  Vector3 v;
  PolarToVector(positionTable(body, kRightAscension), positionTable(body, kDeclination),
                positionTable(body, kGeocentricDistance), v);
  for (int c = 1; c <= 3; ++c) v(c) -= chartSite(c);
  double ra, dec, r;
  VectorToPolar(v, ra, dec, r);
  positionTable(body, kRightAscension) = ra;
  positionTable(body, kDeclination) = dec;
  positionTable(body, kGeocentricDistance) = r;
  RotateByObliquity(-1, v);
  double lon, lat;
  VectorToPolar(v, lon, lat, r);
  positionTable(body, kApparentLongitude) = lon;
  positionTable(body, kEclipticLatitude) = lat;
}

// The rates of the lunar series arguments 1..14 (degrees per Julian century), set with the
// arguments; the precession from J2000 counts as fixed, as for the planets' velocities.
double lunarArgumentRates[15] = {};
// Their second and third derivatives (degrees per Julian century squared and cubed): only the
// mean longitudes of the Moon, its perigee and node, of the Earth-Moon barycentre and its
// perihelion have them.
double lunarArgumentAccelerations[15] = {};
double lunarArgumentJerks[15] = {};

constexpr int kLunarMainRows = decltype(lunarMainTerms)::upper1;
constexpr int kLunarRows = kLunarMainRows + decltype(lunarExtraTerms)::upper1;

// The angles of every lunar row at one instant, their rates, sines and cosines.
struct LunarRowAngles {
  double angle[kLunarRows];
  double rate[kLunarRows];
  double sine[kLunarRows];
  double cosine[kLunarRows];
};
LunarRowAngles lunarRows;

// The rows of the lunar series that a sum takes: of each block (the main rows of a coordinate, and
// its rows of each power of T) the first ones, which hold its largest amplitudes.
struct LunarRowCounts {
  int main[4] = {};      // coordinates 1..3
  int extra[4][6] = {};  // coordinates 1..3, slots 2..5 (powers 0..3 of T)
};

// The multipliers of the rows a sum takes by column, each column padded to a whole number of
// vectors, with the columns used by each block of eight rows (bit j - 1 for column j), and the
// amplitudes one after another; made anew whenever the tables were loaded again. The rows of a
// coordinate of amplitude `threshold` or more (seconds of arc, km for the distance) are taken, all
// rows where it is 0.
struct LunarColumns {
  static constexpr int kExtraRows = kLunarRows - kLunarMainRows;
  explicit LunarColumns(const double (&thresholds)[4]) {
    for (int c = 1; c <= 3; ++c) threshold[c] = thresholds[c];
  }
  double threshold[4] = {};
  std::uint32_t version = 0;
  bool made = false;
  LunarRowCounts counts;
  int mainRows = 0, extraRows = 0;
  // The amplitudes left out in longitude (seconds of arc) of the main rows and of the rows of each
  // power of T, and in latitude.
  double leftOut[4] = {}, latitudeLeftOut[4] = {};
  LunarPackedColumns main, extra;
  double mainAmplitude[kLunarMainRows], extraSine[kExtraRows], extraCosine[kExtraRows];
  double zeros[kLunarMainRows] = {};

  // The first rows of amplitude `threshold` or more among `count` rows from `first` (1-based).
  template <typename Amplitude>
  static int Kept(int first, int count, double threshold, Amplitude amplitude) {
    int k = 0;
    while (k < count && amplitude(first + k) >= threshold) ++k;
    return k;
  }

  // Rows `from` (table rows, 1-based, kept ones first) of `columns` multiplier columns, packed.
  template <typename Table>
  static void Packed(const Table& table, const std::vector<int>& from, int columns,
                     LunarPackedColumns& out) {
    const int rows = static_cast<int>(from.size()), stride = (rows + 7) / 8 * 8;
    std::vector<double> byColumn(static_cast<std::size_t>(columns) * stride, 0.0);
    for (int j = 1; j <= columns; ++j)
      for (int k = 0; k < rows; ++k) byColumn[(j - 1) * stride + k] = table(from[k], j);
    PackLunarColumns(byColumn.data(), stride, columns, rows, out);
  }

  void Make() {
    if (made && version == seriesTablesVersion) return;
    std::vector<int> mainFrom, extraFrom;
    int mainRow = 1, extraRow = 1;
    for (double& x : leftOut) x = 0;
    for (double& x : latitudeLeftOut) x = 0;
    for (int c = 1; c <= 3; ++c) {
      const int count = vsop87Index(1, c, 1);
      auto mainAmplitudeOf = [](int r) { return std::fabs(lunarMainTerms(r, 5)); };
      const int kept = Kept(mainRow, count, threshold[c], mainAmplitudeOf);
      counts.main[c] = kept;
      for (int k = 0; k < count; ++k) {
        if (k < kept) mainFrom.push_back(mainRow + k);
        else if (c == 1) leftOut[0] += mainAmplitudeOf(mainRow + k);
        else if (c == 2) latitudeLeftOut[0] += mainAmplitudeOf(mainRow + k);
      }
      mainRow += count;
      for (int s = 2; s <= 5; ++s) {
        const int n = vsop87Index(1, c, s);
        auto extraAmplitudeOf = [](int r) {
          return std::hypot(lunarExtraTerms(r, 14), lunarExtraTerms(r, 15));
        };
        const int keptExtra = Kept(extraRow, n, threshold[c], extraAmplitudeOf);
        counts.extra[c][s] = keptExtra;
        for (int k = 0; k < n; ++k) {
          if (k < keptExtra) extraFrom.push_back(extraRow + k);
          else if (c == 1) leftOut[s - 2] += extraAmplitudeOf(extraRow + k);
          else if (c == 2) latitudeLeftOut[s - 2] += extraAmplitudeOf(extraRow + k);
        }
        extraRow += n;
      }
    }
    mainRows = static_cast<int>(mainFrom.size());
    extraRows = static_cast<int>(extraFrom.size());
    Packed(lunarMainTerms, mainFrom, 4, main);
    Packed(lunarExtraTerms, extraFrom, 13, extra);
    for (int k = 0; k < mainRows; ++k) mainAmplitude[k] = lunarMainTerms(mainFrom[k], 5);
    for (int k = 0; k < extraRows; ++k) {
      extraSine[k] = lunarExtraTerms(extraFrom[k], 14);
      extraCosine[k] = lunarExtraTerms(extraFrom[k], 15);
    }
    version = seriesTablesVersion;
    made = true;
  }
};
constexpr double kAllRows[4] = {0, 0, 0, 0};
// The short series: in longitude the rows of 0.3" or more, in latitude of 10" or more, in
// distance of 30 km or more (137 of the 1443 rows). The longitude of the grid of a search is what
// counts; the latitude and distance move it by a thousandth of their errors at most.
constexpr double kShortRows[4] = {0, 0.3, 10.0, 30.0};
LunarColumns lunarColumns(kAllRows), shortLunarColumns(kShortRows);
// The rows of the short series at the instant summed last, apart from the full series' rows.
LunarRowAngles shortLunarRows;

// Under SeriesReuse::kScattered (a root finder) the rows of the instants that
// follow one whose angles were computed (a bracket and the steps inside it) come from those angles
// and their rates, which stay in lunarRows with the sines and cosines made last:
// - within 2000 days, the angles moved on by rate dT + acceleration dT^2 / 2 + jerk dT^3 / 6 and
//   the rates by acceleration dT + jerk dT^2 / 2 before their sines and cosines: this leaves out
//   the fourth powers of the time in the arguments, c4 dT^4 with c4 at most 7.1e-8 degree per
//   century^4 (the mean anomaly's), 3.6e-7 times the multipliers of a row (up to 6 of the
//   elongation, 4 of the anomaly): 5.6e-14 radian in 2000 days and 4.1e-12 radian per century in
//   the rates; the sum of all amplitudes (84,800 seconds of arc and km) then moves by less than
//   5e-9 (2.3e-14 radian of the longitude), and its rate by less than 4e-7 per century. A search
//   refreshes its rows once in that span instead of every few events;
// - within a hair's breadth of the sines and cosines made last, these turned by x = rate dT,
//   with sin x = x - x^3/6 + x^5/120 and cos x = 1 - x^2/2 + x^4/24 - x^6/720 for |x| <= 1e-3
//   radian (a polish's steps, up to 1e-3 day), whose errors (x^7/5040, x^8/40320) lie below
//   1e-24; the rates' change over that span, acceleration dT, moves x by less than 1e-18.
constexpr double kRowStepLimit = 2000.0 / 36525.0;
constexpr double kRowTurnLimit = 1e-3;
struct LunarRowBase {
  bool valid = false;
  std::uint32_t version = 0;
  double angleT = 0, sineT = 0, fastestRate = 0;
  int angleMain = 0, angleExtra = 0, sineMain = 0, sineExtra = 0, ratedMain = 0, ratedExtra = 0;
  double acceleration[kLunarRows];              // the angles' second derivatives, radians
  double jerk[kLunarRows];                      // and their third
  double unused[kLunarRows];                    // the angles beside the accelerations
  double movedRate[kLunarRows];                 // the rates moved on
  const double* sineRate = nullptr;             // the rates at the instant of the sines
  double sine[kLunarRows], cosine[kLunarRows];  // the rows turned on
};
LunarRowBase lunarRowBase, shortLunarRowBase;
// The fit of a segment of the sums takes the full rows at its nodes; the reuse of the run it
// fits for decides whether its rows are kept, as those of any instant of that run.
bool fittingLunarSegment = false;
SeriesReuse fittingReuse = SeriesReuse::kNone;

// The sums of the rows of `m` at the instant of the arguments (degrees, rates per century) into
// the work rows `r`: the angles, their rates, sines and cosines.
void SumRowAngles(const LunarColumns& m, LunarRowAngles& r, int mainRows, int extraRows,
                  const double* args) {
  LunarAnglesAndSines(m.main, mainRows, args, lunarArgumentRates, r.angle, r.rate, r.sine,
                      r.cosine);
  LunarAnglesAndSines(m.extra, extraRows, args, lunarArgumentRates, r.angle + kLunarMainRows,
                      r.rate + kLunarMainRows, r.sine + kLunarMainRows, r.cosine + kLunarMainRows);
}

// The rows of the first n coordinates of `m`, main and extra.
void RowsOfCoordinates(const LunarColumns& m, int n, int& mainRows, int& extraRows) {
  mainRows = extraRows = 0;
  for (int c = 1; c <= 3 && c <= n; ++c) {
    mainRows += m.counts.main[c];
    for (int s = 2; s <= 5; ++s) extraRows += m.counts.extra[c][s];
  }
}

// The sums over the rows of `m` for the coordinates 1..n (the others 0) and their derivatives by
// T, from the rows' sines, cosines and rates.
struct LunarSumJet;
void SumOfRows(const LunarColumns& m, const double* sine, const double* cosine,
               const double* rowRate, double T, int n, double* total, double* rate,
               LunarSumJet* jet = nullptr);

// The Taylor expansion of the full series' sums about the instant T0 where a pass naming a
// LocalSeriesJets (`owner` its id) summed them last: of each coordinate's main rows (slot 0) and
// rows of each power 0..3 of T (slots 1..4), the sum and its first three derivatives by T with the
// rows' rates held fixed. Within `radius` of T0 the sums come from it, within kLunarJetError (a
// thousandth of 1e-13 radian, in seconds of arc and km) and their rates within kLunarJetRateError
// (1e-13 radian a day, per century): the remainder of the fourth power, W h^4 / 24 and W h^3 / 3
// for the rates, where W adds the bounds (|A| + |B|) rate^4 of the slots' rows times the powers
// of |T| (at least 1) they take. The rates held fixed leave out the rows' accelerations (below
// 1.2e-3 radian per century squared) times the sum of the amplitudes (84,800), a few 1e-14 of
// the sums and 3e-6 of their rates per century within 1e-3 day.
constexpr double kLunarJetError = 2e-8;
constexpr double kLunarJetRateError = 7.5e-4;
struct LunarSumJet {
  std::uint64_t owner = 0;
  std::uint32_t version = 0;
  int n = 0;
  double T0 = 0, radius = 0;
  double slot[4][5][4] = {};

  // The sums at T from the expansion: FALSE outside it.
  bool At(std::uint64_t id, std::uint32_t tables, double T, int coordinates, double* total,
          double* rate) const;
};
LunarSumJet lunarSumJet;

// The sums of a coordinate from its slots: the main rows, then the rows of each power of T.
void CombineSlots(const double* slot, const double* slotRate, double T, double& sum, double& derivative) {
  sum = slot[0];
  derivative = slotRate[0];
  double power = 1.0, lowerPower = 0.0;
  for (int q = 1; q <= 4; ++q) {
    // d/dT (slot T^a) = slot' T^a + a T^(a-1) slot.
    sum += slot[q] * power;
    derivative += slotRate[q] * power + (q - 1) * lowerPower * slot[q];
    lowerPower = power;
    power *= T;
  }
}

bool LunarSumJet::At(std::uint64_t id, std::uint32_t tables, double T, int coordinates, double* total,
                     double* rate) const {
  if (owner == 0 || id != owner || tables != version || coordinates > n || !(std::fabs(T - T0) <= radius))
    return false;
  const double h = T - T0;
  for (int c = 1; c <= 3; ++c) {
    total[c] = rate[c] = 0;
    if (c > coordinates) continue;
    double value[5], valueRate[5];
    for (int q = 0; q <= 4; ++q) {
      const double* d = slot[c][q];
      value[q] = d[0] + h * (d[1] + h * (d[2] / 2 + h * d[3] / 6));
      valueRate[q] = d[1] + h * (d[2] + h * d[3] / 2);
    }
    CombineSlots(value, valueRate, T, total[c], rate[c]);
  }
  return true;
}

// The sum of the lunar series for the coordinates 1..n (the others 0) and its derivative by T:
// longitude and latitude in seconds of arc, the distance in km less its constant, without the
// mean longitude. The rows of coordinates past n are not evaluated. Under kScattered the rows are
// kept for the instants that follow, and taken from those kept where they are near. With
// `shortSeries` only the rows of the short series are summed, kept apart from the full ones.
void SumLunarRows(double T, int n, double* total, double* rate, SeriesReuse reuse,
                  bool shortSeries = false, const LocalSeriesJets* jets = nullptr) {
  const double* args = lunarSeriesArguments.data();
  LunarRowAngles& r = shortSeries ? shortLunarRows : lunarRows;
  LunarColumns& m = shortSeries ? shortLunarColumns : lunarColumns;
  m.Make();
  const bool expanded = jets != nullptr && !shortSeries && !fittingLunarSegment;
  if (expanded && lunarSumJet.At(jets->id(), m.version, T, n, total, rate)) return;
  int mainRows, extraRows;
  RowsOfCoordinates(m, n, mainRows, extraRows);
  LunarRowBase& base = shortSeries ? shortLunarRowBase : lunarRowBase;
  const bool moved = reuse == SeriesReuse::kScattered;
  const bool known = moved && !fittingLunarSegment && base.valid && base.version == m.version;
  const double* sine = r.sine;
  const double* cosine = r.cosine;
  const double* rowRate = r.rate;
  if (known && mainRows <= base.sineMain && extraRows <= base.sineExtra &&
      std::fabs(T - base.sineT) * base.fastestRate <= kRowTurnLimit) {
    const double dT = T - base.sineT;
    rowRate = base.sineRate;
    TurnSinCosArray(r.sine, r.cosine, rowRate, dT, mainRows, base.sine, base.cosine);
    TurnSinCosArray(r.sine + kLunarMainRows, r.cosine + kLunarMainRows, rowRate + kLunarMainRows, dT, extraRows,
                    base.sine + kLunarMainRows, base.cosine + kLunarMainRows);
    sine = base.sine;
    cosine = base.cosine;
  } else if (known && mainRows <= base.angleMain && extraRows <= base.angleExtra &&
             std::fabs(T - base.angleT) <= kRowStepLimit) {
    const double dT = T - base.angleT;
    MovedSinCosArray(r.angle, r.rate, base.acceleration, base.jerk, dT, mainRows, r.sine, r.cosine,
                     base.movedRate);
    MovedSinCosArray(r.angle + kLunarMainRows, r.rate + kLunarMainRows, base.acceleration + kLunarMainRows,
                     base.jerk + kLunarMainRows, dT, extraRows, r.sine + kLunarMainRows, r.cosine + kLunarMainRows,
                     base.movedRate + kLunarMainRows);
    rowRate = base.sineRate = base.movedRate;
    base.sineT = T;
    base.sineMain = mainRows;
    base.sineExtra = extraRows;
  } else {
    SumRowAngles(m, r, mainRows, extraRows, args);
    base.valid = moved;
    if (moved) {
      // The angles' second and third derivatives: the multipliers times the arguments' (the
      // angles computed beside them are not used).
      LunarAngles(m.main, mainRows, args, lunarArgumentAccelerations, base.unused,
                  base.acceleration);
      LunarAngles(m.extra, extraRows, args, lunarArgumentAccelerations,
                  base.unused + kLunarMainRows, base.acceleration + kLunarMainRows);
      LunarAngles(m.main, mainRows, args, lunarArgumentJerks, base.unused, base.jerk);
      LunarAngles(m.extra, extraRows, args, lunarArgumentJerks, base.unused + kLunarMainRows,
                  base.jerk + kLunarMainRows);
      base.sineRate = r.rate;
      if (base.version != m.version || mainRows > base.ratedMain || extraRows > base.ratedExtra) {
        // The fastest of the rows, with a margin for the change of the rates with time (below
        // 1e-6 of them over 40 centuries).
        double fastest = 0;
        for (int k = 0; k < mainRows; ++k) fastest = std::max(fastest, std::fabs(r.rate[k]));
        for (int k = 0; k < extraRows; ++k) fastest = std::max(fastest, std::fabs(r.rate[kLunarMainRows + k]));
        base.fastestRate = 1.01 * fastest;
        base.ratedMain = mainRows;
        base.ratedExtra = extraRows;
      }
      base.version = m.version;
      base.angleT = base.sineT = T;
      base.angleMain = base.sineMain = mainRows;
      base.angleExtra = base.sineExtra = extraRows;
    }
  }
  if (!expanded) return SumOfRows(m, sine, cosine, rowRate, T, n, total, rate);
  SumOfRows(m, sine, cosine, rowRate, T, n, total, rate, &lunarSumJet);
  lunarSumJet.owner = jets->id();
  lunarSumJet.version = m.version;
}

void SumOfRows(const LunarColumns& m, const double* sine, const double* cosine,
               const double* rowRate, double T, int n, double* total, double* rate, LunarSumJet* jet) {
  int mainRow = 0, extraRow = 0;
  // The powers of |T| that bound those of T within the radius (a thousandth of a century).
  const double scale = std::max(1.0, std::fabs(T) + 1e-3);
  double radius = 1e-3;
  for (int c = 1; c <= 3; ++c) {
    total[c] = rate[c] = 0;
    if (c > n) continue;
    // The main rows (A sin for the longitude and latitude, A cos for the distance), then the rows
    // of each power of T.
    double slot[5], slotRate[5], bound = 0, power = 1;
    for (int q = 0; q <= 4; ++q) {
      const double *A, *B;
      int row, count;
      if (q == 0) {
        const double* amplitude = m.mainAmplitude + mainRow;
        A = c == 3 ? m.zeros : amplitude;
        B = c == 3 ? amplitude : m.zeros;
        row = mainRow;
        count = m.counts.main[c];
        mainRow += count;
      } else {
        A = m.extraSine + extraRow;
        B = m.extraCosine + extraRow;
        row = kLunarMainRows + extraRow;
        count = m.counts.extra[c][q + 1];
        extraRow += count;
      }
      if (jet == nullptr) {
        SumSineCosineRows(A, B, sine + row, cosine + row, rowRate + row, count, slot[q], slotRate[q]);
        continue;
      }
      double* d = jet->slot[c][q];
      double fourth;
      SumSineCosineJet(A == m.zeros ? nullptr : A, B == m.zeros ? nullptr : B, sine + row, cosine + row,
                       rowRate + row, count, d, fourth);
      slot[q] = d[0];
      slotRate[q] = d[1];
      bound += fourth * power;
      if (q > 0) power *= scale;
    }
    CombineSlots(slot, slotRate, T, total[c], rate[c]);
    if (jet != nullptr && bound > 0)
      radius = std::min({radius, std::sqrt(std::sqrt(24 * kLunarJetError / bound)),
                         std::cbrt(3 * kLunarJetRateError / bound)});
  }
  if (jet == nullptr) return;
  jet->n = n;
  jet->T0 = T;
  jet->radius = radius;
}

// The topocentric lunar points (4, 5, 12, 13, 14) of the last ComputeLunarPoints, made by
// CompleteLunarPoints where a caller reads them: the geocentric places and the instant's
// obliquity and observer.
struct PendingPoints {
  struct Point {
    int index = 0;
    double lon = 0, lat = 0, r = 0;
  };
  bool pending = false;
  double sine = 0, cosine = 1, site[3] = {};
  Point points[5];
};
PendingPoints pendingPoints;

void DeferTopocentricPoint(int slot, int index, double lon, double lat, double r) {
  pendingPoints.points[slot] = {index, lon, lat, r};
}

// TopocentricVector with the obliquity's sine and cosine and the observer given (the same
// arithmetic as the rotations by obliquityTable row 1).
void TopocentricWith(double s, double c, const double site[3], double lon, double lat, double r,
                     double& lonOut, double& latOut, double& rOut) {
  Vector3 v;
  PolarToVector(lon, lat, r, v);
  double y = v(2), z = v(3);
  v(2) = c * y - s * z;
  v(3) = s * y + c * z;
  for (int k = 1; k <= 3; ++k) v(k) -= site[k - 1];
  y = v(2);
  z = v(3);
  v(2) = c * y + s * z;
  v(3) = c * z - s * y;
  VectorToPolar(v, lonOut, latOut, rOut);
}

// The full sums at T, for the fits of the lunar segments: longitude, latitude, distance, then
// their rates.
void FullLunarSums(double T, double* values) {
  ComputeFundamentalArguments(T);
  double total[4], rate[4];
  fittingLunarSegment = true;
  SumLunarRows(T, 3, total, rate, fittingReuse);
  fittingLunarSegment = false;
  for (int c = 1; c <= 3; ++c) {
    values[c - 1] = total[c];
    values[c + 2] = rate[c];
  }
}

// The rates of the true node (bits 1..22 of the rate table) and of the osculating apogee (23..80)
// at T, for the fits of their segments.
void FullPointRates(double T, double* values) {
  values[0] = LunarPointRateAt(T, 1, 22);
  values[1] = LunarPointRateAt(T, 23, 80);
}

// A derivative of the arguments 1..4, 13 and 14 at T from that of the mean longitudes' polynomials
// (the other arguments are linear).
void ArgumentDerivatives(double (*derivative)(const MeanPolynomial&, double), double T, double* out) {
  const double W1 = derivative(kMoonMean, T), W2 = derivative(kPerigeeMean, T);
  const double W3 = derivative(kNodeMean, T), E = derivative(kBarycentreMean, T);
  const double P = derivative(kPerihelionMean, T);
  out[1] = W1 - E;
  out[2] = W1 - W3;
  out[3] = W1 - W2;
  out[4] = E - P;
  out[13] = out[14] = W1;
}

}  // namespace

void ComputeFundamentalArguments(double T) {
  double W1, E;
  SetNutationArguments(T, W1, E);
  for (int j = 1; j <= 4; ++j) lunarSeriesArguments(j) = delaunayArguments(j);
  lunarSeriesArguments(5) = Norm360(252.2508935886 + 149472.67463024444 * T);
  lunarSeriesArguments(6) = Norm360(181.9790995608 + 58517.81568271389 * T);
  lunarSeriesArguments(7) = Norm360(100.46642736663334 + 35999.3728612 * T);
  lunarSeriesArguments(8) = Norm360(355.4343452161 + 19140.299349822224 * T);
  lunarSeriesArguments(9) = Norm360(34.3514942756 + 3034.9057148194443 * T);
  lunarSeriesArguments(10) = Norm360(50.0774729153 + 1222.1137045333332 * T);
  lunarSeriesArguments(11) = Norm360(314.0512095094 + 428.46738290277773 * T);
  lunarSeriesArguments(12) = Norm360(304.3491134364 + 218.48552694444444 * T);
  lunarSeriesArguments(13) = W1 + 1.3968880416666667 * T;
  lunarSeriesArguments(14) = W1;
  // The derivatives of the polynomials above, degrees per Julian century.
  const double dW1 = MeanRate(kMoonMean, T), dW2 = MeanRate(kPerigeeMean, T), dW3 = MeanRate(kNodeMean, T);
  const double dE = MeanRate(kBarycentreMean, T), dP = MeanRate(kPerihelionMean, T);
  ArgumentDerivatives(MeanAcceleration, T, lunarArgumentAccelerations);
  ArgumentDerivatives(MeanJerk, T, lunarArgumentJerks);
  double* rates = lunarArgumentRates;
  rates[1] = dW1 - dE;
  rates[2] = dW1 - dW3;
  rates[3] = dW1 - dW2;
  rates[4] = dE - dP;
  rates[5] = 149472.67463024444;
  rates[6] = 58517.81568271389;
  rates[7] = 35999.3728612;
  rates[8] = 19140.299349822224;
  rates[9] = 3034.9057148194443;
  rates[10] = 1222.1137045333332;
  rates[11] = 428.46738290277773;
  rates[12] = 218.48552694444444;
  rates[13] = dW1 + 1.3968880416666667;
  rates[14] = dW1;

  const double p = PrecessionBetweenEpochs(kJ2000, dayNumber + chartConstants(kDeltaT));
  chartConstants(kMoonMeanLongitude) = W1 + p;
  chartConstants(kSunMeanLongitude) = E + 180.0 + p;
  // The Earth's eccentricity at T from its mean-element polynomial (Julian millennia).
  const double tau = T / 10.0;
  double e = meanElementPolys(2, 3, 8);
  for (int k = 7; k >= 2; --k) e = e * tau + meanElementPolys(2, 3, k);
  chartConstants(kEarthEccentricity) = e;
  gravityFactor(kMoon) = (dW1 + chartConstants(kGeneralPrecessionRate)) * kDeg / 36525.0;
  moonLongitudeCorrection = (0.013161669 - 0.368119776 * T - 0.065 * T * T) / 3600.0;
}

void ForgetLunarRows() {
  lunarRowBase.valid = false;
  shortLunarRowBase.valid = false;
}

namespace {

// The largest rows of the series in longitude (by amplitude), with their multipliers of the four
// Delaunay arguments, and the sums of the amplitudes left out: of the rows without a power of T
// and of those with T, T^2 and T^3.
constexpr int kModelRows = 12;
struct MoonModel {
  bool made = false;
  std::uint32_t version = 0;
  double amplitude[kModelRows] = {};
  double multiplier[kModelRows][4] = {};
  double leftOut[4] = {};

  void Make() {
    if (made && version == seriesTablesVersion) return;
    const int rows = vsop87Index(1, 1, 1);
    std::vector<int> order(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) order[static_cast<std::size_t>(r)] = r + 1;
    std::stable_sort(order.begin(), order.end(),
                     [](int a, int b) { return std::fabs(lunarMainTerms(a, 5)) > std::fabs(lunarMainTerms(b, 5)); });
    for (double& x : leftOut) x = 0;
    for (int k = 0; k < rows; ++k) {
      const int r = order[static_cast<std::size_t>(k)];
      if (k < kModelRows) {
        amplitude[k] = lunarMainTerms(r, 5);
        for (int j = 0; j < 4; ++j) multiplier[k][j] = lunarMainTerms(r, j + 1);
      } else {
        leftOut[0] += std::fabs(lunarMainTerms(r, 5));
      }
    }
    for (int k = rows; k < kModelRows; ++k) amplitude[k] = 0;
    int row = 1;
    for (int s = 2; s <= 5; ++s)
      for (int k = 0; k < vsop87Index(1, 1, s); ++k, ++row)
        leftOut[s - 2] += std::fabs(lunarExtraTerms(row, 14)) + std::fabs(lunarExtraTerms(row, 15));
    version = seriesTablesVersion;
    made = true;
  }
};
MoonModel moonModel;

// The modelled rows' sum at T (seconds of arc) and its rate (per century, by the arguments' rates
// at the instant computed last: close enough for the Newton steps that use it).
double ModelRows(double T, double& rate) {
  double W1, W2, W3, E, P;
  MeanLunarArguments(T, W1, W2, W3, E, P);
  const double args[4] = {Norm360(W1 - E + 180.0), Norm360(W1 - W3), Norm360(W1 - W2), Norm360(E - P)};
  const double* rates = lunarArgumentRates;
  double angles[kModelRows], angleRates[kModelRows], sines[kModelRows], cosines[kModelRows];
  for (int k = 0; k < kModelRows; ++k) {
    double angle = 0, angleRate = 0;
    for (int j = 0; j < 4; ++j) {
      angle += moonModel.multiplier[k][j] * args[j];
      angleRate += moonModel.multiplier[k][j] * rates[j + 1];
    }
    angles[k] = Norm360(angle) * kDeg;
    angleRates[k] = angleRate;
  }
  // The sines and cosines several rows at a time.
  SinCosArray(angles, kModelRows, sines, cosines);
  double sum = 0;
  rate = 0;
  for (int k = 0; k < kModelRows; ++k) {
    sum += moonModel.amplitude[k] * sines[k];
    rate += moonModel.amplitude[k] * cosines[k] * angleRates[k] * kDeg;
  }
  return sum;
}

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// The general precession in longitude, degrees per Julian century.
constexpr double kPrecessionRate = 5029.0966 / 3600.0;

}  // namespace

double MoonLongitudeChange(double T0, double T, double& rate, double* at0) {
  moonModel.Make();
  double rate0, rowsRate;
  double first = at0 ? *at0 : kNoValue;
  if (!(first == first)) first = ModelRows(T0, rate0);
  if (at0) *at0 = first;
  const double rows = ModelRows(T, rowsRate) - first;
  rate = MeanRate(kMoonMean, T) + kPrecessionRate + rowsRate / 3600.0;
  return MeanValue(kMoonMean, T) - MeanValue(kMoonMean, T0) + kPrecessionRate * (T - T0) + rows / 3600.0;
}

double MoonLongitudeModelError(double T) {
  moonModel.Make();
  const double t = std::max(std::fabs(T), 1.0);
  const double* x = moonModel.leftOut;
  return 2 * (x[0] + t * (x[1] + t * (x[2] + t * x[3]))) / 3600.0 + 0.003;
}

double ShortLunarSeriesError(double T) {
  shortLunarColumns.Make();
  const double t = std::max(std::fabs(T), 1.0);
  const double* x = shortLunarColumns.leftOut;
  const double* y = shortLunarColumns.latitudeLeftOut;
  const double longitude = x[0] + t * (x[1] + t * (x[2] + t * x[3]));
  const double latitude = y[0] + t * (y[1] + t * (y[2] + t * y[3]));
  return (longitude + 0.001 * latitude) / 3600.0 + 1e-6;
}

void SumLunarSeries(double T, int n) {
  double total[4], rate[4];
  SumLunarRows(T, n, total, rate, SeriesReuse::kNone);
  auxPosition(1) = n >= 1 ? total[1] / 3600.0 + chartConstants(kMoonMeanLongitude) : 0;
  auxPosition(2) = n >= 2 ? total[2] / 3600.0 : 0;
  auxPosition(3) = n >= 3 ? (total[3] + 385000.56) / kAuKm : 0;
}

void MoonState(double T, int n, Vector3& position, Vector3& velocity, SeriesReuse reuse,
               bool shortSeries, const LocalSeriesJets* jets) {
  double total[4] = {}, rate[4] = {};
  // Reused, the sums may come from a segment; its fit leaves the arguments elsewhere, so they are
  // set for T after it.
  double values[6];
  fittingReuse = reuse;
  const bool fromSegment = n >= 3 && !shortSeries &&
                           TimeQuantityFromSegments(reuse, kLunarSums, T, &FullLunarSums, 6, values);
  ComputeFundamentalArguments(T);
  if (fromSegment) {
    for (int c = 1; c <= 3; ++c) {
      total[c] = values[c - 1];
      rate[c] = values[c + 2];
    }
  } else {
    SumLunarRows(T, n, total, rate, reuse, shortSeries, jets);
  }
  auxPosition(1) = n >= 1 ? total[1] / 3600.0 + chartConstants(kMoonMeanLongitude) : 0;
  auxPosition(2) = n >= 2 ? total[2] / 3600.0 : 0;
  auxPosition(3) = n >= 3 ? (total[3] + 385000.56) / kAuKm : 0;
  position = auxPosition;
  // Rates per Julian century to rates per day; the longitude moves with the mean longitude W1.
  velocity(1) = n >= 1 ? (rate[1] / 3600.0 + lunarArgumentRates[14]) / 36525.0 : 0;
  velocity(2) = n >= 2 ? rate[2] / 3600.0 / 36525.0 : 0;
  velocity(3) = n >= 3 ? rate[3] / kAuKm / 36525.0 : 0;
}

void ComputeMoon(double T, bool points, const InstantProfile& profile) {
  if (!vsop2000Flag || !vsop2000Loaded) {
    Vector3 pos, vel;
    MoonState(T, 3, pos, vel, profile.reuse, profile.shortLunarSeries, profile.jets);
    PolarToStateVectors(pos(1) * kDeg, pos(2) * kDeg, pos(3) / kLunarUnit, vel(1) * kDeg,
                        vel(2) * kDeg, vel(3) / kLunarUnit, workPosition, workVelocity);
    // The lunar points read the Moon's elements at once; a caller without them only its semi-major
    // axis and eccentricity (the distance's percentage), unless it completes the elements.
    if (points) {
      StateToElements(1, workPosition, workVelocity);
      oscSemiMajorAxis *= kLunarUnit;
      elementsTable(kMoon, 1) = oscSemiMajorAxis;
    } else {
      DeferElements(1, workPosition, workVelocity, kLunarUnit);
    }
    for (int c = 1; c <= 3; ++c) {
      workPosition(c) *= kLunarUnit;
      workVelocity(c) *= kLunarUnit;
    }
  } else {
    EvaluateVsop2000(1, workPosition, workVelocity, profile.jets, profile.reuse);
  }
  for (int c = 1; c <= 3; ++c) {
    helioVectorTable(kMoon, c) = workPosition(c) - helioVectorTable(kSun, c);
    helioVelocityTable(kMoon, c) = workVelocity(c) - helioVelocityTable(kSun, c);
  }
  double lon, lat, dist;
  CorrectLightTime(1, lon, lat, dist);
  const double a = elementsTable(kMoon, 1), e = elementsTable(kMoon, 3);
  const double percent = (a > 0 && e > 0) ? ((1 + e) * a - dist) * 100.0 / (2 * a * e) : 0.0;
  FinishApparentPlace(1, lon, lat, dist, percent, profile);
  // The topocentric longitude is a lunar point: made for a caller that reads them.
  if (!points) {
    LeaveUnfilled(lunarPoints(kTopocentricMoon));
  } else if (!topocentricFlag) {
    Vector3 v = workPosition;
    for (int c = 1; c <= 3; ++c) v(c) -= chartSite(c);
    const double s = chartConstants(kSinObliquity), co = chartConstants(kCosObliquity);
    lunarPoints(kTopocentricMoon) = Norm360(std::atan2(v(2) * co + v(3) * s, v(1)) / kDeg);
  } else {
    lunarPoints(kTopocentricMoon) = positionTable(kMoon, kApparentLongitude);
  }
  if (menuCommand == kEphemeridesCommand) {
    lunarPoints(kNaturalPerigee) = FindLunarApsides(0, 5, profile.reuse);
    lunarPoints(kNaturalApogee) = FindLunarApsides(0.5, 4, profile.reuse);
  }
  lunarPoints(kMoonIllumination) = physicalTable(1, 1) * 100.0;
  lunarDay = static_cast<int>(TruncWithin(
                 Norm360(lon - positionTable(kSun, kApparentLongitude)) / 360.0 * 28.0, 0, 28)) +
             1;
  if (points) ComputeLunarPoints(profile.reuse);
}

void ComputeLunarPoints(SeriesReuse reuse) {
  const double T = julianCenturies;
  // The topocentric points wait for a reader, with the obliquity and the observer of the instant.
  pendingPoints.pending = true;
  pendingPoints.sine = obliquityTable(1, 1);
  pendingPoints.cosine = obliquityTable(1, 2);
  for (int c = 1; c <= 3; ++c) pendingPoints.site[c - 1] = chartSite(c);
  // The rates of the true node and of the osculating apogee, from their segments where reused.
  double pointRates[2];
  if (!TimeQuantityFromSegments(reuse, kLunarPointRates, T, &FullPointRates, 2, pointRates)) {
    pointRates[0] = LunarPointRateAt(T, 1, 22);
    pointRates[1] = LunarPointRateAt(T, 23, 80);
  }
  const double Om_m = chartConstants(kMeanNodeLongitude),
               dpsi = chartConstants(kNutationInLongitude);
  const double a = elementsTable(kMoon, 1), e = elementsTable(kMoon, 3),
               inc = elementsTable(kMoon, 5);
  const double Om = elementsTable(kMoon, 6), varpi = elementsTable(kMoon, 4);
  const double em = 0.055545526 - 1.6e-08 * T;
  const double am = (383397.7725 + 0.004 * T) / kAuKm;
  const double im = (5.15668983 - 8e-05 * T) * kDeg;

  // Mean node.
  const double nu = Norm360(Om_m - chartConstants(kMoonMeanLongitude) + delaunayArguments(3));
  const double rMean = am * (1 - em * em) / (1 + em * std::cos(nu * kDeg));
  if (lunarNodeMode == 0 || lunarNodeMode == 1) {
    positionTable(kNodeBody, kApparentLongitude) = Om_m + dpsi;
    positionTable(kNodeBody, kGeocentricDistance) = rMean;
    positionTable(kNodeBody, kLongitudeRate) = MeanNodeRate(T);
  }
  lunarPoints(kMeanNode) = Om_m + dpsi;

  // True (osculating) node.
  {
    const double lambda = Om / kDeg + dpsi;
    const double r = a * (1 - e * e) / (1 + e * std::cos(Om - varpi));
    const double rate = pointRates[0] + MeanNodeRate(T);
    if (lunarNodeMode == 2) {
      positionTable(kNodeBody, kApparentLongitude) = lambda;
      positionTable(kNodeBody, kGeocentricDistance) = r;
      positionTable(kNodeBody, kLongitudeRate) = rate;
    }
    lunarPoints(kTrueNode) = lambda;
    DeferTopocentricPoint(0, 4, lambda, 0, r);
    DeferTopocentricPoint(1, 5, Norm360(lambda + 180.0), 0,
                          a * (1 - e * e) / (1 + e * std::cos(Om - varpi + M_PI)));
  }
  positionTable(kNodeBody, kEclipticLatitude) = 0;
  positionTable(kNodeBody, kDeclination) =
      EclipticDeclination(positionTable(kNodeBody, kApparentLongitude), 1);
  positionTable(kNodeBody, kRightAscension) =
      ReduceLongitude(2, positionTable(kNodeBody, kApparentLongitude), -1);
  motionCodeTable(kNodeBody) = RateMotionCode(positionTable(kNodeBody, kLongitudeRate));

  // Mean apogee: the point of the mean orbit (node Omega_m, inclination i_m) at the argument of
  // latitude u, carried to the ecliptic on the sphere: sin(beta) = sin(u) sin(i) and
  // tan(lambda - Omega) = cos(i) tan(u). Its latitude and its longitude both use i_m.
  {
    const double lambda0 = Norm360(263.35324312 + Norm360(4069.01363525 * T) +
                                   (-37.1582 * T * T - 0.04497 * T * T * T +
                                    0.00018948 * T * T * T * T) / 3600.0);
    const double u = Norm360(lambda0 - Om_m);
    const double lat = std::asin(std::sin(u * kDeg) * std::sin(im)) / kDeg;
    const double reduction =
        std::atan2(std::sin(u * kDeg) * std::cos(im), std::cos(u * kDeg)) / kDeg - u;
    const double lambdaE = Norm360(lambda0 + reduction);
    if (lunarApogeeMode == 0 || lunarApogeeMode == 1) {
      positionTable(kApogeeBody, kApparentLongitude) = lambdaE + dpsi;
      positionTable(kApogeeBody, kEclipticLatitude) = lat;
      positionTable(kApogeeBody, kGeocentricDistance) = am * (1 + em);
      positionTable(kApogeeBody, kLongitudeRate) = MeanApogeeRate(T);
    }
    lunarPoints(kMeanApogee) = lambdaE + dpsi;
  }

  // True (osculating) apogee.
  {
    const double u = Norm360((varpi + M_PI - Om) / kDeg);
    const double lambda = Norm360((varpi + M_PI) / kDeg + ReduceLongitude(1, u, -1) + dpsi);
    // The apogee of the osculating orbit at the argument of latitude u: sin(beta) = sin(u) sin(i).
    const double lat = std::asin(std::sin(u * kDeg) * std::sin(inc)) / kDeg;
    const double rate = pointRates[1] + MeanApogeeRate(T);
    if (lunarApogeeMode == 2) {
      positionTable(kApogeeBody, kApparentLongitude) = lambda;
      positionTable(kApogeeBody, kEclipticLatitude) = lat;
      positionTable(kApogeeBody, kGeocentricDistance) = a * (1 + e);
      positionTable(kApogeeBody, kLongitudeRate) = rate;
    }
    lunarPoints(kTrueApogee) = lambda;
    DeferTopocentricPoint(2, 12, lambda, lat, a * (1 + e));
    DeferTopocentricPoint(3, 14, lambda, lat, 2 * a * e);
    DeferTopocentricPoint(4, 13, Norm360(lambda + 180.0), -lat, a * (1 - e));
  }
  {
    Vector3 v;
    PolarToVector(positionTable(kApogeeBody, kApparentLongitude),
                  positionTable(kApogeeBody, kEclipticLatitude), 1.0, v);
    RotateByObliquity(1, v);
    double ra, dec, r;
    VectorToPolar(v, ra, dec, r);
    positionTable(kApogeeBody, kRightAscension) = ra;
    positionTable(kApogeeBody, kDeclination) = dec;
  }
  motionCodeTable(kApogeeBody) = RateMotionCode(positionTable(kApogeeBody, kLongitudeRate));

  if (topocentricFlag) {
    if (lunarNodeMode == 2) MakeTopocentric(98);
    if (lunarApogeeMode == 2) MakeTopocentric(99);
  }
}

double LunarPointRate(int first, int last) { return LunarPointRateAt(julianCenturies, first, last); }

double LunarPointRateAt(double T, int first, int last) {
  // The arguments first, then their cosines several at a time.
  constexpr int kTerms = decltype(lunarRateTerms)::upper1;
  double arg[kTerms] = {}, sine[kTerms], cosine[kTerms];
  const int count = last - first + 1;
  for (int k = first; k <= last; ++k) {
    const double c0 = lunarRateTerms(k, 2), c1 = lunarRateTerms(k, 3), c2 = lunarRateTerms(k, 4);
    const double c3 = lunarRateTerms(k, 5), c4 = lunarRateTerms(k, 6);
    arg[k - first] = c0 + T * (c1 + T * (c2 + T * (c3 + T * c4)));
  }
  SinCosArray(arg, count, sine, cosine);
  double sum = 0;
  for (int k = first; k <= last; ++k) {
    const double c1 = lunarRateTerms(k, 3), c2 = lunarRateTerms(k, 4);
    const double c3 = lunarRateTerms(k, 5), c4 = lunarRateTerms(k, 6);
    sum += lunarRateTerms(k, 1) * cosine[k - first] * (c1 + T * (2 * c2 + T * (3 * c3 + T * 4 * c4)));
  }
  if (first == 23)
    sum += 15.80582597350339 * T * std::cos((103.2 + 377336.3 * T) * kDeg);
  else
    sum += -0.8742910983270983 * std::cos((125.0 - 1934.1 * T) * kDeg) +
           0.14525764499110605 * std::cos((220.2 - 1935.5 * T) * kDeg) +
           0.2407957465147993 * T * std::cos((357.5 + 35999.1 * T) * kDeg);
  return sum / 36525.0 * 180.0 / M_PI;
}

void TopocentricVector(double lon, double lat, double r, double& lonOut, double& latOut,
                       double& rOut) {
  const double site[3] = {chartSite(kObserverX), chartSite(kObserverY), chartSite(kObserverZ)};
  TopocentricWith(obliquityTable(1, 1), obliquityTable(1, 2), site, lon, lat, r, lonOut, latOut, rOut);
}

void CompleteLunarPoints() {
  PendingPoints& p = pendingPoints;
  if (!p.pending) return;
  p.pending = false;
  for (const PendingPoints::Point& q : p.points) {
    double lon, lat, r;
    TopocentricWith(p.sine, p.cosine, p.site, q.lon, q.lat, q.r, lon, lat, r);
    lunarPoints(q.index) = lon;
  }
}

// The six passages of the last FindLunarApsides of each kind (perigee, apogee): they change only
// once a month, and the days of an ephemeris between take them from here. Their longitudes are
// referred to the equinox of the day they were computed for (`precession`, the Moon's mean
// longitude carries it): another day moves them by the precession between the two.
struct ApsidePassages {
  bool valid = false;
  std::uint32_t version = 0;
  double k0 = 0, precession = 0;
  int column = 0;
  SeriesReuse reuse = SeriesReuse::kNone;
  Array2<double, 6, 2> points;
};
ApsidePassages apsidePassages[2];

double FindLunarApsides(double offset, int column, SeriesReuse reuse) {
  const double k0 = std::trunc((decimalYear - 1999.97) * 13.2555) + offset - 3;
  const double precession = PrecessionBetweenEpochs(kJ2000, dayNumber + chartConstants(kDeltaT));
  ApsidePassages& kept = apsidePassages[offset == 0 ? 0 : 1];
  if (kept.valid && kept.version == seriesTablesVersion && kept.k0 == k0 && kept.column == column &&
      kept.reuse == reuse) {
    // The arguments left at the instant, as the passages' own computation leaves them.
    ComputeFundamentalArguments(julianCenturies);
    return LagrangeInterpolate(6, dayNumber + kJulianDayOffset, kept.points) + (precession - kept.precession);
  }
  kept.valid = false;
  Array2<double, 6, 2>& points = kept.points;
  Vector3 pos, vel;
  for (int j = 1; j <= 6; ++j) {
    const double k = k0 + j, t = k / 1325.55;
    double jde = 2451534.6698 + 27.55454988 * k - 0.0006886 * t * t - 0.000001098 * t * t * t +
                 0.0000000052 * t * t * t * t;
    ComputeFundamentalArguments((jde - 2451545.0) / 36525.0);
    const double D = delaunayArguments(1) * kDeg, M = delaunayArguments(4) * kDeg;
    const double F = delaunayArguments(2) * kDeg;
    double sum = 0;
    for (int r = 1; r <= perigeeApogeeTerms.upper1; ++r)
      sum += perigeeApogeeTerms(r, column) *
             std::sin(perigeeApogeeTerms(r, 1) * D + perigeeApogeeTerms(r, 2) * M +
                      perigeeApogeeTerms(r, 3) * F);
    jde += sum;
    const double Tj = (jde - 2451545.0) / 36525.0;
    MoonState(Tj, 1, pos, vel, reuse);
    double lambda = pos(1);
    // Each longitude is taken nearest the one before, whichever way the apsis moved.
    if (j > 1) {
      const double before = points(j - 1, 2);
      while (lambda - before > 180.0) lambda -= 360.0;
      while (lambda - before < -180.0) lambda += 360.0;
    }
    points(j, 1) = jde;
    points(j, 2) = lambda;
  }
  const double result = LagrangeInterpolate(6, dayNumber + kJulianDayOffset, points);
  ComputeFundamentalArguments(julianCenturies);
  kept.valid = true;
  kept.version = seriesTablesVersion;
  kept.k0 = k0;
  kept.precession = precession;
  kept.column = column;
  kept.reuse = reuse;
  return result;
}

void ComputeDarkMoons() {
  elementsTable(kWorkBody, 3) = 0.1587;
  elementsTable(kWorkBody, 5) = 2.5 * kDeg;
  struct Fictitious {
    double epoch, M0, M1, P0, P1, N0, N1;
    int point;
  };
  const Fictitious bodies[2] = {
      {693931.0, 86.6801406, 109037.5358, 151.297051, 1247.484675, 113.3494484, -1143.450993, 24},
      {693201.9582787501, 70.3407215, 109023.2634989, 144.3892785, 1261.75697735, 136.24878256,
       -1131.71719709, 25}};
  for (const Fictitious& f : bodies) {
    const double t = (dayNumber + chartConstants(kDeltaT) - f.epoch) / 36525.0;
    const double M = Norm360(f.M0 + f.M1 * t), P = Norm360(f.P0 + f.P1 * t);
    const double N = Norm360(f.N0 + f.N1 * t);
    const double L = Norm360(M + P + EquationOfCentre(97, M, 1));
    lunarPoints(f.point) = L + ReduceLongitude(97, Norm360(L - N), -1);
  }
}

}  // namespace tavix
