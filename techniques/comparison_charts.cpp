/*
 * Builds a second chart from typed data and makes it the current one, with the radix kept for
 * comparison. Both commands follow one path: enter date, time and place, settle a solar time kind,
 * change dayNumber, then compute bodies, angles and cusps. The comparison takes the instant as
 * typed or mirrors it, while the Davison chart averages instant and place. A cancelled entry ends
 * with the radix recomputed.
 */
#include "techniques/comparison_charts.h"

#include <cmath>
#include <string>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/chart.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "interaction/chart_state.h"
#include "interaction/end_of_output.h"
#include "interaction/entry_dialogs.h"
#include "output/page_header.h"
#include "output/state.h"
#include "output/writer.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"

namespace tavix {

namespace {

// The first dialog cancelled stops the rest, but values accepted before it may already have
// changed the current chart, so callers recompute the radix on false.
bool EnterSecondChart() { return EnterDate() && EnterTime() && EnterLongitude() && EnterLatitude(); }

}  // namespace

double ComparisonInstant(int kind, double radix, double t) {
  // With radix 100 and t 130, kind 2 gives 70 and kind 3 gives 160.
  if (kind == 2) return 2 * radix - t;
  if (kind == 3) return 2 * t - radix;
  return t;
}

void SettleTimeKind() {
  if (timeKind >= kApparentSolarTime && timeKind <= kSunsetTime) ComputeChart(0, 0);
}

void CompareCharts() {
  RecomputeRadix();
  const std::string precession = (siderealFlag || precessedFlag) ? "PRECESSION|CORRECTED||" : "UNPRECESSED||";
  lastAnswer = platform::MessageBox(precession + "TRANSITS|   or|SYNASTRY",
                                    "  Direct  |  Converse 1 | Converse 2 | cancel ", 4);
  const int kind = lastAnswer;
  // Answer 4 is the cancel button; leaving here skips the entry dialogs and the closing
  // EndListing.
  if (kind < 1 || kind > 3) return;
  if (EnterSecondChart()) {
    SettleTimeKind();
    dayNumber = ComparisonInstant(kind, radixDayNumber, dayNumber);
    PrintPageHeader("  TRANSITS");
    chartName = Trim(listingTitle);
    chartKind = kComparisonChart;
    ComputeChart(2, bodyCount);
    ComputeAngles();
    ComputeHouseCusps();
  } else {
    // The half-typed instant and place of the second chart are not kept as the current chart.
    RecomputeRadix();
  }
  EndListing();
}

void ComputeDavisonChart() {
  PrintAt("Davison relationship chart. Enter data for the second chart:", 2);
  NewLines(1);
  if (!EnterSecondChart()) {
    RecomputeRadix();
    return;
  }
  SettleTimeKind();
  // The instants keep their plain mean; the place is the midpoint of the shorter arc.
  dayNumber = (dayNumber + radixDayNumber) / 2;
  chartSite(kSiteLongitude) =
      MidpointLongitude(chartSite(kSiteRadixLongitude), chartSite(kSiteLongitude));
  // Latitude does not wrap round as longitude does, so the plain mean serves: 50 and 40 give 45.
  chartSite(kSiteLatitude) = (chartSite(kSiteRadixLatitude) + chartSite(kSiteLatitude)) / 2;
  PrintPageHeader("   DAVISON");
  chartName = Trim(listingTitle);
  chartKind = kComparisonChart;
  ComputeChart(2, bodyCount);
  ComputeAngles();
  ComputeHouseCusps();
  FormatCusps(0);
  EndListing();
}

}  // namespace tavix
