#pragma once

// The C library's vector functions on four lanes (256-bit vectors with fused multiply-add) and on
// eight (512-bit vectors). Each width is a file of its own, built for that processor, so that
// every compiler passes the vectors to the library in the registers it takes them in; called only
// where the processor has the width (vector_math.cpp).

namespace tavix {

void VectorSinCos(const double x[4], double s[4], double c[4]);
void VectorSin(const double x[4], double out[4]);
void VectorAsin(const double x[4], double out[4]);
void VectorAtan(const double x[4], double out[4]);
void VectorAtan2(const double y[4], const double x[4], double out[4]);

void VectorSinEight(const double x[8], double out[8]);
void VectorAsinEight(const double x[8], double out[8]);
void VectorAtanEight(const double x[8], double out[8]);
void VectorAtan2Eight(const double y[8], const double x[8], double out[8]);

}  // namespace tavix
