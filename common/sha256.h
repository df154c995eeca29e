// SHA-256 (FIPS 180-4, 2015) of a byte string, as 64 lower-case hexadecimal digits: the digest the
// build writes for each data file it makes and the program checks when it loads one.
#pragma once

#include <cstddef>
#include <string>

namespace tavix {

// By the processor's SHA instructions where it has them, else by the portable code.
std::string Sha256Hex(const void* bytes, std::size_t length);
// By the portable code alone.
std::string Sha256HexPortable(const void* bytes, std::size_t length);
// Whether Sha256Hex takes the processor's SHA instructions on this machine.
bool Sha256ByInstructions();
inline std::string Sha256Hex(const std::string& bytes) { return Sha256Hex(bytes.data(), bytes.size()); }

}  // namespace tavix
