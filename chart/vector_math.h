// Four sines, cosines or inverse functions at once, as the house systems take them for their
// cusps: by the C library's vector functions where the processor has 256-bit vectors with fused
// multiply-add, else one by one. The vector functions stay within 4 units in the last place of
// the scalar ones.
#pragma once

namespace tavix {

// Whether the four-lane vector functions are taken on this processor.
bool FourLanesAvailable();

void SinCosFour(const double x[4], double sine[4], double cosine[4]);
void SinFour(const double x[4], double out[4]);
void AsinFour(const double x[4], double out[4]);
void AtanFour(const double x[4], double out[4]);
void Atan2Four(const double y[4], const double x[4], double out[4]);

}  // namespace tavix
