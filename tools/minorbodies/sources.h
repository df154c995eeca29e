// What the parts of make_minorbodies share beyond the tools' common support: heliocentric states
// from the Swiss Ephemeris files, comma-separated source files and the numbers in them.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/support/tool_support.h"

namespace tavix::minorbodies {

using tools::EphemerisFolder;
using tools::Fail;
using tools::Format;
using tools::GetInt32;
using tools::OpenEphemeris;
using tools::PendingOutput;
using tools::PutInt32;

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

}  // namespace tavix::minorbodies
