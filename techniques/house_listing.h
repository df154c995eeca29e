// The house-cusps listing (command 18) and the table of houses (command 83).
#pragma once

namespace tavix {

void ShowHouseCusps();
void ListHouseCusps();
void ListTableOfHouses();

}  // namespace tavix
