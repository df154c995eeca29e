// The inner sums of the series, several terms at a time. The cosine series takes the sine and
// cosine of its terms from one short polynomial evaluated on a vector of terms instead of a call
// of the mathematical library per term; they agree with the library's to a unit or two in the
// last place. The lunar angles are computed operation for operation as row by row.
#pragma once

#include <cstdint>
#include <vector>

namespace tavix {

// Terms (A, B, C) stored one after another: S = sum A cos(B + C t) and D = -sum A C sin(B + C t),
// the derivative of S by t.
void SumCosineSeries(const double* terms, int count, double t, double& S, double& D);

// The same with the terms stored by column: A, B and C each one after another. The sums are
// those of SumCosineSeries, bit for bit.
void SumCosineColumns(const double* A, const double* B, const double* C, int count, double t,
                      double& S, double& D);

// The vector widths of the cosine series: 8 and 4 lanes where the processor has them (512-bit,
// or 256-bit registers with fused multiply-add), 2 everywhere. SumCosineSeries takes the widest;
// SumCosineSeriesWith takes the one asked for, 2 lanes when the processor lacks it.
enum class SeriesLanes { Eight, Four, Two };
bool SeriesLanesAvailable(SeriesLanes lanes);
// The widest vectors that every sum of this file may take from now on (Eight at start): the
// narrower paths, which a processor with wider vectors never takes by itself, run so too.
void LimitSeriesLanes(SeriesLanes widest);
void SumCosineSeriesWith(SeriesLanes lanes, const double* terms, int count, double t, double& S,
                         double& D);

// The multipliers of a lunar table packed by blocks of eight rows: for each block, each column it
// uses (a multiplier other than 0), in the order of the columns, with the block's eight
// multipliers of it. The columns a block leaves out add nothing and take no room.
struct LunarPackedColumns {
  std::vector<double> multipliers;        // eight for each entry
  std::vector<std::uint8_t> columns;      // the column 1..M of each entry
  std::vector<std::uint32_t> blockStart;  // the first entry of each block, then the end
};
// Packs `rows` rows of M columns stored by column: column j (1..M) at columns + (j - 1) * stride,
// the stride a multiple of eight with the rows past `rows` zero.
void PackLunarColumns(const double* columns, int stride, int M, int rows,
                      LunarPackedColumns& packed);

// The angles of the first `count` rows of a packed lunar table. Each angle is the sum of
// multiplier * args[j] in the order of j reduced to 0..360 degrees, in radians, and its rate the
// sum of multiplier * rates[j] (the arguments' rates in degrees per unit of time) in radians per
// unit of time.
void LunarAngles(const LunarPackedColumns& packed, int count, const double* args,
                 const double* rates, double* radians, double* radianRates);
// LunarAngles, and the sines and cosines of the angles as SinCosArray gives them.
void LunarAnglesAndSines(const LunarPackedColumns& packed, int count, const double* args,
                         const double* rates, double* radians, double* radianRates, double* sine,
                         double* cosine);

// Over `count` rows: sum = sum of A sin + B cos, and derivative = sum of (A cos - B sin) rate,
// several rows at a time.
void SumSineCosineRows(const double* A, const double* B, const double* sine, const double* cosine,
                       const double* rate, int count, double& sum, double& derivative);

// The same sum and its first three derivatives into jet[0..3] (with the rates held fixed: the
// second -sum of (A sin + B cos) rate^2, the third -sum of (A cos - B sin) rate^3), and the bound
// of the fourth, the sum of (|A| + |B|) rate^4. A or B nullptr: all 0.
void SumSineCosineJet(const double* A, const double* B, const double* sine, const double* cosine,
                      const double* rate, int count, double jet[4], double& bound);

// The sine and cosine of each of `count` angles (radians), by the polynomials of the cosine
// series, several angles at a time.
void SinCosArray(const double* angles, int count, double* sine, double* cosine);

// The sums at t of the three coordinates' cosine series of several powers of time whose terms
// share their frequencies, laid out as for SumSharedJets below (the rows of power 0 are all the
// rows): sums[q][i][0] the sum of series i (0..2) of power q, sums[q][i][1] its derivative by t.
// One sine and cosine per row serves every series; the sums agree with those of the terms one by
// one to the rounding of the phases and the near sines that blockTerms (SharedBlockTerms) lets
// blocks take. largestPhase bounds |B + C t| over the rows (infinity or NaN
// when unknown): within the reach of the vectors' reduction, no lane is tested for it. sine and
// cosine hold the rows of the powers from 2, for the work.
void SumSharedSeries(const double* B, const double* C, int powers, const int* counts,
                     const double* const K[][3], const double* const S[][3],
                     const std::uint32_t* blockTerms, double t, double largestPhase, double* sine,
                     double* cosine, double sums[][3][2]);

// The series that have a term in each block of eight rows, for SumSharedSeries and SumSharedJets:
// bit 3 q + i of element k / 8 is set where series i of power q (0..9) has a K or S other than 0
// in rows k..k+7. The sums pass over a block of a series without one, whose zeros would leave
// them as they are. kBlockTakesFullSines is set where a term of the block has |K| + |S| above
// nearTerm at |t| = largestTime (times largestTime^q); the other blocks take the near sines and
// cosines, within 6.5e-14 of the true ones, so that each sum differs from that of the full ones by
// at most 6.5e-14 times the sum of those terms' |K| + |S| |t|^q (by its derivative's at most
// |C| times that). nearTerm 0: every block takes the full ones.
constexpr std::uint32_t kBlockTakesFullSines = std::uint32_t{1} << 31;
std::vector<std::uint32_t> SharedBlockTerms(int powers, const int* counts,
                                            const double* const K[][3], const double* const S[][3],
                                            double largestTime, double nearTerm);

// The highest order of the Taylor expansions below.
constexpr int kJetOrder = 4;
// The Taylor expansions at t of the three coordinates' cosine series of several powers of time,
// whose terms share their frequencies: row r has the phase p = B[r] + C[r] t, and in series i
// (0..2) of power q the term K[q][i][r] cos p + S[q][i][r] sin p (a term A cos(B' + C t) is
// K = A cos(B' - B), S = -A sin(B' - B); 0 and 0 where the series has none). The terms of power q
// lie in the first counts[q] rows, so that one sine and cosine of a row serves every power.
// jet[q][i][n] is the n-th derivative by t of that sum over n!, n = 0..order (2..kJetOrder;
// the higher ones 0). `rows` and the counts are multiples of 8, the unused rows zero; sine and
// cosine hold `rows` values, for the work. blockTerms and largestPhase as for SumSharedSeries.
void SumSharedJets(const double* B, const double* C, int rows, int powers, const int* counts,
                   const double* const K[][3], const double* const S[][3],
                   const std::uint32_t* blockTerms, double t, double largestPhase, int order,
                   double* sine, double* cosine, double jet[][3][kJetOrder + 1]);

// The sines and cosines of `count` angles moved on by dT, angle + (rate + (acceleration / 2 +
// jerk dT / 6) dT) dT, and the rates moved on, rate + (acceleration + jerk dT / 2) dT, several
// rows at a time.
void MovedSinCosArray(const double* angle, const double* rate, const double* acceleration, const double* jerk,
                      double dT, int count, double* sine, double* cosine, double* movedRate);

// Sines and cosines turned on by x = rate dT, with sin x = x - x^3/6 + x^5/120 and cos x =
// 1 - x^2/2 + x^4/24 - x^6/720 (for |x| up to 1e-3 their errors stay below 1e-24), several rows at
// a time.
void TurnSinCosArray(const double* sine, const double* cosine, const double* rate, double dT, int count,
                     double* sineOut, double* cosineOut);

}  // namespace tavix
