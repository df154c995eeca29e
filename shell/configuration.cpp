/*
 * Loads "tavix.cgf" into the option globals at start, or ends the program. ReadConfiguration
 * settles the program directory and hands the path to ReadConfigurationFile, which parses into a
 * local record and copies it to the globals once the whole file has proved good.
 */
#include "shell/configuration.h"

#include <vector>

#include "common/basic.h"
#include "common/text_file.h"
#include "platform/platform.h"
#include "readers/configuration_record.h"
#include "shell/shutdown.h"
#include "output/state.h"

namespace tavix {

std::string homepageAddress;
std::string emailAddress;

bool ReadConfigurationFile(const std::string& path, int* badLine) {
  // Stays 0 for a missing or unreadable file, which is how ReadConfiguration tells that case from
  // a bad number.
  if (badLine) *badLine = 0;
  std::vector<std::string> lines;
  if (!FileExists(path) || !ReadTextLines(path, lines)) return false;
  ConfigRecord record;
  int bad = 0;
  // Nothing has been copied yet, so a failure here leaves the earlier options untouched.
  if (ParseConfiguration(lines, record, bad) != ConfigStatus::Read) {
    if (badLine) *badLine = bad;
    return false;
  }
  clockOffsetHours = record.clockOffsetHours;
  homeLongitudeText = record.homeLongitudeText;
  homeLatitudeText = record.homeLatitudeText;
  geometricFlag = record.geometricFlag;
  deltaTFlag = record.deltaTFlag;
  precessedFlag = record.precessedFlag;
  siderealFlag = record.siderealFlag;
  topocentricFlag = record.topocentricFlag;
  lunarNodeMode = record.lunarNodeMode;
  lunarApogeeMode = record.lunarApogeeMode;
  houseSystemPrefix = record.houseSystemPrefix;
  centaursFlag = record.centaursFlag;
  ayanamsaNumber = record.ayanamsaNumber;
  unequalFlag = record.unequalFlag;
  sweEphePath = record.sweEphePath;
  userAyanamsaText = record.userAyanamsaText;
  userAyanamsaEpochText = record.userAyanamsaEpochText;
  homepageAddress = record.homepageAddress;
  emailAddress = record.emailAddress;
  return true;
}

void ReadConfiguration() {
  windowCaption = "TAVIX for Windows";
  programDirectory = platform::ExecutableDirectory();
  // Other code appends file names directly, as in programDirectory + "charts.csv", so the slash
  // must be there. An empty directory becomes "/".
  if (programDirectory.empty() || programDirectory.back() != '/') programDirectory += "/";
  int badLine = 0;
  if (ReadConfigurationFile(programDirectory + "tavix.cgf", &badLine)) return;
  if (badLine == 0) FatalInstallationError();
  // A number that the program cannot take: the line is named, so that it can be mended.
  platform::MessageBox("INSTALLATION FILE|tavix.cgf, LINE " + std::to_string(badLine) +
                           ":|NOT A VALID NUMBER|PROGRAM WILL END",
                       Space(20) + "ENTER" + Space(20), 1);
  Shutdown(1);
}

bool PathExists(const std::string& path) { return DirectoryExists(path); }

}  // namespace tavix
