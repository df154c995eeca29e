/*
 * Reads and writes files, converting text between the file's bytes and the program's code page at
 * that edge. A replacement goes to a temporary file in the same directory that is written, synced,
 * closed and only then renamed over the target; WriteFileAtomic does this in one call, TextChannel
 * spreads it from Open to Close. Write errors travel as errno values, of which the first is kept,
 * and a completed file is reported to one process-wide observer.
 */
#include "common/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/codepage.h"

namespace tavix {
namespace {
std::function<void(const std::string&)>& Observer() {
  static std::function<void(const std::string&)> observer;
  return observer;
}

bool ValidUtf8(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// The temporary file beside `path` that a rewrite goes through.
std::string TemporaryPath(const std::string& path) { return path + ".tmp-" + std::to_string(::getpid()); }
}  // namespace

std::string SystemReason(int error) { return std::strerror(error); }

int WriteAllBytes(int fd, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    // A write may take fewer bytes than asked, so the loop goes on from done. A result of 0
    // becomes EIO, as retrying it could loop for ever.
    const ssize_t put = ::write(fd, data + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return put < 0 ? errno : EIO;
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

int SyncToDisk(int fd) {
  if (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS) return 0;
  return errno;
}

void SetFileWriteObserver(std::function<void(const std::string&)> observer) { Observer() = std::move(observer); }

void NoteFileWritten(const std::string& path) {
  if (Observer()) Observer()(path);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FileTextToProgram(const std::string& bytes) {
  std::string b = bytes;
  if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xEF && static_cast<unsigned char>(b[1]) == 0xBB &&
      static_cast<unsigned char>(b[2]) == 0xBF)
    b.erase(0, 3);
  // One malformed sequence makes the whole text count as Windows-1252: in "caf" followed by a
  // final byte E9, that byte announces three bytes where one is left, so the text stays as it is.
  return ValidUtf8(b) ? Utf8ToCp1252(b) : b;
}

std::string ProgramTextToFile(const std::string& text) { return Cp1252ToUtf8(text); }

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes.clear();
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

std::vector<std::string> SplitTextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      // CR LF counts as one end: "a\r\n\nb" gives "a", an empty line and "b", while a line end at
      // the very end adds no empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
  // Reading into a local keeps the caller's lines unchanged when the file cannot be read.
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  lines = SplitTextLines(FileTextToProgram(bytes));
  return true;
}

bool WriteTextFileAtomic(const std::string& path, const std::string& text, std::string& reason) {
  return WriteFileAtomic(path, ProgramTextToFile(text), reason);
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string& reason) {
  const std::string temp = TemporaryPath(path);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    reason = SystemReason(errno);
    return false;
  }
  int error = WriteAllBytes(fd, bytes.data(), bytes.size());
  if (error == 0) error = SyncToDisk(fd);
  // The descriptor is closed even after a failure, and a close error counts only if nothing failed
  // before. The rename comes last, so an incomplete file does not reach the target name.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    std::remove(temp.c_str());
    reason = SystemReason(error);
    return false;
  }
  NoteFileWritten(path);
  return true;
}

// A channel that goes out of scope still completes its file, but the outcome is lost; call Close
// to learn it.
TextChannel::~TextChannel() { Close(); }

void TextChannel::Fail(int error) {
  // A step that failed without setting errno passes 0, which is kept as EIO because 0 in error_
  // means no failure.
  if (error_ == 0) error_ = error != 0 ? error : EIO;
}

std::string TextChannel::Reason() const { return error_ != 0 ? SystemReason(error_) : std::string(); }

bool TextChannel::Open(const std::string& path, Mode mode) {
  // Must come before the members change, since Close renames to the old path_. A failure of that
  // earlier file is then forgotten when error_ is reset.
  Close();
  path_ = path;
  mode_ = mode;
  error_ = 0;
  const std::string& target = mode == Mode::Append ? path : (tempPath_ = TemporaryPath(path));
  // Not blocking, so that a named pipe without a reader in the file's place cannot hold the
  // program; the file itself is then written blocking.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (mode == Mode::Append ? O_APPEND : O_TRUNC);
  const int fd = ::open(target.c_str(), flags, 0644);
  if (fd < 0) {
    Fail(errno);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file_ = ::fdopen(fd, mode == Mode::Append ? "ab" : "wb");
  if (!file_) {
    Fail(errno);
    ::close(fd);
    if (mode == Mode::Output) std::remove(tempPath_.c_str());
    return false;
  }
  return true;
}

void TextChannel::Write(const std::string& text) {
  if (!file_ || error_ != 0) return;
  std::string bytes = ProgramTextToFile(text);
  // Cleared so that a short write that sets no errno is not blamed on a stale one.
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail(errno);
}

bool TextChannel::Flush() {
  if (file_ && error_ == 0) {
    errno = 0;
    if (std::fflush(file_) != 0) Fail(errno);
  }
  return error_ == 0;
}

bool TextChannel::Close() {
  if (!file_) return error_ == 0;
  if (Flush()) {
    if (const int error = SyncToDisk(::fileno(file_)); error != 0) Fail(error);
  }
  // The stream is gone even when fclose fails, so file_ is cleared either way and a second Close
  // merely repeats the result.
  if (std::fclose(file_) != 0) Fail(errno);
  file_ = nullptr;
  if (mode_ == Mode::Output) {
    if (error_ == 0 && std::rename(tempPath_.c_str(), path_.c_str()) != 0) Fail(errno);
    if (error_ != 0) std::remove(tempPath_.c_str());
  }
  if (error_ == 0) NoteFileWritten(path_);
  return error_ == 0;
}

}  // namespace tavix
