// Globals of the astronomical engine: the position, heliocentric, element and chart-constant
// tables of the instant being computed, the frame matrices, the series work vectors and the
// shared result list.
#pragma once

#include <cstdint>
#include <string>

#include "common/arrays.h"

namespace tavix {

extern Array2<double, 106, 12> positionTable;
extern Array1<double, 3> workPosition;
extern Array1<double, 3> workVelocity;
extern Array1<double, 3> auxPosition;
extern Array1<double, 3> auxVelocity;
extern Array1<double, 15> chartConstants;
extern Array1<double, 4> delaunayArguments;
extern Array1<double, 14> lunarSeriesArguments;
extern Array1<double, 25> lunarPoints;
extern Array1<double, 12> chartSite;
extern Array1<double, 4> siteData;
extern Array2<double, 106, 3> helioVectorTable;
extern Array2<double, 106, 3> helioVelocityTable;
extern Array2<double, 106, 5> helioPositionTable;
extern Array2<double, 96, 5> physicalTable;
extern Array2<double, 4, 3> orbitVectorTable;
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

// The shared result list.
extern std::int32_t listCount;
extern Array1<std::int32_t, 13000> listKeys;
extern Array1<std::int32_t, 13000> listOrder;
extern Array1<std::int32_t, 13000> listExtra;
extern Array1<std::string, 13000> listLines;
extern Array1<std::string, 13000> sortNames;

}  // namespace tavix
