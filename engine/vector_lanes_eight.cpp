// Built for 512-bit vectors; nothing here runs on a processor without them.
#include <immintrin.h>

#include "engine/vector_lanes.h"

extern "C" {
__m512d _ZGVeN8v_sin(__m512d);
__m512d _ZGVeN8v_asin(__m512d);
__m512d _ZGVeN8v_atan(__m512d);
__m512d _ZGVeN8vv_atan2(__m512d, __m512d);
}

namespace tavix {

namespace {

// The lanes loaded two values at a time, as LoadFour does.
inline __m512d LoadEight(const double x[8]) {
  const __m128d p0 = _mm_loadh_pd(_mm_load_sd(x), x + 1);
  const __m128d p1 = _mm_loadh_pd(_mm_load_sd(x + 2), x + 3);
  const __m128d p2 = _mm_loadh_pd(_mm_load_sd(x + 4), x + 5);
  const __m128d p3 = _mm_loadh_pd(_mm_load_sd(x + 6), x + 7);
  const __m256d low = _mm256_insertf128_pd(_mm256_castpd128_pd256(p0), p1, 1);
  const __m256d high = _mm256_insertf128_pd(_mm256_castpd128_pd256(p2), p3, 1);
  // All eight lanes of the insertion kept (the unmasked form starts from an undefined register,
  // which the compiler's header reports as read uninitialised).
  return _mm512_maskz_insertf64x4(0xFF, _mm512_castpd256_pd512(low), high, 1);
}

}  // namespace

void VectorSinEight(const double x[8], double out[8]) { _mm512_storeu_pd(out, _ZGVeN8v_sin(LoadEight(x))); }
void VectorAsinEight(const double x[8], double out[8]) { _mm512_storeu_pd(out, _ZGVeN8v_asin(LoadEight(x))); }
void VectorAtanEight(const double x[8], double out[8]) { _mm512_storeu_pd(out, _ZGVeN8v_atan(LoadEight(x))); }
void VectorAtan2Eight(const double y[8], const double x[8], double out[8]) {
  _mm512_storeu_pd(out, _ZGVeN8vv_atan2(LoadEight(y), LoadEight(x)));
}

}  // namespace tavix
