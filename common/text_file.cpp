#include "common/text_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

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
}  // namespace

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

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  std::string text = FileTextToProgram(bytes);
  lines.clear();
  std::string cur;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return true;
}

bool WriteTextFileAtomic(const std::string& path, const std::string& text) {
  TextChannel ch;
  if (!ch.Open(path, TextChannel::Mode::Output)) return false;
  ch.Write(text);
  return ch.Close();
}

TextChannel::~TextChannel() { Close(); }

bool TextChannel::Open(const std::string& path, Mode mode) {
  Close();
  path_ = path;
  mode_ = mode;
  failed_ = false;
  if (mode == Mode::Append) {
    file_ = std::fopen(path.c_str(), "ab");
  } else {
    tempPath_ = path + ".tmp-" + std::to_string(::getpid());
    file_ = std::fopen(tempPath_.c_str(), "wb");
  }
  return file_ != nullptr;
}

void TextChannel::Write(const std::string& text) {
  if (!file_) return;
  std::string bytes = ProgramTextToFile(text);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
}

bool TextChannel::Close() {
  if (!file_) return true;
  bool ok = std::fflush(file_) == 0 && !failed_;
  if (ok) ::fsync(::fileno(file_));
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  if (mode_ == Mode::Output) {
    if (ok && std::rename(tempPath_.c_str(), path_.c_str()) == 0) {
      NoteFileWritten(path_);
    } else {
      std::remove(tempPath_.c_str());
      ok = false;
    }
  } else if (ok) {
    NoteFileWritten(path_);
  }
  return ok;
}

}  // namespace tavix
