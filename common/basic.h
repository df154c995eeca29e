// String and number helpers with the semantics the program's procedures are written in:
// 1-based positions, blanks-only trimming, the numeric reading that stops at the first character
// that cannot continue a number, and the number text with a leading blank for positive values.
// Strings are 8-bit (the program's code page, Windows-1252).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavix {

std::string Left(std::string_view s, long n);
std::string Right(std::string_view s, long n);
// Characters from 1-based position `start`, `length` of them (all the rest when negative).
std::string Mid(std::string_view s, long start, long length = -1);
// Replaces the characters from 1-based position `start` with `text`, never lengthening `s`.
void MidAssign(std::string& s, long start, std::string_view text);
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
std::string Space(long n);
std::string StringOf(long n, char c);
// 1-based position of `what` in `s` from `start`, 0 when absent.
long InStr(long start, std::string_view s, std::string_view what);
inline long InStr(std::string_view s, std::string_view what) { return InStr(1, s, what); }
std::string Chr(int code);
// Code of the first character (0..255), 0 for an empty text.
int Asc(std::string_view s);
inline unsigned char CharCode(char c) { return static_cast<unsigned char>(c); }

// Numeric value of the start of a text: leading blanks and tabs, an optional sign, digits with an
// optional decimal point, an optional exponent (E or D). Stops at the first character that cannot
// continue the number; no number gives 0.
double Val(std::string_view s);

// Number text as the program writes it: a leading blank for zero and positive values, "-" for
// negative ones, no leading zero before the decimal point, at most 15 significant digits
// (7 for single precision), and the exponent form "1E+16" for very large or small values.
std::string Str(double x);
std::string StrSingle(float x);

// Round to the nearest whole number, halves to even (the conversion to an integer type). Safe for
// any double: a value beyond the 32-bit range gives the nearest end of it, NaN gives 0.
std::int32_t RoundToInt(double x);
// The whole part of x (toward zero), or its nearest whole number (halves to even), held within
// lo..hi; NaN gives lo. Safe for any double: every conversion of a computed or read value into a
// table index, weekday, month or sign goes through one of these.
long long TruncWithin(double x, long long lo, long long hi);
long long RoundWithin(double x, long long lo, long long hi);
// True when the whole text, blanks at its ends aside, is one finite number as Val reads it;
// `value` is then its value.
bool WholeNumber(std::string_view s, double& value);
// x rounded to d decimals, halves away from zero.
double RoundDecimals(double x, int d);
// Drop the fraction (toward zero).
double Trunc(double x);

// fixed(x, w, d): x rounded to d decimals, written with exactly d decimals (and a point when
// d > 0), a leading "-" when negative, right-aligned in w characters. A value that needs more
// characters keeps them all.
std::string Fixed(double x, int w, int d);
// int(n, w): the whole number right-aligned in w characters.
std::string IntText(long n, int w);

// Pads with blanks on the right, or cuts, to exactly n characters.
std::string FitText(std::string_view s, long n);

// Splits a text at every occurrence of `sep`.
template <typename Out>
void SplitText(std::string_view s, char sep, Out out) {
  std::size_t start = 0;
  for (;;) {
    std::size_t p = s.find(sep, start);
    if (p == std::string_view::npos) {
      out(std::string(s.substr(start)));
      return;
    }
    out(std::string(s.substr(start, p - start)));
    start = p + 1;
  }
}

}  // namespace tavix
