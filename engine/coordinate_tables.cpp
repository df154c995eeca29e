#include "engine/coordinate_tables.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/basic.h"
#include "common/sha256.h"
#include "common/text_file.h"
#include "engine/frames.h"
#include "engine/interpolation.h"
#include "engine/kepler.h"
#include "engine/state.h"
#include "engine/engine_client.h"
#include "tables/data_files.h"
#include "tables/tables.h"

namespace tavix {

namespace {

enum class ChannelState { Closed, Open, Missing };

// The contents of a channel's file as read at an open, kept while the file is the same (same
// device, inode, size and modification times), so that the charts of many instants read their
// records from memory instead of the file. Its digest is taken once; at each opening it must
// equal the one the build wrote for the file ("digests.txt"), otherwise the file is not used, as if
// it were missing.
struct FileImage {
  bool valid = false;
  std::string digest;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};
  std::vector<unsigned char> bytes;

  bool Matches(const struct stat& st) const {
    return valid && device == st.st_dev && inode == st.st_ino && size == st.st_size &&
           modified.tv_sec == st.st_mtim.tv_sec && modified.tv_nsec == st.st_mtim.tv_nsec &&
           changed.tv_sec == st.st_ctim.tv_sec && changed.tv_nsec == st.st_ctim.tv_nsec;
  }
  // Reads the whole file and takes its digest; on a failed read, or for a file larger
  // than any table the build makes, the image is left invalid.
  void Load(int fd, const struct stat& st) {
    constexpr off_t kLargestImage = 64 << 20;
    valid = false;
    digest.clear();
    if (st.st_size < 0 || st.st_size > kLargestImage) {
      bytes.clear();
      bytes.shrink_to_fit();
      return;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got =
          pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      if (got <= 0) {
        bytes.clear();
        bytes.shrink_to_fit();
        return;
      }
      done += static_cast<std::size_t>(got);
    }
    device = st.st_dev;
    inode = st.st_ino;
    size = st.st_size;
    modified = st.st_mtim;
    changed = st.st_ctim;
    valid = true;
    digest = Sha256Hex(bytes.data(), bytes.size());
  }
};

struct DataChannel {
  explicit DataChannel(const char* name) : fileName(name) {}
  const char* fileName;
  std::string path;  // the file of the opening, while open
  int fd = -1;
  ChannelState state = ChannelState::Closed;
  long long integers = 0;  // length of the file in 4-byte integers
  FileImage image;
};

DataChannel channels[2] = {DataChannel("long.fle"), DataChannel("asteroid.fle")};

DataChannel* ChannelOf(int channel) {
  if (channel == 5) return &channels[0];
  if (channel == 6) return &channels[1];
  return nullptr;
}

std::string ChannelPath(const DataChannel& c) { return programDirectory + c.fileName; }

// Reads `count` little-endian 32-bit integers from integer index `first` of the channel.
bool ReadIntegers(int channel, long long first, int count, std::int32_t* out) {
  DataChannel* c = ChannelOf(channel);
  if (!c || c->state != ChannelState::Open) return false;
  if (first < 0 || first + count > c->integers) return false;
  // An open channel holds the checked image of its file.
  if (count > 32 || !c->image.valid) return false;
  const unsigned char* bytes = c->image.bytes.data() + first * 4;
  for (int i = 0; i < count; ++i) {
    const unsigned char* b = bytes + 4 * i;
    out[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) |
                                       (static_cast<std::uint32_t>(b[1]) << 8) |
                                       (static_cast<std::uint32_t>(b[2]) << 16) |
                                       (static_cast<std::uint32_t>(b[3]) << 24));
  }
  return true;
}

// Record number n of the instant and the fraction p (-0.5..0.5) beyond it.
void RecordOfInstant(double originDay, double step, long long& n, double& p) {
  // Far outside every table for an instant that is not finite or absurdly far: no record is read.
  const double t = (dayNumber + chartConstants(kDeltaT) - originDay) / step;
  n = RoundWithin(t, -1, 1000000000);
  p = std::isfinite(t) ? t - static_cast<double>(n) : 0;
}

// Six records of x, y, z interpolated at the middle one into the work state (J2000).
void InterpolateRecords(const std::int32_t* records, double p, double unit, double step) {
  for (int c = 0; c < 3; ++c) {
    std::int32_t f[6];
    for (int k = 0; k < 6; ++k) f[k] = records[3 * k + c];
    double value, rate;
    EverettSix(f + 2, p, value, rate);
    workPosition(c + 1) = value * unit;
    workVelocity(c + 1) = rate * unit / step;
  }
}

// The J2000 state: its elements for `body`, then the state rotated to the ecliptic of date.
void FinishTableState(int body) {
  if (body > 0) DeferElements(body, workPosition, workVelocity);
  ApplyFrameMatrix(8, 1, workPosition);
  ApplyFrameMatrix(8, 1, workVelocity);
}

constexpr double kPlutonOriginJd = -332.5;
constexpr double kPlutonStep = 160.0;
constexpr long long kPlutonRecords = 17609;

}  // namespace

bool OpenDataChannel(int channel) {
  DataChannel* c = ChannelOf(channel);
  if (!c) return false;
  CloseDataChannel(channel);
  // Non-blocking, so that a named pipe in the file's place cannot hold the program; only a regular
  // file whose bytes are those the build made is used, anything else counts as missing.
  const int fd = open(ChannelPath(*c).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    c->state = ChannelState::Missing;
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    c->state = ChannelState::Missing;
    return false;
  }
  if (!c->image.Matches(st)) c->image.Load(fd, st);
  if (!c->image.valid || c->image.digest != BuiltDigest(programDirectory, c->fileName)) {
    close(fd);
    c->state = ChannelState::Missing;
    return false;
  }
  c->fd = fd;
  c->path = ChannelPath(*c);
  c->integers = static_cast<long long>(st.st_size) / 4;
  c->state = ChannelState::Open;
  return true;
}

void CloseDataChannel(int channel) {
  DataChannel* c = ChannelOf(channel);
  if (!c) return;
  if (c->fd >= 0) close(c->fd);
  c->fd = -1;
  c->path.clear();
  c->integers = 0;
  c->state = ChannelState::Closed;
}

bool HoldDataChannel(int channel) {
  DataChannel* c = ChannelOf(channel);
  if (!c) return false;
  if (c->state == ChannelState::Open && c->path.size() == programDirectory.size() + std::strlen(c->fileName) &&
      c->path.compare(0, programDirectory.size(), programDirectory) == 0)
    return true;
  return OpenDataChannel(channel);
}

bool DataChannelOpen(int channel) {
  DataChannel* c = ChannelOf(channel);
  return c && c->state == ChannelState::Open;
}

bool DataChannelFilePresent(int channel) {
  DataChannel* c = ChannelOf(channel);
  if (!c) return false;
  switch (c->state) {
    case ChannelState::Open: return true;
    case ChannelState::Missing: return false;
    case ChannelState::Closed: break;
  }
  // Opened and closed again: the image of the file as it is now tells.
  if (!OpenDataChannel(channel)) {
    c->state = ChannelState::Closed;
    return false;
  }
  CloseDataChannel(channel);
  return true;
}

bool ReadLongFile(int body, double originJd, int channel, int recordsPerBody) {
  long long n;
  double p;
  RecordOfInstant(originJd - 1721089.0, 200.0, n, p);
  if (n - 2 < 0 || n + 3 >= recordsPerBody) return false;
  const long long first = 3LL * recordsPerBody * (body - 10) + 3 * n - 6;
  std::int32_t records[18];
  if (!ReadIntegers(channel, first, 18, records)) return false;
  const double unit = (body == 34 || body == 59 || body == 61) ? 1e-6 : 1e-7;
  InterpolateRecords(records, p, unit, 200.0);
  FinishTableState(body);
  return true;
}

bool ReadAsteroidFile(int fileBody, int channel) {
  const int recordsPerBody = 2921;
  long long n;
  double p;
  RecordOfInstant(620883.5, 40.0, n, p);
  if (n - 2 < 0 || n + 3 >= recordsPerBody) return false;
  const long long first = 8763LL * (fileBody - 1) + 3 * n - 6;
  std::int32_t records[18];
  if (!ReadIntegers(channel, first, 18, records)) return false;
  const bool coarse = fileBody == 1 || fileBody == 7 || fileBody == 8 || fileBody == 10;
  InterpolateRecords(records, p, coarse ? 1e-7 : 1e-8, 40.0);
  FinishTableState(fileBody + 102);
  return true;
}

bool PlutonTableCovers(double day) {
  const double t = (day - (kPlutonOriginJd - 1721089.0)) / kPlutonStep;
  const long long n = RoundWithin(t, -1, 1000000000);
  return n - 2 >= 0 && n + 3 < kPlutonRecords;
}

bool ReadPlutonTable(int body) {
  long long n;
  double p;
  RecordOfInstant(kPlutonOriginJd - 1721089.0, kPlutonStep, n, p);
  if (n - 2 < 0 || n + 3 >= kPlutonRecords) return false;
  const long long first = 52827LL * (body - 6) + 1 + 3 * n - 6;
  InterpolateRecords(plutonTable.data() + first, p, 1e-7, kPlutonStep);
  FinishTableState(body);
  return true;
}

bool ReadBuiltinElements(int tableBody) {
  const int records = 1461;
  long long n;
  double p;
  RecordOfInstant(620883.5, 80.0, n, p);
  if (n - 2 < 0 || n + 3 >= records) return false;
  const long long first = 8766LL * (tableBody - 1) + 6 * n - 11;
  const std::int32_t* r = minorPlanetElements.data() + first;
  for (int element = 1; element <= 6; ++element) {
    long long f[6];
    for (int k = 0; k < 6; ++k) f[k] = r[6 * k + element - 1];
    if (element == 2) {
      for (int j = 1; j < 6; ++j)
        if (f[j] < f[j - 1]) {
          for (int i = 0; i < j; ++i) f[i] -= 360000000;
          break;
        }
    }
    double value, rate;
    EverettSix(f + 2, p, value, rate);
    elementsTable(kWorkBody, element) = value * 1e-6;
  }
  return true;
}

bool InterpolateIntegration(double startDay) {
  if (!(integrationStep > 0)) return false;
  const double t = (dayNumber + chartConstants(kDeltaT) - startDay) / integrationStep;
  if (!std::isfinite(t)) return false;
  const long long n = RoundWithin(t, -1, 1000000000);
  const double p = t - static_cast<double>(n);
  if (!integrationTable.HasRow(n - 2) || !integrationTable.HasRow(n + 3)) return false;
  for (int c = 1; c <= 3; ++c) {
    // Whole units of 1e-7 AU, as in the other tables, held in 64 bits for any distance.
    double f[6];
    for (int k = 0; k < 6; ++k)
      f[k] = std::round(integrationTable(c, static_cast<int>(n - 2 + k)) * 1e7);
    double value, rate;
    EverettSix(f + 2, p, value, rate);
    workPosition(c) = value * 1e-7;
    workVelocity(c) = rate * 1e-7 / integrationStep;
  }
  FinishTableState(0);
  return true;
}

bool CheckLongFileRange(double startDay, double endDay, int body) {
  if (body <= 10) return true;
  const double earlier = std::min(startDay, endDay), later = std::max(startDay, endDay);
  if ((earlier <= 621283.5 || later > 737283.5) && !DataChannelFilePresent(5)) {
    lastAnswer = EngineAlert("for dates before 6 Feb 1701 or after 10 Sep 2018,|"
                             "the file 'long.fle' must be in the program's directory.||",
                             "  OK  ", 1);
    cancelFlag = true;
    doneFlag = false;
    return false;
  }
  return true;
}

}  // namespace tavix
