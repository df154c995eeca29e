// Sort All (command 29, also F4): every body the current chart computed, the Moon to Vesta, the
// node, the apogee, the angles and the four further minor bodies, in order of their degree within
// the sign, with latitude, declination, constellation and, for the bodies with an orbit, the
// heliocentric distance, the period, the inclination and the range of heliocentric distance.
#pragma once

namespace tavix {

// Needs the option CENTAURS; the rows go to the rich-text box, each in its body's colour.
void SortAllBodies();

}  // namespace tavix
