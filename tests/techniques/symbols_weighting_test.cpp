// The degree symbols, the planetary weighting and the elements and qualities: the degree texts
// against the source files the build made them from, the word wrap, the degree of a longitude,
// and the scores of hand-built charts with the cases the command's description gives. The program
// runs in the test process; its pauses are answered with Enter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/basic.h"
#include "engine/chart.h"
#include "engine/state.h"
#include "graphics_fixture.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/tables.h"
#include "techniques/degree_symbols.h"
#include "techniques/elements_qualities.h"
#include "techniques/planetary_weighting.h"
#include "chart/state.h"

namespace tavix::graphics_test {
namespace {

using Op = platform::DrawCall::Op;
constexpr double kMadridJd = 2447955.878819;

// --- Degree symbols

TEST(DegreeOfLongitude, WholePartPlusOneWithin1To360) {
  const struct {
    double displayed;
    int degree;
  } cases[] = {
      {0, 1},   {0.999, 1}, {1, 2},      {29.99, 30}, {30, 31},    {359.99, 360},
      {360, 1}, {-360, 1},  {-1e-15, 1}, {-0.5, 360}, {720.25, 1}, {180, 181},
  };
  // -360 and a tiny negative value reduce to 360.0, degree 361 by the plain rule: 0 Aries, degree 1.
  for (const auto& c : cases) EXPECT_EQ(DegreeOfLongitude(c.displayed), c.degree) << c.displayed;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(WrapLines, EveryTextOnAsManyLinesAsItNeedsNothingCut) {
  // 77 characters: one line.
  const std::string t77 = Repeat("abcdefg ", 9) + "abcde";
  ASSERT_EQ(t77.size(), 77u);
  EXPECT_EQ(WrapLines(t77), std::vector<std::string>{t77});
  // 78 characters with a blank at 78: broken before that blank, which starts the next line.
  const std::string t78 = t77 + " ";
  EXPECT_EQ(WrapLines(t78), (std::vector<std::string>{t77, " "}));
  // A phrase of the longest built length (277 characters): every line within its room (77, and
  // 77 at column 2, which ends in the window's last whole character cell), each later line
  // starting with the blank it broke at, and the lines joined are the text.
  const std::string t277 = "V: " + Repeat("lorem ipsum dolor sit amet, ", 10).substr(0, 273) + " ";
  ASSERT_EQ(t277.size(), 277u);
  const std::vector<std::string> lines = WrapLines(t277);
  ASSERT_GE(lines.size(), 4u);
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 77u) << i;
    if (i > 0) EXPECT_EQ(lines[i][0], ' ') << i;
    joined += lines[i];
  }
  EXPECT_EQ(joined, t277);
  // Under the old rule the rest after the first break was printed whole on a line of its own.
  EXPECT_GT(t277.size() - lines[0].size(), 78u);
  // No blank at all: broken at the line's end.
  const std::string solid(200, 'x');
  EXPECT_EQ(WrapLines(solid), (std::vector<std::string>{solid.substr(0, 77), solid.substr(77, 77),
                                                        solid.substr(154)}));
}

// The phrases of a source file by degree, from the column `column`.
std::vector<std::string> SourcePhrases(const std::string& file, const std::string& column) {
  std::ifstream in(std::string(TAVIX_DATA_SOURCES_DIR) + "/degrees/" + file);
  std::vector<std::string> out;
  std::string line;
  std::getline(in, line);
  std::vector<std::string> header;
  std::stringstream h(line);
  for (std::string f; std::getline(h, f, '\t');) header.push_back(f);
  std::size_t c = 0;
  while (c < header.size() && header[c] != column) ++c;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::stringstream s(line);
    std::vector<std::string> f;
    for (std::string x; std::getline(s, x, '\t');) f.push_back(x);
    out.push_back(c < f.size() ? Trim(f[c]) : std::string());
  }
  return out;
}

bool Ascii(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 128) return false;
  return true;
}

// The letters and digits of a text, for the phrases whose typography the build turned into
// plain signs.
std::string Letters(const std::string& s) {
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  return out;
}

class DegreeTexts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartProgram(); }
};

TEST_F(DegreeTexts, AgreeWithTheSourceFiles) {
  // Set 2 is the image of La Volasfera, set 3 the first sentence of Charubel's entry.
  const std::vector<std::string> volasfera = SourcePhrases("volasfera_sepharial.tsv", "image");
  const std::vector<std::string> charubel = SourcePhrases("charubel.tsv", "text");
  ASSERT_EQ(volasfera.size(), 360u);
  ASSERT_EQ(charubel.size(), 360u);
  int exact = 0;
  for (int d = 1; d <= 360; ++d) {
    const std::string& v = degreeSymbolTexts(d, 2);
    const std::string& c = degreeSymbolTexts(d, 3);
    const std::string& sv = volasfera[static_cast<std::size_t>(d - 1)];
    const std::string& sc = charubel[static_cast<std::size_t>(d - 1)];
    if (Ascii(sv)) {
      EXPECT_EQ(v, sv) << "V degree " << d;
      ++exact;
    } else {
      EXPECT_EQ(Letters(v), Letters(sv)) << "V degree " << d;
    }
    // The first sentence: the source begins with it, and it ends the source or a blank follows.
    ASSERT_FALSE(c.empty()) << "C degree " << d;
    if (Ascii(sc)) {
      EXPECT_EQ(sc.compare(0, c.size(), c), 0) << "C degree " << d;
      EXPECT_TRUE(c.size() == sc.size() || sc[c.size()] == ' ') << "C degree " << d;
      ++exact;
    } else {
      EXPECT_EQ(Letters(sc).compare(0, Letters(c).size(), Letters(c)), 0) << "C degree " << d;
    }
  }
  EXPECT_GT(exact, 600);
  // The Sabian set is not supplied: its phrases are empty and the listing leaves it out.
  EXPECT_FALSE(DegreeSetSupplied(1));
  EXPECT_TRUE(DegreeSetSupplied(2));
  EXPECT_TRUE(DegreeSetSupplied(3));
}

TEST_F(DegreeTexts, ListingOfTheChart) {
  MakeRadix(kMadridJd, 40.4167, 3.7);
  textBoxModeFlag = false;
  menuCommand = 38;
  cancelFlag = false;
  Recording rec;
  DegreeSymbols();
  std::vector<platform::DrawCall> headings;
  int setLines[4] = {};
  for (const auto& c : rec.Of(Op::Text)) {
    if (c.colour == 0 && c.textBack == 0x00A000 && c.opaque) headings.push_back(c);
    for (int s = 1; s <= 3; ++s)
      if (c.text.rfind(std::string(s == 1 ? "S: " : s == 2 ? "V: " : "C: "), 0) == 0) ++setLines[s];
  }
  // The bodies 1..10, the node, the South Node, the apogee, then the four chart points.
  ASSERT_EQ(headings.size(), 10u + 3u + 4u);
  EXPECT_EQ(headings[10].text.substr(0, 10), "NODE      ");
  EXPECT_EQ(headings[11].text.substr(0, 10), "SOUTH N   ");
  EXPECT_EQ(headings[13].text.substr(0, 11), "ASCENDANT  ");
  EXPECT_EQ(headings[16].text.substr(0, 11), "FORTUNA D. ");
  // Each heading: the name, one blank and the displayed position.
  std::int32_t sign;
  std::string longText, compact;
  FormatZodiac(0, positionTable(kSun, kApparentLongitude), 0, sign, longText, compact);
  EXPECT_EQ(headings[1].text, "SUN       " + longText);
  FormatZodiac(0, positionTable(kNodeBody, kApparentLongitude) + 180, 0, sign, longText, compact);
  EXPECT_EQ(headings[11].text, "SOUTH N   " + longText);
  // Only the sets that the data hold: no "S: " line, one "V: " and one "C: " per heading.
  EXPECT_EQ(setLines[1], 0);
  EXPECT_EQ(setLines[2], 17);
  EXPECT_EQ(setLines[3], 17);
  // Each later page starts on a cleared screen, not over the page before.
  int headers = 0;
  for (const auto& c : rec.Of(Op::Text)) headers += c.text.find("   SABIANS") != std::string::npos;
  EXPECT_GT(headers, 1);
  EXPECT_EQ(static_cast<int>(rec.Of(Op::Clear).size()), headers - 1);
  // The phrases of the Sun's degree follow its heading.
  const int d =
      DegreeOfLongitude(positionTable(kSun, kApparentLongitude) + chartConstants(kDisplayOffset));
  EXPECT_FALSE(rec.Texts(WrapLines("V: " + degreeSymbolTexts(d, 2) + " ")[0]).empty());
}

// Every text of the listing lies whole inside the window and above the pause's buttons, on a
// chart whose Sun (8 Libra) has a phrase whose later lines fill their room.
TEST_F(DegreeTexts, EveryLineFitsTheWindow) {
  MakeRadix(2451819.0, 51.5, 0);  // 1 October 2000 12h UT, Greenwich
  textBoxModeFlag = false;
  menuCommand = 38;
  cancelFlag = false;
  // The window as the program shows it: its menu bar takes 22 pixels of its height, and the
  // pause's buttons stand 82 pixels above the foot of the drawing area.
  const int keptWidth = controls.win.Width(), keptHeight = controls.win.Height();
  const auto placeButtons = [] {
    ReadClientGeometry();
    controls.cmdPasa.Move(controls.cmdPasa.Left(), screenHeight - 82, controls.cmdPasa.Width(),
                          controls.cmdPasa.Height());
  };
  controls.win.Move(0, 0, keptWidth, keptHeight - 22);
  placeButtons();
  Recording rec;
  DegreeSymbols();
  std::size_t laterLines = 0, longest = 0;
  // The pause's buttons stand at the foot of every page: no line of the listing below their top.
  const int buttonsTop = controls.cmdPasa.Top();
  ASSERT_GT(buttonsTop, screenHeight / 2);
  for (const auto& c : rec.Of(Op::Text)) {
    platform::SetSurfaceFont(c.font, c.fontSize);
    EXPECT_LE(c.x1 + platform::TextWidth(c.text), screenWidth) << c.x1 << " [" << c.text << "]";
    EXPECT_GE(c.x1, 0) << c.text;
    EXPECT_LE(c.y1 + platform::TextHeight(), buttonsTop) << c.y1 << " [" << c.text << "]";
    if (c.x1 == 3 * charWidth) {
      ++laterLines;
      longest = std::max(longest, c.text.size());
    }
  }
  // Later lines were drawn, the longest within two characters of the edge.
  EXPECT_GT(laterLines, 0u);
  EXPECT_GE(longest, 75u);
  controls.win.Move(0, 0, keptWidth, keptHeight);
  placeButtons();
}

// --- Planetary weighting

class Weighting : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartProgram(); }
  // A hand-built chart: the planets at the given longitudes, equal houses from an Ascendant at
  // 0 Aries (Midheaven 0 Capricorn), no declination, no distance percentage, all direct, the
  // Sun's apparent longitude its own, the node and the Part of Fortune out of the way.
  void SetUp() override {
    chartConstants(kDisplayOffset) = 0;
    bodyCount = 10;
    computedBodies.ClearAll();
    for (int b = 1; b <= kLastBody; ++b)
      for (int c = 1; c <= 12; ++c) positionTable(b, c) = 0;
    for (int b = 1; b <= 10; ++b) computedBodies.Set(b);
    for (int b = kNodeBody; b <= kMidheavenBody; ++b) computedBodies.Set(b);
    for (int b = 1; b <= kLastBody; ++b) motionCodeTable(b) = 3;
    for (int k = 1; k <= 7; ++k) dignityWords(k, 2).clear();
    cuspTable(kCuspI) = 0;
    for (int h = 1; h <= 12; ++h) cuspOffsets(h) = 30 * (h - 1);
    cuspOffsets(13) = 360;
    positionTable(kAscendantBody, kApparentLongitude) = 0;
    positionTable(kMidheavenBody, kApparentLongitude) = 270;
    positionTable(kNodeBody, kApparentLongitude) = 333.3;
    cuspTable(kFortunaSlot) = 222.2;
  }
  void Place(const std::vector<double>& longitudes) {
    for (std::size_t i = 0; i < longitudes.size(); ++i)
      positionTable(static_cast<int>(i) + 1, kApparentLongitude) = longitudes[i];
    apparentSunLongitude = positionTable(kSun, kApparentLongitude);
  }
  static void Rulerships() {
    ClearWeights();
    RulershipScores(0);
    traditional = Summary();
    RulershipScores(1);
    modern = Summary();
  }
  // The summary lines of a pass, emptied as the listing empties them.
  static std::map<int, std::string> Summary() {
    std::map<int, std::string> out;
    for (int k = 1; k <= 7; ++k) {
      out[k] = dignityWords(k, 2);
      dignityWords(k, 2).clear();
    }
    return out;
  }
  static std::map<int, std::string> traditional, modern;
};
std::map<int, std::string> Weighting::traditional, Weighting::modern;

// Degrees of a sign: sign 1..12, degree within it.
double At(int sign, double degree) { return 30.0 * (sign - 1) + degree; }

TEST_F(Weighting, DomicileInEachPassExaltationInTheModernOne) {
  // Each planet in its own traditional domicile; Uranus, Neptune and Pluto with Mercury, the Moon
  // and the Sun, so that no more than three chains of dispositors end at one planet; Venus, Mars,
  // Jupiter and Saturn stand alone in their signs.
  Place(
      {At(4, 10), At(5, 10), At(3, 10), At(2, 10), At(1, 10), At(9, 10), At(10, 10), At(3, 20), At(4, 20), At(5, 20)});
  Rulerships();
  for (int b : {1, 2, 3}) {
    EXPECT_EQ(listLines(b), " dom dom") << bodyNames(b);
    EXPECT_EQ(bodyWeights(b), 200) << bodyNames(b);
  }
  // Alone in their own domicile: "singletone" in both summaries, 100 points from the modern pass.
  for (int b : {4, 5, 6, 7}) {
    EXPECT_EQ(listLines(b), " dom dom singletone") << bodyNames(b);
    EXPECT_EQ(bodyWeights(b), 300) << bodyNames(b);
  }
  EXPECT_EQ(traditional[7], "Venus Mars Jupiter Saturn ");
  EXPECT_EQ(modern[7], "Venus Mars Jupiter Saturn ");
  EXPECT_EQ(traditional[1], "Moon Sun Mercury Venus Mars Jupiter Saturn ");
  // The Sun exalted in Aries: 100 only from the modern pass.
  SetUp();
  Place({At(4, 10), At(1, 5), At(3, 10), At(2, 10), At(1, 10), At(9, 10), At(10, 10), At(3, 20), At(4, 20), At(5, 20)});
  Rulerships();
  EXPECT_EQ(listLines(2), " exa");
  EXPECT_EQ(bodyWeights(kSun), 100);
  EXPECT_EQ(traditional[3], "Sun ");
  EXPECT_EQ(modern[3], "Sun ");
}

TEST_F(Weighting, MutualReceptionInModernDomicilesOnly) {
  // Saturn in Aquarius (its traditional domicile, Uranus's modern one) and Uranus in Capricorn.
  Place(
      {At(4, 10), At(5, 10), At(3, 10), At(2, 10), At(1, 10), At(9, 10), At(11, 10), At(10, 10), At(4, 20), At(5, 20)});
  Rulerships();
  EXPECT_EQ(traditional[5], "");
  EXPECT_EQ(modern[5], "Sat-Ura ");
  EXPECT_NE(listLines(7).find(" MuUra"), std::string::npos);
  EXPECT_NE(listLines(8).find(" MuSat"), std::string::npos);
  EXPECT_EQ(listLines(8), " MuSat");
  EXPECT_EQ(bodyWeights(kUranus), 60);
  // Venus in Aries and Mars in Taurus receive each other in both systems: both summaries, and
  // 60 points each from the modern pass only.
  SetUp();
  Place(
      {At(4, 10), At(5, 10), At(3, 10), At(1, 20), At(2, 20), At(9, 10), At(10, 10), At(3, 20), At(4, 20), At(5, 20)});
  Rulerships();
  EXPECT_EQ(traditional[5], "Ven-Mar ");
  EXPECT_EQ(modern[5], "Ven-Mar ");
  EXPECT_EQ(listLines(4), " MuMar");
  EXPECT_EQ(listLines(5), " MuVen");
}

TEST_F(Weighting, FourChainsOrMoreGiveTwentyPointsPerChainInEachPass) {
  // Jupiter in Sagittarius with the Moon, the Sun, Mercury and Venus; Neptune in Pisces joins
  // them under traditional rulership only.
  Place({At(9, 1), At(9, 2), At(9, 3), At(9, 4), At(1, 10), At(9, 10), At(10, 10), At(11, 10), At(12, 10), At(8, 10)});
  Rulerships();
  EXPECT_EQ(traditional[6], "Jupiter (60%)  ");
  EXPECT_EQ(modern[6], "Jupiter (50%)  ");
  EXPECT_EQ(listLines(6), " dom disp dom disp");
  EXPECT_EQ(bodyWeights(kJupiter), 100 + 120 + 100 + 100);
}

TEST_F(Weighting, HemisphereCountsTheTenPlanetsOnly) {
  // One planet (Mars) in the houses X..III, the others in IV..IX.
  Place({At(4, 5), At(5, 5), At(6, 5), At(7, 5), At(1, 10), At(8, 5), At(9, 5), At(4, 15), At(5, 15), At(6, 15)});
  // A centaur the chart computed stands beside Mars: the planets' house sets do not hold it, so
  // that Mars is still alone (counting every body, as the plain rule did, Mars would not be).
  bodyCount = 96;
  computedBodies.Set(11);
  positionTable(kFirstMinorBody, kApparentLongitude) = At(1, 20);
  ClearWeights();
  WeightCriteria();
  ChartShapeScores();
  EXPECT_NE(listLines(5).find(" HEM"), std::string::npos) << listLines(5);
  for (int b = 1; b <= 10; ++b)
    if (b != 5) EXPECT_EQ(listLines(b).find(" HEM"), std::string::npos) << bodyNames(b);
  for (int h = 1; h <= 12; ++h) EXPECT_EQ(rulershipTable(h, 10) & ~0x3FF, 0) << "house " << h;
}

TEST_F(Weighting, TenPlanetsWithin120DegreesGiveTheBorderingPlanetsWing) {
  // The Sun lowest, so that the empty arc is its own: no planet rises after it within 80 degrees.
  Place({At(2, 12), At(2, 0), At(2, 24), At(3, 6), At(3, 18), At(4, 0), At(4, 12), At(4, 24), At(5, 6), At(5, 18)});
  ClearWeights();
  WeightCriteria();
  for (int b = 1; b <= 10; ++b) listLines(b).clear();
  ChartShapeScores();
  // Descending: Pluto (138) down to the Sun (30); the empty arc from the Sun back to Pluto is 252.
  EXPECT_EQ(listLines(2), " wing");
  EXPECT_EQ(listLines(10), " wing");
  for (int b = 1; b <= 9; ++b)
    if (b != 2) EXPECT_EQ(listLines(b), "") << bodyNames(b);
}

// The labels of a body's reason text in alphabetical order, blank-separated.
std::string SortedLabels(int b) {
  std::vector<std::string> labels;
  std::stringstream in(listLines(b));
  for (std::string l; in >> l;) labels.push_back(l);
  std::sort(labels.begin(), labels.end());
  std::string out;
  for (const std::string& l : labels) out += (out.empty() ? "" : " ") + l;
  return out;
}

TEST_F(Weighting, TheShapeOfTheChartByTheEmptyArcs) {
  // Hand-built charts (Moon, Sun, Mercury .. Pluto) and the labels the rules of the empty arcs
  // give each planet, worked out by hand from the arcs between neighbours in longitude.
  const struct {
    const char* name;
    std::vector<double> longitudes;
    std::map<int, std::string> labels;  // the planets not named get none
  } cases[] = {
      // Jupiter alone at 180, 116 degrees past Pluto and 180 before the Moon: "hand"; the arc
      // behind it makes Jupiter "lead" and Pluto "rec", the one before it the Moon "lead" and
      // Jupiter "rec"; the Sun 8 degrees past the Moon gives it "orie".
      {"isolated",
       {0, 8, 16, 24, 32, 180, 40, 48, 56, 64},
       {{1, "lead orie"}, {6, "hand lead rec"}, {10, "rec"}}},
      // Saturn a degree past Jupiter, 143 empty degrees back to Pluto: Jupiter "lead", Pluto
      // "rec", and Saturn, less than 2 degrees before the leader, "l/wing"; the 160 degrees from
      // the Moon on to Saturn make the Moon "lead" and Saturn "rec".
      {"leader and wing",
       {0, 8, 16, 24, 32, 199, 200, 40, 48, 56},
       {{1, "lead orie"}, {6, "lead"}, {7, "l/wing rec"}, {10, "rec"}}},
      // Exactly 100 degrees from Jupiter back to Pluto: no leader; 196 from the Moon on to
      // Jupiter: both "wing"; Jupiter has more than 80 on both sides.
      {"exactly 100",
       {0, 8, 16, 24, 32, 164, 40, 48, 56, 64},
       {{1, "orie wing"}, {6, "hand wing"}}},
      // The Sun 90 degrees past the Moon and 90 before Mercury: "hand" and no "orie"; the Moon
      // between arcs of 90 and 152 "hand" too, and "lead" with Pluto "rec".
      {"Sun alone",
       {0, 90, 180, 184, 188, 192, 196, 200, 204, 208},
       {{1, "hand lead"}, {2, "hand"}, {10, "rec"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Place(c.longitudes);
    ClearWeights();
    ChartShapeScores();
    for (int b = 1; b <= 10; ++b) {
      const auto it = c.labels.find(b);
      const std::string expected = it == c.labels.end() ? "" : it->second;
      EXPECT_EQ(SortedLabels(b), expected) << bodyNames(b);
      // The points of the labels: wing, lead, rec and l/wing 100, hand 200, orie 90.
      int points = 0;
      std::stringstream in(expected);
      for (std::string l; in >> l;) points += l == "hand" ? 200 : l == "orie" ? 90 : 100;
      EXPECT_EQ(bodyWeights(b), points) << bodyNames(b);
    }
  }
}

TEST_F(Weighting, CriteriaOfTheTable) {
  Place(
      {At(7, 2), At(1, 10.3), At(1, 11.1), At(5, 10), At(10, 3), At(8, 0), At(12, 2), At(9, 29), At(3, 17), At(6, 7)});
  motionCodeTable(kVenus) = 2;  // Venus stationary, turning retrograde
  positionTable(kSun, kDeclination) = 4;
  positionTable(kMercury, kDeclination) = -4.5;  // Mercury parallel to the Sun
  positionTable(kMercury, kDistancePercent) = 37.4;
  cuspTable(kFortunaSlot) = At(3, 16);  // the Part of Fortune beside Neptune
  ClearWeights();
  WeightCriteria();
  const std::string deg = Chr(248);
  auto has = [](int b, const std::string& label) {
    return (listLines(b) + " ").find(" " + label + " ") != std::string::npos;
  };
  EXPECT_TRUE(has(4, "stat"));
  EXPECT_TRUE(has(5, "ang") && has(5, "10th") && has(5, "5" + deg + "MC") && has(5, "24" + deg + "MC"));
  EXPECT_TRUE(has(2, "ang") && has(2, "1st") && has(2, "15" + deg + "Asc") && has(2, "sgAsc"));
  EXPECT_TRUE(has(1, "5" + deg + "Des")) << listLines(1);  // the Moon 190 degrees from the Ascendant
  EXPECT_TRUE(has(3, "pSun") && has(3, "hardS") && has(3, "1" + deg + "S")) << listLines(3);
  EXPECT_TRUE(has(9, "Fort"));
  EXPECT_TRUE(has(2, "+"));                       // the Sun's share of Mercury's aspect
  EXPECT_FALSE(has(2, "caz") || has(2, "pSun"));  // no Sun criterion for the Sun itself
  // The distance percentage and the declination weigh without a label: 37 + 9 for Mercury.
  int labelled = 0;
  std::stringstream labels(listLines(3));
  const std::map<std::string, int> points = {{"ang", 60},
                                             {"1st", 60},
                                             {"15" + deg + "Asc", 90},
                                             {"sgAsc", 50},
                                             {"hardS", 200},
                                             {"1" + deg + "S", 100},
                                             {"pSun", 90},
                                             {"2.5", 100},
                                             {"caz", 100},
                                             {"5" + deg + "Asc", 60},
                                             {"hardM", 200},
                                             {"triM", 200}};
  for (std::string l; labels >> l;) {
    ASSERT_TRUE(points.count(l)) << l;
    labelled += points.at(l);
  }
  EXPECT_EQ(bodyWeights(kMercury), labelled + 37 + 9);
}

TEST_F(Weighting, TheBoundsOfTheCriteria) {
  // Each planet just inside or just outside a bound of the table: Jupiter 172 degrees from the
  // Ascendant (no "5°Des", which starts past 175) and Saturn 176 (it has it); Mars 0.7 degree
  // from the Moon's declination ("pMoon" below 1); Venus 90 degrees from the node (its fourth
  // harmonic on the node's: "Node"); Mercury 115 degrees from the Sun ("triS" from 114 to 126),
  // Neptune 113 (none).
  Place({At(12, 0), At(4, 10), At(8, 5), At(3, 3.3), At(9, 20), At(6, 22), At(6, 26), At(11, 0),
         At(8, 3), At(3, 20)});
  positionTable(kMoon, kDeclination) = 10;
  positionTable(kMars, kDeclination) = -10.7;
  ClearWeights();
  WeightCriteria();
  const std::string deg = Chr(248);
  auto has = [](int b, const std::string& label) {
    return (listLines(b) + " ").find(" " + label + " ") != std::string::npos;
  };
  EXPECT_FALSE(has(6, "5" + deg + "Des")) << listLines(6);
  EXPECT_TRUE(has(7, "5" + deg + "Des")) << listLines(7);
  EXPECT_TRUE(has(5, "pMoon")) << listLines(5);
  EXPECT_TRUE(has(4, "Node")) << listLines(4);
  EXPECT_TRUE(has(3, "triS")) << listLines(3);
  EXPECT_FALSE(has(9, "triS")) << listLines(9);
  // Mars alone in the third house, the others in IV..IX: the hemisphere of the six houses X..III
  // holds Mars only.
  SetUp();
  Place({At(4, 5), At(4, 15), At(5, 5), At(5, 15), At(3, 15), At(6, 5), At(7, 5), At(8, 5),
         At(9, 5), At(9, 15)});
  ClearWeights();
  WeightCriteria();
  ChartShapeScores();
  EXPECT_TRUE(has(5, "HEM")) << listLines(5);
  // Three chains of dispositors end at Jupiter in Sagittarius (its own, the Sun's and Mercury's
  // there), every other planet in a sign it rules in both passes or through one that does: no
  // "disp", which takes four or more.
  SetUp();
  Place({At(4, 10), At(9, 2), At(9, 4), At(2, 10), At(1, 10), At(9, 10), At(10, 10), At(11, 10),
         At(7, 20), At(8, 10)});
  Rulerships();
  EXPECT_EQ(traditional[6], "");
  EXPECT_EQ(modern[6], "");
  EXPECT_FALSE(has(6, "disp")) << listLines(6);
}

// --- Elements and qualities

class Elements : public Weighting {};

TEST_F(Elements, ElementCellsOfTheSigns) {
  const int quality[13] = {0, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1};
  const int element[13] = {0, 5, 6, 7, 4, 5, 6, 7, 4, 5, 6, 7, 4};
  for (int s = 1; s <= 12; ++s) {
    EXPECT_EQ(ElementCell(1, 4, s), quality[s]) << s;
    EXPECT_EQ(ElementCell(4, 3, s), element[s]) << s;
  }
}

TEST_F(Elements, ScoresOfHandBuiltCharts) {
  Array1<int, 9> cells;
  BodySet<106> leftOut;
  // Every body in fire signs, the Ascendant too.
  Place({At(1, 1), At(5, 2), At(9, 3), At(1, 4), At(5, 5), At(9, 6), At(1, 7), At(5, 8), At(9, 9), At(1, 10)});
  cuspTable(kAscendantSlot) = At(5, 12);
  ScoreElementsAndQualities(cells, leftOut);
  EXPECT_EQ(cells(5), 101);
  EXPECT_EQ(cells(4) + cells(6) + cells(7), 0);
  EXPECT_EQ(cells(8), 101);
  EXPECT_EQ(cells(9), 0);
  EXPECT_EQ(cells(1) + cells(2) + cells(3), 101);
  // A sidereal display offset moves every sign back: fire becomes water.
  chartConstants(kDisplayOffset) = -30;
  ScoreElementsAndQualities(cells, leftOut);
  EXPECT_EQ(cells(4), 101);
  EXPECT_EQ(cells(5), 0);
  chartConstants(kDisplayOffset) = 0;
  // Pluto beyond its data counts nothing.
  computedBodies.Clear(10);
  ScoreElementsAndQualities(cells, leftOut);
  EXPECT_EQ(cells(5), 94);
  EXPECT_TRUE(leftOut.Test(10));
}

TEST_F(Elements, BarsAndTheFlatMarker) {
  StartProgram();
  MakeRadix(kMadridJd, 40.4167, 3.7);
  textBoxModeFlag = false;
  menuCommand = 42;
  Array1<int, 9> cells;
  BodySet<106> leftOut;
  ScoreElementsAndQualities(cells, leftOut);
  Recording rec;
  ElementsAndQualities();
  const int rows = LinesPerPage();
  int boxes = 0, markers = 0;
  for (int k = 1; k <= 9; ++k) {
    const int c = 8 * k - 2;
    const auto value = rec.Texts(std::to_string(cells(k)) + "%");
    ASSERT_FALSE(value.empty()) << k;
    const auto word = rec.Texts(qualityElementWords(k));
    ASSERT_FALSE(word.empty()) << k;
    EXPECT_EQ(word.back().x1, (c - 1) * charWidth);
    EXPECT_EQ(word.back().y1, (rows - 1) * lineHeight);
    if (cells(k) == 0) {
      ++markers;
      EXPECT_FALSE(rec.Texts(std::string(4, static_cast<char>(220))).empty());
    }
  }
  for (const auto& b : rec.Of(Op::Box)) {
    EXPECT_EQ(b.mode, 4);
    EXPECT_EQ(b.colour, 0x40FFFF);
    EXPECT_EQ(b.y2, (rows - 1) * lineHeight - 4);  // every bar stands on the base line
    ++boxes;
  }
  EXPECT_EQ(boxes + markers, 9);
  EXPECT_GT(boxes, 0);
}

}  // namespace
}  // namespace tavix::graphics_test
