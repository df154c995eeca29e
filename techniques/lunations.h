// The progressed lunations: the new moons, quarters and full moons of the days around birth,
// each with its age in years of secondary progression, and the eclipses among the new and full
// moons. Phase times and eclipse quantities after Meeus, Astronomical Algorithms (1998),
// chapter 49 (phases of the Moon) and chapter 54 (eclipses), the arguments counted from the
// radix instant.
#pragma once

#include <string>

namespace tavix {

// Phase 0 new moon, 1 first quarter, 2 full moon, 3 last quarter; 4 asks for the eclipse
// quantities of the phase computed last.
// p = 0..3: y := the true phase time (days from the radix instant) for the mean time x (days
// from the radix instant), keeping M', M, F and the node of the phase for p = 4.
// p = 4: x := gamma, y := u (Earth radii) of the phase computed last.
// Reads the radix instant's julianCenturies, delaunayArguments and chartConstants 12.
void EclipseQuantities(int phase, double& x, double& y);

// The eclipse text of the phase computed last (phase 0 solar, 2 lunar), after the first blank:
// " Total", " Anular", " Partial 0.74", " Penumbral 0.462", " Total 1.25 47m", ...; empty when
// there is no eclipse.
std::string EclipseText(int phase);
// Prints EclipseText at column 60.
void EclipseType(int phase);

// The Sun's true longitude (degrees, equinox of date, aberration applied, no nutation) at t days
// from the radix instant, from the radix mean longitude and the equation of the centre.
double PhaseSunLongitude(double t);

// Synodic month (days), mean elongation rate (degrees per day) at julianCenturies.
double SynodicMonth();
double ElongationRate();

// One row of the listing: text, phase, mean time t (days from the radix instant).
void PrintLunationRow(const std::string& text, int phase, double t);
// The page "PROGRESSED LUNATIONS"; cancelFlag set when its end-of-output wait was cancelled.
void ListLunations();

}  // namespace tavix
