// The lunar rate terms: 80 rows of an amplitude A and the polynomial c0..c4 of an argument, in
// degrees, the columns of T^2, T^3 and T^4 scaled by 1e4, 1e6 and 1e8. Rows 1..22 belong to the
// true node, rows 23..80 to the osculating apogee. The program's rate of such a point beyond its
// mean motion is the sum of A cos(arg) d(arg)/dT over its rows plus a few fixed terms of its own,
// divided by 36525 (degrees per day).
//
// No table of these terms is published; they are fitted here to the daily motion of the Swiss
// Ephemeris true node and osculating apogee over 1800..2400, less the program's mean motion and
// fixed terms. Each argument is an integer combination of the mean arguments D, M, M', F of
// ELP-2000/82 (the polynomials of the first edition of Meeus, Astronomical Algorithms, 1991;
// the second edition's revised values do not give the table's first row). The candidates are
// every combination with |D| <= 8, |M| <= 2, |M'| <= 4 and an even |F| <= 4 whose period is
// shorter than 36 years (slower terms hardly move the rate and cannot be told apart over the
// span). A greedy least-squares search picks three times as many terms as are stored; the largest
// 22 (node) and 58 (apogee) of that fit are kept with their amplitudes and stored by decreasing
// amplitude.

#include <swephexp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "tools/lunar/lunar_tool.h"

namespace tavix::lunar {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double degree = pi / 180.0;

// D, M, M', F in degrees: constant, T, T^2, T^3, T^4 (T in Julian centuries from J2000).
constexpr double meanArguments[4][5] = {
    {297.8502042, 445267.1115168, -0.0016300, 1.0 / 545868.0, -1.0 / 113065000.0},
    {357.5291092, 35999.0502909, -0.0001536, 1.0 / 24490000.0, 0.0},
    {134.9634114, 477198.8676313, 0.0089970, 1.0 / 69699.0, -1.0 / 14712000.0},
    {93.2720993, 483202.0175273, -0.0034029, -1.0 / 3526000.0, 1.0 / 863310000.0},
};
constexpr int multiplierLimits[4] = {8, 2, 4, 4};
constexpr double slowestRate = 1000.0;  // degrees per century: a period of 36 years

// The fit span, 1800 January 1 to 2400 January 1 (Julian Days, dynamical time).
constexpr double spanStart = 2378496.5;
constexpr double spanEnd = 2597641.5;
constexpr int fitSamples = 30000;
constexpr int checkSamples = 5000;
// The library's speed is taken where it agrees with the change of its positions over +-0.01 day.
constexpr double speedAgreement = 1e-3;  // degrees per day
constexpr double differenceStep = 0.01;  // days

// Stored decimals of the amplitude and of columns c0, c1, c2*1e4, c3*1e6, c4*1e8.
constexpr int amplitudeDecimals = 4;
constexpr int polynomialDecimals[5] = {4, 4, 3, 3, 3};
constexpr double polynomialScale[5] = {1.0, 1.0, 1e4, 1e6, 1e8};

struct Point {
  const char* name;
  int body;
  int firstRow, termCount;
};
constexpr Point node{"true node", SE_TRUE_NODE, 1, 22};
constexpr Point apogee{"osculating apogee", SE_OSCU_APOG, 23, 58};
constexpr int rowCount = 80;

using Multipliers = std::array<int, 4>;

// The program's own part of the rate: mean motion plus fixed terms, degrees per day. The node's
// term -0.874 cos(125 - 1934.1 T) is an 18.6-year swing of 1.48 degrees that the library's node
// does not have; no combination of D, M, M', F can take it up, so it stays in the residual.
double ProgramPart(const Point& point, double T) {
  double fixed, mean;
  if (point.body == SE_TRUE_NODE) {
    fixed = -0.8742910983270983 * std::cos((125 - 1934.1 * T) * degree) +
            0.14525764499110605 * std::cos((220.2 - 1935.5 * T) * degree) +
            0.2407957465147993 * T * std::cos((357.5 + 35999.1 * T) * degree);
    mean = (-190.63 + 0.000409094 * T + 5.57e-07 * T * T) / 3600;
  } else {
    fixed = 15.80582597350339 * T * std::cos((103.2 + 377336.3 * T) * degree);
    mean = (401.05 - 0.002034672 * T - 3.693e-06 * T * T) / 3600;
  }
  return fixed / 36525 / degree + mean;
}

// An angle in degrees reduced to 0..360 (exact enough for the arguments here, which stay below
// 1e8 degrees, and much faster than fmod).
double Reduce360(double x) { return x - 360.0 * std::floor(x / 360.0); }

// Polynomial of an argument in degrees, constant reduced to 0..360.
std::array<double, 5> ArgumentPolynomial(const Multipliers& m) {
  std::array<double, 5> c{};
  for (int j = 0; j < 4; ++j)
    for (int p = 0; p < 5; ++p) c[p] += m[j] * meanArguments[j][p];
  c[0] = Reduce360(c[0]);
  return c;
}

std::vector<Multipliers> Candidates() {
  std::vector<Multipliers> candidates;
  const auto& L = multiplierLimits;
  for (int a = -L[0]; a <= L[0]; ++a)
    for (int b = -L[1]; b <= L[1]; ++b)
      for (int c = -L[2]; c <= L[2]; ++c)
        for (int d = -L[3]; d <= L[3]; d += 2) {
          const Multipliers m{a, b, c, d};
          // One of each pair +-arg: the first non-zero multiplier positive.
          const auto first = std::find_if(m.begin(), m.end(), [](int v) { return v != 0; });
          if (first == m.end() || *first < 0) continue;
          if (std::fabs(ArgumentPolynomial(m)[1]) < slowestRate) continue;
          candidates.push_back(m);
        }
  return candidates;
}

struct Sample {
  double T;
  double target;                 // the library's rate less the program's own part, degrees per day
  std::complex<double> unit[4];  // e^(i D), e^(i M), e^(i M'), e^(i F)
  double rate[4];                // their rates, degrees per century

  Sample(double t, double targetRate) : T(t), target(targetRate) {
    for (int j = 0; j < 4; ++j) {
      const double* c = meanArguments[j];
      const double argument = c[0] + T * (c[1] + T * (c[2] + T * (c[3] + T * c[4])));
      unit[j] = std::polar(1.0, Reduce360(argument) * degree);
      rate[j] = c[1] + T * (2 * c[2] + T * (3 * c[3] + T * 4 * c[4]));
    }
  }
};

// n instants over the span at the fractions offset + k (golden ratio) mod 1: a low-discrepancy
// set that does not alias the short periods of the motion as an even grid can, and averages the
// unfitted motion out of the long-period terms much better than random instants.
std::vector<Sample> TakeSamples(const Point& point, int n, double offset, int& rejected) {
  std::vector<Sample> samples;
  samples.reserve(n);
  rejected = 0;
  for (int i = 0; i < n; ++i) {
    const double u = std::fmod(offset + i * 0.6180339887498949, 1.0);
    const double jd = spanStart + u * (spanEnd - spanStart);
    double now[6], before[6], after[6];
    EphemerisCalc(jd, point.body, SEFLG_SPEED, now);
    EphemerisCalc(jd - differenceStep, point.body, 0, before);
    EphemerisCalc(jd + differenceStep, point.body, 0, after);
    double change = after[0] - before[0];
    change -= 360 * std::round(change / 360);
    if (std::fabs(change / (2 * differenceStep) - now[3]) > speedAgreement) {
      ++rejected;
      continue;
    }
    const double T = (jd - 2451545.0) / 36525.0;
    samples.emplace_back(T, now[3] - ProgramPart(point, T));
  }
  if (rejected > n / 100)
    Fail(std::string(point.name) + ": the library's speed disagrees with its positions at " +
         std::to_string(rejected) + " of " + std::to_string(n) + " instants");
  return samples;
}

// Solves the symmetric positive definite system a x = b (n x n, row-major) by Cholesky.
bool SolveNormal(std::vector<double> a, std::vector<double>& b, int n) {
  for (int j = 0; j < n; ++j) {
    double s = a[j * n + j];
    for (int k = 0; k < j; ++k) s -= a[j * n + k] * a[j * n + k];
    if (!(s > 0)) return false;
    a[j * n + j] = std::sqrt(s);
    for (int i = j + 1; i < n; ++i) {
      double t = a[i * n + j];
      for (int k = 0; k < j; ++k) t -= a[i * n + k] * a[j * n + k];
      a[i * n + j] = t / a[j * n + j];
    }
  }
  for (int i = 0; i < n; ++i) {
    double t = b[i];
    for (int k = 0; k < i; ++k) t -= a[i * n + k] * b[k];
    b[i] = t / a[i * n + i];
  }
  for (int i = n - 1; i >= 0; --i) {
    double t = b[i];
    for (int k = i + 1; k < n; ++k) t -= a[k * n + i] * b[k];
    b[i] = t / a[i * n + i];
  }
  return true;
}

// e^(i(aD + bM)) and e^(i(cM' + dF)) at one instant for every multiplier pair within the limits,
// with the rates of those combinations (degrees per century): any candidate's cosine and rate
// then take one complex product.
class ArgumentTables {
 public:
  static constexpr int nb = 2 * multiplierLimits[1] + 1;
  static constexpr int nd = multiplierLimits[3] + 1;
  static constexpr int maxLimit =
      *std::max_element(std::begin(multiplierLimits), std::end(multiplierLimits));

  static int DmIndex(const Multipliers& m) {
    return (m[0] + multiplierLimits[0]) * nb + (m[1] + multiplierLimits[1]);
  }
  static int MfIndex(const Multipliers& m) {
    return (m[2] + multiplierLimits[2]) * nd + (m[3] + multiplierLimits[3]) / 2;
  }

  void Fill(const Sample& s) {
    std::array<std::complex<double>, 2 * maxLimit + 1> powers[4];
    const double* rate = s.rate;
    for (int j = 0; j < 4; ++j) {
      const std::complex<double> unit = s.unit[j];
      const int L = multiplierLimits[j];
      // powers[j][L + n] = unit^n for n = -L..L.
      powers[j].fill(1.0);
      for (int n = 1; n <= L; ++n) {
        powers[j][L + n] = powers[j][L + n - 1] * unit;
        powers[j][L - n] = std::conj(powers[j][L + n]);
      }
    }
    const auto& L = multiplierLimits;
    dm.resize((2 * L[0] + 1) * nb);
    dmRate.resize(dm.size());
    mf.resize((2 * L[2] + 1) * nd);
    mfRate.resize(mf.size());
    for (int a = -L[0]; a <= L[0]; ++a)
      for (int b = -L[1]; b <= L[1]; ++b) {
        const int at = DmIndex({a, b, 0, 0});
        dm[at] = powers[0][L[0] + a] * powers[1][L[1] + b];
        dmRate[at] = a * rate[0] + b * rate[1];
      }
    for (int c = -L[2]; c <= L[2]; ++c)
      for (int d = -L[3]; d <= L[3]; d += 2) {
        const int at = MfIndex({0, 0, c, d});
        mf[at] = powers[2][L[2] + c] * powers[3][L[3] + d];
        mfRate[at] = c * rate[2] + d * rate[3];
      }
  }

  // d/dT of sin(aD + bM + cM' + dF), over 36525 days, in degrees per day: the rate that one
  // degree of amplitude gives.
  double Basis(int dmAt, int mfAt) const {
    const std::complex<double>& x = dm[dmAt];
    const std::complex<double>& y = mf[mfAt];
    return (x.real() * y.real() - x.imag() * y.imag()) * (dmRate[dmAt] + mfRate[mfAt]) *
           (degree / 36525);
  }

 private:
  std::vector<std::complex<double>> dm, mf;
  std::vector<double> dmRate, mfRate;
};

class RateFit {
 public:
  RateFit(const Point& point, const std::vector<Sample>& samples)
      : point_(point), samples_(samples), candidates_(Candidates()) {
    for (const Multipliers& m : candidates_) {
      dmIndex_.push_back(ArgumentTables::DmIndex(m));
      mfIndex_.push_back(ArgumentTables::MfIndex(m));
    }
  }

  // Picks and fits the point's terms; returns them by decreasing amplitude.
  std::vector<std::pair<Multipliers, double>> Run() {
    const int K = point_.termCount;
    residual_.resize(samples_.size());
    for (std::size_t i = 0; i < samples_.size(); ++i) residual_[i] = samples_[i].target;
    for (int pass = 0; pass < 3; ++pass) {
      AddLargest(pass == 0 ? 2 * K : K / 2);
      Fit();
    }
    std::vector<int> order(selected_.size());
    for (std::size_t j = 0; j < order.size(); ++j) order[j] = static_cast<int>(j);
    std::stable_sort(order.begin(), order.end(), [&](int p, int q) {
      return std::fabs(amplitudes_[p]) > std::fabs(amplitudes_[q]);
    });
    // The amplitudes stay those of the fit of the larger set: the terms are nearly orthogonal
    // over the span, and the larger fit leaves less unexplained motion to leak into them.
    std::vector<std::pair<Multipliers, double>> terms;
    for (int j = 0; j < K; ++j)
      terms.push_back({candidates_[selected_[order[j]]], amplitudes_[order[j]]});
    std::stable_sort(terms.begin(), terms.end(), [](const auto& p, const auto& q) {
      return std::fabs(p.second) > std::fabs(q.second);
    });
    return terms;
  }

 private:
  // Projects the residual on every candidate (nearly orthogonal over the span) and adds the
  // `count` with the largest amplitude that are not yet chosen.
  void AddLargest(int count) {
    const std::size_t C = candidates_.size();
    std::vector<double> numerator(C, 0.0), denominator(C, 0.0);
    ArgumentTables tables;
    for (std::size_t i = 0; i < samples_.size(); ++i) {
      tables.Fill(samples_[i]);
      const double r = residual_[i];
      for (std::size_t k = 0; k < C; ++k) {
        const double f = tables.Basis(dmIndex_[k], mfIndex_[k]);
        numerator[k] += f * r;
        denominator[k] += f * f;
      }
    }
    std::vector<int> order;
    for (std::size_t k = 0; k < C; ++k)
      if (std::find(selected_.begin(), selected_.end(), static_cast<int>(k)) == selected_.end())
        order.push_back(static_cast<int>(k));
    std::stable_sort(order.begin(), order.end(), [&](int p, int q) {
      return std::fabs(numerator[p] / denominator[p]) > std::fabs(numerator[q] / denominator[q]);
    });
    for (int j = 0; j < count && j < static_cast<int>(order.size()); ++j)
      selected_.push_back(order[j]);
  }

  // Least squares of the target on the chosen terms, through the normal equations with the
  // columns scaled to unit norm; leaves the amplitudes and the residual.
  void Fit() {
    const int n = static_cast<int>(selected_.size());
    std::vector<double> normal(n * n, 0.0), right(n, 0.0), row(n);
    ArgumentTables tables;
    const auto fillRow = [&](const Sample& s) {
      tables.Fill(s);
      for (int j = 0; j < n; ++j)
        row[j] = tables.Basis(dmIndex_[selected_[j]], mfIndex_[selected_[j]]);
    };
    for (const Sample& s : samples_) {
      fillRow(s);
      for (int j = 0; j < n; ++j) {
        right[j] += row[j] * s.target;
        const double rj = row[j];
        double* out = &normal[j * n];
        for (int k = 0; k <= j; ++k) out[k] += rj * row[k];
      }
    }
    std::vector<double> scale(n);
    for (int j = 0; j < n; ++j) scale[j] = 1 / std::sqrt(normal[j * n + j]);
    for (int j = 0; j < n; ++j) {
      right[j] *= scale[j];
      for (int k = 0; k <= j; ++k) normal[k * n + j] = normal[j * n + k] *= scale[j] * scale[k];
    }
    if (!SolveNormal(normal, right, n))
      Fail(std::string(point_.name) + ": the normal equations are singular");
    amplitudes_.resize(n);
    for (int j = 0; j < n; ++j) amplitudes_[j] = right[j] * scale[j];
    for (std::size_t i = 0; i < samples_.size(); ++i) {
      fillRow(samples_[i]);
      double model = 0;
      for (int j = 0; j < n; ++j) model += amplitudes_[j] * row[j];
      residual_[i] = samples_[i].target - model;
    }
  }

  const Point& point_;
  const std::vector<Sample>& samples_;
  std::vector<Multipliers> candidates_;
  std::vector<int> dmIndex_, mfIndex_;
  std::vector<int> selected_;
  std::vector<double> amplitudes_;
  std::vector<double> residual_;
};

std::string Decimal(double x, int decimals) {
  std::string s = tools::Format("%.*f", decimals, x);
  // No "-0.000" for a value that rounds to zero.
  if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

// The stored items of one row.
std::array<std::string, 6> RowItems(const Multipliers& m, double amplitude) {
  const std::array<double, 5> c = ArgumentPolynomial(m);
  std::array<std::string, 6> items;
  items[0] = Decimal(amplitude, amplitudeDecimals);
  for (int p = 0; p < 5; ++p)
    items[1 + p] = Decimal(c[p] * polynomialScale[p], polynomialDecimals[p]);
  return items;
}

// The rate of rows first..last (1-based) as the program computes it from the loaded table:
// every element times pi/180, column 4 times 1e-4, column 5 times 1e-6, column 6 times 1e-8.
double StoredRate(const std::vector<std::array<double, 6>>& rows, int first, int last, double T) {
  double sum = 0;
  for (int k = first; k <= last; ++k) {
    std::array<double, 6> r = rows[k - 1];
    for (double& v : r) v *= degree;
    r[3] *= 1e-4;
    r[4] *= 1e-6;
    r[5] *= 1e-8;
    const double argument = r[1] + T * (r[2] + T * (r[3] + T * (r[4] + T * r[5])));
    sum += r[0] * std::cos(argument) * (r[2] + T * (2 * r[3] + T * (3 * r[4] + T * 4 * r[5])));
  }
  return sum / 36525 / degree;
}

std::vector<std::array<double, 6>> ParseBlock(const std::filesystem::path& file) {
  const std::vector<std::string> items = ReadBlockItems(file);
  if (items.size() != rowCount * 6)
    Fail(file.string() + ": " + std::to_string(items.size()) + " items, expected " +
         std::to_string(rowCount * 6));
  std::vector<std::array<double, 6>> rows(rowCount);
  for (int k = 0; k < rowCount * 6; ++k)
    rows[k / 6][k % 6] = NumberItem(items[k], file.string() + " item " + std::to_string(k + 1));
  return rows;
}

// The classical leading terms of the true node (degrees), by decreasing amplitude.
struct ClassicalTerm {
  Multipliers m;
  double amplitude;
  const char* name;
};
constexpr ClassicalTerm classicalNode[5] = {
    {{2, 0, 0, -2}, -1.4979, "sin 2(D - F)"},  {{0, 1, 0, 0}, -0.1500, "sin M"},
    {{2, 0, 0, 0}, -0.1226, "sin 2D"},         {{0, 0, 0, 2}, 0.1176, "sin 2F"},
    {{0, 0, 2, -2}, -0.0801, "sin 2(M' - F)"},
};
constexpr double classicalTolerance = 0.003;  // degrees

// The program's fixed node term 0.2407957465147993 T cos(357.5 + 35999.1 T) (radians per century)
// is, at T, the rate of a term (0.2407957465147993 T / (35999.1 pi / 180)) sin M radians; at the
// middle of the span it adds this much to the stored sin M amplitude.
double FixedSinMAmplitude() {
  const double middle = ((spanStart + spanEnd) / 2 - 2451545.0) / 36525.0;
  return 0.2407957465147993 * middle / (35999.1 * degree) / degree;
}

void CheckStored(const std::vector<std::array<double, 6>>& rows,
                 const std::filesystem::path& file) {
  const std::array<double, 6> firstRow = {-1.4979, 49.1562, -75869.8120, 35.458, 4.231, -2.001};
  for (int j = 1; j < 6; ++j) {
    if (rows[0][j] != firstRow[j]) {
      Fail(tools::Format("%s: row 1 column %d is %.4f, expected %.4f", file.string().c_str(), j + 1,
                         rows[0][j], firstRow[j]));
    }
  }
  for (int k = 0; k < 5; ++k) {
    const ClassicalTerm& c = classicalNode[k];
    const std::array<std::string, 6> expected = RowItems(c.m, 0);
    for (int j = 1; j < 6; ++j) {
      if (rows[k][j] != NumberItem(expected[j], "")) {
        Fail(file.string() + ": node row " + std::to_string(k + 1) + " is not the " + c.name +
             " term (fitted to the Swiss Ephemeris files in " + EphemerisFolder() + ")");
      }
    }
    const double amplitude = rows[k][0] + (k == 1 ? FixedSinMAmplitude() : 0.0);
    if (k == 1)
      std::printf(
          "make_lunar: node term 2: %+.4f sin M stored, %+.4f with the fixed T cos M term at the "
          "middle of the "
          "span (classical %+.4f)\n",
          rows[k][0], amplitude, c.amplitude);
    else
      std::printf("make_lunar: node term %d: %+.4f %s (classical %+.4f)\n", k + 1, amplitude,
                  c.name, c.amplitude);
    if (std::fabs(amplitude - c.amplitude) > classicalTolerance)
      Fail(file.string() + ": the fitted " + c.name +
           " term differs from the classical one by more than " + Decimal(classicalTolerance, 3) +
           " degrees (fitted to the Swiss Ephemeris files in " + EphemerisFolder() + ")");
  }
}

// Residual of the stored terms against the library at instants the fit did not use.
void CheckResidual(const Point& point, const std::vector<std::array<double, 6>>& rows,
                   const std::filesystem::path& file) {
  int rejected = 0;
  const std::vector<Sample> samples = TakeSamples(point, checkSamples, 0.3, rejected);
  double targetSquares = 0, residualSquares = 0, worst = 0;
  for (const Sample& s : samples) {
    const double residual =
        s.target - StoredRate(rows, point.firstRow, point.firstRow + point.termCount - 1, s.T);
    targetSquares += s.target * s.target;
    residualSquares += residual * residual;
    worst = std::max(worst, std::fabs(residual));
  }
  const double targetRms = std::sqrt(targetSquares / samples.size());
  const double residualRms = std::sqrt(residualSquares / samples.size());
  std::printf(
      "make_lunar: %s rate, %d terms, 1800..2400 at %zu instants: residual rms %.5f, max %.5f "
      "deg/day "
      "(the motion beyond the program's own part: rms %.5f deg/day)\n",
      point.name, point.termCount, samples.size(), residualRms, worst, targetRms);
  // The fitted terms must carry the bulk of the motion; a wrong sign, unit or argument leaves
  // a residual of the motion's own size.
  if (residualRms > 0.1 * targetRms)
    Fail(file.string() + ": the " + point.name +
         " terms leave more than a tenth of the motion unexplained " +
         "(fitted to the Swiss Ephemeris files in " + EphemerisFolder() + ")");
}

}  // namespace

void MakeRateTerms(const std::filesystem::path& output) {
  std::string text;
  AddComment(
      text,
      "Lunar rate terms, 80 rows: amplitude, argument constant, T, T^2*1e4, T^3*1e6, T^4*1e8");
  AddComment(text,
             "(degrees). Rows 1..22 true node, 23..80 osculating apogee; fitted to the Swiss");
  AddComment(text, "Ephemeris over 1800..2400.");
  for (const Point* point : {&node, &apogee}) {
    int rejected = 0;
    const std::vector<Sample> samples = TakeSamples(*point, fitSamples, 0.0, rejected);
    RateFit fit(*point, samples);
    const auto terms = fit.Run();
    std::printf(
        "make_lunar: %s: %zu instants fitted, %d left out where the library's speed disagrees with "
        "its positions\n",
        point->name, samples.size(), rejected);
    for (const auto& [m, amplitude] : terms)
      for (const std::string& item : RowItems(m, amplitude)) AddItem(text, item);
  }
  PendingOutput pending(output);
  pending.Write(text);
  const std::vector<std::array<double, 6>> rows = ParseBlock(pending.Temporary());
  CheckStored(rows, pending.Temporary());
  CheckResidual(node, rows, output);
  CheckResidual(apogee, rows, output);
  pending.Commit();
}

}  // namespace tavix::lunar
