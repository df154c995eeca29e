// The fixed-column fields of the chart-entry dialogs: the first byte chooses the field and its
// boxes, the rest is the typed text. A value that a reader accepts lies within the dialog's limits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "readers/entry_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavix;
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (choice % 5) {
    case 0: {
      int day = -1, month = -1, year = -1;
      if (ReadDateField(text, choice & 8, choice & 16, day, month, year) &&
          (day < 0 || day > 31 || month < 1 || month > 12 || year < 0 || year > 8000))
        std::abort();
      break;
    }
    case 1: {
      double hours = -1;
      if (ReadTimeField(text, hours) && !(hours >= 0 && hours <= 36)) std::abort();
      break;
    }
    case 2: {
      double value = 0;
      if (ReadPlaceField(text, 3, 'e', 180, true, value) && !(std::fabs(value) <= 180)) std::abort();
      break;
    }
    case 3: {
      double value = 0;
      if (ReadPlaceField(text, 2, 's', 90, false, value) && !(std::fabs(value) < 90)) std::abort();
      break;
    }
    default: {
      const int at = FirstUnstorableCharacter(text);
      if (at < 0 || static_cast<std::size_t>(at) > text.size()) std::abort();
      for (int column = -1; column <= 12; ++column) {
        const int d = FieldDigit(text, 1, column);
        if (d < 0 || d > 9) std::abort();
      }
      break;
    }
  }
  return 0;
}
