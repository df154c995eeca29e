// The current chart and the radix: clearing, storing and recomputing the radix, the house-system
// menu, the "Radix" command.
#pragma once

namespace tavix {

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
