/*
 * Builds throwaway program directories for the table tests. The two element writers build a whole
 * file in memory, byte by byte, and pass it to WriteBytes; WriteDigests then reads the files back
 * from disk and lists their SHA-256 sums. Any later change to a data file therefore needs a new
 * WriteDigests call if the digests are to match.
 */
#include "tests/tables/test_support.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

#include "common/sha256.h"

namespace tables_test {

namespace {

std::atomic<int> folderCounter{0};

void AppendLittleEndian(std::vector<unsigned char>& out, std::uint64_t bits, int bytes) {
  // Shifting takes the lowest byte first whatever the host's byte order: -1 in 4 bytes gives FF FF
  // FF FF, 1.25 in 8 gives six 00, then F4 3F.
  for (int b = 0; b < bytes; ++b) out.push_back(static_cast<unsigned char>(bits >> (8 * b)));
}

}  // namespace

TempFolder::TempFolder() {
  // The process id separates test processes running at once, the counter the folders within one
  // process.
  path_ = std::filesystem::temp_directory_path() /
          ("tavix-tables-" + std::to_string(::getpid()) + "-" + std::to_string(folderCounter++));
  // A killed process with the same id may have left a folder of this name.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // With an error code a failed removal does not throw, which in a destructor would end the
  // program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open is caught here too, as the write then leaves the stream failed.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteDoubleFile(const std::filesystem::path& path, long count) {
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(count) * 8);
  for (long i = 1; i <= count; ++i) {
    const double x = static_cast<double>(i) + 0.25;
    std::uint64_t bits;
    std::memcpy(&bits, &x, 8);
    AppendLittleEndian(bytes, bits, 8);
  }
  WriteBytes(path, bytes);
}

void WriteInt32File(const std::filesystem::path& path, long count) {
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(count) * 4);
  for (long i = 1; i <= count; ++i)
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(static_cast<std::int32_t>(-i)), 4);
  WriteBytes(path, bytes);
}

void WriteRequiredTheoryFiles(const TempFolder& folder) {
  WriteDoubleFile(folder.Path() / "vsopm.fle", kVsop87Doubles);
  WriteInt32File(folder.Path() / "pluton.fle", kPlutonIntegers);
  WriteDigests(folder.Path());
}

void WriteDigests(const std::filesystem::path& folder) {
  std::string text;
  for (const char* name : {"asteroid.fle", "long.fle", "pluton.fle", "vsopm.fle"}) {
    const std::filesystem::path path = folder / name;
    // Absent files get no line, and a named pipe is never opened, which could block.
    if (!std::filesystem::is_regular_file(path)) continue;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text += tavix::Sha256Hex(bytes) + "  " + name + "\n";
  }
  std::ofstream(folder / "digests.txt", std::ios::binary | std::ios::trunc) << text;
}

}  // namespace tables_test
