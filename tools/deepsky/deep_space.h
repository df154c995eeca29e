// The deep-space catalogue of the data stream: unusual objects from the catalogues of magnetars,
// X-ray binaries and pulsars, the galactic and supergalactic reference points and named galaxies
// and remnants of OpenNGC, each as one fixed-column text record.
#pragma once

#include <string>
#include <vector>

namespace tavix::deepsky {

inline constexpr int catalogueSize = 246;
inline constexpr std::size_t nameWidth = 18;
inline constexpr std::size_t recordWidth = 100;  // whole record, description included

// The groups of the catalogue, in the order the records are written.
enum class Group { ReferencePoint, Magnetar, XrayBinary, Pulsar, Galaxy };

// One object as the sources give it: J2000 place in degrees and the description's parts, the most
// telling first.
struct DeepSpaceObject {
  Group group = Group::ReferencePoint;
  std::string name;  // as the source writes it
  double raDegrees = 0, decDegrees = 0;
  std::vector<std::string> parts;
  double rank = 0;  // within a group, larger first where the group is ranked
};

// Sexagesimal text "hh mm ss.s", "hh:mm:ss.ss", "01h00m43.14s", "-72°11′33.8″" and the like:
// the numbers in it as degrees (or hours) with the sign that leads the text. The seconds and the
// minutes may be missing.
bool ParseSexagesimal(const std::string& text, double& value);

// The name fitted to 18 characters: daggers, notes in braces and parenthesised remarks dropped;
// a long J designation shortened to Jhhmm+ddmm; long words abbreviated (Supergalactic, Galactic,
// North, South). Empty when it still does not fit.
std::string CatalogueName(const std::string& sourceName);

// "NGC0224" gives "NGC 224", "ESO056-115" gives "ESO 56-115".
std::string OpenNgcName(const std::string& name);

// The description: the parts joined by ", " in their order, each part taken whole when it still
// fits the room left, the others left out.
std::string Description(const std::vector<std::string>& parts, std::size_t room);

// A period in the form "P 8.02 s" (four significant digits).
std::string PeriodText(double value, const char* unit);

// The fixed-column record: name in 1..18, right ascension in whole degrees, minutes and seconds
// of arc at 20..26, declination in degrees, N or S, and minutes at 28..32, description from 34.
// The place is rounded to the second of arc in right ascension and the minute in declination.
std::string FormatRecord(const std::string& name, double raDegrees, double decDegrees,
                         const std::string& description);

// The record read back as the table reads it, one digit at a time (a character that is not a
// digit counts 0), and the checks that it keeps its columns.
struct ParsedRecord {
  std::string name;
  double raDegrees = 0, decDegrees = 0;
  std::string description;
};
bool ParseRecord(const std::string& record, ParsedRecord& parsed, std::string& error);

// Angle between two places, arcminutes.
double SeparationArcmin(double ra1, double dec1, double ra2, double dec2);

}  // namespace tavix::deepsky
