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

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/support/tool_support.h"

namespace {

using namespace tavix::tools;

constexpr int recordCount = 17609;
constexpr double firstJd = -332.5;
constexpr double stepDays = 160.0;
constexpr double unitAu = 1e-7;
constexpr std::uintmax_t fileBytes = std::uintmax_t{5} * recordCount * 3 * 4;

constexpr std::int32_t calcFlags =
    SEFLG_HELCTR | SEFLG_XYZ | SEFLG_J2000 | SEFLG_NONUT | SEFLG_TRUEPOS;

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

double RecordJd(int k) { return firstJd + stepDays * k; }

// Heliocentric J2000 position from the ephemeris files; fails when the library cannot use them.
std::array<double, 3> Position(const Body& body, int k) {
  double xx[6];
  EphemerisCalc(RecordJd(k), body.sweNumber, calcFlags, xx, body.name);
  return {xx[0], xx[1], xx[2]};
}

// Byte offset of coordinate c (0..2) of record k in block b (0..4).
std::size_t Offset(int b, int k, int c) {
  return 4 * (std::size_t{52827} * b + std::size_t{3} * k + c);
}

}  // namespace

int main(int argc, char** argv) {
  StartTool("make_pluton");
  if (argc != 3) Fail("usage: make_pluton <Swiss Ephemeris folder> <output file>");
  OpenEphemeris(argv[1]);
  const std::filesystem::path output = argv[2];

  std::string data;
  data.reserve(fileBytes);
  for (const Body& body : bodies) {
    for (int k = 0; k < recordCount; ++k) {
      const std::array<double, 3> p = Position(body, k);
      const double distance = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      if (distance < body.minDistance || distance > body.maxDistance) {
        Fail(
            Format("%s at JD %.1f is %.4f AU from the Sun, outside %.1f..%.1f (ephemeris files in "
                   "%s)",
                   body.name, RecordJd(k), distance, body.minDistance, body.maxDistance,
                   EphemerisFolder().c_str()));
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

  PendingOutput pending(output);
  pending.Write(data);

  // Read the file back and compare every record with a fresh computation at its instant.
  const std::string written = pending.ReadBack(fileBytes);
  swe_close();
  OpenEphemeris(EphemerisFolder());
  double worst = 0.0;
  for (int b = 0; b < 5; ++b) {
    for (int k = 0; k < recordCount; ++k) {
      const std::array<double, 3> p = Position(bodies[b], k);
      for (int c = 0; c < 3; ++c) {
        const double stored = GetInt32(written, Offset(b, k, c)) * unitAu;
        const double difference = std::fabs(stored - p[c]);
        worst = std::max(worst, difference);
        if (difference > readBackTolerance) {
          Fail(
              Format("%s record %d coordinate %d reads %.7f AU, expected %.7f (ephemeris files in "
                     "%s)",
                     bodies[b].name, k, c + 1, stored, p[c], EphemerisFolder().c_str()));
        }
      }
    }
  }
  swe_close();

  pending.Commit();
  std::cout << "make_pluton: " << output.string() << ": 5 bodies x " << recordCount
            << " records, " << fileBytes << " bytes; read back within " << worst << " AU\n";
  return 0;
}
