// The year-of-return dialog, the date-range dialog and the fixed-star picker.
#pragma once

namespace tavix {

void EnterReturnYear(int& direction, int& siderealKind, int& ingress, bool& demiReturn);
// Start and end at 0h of their dates and a step in days pointing from start to end; the caller
// tests cancelFlag.
void EnterDateRange(double& start, double& end, float& step);
void PickFixedStar(int& starNumber);

}  // namespace tavix
