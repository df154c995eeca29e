#include "readers/chart_records.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "common/basic.h"
#include "common/text_file.h"

namespace tavix {

namespace {

// The wait for another program's lock: attempts, and the pause between them.
constexpr int kLockAttempts = 200;
constexpr useconds_t kLockPauseMicroseconds = 50000;

std::string Quoted(const std::string& field) {
  std::string q = "\"";
  for (char c : field) {
    q += c;
    if (c == '"') q += '"';
  }
  return q + "\"";
}

// Takes the exclusive lock of the open file, waiting up to about ten seconds for another program
// that holds it.
bool LockForAppend(int fd, std::string& reason) {
  for (int attempt = 0;; ++attempt) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || attempt >= kLockAttempts) {
      reason = errno == EWOULDBLOCK ? std::string("the file is locked by another program") : SystemReason(errno);
      return false;
    }
    ::usleep(kLockPauseMicroseconds);
  }
}

}  // namespace

std::string FormatChartRecord(double dayNumberValue, double latitude, double longitude, const std::string& name) {
  return Quoted(Fixed(dayNumberValue, 14, 6)) + "," + Quoted(Fixed(latitude, 8, 4)) + "," +
         Quoted(Fixed(longitude, 9, 4)) + "," + Quoted(name) + "\r\n";
}

bool ParseChartRecord(const std::string& line, std::vector<std::string>& fields) {
  fields.clear();
  std::size_t i = 0;
  const std::size_t n = line.size();
  for (;;) {
    while (i < n && line[i] == ' ') ++i;
    std::string field;
    if (i < n && line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        if (line[i] == '"') {
          if (i + 1 < n && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        field += line[i++];
      }
      if (!closed) return false;
      while (i < n && line[i] == ' ') ++i;
      if (i < n && line[i] != ',') {
        // A lone quote inside a quoted field, as older files wrote it: keep it.
        field += '"';
        std::size_t close = line.find('"', i);
        if (close == std::string::npos) return false;
        field += line.substr(i, close - i);
        i = close + 1;
        while (i < n && line[i] == ' ') ++i;
        if (i < n && line[i] != ',') return false;
      }
    } else {
      while (i < n && line[i] != ',') field += line[i++];
      field = Trim(field);
    }
    fields.push_back(field);
    if (fields.size() > 4) return false;
    if (i >= n) break;
    ++i;  // the comma
  }
  return fields.size() == 4;
}

bool ReadChartRecord(const std::string& line, std::vector<std::string>& fields, ChartRecordValues& values) {
  if (!ParseChartRecord(line, fields)) return false;
  double day = 0, latitude = 0, longitude = 0;
  if (!WholeNumber(fields[0], day) || !WholeNumber(fields[1], latitude) || !WholeNumber(fields[2], longitude))
    return false;
  if (!(day >= kFirstChartDayNumber && day <= kLastChartDayNumber)) return false;
  if (!(std::fabs(latitude) < 90) || !(std::fabs(longitude) <= 180)) return false;
  values.dayNumber = day;
  values.latitude = latitude;
  values.longitude = longitude;
  values.name = fields[3];
  return true;
}

std::vector<std::string> DatabaseLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  const std::size_t n = bytes.size();
  std::size_t i = start;
  while (i < n) {
    std::size_t end = i;
    while (end < n && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    lines.push_back(FileTextToProgram(bytes.substr(i, end - i)));
    if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n') ++end;
    i = end + 1;
  }
  return lines;
}

bool AppendToDatabase(const std::string& path, const std::string& text, std::string& reason) {
  // Non-blocking, so that a named pipe in the file's place cannot hold the program; read access
  // only to look at the last byte.
  int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  bool readable = fd >= 0;
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    reason = SystemReason(errno);
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    reason = SystemReason(errno);
    ::close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = "not a regular file";
    ::close(fd);
    return false;
  }
  // Another program appending at the same time holds the lock until its record is whole (or cut
  // back); the size read under the lock is then the one to cut back to. Closing the file releases
  // the lock.
  if (!LockForAppend(fd, reason)) {
    ::close(fd);
    return false;
  }
  if (::fstat(fd, &st) != 0) {
    reason = SystemReason(errno);
    ::close(fd);
    return false;
  }
  const off_t before = st.st_size;
  std::string bytes = ProgramTextToFile(text);
  if (before > 0) {
    char last = '\n';
    // A file that cannot be read gets the line end in any case: an empty line reads as nothing.
    if (!readable || ::pread(fd, &last, 1, before - 1) != 1) last = 0;
    if (last != '\n' && last != '\r') bytes.insert(0, "\r\n");
  }
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (put == 0) {
      error = EIO;
      break;
    }
    done += static_cast<std::size_t>(put);
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (error != 0) {
    // Whatever part of the record reached the file is taken back.
    const bool cutBack = ::ftruncate(fd, before) == 0;
    static_cast<void>(cutBack);
    ::close(fd);
    reason = SystemReason(error);
    return false;
  }
  if (::close(fd) != 0) {
    reason = SystemReason(errno);
    return false;
  }
  NoteFileWritten(path);
  return true;
}

}  // namespace tavix
