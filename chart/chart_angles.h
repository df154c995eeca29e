// The chart angles (Midheaven, Ascendant, Vertex, Part of Fortune) for the current RAMC, the
// polar tests, and the sphere helpers the house systems and techniques share.
#pragma once

#include "engine/sphere.h"

namespace tavix {

// Tangent of the chart latitude plus 1e-13.
extern double tanLatitude;
// Some ecliptic degrees never rise or never set at the chart latitude.
extern bool polarLatitudeFlag;
// At a polar latitude: the house circles are turned by 180 degrees.
extern bool polarAmbiguityFlag;

// Fills cuspTable 13..16, the chart points 97..102 and chartLongitudes.
void ComputeAngles();
// The sine and cosine of Norm360(ramc) in radians, kept from the last call for the same RAMC.
void RamcSineCosine(double& sine, double& cosine);
// The ecliptic longitude rising on the circle of position of pole tangent t at RAMC x.
double AscendantOnPole(double x, double t);
// The same from the sine and cosine of that RAMC.
double AscendantOfSineCosine(double sine, double cosine, double t);
// AscendantOfSineCosine of n points (n at most 16), up to eight at a time; where sineOut and
// cosineOut are given, also the sine and cosine of each result.
void AscendantsOfSinesCosines(const double sine[], const double cosine[], const double t[], int n,
                              double out[], double sineOut[] = nullptr,
                              double cosineOut[] = nullptr);
// AscendantOnPole of n points (n at most 16), the sines and cosines of four RAMCs at a time.
void AscendantsOnPoles(const double ramcs[], const double t[], int n, double out[]);
// Daily motion of the Ascendant (slot 13) or the Vertex (any other slot), 0..180.
double AngleMotion(int slot);
}  // namespace tavix
