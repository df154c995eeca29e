// "named.dat" and "distant.dat": the element lists of the named and of the distant minor bodies.
#pragma once

#include <filesystem>

namespace tavix::minorbodies {

void MakeElementLists(const std::filesystem::path& sourceFolder,
                      const std::filesystem::path& namedFile,
                      const std::filesystem::path& distantFile);

}  // namespace tavix::minorbodies
