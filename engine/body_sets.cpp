/*
 * Wraps indexes, keeps the shared set of marked bodies and steps through the bodies to show.
 */
#include "engine/body_sets.h"

#include "engine/state.h"


namespace tavix {

int WrapIndex(int i, int n) {
  // With n of 0 the loops below would never end.
  if (n < 1) return i;
  while (i > n) i -= n;
  while (i < 1) i += n;
  return i;
}

bool InRange(double x, double lo, double hi) { return lo <= x && x <= hi; }

void ClearMarks() { markedBodies.ClearAll(); }

void SetMark(int body) { markedBodies.Set(body); }

bool IsMarked(int body) { return markedBodies.Test(body); }

int FirstMark() {
  for (int b = 1; b <= kLastBody; ++b)
    if (markedBodies.Test(b)) return b;
  return 0;
}

int LastMark() {
  for (int b = kLastBody; b >= 1; --b)
    if (markedBodies.Test(b)) return b;
  return 0;
}

void NextShownObject(int last, int& i) {
  while (i <= 96 && i >= 1 && !bodySelected.Test(i)) ++i;
  // Past the selected bodies i jumps to 98; with both lunar modes 0 it goes on to 99 and then 100.
  if (last != maxBodyCount && last != bodyCount && i == last) i = 98;
  if (i == bodyCount + 1) i = 98;
  if (i == 98 && lunarNodeMode == 0) i = 99;
  if (i == 99 && lunarApogeeMode == 0) i = 100;
}

}  // namespace tavix
