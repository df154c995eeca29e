// Reuse of the planetary series across instants. A command that evaluates the same bodies at many
// instants (an ephemeris, a transit or return search, phenomena) passes a SeriesReuse in
// the profile of each instant (engine/instant_profile.h). Each series of a body is then split once into its slow terms, whose sum is taken from
// Chebyshev segments fitted on first use to those terms at the segment's Chebyshev nodes
// (position and rate each), and its fast terms, summed at every instant. A term is slow where the
// Chebyshev truncation bound of its position and rate, 2 |A| (x/2)^m / m! with x = |C| times the
// half-length of a segment and m the coefficients less the power of t, stays below 1e-17 AU and
// 1e-17 AU per day; the sum of the series then stays within 1e-13 AU of the full series.
// Without it (SeriesReuse::kNone) every instant sums the full series.
// Chebyshev approximation: Press et al., Numerical Recipes (3rd ed. 2007), sections 5.8-5.9;
// the bound on the Bessel function J_m(x) <= (x/2)^m / m!: Abramowitz and Stegun 9.1.62.
#pragma once

#include "engine/instant_profile.h"
#include "engine/vectors.h"

namespace tavix {

// The segments stay for the next run (at most 512 a body, about 1 MB, and 4096 lunar ones, about
// 6 MB) until the series tables are loaded again.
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
// t, in the series' own frame and units, with the series reused as `reuse`. FALSE, with nothing
// written, for kNone or a body or instant it does not take (the caller then sums the full series).
bool SeriesFromSegments(SeriesReuse reuse, int theory, int body, double t, const SeriesTerms& terms,
                        Vector3& position, Vector3& rate);

// The quantities of the time argument alone that are reused: the periodic sums of the lunar
// series and their rates (six values), nutation in longitude and obliquity (two), the rates of
// the true node and of the osculating apogee (two).
enum TimeQuantity { kLunarSums, kNutation, kLunarPointRates, kTimeQuantities };

// The values (at most six) of a quantity at T in Julian centuries, as the full computation gives
// them; it may leave the engine's arguments at another instant.
using TimeQuantityValues = void (*)(double T, double* values);

// The same values from segments of 16 days of 32 Chebyshev coefficients, fitted to `full` on
// first use under kSearch and otherwise once 32 instants fell within the same segment (a run of
// single instants a day or more apart takes the full quantity). The lunar sums stay within 1e-13
// radians and 1e-16 AU of the full sums (the rows that matter, up to four times the Moon's
// elongation at 0.85 radians a day, give x = 6.8 over the half-length; 28 coefficients already
// reach the rounding of the sums, 24 leave 2e-12). FALSE, with nothing written, for
// SeriesReuse::kNone, for |T| beyond 40 centuries or before the fit: the caller computes the
// quantity itself.
bool TimeQuantityFromSegments(SeriesReuse reuse, TimeQuantity quantity, double T,
                              TimeQuantityValues full, int count, double* values);

// The shape chosen for a body's segments: length in days, the number of coefficients, and how
// many of its terms are slow and fast; FALSE before its first use.
bool SegmentShape(int theory, int body, double& days, int& coefficients, int& slowTerms,
                  int& fastTerms);

}  // namespace tavix
