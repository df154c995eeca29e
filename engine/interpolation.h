// Six-point Everett interpolation in tables at a fixed step, and Lagrange interpolation.
#pragma once

#include <cstdint>

#include "common/arrays.h"

namespace tavix {

// The degree-5 polynomial through f[-2..3] (f points at the entry of index 0) at the fraction p
// beyond it, and its derivative per table step.
template <typename T>
void EverettSix(const T* f, double p, double& value, double& rate) {
  const double fm2 = static_cast<double>(f[-2]), fm1 = static_cast<double>(f[-1]);
  const double f0 = static_cast<double>(f[0]), f1 = static_cast<double>(f[1]);
  const double f2 = static_cast<double>(f[2]), f3 = static_cast<double>(f[3]);
  const double q = 1.0 - p;
  const double d2a = f1 - 2.0 * f0 + fm1;
  const double d2b = f2 - 2.0 * f1 + f0;
  const double d4a = fm2 - 4.0 * fm1 + 6.0 * f0 - 4.0 * f1 + f2;
  const double d4b = fm1 - 4.0 * f0 + 6.0 * f1 - 4.0 * f2 + f3;
  const double q2 = q * q, p2 = p * p;
  const double e2q = q * (q2 - 1.0) / 6.0, e2p = p * (p2 - 1.0) / 6.0;
  const double e4q = q * (q2 - 1.0) * (q2 - 4.0) / 120.0;
  const double e4p = p * (p2 - 1.0) * (p2 - 4.0) / 120.0;
  value = q * f0 + p * f1 + e2q * d2a + e2p * d2b + e4q * d4a + e4p * d4b;
  rate = (f1 - f0) - ((3.0 * q2 - 1.0) / 6.0) * d2a + ((3.0 * p2 - 1.0) / 6.0) * d2b -
         ((5.0 * q2 * q2 - 15.0 * q2 + 4.0) / 120.0) * d4a +
         ((5.0 * p2 * p2 - 15.0 * p2 + 4.0) / 120.0) * d4b;
}

// Everett interpolation at index i and fraction p of a table of 32-bit integers; reads the
// entries i - 2 .. i + 3, which the caller guarantees to exist.
template <int N>
void EverettInterpolate(int i, double p, const Array1<std::int32_t, N>& table, double& value,
                        double& rate) {
  TAVIX_CHECK_INDEX(i - 2, N);
  TAVIX_CHECK_INDEX(i + 3, N);
  EverettSix(table.data() + i, p, value, rate);
}

// The Lagrange polynomial through n points (column 1 abscissa, column 2 ordinate) at x.
template <int N>
double LagrangeInterpolate(int n, double x, const Array2<double, N, 2>& points) {
  double y = 0;
  for (int i = 1; i <= n; ++i) {
    double term = points(i, 2);
    for (int j = 1; j <= n; ++j)
      if (j != i) term *= (x - points(j, 1)) / (points(i, 1) - points(j, 1));
    y += term;
  }
  return y;
}

}  // namespace tavix
