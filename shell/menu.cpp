/*
 * Turns a menu choice or a key press into a command number in menuCommand and runs what belongs to
 * it. Menu commands for files, settings and help are called directly; the techniques go through
 * ChooseRadix, which may bring the stored radix back, and then RunTechnique. The main loop reads
 * menuCommand afterwards to recognise the exit command. graphicFlag must already fit the command
 * when ChooseRadix runs, because the printer title depends on it.
 */
#include "shell/menu.h"

#include <cmath>
#include <vector>

#include "common/basic.h"
#include "common/text_file.h"
#include "interaction/chart_database.h"
#include "interaction/chart_state.h"
#include "interaction/entry_dialogs.h"
#include "interaction/option_dialogs.h"
#include "shell/configuration.h"
#include "output/main_window.h"
#include "shell/commands.h"
#include "output/menu_bar.h"
#include "output/output_channels.h"
#include "output/writer.h"
#include "output/state.h"
#include "tables/tables.h"

namespace tavix {

namespace {

// The maker's web page: a configured address, or a page of the program directory.
std::string HomepageTarget() {
  // A configured text containing "://" is a complete address and is returned unchanged; any other
  // is taken as a path below the program directory, so "page.html" becomes programDirectory +
  // "page.html".
  if (InStr(homepageAddress, "://") > 0) return homepageAddress;
  if (homepageAddress.empty()) return programDirectory + "readme.html";
  return programDirectory + homepageAddress;
}

void EditPersonalDatabase() {
  std::string path = programDirectory + "charts.csv";
  if (FileExists(path))
    platform::OpenInTextEditor(path);
  else
    lastAnswer = platform::MessageBox("|NO PERSONAL CHARTS FILE!", Space(30) + "Enter" + Space(30), 1);
}

}  // namespace

// Settles which chart a technique works on, but only in chart state 2 with the chart not cleared;
// otherwise lastAnswer stays untouched. The first group of commands asks the user, the second
// takes answer 1 without asking, and the rest get 0, which keeps the current chart.
void ChooseRadix(int command) {
  if (printerOutputFlag && !graphicFlag) PrintPrinterTitle();
  if (GetChartState() != 2 || chartClearedFlag) return;
  if (command == kAspectarianCommand || command == kHouseCuspsCommand || command == kSolarArcsCommand ||
      command == kPrimariesCommand || (command >= kSortAllCommand && command <= kSwissEphemerisCommand)) {
    lastAnswer = platform::MessageBox("|Which of the 2 radicals?", "        radix        |        same         ", 2);
  } else if (command == kProgressedCommand || (command >= kComparisonCommand && command <= kLunarReturnCommand)) {
    lastAnswer = 1;
  } else {
    lastAnswer = 0;
  }
  // "radix": the stored radix becomes the current chart again before the command runs.
  if (lastAnswer == 1) RecomputeRadix();
}

void DispatchMenu(int chosenEntry) {
  // The search has no early exit, so the last command with a matching entry wins; without a match
  // menuCommand keeps the 0 that the main loop gave it.
  for (int c = kSampleDatabaseCommand; c <= kAboutCommand; ++c)
    if (menuLayout(c) == chosenEntry) menuCommand = c;
  graphicFlag = (menuCommand >= kNatalChartCommand && menuCommand <= kGraphicTransitsCommand) ||
                menuCommand == kElementsAndQualitiesCommand;
  switch (menuCommand) {
    case kExitCommand:
      return;
    case kEditDataCommand:
      EditPersonalDatabase();
      return;
    case kExtendScreenCommand:
      ToggleExtendedScreen();
      return;
    case kEditConfigurationCommand:
      platform::OpenInTextEditor(programDirectory + "tavix.cgf");
      return;
    case kReadmeCommand:
      platform::OpenWithDesktop(programDirectory + "readme.html");
      return;
    case kHomepageCommand:
      platform::OpenWithDesktop(HomepageTarget());
      return;
    case kEmailCommand:
      platform::OpenWithDesktop("mailto:" + emailAddress);
      return;
    case kAboutCommand:
      ShowAbout();
      return;
    case kSampleDatabaseCommand:
    case kPersonalDatabaseCommand:
      BrowseChartDatabase();
      return;
    case kSaveDataCommand:
      SaveChart(false);
      return;
    case kEraseCommand:
      SaveChart(true);
      lastAnswer = platform::MessageBox("Do you really want to erase your|data and start a new radix?",
                                        "          Yes          |No!", 1);
      if (lastAnswer == 1) ClearChart();
      return;
    case kCalendarCommand:
      ShowCalendar();
      return;
    case kSelectPlanetsCommand:
      SelectPlanets();
      return;
    case kGlobalDefaultsCommand:
      EditGlobalDefaults();
      return;
    case kFileOutputCommand:
      ToggleFileOutput();
      return;
    case kPrinterOutputCommand:
      TogglePrinterOutput();
      return;
    default:
      break;
  }
  // The house systems occupy one unbroken run of command numbers; they return before the radix
  // question and the printer handling.
  if (menuCommand >= kPlacidusCommand && menuCommand <= kGeodeticCommand) {
    SelectHouseSystem(menuCommand);
    return;
  }
  // The techniques: the radix question first, then the command's handler.
  printerPrintedFlag = false;
  // The printed flag is reset before these two calls, so afterwards it tells whether this command
  // printed, and a silent one gets no closing rule.
  ChooseRadix(menuCommand);
  RunTechnique(menuCommand);
  if (printerOutputFlag && !graphicFlag && printerPrintedFlag) PrintPrinterRule();
}

// F2 to F8 need a chart and do nothing without one, while F1, F9 and Esc work in any state. No key
// has a case in both switches, so one key press runs at most one command.
void HandleFunctionKey(int scanCode) {
  constexpr int kEsc = 1, kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F, kF6 = 0x40, kF7 = 0x41,
                kF8 = 0x42, kF9 = 0x43;
  printerPrintedFlag = false;
  if (GetChartState() != 0) {
    switch (scanCode) {
      case kF2:
        menuCommand = kAstronomicalDataCommand;
        ChooseRadix(menuCommand);
        RunTechnique(menuCommand);
        break;
      case kF3:
        menuCommand = kFullDisplayCommand;
        ChooseRadix(menuCommand);
        RunTechnique(menuCommand);
        break;
      case kF4:
        menuCommand = kSortAllCommand;
        ChooseRadix(menuCommand);
        RunTechnique(menuCommand);
        break;
      case kF5:
      case kF6:
      case kF7:
      case kF8: {
        // F5 to F8 run the same natal chart in four variants: F7 and F8 limit it to 10 bodies, F6
        // and F8 set the white background. The body count is shared state, so it is saved here and
        // put back afterwards.
        int savedCount = bodyCount;
        menuCommand = kNatalChartCommand;
        graphicFlag = true;
        if (scanCode == kF7 || scanCode == kF8) bodyCount = 10;
        whiteBackgroundFlag = scanCode == kF6 || scanCode == kF8;
        RunTechnique(menuCommand);
        whiteBackgroundFlag = false;
        if (scanCode == kF7 || scanCode == kF8) bodyCount = savedCount;
        break;
      }
      default:
        break;
    }
  }
  switch (scanCode) {
    case kF1:
      ClearChart();
      menuCommand = kRadixCommand;
      ChooseRadix(menuCommand);
      RunTechnique(menuCommand);
      break;
    case kF9:
      menuCommand = kGlobalDefaultsCommand;
      ChooseRadix(menuCommand);
      RunTechnique(menuCommand);
      break;
    case kEsc:
      menuCommand = kExitCommand;
      break;
    default:
      break;
  }
  // The printer rule closes a printed document: only after a command that printed.
  if (printerOutputFlag && menuCommand != kNatalChartCommand && menuCommand != kExitCommand && printerPrintedFlag) PrintPrinterRule();
}

}  // namespace tavix
