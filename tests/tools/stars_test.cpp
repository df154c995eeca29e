// The star catalogue tool on small made-up records: reading the fixed-format source, the
// designations, the choice of stars, the packed positions as the loader unpacks them, and the
// record items.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tools/stars/star_catalogue.h"
#include "tools/support/tool_support.h"

namespace {

using namespace tavix::stars;
using tavix::tools::ParseNumberItem;

// A record of the source's layout with the given fields at their 1-based byte positions.
struct Record {
  std::string line = std::string(197, ' ');
  Record& At(std::size_t position, const std::string& text) {
    line.replace(position - 1, text.size(), text);
    return *this;
  }
};

// HR, name field (bytes 5..14), J2000 position (bytes 76..90), V (103..107), proper motions,
// parallax and radial velocity (149..170).
Record Star(int hr, const std::string& name, const std::string& position, const std::string& v) {
  char number[8];
  std::snprintf(number, sizeof number, "%4d", hr);
  Record r;
  r.At(1, number).At(5, name).At(76, position).At(103, v);
  return r;
}

BrightStar Parsed(const Record& r) {
  BrightStar s;
  bool positioned = false;
  std::string error;
  EXPECT_TRUE(ParseBrightStar(r.line, s, positioned, error)) << error;
  EXPECT_TRUE(positioned);
  return s;
}

TEST(ToolsStars, ReadsTheFieldsInTheSourceUnits) {
  Record r = Star(9084, "   The Oct", "000135.7-770357", " 4.78");
  r.At(149, "-0.063-0.177").At(162, "+.017+024");
  const BrightStar s = Parsed(r);
  EXPECT_EQ(s.hr, 9084);
  EXPECT_EQ(s.bayer, "The");
  EXPECT_EQ(s.constellation, "Oct");
  EXPECT_EQ(s.raTenths, 357);
  EXPECT_TRUE(s.south);
  EXPECT_EQ(s.decDegrees, 77);
  EXPECT_EQ(s.magnitude, 478);
  EXPECT_EQ(s.pmRa, -63);  // arcseconds per year in the source, mas here
  EXPECT_EQ(s.pmDec, -177);
  EXPECT_EQ(s.parallax, 17);
  EXPECT_EQ(s.radialVelocity, 24);
  // A magnitude with one decimal and blank motions.
  const BrightStar t = Parsed(Star(2, " 30    Psc", "000157.6-060051", " 4.4 "));
  EXPECT_EQ(t.magnitude, 440);
  EXPECT_EQ(t.flamsteed, "30");
  EXPECT_EQ(t.pmRa, 0);
  EXPECT_EQ(t.parallax, 0);
}

TEST(ToolsStars, EntriesWithoutPositionAndMalformedFields) {
  BrightStar s;
  bool positioned = true;
  std::string error;
  Record nova;
  nova.At(1, "  92").At(5, " NOVA 1572");
  EXPECT_TRUE(ParseBrightStar(nova.line, s, positioned, error));
  EXPECT_FALSE(positioned);
  // The short line of the source: bytes past its end are blanks.
  EXPECT_TRUE(ParseBrightStar("  95", s, positioned, error));
  EXPECT_FALSE(positioned);

  const std::vector<Record> bad = {
      Star(1, "   Alp And", "000823.3+290526", " 2.0x"),                    // magnitude
      Star(1, "   Alp And", "006023.3+290526", " 2.06"),                    // minutes of time
      Star(1, "   Alp And", "000823.3*290526", " 2.06"),                    // sign
      Star(1, "   Foo And", "000823.3+290526", " 2.06"),                    // Bayer letter
      Star(1, "   Alp And", "000823.3+290526", " 2.06").At(149, "+0.1x4"),  // motion
  };
  for (const Record& r : bad) {
    error.clear();
    EXPECT_FALSE(ParseBrightStar(r.line, s, positioned, error)) << r.line.substr(0, 110);
    EXPECT_FALSE(error.empty());
  }
}

TEST(ToolsStars, Designations) {
  struct Case {
    const char* name;
    const char* designation;
  };
  const Case cases[] = {
      {" 21Alp And", "alfAnd"},  {"   Mu  Cen", "mu Cen"}, {"   Xi 2Sgr", "ksi2Sgr"},
      {"   Alp1Cen", "alf1Cen"}, {"  2    Cet", "2 Cet"},  {"110    Her", "110 Her"},
      {"   Ome Cap", "omeCap"},  {"          ", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Designation(Parsed(Star(1, c.name, "000823.3+290526", " 2.06"))), c.designation)
        << c.name;
}

// The name of the catalogue: six characters of designation whatever the letter or number, the
// proper name from character 8, the component last when it fits.
TEST(ToolsStars, CatalogueNames) {
  struct Case {
    const char* name;
    const char* proper;
    const char* code;
    const char* catalogue;
  };
  const Case cases[] = {
      {" 21Alp And", "Alpheratz", "alfAnd", "alfAnd Alpheratz"},
      {"   Mu  Cen", "", "mu Cen", "mu Cen"},
      {"   Xi 2Sgr", "", "ksiSgr", "ksiSgr 2"},
      {"   Alp1Cen", "Rigil Kentaurus", "alfCen", "alfCen Rigil Kentauru"},
      {"   Alp2Cen", "Toliman", "alfCen", "alfCen Toliman 2"},
      {"   Gam2Ari", "Mesarthim", "gamAri", "gamAri Mesarthim 2"},
      {"  2    Cet", "", "2  Cet", "2  Cet"},
      {" 30    Psc", "", "30 Psc", "30 Psc"},
      {"110    Her", "", "110Her", "110Her"},
      {"          ", "", "", ""},
  };
  for (const Case& c : cases) {
    const BrightStar star = Parsed(Star(1, c.name, "000823.3+290526", " 2.06"));
    EXPECT_EQ(DesignationCode(star), c.code) << c.name;
    EXPECT_EQ(CatalogueName(star, c.proper), c.catalogue) << c.name;
  }
}

TEST(ToolsStars, ChoosesTheBrightestDesignationsOnce) {
  std::vector<BrightStar> all = {
      Parsed(Star(1, "   Alp Gem", "073435.9+315318", " 2.88")),  // fainter component
      Parsed(Star(2, "   Alp Gem", "073436.0+315318", " 1.98")),
      Parsed(Star(3, "          ", "010000.0+100000", " 0.50")),  // no designation
      Parsed(Star(4, " 30    Psc", "000157.6-060051", " 4.41")),
      Parsed(Star(5, "   The Oct", "000135.7-770357", " 4.41")),  // same V, smaller RA
      Parsed(Star(6, " 12    Psc", "230000.0+010000", " 4.41")),
      Parsed(Star(7, "   Bet Cas", "000910.7+590859", " 2.27")),
  };
  const std::vector<BrightStar> chosen = SelectStars(all, 4);
  std::vector<int> hr;
  for (const BrightStar& s : chosen) hr.push_back(s.hr);
  // Alp Gem once (the brighter), Bet Cas, then of the three 4.41 stars the two of smaller right
  // ascension; all in ascending right ascension.
  EXPECT_EQ(hr, (std::vector<int>{5, 4, 7, 2}));
}

TEST(ToolsStars, PackedValuesUnpackToTheCataloguePlace) {
  // The loader's rule on the record of theta Octantis.
  EXPECT_NEAR(PackedDmsToDegrees(0.01357), 1 / 60.0 + 35.7 / 3600, 1e-12);
  EXPECT_NEAR(PackedDmsToDegrees(-77.0357), -(77 + 3 / 60.0 + 57 / 3600.0), 1e-12);

  struct Case {
    const char* plain;
    double exact;
    bool nudged;
  };
  const Case cases[] = {
      {"0.01357", 1 / 60.0 + 35.7 / 3600, false},
      {"-77.0357", -(77 + 3 / 60.0 + 57 / 3600.0), false},
      // The nearest doubles of these lie below a whole minute by more than the loader's 1e-13:
      // written as they stand they would unpack 40" too far.
      {"35.0500", 35 + 5 / 60.0, true},
      {"-45.0500", -(45 + 5 / 60.0), true},
      {"67.1000", 67 + 10 / 60.0, true},
      {"-0.3012", -(30 / 60.0 + 12 / 3600.0), false},
  };
  for (const Case& c : cases) {
    std::string text;
    bool nudged = false;
    ASSERT_TRUE(PackedValueText(c.plain, c.exact, text, nudged)) << c.plain;
    EXPECT_EQ(nudged, c.nudged) << c.plain;
    double x;
    ASSERT_TRUE(ParseNumberItem(text, x)) << text;
    EXPECT_NEAR(PackedDmsToDegrees(x), c.exact, 1e-12) << c.plain << " written " << text;
  }
  // The fault itself: the plain value unpacks to 35 04' 100".
  EXPECT_NEAR(PackedDmsToDegrees(35.05) - (35 + 5 / 60.0), 40 / 3600.0, 1e-9);
  double x;
  EXPECT_FALSE(ParseNumberItem("35.05x", x));
  EXPECT_FALSE(ParseNumberItem("", x));
  EXPECT_FALSE(ParseNumberItem("1E", x));
  EXPECT_TRUE(ParseNumberItem("-0.8045039999382D+01", x));
  EXPECT_DOUBLE_EQ(x, -8.045039999382);
}

TEST(ToolsStars, RecordItems) {
  Record r = Star(9084, "   The Oct", "000135.7-770357", " 4.78");
  r.At(149, "-0.063-0.177").At(162, "+.017+024");
  const std::vector<std::string> items = ItemLines(MakeStarItems(Parsed(r), ""));
  ASSERT_EQ(items.size(), static_cast<std::size_t>(itemsPerStar));
  // -0.063"/yr / cos(-77.066 deg) = -281.5 mas/yr of right ascension.
  EXPECT_EQ(items, (std::vector<std::string>{"0.01357", "-77.0357", "-281", "-177", "17", "24",
                                             "47", "theOct"}));

  // Magnitudes truncate toward zero; a long name is cut to 21 characters, without a trailing
  // blank; the declination keeps its sign below one degree.
  Record sirius = Star(2491, "  9Alp CMa", "064508.9-164258", "-1.46");
  sirius.At(149, "-0.553-1.205").At(162, "+.375-008");
  const StarItems s = MakeStarItems(Parsed(sirius), "Sirius");
  EXPECT_EQ(s.magnitude, -14);
  EXPECT_EQ(s.name, "alfCMa Sirius");
  EXPECT_EQ(s.pmRa, -577);  // -553 / cos(-16.716 deg) = -577.4
  const StarItems cut = MakeStarItems(Parsed(Star(1, "   Mu  UMa", "102219.7+413000", " 3.05")),
                                      "Tania Australis Long");
  EXPECT_EQ(cut.name, "mu UMa Tania Australi");
  const StarItems blank = MakeStarItems(Parsed(Star(1, "   Alp1Cen", "143940.0-005000", " 0.0 ")), "Rigil Kentaur xyz");
  EXPECT_EQ(blank.name, "alfCen Rigil Kentaur");
  EXPECT_EQ(blank.declination, "-0.5000");
}

// A line of the IAU list: columns counted in characters, names at 1 and 19, designation at 37.
std::string NameLine(const std::string& ascii, const std::string& diacritics,
                     const std::string& designation, const std::string& rest) {
  auto padded = [](const std::string& s, std::size_t width) {
    std::size_t characters = 0;
    for (unsigned char c : s) characters += (c & 0xC0) != 0x80;
    return s + std::string(width > characters ? width - characters : 0, ' ');
  };
  return padded(ascii, 18) + padded(diacritics, 18) + padded(designation, 13) + rest;
}

TEST(ToolsStars, StarNames) {
  const std::string header =
      "#Name/ASCII       Name/Diacritics   Designation  ID    ID    Con #    WDS_J       mag  bnd"
      "  HIP     HD  RA(J2000)  Dec(J2000) Date       Notes";
  const std::vector<std::string> lines = {
      "# comment",
      header,
      NameLine(
          "Sirius", "Sirius", "HR 2491",
          "alf   \xce\xb1     CMa A    06451-1643 -1.45  V  32349  48915 101.287155 -16.716116 "
          "2016-06-30 "),
      NameLine("Acamar", "Acam\xc3\xa9r", "HR 897",
               "tet01 \xce\xb8\xc2\xb9    Eri A    02583-4018  2.88  V  13847  18622  44.565311 "
               "-40.304672 2016-07-20 *"),
      NameLine("Chason", "Chaso\xc5\x88", "HR 9999",
               "_     _     Lyn _    _          11.95  G      _      _ 116.716506  39.094572 "
               "2019-12-17"),
      NameLine("Absolutno", "Absolutno", "XO-5",
               "_     _     Lyn _    _          11.95  G      _      _ 116.716506  39.094572 "
               "2019-12-17"),
      "",
  };
  std::map<int, StarName> names;
  std::string error;
  ASSERT_TRUE(ParseStarNames(lines, names, error)) << error;
  ASSERT_EQ(names.size(), 3u);  // the name keyed by another designation is not used
  EXPECT_EQ(names[2491].name, "Sirius");
  EXPECT_DOUBLE_EQ(names[2491].raDegrees, 101.287155);
  EXPECT_DOUBLE_EQ(names[2491].decDegrees, -16.716116);
  EXPECT_DOUBLE_EQ(names[897].decDegrees, -40.304672);
  EXPECT_EQ(names[897].name, "Acam\xe9r");  // Windows-1252 has the accent
  EXPECT_EQ(names[9999].name, "Chason");    // it has no n with caron: the ASCII form

  std::vector<std::string> shifted = lines;
  shifted[1] = "#Name/ASCII      Name/Diacritics   Designation";
  EXPECT_FALSE(ParseStarNames(shifted, names, error));
  std::vector<std::string> twice = lines;
  twice.push_back(lines[2]);
  EXPECT_FALSE(ParseStarNames(twice, names, error));
  std::vector<std::string> noPosition = lines;
  noPosition.push_back(NameLine("Foo", "Foo", "HR 1", "alf   a     CMa A    2016-06-30"));
  EXPECT_FALSE(ParseStarNames(noPosition, names, error));
}

}  // namespace
