// The items of the configuration file "tavix.cgf" read from its lines, apart from the globals they
// go to: what the start-up reads, checked, so that no value of the file reaches the program
// unconverted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/constants.h"
#include "readers/chart_records.h"

namespace tavix {

// The file's items, converted (item numbers of the file in the comments).
struct ConfigRecord {
  float clockOffsetHours = 0;          // 1: hours, -24..24
  std::string homeLongitudeText;       // 2: first 8 characters
  std::string homeLatitudeText;        // 3: first 7 characters
  bool geometricFlag = false;          // 4
  bool deltaTFlag = false;             // 5
  bool precessedFlag = false;          // 6
  bool siderealFlag = false;           // 7
  bool topocentricFlag = false;        // 8
  std::int32_t lunarNodeMode = 0;      // 9: 0..2
  std::int32_t lunarApogeeMode = 0;    // 10: 0..2
  std::string houseSystemPrefix;       // 11: trimmed, 4 characters, upper case
  bool centaursFlag = false;           // 12
  std::int32_t ayanamsaNumber = 0;     // 13: 0..9
  bool unequalFlag = false;            // 14
  std::string sweEphePath;             // 15: cut before ";", trimmed; empty when missing
  std::string userAyanamsaText;        // 16: the number's text, degrees -360..360; empty when missing
  std::string userAyanamsaEpochText;   // 17: the number's text, a Julian Day of the charts'
                                       //     range (-1.5..4643367); empty when missing
  std::string homepageAddress;         // 18: optional
  std::string emailAddress;            // 19: optional
};

// The values the user ayanamsa may take, in the file and in the global defaults: degrees within a
// whole turn either way (item 16), and an epoch that is a Julian Day (day number + 1721089) of the
// charts the dialogs can give (item 17). False for a value that is not finite.
constexpr double kFirstEpochJulianDay = kFirstChartDayNumber + kJulianDayOffset;
constexpr double kLastEpochJulianDay = kLastChartDayNumber + kJulianDayOffset;
bool UserAyanamsaInRange(double degrees);
bool UserAyanamsaEpochInRange(double julianDay);

enum class ConfigStatus {
  Read,       // every item read
  TooShort,   // fewer than 14 lines
  BadNumber,  // a numeric item that is not finite, or outside the values its meaning allows
};

// Reads the items from the file's lines (without their line ends). A numeric item is the number at
// the start of its line (the rest is a comment; no number reads as 0). On BadNumber `badLine` is the
// line of the first such item (1..17); the record is then partly filled and not to be used.
ConfigStatus ParseConfiguration(const std::vector<std::string>& lines, ConfigRecord& record, int& badLine);

}  // namespace tavix
