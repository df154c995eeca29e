// Start-up loading of the planetary-theory files, the lunar series and the series tables.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "tables/data_files.h"
#include "tables/tables.h"

namespace tavix {

namespace {

// Reads a whole binary file of little-endian elements into elements 1..N of `table`. The file
// must be a regular file of exactly N elements and, when `built`, match the digest the build
// wrote for it; otherwise the table is left (or set back to) zero and the status says why.
template <typename T, int N>
DataFileStatus LoadWholeFile(const std::string& name, bool built, Array1<T, N>& table, bool holdsData = true) {
  constexpr std::size_t bytes = sizeof(T) * N;
  // Read straight into the table, whose pages the data fills anyway.
  auto* dest = reinterpret_cast<unsigned char*>(table.data() + 1);
  const DataFileStatus status = built ? ReadBuiltDataFileInto(programDirectory, name, dest, bytes)
                                      : ReadDataFileInto(programDirectory + name, dest, bytes);
  if (status != DataFileStatus::Good) {
    // A table that holds no data is zero already (static storage): clearing it again would
    // only make its pages resident. A failed read may have written part of it.
    if (holdsData || status == DataFileStatus::Unreadable || status == DataFileStatus::Damaged)
      std::memset(dest, 0, bytes);
    return status;
  }
  if constexpr (std::endian::native == std::endian::big) {
    for (int i = 1; i <= N; ++i) {
      auto* p = reinterpret_cast<unsigned char*>(&table(i));
      std::reverse(p, p + sizeof(T));
    }
  }
  return DataFileStatus::Good;
}

void ReadSeriesTables() {
  constexpr double kDegree = std::numbers::pi / 180;
  constexpr double kArcsecond = 4.84813681109536e-06;
  RestoreData(DataBlock::DeltaT);
  if (DataBlockItems(DataBlock::DeltaT) > 0)
    for (int i = 1; i <= 400; ++i) deltaTTable(i) = ReadDataInt32();
  if (DataBlockItems(DataBlock::Nutation) > 0) ReadDataArray(nutationTerms);
  if (DataBlockItems(DataBlock::MeanElements) > 0) {
    for (int e = 1; e <= 6; ++e)
      for (int p = 2; p <= 9; ++p)
        for (int c = 2; c <= 8; ++c) {
          double x = ReadDataDouble();
          // Angles: the constant in degrees, the rates in arcseconds; a and e as they stand.
          if (e != 1 && e != 3) x *= c == 2 ? kDegree : kArcsecond;
          meanElementPolys(p, e, c) = x;
        }
  }
  if (DataBlockItems(DataBlock::PeriodicTerms) > 0) {
    ReadDataArray(perturbMultA);
    ReadDataArray(perturbCosA);
    ReadDataArray(perturbSinA);
    for (int r = 1; r <= 8; ++r)
      for (int k = 1; k <= 9; ++k) {
        perturbCosA(r, k) *= 1e-07;
        perturbSinA(r, k) *= 1e-07;
      }
    ReadDataArray(perturbMultL);
    ReadDataArray(perturbCosL);
    ReadDataArray(perturbSinL);
    for (int r = 1; r <= 8; ++r)
      for (int k = 1; k <= 10; ++k) {
        perturbCosL(r, k) *= 1e-07;
        perturbSinL(r, k) *= 1e-07;
      }
  }
  if (DataBlockItems(DataBlock::LunarRateTerms) > 0) {
    ReadDataArray(lunarRateTerms);
    for (int k = 1; k <= 80; ++k) {
      for (int j = 1; j <= 6; ++j) lunarRateTerms(k, j) *= kDegree;
      lunarRateTerms(k, 4) *= 0.0001;
      lunarRateTerms(k, 5) *= 1e-06;
      lunarRateTerms(k, 6) *= 1e-08;
    }
  }
}

}  // namespace

void LoadLunarSeries() {
  if (RestorePointItems(DataBlock::LunarSeries) == 0) return;
  RestoreData(DataBlock::LunarSeries);
  for (int r = 1; r <= 560; ++r)
    for (int j = 1; j <= 5; ++j) lunarMainTerms(r, j) = ReadDataDouble();
  for (int r = 1; r <= 883; ++r) {
    ReadDataInt32();  // the row's running number
    for (int j = 1; j <= 15; ++j) lunarExtraTerms(r, j) = ReadDataDouble();
  }
  ++seriesTablesVersion;
}

bool LoadTheoryFilesAndTables() {
  ++seriesTablesVersion;
  if (LoadWholeFile("vsopm.fle", true, vsop87Coefficients) != DataFileStatus::Good ||
      LoadWholeFile("pluton.fle", true, plutonTable) != DataFileStatus::Good)
    return false;

  // The second series file is optional and not made by the build; one of another size counts as
  // absent.
  vsop2000Loaded = LoadWholeFile("vsop2000.fle", false, vsop2000Coefficients, vsop2000Loaded) == DataFileStatus::Good;

  LoadDegreeSymbols();
  LoadLunarSeries();
  LoadAsteroidNumbers();
  LoadMinorPlanetElements();
  LoadStarCatalogue();
  LoadConstellationBoundaries();

  ReadSeriesTables();
  return true;
}

}  // namespace tavix
