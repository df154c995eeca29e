// The current chart and the radix: clearing, storing and recomputing the radix, the house-system
// menu.
#pragma once

namespace tavix {

// 0 no chart, 1 the current instant is the radix's (within 1e-6 day), 2 another instant.
int GetChartState();
void ClearChart();
// Copies the current chart into the radix snapshot. A new radix is unsaved; recomputing the same
// radix leaves its saved state as it was.
void StoreRadix(bool newRadix = true);
void RecomputeRadix();
// The calendar of the dates that a command reads and lists beyond the radix's own, whatever the
// radix's calendar: Gregorian from the reform of 15 October 1582 on, Julian before it (where a
// listed date carries the mark " OS"). RecomputeRadix puts the radix's own calendar back.
void UseReformCalendar();
void SelectHouseSystem(int command);
// Lists the current chart under the title "  RADIX" with its angles and cusps and makes it the radix.
void ComputeNewRadix();

}  // namespace tavix
