// The engine run on the values of a fuzzed configuration file: the input is written as
// "tavix.cgf" and read by the start-up's own reader; a file it accepts has set the options and
// the home place, and the whole chart (Sun to Vesta, the lunar points, the angles' sidereal time)
// is computed at instants across the range of the charts, also as a return against a radix ten
// years before. Every body the chart computed has a finite place (longitude 0..360), and the
// instant's constants are finite.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/chart.h"
#include "engine/state.h"
#include "output/state.h"
#include "readers/entry_fields.h"
#include "shell/configuration.h"
#include "tables/tables.h"

namespace {

void LoadTablesOnce() {
  static bool loaded = false;
  if (loaded) return;
  tavix::programDirectory = TAVIX_FUZZ_PROGRAM_DIR;
  tavix::SetEngineStartValues();
  tavix::ReadDataTables();
  if (!tavix::LoadTheoryFilesAndTables()) std::abort();
  loaded = true;
}

// The file the input is written to, removed at the end of the run.
const std::string& ConfigurationPath() {
  static const std::string* path = [] {
    auto* p = new std::string("/tmp/tavix_fuzz_configuration_" + std::to_string(::getpid()) + ".cgf");
    std::atexit([] { std::remove(ConfigurationPath().c_str()); });
    return p;
  }();
  return *path;
}

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavix;
  LoadTablesOnce();
  std::FILE* f = std::fopen(ConfigurationPath().c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  if (!ReadConfigurationFile(ConfigurationPath())) return 0;
  // The home place, as the place dialogs take it when it is proposed and accepted.
  double longitude = 0, latitude = 0;
  if (!ReadPlaceField(homeLongitudeText, 3, 'e', 180, true, longitude)) longitude = 0;
  if (!ReadPlaceField(homeLatitudeText, 2, 's', 90, false, latitude)) latitude = 0;
  chartSite(kSiteLatitude) = latitude;
  chartSite(kSiteLongitude) = longitude;
  maxBodyCount = 96;
  for (int b = 1; b <= kLastBody; ++b) bodySelected.Set(b);
  gregorianFlag = true;
  timeKind = kUniversalTime;
  vsop2000Flag = false;
  fastModeFlag = false;
  // 1 January 4713 BC, 1 AD, 1900, 2000, 2100 and 31 December 7999: the ends of the bodies' data
  // and between them.
  for (double day : {-1721089.5, 334.5, 693931.5, 730455.5, 766980.5, 2921910.0}) {
    for (int kind : {1, 2}) {
      dayNumber = day;
      chartKind = kind;
      chartClearedFlag = kind == 1;
      radixDayNumber = day - 3652.5;
      bodyCount = centaursFlag ? maxBodyCount : 10;
      ComputeChart(2, bodyCount);
      for (int c = 1; c <= 15; ++c)
        if (!Finite(chartConstants(c))) std::abort();
      if (!Finite(ramc)) std::abort();
      for (int b = 1; b <= kLastBody; ++b) {
        if (positionTable(b, kGeocentricDistance) == 0) continue;  // not computed at this instant
        const double lon = positionTable(b, kApparentLongitude);
        if (!Finite(lon) || lon < 0 || lon > 360) std::abort();
        for (int c = 2; c <= 12; ++c)
          if (!Finite(positionTable(b, c))) std::abort();
      }
    }
  }
  return 0;
}
