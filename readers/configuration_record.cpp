#include "readers/configuration_record.h"

#include <cmath>

#include "common/basic.h"

namespace tavix {

namespace {

// The Swiss Ephemeris folder and the Info items: cut before the first ";" (a comment may follow),
// trimmed.
std::string PathItem(const std::string& line) {
  long cut = InStr(line, ";");
  return Trim(cut > 0 ? Left(line, cut - 1) : line);
}

}  // namespace

bool UserAyanamsaInRange(double degrees) { return degrees >= -360 && degrees <= 360; }

bool UserAyanamsaEpochInRange(double julianDay) {
  return julianDay >= kFirstEpochJulianDay && julianDay <= kLastEpochJulianDay;
}

ConfigStatus ParseConfiguration(const std::vector<std::string>& lines, ConfigRecord& record, int& badLine) {
  badLine = 0;
  if (lines.size() < 14) return ConfigStatus::TooShort;
  auto item = [&](std::size_t k) -> const std::string& { return lines[k - 1]; };
  // The number of a numeric item, or the line marked bad when it is not finite or lies outside
  // lo..hi (after rounding to a whole number when `whole`).
  bool bad = false;
  auto number = [&](int k, double lo, double hi, bool whole) -> double {
    double v = Val(item(static_cast<std::size_t>(k)));
    if (whole) v = std::nearbyint(v);
    if (!std::isfinite(v) || v < lo || v > hi) {
      if (!bad) badLine = k;
      bad = true;
      return 0;
    }
    return v;
  };
  auto flag = [&](int k) { return number(k, -HUGE_VAL, HUGE_VAL, false) != 0; };

  record.clockOffsetHours = static_cast<float>(number(1, -24, 24, false));
  record.homeLongitudeText = Left(item(2), 8);
  record.homeLatitudeText = Left(item(3), 7);
  record.geometricFlag = flag(4);
  record.deltaTFlag = flag(5);
  record.precessedFlag = flag(6);
  record.siderealFlag = flag(7);
  record.topocentricFlag = flag(8);
  record.lunarNodeMode = RoundToInt(number(9, 0, 2, true));
  record.lunarApogeeMode = RoundToInt(number(10, 0, 2, true));
  record.houseSystemPrefix = UCase(Left(Trim(item(11)), 4));
  record.centaursFlag = flag(12);
  // 0, as a line without a number reads, is no ayanamsa of the list: the options take the first.
  record.ayanamsaNumber = RoundToInt(number(13, 0, 9, true));
  record.unequalFlag = flag(14);
  // Items 15..17 may be missing; they stay empty then. 18 and 19 are optional.
  const std::size_t n = lines.size();
  record.sweEphePath = n >= 15 ? PathItem(item(15)) : std::string();
  record.userAyanamsaText = n >= 16 ? Trim(Str(number(16, -360, 360, false))) : std::string();
  record.userAyanamsaEpochText =
      n >= 17 ? Trim(Str(number(17, kFirstEpochJulianDay, kLastEpochJulianDay, false))) : std::string();
  record.homepageAddress = n >= 18 ? PathItem(item(18)) : std::string();
  record.emailAddress = n >= 19 ? PathItem(item(19)) : std::string();
  return bad ? ConfigStatus::BadNumber : ConfigStatus::Read;
}

}  // namespace tavix
