// Scripted runs of the program in a fresh copy of its folder, and reading what they left behind.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

// The date, time, longitude and latitude dialogs answered for 5 March 1990, 9h05m30s UT, 3°42' W,
// 40°25' N (typed as a person types, each accepted with Enter); the name dialog follows.
inline const std::string kMadrid1990Dialogs = R"(type 05 03 1990
key Enter
type 09 05 30
key Enter
type 003w4200
key Enter
type 40n2500
key Enter
)";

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

// What a run left: its exit code (or the signal that ended it), its folder and the lines of its
// script log.
struct Session {
  int code = -1;
  int signal = 0;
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

// A run under way: the program's process and its folder.
struct Launch {
  pid_t pid = -1;
  std::string dir;
};

// Starts the program of `programFolder` under the script, offscreen, in a fresh copy of the folder
// at dir/program, after `setup` has changed the copy (its path given); the run's files stay in
// dir, which is its working folder. With fileSizeLimit > 0 the program runs with that limit on
// the size of every file it writes (RLIMIT_FSIZE, bytes). A run that outlasts 300 s is ended.
inline Launch StartSession(const std::string& programFolder, const std::string& dir, const std::string& script,
                           const std::function<void(const std::filesystem::path&)>& setup = nullptr,
                           long long fileSizeLimit = 0) {
  namespace fs = std::filesystem;
  Launch l;
  l.dir = dir;
  std::error_code ec;
  fs::remove_all(l.dir, ec);
  fs::create_directories(l.dir);
  fs::copy(programFolder, l.dir + "/program", fs::copy_options::recursive);
  if (setup) setup(l.dir + "/program");
  std::ofstream(l.dir + "/session.script") << script;
  const std::string program = l.dir + "/program/tavix", output = l.dir + "/output.txt";
  const std::string scriptPath = l.dir + "/session.script", logPath = l.dir + "/script.log";
  l.pid = ::fork();
  if (l.pid == 0) {
    if (::chdir(l.dir.c_str()) != 0) ::_exit(127);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("TAVIX_SCRIPT", scriptPath.c_str(), 1);
    ::setenv("TAVIX_SCRIPT_LOG", logPath.c_str(), 1);
    if (fileSizeLimit > 0) {
      const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::alarm(300);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return l;
}

// Waits for the run to end and reads what it left.
inline Session FinishSession(const Launch& l) {
  Session r;
  r.dir = l.dir;
  int status = 0;
  while (::waitpid(l.pid, &status, 0) < 0 && errno == EINTR) {
  }
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  r.log = Lines(r.dir + "/script.log");
  return r;
}

// Runs the program under the script to its end (StartSession, then FinishSession).
inline Session RunSession(const std::string& programFolder, const std::string& dir, const std::string& script,
                          const std::function<void(const std::filesystem::path&)>& setup = nullptr,
                          long long fileSizeLimit = 0) {
  return FinishSession(StartSession(programFolder, dir, script, setup, fileSizeLimit));
}

}  // namespace e2e
