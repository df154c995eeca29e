// The derived charts as a person runs them: the typed harmonic, read from the keyboard at its
// prompt, refused out of range and cancelled; the microscope refusing a pair at one longitude;
// the planetocentric listing refusing a centre the chart did not compute. Each case runs in a
// process of its own with the answers of TAVIX_TEST_ACTIONS (tests/techniques/CMakeLists.txt).
#include <gtest/gtest.h>

#include <string>

#include "engine/angles.h"
#include "engine/chart.h"
#include "engine/state.h"
#include "graphics_fixture.h"
#include "output/formatting.h"
#include "output/state.h"
#include "shell/commands.h"
#include "tables/tables.h"
#include "output/writer.h"
#include "techniques/derived_charts.h"

namespace tavix::graphics_test {
namespace {

using Op = platform::DrawCall::Op;
const std::string kPrompt = "Harmonic 1-999 ==> ('0'=exit) ";

using DerivedDialogs = MadridChart;

int HeaderCount(const Recording& rec, const std::string& title) {
  int n = 0;
  for (const auto& c : rec.Of(Op::Text))
    n += c.text.find("TAVIX ") != std::string::npos && c.text.find(title) != std::string::npos;
  return n;
}

TEST_F(DerivedDialogs, HarmonicTypedAgainUntilInRange) {
  // -12 and -5 are asked for again (the line holds three characters, so 1000 cannot be typed);
  // 5 is listed under the title "  RADIX5".
  Recording rec;
  RunCommand(34);
  EXPECT_EQ(rec.Texts(kPrompt).size(), 3u);
  EXPECT_EQ(HeaderCount(rec, "  RADIX5"), 1);
  EXPECT_EQ(harmonicFactor, 5);
  // The typed characters echo at the prompt's end, with the caret.
  bool echoed = false;
  for (const auto& c : rec.Of(Op::Text)) echoed = echoed || c.text.rfind("-5_", 0) == 0;
  EXPECT_TRUE(echoed);
}

TEST_F(DerivedDialogs, HarmonicNineAsNovien) {
  Recording rec;
  RunCommand(34);
  EXPECT_EQ(LogCount("alert \"\" buttons \" NAVAMSA | NOVIEN\" default 1"), 1);
  for (int i = 1; i <= listCount; ++i) {
    const int b = listOrder(i);
    EXPECT_EQ(listLines(b),
              CompactZodiacText(HarmonicLongitude(positionTable(b, kApparentLongitude), 9, true,
                                                  chartConstants(kDisplayOffset))));
  }
  EXPECT_GT(listCount, 10);
}

TEST_F(DerivedDialogs, HarmonicZeroOrEscEndsWithoutAListing) {
  // The case's actions: "0" and Enter; the second run: Esc while typing.
  for (int run = 0; run < 2; ++run) {
    Recording rec;
    RunCommand(34);
    EXPECT_TRUE(cancelFlag) << run;
    EXPECT_EQ(HeaderCount(rec, "RADIX"), 0) << run;
  }
}

TEST_F(DerivedDialogs, MicroscopeRefusesAPairAtOneLongitude) {
  positionTable(kMercury, kApparentLongitude) =
      positionTable(kSun, kApparentLongitude);  // Mercury on the Sun
  Recording rec;
  RunCommand(35);
  EXPECT_EQ(LogCount("alert \"|THE TWO BODIES STAND|AT THE SAME LONGITUDE!\" buttons \"                              "
                     "Enter                              \" default 1"),
            1);
  EXPECT_EQ(HeaderCount(rec, "MICROSCOPE"), 0);
}

TEST_F(DerivedDialogs, PlanetocentricRefusesACentreTheChartDidNotCompute) {
  computedBodies.Clear(10);
  Recording rec;
  RunCommand(37);
  EXPECT_EQ(rec.Texts("    OUT OF RANGE").size(), 1u);
  EXPECT_EQ(HeaderCount(rec, "PLANETOCENTRIC"), 0);
}

TEST_F(DerivedDialogs, OracleAnswersWithTheFirstPhraseOfADegree) {
  // Phrases of set 1 as a build with the Sabian texts would hold them.
  for (int d = 1; d <= 360; ++d) degreeSymbolTexts(d, 1) = "phrase of degree " + std::to_string(d);
  Recording rec;
  RunCommand(39);
  EXPECT_EQ(rec.Texts("Write the question and press 'ENTER'").size(), 1u);
  EXPECT_EQ(rec.Texts("Write the question and press 'ENTER'")[0].x1, 22 * charWidth);
  // The question is echoed where it is typed: column 15 of line 12.
  bool echoed = false;
  for (const auto& c : rec.Of(Op::Text))
    echoed = echoed || (c.text.rfind("Will it rain?_", 0) == 0 && c.x1 == 16 * charWidth && c.y1 == 12 * lineHeight);
  EXPECT_TRUE(echoed);
  EXPECT_EQ(scratchText, "Will it rain?");
  // The answer on line 12: the zodiac text of the degree, then its phrase.
  int answers = 0;
  for (const auto& c : rec.Of(Op::Text)) {
    const std::size_t at = c.text.find(" S:  phrase of degree ");
    if (at == std::string::npos) continue;
    const int d = std::stoi(c.text.substr(at + 22));
    ASSERT_GE(d, 1);
    ASSERT_LE(d, 360);
    EXPECT_EQ(c.text, ZodiacTextsOf(d - chartConstants(kDisplayOffset)).longText +
                          " S:  phrase of degree " + std::to_string(d) + " ");
    EXPECT_EQ(c.y1, 12 * lineHeight);
    ++answers;
  }
  EXPECT_EQ(answers, 1);
}

}  // namespace
}  // namespace tavix::graphics_test
