// The chart set-up that the fixtures and the benchmarks share, without a test framework: the
// options of a plain natal chart, a radix stored as the Radix command stores it, and the natal
// wheel drawn as its command draws it.
#pragma once

namespace tavix::support {

// The options of a plain tropical chart (apparent places, delta-T, Gregorian dates, UT), Placidus
// houses, harmonic 1, bodies 1..10 with the node and the apogee selected, no centaurs and no
// colours of their own; dayNumber of a Julian Day (UT) and the place (latitude north positive,
// longitude west positive, degrees). Computes nothing.
void SetNatalChartOptions(double jdUt, double latitude, double westLongitude);

// The current chart computed for `count` bodies, the body count chosen for them as the program
// chooses it, with its angles and houses, and stored as the radix (no longer cleared).
void StoreComputedRadix(int count);

// The natal wheel of the current chart as the natal chart command draws it, without the question
// and without the pause: screen, objects, rings, labels, band and header block ("RADIX").
void DrawNatalWheelWithoutPause();

}  // namespace tavix::support
