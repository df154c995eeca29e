// Index wrapping, the set of bodies marked in the body grid, and the walk over the bodies to show.
#pragma once

namespace tavix {

// i brought into 1..n.
int WrapIndex(int i, int n);
bool InRange(double x, double lo, double hi);

void ClearMarks();
void SetMark(int body);
bool IsMarked(int body);
// Lowest and highest marked body, 0 when none.
int FirstMark();
int LastMark();

// Moves i forward to the next body to show: the selected bodies, then the node and the apogee
// unless their modes are 0. The caller stops when i passes its own last index.
void NextShownObject(int last, int& i);

}  // namespace tavix
