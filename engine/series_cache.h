// Reuse of the planetary series across instants. A command that evaluates the same bodies at many
// instants (an ephemeris, a transit or return search, phenomena) keeps a RepeatedEvaluation alive
// meanwhile. Each series of a body is then split once into its slow terms, whose sum is taken from
// Chebyshev segments fitted on first use to those terms at the segment's Chebyshev nodes
// (position and rate each), and its fast terms, summed at every instant. A term is slow where the
// Chebyshev truncation bound of its position and rate, 2 |A| (x/2)^m / m! with x = |C| times the
// half-length of a segment and m the coefficients less the power of t, stays below 1e-17 AU and
// 1e-17 AU per day; the sum of the series then stays within 1e-13 AU of the full series.
// Without a RepeatedEvaluation every instant sums the full series.
// Chebyshev approximation: Press et al., Numerical Recipes (3rd ed. 2007), sections 5.8-5.9;
// the bound on the Bessel function J_m(x) <= (x/2)^m / m!: Abramowitz and Stegun 9.1.62.
#pragma once

#include "engine/vectors.h"

namespace tavix {

// While one lives the planetary series are reused. The segments stay for the next one (at most
// 512 a body, about 1 MB) until the series tables are loaded again.
class RepeatedEvaluation {
 public:
  RepeatedEvaluation();
  ~RepeatedEvaluation();
  RepeatedEvaluation(const RepeatedEvaluation&) = delete;
  RepeatedEvaluation& operator=(const RepeatedEvaluation&) = delete;
};

bool SeriesReuseActive();

// Frees every segment (planetary and lunar): the next use fits anew, as at start-up.
void ReleaseSeriesSegments();

// The terms of one series of a body: its (A, B, C) triples for coordinate c (1..3) and power
// alpha of the time argument (0..), and how many.
struct SeriesTerms {
  const double* terms[4][11] = {};
  int counts[4][11] = {};
  int powers = 0;  // the number of powers of t (6 for "vsopm.fle", 10 for "vsop2000.fle")
};

// Position and rate (derivative by t) of the sum of series `theory` (0 "vsopm.fle", time
// argument in Julian millennia from J2000; 1 "vsop2000.fle", in Julian years) for body 2..10 at
// t, in the series' own frame and units. FALSE, with nothing written, while no
// RepeatedEvaluation lives or for a body or instant it does not take (the caller then sums the
// full series).
bool SeriesFromSegments(int theory, int body, double t, const SeriesTerms& terms,
                        Vector3& position, Vector3& rate);

// The periodic sums of the lunar series (longitude, latitude, distance; their rates by T) at T in
// Julian centuries, given by `full`, which may leave the series arguments at another instant.
using LunarSeriesSums = void (*)(double T, double total[4], double rate[4]);

// The same sums from one-day segments of 12 Chebyshev coefficients, fitted to `full` once four
// instants fell within the same day (a search refining an instant; a run of single instants per
// day sums the full series): within 1e-13 of the full sums (the fastest rows, six times the
// Moon's mean motion, leave 2 (x/2)^12 / 12! < 1e-16 of their amplitude at x = 0.7). FALSE, with
// nothing written, while no RepeatedEvaluation lives or before the fit: the caller sums itself.
bool LunarSeriesFromSegments(double T, LunarSeriesSums full, double total[4], double rate[4]);

// The shape chosen for a body's segments: length in days, the number of coefficients, and how
// many of its terms are slow and fast; FALSE before its first use.
bool SegmentShape(int theory, int body, double& days, int& coefficients, int& slowTerms,
                  int& fastTerms);

}  // namespace tavix
