// The data files: the digests list, the whole-file reader and the coordinate-table readers. The
// input is a choice byte, a day number (8 bytes, any bit pattern), a body byte and the file's
// bytes. A coordinate table is given the digest of its bytes, so that the records are read and
// interpolated whatever they hold; the readers must never read outside the file or convert a
// value that does not fit.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/sha256.h"
#include "engine/coordinate_tables.h"
#include "engine/state.h"
#include "tables/data_files.h"
#include "tables/tables.h"

namespace {

// The folder the files are written to, removed at the end of the run. Held on the heap so that it
// outlives the other statics for the removal at exit.
const std::string& Folder() {
  static const std::string* folder = [] {
    auto* f = new std::string("/tmp/tavix_fuzz_data_" + std::to_string(::getpid()) + "/");
    std::system(("mkdir -p '" + *f + "'").c_str());
    std::atexit([] { std::system(("rm -rf '" + Folder() + "'").c_str()); });
    return f;
  }();
  return *folder;
}

void Write(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavix;
  if (size < 10) return 0;
  const std::uint8_t choice = data[0];
  double day;
  std::memcpy(&day, data + 1, 8);
  const std::uint8_t body = data[9];
  const std::string bytes(reinterpret_cast<const char*>(data + 10), size - 10);
  const std::string& folder = Folder();
  programDirectory = folder;
  switch (choice % 4) {
    case 0: {
      const std::string digest = DigestOf(bytes, "long.fle");
      if (!digest.empty() && digest.size() != 64) std::abort();
      // The list as the digests file, checked against a file of its own bytes.
      Write(folder + kDigestsFileName, bytes);
      const bool matches = MatchesBuiltDigest(folder, "long.fle", data, size);
      if (matches && DigestOf(bytes, "long.fle") != Sha256Hex(data, size)) std::abort();
      break;
    }
    case 1:
    case 2: {
      const bool asteroids = choice % 4 == 2;
      const char* name = asteroids ? "asteroid.fle" : "long.fle";
      Write(folder + name, bytes);
      Write(folder + kDigestsFileName, Sha256Hex(bytes) + "  " + name + "\n");
      dayNumber = day;
      chartConstants(kDeltaT) = 0;
      const int channel = asteroids ? 6 : 5;
      if (OpenDataChannel(channel)) {
        if (asteroids)
          ReadAsteroidFile(1 + body % 4, channel);
        else
          ReadLongFile(10 + body % 2, 1720107.5, channel, 3850);
      }
      CloseDataChannel(channel);
      break;
    }
    default: {
      Write(folder + "data.fle", bytes);
      std::vector<unsigned char> read;
      const std::size_t limit = static_cast<std::size_t>(body) * 16;
      const DataFileStatus status = ReadDataFile(folder + "data.fle", limit, choice & 4, read);
      if (status == DataFileStatus::Good &&
          (read.size() != bytes.size() || (!read.empty() && std::memcmp(read.data(), bytes.data(), read.size()) != 0)))
        std::abort();
      break;
    }
  }
  return 0;
}
