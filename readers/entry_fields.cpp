/*
 * Reads typed fields by column position. FieldDigit yields one weighted digit, and the date, time
 * and place readers add these up, so a blank or stray character counts as zero instead of failing.
 * Only the range tests on the sums refuse an entry, and outputs are set after they pass.
 */
#include "readers/entry_fields.h"

#include <cmath>

#include "common/codepage.h"

namespace tavix {

int FieldDigit(std::string_view text, int weight, int column) {
  if (column < 1 || column > static_cast<int>(text.size())) return 0;
  const char c = text[static_cast<std::size_t>(column - 1)];
  if (c < '0' || c > '9') return 0;
  return (c - '0') * weight;
}

int DaysInMonth(int month, int year, bool julian) {
  static const int days[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month != 2) return days[month];
  // C++ remainders keep the sign of the dividend: -4713 % 4 is -1, which the added 4 turns into 3.
  const int m4 = ((year % 4) + 4) % 4;
  const bool leap = julian ? m4 == 0 : (m4 == 0 && (year % 100 != 0 || year % 400 == 0));
  return leap ? 29 : 28;
}

bool ReadDateField(std::string_view text, bool bce, bool oldStyle, int& day, int& month, int& year) {
  const int d = FieldDigit(text, 10, 1) + FieldDigit(text, 1, 2);
  const int m = FieldDigit(text, 10, 4) + FieldDigit(text, 1, 5);
  const int y = FieldDigit(text, 1000, 7) + FieldDigit(text, 100, 8) + FieldDigit(text, 10, 9) + FieldDigit(text, 1, 10);
  // 1 BC becomes 0 and 4713 BC becomes -4712, the numbering DaysInMonth needs; the caller still
  // gets the year as typed.
  const int astronomicalYear = bce ? 1 - y : y;
  const bool julian = oldStyle || astronomicalYear < 1582;
  // A day beyond the month's length in the calendar that applies is refused (29 02 1900 too).
  if (m < 1 || m > 12 || y > (bce ? 4713 : 8000) || d > DaysInMonth(m, astronomicalYear, julian)) return false;
  day = d;
  month = m;
  year = y;
  return true;
}

bool ReadTimeField(std::string_view text, double& hours) {
  // Minutes and seconds have no limit of their own: "10 75 00" gives 11.25 h.
  const double h = FieldDigit(text, 10, 1) + FieldDigit(text, 1, 2) +
                   (FieldDigit(text, 10, 4) + FieldDigit(text, 1, 5)) / 60.0 +
                   (FieldDigit(text, 10, 7) + FieldDigit(text, 1, 8)) / 3600.0;
  if (!(h >= 0 && h <= 36)) return false;
  hours = h;
  return true;
}

bool ReadPlaceField(std::string_view text, int degreeDigits, char negative, double limit, bool limitAllowed,
                    double& value) {
  double degrees = 0;
  for (int c = 1; c <= degreeDigits; ++c) degrees = degrees * 10 + FieldDigit(text, 1, c);
  // The first minutes column, just past the letter: with three degree digits the letter is column
  // 4 and "012e3000" reads as 12.5.
  const int m = degreeDigits + 2;
  double v = degrees + (FieldDigit(text, 10, m) + FieldDigit(text, 1, m + 1)) / 60.0 +
             (FieldDigit(text, 10, m + 2) + FieldDigit(text, 1, m + 3)) / 3600.0;
  const std::size_t letter = static_cast<std::size_t>(degreeDigits);
  if (letter < text.size()) {
    const char c = text[letter];
    // `negative` must be passed in lower case, since the upper-case form is computed from it.
    if (c == negative || c == negative - 'a' + 'A') v = -v;
  }
  if (!(std::fabs(v) < limit || (limitAllowed && std::fabs(v) == limit))) return false;
  value = v;
  return true;
}

int FirstUnstorableCharacter(std::string_view utf8) {
  int position = 0;
  for (char32_t u : DecodeUtf8(utf8)) {
    ++position;
    // A result of 0 means no counterpart in the code page, so a real NUL character has to be
    // exempted first.
    if (u != 0 && UnicodeToCp1252(u) == 0) return position;
  }
  return 0;
}

}  // namespace tavix
