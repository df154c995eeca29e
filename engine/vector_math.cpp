/*
 * Applies sines, cosines and inverse functions to arrays of four or eight doubles, through vector
 * functions where the processor has the lanes and through the scalar standard functions otherwise.
 * The four-value functions ask FourLanesAvailable on each call; the eight-value ones give ByLanes
 * three ways of doing the same work, and it runs one after Taken has narrowed the request. The
 * processor's answers are kept in function-local statics. Without the vector library both
 * processor checks return false, so control ends in the scalar loops.
 */
#include "engine/vector_math.h"

#include <cmath>

#include "engine/vector_lanes.h"

namespace tavix {

#if !defined(__x86_64__) || !defined(TAVIX_HAVE_LIBMVEC)
// Without the C library's vector functions no lanes are taken and these are never called.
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

namespace {

bool ProcessorHasFourLanes() {
#if defined(__x86_64__) && defined(TAVIX_HAVE_LIBMVEC)
  // Both features are needed, because the four-lane functions are built with fused multiply-add as
  // well as 256-bit vectors.
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
  return false;
#endif
}
bool ProcessorHasEightLanes() {
#if defined(__x86_64__) && defined(TAVIX_HAVE_LIBMVEC)
  return __builtin_cpu_supports("avx512f");
#else
  return false;
#endif
}

}  // namespace

bool FourLanesAvailable() {
  // Initialised on the first call and only read afterwards, so the processor is not asked again.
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
  // The scalar loop reads x[i] again for the cosine after storing sine[i], so sine must not be the
  // same array as x.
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
  // The order matters: with neither width present, Eight becomes Four here and the next test turns
  // that into One. Swapped, the tests would let Four through to a processor that lacks it.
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
  // The same offset goes to y, x and out, so the pairs stay matched: four(4) handles y[4] to y[7]
  // with x[4] to x[7].
  ByLanes(
      lanes, [&] { VectorAtan2Eight(y, x, out); },
      [&](int f) { VectorAtan2(y + f, x + f, out + f); },
      [&](int i) { out[i] = std::atan2(y[i], x[i]); });
}

}  // namespace tavix
