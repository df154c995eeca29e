// The lines of the element lists "named.dat" and "distant.dat": the first byte chooses the list,
// the rest is the line. A record a reader accepts holds an elliptic orbit of finite elements.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "readers/element_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavix;
  if (size == 0) return 0;
  const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    NamedDatRecord r;
    if (ReadNamedRecord(line, r) &&
        (!(r.semiMajorAxis > 0) || !(r.eccentricity >= 0 && r.eccentricity < 1) || !std::isfinite(r.meanAnomaly) ||
         !std::isfinite(r.epochJd) || r.fields.size() != 9))
      std::abort();
  } else {
    DistantDatRecord r;
    if (ReadDistantLine(line, r) &&
        (!(r.semiMajorAxis > 0) || !(r.eccentricity >= 0 && r.eccentricity < 1) || r.epochMonth < 1 ||
         r.epochMonth > 12 || r.epochDay < 1 || r.epochDay > 31 || !std::isfinite(r.node)))
      std::abort();
  }
  if (ListField(line).find(';') != std::string::npos) std::abort();
  return 0;
}
