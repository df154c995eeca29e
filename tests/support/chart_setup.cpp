/*
 * Works entirely through the program's global chart state: the options, moment and place set first
 * are what the computation reads, and the wheel is then drawn from the computed positions, so the
 * three functions are called in the order they stand.
 */
#include "tests/support/chart_setup.h"

#include <cstdint>

#include "chart/chart_angles.h"
#include "chart/houses.h"
#include "engine/body_count.h"
#include "engine/chart.h"
#include "engine/state.h"
#include "graphics/chart_screen.h"
#include "interaction/chart_state.h"
#include "output/state.h"
#include "tables/menu_commands.h"
#include "tables/slots.h"
#include "tables/tables.h"

namespace tavix::support {

void SetNatalChartOptions(double jdUt, double latitude, double westLongitude) {
  deltaTFlag = true;
  geometricFlag = false;
  topocentricFlag = false;
  siderealFlag = false;
  precessedFlag = false;
  centaursFlag = false;
  namedOnlyFlag = false;
  centaurGlyphsFlag = false;
  unequalFlag = false;
  whiteBackgroundFlag = false;
  lunarNodeMode = 1;
  lunarApogeeMode = 1;
  gregorianFlag = true;
  timeKind = kUniversalTime;
  harmonicFactor = 1;
  maxBodyCount = 96;
  bodyCount = 10;
  listBodyLimit = 11;
  houseMenuCommand = kPlacidusCommand;
  cancelFlag = false;
  textBoxModeFlag = true;
  // Cleared first, so that no body selected by an earlier chart stays on.
  bodySelected.ClearAll();
  for (int b = 1; b <= 10; ++b) bodySelected.Set(b);
  for (int b = kNodeBody; b <= kMidheavenBody; ++b) bodySelected.Set(b);
  // Days are counted from Julian Day 1721089.0: 2451545.0 becomes 730456.0.
  dayNumber = jdUt - 1721089.0;
  chartSite(kSiteLatitude) = latitude;
  chartSite(kSiteLongitude) = westLongitude;
}

void StoreComputedRadix(int count) {
  ComputeChart(2, count);
  ChooseBodyCount(count);
  // Angles and cusps come before StoreRadix, so that the stored radix has them.
  ComputeAngles();
  ComputeHouseCusps();
  StoreRadix();
  chartClearedFlag = false;
}

void DrawNatalWheelWithoutPause() {
  OpenChartScreen();
  std::int32_t n = 0;
  // Sets n, the number of objects that DrawObjectGlyphs takes below, so it must run first.
  PrepareWheelObjects(positionTable, computedBodies, n);
  DrawWheelRings();
  DrawObjectGlyphs(n);
  DrawZodiacBand();
  DrawWheelHeader("RADIX");
}

}  // namespace tavix::support
