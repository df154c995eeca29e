/*
 * Turns the text of a dialog box into a checked number. Val supplies the value, the limits are
 * tested next, and an output is written only after the last test, so a refused entry leaves the
 * caller's variables as they were.
 */
#include "readers/dialog_values.h"

#include <cfloat>
#include <cmath>

#include "common/basic.h"
#include "readers/entry_fields.h"

namespace tavix {

bool ReadReturnYear(std::string_view text, int& year) {
  const std::int32_t y = RoundToInt(Val(text));
  if (y < -4711 || y > 8000) return false;
  year = y;
  return true;
}

bool ReadRangeDate(std::string_view dayText, std::string_view monthText, std::string_view yearText, bool julian,
                   int& day, int& month, int& year) {
  const std::int32_t y = RoundToInt(Val(yearText)), m = RoundToInt(Val(monthText)), d = RoundToInt(Val(dayText));
  if (m < 1 || m > 12 || y < -4713 || y > 8000) return false;
  if (d < 0 || d > DaysInMonth(m, y, julian || y < 1582)) return false;
  day = d;
  month = m;
  year = y;
  return true;
}

RangeStep ReadRangeStep(std::string_view text, double start, double end, float& step) {
  const double v = Val(text);
  // Tested before the cast, because converting a double beyond the float range is undefined.
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return RangeStep::Unusable;
  const float s = static_cast<float>(v);
  // Near a start of 2000000 doubles lie about 2.3e-10 apart, so a step of 1e-10 would leave the
  // date where it is.
  if (s == 0 || start + s == start) return RangeStep::Unusable;
  if ((s < 0 && end > start) || (s > 0 && end < start)) return RangeStep::Backwards;
  step = s;
  return RangeStep::Accepted;
}

bool ReadUserLongitude(std::string_view text, double& degrees) {
  const double v = Val(text);
  if (!std::isfinite(v) || v == 0) return false;
  degrees = v;
  return true;
}

}  // namespace tavix
