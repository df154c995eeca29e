// Start-up loaders of the catalogues of the built-in stream: degree symbols, minor-planet numbers
// and elements, stars and constellation boundaries. A block the build left out leaves its table
// at zero.

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "common/basic.h"
#include "tables/tables.h"

#include "common/sexagesimal.h"

namespace tavix {

namespace {

void CopyFitted(char* dest, const std::string& text, int length) {
  const std::string fitted = FitText(text, length);
  std::memcpy(dest, fitted.data(), length);
  dest[length] = '\0';
}

}  // namespace

void LoadDegreeSymbols() {
  if (RestorePointItems(DataBlock::DegreeSymbols) == 0) return;
  RestoreData(DataBlock::DegreeSymbols);
  for (int s = 1; s <= 3; ++s)
    for (int d = 1; d <= 360; ++d) degreeSymbolTexts(d, s) = ReadDataText();
}

void LoadAsteroidNumbers() {
  // The first positions hold their own numbers; the rest come from the stream.
  for (int i = 1; i < 3708; ++i) asteroidNumbers(i) = i;
  if (RestorePointItems(DataBlock::AsteroidNumbers) == 0) return;
  RestoreData(DataBlock::AsteroidNumbers);
  for (int i = 3708; i <= 17501; ++i) asteroidNumbers(i) = ReadDataInt32();
}

void LoadMinorPlanetElements() {
  if (RestorePointItems(DataBlock::MinorPlanets) == 0) return;
  RestoreData(DataBlock::MinorPlanets);
  int k = 0;
  for (int body = kCeres; body <= kVesta; ++body)
    for (int record = 1; record <= 1461; ++record) {
      const double e = ReadDataDouble();
      const double i = ReadDataDouble();
      const double perihelion = ReadDataDouble();
      const double node = ReadDataDouble();
      const double a = ReadDataDouble();
      const double m = ReadDataDouble();
      const double stored[6] = {a, m, e, perihelion, i, node};
      for (int j = 0; j < 6; ++j) minorPlanetElements(k + 1 + j) = RoundToInt(stored[j] * 1000000);
      k += 6;
    }
}

std::string StarProperName(const std::string& catalogueName) {
  if (catalogueName.size() < 8) return "";
  std::string name = Trim(catalogueName.substr(7));
  // The component that may close the name: one digit after a blank, or the digit alone.
  const std::size_t n = name.size();
  if (n >= 1 && std::isdigit(static_cast<unsigned char>(name[n - 1])) && (n == 1 || name[n - 2] == ' '))
    name = Trim(name.substr(0, n - 1));
  return name;
}

void LoadStarCatalogue() {
  if (RestorePointItems(DataBlock::Stars) == 0) return;
  RestoreData(DataBlock::Stars);
  for (int s = 1; s <= 1078; ++s) {
    StarRecord& star = starCatalogue(s);
    star.rightAscension = PackedDmsToDegrees(ReadDataDouble());
    star.declination = PackedDmsToDegrees(ReadDataDouble());
    star.properMotionRa = ReadDataSingle();
    star.properMotionDec = ReadDataSingle();
    star.parallax = ReadDataSingle();
    star.radialVelocity = ReadDataSingle();
    star.magnitude = ReadDataInt16();
    CopyFitted(star.name, Trim(ReadDataText()), 21);
  }
}

void LoadConstellationBoundaries() {
  if (RestorePointItems(DataBlock::ConstellationBoundaries) == 0) return;
  RestoreData(DataBlock::ConstellationBoundaries);
  for (int r = 1; r <= 357; ++r) {
    ConstellationBoundary& row = constellationBoundaries(r);
    row.raLow = ReadDataDouble() * 15;
    row.raHigh = ReadDataDouble() * 15;
    row.decLow = ReadDataDouble();
    CopyFitted(row.abbrev, ReadDataText(), 3);
  }
}

}  // namespace tavix
