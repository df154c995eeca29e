// The "Radix" command: the radix recomputed and listed, or a new chart entered and made the radix.
#pragma once

namespace tavix {

void EnterNewChart();

}  // namespace tavix
