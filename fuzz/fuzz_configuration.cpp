// The configuration file: its lines read into the items; an accepted file holds items within the
// values their meaning allows.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/basic.h"
#include "common/text_file.h"
#include "readers/configuration_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavix;
  // The explicit size keeps zero bytes within the input instead of ending the string there.
  const std::vector<std::string> lines =
      SplitTextLines(FileTextToProgram(std::string(reinterpret_cast<const char*>(data), size)));
  ConfigRecord record;
  int badLine = -1;
  const ConfigStatus status = ParseConfiguration(lines, record, badLine);
  // badLine starts at -1, so a BadNumber result that never sets it aborts as well.
  if (status == ConfigStatus::BadNumber && (badLine < 1 || badLine > 17)) std::abort();
  // A NaN offset would pass the comparison with 24, since comparisons with NaN are false, hence
  // the separate finiteness test. The two user texts may be empty; otherwise the number Val takes
  // from them must be in range.
  if (status == ConfigStatus::Read &&
      (!std::isfinite(record.clockOffsetHours) || std::fabs(record.clockOffsetHours) > 24 || record.lunarNodeMode < 0 ||
       record.lunarNodeMode > 2 || record.lunarApogeeMode < 0 || record.lunarApogeeMode > 2 ||
       record.ayanamsaNumber < 0 || record.ayanamsaNumber > 9 || record.homeLongitudeText.size() > 8 ||
       record.homeLatitudeText.size() > 7 || record.houseSystemPrefix.size() > 4 ||
       (!record.userAyanamsaText.empty() && !UserAyanamsaInRange(Val(record.userAyanamsaText))) ||
       (!record.userAyanamsaEpochText.empty() && !UserAyanamsaEpochInRange(Val(record.userAyanamsaEpochText)))))
    std::abort();
  return 0;
}
