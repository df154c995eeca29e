// SHA-256 (FIPS 180-4, 2015) of a byte string, as 64 lower-case hexadecimal digits: the digest the
// build writes for each data file it makes and the program checks when it loads one.
#pragma once

#include <cstddef>
#include <string>

namespace tavix {

std::string Sha256Hex(const void* bytes, std::size_t length);
inline std::string Sha256Hex(const std::string& bytes) { return Sha256Hex(bytes.data(), bytes.size()); }

}  // namespace tavix
