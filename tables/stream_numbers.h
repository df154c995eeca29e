// The number at the start of an item of the built-in data stream: as its reader takes it, and as
// the stream compiler stores it beside each item so that a reader of numbers parses nothing.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace tavix {

// The number at the start of an item: blanks, an optional sign, digits with an optional decimal
// point, an optional exponent introduced by E or D. No number gives 0.
template <typename T>
inline T StreamItemNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // The mantissa is taken in place; only an exponent is copied, with E for D. Its digits are
  // also gathered as a whole number, for the short way below.
  const std::size_t mantissa = i;
  std::uint64_t whole = 0;
  int digitCount = 0, fractionDigits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    if (digitCount < 19) whole = whole * 10 + static_cast<unsigned>(s[i] - '0');
    ++digitCount;
    ++i;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      if (digitCount < 19) whole = whole * 10 + static_cast<unsigned>(s[i] - '0');
      ++digitCount;
      ++fractionDigits;
      ++i;
    }
  }
  if (digitCount == 0) return T(0);
  std::string_view number = s.substr(mantissa, i - mantissa);
  std::string text;
  bool smallExponent = false;
  int exponent = 0;
  bool exponentShort = true;  // no exponent, or one of at most three digits
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const std::size_t exponentDigitsStart = j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      if (j - exponentDigitsStart < 3) exponent = exponent * 10 + (s[j] - '0');
      ++j;
    }
    if (j > exponentDigitsStart) {
      text.assign(number);
      text += 'e';
      text.append(s.substr(i + 1, j - i - 1));
      number = text;
      smallExponent = s[i + 1] == '-';
      exponentShort = j - exponentDigitsStart <= 3;
      if (smallExponent) exponent = -exponent;
    }
  }
  if constexpr (std::is_same_v<T, double>) {
    // The short way: at most 15 digits make an exact double, and so does a power of ten up to
    // 10^22; one division or product of the two is then correctly rounded, as from_chars is.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const int power = exponent - fractionDigits;
    if (digitCount <= 15 && exponentShort && power >= -22 && power <= 22) {
      const double m = static_cast<double>(whole);
      const double value = power < 0 ? m / kPowers[-power] : m * kPowers[power];
      return negative ? -value : value;
    }
  }
  T value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range)
    value = smallExponent ? T(0) : std::numeric_limits<T>::infinity();
  else if (result.ec != std::errc())
    value = 0;
  return negative ? -value : value;
}

}  // namespace tavix
