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

void ChooseRadix(int command) {
  if (printerOutputFlag && !graphicFlag) PrintPrinterTitle();
  if (GetChartState() != 2 || chartClearedFlag) return;
  if (command == 17 || command == 18 || command == 20 || command == 27 || (command >= 29 && command <= 50)) {
    lastAnswer = platform::MessageBox("|Which of the 2 radicals?", "        radix        |        same         ", 2);
  } else if (command == 19 || (command >= 22 && command <= 26)) {
    lastAnswer = 1;
  } else {
    lastAnswer = 0;
  }
  // "radix": the stored radix becomes the current chart again before the command runs.
  if (lastAnswer == 1) RecomputeRadix();
}

void DispatchMenu(int chosenEntry) {
  for (int c = 10; c <= 91; ++c)
    if (menuLayout(c) == chosenEntry) menuCommand = c;
  graphicFlag = (menuCommand >= 52 && menuCommand <= 61) || menuCommand == 42;
  switch (menuCommand) {
    case 15:
      return;
    case 13:
      EditPersonalDatabase();
      return;
    case 14:
      ToggleExtendedScreen();
      return;
    case 65:
      platform::OpenInTextEditor(programDirectory + "tavix.cgf");
      return;
    case 88:
      platform::OpenWithDesktop(programDirectory + "readme.html");
      return;
    case 89:
      platform::OpenWithDesktop(HomepageTarget());
      return;
    case 90:
      platform::OpenWithDesktop("mailto:" + emailAddress);
      return;
    case 91:
      ShowAbout();
      return;
    case 10:
    case 11:
      BrowseChartDatabase();
      return;
    case 12:
      SaveChart(false);
      return;
    case 28:
      SaveChart(true);
      lastAnswer = platform::MessageBox("Do you really want to erase your|data and start a new radix?",
                                        "          Yes          |No!", 1);
      if (lastAnswer == 1) ClearChart();
      return;
    case 62:
      ShowCalendar();
      return;
    case 66:
      SelectPlanets();
      return;
    case 67:
      EditGlobalDefaults();
      return;
    case 63:
      ToggleFileOutput();
      return;
    case 64:
      TogglePrinterOutput();
      return;
    default:
      break;
  }
  if (menuCommand >= 68 && menuCommand <= 82) {
    SelectHouseSystem(menuCommand);
    return;
  }
  // The techniques: the radix question first, then the command's handler.
  printerPrintedFlag = false;
  ChooseRadix(menuCommand);
  RunTechnique(menuCommand);
  if (printerOutputFlag && !graphicFlag && printerPrintedFlag) PrintPrinterRule();
}

void HandleFunctionKey(int scanCode) {
  constexpr int kEsc = 1, kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F, kF6 = 0x40, kF7 = 0x41,
                kF8 = 0x42, kF9 = 0x43;
  printerPrintedFlag = false;
  if (GetChartState() != 0) {
    switch (scanCode) {
      case kF2:
        menuCommand = 40;
        ChooseRadix(menuCommand);
        RunTechnique(menuCommand);
        break;
      case kF3:
        menuCommand = 43;
        ChooseRadix(menuCommand);
        RunTechnique(menuCommand);
        break;
      case kF4:
        menuCommand = 29;
        ChooseRadix(menuCommand);
        RunTechnique(menuCommand);
        break;
      case kF5:
      case kF6:
      case kF7:
      case kF8: {
        int savedCount = bodyCount;
        menuCommand = 52;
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
      menuCommand = 16;
      ChooseRadix(menuCommand);
      RunTechnique(menuCommand);
      break;
    case kF9:
      menuCommand = 67;
      ChooseRadix(menuCommand);
      RunTechnique(menuCommand);
      break;
    case kEsc:
      menuCommand = 15;
      break;
    default:
      break;
  }
  // The printer rule closes a printed document: only after a command that printed.
  if (printerOutputFlag && menuCommand != 52 && menuCommand != 15 && printerPrintedFlag) PrintPrinterRule();
}

}  // namespace tavix
