// Built for 256-bit vectors with fused multiply-add; nothing here runs on a processor without them.
#include <immintrin.h>

#include "engine/vector_lanes.h"

extern "C" {
__m256d _ZGVdN4v_sin(__m256d);
__m256d _ZGVdN4v_cos(__m256d);
__m256d _ZGVdN4v_asin(__m256d);
__m256d _ZGVdN4v_atan(__m256d);
__m256d _ZGVdN4vv_atan2(__m256d, __m256d);
}

namespace tavix {

namespace {

// The lanes loaded two values at a time: callers fill their arrays value by value just before
// the call, and a wide load over several narrow stores waits for them to reach the cache, where
// loads of each pair's halves take the values straight from the stores.
inline __m256d LoadFour(const double x[4]) {
  const __m128d low = _mm_loadh_pd(_mm_load_sd(x), x + 1);
  const __m128d high = _mm_loadh_pd(_mm_load_sd(x + 2), x + 3);
  return _mm256_insertf128_pd(_mm256_castpd128_pd256(low), high, 1);
}

}  // namespace

void VectorSinCos(const double x[4], double s[4], double c[4]) {
  const __m256d v = LoadFour(x);
  _mm256_storeu_pd(s, _ZGVdN4v_sin(v));
  _mm256_storeu_pd(c, _ZGVdN4v_cos(v));
}
void VectorSin(const double x[4], double out[4]) { _mm256_storeu_pd(out, _ZGVdN4v_sin(LoadFour(x))); }
void VectorAsin(const double x[4], double out[4]) { _mm256_storeu_pd(out, _ZGVdN4v_asin(LoadFour(x))); }
void VectorAtan(const double x[4], double out[4]) { _mm256_storeu_pd(out, _ZGVdN4v_atan(LoadFour(x))); }
void VectorAtan2(const double y[4], const double x[4], double out[4]) {
  _mm256_storeu_pd(out, _ZGVdN4vv_atan2(LoadFour(y), LoadFour(x)));
}

}  // namespace tavix
