// The inner sums of the series, several terms at a time. The cosine series takes the sine and
// cosine of its terms from one short polynomial evaluated on a vector of terms instead of a call
// of the mathematical library per term; they agree with the library's to a unit or two in the
// last place. The lunar angles are computed operation for operation as row by row.
#pragma once

namespace tavix {

// Terms (A, B, C) stored one after another: S = sum A cos(B + C t) and D = -sum A C sin(B + C t),
// the derivative of S by t.
void SumCosineSeries(const double* terms, int count, double t, double& S, double& D);

// The vector widths of the cosine series: 8 and 4 lanes where the processor has them (512-bit,
// or 256-bit registers with fused multiply-add), 2 everywhere. SumCosineSeries takes the widest;
// SumCosineSeriesWith takes the one asked for, 2 lanes when the processor lacks it.
enum class SeriesLanes { Eight, Four, Two };
bool SeriesLanesAvailable(SeriesLanes lanes);
void SumCosineSeriesWith(SeriesLanes lanes, const double* terms, int count, double t, double& S,
                         double& D);

// The angle of each of `count` rows of the main lunar table (element 0 of the first row; the
// multipliers of the arguments 1..4 in elements 1..4): Norm360 of the sum of multiplier *
// args[j], in radians.
void LunarMainAngles(const double* rows, int count, const double* args, double* radians);
// The same for the rows of the additional lunar table, multipliers of the arguments 1..13.
void LunarExtraAngles(const double* rows, int count, const double* args, double* radians);

}  // namespace tavix
