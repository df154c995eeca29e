// Listings of the Alternative menu that turn the chart's positions into another set of positions:
// the harmonic chart (command 34 "Harmonics"), the composite (36 "Composite"), the alternative
// zodiac (33 "Alternative Zodiac"), the microscope (35 "Microscope") and the planetocentric
// positions (37 "Planetocentric").
//
// Longitudes are apparent geocentric ones of the true equinox of date (positionTable, degrees);
// the listings show them through FormatZodiac, which adds the display offset chartConstants(kDisplayOffset).
// The planetocentric vectors are the engine's heliocentric ones: geometric, AU, mean ecliptic of
// date.
#pragma once

#include "engine/vectors.h"

namespace tavix {

void ListHarmonicChart();
void ComputeCompositeChart();
void ListAlternativeZodiac();
void ListMicroscope();
void ListPlanetocentric();

// Prints the entries of the shared result list sorted by key in two halves of the page, each in
// its body's colour; an odd last entry alone in the right half.
void ListDerivedPositions();

// The harmonic of a longitude shown with the display offset `offset` (degrees): the displayed
// longitude times n, shifted back by the offset; NOVIEN (`novien`) counts it from 30 degrees
// before and adds the 30 degrees back.
double HarmonicLongitude(double longitude, double n, bool novien, double offset);
// The composite of two longitudes: the midpoint of the shorter arc between them, 0..360; for two
// longitudes exactly opposite, their plain mean.
double CompositeLongitude(double a, double b);
// The microscope factor of a pair of longitudes: 360 over their shorter arc; 0 when they
// coincide (the pair has no harmonic).
double MicroscopeFactor(double a, double b);
// The vector from the centre z to body b (1 stands for the Earth, 2 the Sun), from the
// heliocentric vectors of the current chart: AU, mean ecliptic of date.
void PlanetocentricVector(int body, int centre, Vector3& v);

// The entries of each listing put into the shared result list (listCount from 0), one per
// shown body that the chart computed; the composite also needs the radix to have computed it.
void EnterHarmonicPositions(double n, bool novien);
void EnterCompositePositions();
void EnterAlternativeZodiac(int zeroPoint);
void EnterMicroscopePositions(double factor);

}  // namespace tavix
