// The current chart and the radix: clearing, storing and recomputing the radix, the house-system
// menu, the "Radix" command.
#pragma once

namespace tavix {

// 0 no chart, 1 the current instant is the radix's (within 1e-6 day), 2 another instant.
int GetChartState();
void ClearChart();
// Copies the current chart into the radix snapshot. A new radix is unsaved; recomputing the same
// radix leaves its saved state as it was.
void StoreRadix(bool newRadix = true);
void RecomputeRadix();
void SelectHouseSystem(int command);
void EnterNewChart();
// Lists the current chart under the title "  RADIX" with its angles and cusps and makes it the radix.
void ComputeNewRadix();

}  // namespace tavix
