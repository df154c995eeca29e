// The blocks of the built-in data stream in their fixed order, with the number of items of each.
// Shared by the stream compiler (which checks every block it is given against this list) and by
// the reader (which finds the restore points from the block sizes the compiler recorded).
#pragma once

#include <cstddef>

namespace tavix {

enum class DataBlock {
  Ayanamsas,
  Aspects,
  MassRatios,
  GlyphsMagnitudes,
  Signs,
  Bodies,
  Words,
  HouseLabels,
  UnusedBytes,
  Vsop87Index,
  Vsop2000Index,
  PhaseTerms,
  ApsidesTerms,
  Matrices,
  MenuLayout,
  MenuTexts,
  SpareItem,
  PlanetaryHours,
  DeepSpace,
  LunarSeries,
  AsteroidNumbers,
  MinorPlanets,
  Stars,
  ConstellationBoundaries,
  DegreeSymbols,
  DeltaT,
  Nutation,
  MeanElements,
  PeriodicTerms,
  LunarRateTerms
};

struct DataBlockLayout {
  const char* name;  // the block's name in the build ("ayanamsas", ...)
  long items;        // its item count when present
  bool handWritten;  // written in the source tree; the others are made by the build's tools
};

inline constexpr DataBlockLayout dataBlockLayout[] = {
    {"ayanamsas", 9, true},
    {"angles_and_orbs", 84, true},
    {"mass_ratios", 9, true},
    {"glyphs_magnitudes", 217, true},
    {"signs", 156, true},
    {"bodies", 212, true},
    {"words", 21, true},
    {"house_labels", 28, true},
    {"unused_bytes", 43, true},
    {"vsop87_index", 210, true},
    {"vsop2000_index", 420, true},
    {"phase_terms", 96, true},
    {"apsides_terms", 315, true},
    {"matrices", 18, true},
    {"menu_layout", 91, true},
    {"menu_texts", 224, true},
    {"spare_item", 1, true},
    {"planetary_hours", 14, true},
    {"deep_space", 246, false},
    {"lunar_series", 16928, false},
    {"asteroid_numbers", 13794, false},
    {"minor_planets", 35064, false},
    {"stars", 8624, false},
    {"constellation_boundaries", 1428, false},
    {"degree_symbols", 1080, false},
    {"delta_t", 400, false},
    {"nutation", 847, false},
    {"mean_elements", 336, false},
    {"periodic_terms", 456, false},
    {"lunar_rate_terms", 480, false},
};

inline constexpr int dataBlockCount = sizeof(dataBlockLayout) / sizeof(dataBlockLayout[0]);
static_assert(dataBlockCount == static_cast<int>(DataBlock::LunarRateTerms) + 1);

// Empty items that close the stream.
inline constexpr int dataStreamClosingItems = 5;

}  // namespace tavix
