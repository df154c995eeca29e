// A host program (the program's own code around one command or dialog) run offscreen under a
// script, as a person would drive it, in a folder of its own; what it left there is read back.
#pragma once

#include <map>
#include <string>

namespace test_support {

struct HostRun {
  int code = -1;       // the host's exit status (-1: it did not exit normally)
  std::string result;  // the file "result" it wrote
  std::string log;     // the script log
  std::string folder;  // where it ran
};

// Runs `host arguments` (which name the file "result" where the host writes what it found) in
// the folder `name` and the process id of the test's temporary folder, emptied first, with `script` as TAVIX_SCRIPT
// and the files `files` (name to contents) written beside it; the host's output and errors go to
// the file "output" there.
HostRun RunHostUnderScript(const std::string& host, const std::string& name, const std::string& arguments,
                           const std::string& script, const std::map<std::string, std::string>& files = {});

// The whole contents of a file ("" when it cannot be read).
std::string ReadFile(const std::string& path);

}  // namespace test_support
