// Makes "pluton.fle": heliocentric rectangular positions of Jupiter, Saturn, Uranus, Neptune and
// Pluto (one block each, in that order), ecliptic and mean equinox J2000, geometric, from the
// Swiss Ephemeris files. Record k of a block is the position at Julian Day -332.5 + 160 k
// (dynamical time), k = 0..17608, as three little-endian 32-bit integers x, y, z in units of
// 1e-7 AU, rounded to the nearest.
//
// Usage: make_pluton <Swiss Ephemeris folder> <output file>
// The file is written beside the output under a temporary name, read back and checked, and only
// then renamed.

#include <swephexp.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int recordCount = 17609;
constexpr double firstJd = -332.5;
constexpr double stepDays = 160.0;
constexpr double unitAu = 1e-7;
constexpr std::uintmax_t fileBytes = std::uintmax_t{5} * recordCount * 3 * 4;

constexpr std::int32_t calcFlags =
    SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_XYZ | SEFLG_J2000 | SEFLG_NONUT | SEFLG_TRUEPOS;

struct Body {
  int sweNumber;
  const char* name;
  double minDistance, maxDistance;  // AU: perihelion and aphelion over the table's seven
                                    // millennia, with a margin for the slow change of e
};

// Bodies 6..10 of the program, in file order.
constexpr std::array<Body, 5> bodies{{
    {SE_JUPITER, "Jupiter", 4.9, 5.5},
    {SE_SATURN, "Saturn", 8.6, 10.5},
    {SE_URANUS, "Uranus", 18.0, 20.4},
    {SE_NEPTUNE, "Neptune", 29.5, 30.7},
    {SE_PLUTO, "Pluto", 29.0, 50.0},
}};

// A record read back agrees with the ephemeris to the rounding of its unit (0.5e-7 AU per
// coordinate); the check allows a full unit.
constexpr double readBackTolerance = 1e-7;

std::string sourceFolder;
std::filesystem::path pendingFile;

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "make_pluton: " << message << '\n';
  if (!pendingFile.empty()) {
    std::error_code ignored;
    std::filesystem::remove(pendingFile, ignored);
  }
  std::exit(1);
}

double RecordJd(int k) { return firstJd + stepDays * k; }

// Heliocentric J2000 position from the ephemeris files; fails when the library cannot use them.
std::array<double, 3> Position(const Body& body, int k) {
  double xx[6];
  char error[AS_MAXCH] = "";
  const std::int32_t result = swe_calc(RecordJd(k), body.sweNumber, calcFlags, xx, error);
  char when[120];
  std::snprintf(when, sizeof when, "%s at JD %.1f", body.name, RecordJd(k));
  if (result < 0)
    Fail(std::string(when) + ": " + error + " (ephemeris files in " + sourceFolder + ")");
  if ((result & SEFLG_SWIEPH) == 0)
    Fail(std::string(when) + ": the ephemeris files in " + sourceFolder +
         " do not cover this date (the library fell back to its analytical theory" +
         (error[0] != '\0' ? std::string(": ") + error : std::string()) + ")");
  return {xx[0], xx[1], xx[2]};
}

void PutInt32(std::string& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

std::int32_t GetInt32(const std::string& in, std::size_t offset) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i)
    u |= std::uint32_t{static_cast<unsigned char>(in[offset + i])} << (8 * i);
  return static_cast<std::int32_t>(u);
}

// Byte offset of coordinate c (0..2) of record k in block b (0..4).
std::size_t Offset(int b, int k, int c) {
  return 4 * (std::size_t{52827} * b + std::size_t{3} * k + c);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) Fail("usage: make_pluton <Swiss Ephemeris folder> <output file>");
  sourceFolder = argv[1];
  const std::filesystem::path output = argv[2];
  if (!std::filesystem::is_directory(sourceFolder))
    Fail("no Swiss Ephemeris folder " + sourceFolder);
  std::vector<char> path(sourceFolder.begin(), sourceFolder.end());
  path.push_back('\0');
  swe_set_ephe_path(path.data());

  std::string data;
  data.reserve(fileBytes);
  for (const Body& body : bodies) {
    for (int k = 0; k < recordCount; ++k) {
      const std::array<double, 3> p = Position(body, k);
      const double distance = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      if (distance < body.minDistance || distance > body.maxDistance) {
        char text[200];
        std::snprintf(text, sizeof text, "%s at JD %.1f is %.4f AU from the Sun, outside %.1f..%.1f",
                      body.name, RecordJd(k), distance, body.minDistance, body.maxDistance);
        Fail(std::string(text) + " (ephemeris files in " + sourceFolder + ")");
      }
      for (double v : p) {
        const double units = std::round(v / unitAu);
        if (!(std::fabs(units) <= 2147483647.0))
          Fail(std::string(body.name) + ": coordinate " + std::to_string(v) +
               " AU does not fit a 32-bit integer of 1e-7 AU");
        PutInt32(data, static_cast<std::int32_t>(units));
      }
    }
  }

  std::filesystem::path temporary = output;
  temporary += ".part";
  pendingFile = temporary;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) Fail("cannot write " + temporary.string());
  }

  // Read the file back and compare every record with a fresh computation at its instant.
  std::string written;
  {
    std::ifstream in(temporary, std::ios::binary);
    written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (written.size() != fileBytes)
    Fail(temporary.string() + ": " + std::to_string(written.size()) + " bytes written, expected " +
         std::to_string(fileBytes));
  swe_close();
  swe_set_ephe_path(path.data());
  double worst = 0.0;
  for (int b = 0; b < 5; ++b) {
    for (int k = 0; k < recordCount; ++k) {
      const std::array<double, 3> p = Position(bodies[b], k);
      for (int c = 0; c < 3; ++c) {
        const double stored = GetInt32(written, Offset(b, k, c)) * unitAu;
        const double difference = std::fabs(stored - p[c]);
        worst = std::max(worst, difference);
        if (difference > readBackTolerance) {
          char text[200];
          std::snprintf(text, sizeof text, "%s record %d coordinate %d reads %.7f AU, expected %.7f",
                        bodies[b].name, k, c + 1, stored, p[c]);
          Fail(std::string(text) + " (ephemeris files in " + sourceFolder + ")");
        }
      }
    }
  }
  swe_close();

  std::error_code renameError;
  std::filesystem::rename(temporary, output, renameError);
  if (renameError) Fail("cannot write " + output.string() + ": " + renameError.message());
  pendingFile.clear();
  std::cout << "make_pluton: " << output.string() << ": 5 bodies x " << recordCount
            << " records, " << fileBytes << " bytes; read back within " << worst << " AU\n";
  return 0;
}
