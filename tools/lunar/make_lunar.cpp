// Makes the lunar blocks of the built-in data stream.
//
// Usage:
//   make_lunar series <ELP/MPP02 folder> <Swiss Ephemeris folder> <output items file>
//   make_lunar rates <Swiss Ephemeris folder> <output items file>
//
// "series" truncates the ELP/MPP02 series into the main and further lunar terms and checks the
// result against the Swiss Ephemeris Moon; "rates" fits the rate terms of the true node and the
// osculating apogee to the Swiss Ephemeris. Each output is written under a temporary name, read
// back as the stream reader reads it, checked, and only then renamed.

#include <swephexp.h>

#include <string>

#include "tools/lunar/lunar_tool.h"

namespace tavix::lunar {

std::vector<std::string> ReadBlockItems(const std::filesystem::path& file) {
  std::string bytes;
  if (!tools::ReadFileBytes(file, bytes)) Fail("cannot read " + file.string());
  if (!bytes.empty() && bytes.back() != '\n') Fail(file.string() + ": the last line has no LF");
  return tools::ReadItems(file);
}

}  // namespace tavix::lunar

int main(int argc, char** argv) {
  using namespace tavix::lunar;
  tavix::tools::StartTool("make_lunar");
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "series" && argc == 5) {
    tavix::tools::OpenEphemeris(argv[3]);
    MakeLunarSeries(argv[2], argv[4]);
  } else if (mode == "rates" && argc == 4) {
    tavix::tools::OpenEphemeris(argv[2]);
    MakeRateTerms(argv[3]);
  } else {
    Fail(
        "usage: make_lunar series <ELP/MPP02 folder> <Swiss Ephemeris folder> <output>\n"
        "       make_lunar rates <Swiss Ephemeris folder> <output>");
  }
  swe_close();
  return 0;
}
