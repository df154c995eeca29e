/*
 * Checks the conversions between calendar dates and day numbers, the texts of angles, places,
 * zodiac positions, numbers and dates, and the body colours. The formatters read shared tables and
 * flags, so the fixture sets these afresh before each test, and a test may change them for its own
 * use. Results come back through reference parameters, return values or shared variables such as
 * dayNumber, utHours, signNumber and workString2, which the next call may overwrite. Besides
 * literal expectations, two wide sweeps compare the formatters with reference versions kept here,
 * which build the same text from a decimal number.
 */
#include "output/formatting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/state.h"
#include "output/state.h"
#include "tables/tables.h"

namespace tavix {
namespace {

class Formatting : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tables are indexed from 1, so an empty entry fills place 0 and sign 1 is Aries.
    const char* abbrevs[] = {"", "Ari", "Tau", "Gem", "Can", "Leo", "Vir", "Lib", "Sco", "Sag", "Cap", "Aqu", "Pis"};
    const char* months[] = {"", "January", "February", "March", "April", "May", "June", "July", "August",
                            "September", "October", "November", "December"};
    for (int s = 1; s <= 12; ++s) {
      signAbbrevs(s) = abbrevs[s];
      // Sign 2 gets character 146, the one the tests expect in the compact text of a place in
      // Taurus.
      signGlyphs(s) = Chr(144 + s);
      monthNames(s) = months[s];
    }
    // With every constant at zero the display offset is zero too, so 45.5 reads as 15,30 Tau
    // unless a test sets an offset.
    chartConstants.Fill(0.0);
    degreeSign = Chr(248);
    gregorianFlag = true;
  }
  // The same character as degreeSign, for building the expected texts.
  const std::string deg = Chr(248);
};

// The flag is the setting for both directions of the conversion, not the calendar of the date:
// with it set, dates before 15 October 1582 are still Julian, as the year 333 shows. Years count
// through 0, so -4712 is the year in which the Julian Day begins, at noon of 1 January; its 0h is
// therefore -0.5.
struct DateCase {
  int day, month, year;
  bool gregorian;
  double julianDay;  // of 0h of the date
};

// Published Julian Days (Meeus, Astronomical Algorithms, chapter 7, and the calendar reform).
const DateCase kDates[] = {
    {1, 1, 2000, true, 2451544.5},   {4, 10, 1957, true, 2436115.5},  {27, 1, 333, true, 1842712.5},
    {15, 10, 1582, true, 2299160.5}, {4, 10, 1582, true, 2299159.5},  {1, 1, -1, false, 1720692.5},
    {1, 1, 1, true, 1721423.5},      {1, 1, -4712, false, -0.5}, {29, 2, 2000, true, 2451603.5},
    {31, 12, 1899, true, 2415019.5}, {1, 3, -100, true, 1684592.5}, {10, 4, 837, true, 2026871.5},
};

TEST_F(Formatting, DatesConvertToPublishedJulianDaysAndBack) {
  for (const DateCase& c : kDates) {
    gregorianFlag = c.gregorian;
    DateToDayNumber(c.day, c.month, c.year);
    // A day number is the Julian Day less 1721089: 0h of 1 January 2000 is 730455.5, and adding
    // the constant gives 2451544.5.
    EXPECT_DOUBLE_EQ(dayNumber + 1721089, c.julianDay) << c.day << "." << c.month << "." << c.year;
    std::uint8_t d, m;
    std::int32_t y;
    // Day, month and year go to the arguments here, but the hours are still left in utHours. The
    // form with one argument, used in the next test, leaves the date in dateDay, dateMonth and
    // dateYear.
    DayNumberToDate(dayNumber, d, m, y);
    EXPECT_EQ(d, c.day);
    EXPECT_EQ(m, c.month);
    EXPECT_EQ(y, c.year);
    EXPECT_DOUBLE_EQ(utHours, 0.0);
  }
}

TEST_F(Formatting, CalendarReformEdges) {
  DateToDayNumber(1, 1, 2000);
  EXPECT_DOUBLE_EQ(dayNumber, 730455.5);
  // Half a day past the 730455.5 of 0h, hence 12 hours on the same date.
  DayNumberToDate(730456.0);
  EXPECT_EQ(dateDay, 1);
  EXPECT_EQ(dateMonth, 1);
  EXPECT_EQ(dateYear, 2000);
  EXPECT_DOUBLE_EQ(utHours, 12.0);

  // 4 October 1582 lasts from 2299159.5 up to 2299160.5, where 15 October begins at once: the days
  // 5 to 14 have no day number of their own.
  struct { double jd; int day; double hours; } edges[] = {
      {2299159.5, 4, 0}, {2299160.0, 4, 12}, {2299160.5, 15, 0}};
  for (auto e : edges) {
    DayNumberToDate(e.jd - 1721089);
    EXPECT_EQ(dateDay, e.day) << e.jd;
    EXPECT_EQ(dateMonth, 10);
    EXPECT_EQ(dateYear, 1582);
    EXPECT_DOUBLE_EQ(utHours, e.hours);
  }
  // Every day of 1582 before the reform converts back to itself with the Gregorian flag set.
  for (int day = 1; day <= 4; ++day) {
    DateToDayNumber(day, 10, 1582);
    DayNumberToDate(dayNumber);
    EXPECT_EQ(dateDay, day);
    EXPECT_EQ(dateMonth, 10);
  }
  // Without the flag both conversions are Julian at every date.
  gregorianFlag = false;
  DateToDayNumber(1, 1, 2000);
  // The Julian date falls 13 days after the Gregorian one of the same name: 2451557.5 against
  // 2451544.5.
  EXPECT_DOUBLE_EQ(dayNumber + 1721089, 2451557.5);
  DayNumberToDate(dayNumber);
  EXPECT_EQ(dateDay, 1);
  EXPECT_EQ(dateYear, 2000);
}

// DegToDM rewrites its argument in place as D.MM, the minutes standing in the decimals; its second
// argument is the number of decimals of the minutes.
TEST_F(Formatting, DegreesAndMinutes) {
  // 59.9994 minutes round to 60, which has to become a full degree, 30.00, and not 29.60.
  double x = 29.99999;
  DegToDM(x, 0);
  EXPECT_DOUBLE_EQ(x, 30.0);
  x = -12.5;
  DegToDM(x, 0);
  EXPECT_DOUBLE_EQ(x, -12.30);
  // 0.76 of a degree is 45.6 minutes, so the digits after the point become 456.
  x = 123.76;
  DegToDM(x, 1);
  EXPECT_NEAR(x, 123.456, 1e-12);

  std::string t;
  FormatAngleDM(360, 123.75, 0, 0, t);
  EXPECT_EQ(t, " 123" + deg + "45'");
  // Minutes below 10 keep their leading zero.
  FormatAngleDM(360, 5 + 7.0 / 60, 0, 0, t);
  EXPECT_EQ(t, "   5" + deg + "07'");
  // In degrees the tenth follows the minute sign; in hours, below, it follows a point and the
  // closing m is left out.
  FormatAngleDM(360, 123.76, 1, 0, t);
  EXPECT_EQ(t, " 123" + deg + "45'6");
  FormatAngleDM(24, 12.76, 1, 0, t);
  EXPECT_EQ(t, "  12h45.6");
  FormatAngleDM(24, 12.75, 0, 0, t);
  EXPECT_EQ(t, "  12h45m");
}

// Positive longitudes are west and negative ones east, so 3.7 gives 3w42 (0.7 of 60 minutes is
// 42). Zero counts as positive and reads n or w. Degrees are padded to two columns for a latitude
// and three for a longitude.
TEST_F(Formatting, Places) {
  struct { double x; bool latitude; const char* text; } cases[] = {
      {40 + 25.0 / 60, true, "40n25"},   {-(5.5), true, " 5s30"},   {3.7, false, "  3w42"},
      {-(122 + 25.0 / 60), false, "122e25"}, {0, false, "  0w00"}, {0, true, " 0n00"},
  };
  for (auto c : cases) {
    std::string t;
    if (c.latitude)
      FormatLatitude(c.x, 0, t);
    else
      FormatLongitude(c.x, 0, t);
    EXPECT_EQ(t, c.text) << c.x;
  }
}

// The first argument chooses degrees (360) or hours (24). The second chooses the style: 1 writes
// unit signs, 0 colons, and -1 unit signs without the leading blank.
TEST_F(Formatting, Sexagesimal) {
  std::string t;
  FormatSexagesimal(360, 1, 15.5, 0, t);
  EXPECT_EQ(t, " 15" + deg + "30'00\"");
  FormatSexagesimal(24, 1, 9 + 5.0 / 60 + 30.0 / 3600, 0, t);
  EXPECT_EQ(t, " 9h05m30s");
  FormatSexagesimal(24, -1, 9 + 5.0 / 60 + 30.0 / 3600, 0, t);
  EXPECT_EQ(t, "9h05m30s");
  FormatSexagesimal(360, 0, 15.5, 0, t);
  EXPECT_EQ(t, " 15:30:00");
  FormatSexagesimal(24, 0, 15.5, 0, t);
  EXPECT_EQ(t, "15:30:00");
  FormatSexagesimal(360, 1, -(123 + 45.0 / 60), 0, t);
  EXPECT_EQ(t, "-123" + deg + "45'00\"");
  FormatSexagesimal(360, 1, -(12 + 45.0 / 60), 0, t);
  EXPECT_EQ(t, "-12" + deg + "45'00\"");
  // 59.9999 seconds carry into the minutes and the minutes into the degrees.
  FormatSexagesimal(360, 1, 10 + 59.0 / 60 + 59.9999 / 3600, 0, t);
  EXPECT_EQ(t, " 11" + deg + "00'00\"");
  FormatSexagesimalTenths(360, 15 + 30.0 / 60 + 5.3 / 3600, 0, t);
  EXPECT_EQ(t, " 15" + deg + "30'05\"3");
  FormatSexagesimalTenths(24, 9 + 5.0 / 60 + 30.0 / 3600, 0, t);
  EXPECT_EQ(t, " 9h05m30s0");
  // The tenths formatter takes off whole circles, 375.5 becoming 15.5, whereas FormatSexagesimal
  // writes 360 as 360.
  FormatSexagesimalTenths(360, 375.5, 0, t);
  EXPECT_EQ(t, " 15" + deg + "30'00\"0");
}

// FormatSexagesimal's text from Fixed's decimal text of D.MMSS, put together from its parts.
std::string SexagesimalByDecimalText(int mode, int style, double x) {
  double D, M, S;
  // The parts are joined into one number, 15.5 becoming 15.3000. Fixed carries at 100 and not at
  // 60, so seconds that round up to 60 must already have been carried by the split.
  SplitSexagesimal(x, 1.0, D, M, S);
  const std::string t = Fixed(Sign(x) * (D + M / 100.0 + S / 10000.0), 8, 4);
  const std::size_t point = t.find('.');
  const std::string whole = t.substr(0, point);
  // The added zeros keep both substr calls below within the text when it has no decimal point;
  // substr throws if its start lies past the end.
  const std::string fraction = (point == std::string::npos ? "" : t.substr(point + 1)) + "00000000";
  // Drops leading blanks down to the width but never a digit or a sign: "  9" at width 2 becomes "
  // 9", while "-151" at width 3 stays whole.
  const auto atLeast = [](std::string s, std::size_t width) {
    while (s.size() > width && s[0] == ' ') s.erase(0, 1);
    return s;
  };
  const std::string mm = fraction.substr(0, 2), ss = fraction.substr(2, 2);
  if (style == 0) {
    const std::string s = atLeast(whole, 3) + ":" + mm + ":" + ss;
    // A text of hours has one column less than one of degrees: " 15:30:00" loses its blank, and
    // "-15:30:00" keeps all nine characters.
    return mode == 24 ? atLeast(s, 8) : s;
  }
  if (mode == 360) return atLeast(whole, 3) + degreeSign + mm + "'" + ss + "\"";
  const std::string s = atLeast(whole, 2) + "h" + mm + "m" + ss + "s";
  return style == -1 ? Trim(s) : s;
}

// FormatAngleDM's text of whole minutes from Fixed's decimal text of DegToDM's D.MM.
std::string AngleMinutesByDecimalText(int mode, double x) {
  // x is a copy, so the caller's value survives the conversion in place.
  DegToDM(x, 0);
  std::string t = Fixed(x, 7, 2);
  // Seven columns with two decimals put the point at index 4, as in " 123.45", and the unit sign
  // takes its place.
  t.replace(4, 1, mode == 24 ? "h" : degreeSign);
  return t + (mode == 24 ? "m" : "'");
}

// The sexagesimal texts are written from the whole degrees, minutes and seconds: they are those
// of the decimal text at every second and half second (the half minutes among them), just beside
// them, for either sign, and for values of every size up to where the decimal text takes over.
TEST_F(Formatting, SexagesimalTextsAsTheDecimalText) {
  std::vector<double> values;
  // Every second of the first two degrees, then steps of 331 seconds up to 400 degrees. As 331 has
  // no factor in common with 3600, the steps keep landing on different minutes and seconds.
  for (int second = 0; second <= 400 * 3600; second += second < 7200 ? 1 : 331)
    for (double edge : {0.0, 0.5})
      for (double eps : {0.0, 1e-9, -1e-9}) {
        // The offset of 1e-9 degrees is 3.6 millionths of a second, enough to fall on either side
        // of a half second where the rounding turns.
        const double x = (second + edge) / 3600.0 + eps;
        values.push_back(x);
        values.push_back(-x);
      }
  // A xorshift generator with a fixed start gives the same values on every run, so a failure can
  // be repeated. The start must not be zero, or the state would stay zero.
  std::uint64_t state = 88172645463325252ULL;
  for (int k = 0; k < 20000; ++k) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // The upper 53 bits divided by 2 to the 53rd give a number from 0 up to but not including 1,
    // without rounding.
    const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;
    // The power runs from 0 to 11, so the values reach from below one to about 5e10, with either
    // sign.
    values.push_back((unit - 0.5) * std::pow(10.0, k % 12));
  }
  // Values around 1e9, the first of them half a second short of it, and then those that are not
  // finite, for which both sides must still give the same text.
  for (double x :
       {-0.0, -1e-300, 1e9 - 1.0 / 7200, 1e9, -1e9 - 0.5, 1e15, std::nan(""), HUGE_VAL, -HUGE_VAL})
    values.push_back(x);
  const int forms[][2] = {{360, 0}, {360, 1}, {24, 0}, {24, 1}, {24, -1}};
  std::string t;
  for (const auto& form : forms)
    for (double x : values) {
      FormatSexagesimal(form[0], form[1], x, 0, t);
      // ASSERT stops at the first difference, which the message identifies by form and value;
      // EXPECT could report thousands.
      ASSERT_EQ(t, SexagesimalByDecimalText(form[0], form[1], x))
          << form[0] << " " << form[1] << " " << x;
    }
  for (int mode : {360, 24})
    for (double x : values) {
      FormatAngleDM(mode, x, 0, 0, t);
      ASSERT_EQ(t, AngleMinutesByDecimalText(mode, x)) << mode << " " << x;
    }
}

// Negative values of one, two and three digits keep every character of the sign and the digits.
TEST_F(Formatting, NegativeValuesOfEveryWidth) {
  const std::string deg = degreeSign;
  struct Case {
    int mode, style;
    double x;
    std::string expected;
  };
  // The sign counts towards the padded width, three columns for degrees and two for hours: -5.5
  // gives " -5" or "-5", and -151 simply takes a fourth column.
  const Case cases[] = {
      {360, 0, -(151 + 12.0 / 60), "-151:12:00"},
      {360, 0, -(15 + 15.0 / 60), "-15:15:00"},
      {360, 0, -5.5, " -5:30:00"},
      {360, 0, 151 + 12.0 / 60, "151:12:00"},
      {360, 0, -360, "-360:00:00"},
      {360, 1, -(151 + 12.0 / 60), "-151" + deg + "12'00\""},
      {360, 1, -(15 + 15.0 / 60), "-15" + deg + "15'00\""},
      {360, 1, -5.5, " -5" + deg + "30'00\""},
      {360, 1, 360, "360" + deg + "00'00\""},
      {24, 0, -(15 + 30.0 / 60), "-15:30:00"},
      {24, 0, -5.5, "-5:30:00"},
      {24, 1, -(15 + 30.0 / 60), "-15h30m00s"},
      {24, 1, -5.5, "-5h30m00s"},
      {24, -1, -(123 + 30.0 / 60), "-123h30m00s"},
  };
  std::string t;
  for (const Case& c : cases) {
    FormatSexagesimal(c.mode, c.style, c.x, 0, t);
    EXPECT_EQ(t, c.expected) << c.mode << " " << c.style << " " << c.x;
  }
  // A negative value keeps its sign here too: -5.5 is not turned into 354.5.
  const struct {
    int modulus;
    double x;
    std::string expected;
  } tenths[] = {
      {360, -(151 + 12.0 / 60 + 3.4 / 3600), "-151" + deg + "12'03\"4"},
      {360, -(15 + 15.0 / 60), "-15" + deg + "15'00\"0"},
      {360, -5.5, " -5" + deg + "30'00\"0"},
      {24, -(15 + 30.0 / 60), "-15h30m00s0"},
      {24, -5.5, "-5h30m00s0"},
  };
  for (const auto& c : tenths) {
    FormatSexagesimalTenths(c.modulus, c.x, 0, t);
    EXPECT_EQ(t, c.expected) << c.modulus << " " << c.x;
  }
  // The angle formatters fit their widths for any value of a circle.
  FormatAngleDM(360, -(151 + 12.0 / 60), 0, 0, t);
  EXPECT_EQ(t, "-151" + deg + "12'");
  FormatAngleDM(360, -(151 + 12.5 / 60), 1, 0, t);
  EXPECT_EQ(t, "-151" + deg + "12'5");
  // East is told by the letter alone, so the minus sign takes no room and the text keeps its six
  // columns.
  FormatLongitude(-(151 + 12.0 / 60), 0, t);
  EXPECT_EQ(t, "151e12");
}

TEST_F(Formatting, ZodiacTextsGiveSignDegreesAndMinutesCarryingIntoTheNextSign) {
  std::int32_t sign = 0;
  std::string lng, compact;
  // 45.5 lies 15.5 degrees into the second sign, which gives 15,30 Tau. The first argument is the
  // number of decimals of the minutes.
  FormatZodiac(0, 45.5, 0, sign, lng, compact);
  EXPECT_EQ(sign, 2);
  EXPECT_EQ(lng, "15,30 Tau");
  EXPECT_EQ(compact, "15" + Chr(146) + "30");
  // With a decimal the compact text names the sign by two letters instead of the glyph.
  FormatZodiac(1, 285 + 30.5 / 60, 0, sign, lng, compact);
  EXPECT_EQ(sign, 10);
  EXPECT_EQ(lng, "15,30.5 Cap");
  EXPECT_EQ(compact, "15Cp30.5");
  // 29.9999 degrees into Taurus is 59.994 minutes past 29, which round to 60; the text must move
  // on to 0,00 of Gemini and the sign with it.
  FormatZodiac(0, 59.9999, 0, sign, lng, compact);
  EXPECT_EQ(sign, 3);
  EXPECT_EQ(lng, " 0,00 Gem");
  // The same carry out of the twelfth sign has to come back to the first.
  FormatZodiac(0, 359.99999, 0, sign, lng, compact);
  EXPECT_EQ(sign, 1);
  EXPECT_EQ(lng, " 0,00 Ari");
  // A longitude that is not a number must not index outside the signs.
  FormatZodiac(0, std::nan(""), 0, sign, lng, compact);
  EXPECT_EQ(sign, 1);
}

TEST_F(Formatting, ZodiacTextsAddTheDisplayOffset) {
  std::int32_t sign = 0;
  std::string lng, compact;
  // The offset is added before the sign is found: 45.5 + 30 is 75.5, 15.5 degrees into the third
  // sign.
  chartConstants(kDisplayOffset) = 30.0;
  FormatZodiac(0, 45.5, 0, sign, lng, compact);
  EXPECT_EQ(lng, "15,30 Gem");
  EXPECT_EQ(ZodiacTextsOf(45.5).longText, "15,30 Gem");
  chartConstants(kDisplayOffset) = 0.0;
}

TEST_F(Formatting, ZodiacDmsRoundsItsSecondsIntoTheNextSign) {
  std::string t;
  FormatZodiacDMS(45.5, t);
  EXPECT_EQ(t, " 15" + deg + "30'00\" Tau");
  // The sign is not among the arguments; FormatZodiacDMS leaves it in signNumber.
  EXPECT_EQ(signNumber, 2);
  // Seconds that round up to 30 degrees give 0 degrees of the next sign.
  FormatZodiacDMS(59.99985, t);
  EXPECT_EQ(t, "  0" + deg + "00'00\" Gem");
  EXPECT_EQ(signNumber, 3);
  FormatZodiacDMS(359.99985, t);
  EXPECT_EQ(t, "  0" + deg + "00'00\" Ari");
  EXPECT_EQ(signNumber, 1);
}

// The compact text with two letters of the sign ("Cp" for Capricorn): CompactZodiacText leaves it
// in workString2 and the sign in signNumber, as CompactZodiac does; ZodiacTextsOf gives
// FormatZodiac's texts and writes neither.
TEST_F(Formatting, CompactZodiacTextsNameTheSignByTwoLetters) {
  // CompactZodiac takes no arguments and works on what FormatZodiac has just left in the shared
  // variables, so the two calls belong together in this order.
  FormatZodiac(0, 285.5, 0, signNumber, workString, workString2);
  CompactZodiac();
  EXPECT_EQ(workString2, "15Cp30");
  FormatZodiac(0, 95.25, 0, signNumber, workString, workString2);
  CompactZodiac();
  EXPECT_EQ(workString2, " 5Ca15");
  EXPECT_EQ(CompactZodiacText(285.5), "15Cp30");
  EXPECT_EQ(workString2, "15Cp30");
  EXPECT_EQ(signNumber, 10);
  const ZodiacTexts z = ZodiacTextsOf(45.5);
  EXPECT_EQ(z.sign, 2);
  EXPECT_EQ(z.longText, "15,30 Tau");
  EXPECT_EQ(z.compact, "15" + Chr(146) + "30");
  // Still the text and sign of 285.5, although 45.5 was formatted in between.
  EXPECT_EQ(workString2, "15Cp30");
  EXPECT_EQ(signNumber, 10);
}

// The zodiac text with 0 decimals as DegToDM and Fixed write it: the minutes rounded on their
// decimal text.
void ZodiacByDecimalText(double longitude, std::int32_t& sign, std::string& lng,
                         std::string& compact) {
  double v = Norm360(longitude + chartConstants(kDisplayOffset));
  // Must come before the conversion to int, which is undefined for a value that is not finite.
  // Such a longitude reads as 0 of Aries.
  if (!std::isfinite(v)) v = 0;
  int s = static_cast<int>(std::trunc(v / 30.0)) + 1;
  double d = v - 30.0 * std::trunc(v / 30.0);
  DegToDM(d, 0);
  // After DegToDM d is D.MM, so it reaches 30 only when the minutes have rounded up to a full
  // sign.
  if (d >= 30.0) {
    d = 0;
    s += 1;
  }
  if (s > 12) s -= 12;
  const std::string c = Fixed(d, 5, 2);
  lng = c + " " + signAbbrevs(s);
  // In five columns with two decimals the point is at index 2, "15.30" becoming "15,30".
  lng[2] = ',';
  compact = Left(c, 2) + signGlyphs(s) + Right(c, 2);
  sign = s;
}

// Whole minutes are written by integer arithmetic: the texts are those of the decimal rounding
// at every minute, half minute and sign boundary, just below and above them, and anywhere.
TEST_F(Formatting, ZodiacTextsOfWholeMinutesAsTheDecimalRounding) {
  std::vector<double> longitudes;
  for (int minute = 0; minute <= 360 * 60; ++minute)
    for (double edge : {0.0, 0.5})
      for (double eps : {0.0, 1e-13, -1e-13, 1e-9, -1e-9, 3e-9, -3e-9})
        longitudes.push_back((minute + edge) / 60.0 + eps);
  std::uint64_t state = 88172645463325252ULL;
  for (int k = 0; k < 50000; ++k) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // Two circles to either side of zero, so that the reduction to one circle is tested as well.
    longitudes.push_back(static_cast<double>(state >> 11) / 9007199254740992.0 * 1440.0 - 720.0);
  }
  // Whole circles, zeros of either sign, a half minute at a size where doubles are coarser, and
  // values that are not finite.
  for (double x : {-0.0, -1e-300, 1e-300, 720.0, -360.0, 1e7 + 1.0 / 120, std::nan(""), HUGE_VAL})
    longitudes.push_back(x);
  // The second offset moves the values off the whole and half minutes, so the sum is rounded at
  // other places.
  for (double offset : {0.0, 23.853}) {
    chartConstants(kDisplayOffset) = offset;
    for (double x : longitudes) {
      std::int32_t sign = 0, expectedSign = 0;
      std::string lng, compact, expectedLong, expectedCompact;
      FormatZodiac(0, x, 0, sign, lng, compact);
      ZodiacByDecimalText(x, expectedSign, expectedLong, expectedCompact);
      ASSERT_EQ(lng, expectedLong) << x << " offset " << offset;
      ASSERT_EQ(compact, expectedCompact) << x << " offset " << offset;
      ASSERT_EQ(sign, expectedSign) << x << " offset " << offset;
    }
  }
  chartConstants(kDisplayOffset) = 0;
}

TEST_F(Formatting, NumbersAndDates) {
  std::string t;
  FormatFixed(3.14159, 3, 2, 0, t);
  EXPECT_EQ(t, "  3.14");
  // A half is rounded away from zero, giving -3 and not -2.
  FormatFixed(-2.5, 2, 0, 0, t);
  EXPECT_EQ(t, " -3");
  DateToDayNumber(5, 3, 1990);
  // With day, month and year at zero the date comes from the day number, and the 0.4 of a day does
  // not change it. The next call gives the date directly and must read the same.
  FormatDate(dayNumber + 0.4, 0, 0, 0, 0, t);
  EXPECT_EQ(t, " 5 Mar 1990");
  FormatDate(0, 5, 3, 1990, 0, t);
  EXPECT_EQ(t, " 5 Mar 1990");
  // 9.6 hours are 0.4 of a day, written after the day when the fifth argument is -1.
  utHours = 9.6;
  FormatDate(0, 5, 3, 1990, -1, t);
  EXPECT_EQ(t, " 5.4 Mar 1990");
  utHours = 23.0;  // rounds to 10 tenths: the last digit stays 9
  FormatDate(0, 5, 3, 1990, -1, t);
  EXPECT_EQ(t, " 5.9 Mar 1990");
}

TEST_F(Formatting, BodyColours) {
  // The pairs 10 and 11, 26 and 27, 45 and 46, 78 and 79, and 97 and 98 stand on either side of a
  // change of colour. Body 103 has a colour of its own between the white of 98 and 107, and 0 gets
  // the same grey as 97.
  struct { int body; std::int32_t colour; } cases[] = {
      {1, Rgb(255, 255, 64)},   {10, Rgb(255, 255, 64)},  {11, Rgb(200, 160, 144)}, {26, Rgb(200, 160, 144)},
      {27, Rgb(0, 200, 200)},   {45, Rgb(0, 200, 200)},   {46, Rgb(200, 160, 144)}, {50, Rgb(0, 200, 200)},
      {78, Rgb(0, 200, 200)},   {79, Rgb(200, 160, 144)}, {93, Rgb(160, 160, 255)}, {97, Rgb(220, 220, 220)},
      {98, Rgb(255, 255, 255)}, {107, Rgb(255, 255, 255)}, {103, Rgb(0, 160, 0)},   {0, Rgb(220, 220, 220)},
  };
  for (auto c : cases) EXPECT_EQ(BodyColour(c.body), c.colour) << c.body;
}

}  // namespace
}  // namespace tavix
