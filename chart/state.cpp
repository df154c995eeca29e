/*
 * Defines the shared chart tables, whose numbers start at zero and texts empty; a bound N is
 * itself a valid index.
 */
#include "chart/state.h"

namespace tavix {

Array1<double, 107> chartLongitudes;
Array2<double, 106, 12> returnTable;
Array1<double, 28> cuspTable;
Array2<double, 212, 2> paranPoints;
Array1<double, 13> cuspOffsets;
Array1<std::int32_t, 28> cuspSolutionCount;
Array1<std::string, 28> cuspDmsTexts;
Array1<std::string, 28> cuspTexts;
Array2<std::int32_t, 106, 4> bodySignTable;
Array1<std::int32_t, 106> bodyWeights;
std::int32_t limitingAspect = 0;

}  // namespace tavix
