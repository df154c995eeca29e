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
__attribute__((target("avx512f"))) __m512d _ZGVeN8v_sin(__m512d);
__attribute__((target("avx512f"))) __m512d _ZGVeN8v_asin(__m512d);
__attribute__((target("avx512f"))) __m512d _ZGVeN8v_atan(__m512d);
__attribute__((target("avx512f"))) __m512d _ZGVeN8vv_atan2(__m512d, __m512d);
}
#endif

namespace tavix {

namespace {

#if defined(__x86_64__) && defined(TAVIX_HAVE_LIBMVEC)

bool ProcessorHasFourLanes() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}
bool ProcessorHasEightLanes() { return __builtin_cpu_supports("avx512f"); }

// The lanes loaded two values at a time: callers fill their arrays value by value just before
// the call, and a wide load over several narrow stores waits for them to reach the cache, where
// loads of each pair's halves take the values straight from the stores.
__attribute__((target("avx2,fma"))) __m256d LoadFour(const double x[4]) {
  const __m128d low = _mm_loadh_pd(_mm_load_sd(x), x + 1);
  const __m128d high = _mm_loadh_pd(_mm_load_sd(x + 2), x + 3);
  return _mm256_insertf128_pd(_mm256_castpd128_pd256(low), high, 1);
}
__attribute__((target("avx512f"))) __m512d LoadEight(const double x[8]) {
  const __m128d p0 = _mm_loadh_pd(_mm_load_sd(x), x + 1);
  const __m128d p1 = _mm_loadh_pd(_mm_load_sd(x + 2), x + 3);
  const __m128d p2 = _mm_loadh_pd(_mm_load_sd(x + 4), x + 5);
  const __m128d p3 = _mm_loadh_pd(_mm_load_sd(x + 6), x + 7);
  const __m256d low = _mm256_insertf128_pd(_mm256_castpd128_pd256(p0), p1, 1);
  const __m256d high = _mm256_insertf128_pd(_mm256_castpd128_pd256(p2), p3, 1);
  return _mm512_insertf64x4(_mm512_castpd256_pd512(low), high, 1);
}

__attribute__((target("avx2,fma"))) void VectorSinCos(const double x[4], double s[4], double c[4]) {
  const __m256d v = LoadFour(x);
  _mm256_storeu_pd(s, _ZGVdN4v_sin(v));
  _mm256_storeu_pd(c, _ZGVdN4v_cos(v));
}
__attribute__((target("avx2,fma"))) void VectorSin(const double x[4], double out[4]) {
  _mm256_storeu_pd(out, _ZGVdN4v_sin(LoadFour(x)));
}
__attribute__((target("avx2,fma"))) void VectorAsin(const double x[4], double out[4]) {
  _mm256_storeu_pd(out, _ZGVdN4v_asin(LoadFour(x)));
}
__attribute__((target("avx2,fma"))) void VectorAtan(const double x[4], double out[4]) {
  _mm256_storeu_pd(out, _ZGVdN4v_atan(LoadFour(x)));
}
__attribute__((target("avx2,fma"))) void VectorAtan2(const double y[4], const double x[4],
                                                     double out[4]) {
  _mm256_storeu_pd(out, _ZGVdN4vv_atan2(LoadFour(y), LoadFour(x)));
}
__attribute__((target("avx512f"))) void VectorSinEight(const double x[8], double out[8]) {
  _mm512_storeu_pd(out, _ZGVeN8v_sin(LoadEight(x)));
}
__attribute__((target("avx512f"))) void VectorAsinEight(const double x[8], double out[8]) {
  _mm512_storeu_pd(out, _ZGVeN8v_asin(LoadEight(x)));
}
__attribute__((target("avx512f"))) void VectorAtanEight(const double x[8], double out[8]) {
  _mm512_storeu_pd(out, _ZGVeN8v_atan(LoadEight(x)));
}
__attribute__((target("avx512f"))) void VectorAtan2Eight(const double y[8], const double x[8],
                                                         double out[8]) {
  _mm512_storeu_pd(out, _ZGVeN8vv_atan2(LoadEight(y), LoadEight(x)));
}

#else

bool ProcessorHasFourLanes() { return false; }
bool ProcessorHasEightLanes() { return false; }
void VectorSinCos(const double*, double*, double*) {}
void VectorSin(const double*, double*) {}
void VectorAsin(const double*, double*) {}
void VectorAtan(const double*, double*) {}
void VectorAtan2(const double*, const double*, double*) {}
void VectorSinEight(const double*, double*) {}
void VectorAsinEight(const double*, double*) {}
void VectorAtanEight(const double*, double*) {}
void VectorAtan2Eight(const double*, const double*, double*) {}

#endif

}  // namespace

bool FourLanesAvailable() {
  static const bool available = ProcessorHasFourLanes();
  return available;
}

bool MathLanesAvailable(MathLanes lanes) {
  static const bool eight = ProcessorHasEightLanes();
  switch (lanes) {
    case MathLanes::Eight: return eight;
    case MathLanes::Four: return FourLanesAvailable();
    default: return true;
  }
}

MathLanes WidestMathLanes() {
  static const MathLanes widest = MathLanesAvailable(MathLanes::Eight)  ? MathLanes::Eight
                                  : MathLanesAvailable(MathLanes::Four) ? MathLanes::Four
                                                                        : MathLanes::One;
  return widest;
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

namespace {

// The lanes asked for, narrowed to what the processor takes.
MathLanes Taken(MathLanes lanes) {
  if (lanes == MathLanes::Eight && !MathLanesAvailable(MathLanes::Eight)) lanes = MathLanes::Four;
  if (lanes == MathLanes::Four && !MathLanesAvailable(MathLanes::Four)) lanes = MathLanes::One;
  return lanes;
}

// Eight values by the lanes taken: eight() once, four(first) for the lanes from 0 and from 4, or
// one(i) for each value.
template <typename Eight, typename Four, typename One>
void ByLanes(MathLanes lanes, Eight eight, Four four, One one) {
  switch (Taken(lanes)) {
    case MathLanes::Eight: eight(); break;
    case MathLanes::Four:
      four(0);
      four(4);
      break;
    default:
      for (int i = 0; i < 8; ++i) one(i);
  }
}

}  // namespace

void SinEight(const double x[8], double out[8], MathLanes lanes) {
  ByLanes(
      lanes, [&] { VectorSinEight(x, out); }, [&](int f) { VectorSin(x + f, out + f); },
      [&](int i) { out[i] = std::sin(x[i]); });
}

void AsinEight(const double x[8], double out[8], MathLanes lanes) {
  ByLanes(
      lanes, [&] { VectorAsinEight(x, out); }, [&](int f) { VectorAsin(x + f, out + f); },
      [&](int i) { out[i] = std::asin(x[i]); });
}

void AtanEight(const double x[8], double out[8], MathLanes lanes) {
  ByLanes(
      lanes, [&] { VectorAtanEight(x, out); }, [&](int f) { VectorAtan(x + f, out + f); },
      [&](int i) { out[i] = std::atan(x[i]); });
}

void Atan2Eight(const double y[8], const double x[8], double out[8], MathLanes lanes) {
  ByLanes(
      lanes, [&] { VectorAtan2Eight(y, x, out); },
      [&](int f) { VectorAtan2(y + f, x + f, out + f); },
      [&](int i) { out[i] = std::atan2(y[i], x[i]); });
}

}  // namespace tavix
