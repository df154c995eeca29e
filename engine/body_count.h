// Which bodies the data cover at the current instant, and how many bodies a chart computes.
#pragma once

namespace tavix {

// Whether the data of the body cover the instant of dayNumber (and decimalYear); the bodies of
// "long.fle" and "asteroid.fle" also need their file.
bool BodyAvailable(int body);
// Sets bodyCount and listBodyLimit for the current instant and lowers count to bodyCount.
void ChooseBodyCount(int& count);

}  // namespace tavix
