#include "engine/series_sums.h"
#include "engine/constants.h"

#include <cmath>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace tavix {

namespace {


// Vectors of W doubles and of W 64-bit lanes. Without wider registers the compiler splits them
// into pairs.
template <int W>
struct Lanes {
  typedef double Real __attribute__((vector_size(W * sizeof(double))));
  typedef std::uint64_t Bits __attribute__((vector_size(W * sizeof(double))));
  typedef std::int64_t Mask __attribute__((vector_size(W * sizeof(double))));
};

// Adding and subtracting 1.5 * 2^52 rounds a double below 2^51 to the nearest integer, which
// stays in the low bits of the sum.
constexpr double kRoundingShift = 6755399441055744.0;
constexpr double kTwoOverPi = 0.63661977236758134308;
// pi/2 in three parts of 33 bits: n times each part is exact for n below 2^20.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624871116645580e-21;
// Beyond this the three parts no longer reduce exactly and the library takes over.
constexpr double kReductionLimit = 1.6e6;
constexpr std::uint64_t kSignBit = 0x8000000000000000ULL;

// Whether every lane of a comparison's mask is set: the lanes folded onto the first by halves,
// a few shuffles where gathering them one by one would cost more than the sines.
template <int W>
inline __attribute__((always_inline)) bool EveryLane(const typename Lanes<W>::Mask& m) {
  if constexpr (W == 8) {
    const typename Lanes<8>::Mask a = m & __builtin_shufflevector(m, m, 4, 5, 6, 7, 0, 1, 2, 3);
    const typename Lanes<8>::Mask b = a & __builtin_shufflevector(a, a, 2, 3, 0, 1, 6, 7, 4, 5);
    return (b[0] & b[1]) == -1;
  } else if constexpr (W == 4) {
    const typename Lanes<4>::Mask a = m & __builtin_shufflevector(m, m, 2, 3, 0, 1);
    return (a[0] & a[1]) == -1;
  } else {
    std::int64_t all = -1;
    for (int i = 0; i < W; ++i) all &= m[i];
    return all == -1;
  }
}

// The near sine and cosine of a reduced angle r in -pi/4..pi/4: r + r^3 (s1 + z (s2 + ...)) and
// 1 + z (c1 + z (c2 + ...)), z = r^2, of degrees 11 and 10 (the sine's interpolating at the
// Chebyshev nodes of z, the cosine's of least largest error), within 1.4e-14 and 6.2e-14 of the
// true ones; with the reduction by two parts of pi/2 (below 2e-15 more), within 6.5e-14. For
// the rows whose terms are small enough that this stays below the sums' own rounding.
constexpr double kNearSine[5] = {-0.16666666666663885, 0.008333333331079152, -0.0001984126691690446,
                                 2.7555990912935025e-06, -2.480563527602584e-08};
constexpr double kNearCosine[5] = {-0.49999999999545125, 0.0416666665620831, -0.001388888107901657,
                                   2.479904110004098e-05, -2.718010500328669e-07};

// Sine and cosine of every lane: the angle reduced by the nearest multiple n of pi/2, the
// minimax polynomials of the reduced angle on -pi/4..pi/4 (error below 2^-58), the quadrant
// n mod 4 swapping and negating them. The lanes beyond kReductionLimit take the library's sine
// and cosine; Checked false leaves out that test, for a caller that knows every angle within it.
// Near takes the near sine and cosine (kNearSine) instead.
template <int W, bool Checked = true, bool Near = false>
inline __attribute__((always_inline)) void SinCosLanes(const typename Lanes<W>::Real& x,
                                                       typename Lanes<W>::Real& sine,
                                                       typename Lanes<W>::Real& cosine) {
  using Real = typename Lanes<W>::Real;
  using Bits = typename Lanes<W>::Bits;
  using Mask = typename Lanes<W>::Mask;
  const Real shifted = x * kTwoOverPi + kRoundingShift;
  const Real n = shifted - kRoundingShift;
  const Bits quadrant = (Bits)shifted;
  Real s, c;
  if constexpr (Near) {
    const Real r = (x - n * kHalfPi1) - n * kHalfPi2;
    const Real z = r * r;
    s = r +
        (z * r) * (kNearSine[0] +
                   z * (kNearSine[1] + z * (kNearSine[2] + z * (kNearSine[3] + z * kNearSine[4]))));
    c = 1.0 + z * (kNearCosine[0] +
                   z * (kNearCosine[1] +
                        z * (kNearCosine[2] + z * (kNearCosine[3] + z * kNearCosine[4]))));
  } else {
    const Real r = ((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;
    const Real z = r * r;
    const Real sp = 8.33333333332248946124e-03 +
                    z * (-1.98412698298579493134e-04 +
                         z * (2.75573137070700676789e-06 +
                              z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)));
    s = r + (z * r) * (-1.66666666666666324348e-01 + z * sp);
    const Real cp =
        z * (4.16666666666666019037e-02 +
             z * (-1.38888888888741095749e-03 +
                  z * (2.48015872894767294178e-05 +
                       z * (-2.75573143513906633035e-07 +
                            z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
    const Real half = 0.5 * z;
    const Real w = 1.0 - half;
    c = w + (((1.0 - w) - half) + z * cp);
  }
  const Mask odd = (Mask)((quadrant & 1) != 0);
  Real sn = odd ? c : s;
  Real cs = odd ? s : c;
  sn = (Real)((Bits)sn ^ ((quadrant & 2) << 62));
  cs = (Real)((Bits)cs ^ (((quadrant + 1) & 2) << 62));
  if constexpr (Checked) {
    const Mask inRange = (Mask)((Real)((Bits)x & ~kSignBit) <= kReductionLimit);
    if (__builtin_expect(!EveryLane<W>(inRange), 0)) {
      for (int i = 0; i < W; ++i)
        if (!inRange[i]) {
          sn[i] = std::sin(x[i]);
          cs[i] = std::cos(x[i]);
        }
    }
  }
  sine = sn;
  cosine = cs;
}

template <int W>
inline __attribute__((always_inline)) double LaneSum(const typename Lanes<W>::Real& v) {
  double s = 0;
  for (int i = 0; i < W; ++i) s += v[i];
  return s;
}

template <int W>
inline __attribute__((always_inline)) void CosineSeriesLanes(const double* term, int count,
                                                             double t, double& S, double& D) {
  using Real = typename Lanes<W>::Real;
  Real s = {}, d = {};
  int k = 0;
  for (; k + W <= count; k += W, term += 3 * W) {
    Real A, B, C;
    for (int i = 0; i < W; ++i) {
      A[i] = term[3 * i];
      B[i] = term[3 * i + 1];
      C[i] = term[3 * i + 2];
    }
    Real sn, cs;
    SinCosLanes<W>(B + C * t, sn, cs);
    s += A * cs;
    d -= A * C * sn;
  }
  if (k < count) {
    // The last terms with the unused lanes zero.
    Real A = {}, B = {}, C = {};
    for (int i = 0; k + i < count; ++i) {
      A[i] = term[3 * i];
      B[i] = term[3 * i + 1];
      C[i] = term[3 * i + 2];
    }
    Real sn, cs;
    SinCosLanes<W>(B + C * t, sn, cs);
    s += A * cs;
    d -= A * C * sn;
  }
  S = LaneSum<W>(s);
  D = LaneSum<W>(d);
}

// The angles and rates of the rows k..k+W-1 from the multipliers packed by blocks; with Sines also
// their sines and cosines, as SinCosLanes gives them (the angles lie within 0..2 pi).
template <int W, bool Sines = false>
inline __attribute__((always_inline)) void LunarAngleColumns(
    const double* multipliers, const std::uint8_t* columns, const std::uint32_t* blockStart,
    int count, const double* args, const double* rates, double* radians, double* radianRates,
    double* sine = nullptr, double* cosine = nullptr) {
  using Real = typename Lanes<W>::Real;
  for (int k = 0; k < count; k += W) {
    Real angle = {}, rate = {};
    const int block = k / 8;
    const double* m8 = multipliers + 8 * static_cast<std::size_t>(blockStart[block]) + k % 8;
    for (std::uint32_t e = blockStart[block], end = blockStart[block + 1]; e < end; ++e, m8 += 8) {
      const int j = columns[e];
      Real m;
      __builtin_memcpy(&m, m8, sizeof m);
      angle += m * args[j];
      rate += m * rates[j];
    }
    // The remainder of the angle by 360 in 0..360, exactly: the nearest whole turn of the quotient
    // (a product, not a division, so within a turn of the true one), whose 360 times is exact and
    // so is its difference from the angle (a multiple of the angle's last place below 540); one
    // turn added where that is negative.
    const Real whole = (angle * (1.0 / 360.0) + kRoundingShift) - kRoundingShift;
    Real reduced = angle - whole * 360.0;
    reduced = reduced < 0 ? reduced + 360.0 : reduced;
    reduced *= kDeg;
    rate *= kDeg;
    Real sn = {}, cs = {};
    if constexpr (Sines) SinCosLanes<W, false>(reduced, sn, cs);
    const int used = count - k < W ? count - k : W;
    if (used == W) {
      __builtin_memcpy(radians + k, &reduced, sizeof reduced);
      __builtin_memcpy(radianRates + k, &rate, sizeof rate);
      if constexpr (Sines) {
        __builtin_memcpy(sine + k, &sn, sizeof sn);
        __builtin_memcpy(cosine + k, &cs, sizeof cs);
      }
    } else {
      for (int i = 0; i < used; ++i) {
        radians[k + i] = reduced[i];
        radianRates[k + i] = rate[i];
        if constexpr (Sines) {
          sine[k + i] = sn[i];
          cosine[k + i] = cs[i];
        }
      }
    }
  }
}

// The sums of SumSineCosineRows, W rows at a time, the lanes added in order at the end.
template <int W>
inline __attribute__((always_inline)) void SineCosineRows(const double* A, const double* B,
                                                          const double* sine,
                                                          const double* cosine,
                                                          const double* rate, int count,
                                                          double& sum, double& derivative) {
  using Real = typename Lanes<W>::Real;
  Real s = {}, d = {};
  int k = 0;
  for (; k + W <= count; k += W) {
    Real a, b, sn, cs, r;
    __builtin_memcpy(&a, A + k, sizeof a);
    __builtin_memcpy(&b, B + k, sizeof b);
    __builtin_memcpy(&sn, sine + k, sizeof sn);
    __builtin_memcpy(&cs, cosine + k, sizeof cs);
    __builtin_memcpy(&r, rate + k, sizeof r);
    s += a * sn + b * cs;
    d += (a * cs - b * sn) * r;
  }
  double total = LaneSum<W>(s), totalRate = LaneSum<W>(d);
  for (; k < count; ++k) {
    total += A[k] * sine[k] + B[k] * cosine[k];
    totalRate += (A[k] * cosine[k] - B[k] * sine[k]) * rate[k];
  }
  sum = total;
  derivative = totalRate;
}

// The sums of SumSineCosineJet, W rows at a time; A or B left out (nullptr) where `Terms` (1 A sin
// alone, 2 B cos alone, 3 both) says.
template <int W, int Terms>
inline __attribute__((always_inline)) void SineCosineJetRows(const double* A, const double* B, const double* sine,
                                                             const double* cosine, const double* rate, int count,
                                                             double jet[4], double& bound) {
  using Real = typename Lanes<W>::Real;
  Real s = {}, d = {}, d2 = {}, d3 = {}, b4 = {};
  int k = 0;
  for (; k + W <= count; k += W) {
    Real a = {}, b = {}, sn, cs, r;
    if (Terms & 1) __builtin_memcpy(&a, A + k, sizeof a);
    if (Terms & 2) __builtin_memcpy(&b, B + k, sizeof b);
    __builtin_memcpy(&sn, sine + k, sizeof sn);
    __builtin_memcpy(&cs, cosine + k, sizeof cs);
    __builtin_memcpy(&r, rate + k, sizeof r);
    Real u, v, size;
    if (Terms == 1) {
      u = a * sn;
      v = a * cs;
      size = a < 0 ? -a : a;
    } else if (Terms == 2) {
      u = b * cs;
      v = -(b * sn);
      size = b < 0 ? -b : b;
    } else {
      u = a * sn + b * cs;
      v = a * cs - b * sn;
      size = (a < 0 ? -a : a) + (b < 0 ? -b : b);
    }
    const Real r2 = r * r;
    s += u;
    d += v * r;
    d2 -= u * r2;
    d3 -= v * (r2 * r);
    b4 += size * (r2 * r2);
  }
  double total[5] = {LaneSum<W>(s), LaneSum<W>(d), LaneSum<W>(d2), LaneSum<W>(d3), LaneSum<W>(b4)};
  for (; k < count; ++k) {
    const double a = (Terms & 1) ? A[k] : 0, b = (Terms & 2) ? B[k] : 0;
    const double u = a * sine[k] + b * cosine[k], v = a * cosine[k] - b * sine[k];
    const double r = rate[k], r2 = r * r;
    total[0] += u;
    total[1] += v * r;
    total[2] -= u * r2;
    total[3] -= v * (r2 * r);
    total[4] += (std::fabs(a) + std::fabs(b)) * (r2 * r2);
  }
  for (int n = 0; n < 4; ++n) jet[n] = total[n];
  bound = total[4];
}

template <int W>
inline __attribute__((always_inline)) void SineCosineJetOf(const double* A, const double* B, const double* sine,
                                                           const double* cosine, const double* rate, int count,
                                                           double jet[4], double& bound) {
  if (B == nullptr) return SineCosineJetRows<W, 1>(A, B, sine, cosine, rate, count, jet, bound);
  if (A == nullptr) return SineCosineJetRows<W, 2>(A, B, sine, cosine, rate, count, jet, bound);
  SineCosineJetRows<W, 3>(A, B, sine, cosine, rate, count, jet, bound);
}

// Whether every one of `count` angles lies within the reach of the vectors' reduction (a NaN does
// not): one test of the whole array, W at a time, instead of one of each vector of sines.
template <int W>
inline __attribute__((always_inline)) bool WithinReach(const double* x, int count) {
  using Real = typename Lanes<W>::Real;
  using Bits = typename Lanes<W>::Bits;
  using Mask = typename Lanes<W>::Mask;
  Mask all = (Mask)(Real{} == Real{});
  int k = 0;
  for (; k + W <= count; k += W) {
    Real a;
    __builtin_memcpy(&a, x + k, sizeof a);
    all &= (Mask)((Real)((Bits)a & ~kSignBit) <= kReductionLimit);
  }
  for (; k < count; ++k)
    if (!(std::fabs(x[k]) <= kReductionLimit)) return false;
  return EveryLane<W>(all);
}

// Sine and cosine of the angles W at a time, the last ones with the unused lanes zero; Checked as
// for SinCosLanes.
template <int W, bool Checked>
inline __attribute__((always_inline)) void SinCosRowsOf(const double* x, int count, double* sine,
                                                        double* cosine) {
  using Real = typename Lanes<W>::Real;
  int k = 0;
  for (; k + W <= count; k += W) {
    Real a, sn, cs;
    __builtin_memcpy(&a, x + k, sizeof a);
    SinCosLanes<W, Checked>(a, sn, cs);
    __builtin_memcpy(sine + k, &sn, sizeof sn);
    __builtin_memcpy(cosine + k, &cs, sizeof cs);
  }
  if (k < count) {
    Real a = {}, sn, cs;
    for (int i = 0; k + i < count; ++i) a[i] = x[k + i];
    SinCosLanes<W, Checked>(a, sn, cs);
    for (int i = 0; k + i < count; ++i) {
      sine[k + i] = sn[i];
      cosine[k + i] = cs[i];
    }
  }
}

// SinCosRowsOf without the test of each vector where every angle lies within reach.
template <int W>
inline __attribute__((always_inline)) void SinCosRows(const double* x, int count, double* sine,
                                                      double* cosine) {
  if (WithinReach<W>(x, count)) return SinCosRowsOf<W, false>(x, count, sine, cosine);
  SinCosRowsOf<W, true>(x, count, sine, cosine);
}

// The sums of SumSharedJets from the rows' sines and cosines, W rows at a time, to the power
// Order (the higher ones 0); the counts are whole multiples of W.
template <int W, int Order>
inline __attribute__((always_inline)) void SharedJetSums(
    const double* C, int powers, const int* counts, const double* const (*K)[3],
    const double* const (*S)[3], const std::uint32_t* blockTerms, const double* sine,
    const double* cosine, double (*jet)[3][kJetOrder + 1]) {
  using Real = typename Lanes<W>::Real;
  for (int p = 0; p < powers; ++p) {
    Real sum[3][Order + 1] = {};
    for (int k = 0; k < counts[p]; k += W) {
      const std::uint32_t present = p < 10 ? blockTerms[k / 8] >> (3 * p) : 7u;
      Real c, sn, cs;
      __builtin_memcpy(&c, C + k, sizeof c);
      __builtin_memcpy(&sn, sine + k, sizeof sn);
      __builtin_memcpy(&cs, cosine + k, sizeof cs);
      Real cn[Order + 1];
      cn[1] = c;
      for (int n = 2; n <= Order; ++n) cn[n] = cn[n - 1] * c;
      for (int i = 0; i < 3; ++i) {
        if (!(present & (1u << i))) continue;
        Real kk, ss;
        __builtin_memcpy(&kk, K[p][i] + k, sizeof kk);
        __builtin_memcpy(&ss, S[p][i] + k, sizeof ss);
        // K cos + S sin and its derivative over C, S cos - K sin: the n-th derivative is C^n times
        // the first, the second, minus the first, minus the second for n mod 4.
        const Real w0 = kk * cs + ss * sn, w1 = ss * cs - kk * sn;
        sum[i][0] += w0;
        for (int n = 1; n <= Order; ++n) {
          switch (n % 4) {
            case 0: sum[i][n] += cn[n] * w0; break;
            case 1: sum[i][n] += cn[n] * w1; break;
            case 2: sum[i][n] -= cn[n] * w0; break;
            default: sum[i][n] -= cn[n] * w1; break;
          }
        }
      }
    }
    for (int i = 0; i < 3; ++i) {
      double factorial = 1;
      for (int n = 0; n <= kJetOrder; ++n) {
        if (n > 0) factorial *= n;
        jet[p][i][n] = n <= Order ? LaneSum<W>(sum[i][n]) / factorial : 0;
      }
    }
  }
}

// Rows k..k+W-1 of one power's three series added to their sums: K cos + S sin, and its
// derivative C (S cos - K sin); only the series whose bit (1 << i) is set in `present` (a block
// without a term of a series adds zeros, which leave its sums as they are).
template <int W>
inline __attribute__((always_inline)) void AddSharedTerms(
    const double* const (&K)[3], const double* const (&S)[3], int k, std::uint32_t present,
    const typename Lanes<W>::Real& c, const typename Lanes<W>::Real& sn,
    const typename Lanes<W>::Real& cs, typename Lanes<W>::Real (&value)[3],
    typename Lanes<W>::Real (&rate)[3]) {
  using Real = typename Lanes<W>::Real;
  for (int i = 0; i < 3; ++i) {
    if (!(present & (1u << i))) continue;
    Real kk, ss;
    __builtin_memcpy(&kk, K[i] + k, sizeof kk);
    __builtin_memcpy(&ss, S[i] + k, sizeof ss);
    value[i] += kk * cs + ss * sn;
    rate[i] += c * (ss * cs - kk * sn);
  }
}

// One power's three sums and their derivatives from the lanes.
template <int W>
inline __attribute__((always_inline)) void StoreSharedSums(
    const typename Lanes<W>::Real (&value)[3], const typename Lanes<W>::Real (&rate)[3],
    double (&sums)[3][2]) {
  for (int i = 0; i < 3; ++i) {
    sums[i][0] = LaneSum<W>(value[i]);
    sums[i][1] = LaneSum<W>(rate[i]);
  }
}

// The sums of SumSharedSeries of the powers first..powers-1 from the rows' sines and cosines, W
// rows at a time; the counts are whole multiples of W.
template <int W>
inline __attribute__((always_inline)) void SharedSeriesSums(
    const double* C, int first, int powers, const int* counts, const double* const (*K)[3],
    const double* const (*S)[3], const std::uint32_t* blockTerms, const double* sine,
    const double* cosine, double (*sums)[3][2]) {
  using Real = typename Lanes<W>::Real;
  for (int p = first; p < powers; ++p) {
    Real value[3] = {}, rate[3] = {};
    for (int k = 0; k < counts[p]; k += W) {
      Real c, sn, cs;
      __builtin_memcpy(&c, C + k, sizeof c);
      __builtin_memcpy(&sn, sine + k, sizeof sn);
      __builtin_memcpy(&cs, cosine + k, sizeof cs);
      const std::uint32_t present = p < 10 ? blockTerms[k / 8] >> (3 * p) : 7u;
      AddSharedTerms<W>(K[p], S[p], k, present, c, sn, cs, value, rate);
    }
    StoreSharedSums<W>(value, rate, sums[p]);
  }
}

// The sines and cosines of the rows' phases B + C t, W rows at a time; the rows are a whole
// multiple of W. Checked as for SinCosLanes; the near ones where blockTerms lets a block take
// them.
template <int W, bool Checked>
inline __attribute__((always_inline)) void SharedRowSinCos(const double* B, const double* C,
                                                           const std::uint32_t* blockTerms,
                                                           int rows, double t, double* sine,
                                                           double* cosine) {
  using Real = typename Lanes<W>::Real;
  for (int k = 0; k < rows; k += W) {
    Real b, c, sn, cs;
    __builtin_memcpy(&b, B + k, sizeof b);
    __builtin_memcpy(&c, C + k, sizeof c);
    if (blockTerms[k / 8] & kBlockTakesFullSines)
      SinCosLanes<W, Checked>(b + c * t, sn, cs);
    else
      SinCosLanes<W, Checked, true>(b + c * t, sn, cs);
    __builtin_memcpy(sine + k, &sn, sizeof sn);
    __builtin_memcpy(cosine + k, &cs, sizeof cs);
  }
}

// The sine and cosine of the phases B + C t of rows k..k+W-1 rounded twice, as term by term (the
// product before the sum): the products kept rounded lane by lane through memory, since a register
// of every width is no operand of every compiler (RoundedPhases8 and RoundedPhases4 keep theirs in
// their registers). Checked as for SinCosLanes.
template <int W, bool Checked>
struct RoundedPhases {
  using Real = typename Lanes<W>::Real;
  template <bool Near>
  static inline __attribute__((always_inline)) void SinCos(const double* B, const double* C,
                                                           double t, Real& sn, Real& cs) {
    Real b, c;
    __builtin_memcpy(&b, B, sizeof b);
    __builtin_memcpy(&c, C, sizeof c);
    Real ct = c * t;
    for (int i = 0; i < W; ++i) {
      double product = ct[i];
      asm("" : "+m"(product));
      ct[i] = product;
    }
    SinCosLanes<W, Checked, Near>(b + ct, sn, cs);
  }
};

// The sines and cosines of a block's rows by Phases, near unless the block takes full sines.
template <class Phases>
inline __attribute__((always_inline)) void BlockSinCos(std::uint32_t present, const double* B,
                                                       const double* C, double t,
                                                       typename Phases::Real& sn,
                                                       typename Phases::Real& cs) {
  if (present & kBlockTakesFullSines)
    Phases::template SinCos<false>(B, C, t, sn, cs);
  else
    Phases::template SinCos<true>(B, C, t, sn, cs);
}

// SumSharedSeries W rows at a time, the rows' sines and cosines by Phases; the counts are whole
// multiples of W. The powers 0 and 1, which hold most terms, are summed as each block's sines are
// made, so that those stay in registers; only the rows of the higher powers keep theirs in sine
// and cosine for the sums after. Each lane adds its rows in their order, as power by power.
template <int W, class Phases>
inline __attribute__((always_inline)) void SharedSeriesRows(
    const double* B, const double* C, int powers, const int* counts, const double* const (*K)[3],
    const double* const (*S)[3], const std::uint32_t* blockTerms, double t, double* sine,
    double* cosine, double (*sums)[3][2]) {
  using Real = typename Lanes<W>::Real;
  if (powers <= 0) return;
  const int both = powers > 1 ? counts[1] : 0, kept = powers > 2 ? counts[2] : 0;
  Real value[2][3] = {}, rate[2][3] = {};
  int k = 0;
  for (; k < both; k += W) {
    Real c, sn, cs;
    const std::uint32_t present = blockTerms[k / 8];
    BlockSinCos<Phases>(present, B + k, C + k, t, sn, cs);
    __builtin_memcpy(&c, C + k, sizeof c);
    if (k < kept) {
      __builtin_memcpy(sine + k, &sn, sizeof sn);
      __builtin_memcpy(cosine + k, &cs, sizeof cs);
    }
    AddSharedTerms<W>(K[0], S[0], k, present, c, sn, cs, value[0], rate[0]);
    AddSharedTerms<W>(K[1], S[1], k, present >> 3, c, sn, cs, value[1], rate[1]);
  }
  for (; k < counts[0]; k += W) {
    Real c, sn, cs;
    const std::uint32_t present = blockTerms[k / 8];
    BlockSinCos<Phases>(present, B + k, C + k, t, sn, cs);
    __builtin_memcpy(&c, C + k, sizeof c);
    AddSharedTerms<W>(K[0], S[0], k, present, c, sn, cs, value[0], rate[0]);
  }
  StoreSharedSums<W>(value[0], rate[0], sums[0]);
  if (powers > 1) StoreSharedSums<W>(value[1], rate[1], sums[1]);
  SharedSeriesSums<W>(C, 2, powers, counts, K, S, blockTerms, sine, cosine, sums);
}

// SharedSeriesRows with the phases unchecked when every one lies within the reach of the
// reduction.
template <int W, template <bool> class Phases>
inline __attribute__((always_inline)) void SharedSeriesRowsIn(
    const double* B, const double* C, int powers, const int* counts, const double* const (*K)[3],
    const double* const (*S)[3], const std::uint32_t* blockTerms, double t, bool inReach,
    double* sine, double* cosine, double (*sums)[3][2]) {
  if (inReach)
    return SharedSeriesRows<W, Phases<false>>(B, C, powers, counts, K, S, blockTerms, t, sine,
                                              cosine, sums);
  SharedSeriesRows<W, Phases<true>>(B, C, powers, counts, K, S, blockTerms, t, sine, cosine, sums);
}

template <bool Checked>
using RoundedPhases2 = RoundedPhases<2, Checked>;

// SharedJetSums to the order asked for (at least 2).
template <int W>
inline __attribute__((always_inline)) void SharedJetSumsTo(
    int order, const double* C, int powers, const int* counts, const double* const (*K)[3],
    const double* const (*S)[3], const std::uint32_t* blockTerms, const double* sine,
    const double* cosine, double (*jet)[3][kJetOrder + 1]) {
  if (order <= 2)
    SharedJetSums<W, 2>(C, powers, counts, K, S, blockTerms, sine, cosine, jet);
  else if (order == 3)
    SharedJetSums<W, 3>(C, powers, counts, K, S, blockTerms, sine, cosine, jet);
  else
    SharedJetSums<W, kJetOrder>(C, powers, counts, K, S, blockTerms, sine, cosine, jet);
}

// SumSharedJets W rows at a time; the rows are a whole multiple of W. With inReach every phase
// lies within the reach of the reduction and no lane is tested for it.
template <int W>
inline __attribute__((always_inline)) void SharedJetRows(
    const double* B, const double* C, int rows, int powers, const int* counts,
    const double* const (*K)[3], const double* const (*S)[3], const std::uint32_t* blockTerms,
    double t, bool inReach, int order, double* sine, double* cosine,
    double (*jet)[3][kJetOrder + 1]) {
  if (inReach)
    SharedRowSinCos<W, false>(B, C, blockTerms, rows, t, sine, cosine);
  else
    SharedRowSinCos<W, true>(B, C, blockTerms, rows, t, sine, cosine);
  SharedJetSumsTo<W>(order, C, powers, counts, K, S, blockTerms, sine, cosine, jet);
}

// The rows k..k+W-1 of MovedSinCosArray.
template <int W>
inline __attribute__((always_inline)) void MovedSinCosBlock(const double* angle, const double* rate,
                                                            const double* acceleration,
                                                            const double* jerk, double dT,
                                                            double* sine, double* cosine,
                                                            double* movedRate) {
  using Real = typename Lanes<W>::Real;
  Real a, r, g, j;
  __builtin_memcpy(&a, angle, sizeof a);
  __builtin_memcpy(&r, rate, sizeof r);
  __builtin_memcpy(&g, acceleration, sizeof g);
  __builtin_memcpy(&j, jerk, sizeof j);
  const Real x = a + (r + (g * 0.5 + j * (dT / 6.0)) * dT) * dT,
             moved = r + (g + j * (0.5 * dT)) * dT;
  Real sn, cs;
  SinCosLanes<W>(x, sn, cs);
  __builtin_memcpy(sine, &sn, sizeof sn);
  __builtin_memcpy(cosine, &cs, sizeof cs);
  __builtin_memcpy(movedRate, &moved, sizeof moved);
}

// MovedSinCosArray W rows at a time, the last ones through a vector whose unused lanes are zero
// (kept apart from the loop, which then holds its vectors in registers).
template <int W>
inline __attribute__((always_inline)) void MovedSinCosRows(const double* angle, const double* rate,
                                                           const double* acceleration, const double* jerk,
                                                           double dT, int count, double* sine, double* cosine,
                                                           double* movedRate) {
  int k = 0;
  for (; k + W <= count; k += W)
    MovedSinCosBlock<W>(angle + k, rate + k, acceleration + k, jerk + k, dT, sine + k, cosine + k,
                        movedRate + k);
  if (k == count) return;
  double a[W] = {}, r[W] = {}, g[W] = {}, j[W] = {}, sn[W], cs[W], moved[W];
  for (int i = 0; k + i < count; ++i) {
    a[i] = angle[k + i];
    r[i] = rate[k + i];
    g[i] = acceleration[k + i];
    j[i] = jerk[k + i];
  }
  MovedSinCosBlock<W>(a, r, g, j, dT, sn, cs, moved);
  for (int i = 0; k + i < count; ++i) {
    sine[k + i] = sn[i];
    cosine[k + i] = cs[i];
    movedRate[k + i] = moved[i];
  }
}

// TurnSinCosArray W rows at a time.
template <int W>
inline __attribute__((always_inline)) void TurnSinCosRows(const double* sine, const double* cosine, const double* rate,
                                                          double dT, int count, double* sineOut, double* cosineOut) {
  using Real = typename Lanes<W>::Real;
  int k = 0;
  for (; k + W <= count; k += W) {
    Real sn, cs, r;
    __builtin_memcpy(&sn, sine + k, sizeof sn);
    __builtin_memcpy(&cs, cosine + k, sizeof cs);
    __builtin_memcpy(&r, rate + k, sizeof r);
    const Real x = r * dT, x2 = x * x;
    const Real sx = x - x * x2 * ((1.0 / 6.0) - x2 * (1.0 / 120.0));
    const Real cx = 1.0 - x2 * (0.5 - x2 * ((1.0 / 24.0) - x2 * (1.0 / 720.0)));
    const Real so = sn * cx + cs * sx, co = cs * cx - sn * sx;
    __builtin_memcpy(sineOut + k, &so, sizeof so);
    __builtin_memcpy(cosineOut + k, &co, sizeof co);
  }
  for (; k < count; ++k) {
    const double x = rate[k] * dT, x2 = x * x;
    const double sx = x - x * x2 * ((1.0 / 6.0) - x2 * (1.0 / 120.0));
    const double cx = 1.0 - x2 * (0.5 - x2 * ((1.0 / 24.0) - x2 * (1.0 / 720.0)));
    sineOut[k] = sine[k] * cx + cosine[k] * sx;
    cosineOut[k] = cosine[k] * cx - sine[k] * sx;
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define TAVIX_WIDE_LANES 1

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
bool HasAvx2Fma() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return has;
}
bool HasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f");
  return has;
}

// Swaps and negates the polynomials by the quadrant in the low bits of `shifted`.
__attribute__((target("avx2"), always_inline)) inline void Quadrant_mm256(
    const __m256d& shifted, const __m256d& sine, const __m256d& cosine, __m256d& sn,
    __m256d& cs) {
  const __m256i q = _mm256_castpd_si256(shifted);
  const __m256i bit1 = _mm256_set1_epi64x(1), bit2 = _mm256_set1_epi64x(2);
  const __m256d odd = _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(q, bit1), bit1));
  sn = _mm256_blendv_pd(sine, cosine, odd);
  cs = _mm256_blendv_pd(cosine, sine, odd);
  sn = _mm256_xor_pd(sn, _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_and_si256(q, bit2), 62)));
  cs = _mm256_xor_pd(cs, _mm256_castsi256_pd(_mm256_slli_epi64(
                             _mm256_and_si256(_mm256_add_epi64(q, bit1), bit2), 62)));
}
__attribute__((target("avx2"), always_inline)) inline bool InRange_mm256(const __m256d& x) {
  const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
  return _mm256_movemask_pd(_mm256_cmp_pd(magnitude, _mm256_set1_pd(kReductionLimit),
                                          _CMP_LE_OQ)) == 15;
}
__attribute__((target("avx512f"), always_inline)) inline void Quadrant_mm512(
    const __m512d& shifted, const __m512d& sine, const __m512d& cosine, __m512d& sn,
    __m512d& cs) {
  const __m512i q = _mm512_castpd_si512(shifted);
  const __m512i bit1 = _mm512_set1_epi64(1), bit2 = _mm512_set1_epi64(2);
  const __m512i sign = _mm512_set1_epi64(static_cast<long long>(kSignBit));
  const __mmask8 odd = _mm512_test_epi64_mask(q, bit1);
  const __mmask8 negativeSine = _mm512_test_epi64_mask(q, bit2);
  const __mmask8 negativeCosine = _mm512_test_epi64_mask(_mm512_add_epi64(q, bit1), bit2);
  const __m512i s = _mm512_castpd_si512(_mm512_mask_blend_pd(odd, sine, cosine));
  const __m512i c = _mm512_castpd_si512(_mm512_mask_blend_pd(odd, cosine, sine));
  sn = _mm512_castsi512_pd(_mm512_mask_xor_epi64(s, negativeSine, s, sign));
  cs = _mm512_castsi512_pd(_mm512_mask_xor_epi64(c, negativeCosine, c, sign));
}
__attribute__((target("avx512f"), always_inline)) inline bool InRange_mm512(const __m512d& x) {
  const __m512d magnitude = _mm512_castsi512_pd(
      _mm512_and_si512(_mm512_castpd_si512(x), _mm512_set1_epi64(0x7fffffffffffffffLL)));
  return _mm512_cmp_pd_mask(magnitude, _mm512_set1_pd(kReductionLimit), _CMP_LE_OQ) == 0xff;
}

// The operations of 256- and 512-bit registers that the wide sums use, each compiled for its
// register's target. They write through a reference rather than return a register, since a
// vector returned into a caller of another target would change the calling convention.
struct Wide4 {
  using V = __m256d;
  static constexpr int kLanes = 4;
  __attribute__((target("avx2,fma"))) static inline void Set(V& y, double a) {
    y = _mm256_set1_pd(a);
  }
  __attribute__((target("avx2,fma"))) static inline void Add(V& y, const V& a, const V& b) {
    y = _mm256_add_pd(a, b);
  }
  __attribute__((target("avx2,fma"))) static inline void Sub(V& y, const V& a, const V& b) {
    y = _mm256_sub_pd(a, b);
  }
  __attribute__((target("avx2,fma"))) static inline void Mul(V& y, const V& a, const V& b) {
    y = _mm256_mul_pd(a, b);
  }
  // a * b + c and c - a * b, each rounded once.
  __attribute__((target("avx2,fma"))) static inline void Fmadd(V& y, const V& a, const V& b,
                                                               const V& c) {
    y = _mm256_fmadd_pd(a, b, c);
  }
  __attribute__((target("avx2,fma"))) static inline void Fnmadd(V& y, const V& a, const V& b,
                                                                const V& c) {
    y = _mm256_fnmadd_pd(a, b, c);
  }
  __attribute__((target("avx2,fma"))) static inline void Load(V& y, const double* p) {
    y = _mm256_loadu_pd(p);
  }
  __attribute__((target("avx2,fma"))) static inline void Store(double* p, const V& a) {
    _mm256_storeu_pd(p, a);
  }
  // Keeps a rounded product from being fused into the sum that follows.
  __attribute__((target("avx2,fma"))) static inline void Rounded(V& y) { asm("" : "+v"(y)); }
  __attribute__((target("avx2,fma"))) static inline void Quadrant(const V& shifted, const V& sine,
                                                                  const V& cosine, V& sn, V& cs) {
    Quadrant_mm256(shifted, sine, cosine, sn, cs);
  }
  __attribute__((target("avx2,fma"))) static inline bool InRange(const V& x) {
    return InRange_mm256(x);
  }
};

struct Wide8 {
  using V = __m512d;
  static constexpr int kLanes = 8;
  __attribute__((target("avx512f"))) static inline void Set(V& y, double a) {
    y = _mm512_set1_pd(a);
  }
  __attribute__((target("avx512f"))) static inline void Add(V& y, const V& a, const V& b) {
    y = _mm512_add_pd(a, b);
  }
  __attribute__((target("avx512f"))) static inline void Sub(V& y, const V& a, const V& b) {
    y = _mm512_sub_pd(a, b);
  }
  __attribute__((target("avx512f"))) static inline void Mul(V& y, const V& a, const V& b) {
    y = _mm512_mul_pd(a, b);
  }
  __attribute__((target("avx512f"))) static inline void Fmadd(V& y, const V& a, const V& b,
                                                              const V& c) {
    y = _mm512_fmadd_pd(a, b, c);
  }
  __attribute__((target("avx512f"))) static inline void Fnmadd(V& y, const V& a, const V& b,
                                                               const V& c) {
    y = _mm512_fnmadd_pd(a, b, c);
  }
  __attribute__((target("avx512f"))) static inline void Load(V& y, const double* p) {
    y = _mm512_loadu_pd(p);
  }
  __attribute__((target("avx512f"))) static inline void Store(double* p, const V& a) {
    _mm512_storeu_pd(p, a);
  }
  __attribute__((target("avx512f"))) static inline void Rounded(V& y) { asm("" : "+v"(y)); }
  __attribute__((target("avx512f"))) static inline void Quadrant(const V& shifted, const V& sine,
                                                                 const V& cosine, V& sn, V& cs) {
    Quadrant_mm512(shifted, sine, cosine, sn, cs);
  }
  __attribute__((target("avx512f"))) static inline bool InRange(const V& x) {
    return InRange_mm512(x);
  }
};

// The same steps as SinCosLanes on wide registers, with fused multiply-adds in the reduction and
// the polynomials, Checked and Near as there. Called only from functions of the registers'
// target, into which it and the operations inline.
template <class O, bool Checked = true, bool Near = false>
inline __attribute__((always_inline)) void SinCosWide(const typename O::V& x, typename O::V& sn,
                                                      typename O::V& cs) {
  using V = typename O::V;
  // c + z * p for a coefficient c.
  const auto step = [](V & p, const V& z, double c) __attribute__((always_inline)) {
    V k;
    O::Set(k, c);
    O::Fmadd(p, z, p, k);
  };
  V k1, k2, shifted, n, r;
  O::Set(k1, kTwoOverPi);
  O::Set(k2, kRoundingShift);
  O::Fmadd(shifted, x, k1, k2);
  O::Sub(n, shifted, k2);
  O::Set(k1, kHalfPi1);
  O::Fnmadd(r, n, k1, x);
  O::Set(k1, kHalfPi2);
  O::Fnmadd(r, n, k1, r);
  V z, zr, sp, sine, cp, cosine;
  if constexpr (Near) {
    O::Mul(z, r, r);
    O::Set(sp, kNearSine[4]);
    for (int i = 3; i >= 0; --i) step(sp, z, kNearSine[i]);
    O::Mul(zr, z, r);
    O::Fmadd(sine, zr, sp, r);
    O::Set(cp, kNearCosine[4]);
    for (int i = 3; i >= 0; --i) step(cp, z, kNearCosine[i]);
    step(cp, z, 1.0);
    cosine = cp;
  } else {
    O::Set(k1, kHalfPi3);
    O::Fnmadd(r, n, k1, r);
    O::Mul(z, r, r);
    O::Set(sp, 1.58969099521155010221e-10);
    step(sp, z, -2.50507602534068634195e-08);
    step(sp, z, 2.75573137070700676789e-06);
    step(sp, z, -1.98412698298579493134e-04);
    step(sp, z, 8.33333333332248946124e-03);
    step(sp, z, -1.66666666666666324348e-01);
    O::Mul(zr, z, r);
    O::Fmadd(sine, zr, sp, r);
    O::Set(cp, -1.13596475577881948265e-11);
    step(cp, z, 2.08757232129817482790e-09);
    step(cp, z, -2.75573143513906633035e-07);
    step(cp, z, 2.48015872894767294178e-05);
    step(cp, z, -1.38888888888741095749e-03);
    step(cp, z, 4.16666666666666019037e-02);
    O::Mul(cp, z, cp);
    // cosine = w + (z * cp + ((1 - w) - z / 2)) with w = 1 - z / 2, the rounding of w recovered.
    V one, half, w, tail;
    O::Set(one, 1.0);
    O::Set(k1, 0.5);
    O::Mul(half, z, k1);
    O::Sub(w, one, half);
    O::Sub(tail, one, w);
    O::Sub(tail, tail, half);
    O::Fmadd(tail, z, cp, tail);
    O::Add(cosine, w, tail);
  }
  O::Quadrant(shifted, sine, cosine, sn, cs);
  if (Checked && __builtin_expect(!O::InRange(x), 0)) {
    double xs[O::kLanes], ss[O::kLanes], cc[O::kLanes];
    O::Store(xs, x);
    O::Store(ss, sn);
    O::Store(cc, cs);
    for (int i = 0; i < O::kLanes; ++i)
      if (!(std::fabs(xs[i]) <= kReductionLimit)) {
        ss[i] = std::sin(xs[i]);
        cc[i] = std::cos(xs[i]);
      }
    O::Load(sn, ss);
    O::Load(cs, cc);
  }
}

// The terms A cos(B + C t) added to s and their derivatives to d. The phase B + C t is rounded
// twice, as term by term.
template <class O>
inline __attribute__((always_inline)) void AddTermsWide(const typename O::V& A,
                                                        const typename O::V& B,
                                                        const typename O::V& C,
                                                        const typename O::V& t, typename O::V& s,
                                                        typename O::V& d) {
  using V = typename O::V;
  V ct, phase, sn, cs, ac;
  O::Mul(ct, C, t);
  O::Rounded(ct);
  O::Add(phase, B, ct);
  SinCosWide<O>(phase, sn, cs);
  O::Fmadd(s, A, cs, s);
  O::Mul(ac, A, C);
  O::Fnmadd(d, ac, sn, d);
}

// The lanes of a vector sum added in lane order, so that every width rounds as before.
template <int W>
inline void AddLanes(const double* sv, const double* dv, double& S, double& D) {
  double sum = 0, rate = 0;
  for (int i = 0; i < W; ++i) {
    sum += sv[i];
    rate += dv[i];
  }
  S = sum;
  D = rate;
}

// Splits the last `count` (fewer than W) terms into A, B and C with the unused lanes zero.
template <int W>
inline __attribute__((always_inline)) void LastTerms(const double* term, int count, double* a,
                                                     double* b, double* c) {
  for (int i = 0; i < W; ++i) a[i] = b[i] = c[i] = 0;
  for (int i = 0; i < count; ++i) {
    a[i] = term[3 * i];
    b[i] = term[3 * i + 1];
    c[i] = term[3 * i + 2];
  }
}

__attribute__((target("avx2,fma"))) void CosineSeries4(const double* term, int count, double t,
                                                      double& S, double& D) {
  const __m256d tv = _mm256_set1_pd(t);
  __m256d s = _mm256_setzero_pd(), d = _mm256_setzero_pd();
  int k = 0;
  for (; k + 4 <= count; k += 4, term += 12) {
    const __m256d A = _mm256_set_pd(term[9], term[6], term[3], term[0]);
    const __m256d B = _mm256_set_pd(term[10], term[7], term[4], term[1]);
    const __m256d C = _mm256_set_pd(term[11], term[8], term[5], term[2]);
    AddTermsWide<Wide4>(A, B, C, tv, s, d);
  }
  if (k < count) {
    double a[4], b[4], c[4];
    LastTerms<4>(term, count - k, a, b, c);
    AddTermsWide<Wide4>(_mm256_loadu_pd(a), _mm256_loadu_pd(b), _mm256_loadu_pd(c), tv, s, d);
  }
  double sv[4], dv[4];
  _mm256_storeu_pd(sv, s);
  _mm256_storeu_pd(dv, d);
  AddLanes<4>(sv, dv, S, D);
}

__attribute__((target("avx512f"))) void CosineSeries8(const double* term, int count, double t,
                                                     double& S, double& D) {
  const __m512d tv = _mm512_set1_pd(t);
  __m512d s = _mm512_setzero_pd(), d = _mm512_setzero_pd();
  // Eight terms are three registers of (A, B, C) triples; two two-register permutations gather
  // each of A, B and C.
  const __m512i a01 = _mm512_set_epi64(0, 0, 15, 12, 9, 6, 3, 0);
  const __m512i a2 = _mm512_set_epi64(13, 10, 5, 4, 3, 2, 1, 0);
  const __m512i b01 = _mm512_set_epi64(0, 0, 0, 13, 10, 7, 4, 1);
  const __m512i b2 = _mm512_set_epi64(14, 11, 8, 4, 3, 2, 1, 0);
  const __m512i c01 = _mm512_set_epi64(0, 0, 0, 14, 11, 8, 5, 2);
  const __m512i c2 = _mm512_set_epi64(15, 12, 9, 4, 3, 2, 1, 0);
  int k = 0;
  for (; k + 8 <= count; k += 8, term += 24) {
    const __m512d v0 = _mm512_loadu_pd(term), v1 = _mm512_loadu_pd(term + 8);
    const __m512d v2 = _mm512_loadu_pd(term + 16);
    const __m512d A = _mm512_permutex2var_pd(_mm512_permutex2var_pd(v0, a01, v1), a2, v2);
    const __m512d B = _mm512_permutex2var_pd(_mm512_permutex2var_pd(v0, b01, v1), b2, v2);
    const __m512d C = _mm512_permutex2var_pd(_mm512_permutex2var_pd(v0, c01, v1), c2, v2);
    AddTermsWide<Wide8>(A, B, C, tv, s, d);
  }
  if (k < count) {
    double a[8], b[8], c[8];
    LastTerms<8>(term, count - k, a, b, c);
    AddTermsWide<Wide8>(_mm512_loadu_pd(a), _mm512_loadu_pd(b), _mm512_loadu_pd(c), tv, s, d);
  }
  double sv[8], dv[8];
  _mm512_storeu_pd(sv, s);
  _mm512_storeu_pd(dv, d);
  AddLanes<8>(sv, dv, S, D);
}

// The cosine series from terms stored by column, with the lanes and rounding of the series above.
__attribute__((target("avx2,fma"))) void CosineColumns4(const double* A, const double* B,
                                                       const double* C, int count, double t,
                                                       double& S, double& D) {
  const __m256d tv = _mm256_set1_pd(t);
  __m256d s = _mm256_setzero_pd(), d = _mm256_setzero_pd();
  int k = 0;
  for (; k + 4 <= count; k += 4)
    AddTermsWide<Wide4>(_mm256_loadu_pd(A + k), _mm256_loadu_pd(B + k), _mm256_loadu_pd(C + k), tv,
                        s, d);
  if (k < count) {
    double a[4] = {}, b[4] = {}, c[4] = {};
    for (int i = 0; k + i < count; ++i) {
      a[i] = A[k + i];
      b[i] = B[k + i];
      c[i] = C[k + i];
    }
    AddTermsWide<Wide4>(_mm256_loadu_pd(a), _mm256_loadu_pd(b), _mm256_loadu_pd(c), tv, s, d);
  }
  double sv[4], dv[4];
  _mm256_storeu_pd(sv, s);
  _mm256_storeu_pd(dv, d);
  AddLanes<4>(sv, dv, S, D);
}

__attribute__((target("avx512f"))) void CosineColumns8(const double* A, const double* B,
                                                      const double* C, int count, double t,
                                                      double& S, double& D) {
  const __m512d tv = _mm512_set1_pd(t);
  __m512d s = _mm512_setzero_pd(), d = _mm512_setzero_pd();
  int k = 0;
  for (; k + 8 <= count; k += 8)
    AddTermsWide<Wide8>(_mm512_loadu_pd(A + k), _mm512_loadu_pd(B + k), _mm512_loadu_pd(C + k), tv,
                        s, d);
  if (k < count) {
    double a[8] = {}, b[8] = {}, c[8] = {};
    for (int i = 0; k + i < count; ++i) {
      a[i] = A[k + i];
      b[i] = B[k + i];
      c[i] = C[k + i];
    }
    AddTermsWide<Wide8>(_mm512_loadu_pd(a), _mm512_loadu_pd(b), _mm512_loadu_pd(c), tv, s, d);
  }
  double sv[8], dv[8];
  _mm512_storeu_pd(sv, s);
  _mm512_storeu_pd(dv, d);
  AddLanes<8>(sv, dv, S, D);
}

// The lunar angles eight or four rows at a time; the four need no fused operations (AVX2 alone).
__attribute__((target("avx512f"))) void LunarAngleColumns8(
    const double* multipliers, const std::uint8_t* columns, const std::uint32_t* blockStart,
    int count, const double* args, const double* rates, double* radians, double* radianRates) {
  LunarAngleColumns<8>(multipliers, columns, blockStart, count, args, rates, radians, radianRates);
}
__attribute__((target("avx512f"))) void LunarAngleSineColumns8(
    const double* multipliers, const std::uint8_t* columns, const std::uint32_t* blockStart,
    int count, const double* args, const double* rates, double* radians, double* radianRates,
    double* sine, double* cosine) {
  LunarAngleColumns<8, true>(multipliers, columns, blockStart, count, args, rates, radians,
                             radianRates, sine, cosine);
}
__attribute__((target("avx2"))) void LunarAngleColumns4(const double* multipliers,
                                                        const std::uint8_t* columns,
                                                        const std::uint32_t* blockStart, int count,
                                                        const double* args, const double* rates,
                                                        double* radians, double* radianRates) {
  LunarAngleColumns<4>(multipliers, columns, blockStart, count, args, rates, radians, radianRates);
}

__attribute__((target("avx512f"))) void SineCosineRows8(const double* A, const double* B,
                                                       const double* sine, const double* cosine,
                                                       const double* rate, int count,
                                                       double& sum, double& derivative) {
  SineCosineRows<8>(A, B, sine, cosine, rate, count, sum, derivative);
}

__attribute__((target("avx2,fma"))) void SineCosineRows4(const double* A, const double* B,
                                                    const double* sine, const double* cosine,
                                                    const double* rate, int count, double& sum,
                                                    double& derivative) {
  SineCosineRows<4>(A, B, sine, cosine, rate, count, sum, derivative);
}

__attribute__((target("avx512f"))) void SineCosineJetRows8(const double* A, const double* B, const double* sine,
                                                          const double* cosine, const double* rate, int count,
                                                          double jet[4], double& bound) {
  SineCosineJetOf<8>(A, B, sine, cosine, rate, count, jet, bound);
}
__attribute__((target("avx2,fma"))) void SineCosineJetRows4(const double* A, const double* B, const double* sine,
                                                           const double* cosine, const double* rate, int count,
                                                           double jet[4], double& bound) {
  SineCosineJetOf<4>(A, B, sine, cosine, rate, count, jet, bound);
}

__attribute__((target("avx512f"))) void SinCosRows8(const double* x, int count, double* sine,
                                                   double* cosine) {
  SinCosRows<8>(x, count, sine, cosine);
}
__attribute__((target("avx512f"))) void SharedJetRows8(
    const double* B, const double* C, int rows, int powers, const int* counts,
    const double* const (*K)[3], const double* const (*S)[3], const std::uint32_t* blockTerms,
    double t, bool inReach, int order, double* sine, double* cosine,
    double (*jet)[3][kJetOrder + 1]) {
  SharedJetRows<8>(B, C, rows, powers, counts, K, S, blockTerms, t, inReach, order, sine, cosine,
                   jet);
}
// The sines and cosines of the rows' phases B + C t, four rows at a time, Checked and near as
// for SharedRowSinCos.
template <bool Checked>
__attribute__((target("avx2,fma"))) inline void SharedRowSinCos4(const double* B, const double* C,
                                                                 const std::uint32_t* blockTerms,
                                                                 int rows, double t, double* sine,
                                                                 double* cosine) {
  const __m256d tv = _mm256_set1_pd(t);
  for (int k = 0; k < rows; k += 4) {
    __m256d sn, cs;
    const __m256d phase = _mm256_fmadd_pd(_mm256_loadu_pd(C + k), tv, _mm256_loadu_pd(B + k));
    if (blockTerms[k / 8] & kBlockTakesFullSines)
      SinCosWide<Wide4, Checked>(phase, sn, cs);
    else
      SinCosWide<Wide4, Checked, true>(phase, sn, cs);
    _mm256_storeu_pd(sine + k, sn);
    _mm256_storeu_pd(cosine + k, cs);
  }
}
__attribute__((target("avx2,fma"))) void SharedJetRows4(
    const double* B, const double* C, int rows, int powers, const int* counts,
    const double* const (*K)[3], const double* const (*S)[3], const std::uint32_t* blockTerms,
    double t, bool inReach, int order, double* sine, double* cosine,
    double (*jet)[3][kJetOrder + 1]) {
  if (inReach)
    SharedRowSinCos4<false>(B, C, blockTerms, rows, t, sine, cosine);
  else
    SharedRowSinCos4<true>(B, C, blockTerms, rows, t, sine, cosine);
  SharedJetSumsTo<4>(order, C, powers, counts, K, S, blockTerms, sine, cosine, jet);
}
// RoundedPhases on 256-bit registers, the products kept rounded in their register, the sines by
// SinCosWide.
template <bool Checked>
struct RoundedPhases4 {
  using Real = Lanes<4>::Real;
  template <bool Near>
  __attribute__((target("avx2,fma"))) static inline void SinCos(const double* B, const double* C,
                                                                double t, Real& sn, Real& cs) {
    __m256d ct = _mm256_mul_pd(_mm256_loadu_pd(C), _mm256_set1_pd(t));
    asm("" : "+v"(ct));
    __m256d s, c;
    SinCosWide<Wide4, Checked, Near>(_mm256_add_pd(_mm256_loadu_pd(B), ct), s, c);
    sn = s;
    cs = c;
  }
};
__attribute__((target("avx2,fma"))) void SharedSeriesRows4(
    const double* B, const double* C, int powers, const int* counts, const double* const (*K)[3],
    const double* const (*S)[3], const std::uint32_t* blockTerms, double t, bool inReach,
    double* sine, double* cosine, double (*sums)[3][2]) {
  SharedSeriesRowsIn<4, RoundedPhases4>(B, C, powers, counts, K, S, blockTerms, t, inReach, sine,
                                        cosine, sums);
}
// RoundedPhases eight rows at a time, the products kept rounded in their register: the operand
// is taken only in a function of the registers' target.
template <bool Checked>
struct RoundedPhases8 {
  using Real = Lanes<8>::Real;
  template <bool Near>
  __attribute__((target("avx512f"))) static inline void SinCos(const double* B, const double* C,
                                                               double t, Real& sn, Real& cs) {
    Real b, c;
    __builtin_memcpy(&b, B, sizeof b);
    __builtin_memcpy(&c, C, sizeof c);
    Real ct = c * t;
    asm("" : "+v"(ct));
    SinCosLanes<8, Checked, Near>(b + ct, sn, cs);
  }
};
__attribute__((target("avx512f"))) void SharedSeriesRows8(
    const double* B, const double* C, int powers, const int* counts, const double* const (*K)[3],
    const double* const (*S)[3], const std::uint32_t* blockTerms, double t, bool inReach,
    double* sine, double* cosine, double (*sums)[3][2]) {
  SharedSeriesRowsIn<8, RoundedPhases8>(B, C, powers, counts, K, S, blockTerms, t, inReach, sine,
                                        cosine, sums);
}
__attribute__((target("avx512f"))) void MovedSinCosRows8(const double* angle, const double* rate,
                                                         const double* acceleration, const double* jerk, double dT,
                                                         int count, double* sine, double* cosine, double* movedRate) {
  MovedSinCosRows<8>(angle, rate, acceleration, jerk, dT, count, sine, cosine, movedRate);
}
__attribute__((target("avx2,fma"))) void MovedSinCosRows4(const double* angle, const double* rate,
                                                          const double* acceleration, const double* jerk, double dT,
                                                          int count, double* sine, double* cosine, double* movedRate) {
  const __m256d step = _mm256_set1_pd(dT), half = _mm256_set1_pd(0.5);
  const __m256d halfStep = _mm256_set1_pd(0.5 * dT), sixthStep = _mm256_set1_pd(dT / 6.0);
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    const __m256d r = _mm256_loadu_pd(rate + k), g = _mm256_loadu_pd(acceleration + k);
    const __m256d j = _mm256_loadu_pd(jerk + k);
    const __m256d second = _mm256_fmadd_pd(j, sixthStep, _mm256_mul_pd(g, half));
    const __m256d x = _mm256_fmadd_pd(_mm256_fmadd_pd(second, step, r), step, _mm256_loadu_pd(angle + k));
    __m256d sn, cs;
    SinCosWide<Wide4>(x, sn, cs);
    _mm256_storeu_pd(sine + k, sn);
    _mm256_storeu_pd(cosine + k, cs);
    _mm256_storeu_pd(movedRate + k, _mm256_fmadd_pd(_mm256_fmadd_pd(j, halfStep, g), step, r));
  }
  if (k < count) {
    // The last rows with the unused lanes zero.
    double a[4] = {}, r[4] = {}, g[4] = {}, jk[4] = {}, sn[4], cs[4], moved[4];
    for (int i = 0; k + i < count; ++i) {
      a[i] = angle[k + i];
      r[i] = rate[k + i];
      g[i] = acceleration[k + i];
      jk[i] = jerk[k + i];
    }
    MovedSinCosRows4(a, r, g, jk, dT, 4, sn, cs, moved);
    for (int i = 0; k + i < count; ++i) {
      sine[k + i] = sn[i];
      cosine[k + i] = cs[i];
      movedRate[k + i] = moved[i];
    }
  }
}
__attribute__((target("avx512f"))) void TurnSinCosRows8(const double* sine, const double* cosine, const double* rate,
                                                        double dT, int count, double* sineOut, double* cosineOut) {
  TurnSinCosRows<8>(sine, cosine, rate, dT, count, sineOut, cosineOut);
}
__attribute__((target("avx2,fma"))) void TurnSinCosRows4(const double* sine, const double* cosine, const double* rate,
                                                     double dT, int count, double* sineOut, double* cosineOut) {
  TurnSinCosRows<4>(sine, cosine, rate, dT, count, sineOut, cosineOut);
}
template <bool Checked>
__attribute__((target("avx2,fma"))) void SinCosRowsOf4(const double* x, int count, double* sine,
                                                       double* cosine) {
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    __m256d sn, cs;
    SinCosWide<Wide4, Checked>(_mm256_loadu_pd(x + k), sn, cs);
    _mm256_storeu_pd(sine + k, sn);
    _mm256_storeu_pd(cosine + k, cs);
  }
  if (k < count) {
    double a[4] = {}, sn[4], cs[4];
    for (int i = 0; k + i < count; ++i) a[i] = x[k + i];
    SinCosRowsOf4<Checked>(a, 4, sn, cs);
    for (int i = 0; k + i < count; ++i) {
      sine[k + i] = sn[i];
      cosine[k + i] = cs[i];
    }
  }
}
__attribute__((target("avx2,fma"))) void SinCosRows4(const double* x, int count, double* sine,
                                                     double* cosine) {
  if (WithinReach<4>(x, count)) return SinCosRowsOf4<false>(x, count, sine, cosine);
  SinCosRowsOf4<true>(x, count, sine, cosine);
}
#endif

// The widest vectors allowed (LimitSeriesLanes).
SeriesLanes widestLanes = SeriesLanes::Eight;

// Whether the sums may take the vectors of `lanes`: allowed by the limit and on the processor.
bool Use(SeriesLanes lanes) {
  if (static_cast<int>(lanes) < static_cast<int>(widestLanes)) return false;
  switch (lanes) {
#ifdef TAVIX_WIDE_LANES
    case SeriesLanes::Eight: return HasAvx512();
    case SeriesLanes::Four: return HasAvx2Fma();
#endif
    default: return false;
  }
}
// The lunar angles, which take no fused multiply-adds, take 256-bit vectors on any processor with
// them; the other sums on 256-bit vectors take the fused operations too.
bool UseFourPlain() {
#ifdef TAVIX_WIDE_LANES
  return static_cast<int>(SeriesLanes::Four) >= static_cast<int>(widestLanes) && HasAvx2();
#else
  return false;
#endif
}

}  // namespace

void LimitSeriesLanes(SeriesLanes widest) { widestLanes = widest; }

bool SeriesLanesAvailable(SeriesLanes lanes) {
  switch (lanes) {
#ifdef TAVIX_WIDE_LANES
    case SeriesLanes::Eight: return HasAvx512();
    case SeriesLanes::Four: return HasAvx2Fma();
#endif
    case SeriesLanes::Two: return true;
    default: return false;
  }
}

void SumCosineSeriesWith(SeriesLanes lanes, const double* terms, int count, double t, double& S,
                         double& D) {
  if (!SeriesLanesAvailable(lanes)) lanes = SeriesLanes::Two;
  switch (lanes) {
#ifdef TAVIX_WIDE_LANES
    case SeriesLanes::Eight: return CosineSeries8(terms, count, t, S, D);
    case SeriesLanes::Four: return CosineSeries4(terms, count, t, S, D);
#endif
    default: return CosineSeriesLanes<2>(terms, count, t, S, D);
  }
}

void SumCosineSeries(const double* terms, int count, double t, double& S, double& D) {
#ifdef TAVIX_WIDE_LANES
  if (Use(SeriesLanes::Eight)) return CosineSeries8(terms, count, t, S, D);
  if (Use(SeriesLanes::Four)) return CosineSeries4(terms, count, t, S, D);
#endif
  CosineSeriesLanes<2>(terms, count, t, S, D);
}

void SumCosineColumns(const double* A, const double* B, const double* C, int count, double t,
                      double& S, double& D) {
#ifdef TAVIX_WIDE_LANES
  if (Use(SeriesLanes::Eight)) return CosineColumns8(A, B, C, count, t, S, D);
  if (Use(SeriesLanes::Four)) return CosineColumns4(A, B, C, count, t, S, D);
#endif
  // Two lanes: the terms gathered into triples as the series above takes them.
  using Real = Lanes<2>::Real;
  Real s = {}, d = {};
  for (int k = 0; k < count; k += 2) {
    Real a = {}, b = {}, c = {};
    for (int i = 0; i < 2 && k + i < count; ++i) {
      a[i] = A[k + i];
      b[i] = B[k + i];
      c[i] = C[k + i];
    }
    Real sn, cs;
    SinCosLanes<2>(b + c * t, sn, cs);
    s += a * cs;
    d -= a * c * sn;
  }
  S = LaneSum<2>(s);
  D = LaneSum<2>(d);
}

void PackLunarColumns(const double* columns, int stride, int M, int rows,
                      LunarPackedColumns& packed) {
  packed.multipliers.clear();
  packed.columns.clear();
  packed.blockStart.clear();
  for (int block = 0; block * 8 < rows; ++block) {
    packed.blockStart.push_back(static_cast<std::uint32_t>(packed.columns.size()));
    for (int j = 1; j <= M; ++j) {
      const double* m = columns + (j - 1) * stride + 8 * block;
      bool used = false;
      for (int i = 0; i < 8; ++i) used = used || m[i] != 0;
      if (!used) continue;
      packed.columns.push_back(static_cast<std::uint8_t>(j));
      packed.multipliers.insert(packed.multipliers.end(), m, m + 8);
    }
  }
  packed.blockStart.push_back(static_cast<std::uint32_t>(packed.columns.size()));
}

void LunarAngles(const LunarPackedColumns& packed, int count, const double* args,
                 const double* rates, double* radians, double* radianRates) {
  if (count <= 0) return;
  const double* m = packed.multipliers.data();
  const std::uint8_t* c = packed.columns.data();
  const std::uint32_t* b = packed.blockStart.data();
#ifdef TAVIX_WIDE_LANES
  if (Use(SeriesLanes::Eight))
    return LunarAngleColumns8(m, c, b, count, args, rates, radians, radianRates);
  if (UseFourPlain()) return LunarAngleColumns4(m, c, b, count, args, rates, radians, radianRates);
#endif
  LunarAngleColumns<2>(m, c, b, count, args, rates, radians, radianRates);
}

void LunarAnglesAndSines(const LunarPackedColumns& packed, int count, const double* args,
                         const double* rates, double* radians, double* radianRates, double* sine,
                         double* cosine) {
  if (count <= 0) return;
#ifdef TAVIX_WIDE_LANES
  // Eight lanes make the sines of each block with its angles.
  if (Use(SeriesLanes::Eight))
    return LunarAngleSineColumns8(packed.multipliers.data(), packed.columns.data(),
                                  packed.blockStart.data(), count, args, rates, radians,
                                  radianRates, sine, cosine);
#endif
  LunarAngles(packed, count, args, rates, radians, radianRates);
  SinCosArray(radians, count, sine, cosine);
}

void SumSineCosineRows(const double* A, const double* B, const double* sine, const double* cosine,
                       const double* rate, int count, double& sum, double& derivative) {
#ifdef TAVIX_WIDE_LANES
  if (Use(SeriesLanes::Eight)) return SineCosineRows8(A, B, sine, cosine, rate, count, sum, derivative);
  if (Use(SeriesLanes::Four)) return SineCosineRows4(A, B, sine, cosine, rate, count, sum, derivative);
#endif
  SineCosineRows<2>(A, B, sine, cosine, rate, count, sum, derivative);
}

void SumSineCosineJet(const double* A, const double* B, const double* sine, const double* cosine,
                      const double* rate, int count, double jet[4], double& bound) {
#ifdef TAVIX_WIDE_LANES
  if (Use(SeriesLanes::Eight)) return SineCosineJetRows8(A, B, sine, cosine, rate, count, jet, bound);
  if (Use(SeriesLanes::Four)) return SineCosineJetRows4(A, B, sine, cosine, rate, count, jet, bound);
#endif
  SineCosineJetOf<2>(A, B, sine, cosine, rate, count, jet, bound);
}

void SinCosArray(const double* angles, int count, double* sine, double* cosine) {
#ifdef TAVIX_WIDE_LANES
  if (Use(SeriesLanes::Eight)) return SinCosRows8(angles, count, sine, cosine);
  if (Use(SeriesLanes::Four)) return SinCosRows4(angles, count, sine, cosine);
#endif
  SinCosRows<2>(angles, count, sine, cosine);
}

void MovedSinCosArray(const double* angle, const double* rate, const double* acceleration, const double* jerk,
                      double dT, int count, double* sine, double* cosine, double* movedRate) {
#ifdef TAVIX_WIDE_LANES
  if (Use(SeriesLanes::Eight))
    return MovedSinCosRows8(angle, rate, acceleration, jerk, dT, count, sine, cosine, movedRate);
  if (Use(SeriesLanes::Four))
    return MovedSinCosRows4(angle, rate, acceleration, jerk, dT, count, sine, cosine, movedRate);
#endif
  MovedSinCosRows<2>(angle, rate, acceleration, jerk, dT, count, sine, cosine, movedRate);
}

void TurnSinCosArray(const double* sine, const double* cosine, const double* rate, double dT, int count,
                     double* sineOut, double* cosineOut) {
#ifdef TAVIX_WIDE_LANES
  if (Use(SeriesLanes::Eight)) return TurnSinCosRows8(sine, cosine, rate, dT, count, sineOut, cosineOut);
  if (Use(SeriesLanes::Four)) return TurnSinCosRows4(sine, cosine, rate, dT, count, sineOut, cosineOut);
#endif
  TurnSinCosRows<2>(sine, cosine, rate, dT, count, sineOut, cosineOut);
}

std::vector<std::uint32_t> SharedBlockTerms(int powers, const int* counts,
                                            const double* const K[][3], const double* const S[][3],
                                            double largestTime, double nearTerm) {
  std::vector<std::uint32_t> present(powers > 0 ? static_cast<std::size_t>(counts[0] + 7) / 8 : 0);
  double scale = 1;
  for (int q = 0; q < powers; ++q, scale *= largestTime)
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < counts[q]; ++k) {
        const double size = std::fabs(K[q][i][k]) + std::fabs(S[q][i][k]);
        if (size == 0) continue;
        // The sums take the powers from 10 on as present throughout.
        if (q < 10) present[k / 8] |= std::uint32_t{1} << (3 * q + i);
        if (!(size * scale <= nearTerm)) present[k / 8] |= kBlockTakesFullSines;
      }
  return present;
}

void SumSharedSeries(const double* B, const double* C, int powers, const int* counts,
                     const double* const K[][3], const double* const S[][3],
                     const std::uint32_t* blockTerms, double t, double largestPhase, double* sine,
                     double* cosine, double sums[][3][2]) {
  // Every phase within the reach of the vectors' reduction: no lane needs the library.
  const bool inReach = largestPhase <= kReductionLimit;
#ifdef TAVIX_WIDE_LANES
  if (Use(SeriesLanes::Eight))
    return SharedSeriesRows8(B, C, powers, counts, K, S, blockTerms, t, inReach, sine, cosine,
                             sums);
  if (Use(SeriesLanes::Four))
    return SharedSeriesRows4(B, C, powers, counts, K, S, blockTerms, t, inReach, sine, cosine,
                             sums);
#endif
  SharedSeriesRowsIn<2, RoundedPhases2>(B, C, powers, counts, K, S, blockTerms, t, inReach, sine,
                                        cosine, sums);
}

void SumSharedJets(const double* B, const double* C, int rows, int powers, const int* counts,
                   const double* const K[][3], const double* const S[][3],
                   const std::uint32_t* blockTerms, double t, double largestPhase, int order,
                   double* sine, double* cosine, double jet[][3][kJetOrder + 1]) {
  const bool inReach = largestPhase <= kReductionLimit;
#ifdef TAVIX_WIDE_LANES
  if (Use(SeriesLanes::Eight))
    return SharedJetRows8(B, C, rows, powers, counts, K, S, blockTerms, t, inReach, order, sine,
                          cosine, jet);
  if (Use(SeriesLanes::Four))
    return SharedJetRows4(B, C, rows, powers, counts, K, S, blockTerms, t, inReach, order, sine,
                          cosine, jet);
#endif
  SharedJetRows<2>(B, C, rows, powers, counts, K, S, blockTerms, t, inReach, order, sine, cosine,
                   jet);
}

}  // namespace tavix
