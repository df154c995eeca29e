/*
 * Reports errors, keeps unfinished outputs from surviving a failed run, and reads and splits text
 * for the build-time tools. The fault count and the set of temporary names are shared by the whole
 * process: each PendingOutput enters its name on construction and takes it out on commit or
 * destruction. Fail and StopOnFaults delete whatever is still in that set before they exit. A tool
 * therefore calls StartTool first, collects faults, and then constructs, writes, checks and
 * commits its output in that order.
 */
#include "tools/support/tool_support.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "common/constants.h"

namespace tavix::tools {

namespace {

std::string toolName = "tool";
int faultCount = 0;

std::set<std::string>& PendingFiles() {
  static std::set<std::string> files;
  return files;
}

void RemovePendingFiles() {
  for (const std::string& file : PendingFiles()) std::remove(file.c_str());
}

}  // namespace

void StartTool(const char* name) { toolName = name; }

void Fail(const std::string& message) {
  // Flushing stdout first keeps the tool's earlier normal output ahead of the message when both
  // streams go to the same place.
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", toolName.c_str(), message.c_str());
  // std::exit does not run the destructors of local objects, so a PendingOutput in main would
  // leave its .part file behind without this call.
  RemovePendingFiles();
  std::exit(1);
}

void Fault(const std::string& source, const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s: %s\n", toolName.c_str(), source.c_str(), message.c_str());
  ++faultCount;
}

int FaultCount() { return faultCount; }

void StopOnFaults() {
  if (faultCount == 0) return;
  RemovePendingFiles();
  std::exit(1);
}

// Formats twice: the first pass only measures, the second fills a string of that length. The first
// pass uses up args, so the second needs its own copy. A formatting error (negative length) gives
// an empty string.
std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

// temporary_ is built from the member target_, as the parameter has already been moved from; this
// relies on target_ being declared before temporary_.
PendingOutput::PendingOutput(std::string target)
    : target_(std::move(target)), temporary_(target_ + ".part") {
  PendingFiles().insert(temporary_);
}

PendingOutput::~PendingOutput() {
  if (!committed_) std::remove(temporary_.c_str());
  PendingFiles().erase(temporary_);
}

// Opening with "wb" empties the file, so a second Write replaces the first instead of adding to
// it.
void PendingOutput::Write(const std::string& bytes) {
  std::FILE* file = std::fopen(temporary_.c_str(), "wb");
  bool ok = file != nullptr;
  if (ok) {
    ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands before && so that the file is closed even after a short write; its result
    // counts because buffered bytes may fail to reach the disk only at this point.
    ok = std::fclose(file) == 0 && ok;
  }
  if (!ok) Fail("cannot write " + temporary_);
}

std::string PendingOutput::ReadBack() const {
  std::string bytes;
  if (!ReadFileBytes(temporary_, bytes)) Fail("cannot read back " + temporary_);
  return bytes;
}

std::string PendingOutput::ReadBack(std::size_t expectedBytes) const {
  std::string bytes = ReadBack();
  if (bytes.size() != expectedBytes)
    Fail(temporary_ + ": " + std::to_string(bytes.size()) + " bytes written, expected " +
         std::to_string(expectedBytes));
  return bytes;
}

void PendingOutput::Commit() {
  // The name is still in the pending set here, so when the rename fails, Fail also deletes the
  // temporary file.
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
    Fail("cannot write " + target_ + ": " + std::strerror(errno));
  committed_ = true;
  PendingFiles().erase(temporary_);
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  bytes.clear();
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  // The error flag must be read before fclose, which ends the stream. A read error returns false,
  // but bytes then holds what was read up to it.
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  lines.clear();
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    pos = end + 1;
  }
  return true;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) Fail("cannot read " + path);
  return lines;
}

// Empty fields are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty field.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    fields.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return fields;
    start = at + 1;
  }
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  const auto space = [&](std::size_t k) {
    // The cast is needed for bytes from 0x80 up, which may be negative as char and are then
    // outside what isspace accepts.
    return std::isspace(static_cast<unsigned char>(text[k])) != 0;
  };
  while (i < text.size()) {
    while (i < text.size() && space(i)) ++i;
    const std::size_t start = i;
    while (i < text.size() && !space(i)) ++i;
    // After trailing white space no word follows and i equals start, so no empty word is added.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::string TrimSpace(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Turns both places into unit vectors and takes the angle from the distance between them. Places
// 90 degrees apart have a chord of 1.4142; the arcsine of half of it is 45 degrees, doubled to 90.
double AngularSeparation(double ra1, double dec1, double ra2, double dec2) {
  const auto unit = [](double ra, double dec, double v[3]) {
    const double a = ra / kRadToDeg, d = dec / kRadToDeg;
    v[0] = std::cos(d) * std::cos(a);
    v[1] = std::cos(d) * std::sin(a);
    v[2] = std::sin(d);
  };
  double u[3], w[3];
  unit(ra1, dec1, u);
  unit(ra2, dec2, w);
  // From the chord, which keeps its precision for small angles.
  const double chord = std::sqrt((u[0] - w[0]) * (u[0] - w[0]) + (u[1] - w[1]) * (u[1] - w[1]) +
                                 (u[2] - w[2]) * (u[2] - w[2]));
  return 2 * std::asin(chord / 2) * kRadToDeg;
}

}  // namespace tavix::tools
