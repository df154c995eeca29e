// The data files of the program directory as the loaders read them: only regular files, opened so
// that nothing in a file's place (a named pipe, a device) can hold the program, and checked against
// the digests that the build wrote for the files it made ("digests.txt", one line per file in the
// form of the sha256sum program). Nothing here alerts: the callers say what a status means.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavix {

enum class DataFileStatus {
  Good,
  Missing,     // no such file
  NotRegular,  // a folder, a pipe, a device in the file's place
  Unreadable,  // it could not be read whole
  WrongSize,   // not the size the loader takes
  Damaged,     // its bytes do not match the digest the build wrote, or no digest was written for it
};

// The name of the digests file in the program directory.
inline constexpr const char* kDigestsFileName = "digests.txt";

// Reads the whole regular file at `path` into `bytes`, when it holds at most `maxBytes` (or, with
// `exactBytes`, exactly `maxBytes`); the status says why not otherwise.
DataFileStatus ReadDataFile(const std::string& path, std::size_t maxBytes, bool exactBytes, std::vector<unsigned char>& bytes);

// Reads the regular file at `path`, which must hold exactly `bytes` bytes, into dest, whose pages
// are made resident in one step first; on any status but Good dest may hold part of the file.
DataFileStatus ReadDataFileInto(const std::string& path, unsigned char* dest, std::size_t bytes);

// The digest (64 lower-case hexadecimal digits) that the digests text gives for the file name,
// "" when it gives none. Lines that are not "<64 hex digits>  <name>" are passed over.
std::string DigestOf(const std::string& digestsText, const std::string& name);

// The digest that "digests.txt" in `directory` (ending with "/") gives for the file name; "" when
// the digests file is missing, unreadable or without the name.
std::string BuiltDigest(const std::string& directory, const std::string& name);

// Whether the bytes are those of the file `name` as the build made it: the digest of the bytes
// equals the one "digests.txt" in `directory` (ending with "/") gives for the name. A missing or
// unreadable digests file, or one without the name, gives false.
bool MatchesBuiltDigest(const std::string& directory, const std::string& name, const unsigned char* bytes,
                        std::size_t length);

// ReadDataFile of directory + name, then the digest check: Damaged when the bytes do not match.
DataFileStatus ReadBuiltDataFile(const std::string& directory, const std::string& name, std::size_t maxBytes,
                                 bool exactBytes, std::vector<unsigned char>& bytes);
// ReadDataFileInto of directory + name, then the digest check of what it read.
DataFileStatus ReadBuiltDataFileInto(const std::string& directory, const std::string& name,
                                     unsigned char* dest, std::size_t bytes);

}  // namespace tavix
