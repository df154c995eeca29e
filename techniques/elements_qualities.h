// Elements and qualities (command 42): the chart weighed by the three qualities and the four
// elements of the signs of the Moon, the Sun, Mercury..Pluto and the Ascendant, drawn as a bar
// graph of nine percentages in the main window.
#pragma once

#include "common/arrays.h"

namespace tavix {

void ElementsAndQualities();

// The cell that a sign 1..12 adds to: base - 1 + (((sign n) mod 12) + n) div n; with base 1 and
// n 4 the quality 1 common, 2 cardinal, 3 fixed, with base 4 and n 3 the element 4 water, 5 fire,
// 6 earth, 7 air.
int ElementCell(int base, int n, int sign);
// The nine cells of the current chart (signs of the displayed longitudes): the weights 15 for the
// Moon, the Sun and the Ascendant (cuspTable slot 13), 7 for Mercury..Pluto, each in its quality
// and its element; 8 air and fire, 9 earth and water. A planet the chart did not compute counts
// nothing and is put into leftOut.
void ScoreElementsAndQualities(Array1<int, 9>& cells, BodySet<106>& leftOut);

}  // namespace tavix
