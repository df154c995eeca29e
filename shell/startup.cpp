/*
 * Brings the program up and then runs it as a loop of commands. MainProgram reads the
 * configuration, has PrepareProgram build tables, window and menu, and then calls MainLoopPass,
 * which returns only after the exit command. Each round inside that pass resets the shared flags,
 * waits for one menu choice or key, and hands it to the dispatcher, which reports back through
 * menuCommand. Leaving takes a save that succeeds and a confirmed question.
 */
#include "shell/startup.h"

#include "common/basic.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "research/state.h"
#include "interaction/chart_state.h"
#include "shell/configuration.h"
#include "output/engine_notices.h"
#include "shell/event_table.h"
#include "output/main_window.h"
#include "output/output_channels.h"
#include "shell/menu.h"
#include "shell/shutdown.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/tables.h"
#include "chart/chart_listing.h"
#include "chart/houses.h"
#include "chart/state.h"

namespace tavix {

bool SaveChart(bool ask);

void AllocateTables() {
  SetEngineStartValues();
  cuspSolutionCount.Fill(-1);
  // The mask of the shift count keeps it within 0 to 63, as a 64-bit shift by more is undefined.
  // Entry 1 gets bit 0, entry 64 bit 63, and entry 65 starts again at bit 0.
  for (int i = 1; i <= 102; ++i) bodyMasks(i) = std::uint64_t{1} << ((i - 1) & 63);
  backColour = 0;
  columnBar = Chr(179);
  degreeSign = Chr(248);
  lineWidth = 80;
  textBuffer.clear();
  lineBuffer = Space(lineWidth);
  latitudeText = homeLatitudeText;
  longitudeText = homeLongitudeText;
  timeText.clear();
  dateText.clear();
  chartName.clear();
  displayWidth = platform::ScreenWidth();
  displayHeight = platform::ScreenHeight();
  houseMenuCommand = kPlacidusCommand;
  houseSystem = houseMenuCommand - kHouseSystemCommandBase;
  extendedScreenFlag = true;
  unsavedFlag = true;
  redirectFlag = false;
  printerOutputFlag = false;
  textBoxModeFlag = false;
  databaseLoadedFlag = false;
  centaurGlyphsFlag = false;
  inZodiacoFlag = false;
}

bool SetKeyboardRate() {
  platform::SetKeyboardRepeat(0, 31);
  return true;
}

void MainLoopPass() {
  do {
    cancelFlag = false;
    doneFlag = true;
    whiteBackgroundFlag = false;
    textBoxModeFlag = false;
    graphicFlag = false;
    lastKey.clear();
    degreeSign = Chr(248);
    textLineY = 0;
    harmonicFactor = 1.0;
    chartKind = kOtherChart;
    menuCommand = 0;
    listKind = 0;
    ResetPolarAlert();
    // Set anew for each command, since the count is shared and depends on flags that a command may
    // have changed.
    if (!centaursFlag)
      bodyCount = 10;
    else if (namedOnlyFlag)
      bodyCount = 45;
    else
      bodyCount = maxBodyCount;

    SetColour(kLightGrey);
    platform::SetTextBackColour(backColour);
    ClearTextScreen();
    ReadClientGeometry();
    // The button row sits 82 above the bottom: a screen height of 600 puts its top at 518.
    const int top = screenHeight - 82;
    for (platform::Control* b : {&controls.cmdPasa, &controls.cmdEsc, &controls.cmdSave, &controls.cmdOptions})
      b->Move(b->Left(), top, b->Width(), b->Height());
    controls.SV[3].Move(controls.SV[3].Left(), controls.SV[3].Top(), screenWidth - 5, controls.SV[3].Height());
    SetTextFont(14);
    controls.tb.SetText("");
    controls.tb.SetVisible(false);
    controls.rtb.SetVisible(false);
    controls.pb.SetVisible(false);

    EnableMenuTitles();
    platform::Event e;
    // A menu choice is always taken, but a key counts only while the main window is the active
    // form; other events are dropped and the wait goes on.
    for (;;) {
      e = platform::WaitForEvent();
      if (e.kind == platform::EventKind::MenuChoice) break;
      if (e.kind == platform::EventKind::KeyDown && platform::ActiveForm() == controls.win) break;
    }
    DisableMenuTitles();
    // Paired with the close at the end of the round: a handler that returns early still comes back
    // through it.
    OpenFileOutputForCommand();
    if (e.kind == platform::EventKind::MenuChoice)
      DispatchMenu(e.menuEntry);
    else
      HandleFunctionKey(e.scanCode);
    const int command = menuCommand;
    if (GetChartState() != 0 &&
        (command == kRadixCommand || command == kSampleDatabaseCommand || command == kPersonalDatabaseCommand ||
         (command == kSolarReturnCommand && chartClearedFlag))) {
      for (int c = kAspectarianCommand; c <= kGraphicTransitsCommand; ++c) EnableMenuItem(c);
      EnableMenuItem(kCoordinatesConversionCommand);
      EnableMenuItem(kSaveDataCommand);
      GrayMenuItem(kResonancesCommand);
      chartClearedFlag = false;
    }
    CloseFileOutputForCommand();
  } while (menuCommand != kExitCommand);
}

// The order matters: start values come first so that they cannot overwrite loaded data, and a
// failed theory file ends the program here, before any window control is created.
void PrepareProgram() {
  AllocateTables();
  InstallEngineNotices();
  InstallChartListing();
  if (!LoadTheoryFilesAndTables()) FatalInstallationError();
  SetKeyboardRate();
  // RunPendingEvents does nothing while this pointer is null, so it is set before the data tables
  // are read.
  tablesClient.pendingEvents = &platform::ProcessPendingEvents;
  ReadDataTables();
  platform::SetMenuCommandResolver(
      [](int command) { return command >= kDiskMenuTitle && command <= kAboutCommand ? menuLayout(command) : 0; });
  platform::SetWindowTextProvider([] { return textBuffer + lineBuffer; });
  BindEventTable();
  CreateMainControls();
  SetColour(kLightGrey);
  InstallMenuBar();
  ClearChart();
}

void MainProgram() {
  ReadConfiguration();
  platform::ProcessPendingEvents();
  PrepareProgram();
  ShowAbout();
  for (;;) {
    MainLoopPass();
    // A save that failed asks again, so that leaving without the chart is the user's answer.
    while (!SaveChart(true)) {
    }
    lastAnswer = platform::MessageBox("Are you sure you|want to exit Tavix?", "      &Yes      |      &No!      ", 1);
    // Any other answer goes round again into a new pass, with the program still set up.
    if (lastAnswer == 1) Shutdown();
  }
}

}  // namespace tavix
