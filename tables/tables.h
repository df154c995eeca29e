// The built-in tables: the data stream compiled into the program, its restore points and
// readers, and every table that the start-up loaders fill from it or from the theory files.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "common/arrays.h"
#include "tables/slots.h"
#include "tables/stream_layout.h"

namespace tavix {

// ---------------------------------------------------------------------------------------------
// The data stream

// The blocks the readers restore the stream to, in stream order: each reader reads from one of
// them up to the next.
inline constexpr DataBlock kRestorePoints[] = {
    DataBlock::Ayanamsas,     DataBlock::Signs,       DataBlock::PlanetaryHours,
    DataBlock::DeepSpace,     DataBlock::LunarSeries, DataBlock::AsteroidNumbers,
    DataBlock::MinorPlanets,  DataBlock::Stars,       DataBlock::ConstellationBoundaries,
    DataBlock::DegreeSymbols, DataBlock::DeltaT};

// Positions the stream at the start of a block; the next read takes the block's first item.
void RestoreData(DataBlock point);
// Number of items from the start of a block to the next restore point after it, or to the end of
// the stream (0 for a block the build left empty).
long RestorePointItems(DataBlock point);
// Number of items of one block of the stream (0 when the build left it out).
long DataBlockItems(DataBlock block);
// Total number of items of the stream, the closing empty items excluded.
long DataItemCount();
// Reads the next item converted to the destination's type. A number item is decimal text with
// an optional exponent E or D; integer destinations round to the nearest (halves to even).
std::string ReadDataText();
double ReadDataDouble();
float ReadDataSingle();
std::int32_t ReadDataInt32();
std::int16_t ReadDataInt16();
std::uint8_t ReadDataByte();
// Whole-array reads, row by row with the last subscript fastest, indexes 1..upper (below).

// ---------------------------------------------------------------------------------------------
// Vocabulary tables (ReadDataTables)

extern Array1<std::string, 10> ayanamsaNames;
extern Array1<std::string, 28> aspectCodes;
extern Array2<std::int32_t, 28, 2> aspectTable;
extern Array1<std::string, 13> signAbbrevs;
extern Array1<float, 13> constellationWidths;
extern Array1<std::string, 13> monthNames;
extern Array2<std::int32_t, 13, 2> monthDays;
extern Array2<std::int32_t, 13, 10> rulershipTable;
extern Array1<std::string, 13> signGlyphs;
extern Array1<std::string, 107> bodyNames;
extern Array1<std::int32_t, 107> sweBodyNumbers;
extern Array1<std::string, 106> bodyGlyphs;
extern Array1<std::string, 7> weekdayNames;
extern Array2<std::string, 7, 2> dignityWords;
extern Array1<std::string, 9> qualityElementWords;
extern Array1<std::string, 28> houseLabels;
extern Array1<std::uint8_t, 43> unusedByteRun;
extern Array1<std::int32_t, 92> menuLayout;
extern Array1<std::string, 120> menuTexts;
extern Array1<std::string, 15> houseSystemNames;

// ---------------------------------------------------------------------------------------------
// Numeric tables of the start-up reader

extern Array1<double, 106> gravityFactor;
extern Array1<std::int32_t, 106> glyphCodes;
extern Array2<double, 96, 3> magnitudeParams;
extern Array3<std::int32_t, 10, 3, 7> vsop87Index;
extern Array3<std::int32_t, 10, 3, 14> vsop2000Index;
extern Array2<double, 6, 16> phaseCorrectionTerms;
extern Array2<double, 63, 5> perigeeApogeeTerms;
extern Array2<double, 3, 3> fixedEquatorMatrix;
extern Array2<double, 3, 3> fixedEclipticMatrix;

// ---------------------------------------------------------------------------------------------
// Theory files and series tables

extern Array1<double, 137496> vsop87Coefficients;
extern Array1<double, 1670328> vsop2000Coefficients;
extern Array1<std::int32_t, 264135> plutonTable;
extern bool vsop2000Loaded;
extern Array1<std::int32_t, 400> deltaTTable;
extern Array2<std::int32_t, 77, 11> nutationTerms;
extern Array3<double, 97, 8, 14> meanElementPolys;
extern Array2<double, 8, 9> perturbMultA;
extern Array2<double, 8, 9> perturbCosA;
extern Array2<double, 8, 9> perturbSinA;
extern Array2<double, 8, 10> perturbMultL;
extern Array2<double, 8, 10> perturbCosL;
extern Array2<double, 8, 10> perturbSinL;
extern Array2<double, 80, 6> lunarRateTerms;
extern Array2<double, 560, 5> lunarMainTerms;
extern Array2<double, 883, 15> lunarExtraTerms;
// Counts the loads of the series tables (the planetary series files and the two lunar tables), so
// that forms made from them are made anew.
extern std::uint32_t seriesTablesVersion;

// ---------------------------------------------------------------------------------------------
// Catalogues

struct StarRecord {
  double rightAscension = 0;  // hours, J2000
  double declination = 0;     // degrees, J2000
  float properMotionRa = 0;   // mas per year, rate of right ascension itself
  float properMotionDec = 0;  // mas per year
  float parallax = 0;         // mas
  float radialVelocity = 0;   // km/s
  std::int16_t magnitude = 0; // visual magnitude times 10
  char name[22] = {};         // 21 characters, blank-padded, NUL after
};

// The proper name in a star's catalogue name: six characters of designation ("alfCMa",
// "30 Psc"), a blank, the proper name when the star has one, and a blank and the component of the
// designation when it fits ("tauEri 2", "gamAri Mesarthim 2"). Empty for a star without a proper
// name.
std::string StarProperName(const std::string& catalogueName);

struct ConstellationBoundary {
  double raLow = 0;   // degrees
  double raHigh = 0;  // degrees
  double decLow = 0;  // degrees
  char abbrev[4] = {};
};

extern Array1<std::int32_t, 17501> asteroidNumbers;
extern Array1<std::int32_t, 35064> minorPlanetElements;
extern Array1<StarRecord, 1078> starCatalogue;
extern Array1<ConstellationBoundary, 357> constellationBoundaries;
extern Array2<std::string, 360, 3> degreeSymbolTexts;

// ---------------------------------------------------------------------------------------------
// Loaders

// What the table readers hand to the layers above them, as the engine does through its client
// (engine/engine_client.h): the shell installs the entries at start-up; an entry left empty does
// nothing.
struct TablesClient {
  // Runs the window events already pending, once, while ReadDataTables reads.
  void (*pendingEvents)() = nullptr;
};
extern TablesClient tablesClient;
void RunPendingEvents();

// Reads the vocabulary tables and the numeric tables, and selects the configured house system.
void ReadDataTables();
// Loads "vsopm.fle" and "pluton.fle", "vsop2000.fle" when present, then the catalogues, the lunar
// series and the series tables. False, with nothing more loaded, when one of the first two is
// missing, not a regular file, of the wrong size or not as the build made it (its digest): the
// caller ends the program with the installation alert.
bool LoadTheoryFilesAndTables();
void LoadLunarSeries();
void LoadDegreeSymbols();
void LoadAsteroidNumbers();
void LoadMinorPlanetElements();
void LoadStarCatalogue();
void LoadConstellationBoundaries();

template <typename T, int N1, int N2>
void ReadDataArray(Array2<T, N1, N2>& a) {
  for (int i = 1; i <= N1; ++i)
    for (int j = 1; j <= N2; ++j) {
      if constexpr (std::is_same_v<T, std::string>)
        a(i, j) = ReadDataText();
      else if constexpr (std::is_integral_v<T>)
        a(i, j) = static_cast<T>(ReadDataInt32());
      else
        a(i, j) = static_cast<T>(ReadDataDouble());
    }
}

// ---------------------------------------------------------------------------------------------
// What the start-up readers need of the configuration: the program directory (with its trailing
// separator) that every data file name is prefixed with, and the house system that
// ReadDataTables selects by the configured prefix.
extern std::string programDirectory;
extern std::string houseSystemPrefix;
extern std::int32_t houseSystem;
extern std::int32_t houseMenuCommand;

}  // namespace tavix
