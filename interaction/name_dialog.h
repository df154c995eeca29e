// The chart-entry dialog of the name of the person or event.
#pragma once

#include <string>

namespace tavix {

// The name dialog: OK, Enter, Esc and the close box all accept; returns the text of its field
// with line ends removed.
std::string EnterName();

}  // namespace tavix
