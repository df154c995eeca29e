// Nutation, obliquity, precession and the rotations between the frames of the engine.
// Sources: the IAU 2000B luni-solar nutation (McCarthy and Luzum, Celest. Mech. Dyn. Astron. 85,
// 37, 2003); the precession between epochs of Simon et al. (A&A 282, 663, 1994).
#pragma once

#include <cstdint>

#include "engine/instant_profile.h"
#include "engine/vectors.h"

namespace tavix {

using Matrix3 = Array2<double, 3, 3>;

// Nutation in longitude and obliquity of the instant into chartConstants 4 and 5, from the
// segments where the profile reuses the series; with its shortNutation only the terms of 0.005" or more (18 of the 77), for the grid of a search whose
// roots the full series polishes: the terms left out add up to 0.06" in longitude and 0.02" in
// obliquity (ShortNutationError), far below the fast mode's own errors.
// Under `expansion`, the id of the profile's jets (LocalSeriesJets::id, 0 for none), the instants
// near the one summed first under them take its sums carried by their rates, within 1e-7".
void ComputeNutation(const InstantProfile& profile = kWholeInstant, std::uint64_t expansion = 0);
// The sums of the sizes of the terms the short series leaves out at T, in longitude and
// obliquity (degrees).
void ShortNutationError(double T, double& dpsi, double& deps);
// Obliquities, the precession and nutation matrices and the precession side results.
void BuildEpochMatrices();
// The obliquities alone: obliquityTable and chartConstants 1..3.
void BuildObliquities();
// General precession in longitude between two day numbers, degrees; sets the side results and
// chartConstants(kGeneralPrecessionRate).
double PrecessionBetweenEpochs(double fromDay, double toDay);
// Right ascension and declination (degrees) precessed from fromDay to toDay.
void PrecessEquatorial(double toDay, double fromDay, double& ra, double& dec);
// Refers the angles of the osculating work cells from J2000 to the ecliptic and equinox of
// dayNumber (code 8) or back (code 4).
void ReferElementsToEquinox(int code);
// Rotates v in place: codes 8/6 J2000 to date, 4/2 date to J2000, 3/7 the fixed matrices; set 1
// ecliptic, set 2 equator.
void ApplyFrameMatrix(int code, int set, Vector3& v);
void MatrixTimesVector(Vector3& v, const Matrix3& m);
void TransposeTimesVector(Vector3& v, const Matrix3& m);
// Rotation about the x axis by obliquity |n| of obliquityTable: n > 0 ecliptic to equator.
void RotateByObliquity(int n, Vector3& v);
// Declination of an ecliptic longitude on obliquity n, degrees.
double EclipticDeclination(double lon, int n);
// EclipticDeclination(lon[i], 1) of n longitudes, four at a time.
void EclipticDeclinations(const double lon[], int n, double out[]);
// c1 t + c2 t^2 + ... + c7 t^7.
double PolynomialNoConstant(double c1, double c2, double c3, double c4, double c5, double c6,
                            double c7, double t);
// Apparent ecliptic longitude and latitude (degrees, of date) of fixed directions: the galactic
// centre, the ascending node of the galactic equator, the Great Attractor (right ascension
// 243.875, declination -60.9 degrees, J2000): precessed, aberrated, nutated in longitude.
void GalacticCenterPosition(double& lon, double& lat);
void GalacticNodePosition(double& lon, double& lat);
void GreatAttractorPosition(double& lon, double& lat);
void EquatorialToGalactic(double ra, double dec, double& l, double& b);

}  // namespace tavix
