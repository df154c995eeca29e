// The commands of the techniques, graphics and research tools, run by command number.
#pragma once

namespace tavix {

void RunTechnique(int command);

}  // namespace tavix
