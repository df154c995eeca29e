// The reader of the built-in data stream: restore points, the cursor and the conversions.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "common/basic.h"
#include "tables/data_stream.h"
#include "tables/stream_numbers.h"
#include "tables/tables.h"

namespace tavix {

namespace {

constexpr long TotalItems() {
  long n = 0;
  for (const auto& b : dataBlockLayout) n += b.items;
  return n;
}
static_assert(TotalItems() == 81851);

// Index of the next item.
long cursor = 0;

long PointStart(DataBlock point) { return dataStreamBlockStart[static_cast<int>(point)]; }

// The item at `index` as stored, the enclosing double quotes removed; past the end, empty.
std::string_view ItemAt(long index) {
  if (index < 0 || index >= dataStreamItems) return {};
  const std::uint32_t begin = dataStreamItemStart[index];
  // Each item ends in a NUL byte, which is not part of it.
  std::string_view item(dataStreamBytes + begin, dataStreamItemStart[index + 1] - begin - 1);
  if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
    item = item.substr(1, item.size() - 2);
  return item;
}

// The cursor moves on to the next item, no further than the end.
long TakeItem() {
  const long index = cursor;
  if (cursor < dataStreamItems) ++cursor;
  return index;
}

std::string_view NextItem() { return ItemAt(TakeItem()); }

// The number the stream compiler stored for the next item (StreamItemNumber of it); past the
// end, 0.
double NextNumber() {
  const long index = TakeItem();
  return index < dataStreamItems ? dataStreamNumbers[index] : 0.0;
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

void RestoreData(DataBlock point) { cursor = PointStart(point); }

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

double ReadDataDouble() { return NextNumber(); }

float ReadDataSingle() { return StreamItemNumber<float>(NextItem()); }

std::int32_t ReadDataInt32() {
  return static_cast<std::int32_t>(RoundedWithin(NextNumber(),
                                                 std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

std::int16_t ReadDataInt16() {
  return static_cast<std::int16_t>(RoundedWithin(NextNumber(),
                                                 std::numeric_limits<std::int16_t>::min(),
                                                 std::numeric_limits<std::int16_t>::max()));
}

std::uint8_t ReadDataByte() {
  return static_cast<std::uint8_t>(RoundedWithin(NextNumber(), 0, 255));
}

}  // namespace tavix
