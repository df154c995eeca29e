/*
 * Reads data files whole and checks them against the build's list of digests. OpenDataFile settles
 * type and size before a byte is read, ReadOpenFile fetches the content and closes the descriptor,
 * and the two public readers differ in filling a vector or a caller's buffer. The "Built" variants
 * add the digest check on top, reading the digests file again at each call. A failure travels up
 * as a status, and the first one ends the work.
 */
#include "tables/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/resident_memory.h"
#include "common/sha256.h"

namespace tavix {

namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The digests file is a few lines; anything larger is not the build's.
constexpr std::size_t kLargestDigestsFile = 64 * 1024;

}  // namespace

namespace {

// Opens the regular file at `path` and checks its size against `maxBytes` (exactly, with
// `exactBytes`); the size in `size`, the descriptor in `fd` when Good.
DataFileStatus OpenDataFile(const std::string& path, std::size_t maxBytes, bool exactBytes, int& fd,
                            std::size_t& size) {
  // Without O_NONBLOCK, opening a named pipe would wait for a writer before its type could be
  // checked. O_CLOEXEC keeps the descriptor out of programs started by exec.
  fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? DataFileStatus::Missing : DataFileStatus::Unreadable;
  struct stat st;
  // The check uses the open descriptor, not the path, so it describes the very file that is read
  // later, even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return DataFileStatus::Unreadable;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return DataFileStatus::NotRegular;
  }
  const auto bytes = static_cast<unsigned long long>(st.st_size);
  // With maxBytes 100, a file of 99 bytes passes only without exactBytes, one of 100 passes either
  // way and one of 101 never does.
  if (st.st_size < 0 || bytes > maxBytes || (exactBytes && bytes != maxBytes)) {
    ::close(fd);
    return DataFileStatus::WrongSize;
  }
  size = static_cast<std::size_t>(bytes);
  return DataFileStatus::Good;
}

// Reads `size` bytes of the open file into dest and closes it.
DataFileStatus ReadOpenFile(int fd, unsigned char* dest, std::size_t size) {
  // One read may deliver less than asked, so the loop continues at offset done until size is
  // reached. An interrupted call is repeated; a result of 0 means that the file has become shorter
  // since its size was taken, and counts as unreadable.
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd, dest + done, size - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ::close(fd);
      return DataFileStatus::Unreadable;
    }
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return DataFileStatus::Good;
}

}  // namespace

DataFileStatus ReadDataFile(const std::string& path, std::size_t maxBytes, bool exactBytes,
                            std::vector<unsigned char>& bytes) {
  bytes.clear();
  int fd;
  std::size_t size;
  const DataFileStatus status = OpenDataFile(path, maxBytes, exactBytes, fd, size);
  if (status != DataFileStatus::Good) return status;
  bytes.resize(size);
  if (ReadOpenFile(fd, bytes.data(), size) != DataFileStatus::Good) {
    bytes.clear();
    return DataFileStatus::Unreadable;
  }
  return DataFileStatus::Good;
}

DataFileStatus ReadDataFileInto(const std::string& path, unsigned char* dest, std::size_t bytes) {
  int fd;
  std::size_t size;
  const DataFileStatus status = OpenDataFile(path, bytes, true, fd, size);
  if (status != DataFileStatus::Good) return status;
  // Done only after the size check has passed, so a missing or wrong file leaves the buffer's
  // pages alone.
  PopulateForWriting(dest, size);
  return ReadOpenFile(fd, dest, size);
}

// A matching line has 64 digits, two blanks and the name, so a name of 5 characters needs a length
// of 71, not counting a closing carriage return. Comparing the whole length keeps a name from
// matching a longer one. A line with a bad digit is passed over, and the first good line wins.
std::string DigestOf(const std::string& digestsText, const std::string& name) {
  std::size_t start = 0;
  while (start < digestsText.size()) {
    std::size_t end = digestsText.find('\n', start);
    if (end == std::string::npos) end = digestsText.size();
    std::size_t length = end - start;
    if (length > 0 && digestsText[start + length - 1] == '\r') --length;
    // "<64 hex digits>  <name>", the name to the end of the line.
    if (length == 66 + name.size() && digestsText.compare(start + 64, 2, "  ") == 0 &&
        digestsText.compare(start + 66, name.size(), name) == 0) {
      bool hex = true;
      for (std::size_t i = 0; i < 64 && hex; ++i) hex = IsHexDigit(digestsText[start + i]);
      if (hex) return digestsText.substr(start, 64);
    }
    start = end + 1;
  }
  return "";
}

std::string BuiltDigest(const std::string& directory, const std::string& name) {
  std::vector<unsigned char> list;
  if (ReadDataFile(directory + kDigestsFileName, kLargestDigestsFile, false, list) != DataFileStatus::Good) return "";
  return DigestOf(std::string(list.begin(), list.end()), name);
}

bool MatchesBuiltDigest(const std::string& directory, const std::string& name, const unsigned char* bytes,
                        std::size_t length) {
  const std::string digest = BuiltDigest(directory, name);
  // An empty digest means that none is known, which counts as a mismatch and spares hashing the
  // bytes.
  return !digest.empty() && digest == Sha256Hex(bytes, length);
}

DataFileStatus ReadBuiltDataFileInto(const std::string& directory, const std::string& name,
                                     unsigned char* dest, std::size_t bytes) {
  // On Damaged the bytes stay in dest, so the caller must go by the status; the vector variant
  // below empties its result instead.
  const DataFileStatus status = ReadDataFileInto(directory + name, dest, bytes);
  if (status != DataFileStatus::Good) return status;
  return MatchesBuiltDigest(directory, name, dest, bytes) ? DataFileStatus::Good
                                                          : DataFileStatus::Damaged;
}

DataFileStatus ReadBuiltDataFile(const std::string& directory, const std::string& name, std::size_t maxBytes,
                                 bool exactBytes, std::vector<unsigned char>& bytes) {
  const DataFileStatus status = ReadDataFile(directory + name, maxBytes, exactBytes, bytes);
  if (status != DataFileStatus::Good) return status;
  if (!MatchesBuiltDigest(directory, name, bytes.data(), bytes.size())) {
    bytes.clear();
    return DataFileStatus::Damaged;
  }
  return DataFileStatus::Good;
}

}  // namespace tavix
