// The Swiss Ephemeris for the tools: always from its files, never from the analytical theory the
// library falls back to where the files do not reach.

#include <swephexp.h>
#include <sys/stat.h>

#include "tools/support/tool_support.h"

namespace tavix::tools {

namespace {

std::string ephemerisFolder;

}  // namespace

void OpenEphemeris(const std::string& folder) {
  struct stat status;
  if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
    Fail("no Swiss Ephemeris folder " + folder);
  ephemerisFolder = folder;
  std::vector<char> path(folder.begin(), folder.end());
  path.push_back('\0');
  swe_set_ephe_path(path.data());
}

const std::string& EphemerisFolder() { return ephemerisFolder; }

void EphemerisCalc(double jd, int body, std::int32_t flags, double result[6], const char* name) {
  char error[AS_MAXCH] = "";
  const std::int32_t returned = swe_calc(jd, body, flags | SEFLG_SWIEPH, result, error);
  if (returned >= 0 && (returned & SEFLG_SWIEPH) != 0) return;
  char libraryName[AS_MAXCH] = "";
  if (!name) name = swe_get_planet_name(body, libraryName);
  const std::string when = Format("%s at JD %.5f", name, jd);
  if (returned < 0) Fail(when + ": " + error + " (ephemeris files in " + ephemerisFolder + ")");
  Fail(when + ": the ephemeris files in " + ephemerisFolder +
       " do not cover this date (the library fell back to its analytical theory" +
       (error[0] != '\0' ? std::string(": ") + error : std::string()) + ")");
}

}  // namespace tavix::tools
