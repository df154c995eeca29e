/*
 * Recomputes and lists the radix if one exists, otherwise asks for date, time, place and name,
 * stopping without a chart when an entry before the name fails.
 */
#include "interaction/new_chart.h"

#include "engine/state.h"
#include "interaction/chart_state.h"
#include "interaction/end_of_output.h"
#include "interaction/entry_dialogs.h"
#include "interaction/name_dialog.h"
#include "output/state.h"

namespace tavix {

void EnterNewChart() {
  if (radixDayNumber != 0) {
    RecomputeRadix();
    EndListing();
    return;
  }
  if (!EnterDate() || !EnterTime() || !EnterLongitude() || !EnterLatitude()) return;
  chartName = EnterName();
  ComputeNewRadix();
  EndListing();
}

}  // namespace tavix
