// The built-in tables, allocated once at their fixed bounds and zero until the loaders fill them.

#include "tables/tables.h"

namespace tavix {

Array1<std::string, 10> ayanamsaNames;
Array1<std::string, 28> aspectCodes;
Array2<std::int32_t, 28, 2> aspectTable;
Array1<std::string, 13> signAbbrevs;
Array1<float, 13> constellationWidths;
Array1<std::string, 13> monthNames;
Array2<std::int32_t, 13, 2> monthDays;
Array2<std::int32_t, 13, 10> rulershipTable;
Array1<std::string, 13> signGlyphs;
Array1<std::string, 107> bodyNames;
Array1<std::int32_t, 107> sweBodyNumbers;
Array1<std::string, 106> bodyGlyphs;
Array1<std::string, 7> weekdayNames;
Array2<std::string, 7, 2> dignityWords;
Array1<std::string, 9> qualityElementWords;
Array1<std::string, 28> houseLabels;
Array1<std::uint8_t, 43> unusedByteRun;
Array1<std::int32_t, 92> menuLayout;
Array1<std::string, 120> menuTexts;
Array1<std::string, 15> houseSystemNames;

Array1<double, 106> gravityFactor;
Array1<std::int32_t, 106> glyphCodes;
Array2<double, 96, 3> magnitudeParams;
Array3<std::int32_t, 10, 3, 7> vsop87Index;
Array3<std::int32_t, 10, 3, 14> vsop2000Index;
Array2<double, 6, 16> phaseCorrectionTerms;
Array2<double, 63, 5> perigeeApogeeTerms;
Array2<double, 3, 3> fixedEquatorMatrix;
Array2<double, 3, 3> fixedEclipticMatrix;

Array1<double, 137496> vsop87Coefficients;
// Apart, after the other zero-initialised data: it is filled only when its optional file exists,
// so that the tables filled at every start lie together, in as few huge pages as they fill. clang
// writes a section named by the attribute into the file, zeros and all; its pragma keeps it empty.
#if defined(__clang__)
#pragma clang section bss = ".lbss"
Array1<double, 1670328> vsop2000Coefficients;
#pragma clang section bss = ""
#else
__attribute__((section(".lbss"))) Array1<double, 1670328> vsop2000Coefficients;
#endif
Array1<std::int32_t, 264135> plutonTable;
bool vsop2000Loaded = false;
Array1<std::int32_t, 400> deltaTTable;
Array2<std::int32_t, 77, 11> nutationTerms;
Array3<double, 97, 8, 14> meanElementPolys;
Array2<double, 8, 9> perturbMultA;
Array2<double, 8, 9> perturbCosA;
Array2<double, 8, 9> perturbSinA;
Array2<double, 8, 10> perturbMultL;
Array2<double, 8, 10> perturbCosL;
Array2<double, 8, 10> perturbSinL;
Array2<double, 80, 6> lunarRateTerms;
Array2<double, 560, 5> lunarMainTerms;
std::uint32_t seriesTablesVersion = 0;
Array2<double, 883, 15> lunarExtraTerms;

Array1<std::int32_t, 17501> asteroidNumbers;
Array1<std::int32_t, 35064> minorPlanetElements;
Array1<StarRecord, 1078> starCatalogue;
Array1<ConstellationBoundary, 357> constellationBoundaries;
Array2<std::string, 360, 3> degreeSymbolTexts;

std::string programDirectory;
std::string houseSystemPrefix;
std::int32_t houseSystem;
std::int32_t houseMenuCommand;

}  // namespace tavix
