// The degree symbols (command 38 "Degree Symbols": the phrases of the degree of every shown body,
// the South Node and the four chart points) and the oracle (command 39 "Sabian Oracle": the first
// phrase of a random degree as the answer to a typed question), with their word-wrap printer.
#pragma once

#include <string>
#include <vector>

namespace tavix {

// Commands 38 and 39, told apart by menuCommand.
void DegreeSymbols();
// Prints workString through the writer at column 0, wrapped on as many lines as it needs (see
// WrapLines); outside the oracle a page that has run full is ended and a new one started.
void WrapPrint();

// The degree 1..360 of a displayed longitude (degrees): its whole part plus 1 after reduction to
// 0..360, so that 360 itself (0 Aries) is degree 1.
int DegreeOfLongitude(double displayedLongitude);
// Whether the data hold the phrases of set 1..3 (a set left out of the build has none).
bool DegreeSetSupplied(int set);
// The lines of a text wrapped for the listing: the first line up to 77 characters, printed at
// column 0; each further line up to 78 characters, printed at column 2 and starting with the
// blank it was broken at. A line breaks before the blank that ends its room (character 78 of the
// first line, 79 of a later one) or else before the last blank inside it; with no blank, at its
// end. Nothing is cut.
std::vector<std::string> WrapLines(const std::string& text);

}  // namespace tavix
