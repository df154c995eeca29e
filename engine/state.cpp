/*
 * Holds the storage through which the engine's routines pass their results to one another. A
 * routine fills the cells for one instant and later ones read them without arguments, so the order
 * of calls matters. Code that computes another instant in between must put back what it disturbs,
 * as TraceRadixSun does.
 */
#include "engine/state.h"

namespace tavix {

Array2<double, 106, 12> positionTable;
Array1<double, 3> workPosition;
Array1<double, 3> workVelocity;
Array1<double, 3> auxPosition;
Array1<double, 3> auxVelocity;
Array1<double, 15> chartConstants;
Array1<double, 4> delaunayArguments;
Array1<double, 14> lunarSeriesArguments;
Array1<double, 25> lunarPoints;
// Cells 1..3 receive the observer's geocentric vector in AU; named cells hold the place and its
// derived sines.
Array1<double, 12> chartSite;
Array1<double, 4> siteData;
Array2<double, 106, 3> helioVectorTable;
Array2<double, 106, 3> helioVelocityTable;
Array2<double, 106, 5> helioPositionTable;
Array2<double, 96, 5> physicalTable;
// For StarApparentPlace, row 4 is the Sun's geocentric position and row 3 its velocity.
Array2<double, 4, 3> orbitVectorTable;
Array2<double, 106, 8> elementsTable;
Array2<double, 3, 3> eclipticPrecessionMatrix;
Array2<double, 3, 3> nutationMatrix;
Array2<double, 3, 3> equatorialPrecessionMatrix;
Array2<double, 4, 2> obliquityTable;
Array1<double, 14> seriesSums;
Array1<double, 14> seriesRates;
Array1<double, 14> millenniumPowers;
Array1<double, 14> yearPowers;
Array1<std::int32_t, 106> motionCodeTable;
Array1<std::string, 4> motionLabels;
Array1<std::string, 106> positionTextTable;
Array1<std::string, 106> bodyZodiacTexts;
double decimalYear;
double julianCenturies;
double apparentSunLongitude;
double sunMeanMotion;
double sunLongitudeRate;
double tropicalYear;
double siderealYear;
double tropicalMonth;
// Sidereal time elapsed per unit of universal time, about 1.0027379.
double siderealRate;
// Degrees, reduced by Norm360 in ComputeSiderealTime.
double ramc;
std::int32_t timeKind;
double moonLongitudeCorrection;
std::int32_t lunarDay;
double precessionLongitude;
double precessionInclination;
double precessionNodeLongitude;
std::int32_t bodyIndex;
double oscSemiMajorAxis;
double oscMeanLongitude;
double oscEccentricity;
double oscPerihelionLongitude;
double oscInclination;
double oscNode;
// Starts without rows: Dimension(n) must make rows 0..n before any element is accessed.
IntegrationRows integrationTable;
double integrationStep;
std::int32_t listCount;
Array1<std::int32_t, 13000> listKeys;
Array1<std::int32_t, 13000> listOrder;
Array1<std::int32_t, 13000> listExtra;
Array1<std::string, 13000> listLines;
Array1<std::string, 13000> sortNames;

}  // namespace tavix
