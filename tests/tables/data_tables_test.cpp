// The program's own stream after ReadDataTables: block sizes, restore points, the vocabulary
// tables, the house-system selection and the telling rows of the numeric tables.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "common/basic.h"
#include "tables/menu_commands.h"
#include "tables/stream_numbers.h"
#include "tables/tables.h"

namespace {

using namespace tavix;

constexpr double kGauss = 0.01720209895;

// Reads the tables once with the default house system and no configured code.
class DataTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Read(""); }
  // The system and command go back to the first one before each read, so a code that matches
  // nothing shows this default and not the choice of the previous read.
  static void Read(const std::string& prefix) {
    houseSystemPrefix = prefix;
    houseSystem = 1;
    houseMenuCommand = kPlacidusCommand;
    ReadDataTables();
  }
};

TEST_F(DataTables, HandWrittenBlocksAndRestorePoints) {
  long sum = 0;
  for (int b = 0; b < dataBlockCount; ++b) {
    const long items = DataBlockItems(static_cast<DataBlock>(b));
    SCOPED_TRACE(dataBlockLayout[b].name);
    if (dataBlockLayout[b].handWritten) {
      EXPECT_EQ(items, dataBlockLayout[b].items);
    } else {
      // A generated block may be left out of the build, but only whole: a partial block fails
      // here.
      EXPECT_TRUE(items == 0 || items == dataBlockLayout[b].items);
    }
    sum += items;
  }
  EXPECT_EQ(DataItemCount(), sum);

  // A restore point counts up to the next point, running over blocks that have none of their own.
  // This one covers four runs, 319 items together, and the DeltaT point below covers five blocks.
  EXPECT_EQ(RestorePointItems(DataBlock::Ayanamsas), 9 + 84 + 9 + 217);
  EXPECT_EQ(RestorePointItems(DataBlock::Signs), 1835);
  EXPECT_EQ(RestorePointItems(DataBlock::PlanetaryHours), 14);
  EXPECT_EQ(RestorePointItems(DataBlock::DeltaT),
            DataBlockItems(DataBlock::DeltaT) + DataBlockItems(DataBlock::Nutation) +
                DataBlockItems(DataBlock::MeanElements) + DataBlockItems(DataBlock::PeriodicTerms) +
                DataBlockItems(DataBlock::LunarRateTerms));

  RestoreData(DataBlock::Ayanamsas);
  EXPECT_EQ(ReadDataText(), "Fagan/Bradley");
  RestoreData(DataBlock::Signs);
  EXPECT_EQ(ReadDataText(), "Ari");
  // The reads share one position in the stream whatever type they ask for, so this takes the item
  // right after "Ari".
  EXPECT_FLOAT_EQ(ReadDataSingle(), 24.7308f);

  // The planetary-hour table is read on each use.
  RestoreData(DataBlock::PlanetaryHours);
  const char* planets[] = {"Saturn", "Jupiter", "Mars", "Sun", "Venus", "Mercury", "Moon"};
  const int positions[] = {7, 3, 6, 2, 5, 1, 4};
  // Name and number alternate, and the seven pairs make up the 14 items counted above. Swapping
  // the two reads would misread both.
  for (int w = 0; w < 7; ++w) {
    EXPECT_EQ(ReadDataText(), planets[w]);
    EXPECT_EQ(ReadDataInt32(), positions[w]);
  }

  // A restore point whose block the build left out stands on the next block's first item; with
  // no generated block at all that is the closing empty item.
  if (DataItemCount() == 2168) {
    // 2168 is what the first three restore points hold together, 319 + 1835 + 14, so at that total
    // no generated block is present.
    for (DataBlock p :
         {DataBlock::DeepSpace, DataBlock::LunarSeries, DataBlock::Stars, DataBlock::DeltaT}) {
      EXPECT_EQ(RestorePointItems(p), 0);
      RestoreData(p);
      EXPECT_EQ(ReadDataText(), "");
    }
  }
}

TEST_F(DataTables, BodyList) {
  // Names have a fixed width of nine characters, the shorter ones padded with blanks, and the
  // comparisons below include that padding.
  for (int b = 1; b <= kLastBody; ++b) EXPECT_EQ(bodyNames(b).size(), 9u) << b;
  EXPECT_EQ(bodyNames(kMoon), "Moon     ");
  EXPECT_EQ(bodyNames(29), "Radamantu");
  EXPECT_EQ(bodyNames(kWorkBody), "Aries    ");
  EXPECT_EQ(bodyNames(kAscendantBody), "Ascendant");
  EXPECT_EQ(bodyNames(kLastBody), "Damocles ");

  // In the Swiss Ephemeris numbering a numbered asteroid n is 10000 + n, so Ceres, body 93 here,
  // expects 10001. The order of the bodies differs from the library's too: body 2 expects 0.
  const struct {
    int body;
    int number;
  } numbers[] = {
      {1, 1},        {2, 0},      {3, 2},       {10, 9},     {11, 12060},  {17, 10000},
      {24, 65576},   {64, 65565}, {41, 158780}, {93, 10001}, {96, 10004},  {97, 10000},
      {98, 11},      {99, 13},    {100, 0},     {101, 0},    {102, 0},     {103, 30461},
      {106, 15335},
  };
  for (const auto& n : numbers) EXPECT_EQ(sweBodyNumbers(n.body), n.number) << n.body;
}

TEST_F(DataTables, HouseSystemSelection) {
  const struct {
    const char* prefix;
    int system;
  } cases[] = {
      {"PLAC", 1}, {"REGI", 3}, {"KOCH", 7},  {"TOPO", 8}, {"J.B.", 10},
      {"GEOD", 15}, {"KOC", 1}, {"XXXX", 1}, {"", 1},
  };
  for (const auto& c : cases) {
    Read(c.prefix);
    EXPECT_EQ(houseSystem, c.system) << c.prefix;
    // The menu commands of the house systems follow one another from 68: system 3 gives 70, the
    // command whose text is Regiomontanus in the menu test.
    EXPECT_EQ(houseMenuCommand, 67 + c.system) << c.prefix;
  }
  // The tables and globals are shared by the whole suite, so the default selection is put back for
  // the tests that follow.
  Read("");
}

TEST_F(DataTables, MenuDefinition) {
  // menuLayout turns a command number into an index of menuTexts, and the checks below go through
  // both tables. Blanks around a text belong to it.
  EXPECT_EQ(menuLayout(15), 8);
  EXPECT_EQ(menuTexts(menuLayout(15)), "    EXIT");
  EXPECT_EQ(menuTexts(menuLayout(21)), "Resonances");
  EXPECT_EQ(menuTexts(menuLayout(7)), "  Houses  ");
  EXPECT_EQ(menuTexts(menuLayout(70)), "Regiomontanus  ");
  EXPECT_EQ(menuTexts(menuLayout(91)), "about... ");
  for (int e : {9, 26, 42, 59, 73, 82, 99, 106, 112}) EXPECT_EQ(menuTexts(e), "") << e;
  for (int e = 113; e <= 120; ++e) EXPECT_EQ(menuTexts(e), "") << e;
  // Every command names a real entry, titles and items each in menu order.
  for (int k = 1; k <= 91; ++k) {
    const std::string& text = menuTexts(menuLayout(k));
    EXPECT_TRUE(!text.empty() && text != "-") << k;
    // Commands 1 to 9 and 10 to 91 are two rising runs. Command 1 has no predecessor, and 10
    // starts over near the top: command 15 stands at entry 8, so 10 can stand no later than entry
    // 3.
    if (k != 1 && k != 10) {
      EXPECT_GT(menuLayout(k), menuLayout(k - 1)) << k;
    }
  }

  EXPECT_EQ(houseSystemNames(1), "Placidus");
  EXPECT_EQ(houseSystemNames(3), "Regiomontanus");
  EXPECT_EQ(houseSystemNames(8), "Topocentric");
  EXPECT_EQ(houseSystemNames(15), "Geodetic");
}

TEST_F(DataTables, VocabularyTables) {
  EXPECT_EQ(ayanamsaNames(1), "Fagan/Bradley");
  EXPECT_EQ(ayanamsaNames(9), "user-defined");
  EXPECT_EQ(aspectCodes(15), "bi7");
  EXPECT_EQ(aspectTable(15, 1), 10286);
  EXPECT_EQ(aspectTable(15, 2), 100);
  EXPECT_EQ(aspectCodes(28), "Nov");
  EXPECT_EQ(aspectTable(28, 1), 4000);

  double widths = 0;
  int before = 0;
  for (int s = 1; s <= 12; ++s) {
    widths += constellationWidths(s);
    // Column 2 holds the days before the month and so must equal the running sum of column 1. The
    // closing 366 shows that February is held with 29 days.
    EXPECT_EQ(monthDays(s, 2), before) << s;
    before += monthDays(s, 1);
    EXPECT_EQ(signGlyphs(s), Chr(144 + s));
    EXPECT_EQ(rulershipTable(s, 9), 0);
    EXPECT_EQ(rulershipTable(s, 10), 0);
  }
  // Four decimals per width, single precision: the sum is exact to 1e-3.
  EXPECT_NEAR(widths, 360.0, 1e-3);
  EXPECT_EQ(before, 366);
  EXPECT_EQ(signAbbrevs(12), "Pis");
  EXPECT_EQ(monthNames(9), "September");
  EXPECT_EQ(rulershipTable(2, 6), 10);  // Taurus: modern detriment Pluto
  EXPECT_EQ(rulershipTable(9, 8), 19);  // Sagittarius: modern fall

  EXPECT_EQ(weekdayNames(1), "Monday");
  EXPECT_EQ(weekdayNames(7), "Sunday");
  for (int r = 1; r <= 7; ++r) EXPECT_EQ(dignityWords(r, 1).size(), 10u) << r;
  EXPECT_EQ(dignityWords(4, 1), "fall      ");
  EXPECT_EQ(qualityElementWords(7), "air");
  EXPECT_EQ(qualityElementWords(8), "exten");
  EXPECT_EQ(qualityElementWords(9), "inten");

  // The labels start at the tenth house and wrap after the twelfth, so index 11 is VIII. The
  // half-house run from 17 does the same: 20 is 1.5 and 28 is 9.5.
  EXPECT_EQ(houseLabels(1), "X   ");
  EXPECT_EQ(houseLabels(11), "VIII");
  EXPECT_EQ(houseLabels(16), "Fortuna D.");
  EXPECT_EQ(houseLabels(17), "10.5");
  EXPECT_EQ(houseLabels(20), " 1.5");
  EXPECT_EQ(houseLabels(28), " 9.5");
}

TEST_F(DataTables, GravityGlyphsAndMagnitudes) {
  EXPECT_EQ(gravityFactor(kMoon), 0.0);
  EXPECT_DOUBLE_EQ(gravityFactor(kSun), kGauss * (1 + 1 / 328900.5));
  EXPECT_DOUBLE_EQ(gravityFactor(kJupiter), kGauss * (1 + 1 / 1047.355));
  EXPECT_DOUBLE_EQ(gravityFactor(kPluto), kGauss * (1 + 1 / 0.1352e9));
  // These bodies have no term of their own added to 1, so the factor must be kGauss itself,
  // without rounding tolerance.
  for (int b : {11, 96, 97, 103, 106}) EXPECT_EQ(gravityFactor(b), kGauss) << b;

  EXPECT_EQ(glyphCodes(kMoon), 161);
  EXPECT_EQ(glyphCodes(kVesta), 160);
  EXPECT_EQ(glyphCodes(kWorkBody), 0);
  EXPECT_EQ(glyphCodes(kVertexBody), 86);
  EXPECT_EQ(glyphCodes(kMidheavenBody), 232);
  for (int b = 54; b <= 60; ++b) EXPECT_EQ(glyphCodes(b), 63) << b;
  int questionMarks = 0;
  // The comparison adds 1 for each body whose code is 63, the question mark.
  for (int b = kFirstMinorBody; b <= kLastMinorBody; ++b) questionMarks += glyphCodes(b) == 63;
  EXPECT_EQ(questionMarks, 30);
  EXPECT_EQ(bodyGlyphs(kVertexBody), "V");
  EXPECT_EQ(bodyGlyphs(kMoon), Chr(161));
  // Code 0 gives a string of one null character, not an empty one. It is built by count because
  // the literal "\0" would convert to an empty string.
  EXPECT_EQ(bodyGlyphs(kWorkBody), std::string(1, '\0'));

  EXPECT_DOUBLE_EQ(magnitudeParams(1, 1), 0.21);
  EXPECT_DOUBLE_EQ(magnitudeParams(1, 2), 0.0260);
  EXPECT_DOUBLE_EQ(magnitudeParams(1, 3), 2.396246682927);
  EXPECT_DOUBLE_EQ(magnitudeParams(2, 1), -3.90);
  EXPECT_DOUBLE_EQ(magnitudeParams(10, 3), 2.07);
  EXPECT_DOUBLE_EQ(magnitudeParams(11, 1), 6.50);
  EXPECT_DOUBLE_EQ(magnitudeParams(43, 1), -1.20);
  EXPECT_DOUBLE_EQ(magnitudeParams(92, 1), 9.30);
  EXPECT_DOUBLE_EQ(magnitudeParams(11, 2), 0.15);
  EXPECT_DOUBLE_EQ(magnitudeParams(92, 3), 0.1);
  const double slopes[] = {0.12, 0.11, 0.32, 0.32};
  for (int b = kCeres; b <= kVesta; ++b) EXPECT_DOUBLE_EQ(magnitudeParams(b, 2), slopes[b - 93]);
  EXPECT_DOUBLE_EQ(magnitudeParams(96, 1), 3.20);
  for (int i = 1; i <= 43; ++i) EXPECT_EQ(unusedByteRun(i), 0);
}

// Adds up the term counts of one object over its three coordinates. The sum starts at slot 2
// because slot 1 holds a starting position and not a count.
long TermCount(int o, int slots, bool second) {
  long n = 0;
  for (int c = 1; c <= 3; ++c)
    for (int s = 2; s <= slots; ++s) n += second ? vsop2000Index(o, c, s) : vsop87Index(o, c, s);
  return n;
}

TEST_F(DataTables, SeriesIndexes) {
  // Row 1: the group sizes of the lunar series.
  EXPECT_EQ(vsop87Index(1, 1, 1) + vsop87Index(1, 2, 1) + vsop87Index(1, 3, 1), 560);
  // In row 1, slot 1 of the three coordinates adds up to the 560 rows of lunarMainTerms, and slots
  // 2 to 5 to the 883 rows of lunarExtraTerms.
  long extra = 0;
  for (int c = 1; c <= 3; ++c)
    for (int s = 2; s <= 5; ++s) extra += vsop87Index(1, c, s);
  EXPECT_EQ(extra, 883);

  // Each object's terms follow the previous object's without a gap.
  EXPECT_EQ(vsop87Index(2, 1, 1), 1);
  for (int o = 3; o <= 10; ++o)
    EXPECT_EQ(vsop87Index(o, 1, 1), vsop87Index(o - 1, 1, 1) + TermCount(o - 1, 7, false)) << o;
  // Start plus count is one past the object's last term, hence the - 1.
  EXPECT_EQ(vsop87Index(10, 1, 1) + TermCount(10, 7, false) - 1, 45832);
  for (int o = 2; o <= 10; ++o) {
    EXPECT_EQ(vsop87Index(o, 2, 1), 0);
    EXPECT_EQ(vsop87Index(o, 3, 1), 0);
  }
  const int uranusY[] = {1447, 659, 255, 80, 12, 0};
  for (int s = 2; s <= 7; ++s) EXPECT_EQ(vsop87Index(8, 2, s), uranusY[s - 2]) << s;
  EXPECT_EQ(vsop87Index(9, 1, 1), 36563);

  EXPECT_EQ(vsop2000Index(1, 1, 1), 1);
  // Object 1 starts at 1, so this start means that it has 28633 terms.
  EXPECT_EQ(vsop2000Index(2, 1, 1), 28634);
  EXPECT_EQ(vsop2000Index(3, 1, 1), 86640);
  for (int o = 2; o <= 10; ++o) {
    EXPECT_EQ(vsop2000Index(o, 1, 1), vsop2000Index(o - 1, 1, 1) + TermCount(o - 1, 14, true)) << o;
    EXPECT_EQ(vsop2000Index(o, 2, 1), 0);
    EXPECT_EQ(vsop2000Index(o, 3, 1), 0);
  }
  // Objects 1..9 fill the second file exactly.
  EXPECT_EQ(vsop2000Index(10, 1, 1) - 1, 556776);
  for (int o = 1; o <= 9; ++o)
    for (int c = 1; c <= 3; ++c)
      for (int s = 12; s <= 14; ++s) EXPECT_EQ(vsop2000Index(o, c, s), 0);
}

TEST_F(DataTables, LunarTermsAndMatrices) {
  EXPECT_DOUBLE_EQ(phaseCorrectionTerms(1, 1), -0.40720);
  EXPECT_DOUBLE_EQ(phaseCorrectionTerms(3, 1), -0.62801);
  EXPECT_DOUBLE_EQ(phaseCorrectionTerms(2, 16), -0.00007);
  EXPECT_DOUBLE_EQ(phaseCorrectionTerms(5, 2), 0.17270);
  for (int j = 1; j <= 16; ++j) EXPECT_EQ(phaseCorrectionTerms(6, j), 0.0);

  const double first[] = {2, 0, 0, 0.4392, -1.6769};
  const double last[] = {4, 0, -4, 0, 0.0005};
  for (int j = 1; j <= 5; ++j) {
    EXPECT_DOUBLE_EQ(perigeeApogeeTerms(1, j), first[j - 1]);
    EXPECT_DOUBLE_EQ(perigeeApogeeTerms(63, j), last[j - 1]);
  }
  EXPECT_DOUBLE_EQ(perigeeApogeeTerms(33, 1), 14);
  EXPECT_DOUBLE_EQ(perigeeApogeeTerms(32, 5), -0.0004);

  // Stored row by row: the off-diagonal pairs tell a transposed read.
  EXPECT_EQ(fixedEquatorMatrix(1, 2), -0.0111815116768724);
  EXPECT_EQ(fixedEquatorMatrix(2, 1), 0.0111815116959975);
  EXPECT_EQ(fixedEquatorMatrix(3, 3), 0.9999881946023742);
  EXPECT_EQ(fixedEclipticMatrix(2, 3), -0.0001135310248);
  EXPECT_EQ(fixedEclipticMatrix(3, 2), 0.0001134013732);
  // Both are rotations: a misread entry shows far above 1e-9 (the stored entries, given to 13..16
  // decimals, are orthonormal to about 2e-11).
  for (const auto* m : {&fixedEquatorMatrix, &fixedEclipticMatrix})
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        double dot = 0;
        for (int k = 1; k <= 3; ++k) dot += (*m)(i, k) * (*m)(j, k);
        // The product of each pair of rows must be 1 for a row with itself and 0 otherwise. A
        // transposed rotation passes this too, which is why the pairs above are checked
        // separately.
        EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-9);
      }
}

// A plain decimal: an optional minus sign, digits, and an optional point with more digits.
bool PlainDecimal(const std::string& t) {
  std::size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
  const std::size_t first = i;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  // At least one digit must come before the point: ".5" and a lone "-" are refused, while "5." is
  // accepted.
  if (i == first) return false;
  if (i < t.size() && t[i] == '.') ++i;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  // Whatever stops the scan early makes the text no plain decimal; "0.1352E9" stops at the E.
  return i == t.size();
}

TEST(StreamNumbers, ItemsReadAsTheirTextsAndPlainDecimalsAsTheirCorrectlyRoundedValue) {
  long checked = 0;
  for (int b = 0; b < dataBlockCount; ++b) {
    const auto block = static_cast<DataBlock>(b);
    SCOPED_TRACE(dataBlockLayout[b].name);
    std::vector<std::string> texts;
    // The block is read twice, first as texts and then, after a second restore, as numbers, so
    // that each number can be held against its own text.
    RestoreData(block);
    for (long i = 0; i < DataBlockItems(block); ++i) texts.push_back(ReadDataText());
    RestoreData(block);
    for (const std::string& t : texts) {
      // This read must come before the continue below, or the numbers would fall out of step with
      // the texts.
      const double read = ReadDataDouble();
      // Every item, a number or not, reads as its text does.
      EXPECT_EQ(read, StreamItemNumber<double>(t)) << t;
      if (!PlainDecimal(t)) continue;
      const bool minus = t[0] == '-';
      double expected = 0;
      // from_chars gives the double nearest to the decimal text. The sign is left out and put back
      // in the comparison, which does not affect the rounding.
      std::from_chars(t.data() + (minus ? 1 : 0), t.data() + t.size(), expected);
      EXPECT_EQ(read, minus ? -expected : expected) << t;
      ++checked;
    }
  }
  // The minor planets' elements alone are all plain decimals.
  EXPECT_GE(checked, DataBlockItems(DataBlock::MinorPlanets));
}

TEST(PendingEvents, RunOnceWhileReading) {
  // Static, so that the callback can reach the counter without a capture. It is set to 0 on each
  // run because it outlives the test body.
  static int calls;
  calls = 0;
  tablesClient.pendingEvents = [] { ++calls; };
  ReadDataTables();
  // The client is emptied before the check, so the callback does not stay behind for later reads.
  tablesClient = TablesClient{};
  EXPECT_EQ(calls, 1);
}

}  // namespace
