// "Generate Ephemerides" (84): the choice of the twelve listings, the engine set up for them (every
// body of the body list computable) and put back afterwards.
#pragma once

namespace tavix {

void GenerateEphemerides();

}  // namespace tavix
