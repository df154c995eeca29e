/*
 * Reduces angles to one turn and builds on that the batch sines, the midpoints and the arcs
 * between bodies. SinesCosinesOfDegrees copies its input, sends the copy through Norm360All and
 * hands the radians to SinEight, while MidpointLongitude works on the signed step between its two
 * longitudes. AngularSeparation is the one function here that reads shared state, the right
 * ascensions and declinations in positionTable, so both rows must be filled before it is called.
 */
#include "engine/angles.h"
#include "engine/constants.h"

#include <cmath>

#include "engine/state.h"
#include "engine/vector_math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavix {

namespace {
}

void Norm360All(double v[], int n) {
  int i = 0;
#if defined(__SSE2__)
  // The whole turns by conversion to integers where they fit, the sign of the quotient kept as
  // std::trunc keeps it; the turn added to negative values by a mask. Each pair loaded as two
  // halves, which the processor forwards from the separate stores that wrote them.
  const __m128d turn = _mm_set1_pd(360.0), limit = _mm_set1_pd(1e9), zero = _mm_setzero_pd(),
                sign = _mm_set1_pd(-0.0);
  for (; i + 2 <= n; i += 2) {
    const __m128d x = _mm_loadh_pd(_mm_load_sd(v + i), v + i + 1);
    const __m128d q = _mm_div_pd(x, turn);
    // A NaN or a quotient of 1e9 or more fails the comparison, which clears its mask bit and sends
    // the whole pair through Norm360; the conversion below holds only 32-bit integers.
    if (_mm_movemask_pd(_mm_cmplt_pd(_mm_andnot_pd(sign, q), limit)) != 3) {
      v[i] = Norm360(v[i]);
      v[i + 1] = Norm360(v[i + 1]);
      continue;
    }
    const __m128d t = _mm_or_pd(_mm_cvtepi32_pd(_mm_cvttpd_epi32(q)), _mm_and_pd(sign, q));
    const __m128d r = _mm_mul_pd(_mm_sub_pd(q, t), turn);
    const __m128d negative = _mm_cmplt_pd(x, zero);
    _mm_storeu_pd(v + i,
                  _mm_or_pd(_mm_andnot_pd(negative, r), _mm_and_pd(negative, _mm_add_pd(r, turn))));
  }
#endif
  for (; i < n; ++i) v[i] = Norm360(v[i]);
}

void SinesCosinesOfDegrees(const double degrees[], int n, double sine[], double cosine[]) {
  for (int c = 0; c < n; c += 16) {
    const int k = n - c < 16 ? n - c : 16;
    double r[16];
    for (int i = 0; i < k; ++i) r[i] = degrees[c + i];
    Norm360All(r, k);
    for (int b = 0; b < k; b += 4) {
      const int m = k - b < 4 ? k - b : 4;
      // Lanes past m stay zero, so SinEight gets eight defined values even for a short last group.
      double x[8] = {0, 0, 0, 0, 0, 0, 0, 0}, s[8];
      for (int i = 0; i < m; ++i) {
        x[i] = r[b + i] * kDeg;
        x[i + 4] = x[i] + M_PI_2;
      }
      SinEight(x, s);
      for (int i = 0; i < m; ++i) {
        sine[c + b + i] = s[i];
        cosine[c + b + i] = s[i + 4];
      }
    }
  }
}

double MidpointLongitude(double a, double b) {
  // From 170 to -160 the step is 30, m is 185, and the result wraps to -175.
  const double d = SignedAngle(b, a);
  if (std::fabs(d) == 180) return (a + b) / 2;
  // Past either half turn the midpoint wraps; 180 east and 180 west stay as they come.
  const double m = a + d / 2;
  return std::fabs(m) > 180 ? SignedAngle(m) : m;
}

double CompositeLongitude(double a, double b) { return Norm360(MidpointLongitude(a, b)); }

double Haversine(double x) {
  double s = std::sin(x * kDeg / 2.0);
  return s * s;
}

double InverseHaversine(double h) {
  double c = 1.0 - 2.0 * h;
  // Rounding can carry c just past 1 or -1, where acos would give NaN.
  if (c > 1.0) c = 1.0;
  if (c < -1.0) c = -1.0;
  return std::acos(c) / kDeg;
}

double AngularSeparation(int i, int j) {
  double rai = positionTable(i, kRightAscension), deci = positionTable(i, kDeclination);
  double raj = positionTable(j, kRightAscension), decj = positionTable(j, kDeclination);
  return InverseHaversine(Haversine(deci - decj) +
                          std::cos(deci * kDeg) * std::cos(decj * kDeg) * Haversine(rai - raj));
}

double Atan2Pos(double y, double x) {
  double a = std::atan2(y, x);
  if (a < 0) a += 2.0 * M_PI;
  return a;
}

void SinCos2(double a, double b, double& sinA, double& cosA, double& sinB, double& cosB) {
  sinA = std::sin(a);
  cosA = std::cos(a);
  sinB = std::sin(b);
  cosB = std::cos(b);
}

void MultipleAngleSines(double x, double& s1, double& s2, double& s3, double& s4, double& s5) {
  // One sine and one cosine serve all five outputs.
  MultipleAngleSinesOf(std::sin(x * kDeg), std::cos(x * kDeg), s1, s2, s3, s4, s5);
}

}  // namespace tavix
