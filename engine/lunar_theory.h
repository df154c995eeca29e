// The Moon: fundamental arguments, the truncated lunar series, the Moon's apparent place and
// elements, and the lunar points (nodes, apogees, natural apsides, dark moons).
// Sources: the mean arguments of ELP-2000/82 (Chapront-Touze and Chapront, A&A 124, 50, 1983);
// the series of ELP/MPP02 (Chapront and Francou, A&A 404, 735, 2003), truncated;
// the natural apsides by the series of Meeus, Astronomical Algorithms (1998), chapter 50.
#pragma once

#include "engine/instant_profile.h"
#include "engine/vectors.h"

namespace tavix {

void ComputeFundamentalArguments(double T);
// Longitude (degrees, mean equinox of date), latitude (degrees) and distance (AU) of the first
// n coordinates into auxPosition; the others stay 0.
void SumLunarSeries(double T, int n);
// Position (the series) and velocity per day at T, with the series reused as `reuse`
// (engine/instant_profile.h), or by the short series alone; leaves the fundamental arguments set
// for T. With `jets`, the sums near the instant where they were summed last under them come from
// their expansion there (LocalSeriesJets).
void MoonState(double T, int n, Vector3& position, Vector3& velocity,
               SeriesReuse reuse = SeriesReuse::kNone, bool shortSeries = false,
               const LocalSeriesJets* jets = nullptr);
// A bound of the difference of the Moon's geocentric longitude by the short series
// (InstantProfile::shortLunarSeries) from the full series' at T (Julian centuries), degrees: the
// amplitudes in longitude it leaves out (the rows with powers of T taken at T, |T| at least 1),
// a thousandth of those in latitude (through the aberration and the frames) and 1e-6 degree for
// the distance's (the light time).
double ShortLunarSeriesError(double T);
// A cheap model of the Moon's motion in longitude, for guessing when its events fall: the change
// of its geocentric longitude from T0 to T (Julian centuries; degrees) by the mean longitude with
// the general precession and the largest rows of the series in longitude, and its rate (degrees
// per century) at T. Nothing global changes. `at0`, where given, keeps the model's rows at T0
// for the next call from the same T0 (NaN at first).
double MoonLongitudeChange(double T0, double T, double& rate, double* at0 = nullptr);
// A bound of that model's error at T (degrees): twice the amplitudes it leaves out (the rows
// with powers of T taken at T), and 0.003 degree for the changes of nutation, light time and
// the precession's higher terms over a month.
double MoonLongitudeModelError(double T);
// Forgets the lunar rows kept for the instants that follow under a root finder: the next instant
// sums the full series, as a chart does (a new search starts from it, so that its first instant,
// the radix's say, is the chart's own).
void ForgetLunarRows();
// The Moon's apparent place at T into positionTable row 1 (and its elements and physical data),
// then, with `points`, its topocentric longitude, node, apogee and the other lunar points
// (ComputeLunarPoints); without them its elements are deferred (DeferElements).
void ComputeMoon(double T, bool points = true, const InstantProfile& profile = kWholeInstant);
// The lunar points of the instant; the topocentric ones (lunarPoints 4, 5, 12, 13, 14) wait for
// CompleteLunarPoints.
void ComputeLunarPoints(SeriesReuse reuse = SeriesReuse::kNone);
// Makes the topocentric lunar points of the last ComputeLunarPoints, with that instant's
// obliquity and observer, as it would have made them; a reader of those points calls it first.
// Nothing when they are made already.
void CompleteLunarPoints();
double LunarPointRate(int first, int last);
// The same at T in Julian centuries: the sum of rows first..last of the rate table, degrees per
// day.
double LunarPointRateAt(double T, int first, int last);
void TopocentricVector(double lon, double lat, double r, double& lonOut, double& latOut,
                       double& rOut);
double FindLunarApsides(double offset, int column, SeriesReuse reuse = SeriesReuse::kNone);
void ComputeDarkMoons();

}  // namespace tavix
