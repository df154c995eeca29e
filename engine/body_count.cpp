/*
 * Tests a body's data range against the current instant and from that picks how many bodies a
 * chart computes. Both functions depend on dayNumber, so the instant must be set up first.
 */
#include "engine/body_count.h"

#include "engine/coordinate_tables.h"
#include "engine/state.h"

namespace tavix {

bool BodyAvailable(int body) {
  if ((body >= 1 && body <= 9) || (body >= kWorkBody && body <= kMidheavenBody))
    return decimalYear < 8000;
  if (body == 10)
    return dayNumber < 1095538.5 && PlutonTableCovers(dayNumber + chartConstants(kDeltaT));
  if (body >= kFirstMinorBody && body <= kLastMinorBody)
    return -181.5 < dayNumber && dayNumber < 768218.5 && DataChannelFilePresent(5);
  const bool inRange = 621283.5 < dayNumber && dayNumber < 737283.5;
  if (body >= kFirstFurtherBody && body <= kLastBody) return inRange && DataChannelFilePresent(6);
  return inRange;
}

void ChooseBodyCount(int& count) {
  if (!centaursFlag) {
    bodyCount = 10;
    listBodyLimit = 11;
  } else if (BodyAvailable(96) && !namedOnlyFlag) {
    bodyCount = 96;
    listBodyLimit = 54;
  } else if (BodyAvailable(45)) {
    if (namedOnlyFlag) {
      bodyCount = 45;
      listBodyLimit = 46;
    } else {
      bodyCount = 92;
      listBodyLimit = 54;
    }
  } else {
    bodyCount = 10;
    listBodyLimit = 11;
  }
  // Checked after the choice, since two branches above can end at 10.
  if (bodyCount == 10 && !BodyAvailable(10)) {
    bodyCount = 9;
    listBodyLimit = 10;
  }
  // count is only lowered: 9 stays 9 when bodyCount is 96.
  if (count > bodyCount) count = bodyCount;
}

}  // namespace tavix
