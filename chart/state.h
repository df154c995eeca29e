// Globals of the houses and techniques: cusps and their texts, the chart longitudes, the return
// and paranatellonta tables, the planetary-weighting tables.
#pragma once

#include <cstdint>
#include <string>

#include "common/arrays.h"

namespace tavix {

extern Array1<double, 107> chartLongitudes;
extern Array2<double, 106, 12> returnTable;
extern Array1<double, 28> cuspTable;
extern Array2<double, 212, 2> paranPoints;
extern Array1<double, 13> cuspOffsets;
extern Array1<std::int32_t, 28> cuspSolutionCount;
extern Array1<std::string, 28> cuspDmsTexts;
extern Array1<std::string, 28> cuspTexts;
extern Array2<std::int32_t, 106, 4> bodySignTable;
extern Array1<std::int32_t, 106> bodyWeights;
// The aspect limit (1..6) of the last listing that asked for one: aspects 1..limitingAspect of the
// aspect table are listed.
extern std::int32_t limitingAspect;

}  // namespace tavix
