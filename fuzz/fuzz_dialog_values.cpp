// The numbers typed into the boxes of the return-year and date-range dialogs and the user
// longitude: the first byte chooses the box, the rest is the typed text (for a date, three boxes
// separated by "|"). A value that a reader accepts lies within the dialog's limits and converts
// to the type the dialog stores without loss of its meaning.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "readers/dialog_values.h"
#include "readers/entry_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavix;
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (choice % 4) {
    case 0: {
      int year = 99999;
      if (ReadReturnYear(text, year) && (year < -4711 || year > 8000)) std::abort();
      break;
    }
    case 1: {
      const std::size_t a = text.find('|');
      const std::size_t b = a == std::string::npos ? a : text.find('|', a + 1);
      const std::string_view all(text);
      const std::string_view day = all.substr(0, a);
      const std::string_view month = a == std::string::npos ? std::string_view() : all.substr(a + 1, b - a - 1);
      const std::string_view year = b == std::string::npos ? std::string_view() : all.substr(b + 1);
      int d = -1, m = -1, y = -99999;
      const bool julian = choice & 4;
      if (ReadRangeDate(day, month, year, julian, d, m, y) &&
          (m < 1 || m > 12 || y < -4713 || y > 8000 || d < 0 || d > DaysInMonth(m, y, julian || y < 1582)))
        std::abort();
      break;
    }
    case 2: {
      // Start and end in both orders and equal.
      const double start = 730000, end = (choice & 4) ? 729000 : (choice & 8) ? 730000 : 731000;
      float step = 0;
      if (ReadRangeStep(text, start, end, step) == RangeStep::Accepted &&
          (!std::isfinite(step) || step == 0 || start + step == start ||
           (step < 0 && end > start) || (step > 0 && end < start)))
        std::abort();
      break;
    }
    default: {
      double degrees = 0;
      if (ReadUserLongitude(text, degrees) && (!std::isfinite(degrees) || degrees == 0)) std::abort();
      break;
    }
  }
  return 0;
}
