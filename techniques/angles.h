// The chart angles (Midheaven, Ascendant, Vertex, Part of Fortune) for the current RAMC, the
// polar tests, and the sphere helpers the house systems and techniques share.
#pragma once

namespace tavix {

// Tangent of the chart latitude plus 1e-13.
extern double tanLatitude;
// Some ecliptic degrees never rise or never set at the chart latitude.
extern bool polarLatitudeFlag;
// At a polar latitude: the house circles are turned by 180 degrees.
extern bool polarAmbiguityFlag;

// Fills cuspTable 13..16, the chart points 97..102 and chartLongitudes.
void ComputeAngles();
// The ecliptic longitude rising on the circle of position of pole tangent t at RAMC x.
double AscendantOnPole(double x, double t);
// Daily motion of the Ascendant (slot 13) or the Vertex (any other slot), 0..180.
double AngleMotion(int slot);
// Semi-arcs and hour angle of a position (a right ascension and its declination, or an ecliptic
// longitude when the declination is exactly 0); also sets circumpolarFlag.
void SemiArcs(double position, double declination, double& arcFromHorizon,
              double& currentSemiArc, double& diurnalSemiArc, double& hourAngle,
              bool& belowHorizonFlag);
// Whether the Midheaven of RAMC r (radians) lies below the horizon of pole tangent t.
bool MidheavenBelowHorizon(double t, double r);

}  // namespace tavix
