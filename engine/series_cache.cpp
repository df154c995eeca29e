#include "engine/series_cache.h"

#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/series_sums.h"
#include "tables/tables.h"

namespace tavix {

namespace {

// Days per unit of each series' time argument, and the largest |t| the segments take (four
// millennia from J2000): the terms' amplitudes count with |t|^alpha up to there.
constexpr double kDaysPerUnit[2] = {365250.0, 365.25};
constexpr double kLargestTime[2] = {4.0, 4000.0};
// The bound each slow term may add, AU and AU per day.
constexpr double kTermBound = 1e-17;
// Segments kept per body (about 2 kB each) before all are dropped at once.
constexpr std::size_t kMaxSegments = 512;
// The segment lengths (days) and numbers of coefficients tried.
constexpr double kCandidateDays[] = {8, 16, 32, 64, 128, 256, 512, 1024};
constexpr int kCandidateCoefficients[] = {16, 24, 32, 40};
constexpr int kMaxCoefficients = 40;

// Six Chebyshev series on one segment, coefficient k of x, y, z and their rates side by side.
struct Segment {
  double c[kMaxCoefficients][6];
};

// The terms of one coordinate and power, split into slow and fast, each as (A, B, C) triples.
struct Group {
  std::vector<double> slow, fast;
};

struct BodySeries {
  bool made = false;
  std::uint32_t version = 0;  // seriesTablesVersion of the split
  bool used = false;  // whether the split pays at all
  double days = 0, length = 0;  // segment length in days and in units of t
  int coefficients = 0;
  int slowTerms = 0, fastTerms = 0;
  // The segment found last, which the next instant of a run mostly falls in.
  long long lastKey = 0;
  const Segment* last = nullptr;
  int powers = 0;
  Group groups[4][11];
  std::unordered_map<long long, Segment> segments;
  // Scattered instants: the instants that fell within each segment not yet fitted.
  std::unordered_map<long long, int> uses;
};

BodySeries cache[2][11];

// The segments of the quantities of time alone (the lunar series' sums, nutation, the rates of
// the lunar points): 16 days of 32 coefficients each (the fit costs two evaluations of the full
// quantity a day). A segment is fitted on its first use under a search, whose passes and
// refinements come back to the same days, and otherwise once as many instants fell within it as
// the fit costs, so that a run of single instants (an ephemeris at a step of a day or more) takes
// the full quantity and pays for no fit. At most kMaxTimeSegments are kept of each quantity
// (about 6 MB, 180 years), and as many counts of uses, before all of them are dropped at once.
constexpr double kTimeSegment = 16.0 / 36525.0;  // Julian centuries
constexpr int kTimeCoefficients = 32;
constexpr int kTimeFitAfter = kTimeCoefficients;
constexpr std::size_t kMaxTimeSegments = 4096;
struct TimeSegment {
  double c[kTimeCoefficients][6];
};
struct TimeStore {
  std::uint32_t version = 0;
  std::unordered_map<long long, TimeSegment> fitted;
  std::unordered_map<long long, int> uses;
  // The segment found last, which the next instant of a run mostly falls in.
  long long lastKey = 0;
  const TimeSegment* last = nullptr;

  void Clear() {
    fitted.clear();
    uses.clear();
    last = nullptr;
  }
};
TimeStore timeStores[kTimeQuantities];

// Whether a term of amplitude |A| |t|^alpha and frequency C stays within the bound on a segment of
// half-length `half` with n coefficients (the Chebyshev coefficients of cos(C t) beyond m are
// 2 |J_m(|C| half)|).
bool SlowTerm(double A, double C, int alpha, double half, int n, int theory) {
  const int m = n - alpha;
  if (m < 2) return false;
  const double amplitude = std::fabs(A) * std::pow(kLargestTime[theory], alpha);
  if (amplitude == 0) return true;
  const double x = std::fabs(C) * half;
  if (x == 0) return true;
  const double logBound = std::log(2 * amplitude) + m * std::log(x / 2) - std::lgamma(m + 1.0);
  const double rateFactor = (std::fabs(C) + alpha / kLargestTime[theory]) / kDaysPerUnit[theory];
  const double limit = std::log(kTermBound);
  return logBound < limit && logBound + std::log(rateFactor) < limit;
}

// The split of a body's series for the segment length that costs least per evaluation at a
// daily step: the slow terms' fits amortised over the days of a segment, plus the fast terms.
void MakeSplit(int theory, const SeriesTerms& terms, BodySeries& b) {
  b.made = true;
  b.version = seriesTablesVersion;
  b.segments.clear();
  b.last = nullptr;
  b.used = false;
  b.powers = terms.powers;
  int total = 0;
  for (int c = 1; c <= 3; ++c)
    for (int a = 0; a < terms.powers; ++a) total += terms.counts[c][a];
  double bestCost = total, bestDays = 0;
  int bestCoefficients = 0;
  for (double days : kCandidateDays)
    for (int n : kCandidateCoefficients) {
      const double half = 0.5 * days / kDaysPerUnit[theory];
      int slow = 0;
      for (int c = 1; c <= 3; ++c)
        for (int a = 0; a < terms.powers; ++a)
          for (int k = 0; k < terms.counts[c][a]; ++k) {
            const double* t = terms.terms[c][a] + 3 * k;
            if (SlowTerm(t[0], t[2], a, half, n, theory)) ++slow;
          }
      // The Clenshaw sums of six series count as terms too.
      const double cost = slow * static_cast<double>(n) / days + (total - slow) + 6.0 * n / 8;
      if (cost < bestCost) {
        bestCost = cost;
        bestDays = days;
        bestCoefficients = n;
      }
    }
  if (bestDays == 0) return;
  b.used = true;
  b.coefficients = bestCoefficients;
  b.days = bestDays;
  b.length = bestDays / kDaysPerUnit[theory];
  b.slowTerms = b.fastTerms = 0;
  const double half = 0.5 * b.length;
  for (int c = 1; c <= 3; ++c)
    for (int a = 0; a < terms.powers; ++a) {
      Group& g = b.groups[c][a];
      g.slow.clear();
      g.fast.clear();
      for (int k = 0; k < terms.counts[c][a]; ++k) {
        const double* t = terms.terms[c][a] + 3 * k;
        const bool slow = SlowTerm(t[0], t[2], a, half, b.coefficients, theory);
        std::vector<double>& to = slow ? g.slow : g.fast;
        to.insert(to.end(), t, t + 3);
        ++(slow ? b.slowTerms : b.fastTerms);
      }
    }
}

// The sum of one half (slow or fast) of a body's series at t: position and rate by t.
void SumHalf(const BodySeries& b, bool slow, double t, double position[3], double rate[3]) {
  for (int c = 1; c <= 3; ++c) {
    double value = 0, derivative = 0, power = 1, lower = 0;
    for (int a = 0; a < b.powers; ++a) {
      const std::vector<double>& terms = slow ? b.groups[c][a].slow : b.groups[c][a].fast;
      if (!terms.empty()) {
        double S, D;
        SumCosineSeries(terms.data(), static_cast<int>(terms.size() / 3), t, S, D);
        value += S * power;
        derivative += D * power + a * lower * S;
      }
      lower = power;
      power *= t;
    }
    position[c - 1] = value;
    rate[c - 1] = derivative;
  }
}

// c0 / 2 + sum c_k T_k(x) of the first `Count` of six series by Clenshaw's recurrence
// (coefficient k of the six at c[k]).
template <int Count = 6>
void Clenshaw(const double (*c)[6], int n, double x, double out[6]) {
  double b1[Count] = {}, b2[Count] = {};
  const double x2 = 2 * x;
  for (int k = n - 1; k >= 1; --k)
    for (int q = 0; q < Count; ++q) {
      const double v = x2 * b1[q] - b2[q] + c[k][q];
      b2[q] = b1[q];
      b1[q] = v;
    }
  for (int q = 0; q < Count; ++q) out[q] = x * b1[q] - b2[q] + 0.5 * c[0][q];
}

// The n Chebyshev coefficients of six series from their values at the nodes j = 0..n-1.
void Coefficients(const double (*values)[6], int n, double (*c)[6]) {
  for (int k = 0; k < n; ++k) {
    double sum[6] = {};
    for (int j = 0; j < n; ++j) {
      const double w = std::cos(M_PI * k * (j + 0.5) / n);
      for (int q = 0; q < 6; ++q) sum[q] += values[j][q] * w;
    }
    for (int q = 0; q < 6; ++q) c[k][q] = 2.0 * sum[q] / n;
  }
}

// The coefficients of a segment from the slow terms at the Chebyshev nodes of start..start+length.
void Fit(const BodySeries& b, double start, Segment& s) {
  const int n = b.coefficients;
  double values[kMaxCoefficients][6];
  for (int j = 0; j < n; ++j) {
    const double x = std::cos(M_PI * (j + 0.5) / n);
    double p[3], r[3];
    SumHalf(b, true, start + 0.5 * b.length * (x + 1), p, r);
    for (int c = 0; c < 3; ++c) {
      values[j][c] = p[c];
      values[j][c + 3] = r[c];
    }
  }
  Coefficients(values, n, s.c);
}


}  // namespace

void ReleaseSeriesSegments() {
  for (auto& theory : cache)
    for (BodySeries& b : theory) {
      b.segments.clear();
      b.uses.clear();
      b.last = nullptr;
    }
  for (TimeStore& store : timeStores) store.Clear();
}

bool SegmentShape(int theory, int body, double& days, int& coefficients, int& slowTerms,
                  int& fastTerms) {
  if (theory < 0 || theory > 1 || body < 0 || body > 10) return false;
  const BodySeries& b = cache[theory][body];
  if (!b.made) return false;
  days = b.used ? b.days : 0;
  coefficients = b.used ? b.coefficients : 0;
  slowTerms = b.used ? b.slowTerms : 0;
  fastTerms = b.used ? b.fastTerms : 0;
  return true;
}

bool SeriesFromSegments(SeriesReuse reuse, int theory, int body, double t, const SeriesTerms& terms,
                        Vector3& position, Vector3& rate) {
  if (reuse == SeriesReuse::kNone || theory < 0 || theory > 1 || body < 2 || body > 10)
    return false;
  if (!(std::fabs(t) <= kLargestTime[theory])) return false;
  BodySeries& b = cache[theory][body];
  if (!b.made || b.version != seriesTablesVersion) MakeSplit(theory, terms, b);
  if (!b.used) return false;
  const double q = std::floor(t / b.length);
  const long long key = static_cast<long long>(q);
  const double start = q * b.length;
  if (!b.last || b.lastKey != key) {
    auto found = b.segments.find(key);
    if (found == b.segments.end()) {
      // Scattered instants pay for a fit only where enough of them come back to its segment.
      if (reuse == SeriesReuse::kScattered) {
        if (b.uses.size() >= kMaxSegments) b.uses.clear();
        if (++b.uses[key] < b.coefficients) return false;
        b.uses.erase(key);
      }
      if (b.segments.size() >= kMaxSegments) b.segments.clear();
      found = b.segments.emplace(key, Segment{}).first;
      Fit(b, start, found->second);
    }
    b.last = &found->second;
    b.lastKey = key;
  }
  const Segment& s = *b.last;
  const double x = 2 * (t - start) / b.length - 1;
  double p[3], r[3], slow[6];
  SumHalf(b, false, t, p, r);
  Clenshaw(s.c, b.coefficients, x, slow);
  for (int c = 0; c < 3; ++c) {
    position(c + 1) = slow[c] + p[c];
    rate(c + 1) = slow[c + 3] + r[c];
  }
  return true;
}

bool TimeQuantityFromSegments(SeriesReuse reuse, TimeQuantity quantity, double T,
                              TimeQuantityValues full, int count, double* values) {
  if (reuse == SeriesReuse::kNone || !(std::fabs(T) <= 40) || quantity < 0 ||
      quantity >= kTimeQuantities || count < 1 || count > 6)
    return false;
  TimeStore& store = timeStores[quantity];
  if (store.version != seriesTablesVersion) {
    store.Clear();
    store.version = seriesTablesVersion;
  }
  const double q = std::floor(T / kTimeSegment);
  const long long key = static_cast<long long>(q);
  const double start = q * kTimeSegment;
  if (!store.last || store.lastKey != key) {
    auto found = store.fitted.find(key);
    if (found == store.fitted.end()) {
      if (reuse != SeriesReuse::kSearch) {
        if (store.uses.size() >= kMaxTimeSegments) store.uses.clear();
        if (++store.uses[key] < kTimeFitAfter) return false;
      }
      if (store.fitted.size() >= kMaxTimeSegments) store.Clear();
      store.uses.erase(key);
      double nodes[kTimeCoefficients][6] = {};
      for (int j = 0; j < kTimeCoefficients; ++j) {
        const double x = std::cos(M_PI * (j + 0.5) / kTimeCoefficients);
        full(start + 0.5 * kTimeSegment * (x + 1), nodes[j]);
      }
      found = store.fitted.emplace(key, TimeSegment{}).first;
      Coefficients(nodes, kTimeCoefficients, found->second.c);
    }
    store.last = &found->second;
    store.lastKey = key;
  }
  double out[6];
  const double x = 2 * (T - start) / kTimeSegment - 1;
  if (count <= 2)
    Clenshaw<2>(store.last->c, kTimeCoefficients, x, out);
  else
    Clenshaw(store.last->c, kTimeCoefficients, x, out);
  for (int k = 0; k < count; ++k) values[k] = out[k];
  return true;
}

}  // namespace tavix
