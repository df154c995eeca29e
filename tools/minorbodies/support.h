// Helpers shared by the parts of make_minorbodies: failing with a message, the Swiss Ephemeris
// set-up, comma-separated source files, and writing an output only after it has been checked.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavix::minorbodies {

// Prints "make_minorbodies: <message>", removes the outputs still pending and exits with 1.
[[noreturn]] void Fail(const std::string& message);

// printf-style text.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// An output written under a temporary name beside its target; Commit renames it over the target
// once every check has passed. A failure before that removes the temporary file.
class PendingOutput {
 public:
  explicit PendingOutput(std::filesystem::path target);
  ~PendingOutput();
  PendingOutput(const PendingOutput&) = delete;
  PendingOutput& operator=(const PendingOutput&) = delete;
  void Write(const std::string& bytes);
  // The bytes as they lie in the temporary file.
  std::string ReadBack() const;
  void Commit();
  const std::filesystem::path& Target() const { return target_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  bool committed_ = false;
};

// Points the library at the ephemeris folder.
void OpenEphemeris(const std::string& folder);
const std::string& EphemerisFolder();

// Heliocentric position and velocity (AU, AU per day), ecliptic and equinox J2000, geometric,
// from the ephemeris files at Julian Day jd (dynamical time). Fails when the library cannot use
// the files for that body and date rather than falling back to its analytical theory.
std::array<double, 6> HelioState(double jd, int sweBody, const char* bodyName);

// A comma-separated file with a header line: fields by column name; quoted fields may hold
// commas and doubled quotes.
class CsvTable {
 public:
  explicit CsvTable(const std::filesystem::path& path);
  std::size_t Rows() const { return rows_.size(); }
  const std::string& Field(std::size_t row, const std::string& column) const;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::vector<std::string> header_;
  std::vector<std::vector<std::string>> rows_;
};

std::vector<std::string> SplitCsvLine(const std::string& line);

// A decimal number of the source ("12.5", ".376", "-0.5E3"); fails naming the file otherwise.
double SourceNumber(const std::string& text, const std::string& what,
                    const std::filesystem::path& source);

// The number text of the source with a leading zero before a bare decimal point (".37" gives
// "0.37"), so that every number item starts with a digit or a sign.
std::string WithLeadingZero(const std::string& text);

void PutInt32(std::string& out, std::int32_t value);
std::int32_t GetInt32(const std::string& bytes, std::size_t offset);

}  // namespace tavix::minorbodies
