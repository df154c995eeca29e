#include "bench/bench_support.h"

#include <swephexp.h>

#include <filesystem>
#include <string>

#include "engine/state.h"
#include "tables/tables.h"

namespace bench {

using namespace tavix;

void SetUpEngine(double latitude, double longitude) {
  programDirectory = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
  SetEngineStartValues();
  ReadDataTables();
  LoadTheoryFilesAndTables();
  deltaTFlag = true;
  chartClearedFlag = true;
  gregorianFlag = true;
  chartKind = 0;
  timeKind = 1;
  lunarNodeMode = 1;
  lunarApogeeMode = 1;
  chartSite(4) = latitude;
  chartSite(6) = longitude;
  swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR));
}

}  // namespace bench
