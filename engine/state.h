// Globals of the astronomical engine: the position, heliocentric, element and chart-constant
// tables of the instant being computed, the frame matrices, the series work vectors and the
// shared result list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/arrays.h"
#include "tables/menu_commands.h"

namespace tavix {

extern Array2<double, 106, 12> positionTable;
extern Array1<double, 3> workPosition;
extern Array1<double, 3> workVelocity;
extern Array1<double, 3> auxPosition;
extern Array1<double, 3> auxVelocity;
extern Array1<double, 15> chartConstants;
extern Array1<double, 4> delaunayArguments;
extern Array1<double, 14> lunarSeriesArguments;
// The lunar points; the topocentric ones (4, 5, 12, 13, 14) are made by CompleteLunarPoints.
extern Array1<double, 25> lunarPoints;
extern Array1<double, 12> chartSite;
extern Array1<double, 4> siteData;
extern Array2<double, 106, 3> helioVectorTable;
extern Array2<double, 106, 3> helioVelocityTable;
extern Array2<double, 106, 5> helioPositionTable;
extern Array2<double, 96, 5> physicalTable;
extern Array2<double, 4, 3> orbitVectorTable;
// Osculating elements by body (a AU, then radians). Columns 2 and 4..6 of a body whose state a
// theory or table gave are made when CompleteElements (engine/kepler.h) is called for it.
extern Array2<double, 106, 8> elementsTable;
extern Array2<double, 3, 3> eclipticPrecessionMatrix;
extern Array2<double, 3, 3> nutationMatrix;
extern Array2<double, 3, 3> equatorialPrecessionMatrix;
extern Array2<double, 4, 2> obliquityTable;
extern Array1<double, 14> seriesSums;
extern Array1<double, 14> seriesRates;
extern Array1<double, 14> millenniumPowers;
extern Array1<double, 14> yearPowers;
extern Array1<std::int32_t, 106> motionCodeTable;
extern Array1<std::string, 4> motionLabels;
extern Array1<std::string, 106> positionTextTable;
extern Array1<std::string, 106> bodyZodiacTexts;

// Time scales and constants of the instant.
extern double decimalYear;
extern double julianCenturies;
extern double apparentSunLongitude;
extern double sunMeanMotion;
extern double sunLongitudeRate;
extern double tropicalYear;
extern double siderealYear;
extern double tropicalMonth;
extern double siderealRate;
extern double ramc;
extern std::int32_t timeKind;
extern double moonLongitudeCorrection;
extern std::int32_t lunarDay;

// Side results of the precession routines (radians).
extern double precessionLongitude;
extern double precessionInclination;
extern double precessionNodeLongitude;

// The body being computed by ComputeBodies.
extern std::int32_t bodyIndex;

// The osculating work cells: the orbit being converted (AU, radians).
extern double oscSemiMajorAxis;
extern double oscMeanLongitude;
extern double oscEccentricity;
extern double oscPerihelionLongitude;
extern double oscInclination;
extern double oscNode;

// Positions of an integrated body after each step (coordinate 1..3, row 0..n; AU, J2000
// ecliptic), dimensioned and freed by the listing that asks for them.
class IntegrationRows {
 public:
  void Dimension(int lastRow) {
    lastRow_ = lastRow < 0 ? -1 : lastRow;
    data_.assign(static_cast<std::size_t>(lastRow_ + 1) * 3, 0.0);
  }
  void Free() {
    data_.clear();
    data_.shrink_to_fit();
    lastRow_ = -1;
  }
  bool HasRow(long row) const { return row >= 0 && row <= lastRow_; }
  double& operator()(int coordinate, int row) {
    return data_[static_cast<std::size_t>(row) * 3 + (coordinate - 1)];
  }
  double operator()(int coordinate, int row) const {
    return data_[static_cast<std::size_t>(row) * 3 + (coordinate - 1)];
  }

 private:
  std::vector<double> data_;
  int lastRow_ = -1;
};
extern IntegrationRows integrationTable;
extern double integrationStep;

// The shared result list.
extern std::int32_t listCount;
extern Array1<std::int32_t, 13000> listKeys;
extern Array1<std::int32_t, 13000> listOrder;
extern Array1<std::int32_t, 13000> listExtra;
extern Array1<std::string, 13000> listLines;
extern Array1<std::string, 13000> sortNames;

// Options, chart state and per-command state that the engine reads; the shell sets them.
extern std::int32_t maxBodyCount;
extern std::int32_t bodyCount;
extern std::int32_t listBodyLimit;
extern bool geometricFlag;
extern bool deltaTFlag;
extern bool precessedFlag;
extern bool siderealFlag;
extern bool topocentricFlag;
extern std::int32_t lunarNodeMode;
extern std::int32_t lunarApogeeMode;
extern bool centaursFlag;
extern std::int32_t ayanamsaNumber;
extern std::string userAyanamsaText;
extern std::string userAyanamsaEpochText;
extern bool namedOnlyFlag;
extern bool vsop2000Flag;
extern bool fastModeFlag;
// The day numbers (1 Jan 599 .. 1 Jan 3401, Julian Day 1939842.5..2963249.5, open) where the
// mean elements and periodic terms of fast mode hold; searches set fastModeFlag only inside.
inline bool InFastModeWindow(double day) { return 218753.5 < day && day < 1242160.5; }
extern bool circumpolarFlag;
extern double dayNumber;
extern double radixDayNumber;
extern bool chartClearedFlag;
extern bool gregorianFlag;
extern std::int32_t chartKind;
extern bool geocentricLatitudeFlag;
extern Array2<double, 106, 12> radixTable;
extern Array1<double, 15> radixChartConstants;
extern Array2<double, 3, 3> radixNutationMatrix;
extern double radixSunMeanLongitude;
extern double radixSunMeanAnomaly;
extern double radixZodiacOffset;
extern BodySet<106> bodySelected;
extern BodySet<106> markedBodies;
extern std::uint8_t dateDay;
extern std::uint8_t dateMonth;
extern std::int32_t dateYear;
extern double utHours;
// The running command, a MenuCommand (tables/menu_commands.h); 0 between commands.
extern std::int32_t menuCommand;
extern bool cancelFlag;
extern bool doneFlag;
extern std::int32_t lastAnswer;
// A stop request that ends the current search or pass; the searches of the engine set it at the
// end of their range.
extern bool abortFlag;
// The harmonic multiplier of the transit search.
extern double harmonicFactor;

// The user orbit (body 97): its name and the J2000 elements typed last (AU, degrees, epoch as a
// Julian Day).
extern std::string userObjectName;
extern std::string userPositionText;
extern double inputSemiMajorAxis;
extern double inputMeanAnomaly;
extern double inputEccentricity;
extern double inputPerihelionArgument;
extern double inputNode;
extern double inputInclination;
extern double inputEpochJd;

// The start values of the engine's tables and options (part of the program's allocation step):
// the body counts, the default selection of bodies, the fixed obliquities of J2000 and B1950,
// the motion labels, no radix, the default user orbit.
void SetEngineStartValues();

}  // namespace tavix
