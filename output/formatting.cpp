#include "output/formatting.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/tables.h"

namespace tavix {

std::int32_t richTextColour = kLightGrey;

namespace {

void ReplaceChar(std::string& s, std::size_t position1, const std::string& with) {
  if (position1 >= 1 && position1 <= s.size()) s.replace(position1 - 1, 1, with);
}

void PrintIfColumn(const std::string& text, int column) {
  if (column != 0) PrintAt(text, column);
}

// A number written by Fixed: its part before the point (blanks and sign included) and its
// decimals.
struct FixedParts {
  std::string whole;
  std::string fraction;
};

FixedParts SplitFixed(const std::string& t) {
  const std::size_t point = t.find('.');
  if (point == std::string::npos) return {t, std::string(8, '0')};
  return {t.substr(0, point), t.substr(point + 1) + std::string(8, '0')};
}

// Where the last `width` characters of a right-aligned text begin, or more where the text needs
// them: only blanks are dropped, never a digit or the sign.
std::size_t AtLeastStart(const std::string& s, std::size_t width) {
  std::size_t start = 0;
  while (start < s.size() && s.size() - start > width && s[start] == ' ') ++start;
  return start;
}

std::string AtLeast(const std::string& s, std::size_t width) {
  return s.substr(AtLeastStart(s, width));
}

// Whole degrees and minutes of d (0 <= d < below, at most 1e9), the minutes rounded as DegToDM
// rounds them, by integer arithmetic: FALSE, with nothing decided, where the minutes lie within
// 1e-9 of a half, so that the decimal rounding of DegToDM decides there.
bool WholeDegreesMinutes(double d, double below, int& degrees, int& minutes) {
  if (!(d >= 0 && d < below)) return false;
  const double D = std::trunc(d);
  const double y = (d - D) * 60.0;
  const double whole = std::floor(y);
  const double fraction = y - whole;
  if (std::fabs(fraction - 0.5) < 1e-9) return false;
  int m = static_cast<int>(whole) + (fraction > 0.5 ? 1 : 0);
  int g = static_cast<int>(D);
  if (m >= 60) {
    m = 0;
    g += 1;
  }
  degrees = g;
  minutes = m;
  return true;
}

// The decimal digits of n written backwards before `end`, a minus sign before them where
// `minus`: where the text begins.
char* WholeBefore(char* end, unsigned n, bool minus) {
  do {
    *--end = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  if (minus) *--end = '-';
  return end;
}

// n (0..99) in two digits at `at`.
void TwoDigits(int n, char* at) {
  at[0] = static_cast<char>('0' + n / 10);
  at[1] = static_cast<char>('0' + n % 10);
}

}  // namespace

void SplitSexagesimal(double x, double secondsScale, double& D, double& M, double& S) {
  double a = std::fabs(x);
  D = std::trunc(a);
  M = std::trunc((a - D) * 60.0);
  S = ((a - D) * 60.0 - M) * 60.0;
  S = std::round(S * secondsScale) / secondsScale;
  if (S >= 60.0) {
    S = 0;
    M += 1;
  }
  if (M >= 60.0) {
    M = 0;
    D += 1;
  }
}

void DegToDM(double& x, int decimals) {
  double a = std::fabs(x);
  double D = std::trunc(a);
  double M = RoundDecimals((a - D) * 60.0, decimals);
  if (M >= 60.0) {
    M = 0;
    D += 1;
  }
  x = Sign(x) * (std::fmod(D, 360.0) + M / 100.0);
}

void FormatAngleDM(int mode, double x, int decimals, int column, std::string& text) {
  const bool hours = mode == 24;
  int degrees, minutes;
  if (decimals == 0 && WholeDegreesMinutes(std::fabs(x), 1e9, degrees, minutes)) {
    degrees %= 360;
    if (!(x < 0 && degrees + minutes == 0)) {
      // Fixed(D.MM, 7, 2) of DegToDM's D.MM, written from the integers: below 1e9 degrees the
      // decimal text of D.MM reads those digits. The point becomes the unit's sign.
      char buffer[20];
      char* end = buffer + sizeof buffer;
      end[-1] = hours ? 'm' : '\'';
      TwoDigits(minutes, end - 3);
      end[-4] = '.';
      const char* start = WholeBefore(end - 4, static_cast<unsigned>(degrees), x < 0);
      const std::size_t length = static_cast<std::size_t>(end - start);
      // The number's 7 characters before the unit's letter or mark.
      text.assign(length < 8 ? 8 - length : 0, ' ');
      text.append(start, length);
      ReplaceChar(text, 5, hours ? "h" : degreeSign);
      PrintIfColumn(text, column);
      return;
    }
  }
  DegToDM(x, decimals);
  std::string s;
  if (decimals == 0) {
    s = Fixed(x, 7, 2);
    ReplaceChar(s, 5, hours ? "h" : degreeSign);
    s += hours ? "m" : "'";
  } else {
    s = Fixed(x, 8, 3);
    s += s.back();
    ReplaceChar(s, 8, hours ? "." : "'");
    ReplaceChar(s, 5, hours ? "h" : degreeSign);
  }
  text = s;
  PrintIfColumn(text, column);
}

// Degrees and minutes of a place in `width` characters, the point replaced by the letter of the
// hemisphere (`negative` for negative values).
void FormatPlace(double x, int width, const char* negative, const char* positive, int column, std::string& text) {
  DegToDM(x, 0);
  std::string s = Fixed(std::fabs(x), width, 2);
  ReplaceChar(s, static_cast<std::size_t>(width - 2), x < 0 ? negative : positive);
  text = s;
  PrintIfColumn(text, column);
}

void FormatLatitude(double x, int column, std::string& text) { FormatPlace(x, 5, "s", "n", column, text); }

void FormatLongitude(double x, int column, std::string& text) { FormatPlace(x, 6, "e", "w", column, text); }

namespace {

// Fixed(Sign(x) (D + M / 100 + S / 10000), 8, 4) for the whole numbers of SplitSexagesimal, in
// its parts: the sign and degrees right-aligned in three characters, then MMSS. Below 1e9
// degrees the decimal text of that sum is D.MMSS exactly, so the parts are written from the
// integers; the sign goes where the sum is not zero.
void SexagesimalParts(double x, double D, double M, double S, std::string& whole, char digits[4]) {
  if (!(D < 1e9)) {
    const FixedParts t = SplitFixed(Fixed(Sign(x) * (D + M / 100.0 + S / 10000.0), 8, 4));
    whole = t.whole;
    std::memcpy(digits, t.fraction.data(), 4);
    return;
  }
  char buffer[12];
  char* end = buffer + sizeof buffer;
  const char* start = WholeBefore(end, static_cast<unsigned>(D), x < 0 && D + M + S > 0);
  const std::size_t length = static_cast<std::size_t>(end - start);
  whole.assign(length < 3 ? 3 - length : 0, ' ');
  whole.append(start, length);
  TwoDigits(static_cast<int>(M), digits);
  TwoDigits(static_cast<int>(S), digits + 2);
}

}  // namespace

void FormatSexagesimal(int mode, int style, double x, int column, std::string& text) {
  double D, M, S;
  SplitSexagesimal(x, 1.0, D, M, S);
  std::string whole;
  char digits[4];
  SexagesimalParts(x, D, M, S, whole, digits);
  // Written in place: the text keeps its storage. The separators after the degrees (or hours),
  // the minutes and the seconds are those of the style and the unit.
  const bool colons = style == 0, degrees = mode == 360;
  text.assign(whole, AtLeastStart(whole, colons || degrees ? 3 : 2));
  text.append(colons ? ":" : degrees ? std::string_view(degreeSign) : "h");
  text.append(digits, 2);
  text.append(colons ? ":" : degrees ? "'" : "m");
  text.append(digits + 2, 2);
  if (colons) {
    if (mode == 24) text = AtLeast(text, 8);
  } else {
    text.append(degrees ? "\"" : "s");
    if (!degrees && style == -1) text = Trim(text);
  }
  PrintIfColumn(text, column);
}

void FormatSexagesimalTenths(int modulus, double x, int column, std::string& text) {
  double D, M, S;
  SplitSexagesimal(x, 10.0, D, M, S);
  const FixedParts t =
      SplitFixed(Fixed(Sign(x) * (std::fmod(D, static_cast<double>(modulus)) + M / 100.0 + S / 10000.0), 9, 5));
  const std::string minutes = t.fraction.substr(0, 2), seconds = t.fraction.substr(2, 2),
                    tenth = t.fraction.substr(4, 1);
  std::string s;
  if (modulus == 360) {
    s = AtLeast(t.whole, 3) + degreeSign + minutes + "'" + seconds + "\"" + tenth;
  } else {
    s = AtLeast(t.whole, 2) + "h" + minutes + "m" + seconds + "s" + tenth;
  }
  text = s;
  PrintIfColumn(text, column);
}

void FormatZodiac(int decimals, double longitude, int column, std::int32_t& sign, std::string& longText,
                  std::string& compactText) {
  double v = Norm360(longitude + chartConstants(kDisplayOffset));
  if (!std::isfinite(v)) v = 0;  // a longitude that is not a number has no sign: shown as 0 Aries
  int s = static_cast<int>(std::trunc(v / 30.0)) + 1;
  double d = v - 30.0 * std::trunc(v / 30.0);
  int degrees = 0, minutes = 0;
  // Whole minutes by integer arithmetic where that gives the decimal rounding's result.
  const bool whole = decimals == 0 && WholeDegreesMinutes(d, 30, degrees, minutes);
  if (!whole) DegToDM(d, decimals);
  if (whole ? degrees >= 30 : d >= 30.0) {
    d = 0;
    degrees = minutes = 0;
    s += 1;
  }
  if (s > 12) s -= 12;
  if (whole) {
    // The texts written in place, character by character: "dd,mm Sgn" and "dd" glyph "mm".
    const char d1 = degrees >= 10 ? static_cast<char>('0' + degrees / 10) : ' ',
               d2 = static_cast<char>('0' + degrees % 10),
               m1 = static_cast<char>('0' + minutes / 10),
               m2 = static_cast<char>('0' + minutes % 10);
    const std::string& abbreviation = signAbbrevs(s);
    const std::string& glyph = signGlyphs(s);
    longText.resize(6 + abbreviation.size());
    char* l = longText.data();
    l[0] = d1;
    l[1] = d2;
    l[2] = ',';
    l[3] = m1;
    l[4] = m2;
    l[5] = ' ';
    std::memcpy(l + 6, abbreviation.data(), abbreviation.size());
    compactText.resize(4 + glyph.size());
    char* c = compactText.data();
    c[0] = d1;
    c[1] = d2;
    std::memcpy(c + 2, glyph.data(), glyph.size());
    c[2 + glyph.size()] = m1;
    c[3 + glyph.size()] = m2;
    sign = s;
    PrintIfColumn(longText, column);
    return;
  }
  std::string compact;
  std::string lng;
  if (decimals == 0) {
    compact = Fixed(d, 5, 2);
    lng = compact + " " + signAbbrevs(s);
    compact = Left(compact, 2) + signGlyphs(s) + Right(compact, 2);
  } else {
    compact = Fixed(d, 6, 3);
    compact += compact.back();
    ReplaceChar(compact, 6, ".");
    lng = compact + " " + signAbbrevs(s);
    compact = Left(compact, 2) + Left(signAbbrevs(s), 2) + Mid(compact, 4, 2) + Right(compact, 2);
    if (s == 10) ReplaceChar(compact, 4, "p");
  }
  ReplaceChar(lng, 3, ",");
  sign = s;
  longText = lng;
  compactText = compact;
  PrintIfColumn(longText, column);
}

void FormatZodiacDMS(double longitude, std::string& text) {
  double v = Norm360(longitude + 0.0001 + chartConstants(kDisplayOffset));
  if (!std::isfinite(v)) v = 0;
  int s = static_cast<int>(std::trunc(v / 30.0)) + 1;
  double d = v - 30.0 * std::trunc(v / 30.0);
  // Seconds that round up to 30 degrees carry into the next sign.
  double D, M, S;
  SplitSexagesimal(d, 1.0, D, M, S);
  if (D >= 30.0) {
    d = 0;
    s += 1;
    if (s > 12) s = 1;
  }
  signNumber = s;
  FormatSexagesimal(360, 1, d, 0, text);
  text.push_back(' ');
  text.append(signAbbrevs(signNumber));
}

void CompactZodiac() {
  std::string s = Left(workString2, 2) + Left(signAbbrevs(signNumber), 2) + Right(workString2, 2);
  if (signNumber == 10) ReplaceChar(s, 4, "p");
  workString2 = s;
}

std::string CalendarMark(double n) { return JulianCalendarDate(n) ? " OS" : ""; }

std::string CompactZodiacText(double longitude) {
  const ZodiacTexts z = ZodiacTextsOf(longitude);
  workString2 = z.compact;
  signNumber = z.sign;
  CompactZodiac();
  return workString2;
}

ZodiacTexts ZodiacTextsOf(double longitude, int decimals) {
  ZodiacTexts z;
  FormatZodiac(decimals, longitude, 0, z.sign, z.longText, z.compact);
  return z;
}

std::string CompactZodiacDMS(double longitude, std::int32_t& sign) {
  std::string t;
  FormatZodiacDMS(longitude, t);
  sign = signNumber;
  std::string letters = Left(signAbbrevs(sign), 2);
  if (sign == 10) letters = "Cp";
  return Left(t, 3) + letters + Mid(t, 5, 6);
}

void FormatFixed(double x, int integerDigits, int decimals, int column, std::string& text) {
  text = Fixed(x, integerDigits + decimals + 1, decimals);
  PrintIfColumn(text, column);
}

void FormatDate(double n, int day, int month, int year, int column, std::string& text) {
  if (n != 0) {
    DayNumberToDate(n);
    day = dateDay;
    month = dateMonth;
    year = dateYear;
  }
  std::string monthName = (month >= 1 && month <= 12) ? monthNames(month) : std::string();
  std::string s = IntText(day, 2) + " " + Left(monthName, 3) + " " + IntText(year, 4);
  if (column < 0) {
    int tenth = static_cast<int>(RoundWithin(utHours / 2.4, 0, 9));
    if (tenth > 9) tenth = 9;
    s = Left(s, 2) + "." + std::to_string(tenth) + Right(s, 9);
    text = s;
    PrintAt(text, 0);
    return;
  }
  text = s;
  if (column > 0) PrintAt(text, column);
}

std::int32_t BodyColour(int b) {
  if (b >= 1 && b <= 10) return Rgb(255, 255, 64);
  if ((b >= kFirstMinorBody && b <= 26) || (b >= 46 && b <= 49) || (b >= 79 && b <= kLastMinorBody))
    return Rgb(200, 160, 144);
  if ((b >= 27 && b <= 45) || (b >= 50 && b <= 78)) return Rgb(0, 200, 200);
  if (b >= kCeres && b <= kVesta) return Rgb(160, 160, 255);
  if ((b >= kNodeBody && b <= kMidheavenBody) || b == 107) return Rgb(255, 255, 255);
  if (b >= kFirstFurtherBody && b <= kLastBody) return Rgb(0, 160, 0);
  return Rgb(220, 220, 220);
}

void SetObjectColour(int body) {
  richTextColour = BodyColour(body);
  SetColour(richTextColour);
}

}  // namespace tavix
