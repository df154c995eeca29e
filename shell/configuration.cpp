#include "shell/configuration.h"

#include <vector>

#include "common/basic.h"
#include "common/text_file.h"
#include "platform/platform.h"
#include "shell/startup.h"
#include "shell/state.h"

namespace tavix {

std::string homepageAddress;
std::string emailAddress;

namespace {

// The Swiss Ephemeris folder: cut before the first ";" (a comment may follow), trimmed.
std::string PathItem(const std::string& line) {
  long cut = InStr(line, ";");
  return Trim(cut > 0 ? Left(line, cut - 1) : line);
}

std::string NumberItemText(const std::string& line) { return Trim(Str(Val(line))); }

}  // namespace

bool ReadConfigurationFile(const std::string& path) {
  std::vector<std::string> items;
  if (!FileExists(path) || !ReadTextLines(path, items) || items.size() < 14) return false;
  auto item = [&](std::size_t k) -> std::string { return k <= items.size() ? items[k - 1] : std::string(); };

  clockOffsetHours = static_cast<float>(Val(item(1)));
  homeLongitudeText = Left(item(2), 8);
  homeLatitudeText = Left(item(3), 7);
  geometricFlag = Val(item(4)) != 0;
  deltaTFlag = Val(item(5)) != 0;
  precessedFlag = Val(item(6)) != 0;
  siderealFlag = Val(item(7)) != 0;
  topocentricFlag = Val(item(8)) != 0;
  lunarNodeMode = RoundToInt(Val(item(9)));
  lunarApogeeMode = RoundToInt(Val(item(10)));
  houseSystemPrefix = UCase(Left(Trim(item(11)), 4));
  centaursFlag = Val(item(12)) != 0;
  ayanamsaNumber = RoundToInt(Val(item(13)));
  unequalFlag = Val(item(14)) != 0;
  // Items 15..17 may be missing; they stay empty then.
  sweEphePath = items.size() >= 15 ? PathItem(item(15)) : std::string();
  userAyanamsaText = items.size() >= 16 ? NumberItemText(item(16)) : std::string();
  userAyanamsaEpochText = items.size() >= 17 ? NumberItemText(item(17)) : std::string();
  homepageAddress = items.size() >= 18 ? PathItem(item(18)) : std::string();
  emailAddress = items.size() >= 19 ? PathItem(item(19)) : std::string();
  return true;
}

void ReadConfiguration() {
  windowCaption = "TAVIX for Windows";
  programDirectory = platform::ExecutableDirectory();
  if (programDirectory.empty() || programDirectory.back() != '/') programDirectory += "/";
  if (!ReadConfigurationFile(programDirectory + "tavix.cgf")) FatalInstallationError();
}

bool PathExists(const std::string& path) { return DirectoryExists(path); }

}  // namespace tavix
