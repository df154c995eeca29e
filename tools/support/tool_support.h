// What the build-time tools share: failing with a message that names the source, outputs written
// under a temporary name and renamed only once checked, source text files, the items files of the
// built-in data stream, angles on the sky, little-endian binary fields and the Swiss Ephemeris.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tavix::tools {

// Paths are taken and given as strings (a std::filesystem::path converts to one), so that the
// header stays light for the tools that do not use <filesystem>.

// ---- Failing

// The tool's name, which begins every message: "<tool>: <message>".
void StartTool(const char* name);

// Prints the message, removes every output still pending and exits with status 1.
[[noreturn]] void Fail(const std::string& message);

// Prints "<tool>: <source>: <message>" and counts it, so that a tool can report everything wrong
// with its sources before it stops at StopOnFaults.
void Fault(const std::string& source, const std::string& message);
int FaultCount();
// Removes every output still pending and exits with status 1 when a fault was reported.
void StopOnFaults();

// printf-style text.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- Outputs

// An output written beside its target under the name <target>.part; Commit renames it over the
// target once every check has passed. Until then Fail, StopOnFaults and the destructor remove it,
// so a failed run never leaves a half-checked file under the target's name.
class PendingOutput {
 public:
  explicit PendingOutput(std::string target);
  ~PendingOutput();
  PendingOutput(const PendingOutput&) = delete;
  PendingOutput& operator=(const PendingOutput&) = delete;

  void Write(const std::string& bytes);
  // The bytes as they lie in the temporary file; the second form fails unless there are
  // `expectedBytes` of them.
  std::string ReadBack() const;
  std::string ReadBack(std::size_t expectedBytes) const;
  void Commit();
  const std::string& Target() const { return target_; }
  const std::string& Temporary() const { return temporary_; }

 private:
  std::string target_;
  std::string temporary_;
  bool committed_ = false;
};

// ---- Source files

// The bytes of a file; false when it cannot be read.
bool ReadFileBytes(const std::string& path, std::string& bytes);

// The lines of a file as their bytes stand, without the LF and a CR before it; false when the file
// cannot be read. The other form fails with "cannot read <path>".
bool ReadLines(const std::string& path, std::vector<std::string>& lines);
std::vector<std::string> ReadLines(const std::string& path);

// The fields between the separators: n separators give n + 1 fields.
std::vector<std::string> Split(const std::string& text, char separator);
// The words of a line separated by white space.
std::vector<std::string> SplitWords(const std::string& text);
// The text without blanks, tabs and CRs at its ends.
std::string TrimSpace(const std::string& text);

// ---- Items files of the built-in data stream
//
// One item per line, its bytes stored as they stand (8-bit, no code page conversion); a CR before
// the LF is dropped; an empty line is the empty item; a line starting with '#' is a comment. The
// stream compiler takes the lines as they are, and the loader takes an item in enclosing double
// quotes without them.

// "# <comment>".
void AddComment(std::string& text, const std::string& comment);
// The item as it stands, or in double quotes where the rules would change it: blanks at its ends,
// a leading '#', enclosing quotes of its own. An item holding a line end or a NUL byte fails.
void AddItem(std::string& text, const std::string& item);
// A text item, always in double quotes; the empty item stays an empty line.
void AddQuotedItem(std::string& text, const std::string& item);

// The items of a file as stored (quotes kept), comments left out; false with the reason when the
// file cannot be read or an item holds a NUL byte.
bool ReadStoredItems(const std::string& path, std::vector<std::string>& items,
                     std::string& error);
// A stored item as the loader takes it.
std::string ItemValue(const std::string& stored);
// The items of a file as the loader takes them; fails when the file cannot be read.
std::vector<std::string> ReadItems(const std::string& path);
// The same, failing unless there are `expected` items; the message names the source they were made
// from.
std::vector<std::string> ReadItems(const std::string& path, std::size_t expected,
                                   const std::string& source);

// A number item: optional sign, digits with an optional decimal point (at least one digit), an
// optional exponent introduced by E or D (either case) with an optional sign and digits; nothing
// else, and finite.
bool ParseNumberItem(const std::string& item, double& value);
// The value of a number item; fails with "<where>: "<item>" is not a number" otherwise.
double NumberItem(const std::string& item, const std::string& where);
// Every item of the file as a number, `expected` of them; the messages name the source.
std::vector<double> ReadNumberItems(const std::string& path, std::size_t expected,
                                    const std::string& source);

// ---- Places on the sky

// The angle between two places (right ascension and declination, or longitude and latitude, in
// degrees), in degrees.
double AngularSeparation(double ra1, double dec1, double ra2, double dec2);

// ---- Little-endian binary fields

inline void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::uint64_t GetLittleEndian(const std::string& in, std::size_t offset, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= std::uint64_t{static_cast<unsigned char>(in[offset + i])} << (8 * i);
  return value;
}

inline void PutInt16(std::string& out, std::int16_t v) {
  PutLittleEndian(out, static_cast<std::uint16_t>(v), 2);
}
inline std::int16_t GetInt16(const std::string& in, std::size_t offset) {
  return static_cast<std::int16_t>(GetLittleEndian(in, offset, 2));
}
inline void PutInt32(std::string& out, std::int32_t v) {
  PutLittleEndian(out, static_cast<std::uint32_t>(v), 4);
}
inline std::int32_t GetInt32(const std::string& in, std::size_t offset) {
  return static_cast<std::int32_t>(GetLittleEndian(in, offset, 4));
}
inline void PutDouble(std::string& out, double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  PutLittleEndian(out, bits, 8);
}
inline double GetDouble(const std::string& in, std::size_t offset) {
  const std::uint64_t bits = GetLittleEndian(in, offset, 8);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

// ---- The Swiss Ephemeris

// Points the library at the folder of its files; fails when there is no such folder.
void OpenEphemeris(const std::string& folder);
const std::string& EphemerisFolder();

// swe_calc at the Julian Day jd (dynamical time) from the ephemeris files (SEFLG_SWIEPH is added
// to the flags). Fails naming the body (`name`, or the library's name for it), the date and the
// folder when the library reports an error or falls back to its analytical theory.
void EphemerisCalc(double jd, int body, std::int32_t flags, double result[6],
                   const char* name = nullptr);

}  // namespace tavix::tools
