// The reader of the built-in data stream: restore points, the cursor and the conversions.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/basic.h"
#include "tables/data_stream.h"
#include "tables/tables.h"

namespace tavix {

namespace {

constexpr long TotalItems() {
  long n = 0;
  for (const auto& b : dataBlockLayout) n += b.items;
  return n;
}
static_assert(TotalItems() == 81851);

// The offset after the next `count` items from offset `at` (each item ends in a NUL byte), or the
// stream's size when it ends before them. Runs of 64 bytes are counted whole, the last one byte by
// byte.
std::size_t SkipItems(std::size_t at, long count) {
  constexpr std::size_t kRun = 64;
  while (count > 0 && at + kRun <= dataStreamSize) {
    int ends = 0;
    for (std::size_t i = 0; i < kRun; ++i) ends += dataStreamBytes[at + i] == '\0';
    if (ends >= count) break;
    count -= ends;
    at += kRun;
  }
  for (; count > 0 && at < dataStreamSize; ++at)
    if (dataStreamBytes[at] == '\0') --count;
  return count > 0 ? dataStreamSize : at;
}

// Byte offset of the first item of every block, the last entry that of the closing empty items;
// found by one pass over the stream on first use. A block that starts past the stream's last item
// starts at its end, where only empty items follow.
const std::array<std::size_t, dataBlockCount + 1>& BlockOffsets() {
  static const std::array<std::size_t, dataBlockCount + 1> offsets = [] {
    std::array<std::size_t, dataBlockCount + 1> o;
    std::size_t at = 0;
    long item = 0;
    for (std::size_t b = 0; b < o.size(); ++b) {
      at = SkipItems(at, dataStreamBlockStart[b] - item);
      item = dataStreamBlockStart[b];
      o[b] = at;
    }
    return o;
  }();
  return offsets;
}

// Byte offset of the next item.
std::size_t cursor = 0;

long PointStart(DataBlock point) { return dataStreamBlockStart[static_cast<int>(point)]; }

// The next item as stored, the enclosing double quotes removed. Past the end the stream gives
// empty items; so do unterminated bytes at its end.
std::string_view NextItem() {
  if (cursor >= dataStreamSize) return {};
  const char* const begin = dataStreamBytes + cursor;
  const auto* zero = static_cast<const char*>(std::memchr(begin, '\0', dataStreamSize - cursor));
  if (!zero) {
    cursor = dataStreamSize;
    return {};
  }
  std::string_view item(begin, static_cast<std::size_t>(zero - begin));
  cursor = static_cast<std::size_t>(zero - dataStreamBytes) + 1;
  if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
    item = item.substr(1, item.size() - 2);
  return item;
}

// The number at the start of an item: blanks, an optional sign, digits with an optional decimal
// point, an optional exponent introduced by E or D. No number gives 0.
template <typename T>
T ItemNumber(std::string_view s) {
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

// The nearest whole number (halves to even), held within [low, high].
double RoundedWithin(double x, double low, double high) {
  if (std::isnan(x)) return 0;
  return std::clamp(static_cast<double>(RoundToInt(std::clamp(x, low, high))), low, high);
}

}  // namespace

TablesClient tablesClient;

void RunPendingEvents() {
  if (tablesClient.pendingEvents) tablesClient.pendingEvents();
}

void RestoreData(DataBlock point) { cursor = BlockOffsets()[static_cast<std::size_t>(point)]; }

long RestorePointItems(DataBlock point) {
  long end = dataStreamBlockStart[dataBlockCount];
  for (const DataBlock next : kRestorePoints) {
    if (static_cast<int>(next) > static_cast<int>(point)) {
      end = PointStart(next);
      break;
    }
  }
  return end - PointStart(point);
}

long DataBlockItems(DataBlock block) {
  const int b = static_cast<int>(block);
  return dataStreamBlockStart[b + 1] - dataStreamBlockStart[b];
}

long DataItemCount() { return dataStreamBlockStart[dataBlockCount]; }

std::string ReadDataText() { return std::string(NextItem()); }

double ReadDataDouble() { return ItemNumber<double>(NextItem()); }

float ReadDataSingle() { return ItemNumber<float>(NextItem()); }

std::int32_t ReadDataInt32() {
  return static_cast<std::int32_t>(RoundedWithin(ItemNumber<double>(NextItem()),
                                                 std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

std::int16_t ReadDataInt16() {
  return static_cast<std::int16_t>(RoundedWithin(ItemNumber<double>(NextItem()),
                                                 std::numeric_limits<std::int16_t>::min(),
                                                 std::numeric_limits<std::int16_t>::max()));
}

std::uint8_t ReadDataByte() {
  return static_cast<std::uint8_t>(RoundedWithin(ItemNumber<double>(NextItem()), 0, 255));
}

}  // namespace tavix
