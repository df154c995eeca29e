// "long.fle" (bodies 11..92) and "asteroid.fle" (bodies 103..106): heliocentric J2000 ecliptic
// positions at a fixed step from an integration of each body's osculating elements.
#pragma once

#include <filesystem>
#include <string>

namespace tavix::minorbodies {

// Integrates every body, writes both files, reads them back and checks them; fails the build
// on any fault.
void MakeCoordinateTables(const std::filesystem::path& bodyTable,
                          const std::filesystem::path& longFile,
                          const std::filesystem::path& asteroidFile, int threads);

// The integrator against the exact two-body motion; fails when it is off by more than its
// tolerance.
void CheckIntegratorAgainstKepler();

}  // namespace tavix::minorbodies
