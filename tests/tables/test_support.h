// Shared by the table tests: fixture folders and the files written into them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tables_test {

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  // The folder with a trailing "/", as the program directory is written.
  std::string Directory() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

// Writes `count` little-endian elements: doubles element(i) = i + 0.25, or 32-bit integers
// element(i) = -i, for i = 1..count.
void WriteDoubleFile(const std::filesystem::path& path, long count);
void WriteInt32File(const std::filesystem::path& path, long count);
void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

// Element counts of the theory files.
inline constexpr long kVsop87Doubles = 137496;
inline constexpr long kPlutonIntegers = 264135;
inline constexpr long kVsop2000Doubles = 1670328;

// A program directory with both required theory files of the right size, and their digests.
void WriteRequiredTheoryFiles(const TempFolder& folder);
// "digests.txt" of the folder, as the build writes it, for the data files it holds now.
void WriteDigests(const std::filesystem::path& folder);

}  // namespace tables_test
