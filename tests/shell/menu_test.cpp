#include "shell/menu.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "interaction/chart_state.h"
#include "output/main_window.h"
#include "shell/startup.h"
#include "output/state.h"
#include "tables/tables.h"

namespace tavix {
namespace {

class Menu : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "menu_test";
    static char* argv[] = {name, nullptr};
    ASSERT_TRUE(platform::Initialise(argc, argv));
    AllocateTables();
    houseSystemPrefix = "PLAC";
    ReadDataTables();
    CreateMainControls();
    InstallMenuBar();
    ClearChart();
  }
  static int State(int command) { return platform::MenuEntryState(menuLayout(command)); }
};

TEST_F(Menu, StatesAfterStartAndClearing) {
  EXPECT_EQ(State(68), 8);  // the configured house system is checked
  EXPECT_EQ(State(21), 1);  // "Resonances" is grayed
  for (int c : {17, 18, 24, 40, 52, 60, 12}) EXPECT_EQ(State(c), 1) << c;
  for (int c : {25, 39, 51, 61, 16, 84}) EXPECT_EQ(State(c), 0) << c;
  DisableMenuTitles();
  for (int c = 1; c <= 9; ++c) EXPECT_EQ(State(c), 2);
  EnableMenuTitles();
  for (int c = 1; c <= 9; ++c) EXPECT_EQ(State(c), 0);
}

TEST_F(Menu, HouseSystemItemsMoveTheCheckMark) {
  DispatchMenu(menuLayout(74));
  EXPECT_EQ(menuCommand, 74);
  EXPECT_EQ(houseSystem, 7);
  EXPECT_EQ(houseMenuCommand, 74);
  EXPECT_EQ(State(74), 8);
  EXPECT_EQ(State(68), 0);
  // Geodetic takes its number from the house computation: only the menu command changes.
  DispatchMenu(menuLayout(82));
  EXPECT_EQ(houseSystem, 7);
  EXPECT_EQ(houseMenuCommand, 82);
  EXPECT_EQ(State(82), 8);
  EXPECT_EQ(State(74), 0);
  DispatchMenu(menuLayout(68));
  EXPECT_EQ(houseSystem, 1);
}

TEST_F(Menu, EveryEntryReachesItsCommand) {
  // The entry of every command is the position of its text in the menu definition.
  for (int c = 10; c <= 91; ++c) {
    ASSERT_GT(menuLayout(c), 0) << c;
    EXPECT_FALSE(menuTexts(menuLayout(c)).empty()) << c;
    EXPECT_NE(menuTexts(menuLayout(c)), "-") << c;
  }
  // Dispatching an entry runs the command of that entry. The layout switch, Quit and the house
  // systems run without a chart and never wait for a person (the other commands open dialogs or
  // the desktop's programs; the scripted runs of the whole program dispatch them): each must
  // become the running command, with its effect.
  const bool extended = extendedScreenFlag;
  for (int c : {14, 15, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82}) {
    menuCommand = 0;
    DispatchMenu(menuLayout(c));
    EXPECT_EQ(menuCommand, c) << c;
    EXPECT_FALSE(graphicFlag) << c;
    if (c >= 68) {
      EXPECT_EQ(houseMenuCommand, c);
      EXPECT_EQ(State(c), 8) << c;
      EXPECT_EQ(State(c == 68 ? 69 : 68), 0) << c;
    }
    if (c == 14) {
      EXPECT_NE(extendedScreenFlag, extended);
    }
  }
  DispatchMenu(menuLayout(14));
  EXPECT_EQ(extendedScreenFlag, extended);
  DispatchMenu(menuLayout(68));
  EXPECT_EQ(houseMenuCommand, 68);
  // Function keys without a chart: F2..F8 do nothing, Esc ends the loop.
  for (int scan : {0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x30}) {
    menuCommand = 0;
    HandleFunctionKey(scan);
    EXPECT_EQ(menuCommand, 0) << scan;
  }
  HandleFunctionKey(1);
  EXPECT_EQ(menuCommand, 15);
}

}  // namespace
}  // namespace tavix
