// The built-in elements of Ceres, Pallas, Juno and Vesta (block `minor_planets` of the data
// stream): osculating heliocentric elements, ecliptic and equinox J2000, every 80 days.
#pragma once

#include <filesystem>

namespace tavix::minorbodies {

void MakeBuiltinElements(const std::filesystem::path& itemsFile);

}  // namespace tavix::minorbodies
