/*
 * Checks the text, number, code-page and packed-angle helpers against fixed expected values. The
 * tests share no state and can run in any order. The Windows-1252 loop needs no table of results,
 * because it converts each byte to UTF-8 and back.
 */
#include <gtest/gtest.h>

#include "common/basic.h"
#include "common/codepage.h"
#include "common/sexagesimal.h"

namespace tavix {
namespace {

TEST(Basic, NumericValueOfTheStartOfAText) {
  // D serves as an exponent letter like E, and an exponent without digits is dropped, so "2.5E+x"
  // gives 2.5.
  struct { const char* text; double value; } cases[] = {
      {"1 ; a comment", 1},        {"  -1.5 hours", -1.5},     {"0.1352E9", 0.1352e9},
      {"-0.8045039999382D+01", -8.045039999382}, {"letters", 0}, {"", 0},
      {"07", 7},                   {"1e", 1},                   {"2.5E+x", 2.5},
      {".5", 0.5},                 {"+3", 3},                   {"-", 0},
  };
  for (auto c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
}

TEST(Basic, NumberTextAndFixedWidths) {
  // The leading blank holds the place of the sign; a minus takes it, and the zero before the point
  // goes.
  EXPECT_EQ(Str(24.1), " 24.1");
  EXPECT_EQ(Str(0), " 0");
  EXPECT_EQ(Str(-0.5), "-.5");
  EXPECT_EQ(Str(5), " 5");
  EXPECT_EQ(Str(1990), " 1990");
  EXPECT_EQ(Str(1e16), " 1E+16");
  EXPECT_EQ(Fixed(2.675, 6, 2), "  2.68");   // rounds on the decimal text, halves away from zero
  EXPECT_EQ(Fixed(-2.5, 3, 0), " -3");
  EXPECT_EQ(Fixed(-0.001, 6, 2), "  0.00");  // no "-0.00"
  EXPECT_EQ(Fixed(123456.7, 4, 1), "123456.7");  // a wider value keeps every character
  EXPECT_EQ(Fixed(9.9996, 7, 3), " 10.000");
  EXPECT_EQ(IntText(5, 3), "  5");
  // Halves go to the even neighbour here, while Fixed takes -2.5 to -3.
  EXPECT_EQ(RoundToInt(2.5), 2);
  EXPECT_EQ(RoundToInt(3.5), 4);
}

TEST(Basic, PositionsAndTrimming) {
  EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Mid("abc", 5), "");
  EXPECT_EQ(Left("abc", 5), "abc");
  EXPECT_EQ(Right("abc", 2), "bc");
  EXPECT_EQ(InStr("a;b;c", ";"), 2);
  // The search starts at position 3, but the result still counts from 1 at the start of the text.
  EXPECT_EQ(InStr(3, "a;b;c", ";"), 4);
  EXPECT_EQ(InStr("abc", "x"), 0);
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(UCase("placidus\xe9"), "PLACIDUS\xc9");
  std::string s = "abcde";
  MidAssign(s, 4, "XYZ");  // never lengthens the text
  EXPECT_EQ(s, "abcXY");
}

TEST(CodePages, OemDegreeSignAndRoundTrips) {
  EXPECT_EQ(Cp437ToUtf8("\xf8\xb3"), "\xc2\xb0\xe2\x94\x82");  // degree sign and vertical bar
  EXPECT_EQ(Cp1252ToUtf8("\xb0\x80"), "\xc2\xb0\xe2\x82\xac");  // degree sign and euro
  // The arrow's three bytes have no Windows-1252 code and become one question mark.
  EXPECT_EQ(Utf8ToCp1252("Jos\xc3\xa9 \xe2\x86\x92"), "Jos\xe9 ?");
  for (int c = 32; c < 256; ++c) {
    std::string one(1, static_cast<char>(c));
    // The code point decides, not the byte: 0x80 gives the euro, U+20AC, and is still checked.
    if (Cp1252ToUnicode(static_cast<unsigned char>(c)) >= 0x80 && Cp1252ToUnicode(static_cast<unsigned char>(c)) < 0xA0)
      continue;  // codes without a character in Windows-1252
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << c;
  }
}

TEST(Sexagesimal, PackedValues) {
  // The digits after the point are two of minutes, then seconds: 01 and 35.7.
  EXPECT_DOUBLE_EQ(PackedDmsToDegrees(0.01357), 1.0 / 60 + 35.7 / 3600);
  EXPECT_NEAR(PackedDmsToDegrees(-77.0357), -(77 + 3.0 / 60 + 57.0 / 3600), 1e-12);
  // 35.0500 is held as 35.04999...: 35 degrees 5 minutes, not 4 minutes and 100 seconds.
  EXPECT_NEAR(PackedDmsToDegrees(35.05), 35 + 5.0 / 60, 1e-12);
  // A missing digit counts as zero: .3 is 30 minutes, half a degree.
  EXPECT_NEAR(PackedDmsToDegrees(12.3), 12.5, 1e-12);
  EXPECT_EQ(PackedDmsToDegrees(0), 0);
}

}  // namespace
}  // namespace tavix
