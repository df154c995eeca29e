// The statistics of the accuracy tests ("test position accuracy"): the difference of one
// coordinate between the program and the Swiss Ephemeris in the units the listing shows, its root
// mean square and largest value, the least-squares quadratic in time of a series of differences,
// and the bounds of a test's dates and of its integration step.
#pragma once

#include <string>
#include <vector>

#include "common/arrays.h"

namespace tavix {

// fitTexts 1..7 of the last FitPolynomial: 1, 2, 3 the coefficients of T^2, T and 1 (9 wide, 4
// decimals), 6 the residual variance SSR / (n - 3) and 7 the coefficient of determination
// 1 - SSR / SST (7 wide, 2 decimals); 4 and 5 empty. geoFitTexts and helioFitTexts keep copies
// for the geocentric and the heliocentric series.
extern Array1<std::string, 7> fitTexts;
extern Array1<std::string, 7> geoFitTexts;
extern Array1<std::string, 7> helioFitTexts;

// The coefficients of the least-squares quadratic c2 T^2 + c1 T + c0 in T = (day - J2000) / 36525
// (Julian centuries) of values at day numbers, by orthogonal polynomials with unit weights
// (Forsythe's three-term recurrence), and its two statistics. False, with nothing computed, for
// fewer than 3 samples: two dates leave the recurrence no third polynomial.
struct QuadraticFit {
  double c2 = 0, c1 = 0, c0 = 0;
  double variance = 0;       // SSR / (n - 3), 0 for n = 3
  double determination = 0;  // 1 - SSR / SST, 0 when negative, 1 when SST = 0
};
bool FitQuadratic(const std::vector<double>& days, const std::vector<double>& values, QuadraticFit& fit);
// FitQuadratic into fitTexts; fewer than 3 samples leave every text empty.
void FitPolynomial(int n, const std::vector<double>& dates, const std::vector<double>& values);

// The difference own - reference of coordinate k (1 longitude, 2 latitude in degrees, 3 distance
// in AU) in the listing's units: arcseconds, the angle first brought into -180..180, or km.
double AccuracyDifference(int k, double own, double reference);
// A difference as its cell: km with 6 integer digits and 3 decimals for the distance,
// arcseconds with 6 integer digits and 2 decimals otherwise.
std::string AccuracyCell(int k, double difference);

// The root mean square and the difference of largest size of a series.
struct AccuracyStatistics {
  long count = 0;
  double sumOfSquares = 0;
  double largest = 1e-10;  // signed
  void Add(double d);
  // 0 without any difference.
  double Rms() const;
};

// The number of dates of a test from start to end by step (days, either sign, not 0); the tests
// refuse more than kMaxAccuracyDates of them (the sample arrays hold one value a date).
long AccuracyDateCount(double start, double end, double step);
inline constexpr long kMaxAccuracyDates = 100000;

// The integration step (days) of the integration test: twice the perihelion distance q (AU)
// rounded to one decimal for a near-earth orbit, never below 0.2 day; 12 days otherwise.
double AccuracyIntegrationStep(bool nearEarth, double q);

}  // namespace tavix
