// The deep-space catalogue tool: the fixed-column record written and read back, the names fitted
// to 18 characters, the descriptions and the reading of the sources' sexagesimal places.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/deepsky/deep_space.h"

namespace {

using namespace tavix::deepsky;

TEST(ToolsDeepsky, RecordColumnsAndRounding) {
  struct Case {
    double ra, dec;
    const char* columns;  // positions 20..32
    double raBack, decBack;
  };
  const Case cases[] = {
      {83.63321, 22.0145, "0833800 22N01", 83 + 38 / 60.0, 22 + 1 / 60.0},
      {359.99990, 10, "0000000 10N00", 0, 10},          // 359 59 59.6 rounds to 360 = 0
      {12.5, -0.004, "0123000 00N00", 12.5, 0},         // rounds to 0: no "S" for zero
      {12.5, -0.01, "0123000 00S01", 12.5, -1 / 60.0},  // -0 01: south below one degree
      {0.0001, -89.99999, "0000000 90S00", 0, -90},
      {266.40499, -28.93617, "2662418 28S56", 266 + 24 / 60.0 + 18 / 3600.0, -(28 + 56 / 60.0)},
      {10.0, 45.99999, "0100000 46N00", 10, 46},  // minutes carry into degrees
  };
  for (const Case& c : cases) {
    const std::string record = FormatRecord("Crab", c.ra, c.dec, "supernova remnant");
    EXPECT_EQ(record.substr(0, 19), "Crab               ");
    EXPECT_EQ(record.substr(19, 13), c.columns) << c.ra << " " << c.dec;
    EXPECT_EQ(record.substr(32), " supernova remnant");
    ParsedRecord back;
    std::string error;
    ASSERT_TRUE(ParseRecord(record, back, error)) << record << ": " << error;
    EXPECT_EQ(back.name, "Crab");
    EXPECT_NEAR(back.raDegrees, c.raBack, 1e-12) << record;
    EXPECT_NEAR(back.decDegrees, c.decBack, 1e-12) << record;
    EXPECT_EQ(back.description, "supernova remnant");
  }
}

TEST(ToolsDeepsky, RecordsThatDoNotKeepTheirColumns) {
  const std::string good = FormatRecord("SGR 1806-20", 272.16, -20.41, "soft gamma repeater");
  ParsedRecord r;
  std::string error;
  ASSERT_TRUE(ParseRecord(good, r, error)) << error;
  auto with = [&](std::size_t column, char c) {
    std::string s = good;
    s[column - 1] = c;
    return s;
  };
  const std::vector<std::string> bad = {
      with(30, 'X'),                                    // neither N nor S
      with(27, ','),                                    // separator not blank
      with(23, '6'),                                    // 60 minutes of arc
      with(20, '3').replace(20, 2, "61"),               // 361 degrees
      with(28, '9'),                                    // 90 and more degrees south
      with(25, 'a'),                                    // a letter among the digits
      FormatRecord("SGR 1806-20", 272.16, -20.41, ""),  // no description
      FormatRecord("SGR 1806-20", 272.16, -20.41, "bursts; flare"),  // the table's separator
      good + std::string(100 - good.size() + 1, 'x'),   // longer than 100
      " " + good.substr(1),                             // no name at column 1
  };
  for (const std::string& s : bad) {
    error.clear();
    EXPECT_FALSE(ParseRecord(s, r, error)) << s;
    EXPECT_FALSE(error.empty()) << s;
  }
}

TEST(ToolsDeepsky, NamesFitEighteenCharacters) {
  struct Case {
    const char* source;
    const char* name;
  };
  const Case cases[] = {
      {"CXOU J010043.1-721134", "CXOU J0100-7211"},
      {"Swift J061223.0+701243.9", "Swift J0612+7012"},
      {"SGR 1935+2154\xe2\x80\xa0", "SGR 1935+2154"},  // dagger: a candidate
      {"AX J1818.8-1559\xe2\x80\xa0{d}", "AX J1818.8-1559"},
      {"Galactic Centre (l=0 b=0)", "Galactic Centre"},
      {"Supergalactic North Pole", "Supergal. N. Pole"},
      {"Galactic Anticentre (l=180 b=0)", "Gal. Anticentre"},
      {"Swift J1822.3-1606", "Swift J1822.3-1606"},  // 18 characters stay
      {"A name far too long to be shortened", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CatalogueName(c.source), c.name) << c.source;

  const Case ngc[] = {{"NGC0224", "NGC 224"},       {"IC0443", "IC 443"},
                      {"ESO056-115", "ESO 56-115"}, {"IC2431 NED02", "IC 2431 NED02"},
                      {"PGC000143", "PGC 143"},     {"NGC0000", "NGC 0"}};
  for (const Case& c : ngc) EXPECT_EQ(OpenNgcName(c.source), c.name) << c.source;
}

TEST(ToolsDeepsky, DescriptionsTakeWholeParts) {
  const std::vector<std::string> parts = {"soft gamma repeater", "P 7.548 s", "",
                                          "W31 (giant HII complex)", "bursts"};
  EXPECT_EQ(Description(parts, 100),
            "soft gamma repeater, P 7.548 s, W31 (giant HII complex), bursts");
  // The part that no longer fits is left out whole; a shorter one after it still comes.
  EXPECT_EQ(Description(parts, 40), "soft gamma repeater, P 7.548 s, bursts");
  EXPECT_EQ(Description(parts, 10), "P 7.548 s");
  EXPECT_EQ(PeriodText(0.0893283, "s"), "P 0.08933 s");
  EXPECT_EQ(PeriodText(187.5, "d"), "P 187.5 d");
}

TEST(ToolsDeepsky, SexagesimalPlaces) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"01h00m43.14s", 1 + 0 / 60.0 + 43.14 / 3600},
      {" -72\xc2\xb0"
       "11\xe2\x80\xb2"
       "33.8\xe2\x80\xb3",
       -(72 + 11 / 60.0 + 33.8 / 3600)},
      {"47:46:33.4", 47 + 46 / 60.0 + 33.4 / 3600},  // no sign: north
      {"+08:10", 8 + 10 / 60.0},                     // no seconds
      {"-00 30 00.0", -0.5},                         // south below one degree
      {"18h00m59s", 18 + 59 / 3600.0},
      {"12 39 14.60", 12 + 39 / 60.0 + 14.6 / 3600},
  };
  for (const Case& c : cases) {
    double v = 99;
    ASSERT_TRUE(ParseSexagesimal(c.text, v)) << c.text;
    EXPECT_NEAR(v, c.value, 1e-12) << c.text;
  }
  double v;
  EXPECT_FALSE(ParseSexagesimal("", v));
  EXPECT_FALSE(ParseSexagesimal("12 60 00", v));
  EXPECT_FALSE(ParseSexagesimal("12 30 60", v));
  EXPECT_NEAR(SeparationArcmin(10, 20, 10, 21), 60, 1e-9);
  EXPECT_NEAR(SeparationArcmin(359.99, 0, 0.01, 0), 1.2, 1e-9);
}

}  // namespace
