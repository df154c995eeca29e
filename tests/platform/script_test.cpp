// The script driver and the event queue, end to end: the script host runs under a script in a
// child process, and its log and exit code are compared line by line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct HostRun {
  int exitCode = -1;
  std::vector<std::string> log;
  std::string dir;                   // the working folder of the run
  std::vector<std::string> files;    // contents of the files asked for, in order
};

// Runs the script host in a fresh folder holding `existing` files; reads `read` afterwards.
HostRun RunHost(const std::string& script, const std::vector<std::string>& args,
                const std::vector<std::string>& existing = {},
                const std::vector<std::string>& read = {}) {
  static int counter = 0;
  fs::path dir = fs::temp_directory_path() /
                 ("tavix_script_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& f : existing) std::ofstream(dir / f) << "earlier";
  fs::path scriptPath = dir / "run.script";
  fs::path logPath = dir / "run.log";
  std::ofstream(scriptPath) << script;
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(90);
    setenv("TAVIX_SCRIPT", scriptPath.c_str(), 1);
    setenv("TAVIX_SCRIPT_LOG", logPath.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<char*> argv;
    std::string host = PLATFORM_SCRIPT_HOST;
    argv.push_back(host.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(host.c_str(), argv.data());
    _exit(91);
  }
  HostRun run;
  run.dir = dir.string();
  // The host starts and runs a script in well under a second; one still running after 30 s hangs
  // and is ended, its exit code -1.
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(logPath);
  for (std::string line; std::getline(in, line);) run.log.push_back(line);
  for (const auto& f : read) {
    std::ifstream file(dir / f, std::ios::binary);
    run.files.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  fs::remove_all(dir);
  return run;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

TEST(ScriptDriver, DialogMessageBoxListAndMenu) {
  HostRun run = RunHost(
      "# a dialog accepted with Enter, one cancelled with Esc, a message box, a list, a menu\n"
      "type 0\n"
      "click chk\n"
      "\n"
      "key Enter\n"
      "key Esc\n"
      "answer 2\n"
      "text list.txt\n"
      "select 1\n"
      "text window.txt\n"
      "shot window.png\n"
      "menu 10\n"
      "quit\n",
      {"dialog"}, {}, {"list.txt", "window.txt", "window.png"});
  EXPECT_EQ(run.exitCode, 0);
  // The synthesised Insert and Home reach the field first; the typed 0 then replaces the 1.
  std::vector<std::string> expected = {
      "form Win_1",
      "form dlg",
      "keydown textf 45 0 synthesised",
      "keydown textf 36 0 synthesised",
      "action type 0",
      "action click chk",
      "action key Enter",
      "ok 02 05 1980 chk 1 overwrite 1",
      "form dlg",
      "keydown textf 45 0 synthesised",
      "keydown textf 36 0 synthesised",
      "action key Esc",
      "cancel",
      "alert \"Save it?||now\" buttons \"  &Yes  |  &No  \" default 1",
      "action answer 2",
      "answer 2",
      "box 2",
      "form lists",
      "action text list.txt",
      "file list.txt",
      "action select 1",
      "picked Sun",
      "action text window.txt",
      "file window.txt",
      "action shot window.png",
      "file window.png",
      "action menu 10",
      "menu 2",
      "action quit",
      "exit 0",
  };
  EXPECT_EQ(Joined(run.log), Joined(expected));
  // The list as shown (sorted by the second column), then the program's window text.
  ASSERT_EQ(run.files.size(), 3u);
  EXPECT_EQ(run.files[0], "Sun;1\nMoon;2\nMars;3\n");
  EXPECT_EQ(run.files[1], "line one\nline two \xC2\xB0\n");
  EXPECT_EQ(run.files[2].substr(0, 8), "\x89PNG\r\n\x1A\n");
}

TEST(ScriptDriver, KeysGiveVirtualKeysScanCodesAndCharacters) {
  HostRun run = RunHost(
      "key a\nkey A\nkey 7\nkey F1\nkey Enter\nkey Space\nkey Back\nkey Esc\nkey Tab\n"
      "key Insert\ntype \xC3\xA9\xE2\x86\x92\nquit\n",
      {"keys"});
  EXPECT_EQ(run.exitCode, 0);
  std::vector<std::string> expected = {
      "form Win_1",
      "form keys",
      "action key a", "keydown textf 65 30", "keypress textf 97",
      "action key A", "keydown textf 65 30", "keypress textf 65",
      "action key 7", "keydown textf 55 8", "keypress textf 55",
      "action key F1", "keydown textf 112 59",
      // No default button: Enter is a key of the field, and a single line stays one line.
      "action key Enter", "keydown textf 13 28", "keypress textf 13",
      "action key Space", "keydown textf 32 57", "keypress textf 32",
      "action key Back", "keydown textf 8 14", "keypress textf 8",
      "action key Esc", "keydown textf 27 1", "keypress textf 27",
      "action key Tab", "keydown textf 9 15", "keypress textf 9",
      "action key Insert", "keydown second 45 82",
      "action type \xC3\xA9\xE2\x86\x92",
      "action quit",
      // Typed text reads back in Windows-1252: the arrow has no code there.
      "text aA7", "second \xC3\xA9?",
      "exit 0",
  };
  EXPECT_EQ(Joined(run.log), Joined(expected));
}

TEST(ScriptDriver, PointerMovesCalendarDaysAndKeysOfTheWindow) {
  HostRun run = RunHost(
      "move 120 80\nmove 121 80\nmouse 130 90 1\nmove 5 6\ndate cal 29 02 2024\nkeys 12 a.\nquit\n",
      {"pointer"});
  EXPECT_EQ(run.exitCode, 0);
  std::vector<std::string> expected = {
      "form Win_1",
      // A poll that finds nothing pending takes the next action; a move sets the position only.
      "action move 120 80", "polled 120 80", "action move 121 80", "polled 121 80",
      "action mouse 130 90 1", "polled 130 90", "pressed 1",
      // Waiting for events: the move is one, the day picked another, each key of the line its
      // own key press on the window.
      "action move 5 6", "moved 5 6",
      "action date cal 29 02 2024", "date 29 2 2024",
      "action keys 12 a.", "keypress 49", "keypress 50", "keypress 32", "keypress 97", "keypress 46",
      "action quit", "exit 0",
  };
  EXPECT_EQ(Joined(run.log), Joined(expected));
  // A day that does not exist, a control that is no calendar: the script fails.
  for (const char* bad : {"date cal 30 02 2024\n", "date nothing 1 1 2024\n", "move 5\n"}) {
    HostRun failed = RunHost(std::string("mouse 1 1 1\n") + bad + "quit\n", {"pointer"});
    EXPECT_EQ(failed.exitCode, 2) << bad;
  }
}

// A poll of the pointer is a wait like any other: what an action queued and the poll does not take
// (a key, the other button) goes to its handlers, and the script goes on; an action that then
// finds no target, or the end of the script, ends the run at once.
TEST(ScriptDriver, APollOfThePointerTakesEveryActionInTurn) {
  const struct {
    const char* script;
    int exitCode;
    const char* lastLines;
  } cases[] = {
      {"key Esc\nanswer 1\n", 2,
       "action key Esc\nhandled keypress 27\naction answer 1\nerror no message box is open\nexit "
       "2\n"},
      {"mouse 5 5 1\nclick nothing\n", 2,
       "action mouse 5 5 1\naction click nothing\nerror no visible, enabled control nothing\nexit "
       "2\n"},
      {"keys ab\nmouse 5 5 2\nquit\n", 0,
       "handled keypress 97\nhandled keypress 98\naction mouse 5 5 2\npressed 2\naction "
       "quit\nwindow closed\nexit 0\n"},
      {"move 7 8\nquit\n", 0, "action move 7 8\naction quit\nwindow closed\nexit 0\n"},
      {"key Enter\n", 3,
       "handled keypress 13\nerror script ended while the program waits\nexit 3\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    HostRun run = RunHost(c.script, {"readout"});
    EXPECT_EQ(run.exitCode, c.exitCode);
    const std::string all = Joined(run.log), tail = c.lastLines;
    ASSERT_GE(all.size(), tail.size()) << all;
    EXPECT_EQ(all.substr(all.size() - tail.size()), tail) << all;
  }
}

TEST(ScriptDriver, EventsOfAClosedFormAreDropped) {
  HostRun run = RunHost("key Q\nkey W\nquit\n", {"closing"});
  EXPECT_EQ(run.exitCode, 0);
  std::vector<std::string> expected = {
      "form Win_1",
      "form gone",
      "action key Q",
      "keydown textf 81 16",
      "closed",
      // The key press of Q belonged to the closed form; W goes to the main window.
      "action key W",
      "keydown Win_1 87 17",
      "keypress Win_1 87",
      "action quit",
      "exit 0",
  };
  EXPECT_EQ(Joined(run.log), Joined(expected));
}

TEST(ScriptDriver, MenuCommandOnlyWhenItemAndTitleCanBeChosen) {
  struct Case {
    int titleState, itemState;
    bool chosen;
  };
  const Case cases[] = {
      {0, 0, true}, {0, 8, true}, {8, 0, true},  {0, 1, false},
      {0, 2, false}, {2, 0, false}, {1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("title " + std::to_string(c.titleState) + " item " +
                 std::to_string(c.itemState));
    HostRun run = RunHost("menu 14\nquit\n",
                      {"menu", std::to_string(c.titleState), std::to_string(c.itemState)});
    if (c.chosen) {
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(Joined(run.log), "form Win_1\naction menu 14\nmenu 6\naction quit\nexit 0\n");
    } else {
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_EQ(Joined(run.log),
                "form Win_1\naction menu 14\nerror menu command 14 is not enabled\nexit 2\n");
    }
  }
}

TEST(ScriptDriver, FailuresAndTheEndOfTheScript) {
  struct Case {
    const char* script;
    int exitCode;
    const char* lastLines;
  };
  const Case cases[] = {
      {"menu 11\n", 2, "error menu command 11 is not enabled\nexit 2\n"},
      {"click nothing\n", 2, "error no visible, enabled control nothing\nexit 2\n"},
      {"answer 1\n", 2, "error no message box is open\nexit 2\n"},
      {"type abc\n", 2, "error no text field has the focus\nexit 2\n"},
      {"select 1\n", 2, "error no list view is visible\nexit 2\n"},
      {"menu 10\n", 3, "error script ended while the program waits\nexit 3\n"},
      {"", 3, "error script ended while the program waits\nexit 3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    HostRun run = RunHost(c.script, {"menu", "0", "0"});
    EXPECT_EQ(run.exitCode, c.exitCode);
    std::string all = Joined(run.log);
    std::string tail = c.lastLines;
    ASSERT_GE(all.size(), tail.size());
    EXPECT_EQ(all.substr(all.size() - tail.size()), tail);
  }
}

TEST(ScriptDriver, PrintingToPdfNumbersEachDocument) {
  // Without a printer the dialog asks for a PDF file; the later documents are numbered, and a
  // number already taken by an earlier file is passed over. Each printed line is logged, the
  // text at a tab stop at its column.
  HostRun run = RunHost("type out.pdf\nkey Enter\nquit\n", {"print"}, {"out-1.pdf"},
                        {"out.pdf", "out-1.pdf", "out-2.pdf", "out-3.pdf"});
  EXPECT_EQ(run.exitCode, 0);
  std::vector<std::string> expected = {
      "form Win_1",
      "form FileSelector",
      "action type out.pdf",
      "action key Enter",
      "dialog 1",
      "print document 1",
      "print          12\xC2\xB0"
      "30'",
      "file " + run.dir + "/out.pdf",
      "print document 2",
      "print          12\xC2\xB0"
      "30'",
      "file " + run.dir + "/out-2.pdf",
      "print document 3",
      "print          12\xC2\xB0"
      "30'",
      "file " + run.dir + "/out-3.pdf",
      "action quit",
      "exit 0",
  };
  EXPECT_EQ(Joined(run.log), Joined(expected));
  ASSERT_EQ(run.files.size(), 4u);
  EXPECT_EQ(run.files[1], "earlier");
  for (std::size_t i : {0u, 2u, 3u}) EXPECT_EQ(run.files[i].substr(0, 5), "%PDF-") << i;
}

}  // namespace
