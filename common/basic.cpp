/*
 * Supplies string functions with 1-based positions and the conversions between numbers and text.
 * Val reads the longest numeric prefix of a text, while WholeNumber first requires the entire text
 * to be a number and then leaves the conversion to Val. In the other direction NumberText limits
 * the significant digits and DecimalText fixes the number of decimals; RoundDecimals reads that
 * text back to round a value. The parsing and NumberText expect a C locale whose decimal point is
 * '.'.
 */
#include "common/basic.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tavix {

std::string Left(std::string_view s, long n) {
  if (n <= 0) return {};
  return std::string(s.substr(0, static_cast<std::size_t>(n)));
}

std::string Right(std::string_view s, long n) {
  if (n <= 0) return {};
  if (static_cast<std::size_t>(n) >= s.size()) return std::string(s);
  return std::string(s.substr(s.size() - static_cast<std::size_t>(n)));
}

// A start below 1 counts as 1 without shortening the length, and a negative length takes the rest
// of the string.
std::string Mid(std::string_view s, long start, long length) {
  if (start < 1) start = 1;
  if (static_cast<std::size_t>(start) > s.size()) return {};
  std::string_view rest = s.substr(static_cast<std::size_t>(start - 1));
  if (length < 0) return std::string(rest);
  return std::string(rest.substr(0, static_cast<std::size_t>(length)));
}

// Overwrites in place and never changes the length of s: "xyz" put at 4 into "abcde" gives
// "abcxy".
void MidAssign(std::string& s, long start, std::string_view text) {
  if (start < 1) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::size_t p = static_cast<std::size_t>(start - 1) + i;
    if (p >= s.size()) break;
    s[p] = text[i];
  }
}

std::string LTrim(std::string_view s) {
  std::size_t a = 0;
  while (a < s.size() && s[a] == ' ') ++a;
  return std::string(s.substr(a));
}

std::string RTrim(std::string_view s) {
  std::size_t b = s.size();
  while (b > 0 && s[b - 1] == ' ') --b;
  return std::string(s.substr(0, b));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

std::string UCase(std::string_view s) {
  std::string r(s);
  for (auto& c : r) {
    unsigned char u = CharCode(c);
    // Treats the text as Latin-1, where small letters lie 32 above their capitals; F7 is the
    // division sign and FF has no capital there, so both stay. Multi-byte text would be damaged.
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) c = static_cast<char>(u - 32);
  }
  return r;
}

std::string LCase(std::string_view s) {
  std::string r(s);
  for (auto& c : r) {
    unsigned char u = CharCode(c);
    // D7 is the multiplication sign and must not change.
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) c = static_cast<char>(u + 32);
  }
  return r;
}

std::string Space(long n) { return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string(); }

std::string StringOf(long n, char c) {
  return n > 0 ? std::string(static_cast<std::size_t>(n), c) : std::string();
}

long InStr(long start, std::string_view s, std::string_view what) {
  if (start < 1) start = 1;
  // A start just past the end is still searched, so an empty `what` is found there: InStr(1, "",
  // "") is 1.
  if (static_cast<std::size_t>(start - 1) > s.size()) return 0;
  std::size_t p = s.find(what, static_cast<std::size_t>(start - 1));
  return p == std::string_view::npos ? 0 : static_cast<long>(p) + 1;
}

std::string Chr(int code) { return std::string(1, static_cast<char>(code & 0xFF)); }

int Asc(std::string_view s) { return s.empty() ? 0 : CharCode(s[0]); }

// Only the characters gathered in num reach strtod, which keeps out forms it would accept by
// itself, such as "inf" or hexadecimal. "12abc" gives 12, and a text without leading digits gives
// 0.
double Val(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  std::string num;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
  bool digits = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    num += s[i++];
    digits = true;
  }
  if (i < s.size() && s[i] == '.') {
    num += s[i++];
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      num += s[i++];
      digits = true;
    }
  }
  if (!digits) return 0.0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    std::size_t j = i + 1;
    // A D exponent is rewritten with the e that strtod knows. It is added only once it has a
    // digit, so "1E+" reads as 1.
    std::string ex = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ex += s[j++];
    bool exDigits = false;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      ex += s[j++];
      exDigits = true;
    }
    if (exDigits) num += ex;
  }
  return std::strtod(num.c_str(), nullptr);
}

namespace {

// Shortest text of x with at most `digits` significant digits, in the program's number style.
std::string NumberText(double x, int digits) {
  if (x == 0.0 || !std::isfinite(x)) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-Inf" : " Inf";
    return " 0";
  }
  char buf[64];
  // Rounding happens here, before the exponent is read, so a carry from 9.99... to 10 already
  // shows in the exponent.
  std::snprintf(buf, sizeof buf, "%.*E", digits - 1, x);
  // buf: [-]D.DDDDE[+-]XX
  std::string t(buf);
  std::size_t e = t.find('E');
  int exponent = std::atoi(t.c_str() + e + 1);
  std::string mant = t.substr(0, e);
  bool neg = mant[0] == '-';
  if (neg) mant.erase(0, 1);
  std::string digitsText;
  for (char c : mant)
    if (c != '.') digitsText += c;
  while (digitsText.size() > 1 && digitsText.back() == '0') digitsText.pop_back();
  std::string out;
  // With 15 digits, values from 1E+15 up and those below 1E-15 take the E form.
  if (exponent >= digits || exponent < -digits) {
    out = digitsText.substr(0, 1);
    if (digitsText.size() > 1) out += "." + digitsText.substr(1);
    char eb[16];
    std::snprintf(eb, sizeof eb, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += eb;
  } else if (exponent >= 0) {
    std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
    if (digitsText.size() <= intLen) {
      out = digitsText + std::string(intLen - digitsText.size(), '0');
    } else {
      out = digitsText.substr(0, intLen) + "." + digitsText.substr(intLen);
    }
  } else {
    // No zero is written before the point: 0.05 has exponent -2, hence one zero and ".05".
    out = "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digitsText;
  }
  // A space stands in for the sign of a positive number, so Str(5) is " 5".
  return (neg ? "-" : " ") + out;
}

}  // namespace

std::string Str(double x) { return NumberText(x, 15); }
std::string StrSingle(float x) { return NumberText(static_cast<double>(x), 7); }

std::int32_t RoundToInt(double x) {
  return static_cast<std::int32_t>(RoundWithin(x, INT32_MIN, INT32_MAX));
}

long long TruncWithin(double x, long long lo, long long hi) {
  // The limits are tested before the cast, because casting a double that long long cannot hold is
  // undefined. NaN gives lo.
  if (std::isnan(x) || x <= static_cast<double>(lo)) return lo;
  if (x >= static_cast<double>(hi)) return hi;
  return static_cast<long long>(x);
}

long long RoundWithin(double x, long long lo, long long hi) {
  if (std::isnan(x)) return lo;
  // In the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4,
  // unlike DecimalText.
  return TruncWithin(std::nearbyint(x), lo, hi);
}

// Fractions and exponents are accepted too; what must be whole is the text, apart from blanks
// around it. `value` is written only on success, and "1.5E", which Val reads as 1.5, is refused.
bool WholeNumber(std::string_view s, double& value) {
  std::size_t i = 0, n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t')) --n;
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  const std::size_t start = i;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  bool digits = false;
  while (i < n && s[i] >= '0' && s[i] <= '9') ++i, digits = true;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i, digits = true;
  }
  if (!digits) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    bool exDigits = false;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i, exDigits = true;
    if (!exDigits) return false;
  }
  if (i != n) return false;
  const double v = Val(s.substr(start, n - start));
  // Refuses a well-formed number too large for a double, such as 1E999, which strtod turns into
  // infinity.
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

double Trunc(double x) { return std::trunc(x); }

namespace {

// x written with exactly d decimals, rounded half away from zero on its 15-digit decimal text,
// so that 2.675 rounds to 2.68 as it reads.
std::string DecimalText(double x, int d) {
  if (!std::isfinite(x)) return std::isnan(x) ? "NaN" : (x < 0 ? "-Inf" : "Inf");
  if (d < 0) d = 0;
  // The correctly rounded 15 digits, as printf's %.14E writes them.
  char buf[64];
  const std::to_chars_result written =
      std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
  std::string t(buf, written.ptr);
  bool neg = t[0] == '-';
  if (neg) t.erase(0, 1);
  std::size_t e = t.find('e');
  int exponent = std::atoi(t.c_str() + e + 1);
  std::string digits;
  for (std::size_t i = 0; i < e; ++i)
    if (t[i] != '.') digits += t[i];
  // digits[k] has the weight 10^(exponent - k). Keep the weights down to 10^-d.
  long keep = static_cast<long>(exponent) + 1 + d;  // number of digits to keep
  std::string kept;
  bool roundUp = false;
  if (keep <= 0) {
    kept = "0";
    // At keep 0 the first digit dropped is the leading one: 0.06 to one decimal becomes 1 tenth.
    // At a negative keep, as for 0.006, the value is below a tenth of the last place and gives
    // zero.
    roundUp = keep == 0 && digits[0] >= '5';
    if (roundUp) kept = "1";
  } else {
    if (static_cast<std::size_t>(keep) < digits.size()) {
      roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
      kept = digits.substr(0, static_cast<std::size_t>(keep));
    } else {
      kept = digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0');
    }
    if (roundUp) {
      // Carries through the nines: 9.996 to two decimals keeps 999, which turns to 000 and gains a
      // leading 1, so that 1000 reads as 10.00.
      long i = keep - 1;
      while (i >= 0) {
        if (kept[static_cast<std::size_t>(i)] == '9') {
          kept[static_cast<std::size_t>(i)] = '0';
          --i;
        } else {
          ++kept[static_cast<std::size_t>(i)];
          break;
        }
      }
      if (i < 0) kept.insert(kept.begin(), '1');
    }
  }
  // kept now holds the value times 10^d as a whole number.
  if (kept.size() <= static_cast<std::size_t>(d)) kept.insert(0, static_cast<std::size_t>(d) + 1 - kept.size(), '0');
  // The padding above guarantees a digit before the decimals: 5 hundredths became 005 and splits
  // into 0 and 05.
  std::string intPart = kept.substr(0, kept.size() - static_cast<std::size_t>(d));
  std::string frac = kept.substr(kept.size() - static_cast<std::size_t>(d));
  std::size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
  std::string out = intPart;
  if (d > 0) out += "." + frac;
  // A negative value that rounds to zero loses its sign, so -0.001 to two decimals is 0.00.
  bool zero = out.find_first_not_of("0.") == std::string::npos;
  if (neg && !zero) out.insert(0, 1, '-');
  return out;
}

}  // namespace

double RoundDecimals(double x, int d) { return std::strtod(DecimalText(x, d).c_str(), nullptr); }

// The width is a minimum: a longer number is kept whole and widens its column.
std::string Fixed(double x, int w, int d) {
  std::string t = DecimalText(x, d);
  if (static_cast<int>(t.size()) < w) t.insert(0, static_cast<std::size_t>(w) - t.size(), ' ');
  return t;
}

std::string IntText(long n, int w) {
  std::string t = std::to_string(n);
  if (static_cast<int>(t.size()) < w) t.insert(0, static_cast<std::size_t>(w) - t.size(), ' ');
  return t;
}

// Cuts as well as pads, so the result has exactly n characters, or none when n is not positive.
std::string FitText(std::string_view s, long n) {
  std::string r = Left(s, n);
  if (static_cast<long>(r.size()) < n) r.append(static_cast<std::size_t>(n) - r.size(), ' ');
  return r;
}

}  // namespace tavix
