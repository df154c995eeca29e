// The start-up reader of the vocabulary tables and the numeric tables of the built-in stream.

#include <string>

#include "common/basic.h"
#include "common/constants.h"
#include "tables/menu_commands.h"
#include "tables/tables.h"

namespace tavix {

namespace {

// Inverse mass ratios, glyph codes and magnitude parameters.
void ReadBodyConstants() {
  for (int b = 2; b <= 10; ++b) {
    const double r = ReadDataDouble();
    gravityFactor(b) = (1 / r + 1) * kGauss;
  }
  for (int b = kFirstMinorBody; b <= kLastBody; ++b) gravityFactor(b) = kGauss;

  for (int b = 1; b <= 10; ++b) {
    glyphCodes(b) = ReadDataInt32();
    for (int c = 1; c <= 3; ++c) magnitudeParams(b, c) = ReadDataDouble();
  }
  for (int b = kFirstMinorBody; b <= kVesta; ++b) {
    glyphCodes(b) = ReadDataInt32();
    magnitudeParams(b, 1) = ReadDataDouble();
    magnitudeParams(b, 2) = 0.15;
    magnitudeParams(b, 3) = 0.1;
  }
  // Slope parameters of Ceres, Pallas, Juno and Vesta.
  magnitudeParams(93, 2) = 0.12;
  magnitudeParams(94, 2) = 0.11;
  magnitudeParams(95, 2) = 0.32;
  magnitudeParams(96, 2) = 0.32;
  for (int b = kNodeBody; b <= kMidheavenBody; ++b) glyphCodes(b) = ReadDataInt32();
}

void ReadSeriesIndexes() {
  for (int o = 1; o <= 10; ++o)
    for (int c = 1; c <= 3; ++c)
      for (int s = 1; s <= 7; ++s) vsop87Index(o, c, s) = ReadDataInt32();

  RunPendingEvents();

  // The first-term numbers of objects 2..10 are stored less the 28633 terms of object 1.
  for (int o = 1; o <= 10; ++o)
    for (int c = 1; c <= 3; ++c)
      for (int s = 1; s <= 14; ++s) {
        vsop2000Index(o, c, s) = ReadDataInt32();
        if (o >= 2 && c == 1 && s == 1) vsop2000Index(o, c, s) += 28633;
      }
}

void ReadLunarAndFrameTables() {
  ReadDataArray(phaseCorrectionTerms);
  for (int r = 1; r <= 6; ++r)
    for (int j = 1; j <= 16; ++j) phaseCorrectionTerms(r, j) *= 0.00001;
  ReadDataArray(perigeeApogeeTerms);
  ReadDataArray(fixedEquatorMatrix);
  ReadDataArray(fixedEclipticMatrix);
}

// The house system whose name starts with the configured code becomes the selected one.
void SelectHouseSystem() {
  const int h0 = menuLayout(kHousesMenuTitle);
  int n = menuLayout(kGeodeticCommand) - h0;
  if (n > houseSystemNames.upper) n = houseSystemNames.upper;
  for (int i = 1; i <= n; ++i) {
    houseSystemNames(i) = Trim(menuTexts(h0 + i));
    if (UCase(Left(houseSystemNames(i), 4)) == houseSystemPrefix) {
      houseMenuCommand = kHouseSystemCommandBase + i;
      houseSystem = i;
    }
  }
}

}  // namespace

void ReadDataTables() {
  RestoreData(DataBlock::Ayanamsas);
  for (int i = 1; i <= 9; ++i) ayanamsaNames(i) = ReadDataText();
  for (int a = 1; a <= 28; ++a) {
    aspectCodes(a) = ReadDataText();
    aspectTable(a, 1) = ReadDataInt32();
    aspectTable(a, 2) = ReadDataInt32();
  }
  ReadBodyConstants();

  RestoreData(DataBlock::Signs);
  for (int s = 1; s <= 12; ++s) {
    signAbbrevs(s) = ReadDataText();
    constellationWidths(s) = ReadDataSingle();
    monthNames(s) = ReadDataText();
    monthDays(s, 1) = ReadDataInt32();
    monthDays(s, 2) = ReadDataInt32();
    signGlyphs(s) = Chr(144 + s);
    for (int c = 1; c <= 8; ++c) rulershipTable(s, c) = ReadDataInt32();
  }

  for (int b = 1; b <= kLastBody; ++b) {
    bodyNames(b) = ReadDataText();
    sweBodyNumbers(b) = ReadDataInt32();
    if (b <= kMidheavenBody) bodyGlyphs(b) = Chr(glyphCodes(b));
    // Minor bodies are given to the ephemeris by catalogue number + 10000.
    if (b >= kFirstMinorBody && (b < kNodeBody || b > kMidheavenBody)) sweBodyNumbers(b) += 10000;
  }

  for (int r = 1; r <= 7; ++r) {
    weekdayNames(r) = ReadDataText();
    dignityWords(r, 1) = ReadDataText();
    qualityElementWords(r) = ReadDataText();
  }
  qualityElementWords(8) = "exten";
  qualityElementWords(9) = "inten";

  for (int i = 1; i <= 28; ++i) houseLabels(i) = ReadDataText();
  for (int i = 1; i <= 43; ++i) unusedByteRun(i) = ReadDataByte();

  ReadSeriesIndexes();
  ReadLunarAndFrameTables();

  for (int k = 1; k <= 91; ++k) menuLayout(k) = ReadDataInt32();
  for (int e = 1; e <= 112; ++e) {
    ReadDataText();  // the entry number, equal to e
    menuTexts(e) = ReadDataText();
  }

  SelectHouseSystem();
}

}  // namespace tavix
