// Four or eight sines, cosines or inverse functions at once, as the house systems and the
// reductions between right ascension and longitude take them: by the C library's vector functions
// where the processor has 512-bit vectors (eight lanes) or 256-bit vectors with fused
// multiply-add (four lanes), else one by one. The vector functions stay within 4 units in the
// last place of the scalar ones.
#pragma once

namespace tavix {

// The ways of taking the functions: one value at a time, or four or eight lanes of a vector.
enum class MathLanes { One, Four, Eight };
// Whether the processor takes these lanes (One always).
bool MathLanesAvailable(MathLanes lanes);
// The widest lanes the processor takes.
MathLanes WidestMathLanes();
// Whether the four-lane vector functions are taken on this processor.
bool FourLanesAvailable();

void SinCosFour(const double x[4], double sine[4], double cosine[4]);
void SinFour(const double x[4], double out[4]);
void AsinFour(const double x[4], double out[4]);
void AtanFour(const double x[4], double out[4]);
void Atan2Four(const double y[4], const double x[4], double out[4]);

// Eight values at once, by the lanes asked for: eight lanes where the processor has them, else
// as two fours, else one by one (a width the processor lacks is taken as the next narrower one).
void SinEight(const double x[8], double out[8], MathLanes lanes = WidestMathLanes());
void AsinEight(const double x[8], double out[8], MathLanes lanes = WidestMathLanes());
void AtanEight(const double x[8], double out[8], MathLanes lanes = WidestMathLanes());
void Atan2Eight(const double y[8], const double x[8], double out[8],
                MathLanes lanes = WidestMathLanes());

}  // namespace tavix
