#include "engine/vector_math.h"

#include <cmath>

#if defined(__x86_64__) && defined(TAVIX_HAVE_LIBMVEC)
#include <immintrin.h>

// The C library's four-lane functions take their vectors in AVX registers: declared for that
// target, so that every compiler passes them so.
extern "C" {
__attribute__((target("avx2,fma"))) __m256d _ZGVdN4v_sin(__m256d);
__attribute__((target("avx2,fma"))) __m256d _ZGVdN4v_cos(__m256d);
__attribute__((target("avx2,fma"))) __m256d _ZGVdN4v_asin(__m256d);
__attribute__((target("avx2,fma"))) __m256d _ZGVdN4v_atan(__m256d);
__attribute__((target("avx2,fma"))) __m256d _ZGVdN4vv_atan2(__m256d, __m256d);
}
#endif

namespace tavix {

namespace {

#if defined(__x86_64__) && defined(TAVIX_HAVE_LIBMVEC)

bool ProcessorHasFourLanes() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

__attribute__((target("avx2,fma"))) void VectorSinCos(const double x[4], double s[4], double c[4]) {
  const __m256d v = _mm256_loadu_pd(x);
  _mm256_storeu_pd(s, _ZGVdN4v_sin(v));
  _mm256_storeu_pd(c, _ZGVdN4v_cos(v));
}
__attribute__((target("avx2,fma"))) void VectorSin(const double x[4], double out[4]) {
  _mm256_storeu_pd(out, _ZGVdN4v_sin(_mm256_loadu_pd(x)));
}
__attribute__((target("avx2,fma"))) void VectorAsin(const double x[4], double out[4]) {
  _mm256_storeu_pd(out, _ZGVdN4v_asin(_mm256_loadu_pd(x)));
}
__attribute__((target("avx2,fma"))) void VectorAtan(const double x[4], double out[4]) {
  _mm256_storeu_pd(out, _ZGVdN4v_atan(_mm256_loadu_pd(x)));
}
__attribute__((target("avx2,fma"))) void VectorAtan2(const double y[4], const double x[4],
                                                     double out[4]) {
  _mm256_storeu_pd(out, _ZGVdN4vv_atan2(_mm256_loadu_pd(y), _mm256_loadu_pd(x)));
}

#else

bool ProcessorHasFourLanes() { return false; }
void VectorSinCos(const double*, double*, double*) {}
void VectorSin(const double*, double*) {}
void VectorAsin(const double*, double*) {}
void VectorAtan(const double*, double*) {}
void VectorAtan2(const double*, const double*, double*) {}

#endif

}  // namespace

bool FourLanesAvailable() {
  static const bool available = ProcessorHasFourLanes();
  return available;
}

void SinCosFour(const double x[4], double sine[4], double cosine[4]) {
  if (FourLanesAvailable()) return VectorSinCos(x, sine, cosine);
  for (int i = 0; i < 4; ++i) {
    sine[i] = std::sin(x[i]);
    cosine[i] = std::cos(x[i]);
  }
}

void SinFour(const double x[4], double out[4]) {
  if (FourLanesAvailable()) return VectorSin(x, out);
  for (int i = 0; i < 4; ++i) out[i] = std::sin(x[i]);
}

void AsinFour(const double x[4], double out[4]) {
  if (FourLanesAvailable()) return VectorAsin(x, out);
  for (int i = 0; i < 4; ++i) out[i] = std::asin(x[i]);
}

void AtanFour(const double x[4], double out[4]) {
  if (FourLanesAvailable()) return VectorAtan(x, out);
  for (int i = 0; i < 4; ++i) out[i] = std::atan(x[i]);
}

void Atan2Four(const double y[4], const double x[4], double out[4]) {
  if (FourLanesAvailable()) return VectorAtan2(y, x, out);
  for (int i = 0; i < 4; ++i) out[i] = std::atan2(y[i], x[i]);
}

}  // namespace tavix
