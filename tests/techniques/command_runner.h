// Runs the technique command host (command_host.cpp) on one command under a script, in a
// temporary folder of its own, and reads the globals it wrote.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/script_host_run.h"

namespace command_test {

struct Result {
  int code = -1;
  std::map<std::string, std::string> values;
  std::string log;
  // The folder of the run: the files the script's "text" and "shot" actions wrote.
  std::string folder;
};

using test_support::ReadFile;

// options: "noradix", "houses=N", "latitude=X", "transit=JD", "centaurs", "unequal".
inline Result RunCommand(int command, const std::string& name, const std::string& script,
                         const std::vector<std::string>& options = {}) {
  std::string arguments = std::to_string(command) + " result";
  for (const std::string& o : options) arguments += " " + o;
  const test_support::HostRun run = test_support::RunHostUnderScript(
      TAVIX_COMMAND_HOST, "command_" + std::to_string(command) + "_" + name, arguments, script);
  Result r;
  r.code = run.code;
  r.log = run.log;
  r.folder = run.folder;
  std::istringstream lines(run.result);
  for (std::string l; std::getline(lines, l);) {
    const std::size_t blank = l.find(' ');
    if (blank != std::string::npos) r.values[l.substr(0, blank)] = l.substr(blank + 1);
  }
  return r;
}

inline double Number(const Result& r, const std::string& key) { return std::stod(r.values.at(key)); }

}  // namespace command_test
