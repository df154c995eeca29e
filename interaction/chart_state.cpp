/*
 * Moves chart data between the working tables and the radix snapshot; a radixDayNumber of zero
 * stands for having no radix. A radix is made by computing the positions, then angles, cusps and
 * cusp texts, and copying the results last with StoreRadix. Recomputing follows the same order
 * from the stored instant and place. A change of house system redoes the angles and cusps alone,
 * and renews the snapshot if the current chart is the radix.
 */
#include "interaction/chart_state.h"

#include <cmath>

#include "engine/chart.h"
#include "engine/state.h"
#include "engine/body_count.h"
#include "output/formatting.h"
#include "output/menu_bar.h"
#include "output/page_header.h"
#include "output/state.h"
#include "output/writer.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"
#include "chart/state.h"

namespace tavix {

void ClearChart() {
  radixDayNumber = 0;
  positionTable.Fill(0.0);
  radixTable.Fill(0.0);
  computedBodies.ClearAll();
  radixComputedBodies.ClearAll();
  chartConstants.Fill(0.0);
  listKeys.Fill(0);
  motionCodeTable.Fill(3);
  // The loop grays the whole range of command numbers up to and including kGraphicTransitsCommand,
  // which is enabled again below, so the EnableMenuItem calls have to come after it.
  for (int c = kAspectarianCommand; c <= kGraphicTransitsCommand; ++c) GrayMenuItem(c);
  GrayMenuItem(kSaveDataCommand);
  EnableMenuItem(kSabianOracleCommand);
  EnableMenuItem(kSolarReturnCommand);
  EnableMenuItem(kGraphicTransitsCommand);
  EnableMenuItem(kTestAccuracyCommand);
  gregorianFlag = true;
  chartClearedFlag = true;
}

void StoreRadix(bool newRadix) {
  radixTable = positionTable;
  radixComputedBodies = computedBodies;
  radixCuspTable = cuspTable;
  radixCuspOffsets = cuspOffsets;
  radixChartConstants = chartConstants;
  radixNutationMatrix = nutationMatrix;
  for (int k = 1; k <= 13; ++k) {
    radixCuspDmsTexts(k) = cuspDmsTexts(k);
    radixCuspTexts(k) = cuspTexts(k);
  }
  for (int b = 1; b <= kMidheavenBody; ++b) {
    radixPositionTexts(b) = positionTextTable(b);
    radixBodyZodiacTexts(b) = bodyZodiacTexts(b);
  }
  for (int b = 1; b <= kWorkBody; ++b)
    for (int c = 1; c <= 5; ++c) radixHelioTable(b, c) = helioPositionTable(b, c);
  radixDayNumber = dayNumber;
  radixSunMeanLongitude = chartConstants(kSunMeanLongitude);
  radixSunMeanAnomaly = delaunayArguments(4);
  radixSiderealOffset = chartConstants(kSiderealOffset);
  radixZodiacOffset = chartConstants(kDisplayOffset);
  radixGregorianFlag = gregorianFlag;
  // The radix's place shares the chartSite table with the current place but has its own slots, so
  // entering another place leaves it intact.
  chartSite(kSiteRadixLatitude) = chartSite(kSiteLatitude);
  chartSite(kSiteRadixLongitude) = chartSite(kSiteLongitude);
  if (newRadix) unsavedFlag = true;
}

void RecomputeRadix() {
  if (radixDayNumber == 0) return;
  // The radix keeps its own calendar, whatever a later date dialog chose.
  gregorianFlag = radixGregorianFlag;
  // The stored instant is universal time: a solar time kind typed since is not applied to it.
  if (timeKind >= kApparentSolarTime && timeKind <= kSunsetTime) timeKind = -timeKind;
  dayNumber = radixDayNumber;
  DayNumberToDate(dayNumber);
  if (menuCommand == kRadixCommand) {
    PrintPageHeader("  RADIX");
    chartKind = kRadixChart;
  } else {
    chartKind = kOtherChart;
  }
  ChooseBodyCount(lastAnswer);
  // The working place may still be that of another chart, so the radix's place is put back before
  // anything is computed.
  chartSite(kSiteLatitude) = chartSite(kSiteRadixLatitude);
  chartSite(kSiteLongitude) = chartSite(kSiteRadixLongitude);
  ComputeChart(2, bodyCount);
  ComputeAngles();
  ComputeHouseCusps();
  FormatCusps(0);
  StoreRadix(false);
  BuildChartHeaderFields();
  chartName = "no name";
}

void UseReformCalendar() { gregorianFlag = true; }

void SelectHouseSystem(int command) {
  // The old tick has to go while houseMenuCommand still names it.
  UncheckMenuItem(houseMenuCommand);
  CheckMenuItem(command);
  // Other commands give the house system by their distance from kHouseSystemCommandBase, so both
  // numberings must stay in step; the geodetic command leaves houseSystem at its former value.
  if (command != kGeodeticCommand) houseSystem = command - kHouseSystemCommandBase;
  houseMenuCommand = command;
  if (GetChartState() != 0) {
    ComputeAngles();
    ComputeHouseCusps();
    // The cusp texts and the snapshot follow the new system when the chart is the radix.
    if (GetChartState() == 1) {
      FormatCusps(0);
      StoreRadix(false);
    }
  }
}

void ComputeNewRadix() {
  PrintPageHeader("  RADIX");
  scratchText = listingTitle;
  chartKind = kRadixChart;
  ComputeChart(2, bodyCount);
  ComputeAngles();
  ComputeHouseCusps();
  FormatCusps(0);
  StoreRadix();
}

int GetChartState() {
  if (radixDayNumber == 0) return 0;
  // 1e-6 day is about 0.09 second: a difference of 0.0000005 day gives 1, one of 0.00001 day gives
  // 2.
  if (std::fabs(dayNumber - radixDayNumber) < 1e-6) return 1;
  return 2;
}

}  // namespace tavix
