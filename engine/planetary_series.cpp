#include "engine/planetary_series.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/angles.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/kepler.h"
#include "engine/series_cache.h"
#include "engine/series_sums.h"
#include "engine/state.h"
#include "tables/tables.h"

namespace tavix {

namespace {

// The n-th root of x >= 0, by the square and cube roots for the powers the jets take.
double RootOf(double x, int n) {
  switch (n) {
    case 2: return std::sqrt(x);
    case 3: return std::cbrt(x);
    case 4: return std::sqrt(std::sqrt(x));
    default: return std::pow(x, 1.0 / n);
  }
}

// The Taylor expansions of each body's series about the instant at which they were made, for the
// pass that names a LocalSeriesJets: for coordinate c and power j (slots 2..) the coefficients of the sum in
// the powers of (t - t0) up to `order`, and the radius within which the remainder of the position
// stays below kJetError and that of the rate below kJetRateError.
struct SeriesJet {
  bool valid = false;
  double t0 = 0, radius = 0;
  int lastSlot = 0, order = kJetOrder;
  double coefficients[4][12][kJetOrder + 1] = {};
};
SeriesJet seriesJets[2][11];
// AU: a hundredth of the segments' error.
constexpr double kJetError = 1e-15;
// AU a day: the rounding of the full series' phases in the rates.
constexpr double kJetRateError = 1e-12;

// A body's terms for its sums and their expansions: the three coordinates' series of every power
// of time share most of their frequencies, so that each row holds one frequency C with the phase
// B0 of its first term and each series' term of that frequency turned to that phase
// (SumSharedSeries, SumSharedJets), one sine and cosine for all of them (a third of the sines of
// the terms one by one). The rows are ordered by the highest power that has terms in them,
// highest first, so that the rows of each power come first (count[j] of them for slot j, padded to
// a multiple of 8); the bound of each series' next derivative does not depend on t. Made anew
// whenever the series tables were loaded again.
struct SharedFrequencyTerms {
  bool made = false;
  std::uint32_t version = 0;
  int rows = 0;
  int count[12] = {};
  std::vector<double> B0, C, K[12][3], S[12][3], sine, cosine;
  // The series with a term in each block of eight rows (SharedBlockTerms).
  std::vector<std::uint32_t> blockTerms;
  // The largest |B0| and |C| of the rows: |B0 + C t| is at most largestBase + largestRate |t|.
  double largestBase = 0, largestRate = 0;
  // The bounds of the next derivative over its factorial of the expansions to the powers 2..kJetOrder.
  double remainder[kJetOrder - 1][4][12] = {};
};
SharedFrequencyTerms sharedTerms[2][11];

// The largest |t| of each theory's series (4000 years from J2000, in millennia and in years),
// and the terms (AU, |K| + |S| times |t|^power there) below which a row's sines may be the near
// ones (SharedBlockTerms): the sum of such terms of a coordinate's series is at most 1.7e-3 AU
// for the bodies of "vsopm.fle" (Mars's), so that they move it by at most 1.1e-16 AU, within
// its rounding.
constexpr double kLargestTime[2] = {4.0, 4000.0};
constexpr double kNearTerm = 1e-4;

// The counts of rows and the terms of each power 0.. of a body's shared terms, as the sums over
// them (SumSharedSeries, SumSharedJets) take them.
struct SharedTermPowers {
  int counts[11] = {};
  const double* K[11][3] = {};
  const double* S[11][3] = {};
  SharedTermPowers(const SharedFrequencyTerms& f, int lastSlot) {
    for (int j = 2; j <= lastSlot; ++j) {
      counts[j - 2] = f.count[j];
      for (int i = 0; i < 3; ++i) {
        K[j - 2][i] = f.K[j][i].data();
        S[j - 2][i] = f.S[j][i].data();
      }
    }
  }
};

template <int N, int Slots>
void MakeSharedTerms(int theory, const Array1<double, N>& coefficients,
                     const Array3<std::int32_t, 10, 3, Slots>& index, int body, int lastSlot,
                     SharedFrequencyTerms& f) {
  if (f.made && f.version == seriesTablesVersion) return;
  f = SharedFrequencyTerms();
  // Each term goes to the first row of its frequency where its series has no term yet (a series
  // may repeat a frequency).
  struct Placed {
    std::size_t row;
    int j, c;
    double K, S;
  };
  std::vector<Placed> placed;
  std::vector<double> B0, C;
  std::vector<int> top;
  std::vector<std::uint64_t> taken;
  std::unordered_multimap<double, std::size_t> rowsOf;
  const double* term = coefficients.data() + 1 + 3 * static_cast<std::size_t>(index(body, 1, 1) - 1);
  for (int c = 1; c <= 3; ++c)
    for (int j = 2; j <= lastSlot; ++j) {
      const std::uint64_t bit = std::uint64_t{1} << (3 * j + c - 1);
      double bound[kJetOrder - 1] = {};
      for (int k = 0; k < index(body, c, j); ++k, term += 3) {
        const double A = term[0], B = term[1], Cj = term[2];
        std::size_t row = C.size();
        auto range = rowsOf.equal_range(Cj);
        for (auto it = range.first; it != range.second; ++it)
          if (!(taken[it->second] & bit)) {
            row = it->second;
            break;
          }
        if (row == C.size()) {
          rowsOf.emplace(Cj, row);
          B0.push_back(B);
          C.push_back(Cj);
          top.push_back(j);
          taken.push_back(0);
        }
        taken[row] |= bit;
        top[row] = std::max(top[row], j);
        const double delta = B - B0[row];
        placed.push_back({row, j, c, A * std::cos(delta), -A * std::sin(delta)});
        double power = std::fabs(A * Cj * Cj);
        for (int n = 2; n <= kJetOrder; ++n) bound[n - 2] += power *= std::fabs(Cj);
      }
      double factorial = 2;
      for (int n = 2; n <= kJetOrder; ++n) f.remainder[n - 2][c][j] = bound[n - 2] / (factorial *= n + 1);
    }
  // The rows whose terms need the full sines (SharedBlockTerms).
  std::vector<char> full(C.size(), 0);
  for (const Placed& p : placed)
    if (!((std::fabs(p.K) + std::fabs(p.S)) * std::pow(kLargestTime[theory], p.j - 2) <= kNearTerm))
      full[p.row] = 1;
  // The rows by their highest power, highest first; among those of one power the ones that need
  // the full sines first, so that few blocks do, then by the series they hold, so that more
  // blocks hold none of a series.
  std::vector<std::size_t> order(C.size());
  for (std::size_t r = 0; r < order.size(); ++r) order[r] = r;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (top[a] != top[b]) return top[a] > top[b];
    if (full[a] != full[b]) return full[a] > full[b];
    return taken[a] < taken[b];
  });
  std::vector<std::size_t> position(C.size());
  for (std::size_t r = 0; r < order.size(); ++r) position[order[r]] = r;
  auto padded = [](std::size_t n) { return static_cast<int>((n + 7) / 8 * 8); };
  f.rows = padded(C.size());
  f.B0.assign(static_cast<std::size_t>(f.rows), 0);
  f.C.assign(static_cast<std::size_t>(f.rows), 0);
  for (std::size_t r = 0; r < order.size(); ++r) {
    f.B0[r] = B0[order[r]];
    f.C[r] = C[order[r]];
    f.largestBase = std::max(f.largestBase, std::fabs(f.B0[r]));
    f.largestRate = std::max(f.largestRate, std::fabs(f.C[r]));
  }
  f.sine.assign(static_cast<std::size_t>(f.rows), 0);
  f.cosine.assign(static_cast<std::size_t>(f.rows), 0);
  for (int j = 2; j <= lastSlot; ++j) {
    f.count[j] = padded(static_cast<std::size_t>(std::count_if(top.begin(), top.end(), [j](int t) { return t >= j; })));
    for (int i = 0; i < 3; ++i) {
      f.K[j][i].assign(static_cast<std::size_t>(f.count[j]), 0);
      f.S[j][i].assign(static_cast<std::size_t>(f.count[j]), 0);
    }
  }
  for (const Placed& p : placed) {
    f.K[p.j][p.c - 1][position[p.row]] = p.K;
    f.S[p.j][p.c - 1][position[p.row]] = p.S;
  }
  const SharedTermPowers terms(f, lastSlot);
  f.blockTerms = SharedBlockTerms(lastSlot - 1, terms.counts, terms.K, terms.S,
                                  kLargestTime[theory], kNearTerm);
  f.version = seriesTablesVersion;
  f.made = true;
}

template <int N, int Slots>
void MakeJet(int theory, const Array1<double, N>& coefficients, const Array3<std::int32_t, 10, 3, Slots>& index,
             int body, int lastSlot, double t, int order, SeriesJet& jet) {
  jet.order = std::clamp(order, 2, kJetOrder);
  SharedFrequencyTerms& f = sharedTerms[theory][body];
  MakeSharedTerms(theory, coefficients, index, body, lastSlot, f);
  const int powers = lastSlot - 1;
  const SharedTermPowers terms(f, lastSlot);
  double sums[11][3][kJetOrder + 1] = {};
  if (f.rows > 0)
    SumSharedJets(f.B0.data(), f.C.data(), f.rows, powers, terms.counts, terms.K, terms.S,
                  f.blockTerms.data(), t, f.largestBase + f.largestRate * std::fabs(t), order,
                  f.sine.data(), f.cosine.data(), sums);
  for (int j = 2; j <= lastSlot; ++j)
    for (int c = 1; c <= 3; ++c)
      for (int k = 0; k <= kJetOrder; ++k) jet.coefficients[c][j][k] = sums[j - 2][c - 1][k];
  // |t| stays below this within any radius that matters (a thousandth of the time unit).
  const double scale = std::fabs(t) + 1e-3;
  double radius = std::numeric_limits<double>::infinity();
  const int bounds = jet.order - 2;
  // The rate's remainder is (order + 1) bound radius^order, in AU per time unit.
  const double rateError = kJetRateError * (theory == 0 ? 365250.0 : 365.25);
  // The radius of the coordinate of the largest bound, the least of the three.
  double largest = 0;
  for (int c = 1; c <= 3; ++c) {
    double bound = 0, power = 1;
    for (int j = 2; j <= lastSlot; ++j) {
      bound += f.remainder[bounds][c][j] * power;
      power *= scale;
    }
    largest = std::max(largest, bound);
  }
  if (largest > 0)
    radius = std::min(RootOf(kJetError / largest, jet.order + 1),
                      RootOf(rateError / ((jet.order + 1) * largest), jet.order));
  // Within a thousandth of the time unit, where the powers of t stay below `scale`.
  jet.radius = std::min(radius, 1e-3);
  jet.t0 = t;
  jet.lastSlot = lastSlot;
  jet.valid = true;
}

// Sums the series of one object at the time argument t (powers: element k + 2 = t^k), slots
// 2..lastSlot of the index holding the term counts of the powers 0.. of each coordinate: one sine
// and cosine per frequency of the object's terms (SharedFrequencyTerms) for all its series.
// seriesSums(j) and seriesRates(j) keep the sums of power j - 2 of the last coordinate and
// their derivatives by t.
template <int N, int Slots>
void SumSeries(int theory, const Array1<double, N>& coefficients, const Array3<std::int32_t, 10, 3, Slots>& index,
               int body, int lastSlot, double t, const Array1<double, 14>& powers, Vector3& position,
               Vector3& velocity) {
  SharedFrequencyTerms& f = sharedTerms[theory][body];
  MakeSharedTerms(theory, coefficients, index, body, lastSlot, f);
  const SharedTermPowers terms(f, lastSlot);
  double sums[11][3][2] = {};
  if (f.rows > 0)
    SumSharedSeries(f.B0.data(), f.C.data(), lastSlot - 1, terms.counts, terms.K, terms.S,
                    f.blockTerms.data(), t, f.largestBase + f.largestRate * std::fabs(t),
                    f.sine.data(), f.cosine.data(), sums);
  for (int c = 1; c <= 3; ++c) {
    double value = 0, rate = 0;
    for (int j = 2; j <= lastSlot; ++j) {
      const int alpha = j - 2;
      double S = sums[alpha][c - 1][0], D = sums[alpha][c - 1][1];
      seriesSums(j) = S;
      seriesRates(j) = D;
      if (alpha > 0) {
        D = D * powers(alpha + 2) + alpha * powers(alpha + 1) * S;
        S *= powers(alpha + 2);
      }
      value += S;
      rate += D;
    }
    position(c) = value;
    velocity(c) = rate;
  }
}

// Position and rate from a body's expansion at t, as SumSeries sums them.
void FromJet(const SeriesJet& jet, double t, Vector3& position, Vector3& velocity) {
  const double d = t - jet.t0;
  for (int c = 1; c <= 3; ++c) {
    double value = 0, rate = 0, power = 1, lowerPower = 0;
    for (int j = 2; j <= jet.lastSlot; ++j) {
      const int alpha = j - 2;
      const double* a = jet.coefficients[c][j];
      const int n = jet.order;
      double S = a[n], D = n * a[n];
      for (int k = n - 1; k >= 1; --k) {
        S = S * d + a[k];
        D = D * d + k * a[k];
      }
      S = S * d + a[0];
      if (alpha > 0) {
        D = D * power + alpha * lowerPower * S;
        S *= power;
      }
      value += S;
      rate += D;
      lowerPower = power;
      power *= t;
    }
    position(c) = value;
    velocity(c) = rate;
  }
}

// The series of a body at t from its expansion among `jets`, made at t where none covers t;
// FALSE without jets.
template <int N, int Slots>
bool SeriesFromJet(const LocalSeriesJets* jets, int theory, const Array1<double, N>& coefficients,
                   const Array3<std::int32_t, 10, 3, Slots>& index, int body, int lastSlot,
                   double t, Vector3& position, Vector3& velocity) {
  if (jets == nullptr || body < 1 || body > 10) return false;
  SeriesJet& jet = seriesJets[theory][body];
  if (!jet.valid || jet.lastSlot != lastSlot || jet.order != jets->order() ||
      !(std::fabs(t - jet.t0) <= jet.radius))
    MakeJet(theory, coefficients, index, body, lastSlot, t, jets->order(), jet);
  FromJet(jet, t, position, velocity);
  return true;
}

// The terms of one body's series by coordinate and power, for their reuse across instants.
template <int N, int Slots>
SeriesTerms TermsOf(const Array1<double, N>& coefficients,
                    const Array3<std::int32_t, 10, 3, Slots>& index, int body, int lastSlot) {
  SeriesTerms s;
  s.powers = lastSlot - 1;
  const double* term = coefficients.data() + 3 * index(body, 1, 1) - 2;
  for (int c = 1; c <= 3; ++c)
    for (int j = 2; j <= lastSlot; ++j) {
      s.terms[c][j - 2] = term;
      s.counts[c][j - 2] = index(body, c, j);
      term += 3 * index(body, c, j);
    }
  return s;
}

}  // namespace

LocalSeriesJets::LocalSeriesJets(int order) : order_(std::clamp(order, 2, kJetOrder)) {
  static std::uint64_t made = 0;
  id_ = ++made;
  for (auto& theory : seriesJets)
    for (SeriesJet& jet : theory) jet.valid = false;
}
LocalSeriesJets::~LocalSeriesJets() = default;

// Without a reuse the series go straight to their sums: the terms by coordinate and power are
// gathered only for the segments.
void EvaluateVsop87(int body, Vector3& p, Vector3& v, const LocalSeriesJets* jets,
                    SeriesReuse reuse) {
  const double tau = julianCenturies / 10.0;
  if (!SeriesFromJet(jets, 0, vsop87Coefficients, vsop87Index, body, 7, tau, p, v) &&
      !(reuse != SeriesReuse::kNone &&
        SeriesFromSegments(reuse, 0, body, tau, TermsOf(vsop87Coefficients, vsop87Index, body, 7),
                           p, v)))
    SumSeries(0, vsop87Coefficients, vsop87Index, body, 7, tau, millenniumPowers, p, v);
  for (int c = 1; c <= 3; ++c) v(c) /= 365250.0;
  if (body == 2)
    for (int c = 1; c <= 3; ++c) {
      p(c) = -p(c);
      v(c) = -v(c);
    }
  if (body >= 2 && body <= 9) DeferElements(body, p, v);
  ApplyFrameMatrix(8, 1, p);
  ApplyFrameMatrix(8, 1, v);
}

void EvaluateVsop2000(int body, Vector3& p, Vector3& v, const LocalSeriesJets* jets,
                      SeriesReuse reuse) {
  const double years = 100.0 * julianCenturies;
  if (!SeriesFromJet(jets, 1, vsop2000Coefficients, vsop2000Index, body, 11, years, p, v) &&
      !(reuse != SeriesReuse::kNone &&
        SeriesFromSegments(reuse, 1, body, years,
                           TermsOf(vsop2000Coefficients, vsop2000Index, body, 11), p, v)))
    SumSeries(1, vsop2000Coefficients, vsop2000Index, body, 11, years, yearPowers, p, v);
  for (int c = 1; c <= 3; ++c) v(c) *= 0.0027378507871321013;
  if (body == 2)
    for (int c = 1; c <= 3; ++c) {
      p(c) = -p(c);
      v(c) = -v(c);
    }
  if (body == 1) {
    ApplyFrameMatrix(8, 1, p);
    ApplyFrameMatrix(8, 1, v);
    double lon, lat, r;
    VectorToPolar(p, lon, lat, r);
    lon += moonLongitudeCorrection;
    PolarToVector(lon, lat, r, p);
    for (int c = 1; c <= 3; ++c) v(c) *= 36525.0;
    double dlon, dlat, dr;
    PolarRates(p, v, dlon, dlat, dr);
    MoonElementsFromPolar(lon * kDeg, lat * kDeg, r * kAuKm, dlon, dlat, dr * kAuKm);
    for (int c = 1; c <= 3; ++c) v(c) *= 2.7378507871321012e-05;
    return;
  }
  DeferElements(body, p, v);
  ApplyFrameMatrix(8, 1, p);
  ApplyFrameMatrix(8, 1, v);
}

void ComputeMeanElements(int planet) {
  const double tau = julianCenturies / 10.0;
  for (int e = 1; e <= 6; ++e) {
    double value = meanElementPolys(planet, e, 8);
    for (int k = 7; k >= 2; --k) value = value * tau + meanElementPolys(planet, e, k);
    meanElementPolys(planet, e, 1) = value;
  }
}

void ApplyPeriodicTerms(int planet, double& a, double& L) {
  const double tau = julianCenturies / 10.0;
  const double x = 0.3595362 * tau;
  const int p = planet - 1;
  // The nineteen angles at once: those of a (terms 1..9), then those of L (terms 1..10), unreduced:
  // within the fast mode's years below 72,000 radians (multipliers up to 142,173), which the sines
  // reduce within a unit of the angle's last place, as a reduction to 2 pi rounds it.
  double angle[19], sine[19], cosine[19];
  for (int k = 1; k <= 9; ++k) angle[k - 1] = perturbMultA(p, k) * x;
  for (int k = 1; k <= 10; ++k) angle[8 + k] = perturbMultL(p, k) * x;
  SinCosArray(angle, 19, sine, cosine);
  for (int k = 1; k <= 8; ++k) {
    a += perturbCosA(p, k) * cosine[k - 1] + perturbSinA(p, k) * sine[k - 1];
    L += perturbCosL(p, k) * cosine[8 + k] + perturbSinL(p, k) * sine[8 + k];
  }
  a += tau * (perturbCosA(p, 9) * cosine[8] + perturbSinA(p, 9) * sine[8]);
  for (int k = 9; k <= 10; ++k) L += tau * (perturbCosL(p, k) * cosine[8 + k] + perturbSinL(p, k) * sine[8 + k]);
}

void MeanElementsToWorkCells(int planet) {
  ComputeMeanElements(planet);
  oscSemiMajorAxis = meanElementPolys(planet, 1, 1);
  oscMeanLongitude = Norm2Pi(meanElementPolys(planet, 2, 1));
  oscEccentricity = meanElementPolys(planet, 3, 1);
  oscPerihelionLongitude = meanElementPolys(planet, 4, 1);
  oscInclination = meanElementPolys(planet, 5, 1);
  oscNode = meanElementPolys(planet, 6, 1);
  ApplyPeriodicTerms(planet, oscSemiMajorAxis, oscMeanLongitude);
}

}  // namespace tavix
