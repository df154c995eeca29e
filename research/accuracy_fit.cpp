/*
 * Measures how far computed positions lie from reference ones. FitQuadratic does the least-squares
 * work on dated values, and FitPolynomial turns its result into the shared fitTexts, which each
 * call overwrites. The remaining functions convert a pair of values into a difference, format it,
 * accumulate its statistics, and choose the number of dates and the integration step.
 */
#include "research/accuracy_fit.h"

#include <cmath>

#include "common/basic.h"
#include "engine/constants.h"

namespace tavix {

Array1<std::string, 7> fitTexts;
Array1<std::string, 7> geoFitTexts;
Array1<std::string, 7> helioFitTexts;

bool FitQuadratic(const std::vector<double>& days, const std::vector<double>& values, QuadraticFit& fit) {
  const std::size_t n = std::min(days.size(), values.size());
  fit = QuadraticFit();
  if (n < 3) return false;
  std::vector<double> x(n), y(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Centuries from J2000 keep the powers of x small; c1 and c2 are therefore per century and per
    // century squared.
    x[i] = (days[i] - kJ2000) / 36525.0;
    y[i] = values[i];
  }
  // The orthogonal polynomials p_j at the samples and their power-series coefficients (degree up
  // to 3), by the three-term recurrence p_(j+1) = (x - alpha_j) p_j - beta_j p_(j-1) (Forsythe,
  // J. SIAM 5, 1957, 74-88).
  std::vector<double> previous(n, 0.0), current(n, 1.0);
  // `pc` and `cc` hold the power coefficients of the previous and current polynomial, in step with
  // their sample values in `previous` and `current`.
  double pc[4] = {0, 0, 0, 0}, cc[4] = {1, 0, 0, 0}, coefficients[4] = {0, 0, 0, 0};
  double previousS = 0;
  for (int j = 0; j <= 2; ++j) {
    double s = 0, sx = 0, sy = 0;
    for (std::size_t i = 0; i < n; ++i) {
      s += current[i] * current[i];
      sx += x[i] * current[i] * current[i];
      sy += y[i] * current[i];
    }
    // Dates that are all the same leave no polynomial of this degree.
    if (!(s > 0)) break;
    // Orthogonality lets each degree's share b be added without revising the earlier ones. For x =
    // -1, 0, 1 and y = 1, 0, 1, b is 2/3, 0, 1 and the last polynomial is x^2 - 2/3, so the sum is
    // exactly x^2.
    const double alpha = sx / s, beta = j == 0 ? 0 : s / previousS, b = sy / s;
    for (int k = 0; k < 4; ++k) coefficients[k] += b * cc[k];
    double nc[4];
    // Multiplying by x moves every coefficient up one place, hence cc[k - 1].
    for (int k = 0; k < 4; ++k) nc[k] = (k > 0 ? cc[k - 1] : 0) - alpha * cc[k] - beta * pc[k];
    for (std::size_t i = 0; i < n; ++i) {
      const double next = (x[i] - alpha) * current[i] - beta * previous[i];
      previous[i] = current[i];
      current[i] = next;
    }
    for (int k = 0; k < 4; ++k) {
      pc[k] = cc[k];
      cc[k] = nc[k];
    }
    previousS = s;
  }
  fit.c0 = coefficients[0];
  fit.c1 = coefficients[1];
  fit.c2 = coefficients[2];
  double ssr = 0, sum = 0, sumSquares = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double f = fit.c0 + x[i] * (fit.c1 + x[i] * fit.c2);
    ssr += (f - y[i]) * (f - y[i]);
    sum += y[i];
    sumSquares += y[i] * y[i];
  }
  const double sst = sumSquares - sum / static_cast<double>(n) * sum;
  // Three fitted coefficients leave n - 3 degrees of freedom; with three samples there are none,
  // and 0 is reported.
  fit.variance = n > 3 ? ssr / static_cast<double>(n - 3) : 0;
  fit.determination = sst == 0 ? 1 : std::max(0.0, 1 - ssr / sst);
  return true;
}

void FitPolynomial(int n, const std::vector<double>& dates, const std::vector<double>& values) {
  // Cleared first so that a refused fit shows no earlier result; entries 4 and 5 stay empty even
  // after a good one.
  for (int k = 1; k <= 7; ++k) fitTexts(k).clear();
  const std::size_t count = n < 0 ? 0 : static_cast<std::size_t>(n);
  QuadraticFit fit;
  if (count > dates.size() || count > values.size() ||
      !FitQuadratic(std::vector<double>(dates.begin(), dates.begin() + static_cast<long>(count)),
                    std::vector<double>(values.begin(), values.begin() + static_cast<long>(count)), fit))
    return;
  fitTexts(1) = Fixed(fit.c2, 9, 4);
  fitTexts(2) = Fixed(fit.c1, 9, 4);
  fitTexts(3) = Fixed(fit.c0, 9, 4);
  fitTexts(6) = Fixed(fit.variance, 7, 2);
  fitTexts(7) = Fixed(fit.determination, 7, 2);
}

double AccuracyDifference(int k, double own, double reference) {
  double d = own - reference;
  if (k == 3) return d * kAuKm;
  // Takes the short way round the circle: 359.9 against 0.1 differs by 359.8, which becomes -0.2
  // degrees, or -720 arcseconds.
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d * 3600;
}

std::string AccuracyCell(int k, double difference) {
  return k == 3 ? Fixed(difference, 10, 3) : Fixed(difference, 9, 2);
}

void AccuracyStatistics::Add(double d) {
  ++count;
  sumOfSquares += d * d;
  // Compared by size but stored with its sign; of equal sizes the first stays.
  if (std::fabs(d) > std::fabs(largest)) largest = d;
}

double AccuracyStatistics::Rms() const {
  return count > 0 ? std::sqrt(sumOfSquares / static_cast<double>(count)) : 0;
}

long AccuracyDateCount(double start, double end, double step) {
  if (!(step != 0) || !std::isfinite(step) || !std::isfinite(start) || !std::isfinite(end)) return 0;
  // Counts the start date too: 0 to 10 by 3 gives 4 dates. A step pointing away from the end gives
  // less than 1, thus 0.
  const double n = std::floor((end - start) / step) + 1;
  if (!(n >= 1)) return 0;
  // Capped before the cast, as a tiny step can give a count that long cannot hold.
  return n > 1e15 ? static_cast<long>(1e15) : static_cast<long>(n);
}

double AccuracyIntegrationStep(bool nearEarth, double q) {
  if (!nearEarth) return 12;
  // Twice q to one decimal alone would be 0 below 0.05 AU.
  return 2 * std::max(RoundDecimals(q, 1), 0.1);
}

}  // namespace tavix
