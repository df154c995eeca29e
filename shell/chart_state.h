// The current chart and the radix: clearing, the house-system menu.
#pragma once

namespace tavix {

void ClearChart();
void SelectHouseSystem(int command);

}  // namespace tavix
