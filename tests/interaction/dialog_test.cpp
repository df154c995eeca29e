// The dialogs that the techniques use, each run on its own under a script.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/script_host_run.h"

namespace {

struct Result {
  int code = -1;
  std::string values;
  std::string log;
  std::string folder;
};

Result RunDialog(const std::string& dialog, const std::string& name, const std::string& script,
                 const std::string& existingList = "") {
  std::map<std::string, std::string> files;
  if (!existingList.empty()) files["tavixList.dat"] = existingList;
  const test_support::HostRun run = test_support::RunHostUnderScript(TAVIX_DIALOG_HOST, "dialog_" + dialog + "_" + name,
                                                                     dialog + " result", script, files);
  return {run.code, run.result, run.log, run.folder};
}

bool Has(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos; }

const std::string kInputError = "alert \" your input is wrong!|  please try again...\"";

TEST(DateRange, DefaultsAndTheirChecks) {
  struct Case {
    const char* name;
    const char* script;
    const char* expected;  // lines of the result
    bool inputError;
  } cases[] = {
      {"defaults", "click cmdOK\n", "cancel 0\nstart 2455927.5\nend 2457388.5\nstep 1\n", false},
      {"backwards", "click Text1c\ntype 2020\nclick step\ntype -5\nclick cmdOK\n",
       "cancel 0\nstart 2458849.5\nend 2457388.5\nstep -5\n", false},
      // A step that no listing can use gets the input alert, and the dialog takes a good one
      // typed over it: 0 ("NaN" reads as 0), a number beyond a float (1e300) or one that becomes
      // 0 in it (1e-300), an infinite one, and one too small to move the day number.
      {"zero_step",
       "click step\ntype 0\nclick cmdOK\nanswer 1\nclick step\nkey Home\ntype 2\nclick cmdOK\n",
       "cancel 0\nstart 2455927.5\nend 2457388.5\nstep 2\n", true},
      {"nan_step",
       "click step\ntype NaN\nclick cmdOK\nanswer 1\nclick step\nkey Home\ntype 2  \nclick cmdOK\n",
       "cancel 0\nstart 2455927.5\nend 2457388.5\nstep 2\n", true},
      {"huge_step",
       "click step\ntype 1e300\nclick cmdOK\nanswer 1\nclick step\nkey Home\ntype 2    \nclick "
       "cmdOK\n",
       "cancel 0\nstart 2455927.5\nend 2457388.5\nstep 2\n", true},
      {"tiny_step", "click step\ntype 1e-300\nclick cmdOK\nanswer 1\nclick cmdQuit\n", "cancel 1\n",
       true},
      {"infinite_step", "click step\ntype 1e999\nclick cmdOK\nanswer 1\nclick cmdQuit\n",
       "cancel 1\n", true},
      {"still_step", "click step\ntype 1e-20\nclick cmdOK\nanswer 1\nclick cmdQuit\n", "cancel 1\n",
       true},
      // A step pointing away from the end keeps the dialog open without an alert.
      {"wrong_direction", "click step\ntype -1\nclick cmdOK\nclick cmdQuit\n",
       "cancel 1\nstart 1721088.0\nend 1721088.0\nstep -1\n", false},
      // A large step that a float holds is used: the range has one line.
      {"long_step", "click step\ntype 1e30\nclick cmdOK\n",
       "cancel 0\nstart 2455927.5\nend 2457388.5\nstep 1e+30\n", false},
      // 29 February 2013 does not exist; year -4714 is out of range.
      {"bad_day",
       "type 29\nclick Text1b\ntype 2\nclick Text1c\ntype 2013\n"
       "click cmdOK\nanswer 1\nclick cmdQuit\n",
       "cancel 1\n", true},
      {"old_year", "click Text1c\ntype -4713\nclick cmdOK\n", "cancel 0\nstart -365.5\n", false},
      {"close_box", "close\n", "cancel 1\n", false},
  };
  for (const Case& c : cases) {
    Result r = RunDialog("range", c.name, c.script);
    EXPECT_EQ(r.code, 0) << c.name << "\n" << r.log;
    if (r.code != 0) continue;
    EXPECT_EQ(r.values.rfind(c.expected, 0), 0u) << c.name << ":\n" << r.values;
    EXPECT_EQ(r.log.find(kInputError) != std::string::npos, c.inputError) << c.name;
  }
}

TEST(ReturnYear, YearRangeAndBoxes) {
  Result r = RunDialog("return", "defaults", "click cmdOK\n");
  ASSERT_EQ(r.code, 0) << r.log;
  // Without a radix the Capricorn ingress is chosen.
  EXPECT_EQ(r.values, "cancel 0\nyear 2013\ndirection 1\nsidereal 1\ningress 4\ndemi 0\n");
  r = RunDialog("return", "limits",
                "type -4712\nkey Enter\nanswer 1\ntype -4711\nclick rconv\nclick demiR\nclick rari\n"
                "click cmdOK\n");
  ASSERT_EQ(r.code, 0) << r.log;
  EXPECT_EQ(r.values, "cancel 0\nyear -4711\ndirection -1\nsidereal 1\ningress 1\ndemi 1\n");
  EXPECT_NE(r.log.find(kInputError), std::string::npos);
}

TEST(StarPicker, PicksAndCancels) {
  Result r = RunDialog("star", "last", "select 1078\n");
  ASSERT_EQ(r.code, 0) << r.log;
  EXPECT_EQ(r.values, "cancel 0\nstar 1078\n");
  r = RunDialog("star", "cancel", "key Esc\n");
  ASSERT_EQ(r.code, 0) << r.log;
  EXPECT_EQ(r.values, "cancel 1\nstar 0\n");
}

TEST(BodySelection, LimitAndWorkSlot) {
  // A third box is refused; first and last come back ordered.
  Result r = RunDialog("bodies", "limit", "click cajita(5)\nclick cajita(2)\nclick cajita(3)\nclick cmdOK\n");
  ASSERT_EQ(r.code, 0) << r.log;
  EXPECT_TRUE(Has(r.values, "first 2")) << r.values;
  EXPECT_TRUE(Has(r.values, "last 5")) << r.values;
  // With limit 1 the work slot renames body 97 to the user's object.
  r = RunDialog("bodies1", "slot", "click cajita(97)\nclick cmdOK\n");
  ASSERT_EQ(r.code, 0) << r.log;
  EXPECT_EQ(r.values, "cancel 0\nfirst 97\nlast 97\nname97 1 Ceres\n");
  // OK with nothing chosen does nothing; Cancel returns zeros.
  r = RunDialog("bodies", "none", "click cmdOK\nclick cmdQuit\n");
  ASSERT_EQ(r.code, 0) << r.log;
  EXPECT_EQ(r.values, "cancel 1\nfirst 0\nlast 0\nname97 Aries\n");
}

TEST(ListPage, SortsAndWritesEveryFieldThroughAConfirmation) {
  // A column click sorts by that column; a second click on it keeps the order.
  Result r = RunDialog("listpage", "write", "click cmdSave\nkey Enter\nanswer 1\nkey Enter\n");
  ASSERT_EQ(r.code, 0) << r.log;
  EXPECT_EQ(r.values, "Aldebaran\nSirius\nVega\nlistKind 0\n");
  EXPECT_NE(r.log.find("alert \"The List will be written to:|"), std::string::npos);
  std::string file = test_support::ReadFile(r.folder + "/tavixList.dat");
  EXPECT_EQ(file, "Aldebaran;4h36m;16\r\nSirius;6h45m;-16\r\nVega;18h37m;38\r\n");
}

TEST(ListPage, AListThatCannotBeWrittenNamesTheFileAndTheReason) {
  Result r = RunDialog("listpage", "nowhere",
                       "click cmdSave\ntype nowhere/list.dat\nkey Enter\nanswer 1\nanswer 1\nkey Enter\n");
  ASSERT_EQ(r.code, 0) << r.log;
  const std::string path = (std::filesystem::path(r.folder) / "nowhere/list.dat").lexically_normal();
  EXPECT_NE(r.log.find("alert \"|THE LIST COULD NOT BE WRITTEN TO|" + path +
                       "|No such file or directory||IT IS NOT SAVED!\""),
            std::string::npos)
      << r.log;
}

// The pause at the end of a listing with file output: "DONE" only when the file took it all; a
// full disk is named in the alert instead, and the listing is not called done.
TEST(FileOutputPause, AFullDiskIsNotReportedAsDone) {
  Result full = RunDialog("pause_full", "full", "answer 1\nkey Enter\n");
  ASSERT_EQ(full.code, 0) << full.log;
  EXPECT_TRUE(Has(full.values, "done 0")) << full.values;
  EXPECT_NE(full.log.find("alert \"|THE LISTING COULD NOT BE WRITTEN TO|/dev/full|No space left on device||IT IS NOT "
                          "COMPLETE!\""),
            std::string::npos)
      << full.log;
  // Reported once: the close after the pause adds no second alert.
  EXPECT_EQ(full.log.find("alert", full.log.find("alert") + 1), std::string::npos) << full.log;
  Result fine = RunDialog("pause_file", "fine", "key Enter\n");
  ASSERT_EQ(fine.code, 0) << fine.log;
  EXPECT_TRUE(Has(fine.values, "done 1")) << fine.values;
  EXPECT_EQ(fine.log.find("alert"), std::string::npos) << fine.log;
  EXPECT_NE(test_support::ReadFile(fine.folder + "/listing.txt").find("14,32 Pis"), std::string::npos);
}

TEST(ListPage, CancelInTheConfirmationLeavesTheFileAlone) {
  Result r = RunDialog("listpage", "keep", "click cmdSave\nkey Enter\nanswer 2\nkey Esc\n", "earlier list\n");
  ASSERT_EQ(r.code, 0) << r.log;
  EXPECT_EQ(test_support::ReadFile(r.folder + "/tavixList.dat"), "earlier list\n");
}

}  // namespace
