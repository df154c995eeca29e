/*
 * Common ground for the tool: ending on an error, writing outputs through a temporary file,
 * reading the ephemeris and source tables, and packing integers. An output goes through Write, an
 * optional ReadBack and Commit; until Commit its data stay in a ".part" file, which either the
 * destructor or Fail removes. OpenEphemeris has to run before HelioState, since it sets the
 * library's search path and the folder named in error messages.
 */
#include "tools/minorbodies/support.h"

#include <swephexp.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>

namespace tavix::minorbodies {

namespace {

// A local static is built on first use, so the set exists whenever a caller needs it.
std::set<std::filesystem::path>& PendingFiles() {
  static std::set<std::filesystem::path> files;
  return files;
}

std::string ephemerisFolder;

}  // namespace

void Fail(const std::string& message) {
  std::cerr << "make_minorbodies: " << message << '\n';
  // std::exit does not unwind the stack, so destructors of local PendingOutput objects do not run
  // and their files must be removed here. The error code keeps a file that cannot be removed from
  // throwing.
  for (const auto& file : PendingFiles()) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
  std::exit(1);
}

std::string Format(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  // Text beyond 1023 characters is cut off; the result is still terminated.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

PendingOutput::PendingOutput(std::filesystem::path target) : target_(std::move(target)) {
  temporary_ = target_;
  // Appends to the whole name, so "long.fle" becomes "long.fle.part" in the same folder, and
  // Commit can rename it without crossing file systems.
  temporary_ += ".part";
  // Registered before anything is written, so a failure at any later point finds it.
  PendingFiles().insert(temporary_);
}

PendingOutput::~PendingOutput() {
  if (!committed_) {
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
  }
  // After a commit the temporary name no longer exists; just its entry is left to drop.
  PendingFiles().erase(temporary_);
}

void PendingOutput::Write(const std::string& bytes) {
  std::ofstream out(temporary_, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a disk that fills up late still shows in the test below.
  out.close();
  if (!out) Fail("cannot write " + temporary_.string());
}

std::string PendingOutput::ReadBack() const {
  std::ifstream in(temporary_, std::ios::binary);
  if (!in) Fail("cannot read back " + temporary_.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PendingOutput::Commit() {
  std::error_code error;
  // Replaces an existing target. If it fails, committed_ is still false and Fail removes the
  // temporary file.
  std::filesystem::rename(temporary_, target_, error);
  if (error) Fail("cannot write " + target_.string() + ": " + error.message());
  committed_ = true;
}

void OpenEphemeris(const std::string& folder) {
  if (!std::filesystem::is_directory(folder)) Fail("no Swiss Ephemeris folder " + folder);
  ephemerisFolder = folder;
  // swe_set_ephe_path takes a non-const char pointer, hence the writable, terminated copy.
  std::vector<char> path(folder.begin(), folder.end());
  path.push_back('\0');
  swe_set_ephe_path(path.data());
}

const std::string& EphemerisFolder() { return ephemerisFolder; }

std::array<double, 6> HelioState(double jd, int sweBody, const char* bodyName) {
  constexpr std::int32_t flags = SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_XYZ | SEFLG_J2000 |
                                 SEFLG_NONUT | SEFLG_TRUEPOS | SEFLG_SPEED;
  double xx[6];
  char error[AS_MAXCH] = "";
  // The result is negative on an error, otherwise the flags the library actually used.
  const std::int32_t result = swe_calc(jd, sweBody, flags, xx, error);
  if (result < 0)
    Fail(Format("%s at JD %.1f: %s (ephemeris files in %s)", bodyName, jd, error,
                ephemerisFolder.c_str()));
  // Missing files are not an error to the library: it computes from its analytical theory instead
  // and clears this bit, which is the only sign of the switch in the result.
  if ((result & SEFLG_SWIEPH) == 0)
    Fail(
        Format("%s at JD %.1f: the ephemeris files in %s do not cover this date (the library "
               "fell back to its analytical theory%s%s)",
               bodyName, jd, ephemerisFolder.c_str(), error[0] ? ": " : "", error));
  return {xx[0], xx[1], xx[2], xx[3], xx[4], xx[5]};
}

std::vector<std::string> SplitCsvLine(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one quote character, and the second is skipped; a
      // single one closes the quoted part, after which commas separate again.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

CsvTable::CsvTable(const std::filesystem::path& path) : path_(path) {
  std::ifstream in(path);
  if (!in) Fail("cannot read " + path.string());
  std::string line;
  if (!std::getline(in, line)) Fail(path.string() + ": empty file");
  header_ = SplitCsvLine(line);
  while (std::getline(in, line)) {
    // std::getline leaves the carriage return of a Windows line ending, so a blank line can arrive
    // as "\r".
    if (line.empty() || line == "\r") continue;
    rows_.push_back(SplitCsvLine(line));
    if (rows_.back().size() != header_.size())
      Fail(Format("%s: line %zu has %zu fields, the header %zu", path.string().c_str(),
                  rows_.size() + 1, rows_.back().size(), header_.size()));
  }
}

const std::string& CsvTable::Field(std::size_t row, const std::string& column) const {
  // Relies on the constructor having checked that rows are as wide as the header.
  for (std::size_t c = 0; c < header_.size(); ++c)
    if (header_[c] == column) return rows_.at(row)[c];
  Fail(path_.string() + ": no column " + column);
}

double SourceNumber(const std::string& text, const std::string& what,
                    const std::filesystem::path& source) {
  // Sign, digits with an optional point (at least one digit), optional exponent.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Counts digits on both sides of the point, so "5." and ".5" pass while "." fails.
  std::size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.') ++i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (digits > 0 && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++exponent;
    // An exponent mark without digits, as in "1e", voids the number.
    if (exponent == 0) digits = 0;
  }
  // Text left after the scan, as in "12x", is refused too. std::strtod alone would stop at the x
  // and return 12, and would also take "inf" or leading blanks.
  if (digits == 0 || i != text.size())
    Fail(source.string() + ": " + what + " is \"" + text + "\", not a number");
  return std::strtod(text.c_str(), nullptr);
}

std::string WithLeadingZero(const std::string& text) {
  if (!text.empty() && text[0] == '.') return "0" + text;
  if (text.size() > 1 && (text[0] == '-' || text[0] == '+') && text[1] == '.')
    return text.substr(0, 1) + "0" + text.substr(1);
  return text;
}

void PutInt32(std::string& out, std::int32_t value) {
  // Shifting an unsigned value avoids sign extension. The lowest byte goes first: 258 is stored as
  // 02 01 00 00 and -2 as FE FF FF FF.
  const auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Reverses PutInt32. The caller must make sure that four bytes follow from offset, as the index is
// not checked; going through unsigned char keeps bytes above 7F from spreading their sign into the
// higher bits.
std::int32_t GetInt32(const std::string& bytes, std::size_t offset) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i)
    u |= std::uint32_t{static_cast<unsigned char>(bytes[offset + i])} << (8 * i);
  return static_cast<std::int32_t>(u);
}

}  // namespace tavix::minorbodies
