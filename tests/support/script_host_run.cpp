#include "tests/support/script_host_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace test_support {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

HostRun RunHostUnderScript(const std::string& host, const std::string& name, const std::string& arguments,
                           const std::string& script, const std::map<std::string, std::string>& files) {
  // The test's temporary folder (the build tree's, TEST_TMPDIR), the run named by its process
  // too, so that no other run of the suite shares it.
  const std::string dir = ::testing::TempDir() + "/" + name + "_" + std::to_string(::getpid());
  std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
  std::ofstream(dir + "/script") << script;
  for (const auto& [file, contents] : files) std::ofstream(dir + "/" + file) << contents;
  const std::string command = "cd '" + dir +
                              "' && QT_QPA_PLATFORM=offscreen TAVIX_SCRIPT=script TAVIX_SCRIPT_LOG=log '" + host +
                              "' " + arguments + " >output 2>&1";
  const int status = std::system(command.c_str());
  HostRun r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.result = ReadFile(dir + "/result");
  r.log = ReadFile(dir + "/log");
  r.folder = dir;
  return r;
}

}  // namespace test_support
