// The midpoint listings of the Alternative menu, on the longitudes of chartLongitudes (degrees,
// true equinox of date, before the zodiac display offset): the pictures (a body on the midpoint
// of a pair within a degree), the pairs with their midpoint, sum, difference and the two
// symmetrical points, and the sequence of every body and midpoint in zodiacal order.
#pragma once

#include <vector>

namespace tavix {

// A midpoint picture: the pair A/B (A = B for a single body) and C/D whose sums lie within 2
// degrees, exactly one side a single body.
struct MidpointPicture {
  int a = 0, b = 0, c = 0, d = 0;
  // The sums Norm360(lambda A + lambda B) and Norm360(lambda C + lambda D), degrees.
  double sum1 = 0, sum2 = 0;
  // Half the distance of the sums, degrees (0..1).
  double orb = 0;
};
// The pictures of the shown bodies, in the order the listing walks them.
std::vector<MidpointPicture> FindMidpointPictures();

// The sequence: entries listCount 1..n of the shared result list, keyed by ten-thousandths of a
// degree and sorted, with their texts in listLines(listOrder(i)). Returns n.
int BuildMidpointSequence();
// The pages of a sequence of n entries at perPage entries a page: whole pages, the last holding
// what is left (at least one page).
int MidpointSequencePages(int n, int perPage);

// Menu commands 30, 31 and 32.
void ListMidpointPictures();
void ListMidpointPairs();
void ListMidpointSequence();

}  // namespace tavix
