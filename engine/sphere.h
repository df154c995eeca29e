// Diurnal arcs on the sphere of the chart's place: semi-arcs and hour angles of a position at the
// current RAMC, and the side of the horizon the Midheaven lies on.
#pragma once

namespace tavix {

// Semi-arcs and hour angle of a position (a right ascension and its declination, or an ecliptic
// longitude when the declination is exactly 0); also sets circumpolarFlag.
void SemiArcs(double position, double declination, double& arcFromHorizon,
              double& currentSemiArc, double& diurnalSemiArc, double& hourAngle,
              bool& belowHorizonFlag);
// Whether the Midheaven of RAMC r (radians) lies below the horizon of pole tangent t.
bool MidheavenBelowHorizon(double t, double r);
// The same from sin r.
bool MidheavenBelowHorizonOfSine(double t, double sineOfRamc);

}  // namespace tavix
