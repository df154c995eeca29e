// Scripted runs of the program in a fresh copy of its folder, and reading what they left behind.
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

// The lines of a text file without their line ends.
inline std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

inline std::string Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text without the blanks at its ends.
inline std::string Trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The sign (0 Aries .. 11 Pisces) of the listings' abbreviations: the three letters of the long
// texts ("Ari") or the two of the compact ones ("Ar", "Cp" for Capricorn); -1 for neither.
inline int SignOfAbbreviation(const std::string& letters) {
  static const char* three[] = {"Ari", "Tau", "Gem", "Can", "Leo", "Vir", "Lib", "Sco", "Sag", "Cap", "Aqu", "Pis"};
  static const char* two[] = {"Ar", "Ta", "Ge", "Ca", "Le", "Vi", "Li", "Sc", "Sa", "Cp", "Aq", "Pi"};
  for (int i = 0; i < 12; ++i)
    if (letters == three[i] || letters == two[i]) return i;
  return -1;
}

// What a run left: its exit code, its folder and the lines of its script log.
struct Session {
  int code = -1;
  std::string dir;
  std::vector<std::string> log;
  int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
  bool Has(const std::string& line) const { return Count(line) > 0; }
  int CountPrefix(const std::string& prefix) const {
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  bool HasPrefix(const std::string& prefix) const { return CountPrefix(prefix) > 0; }
};

// Runs the program of `programFolder` under the script, offscreen, in a fresh copy of the folder
// at dir/program, after `setup` has changed the copy (its path given); the run's files stay in dir.
inline Session RunSession(const std::string& programFolder, const std::string& dir, const std::string& script,
                          const std::function<void(const std::filesystem::path&)>& setup = nullptr) {
  namespace fs = std::filesystem;
  Session r;
  r.dir = dir;
  std::error_code ec;
  fs::remove_all(r.dir, ec);
  fs::create_directories(r.dir);
  fs::copy(programFolder, r.dir + "/program", fs::copy_options::recursive);
  if (setup) setup(r.dir + "/program");
  std::ofstream(r.dir + "/session.script") << script;
  const std::string command = "cd '" + r.dir + "' && QT_QPA_PLATFORM=offscreen TAVIX_SCRIPT='" + r.dir +
                              "/session.script' TAVIX_SCRIPT_LOG='" + r.dir +
                              "/script.log' timeout 300 ./program/tavix >'" + r.dir + "/output.txt' 2>&1";
  const int status = std::system(command.c_str());
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.log = Lines(r.dir + "/script.log");
  return r;
}

}  // namespace e2e
