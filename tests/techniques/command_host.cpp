// Runs one technique command on a fixed radix under a script and writes the globals it left,
// for the tests of the commands' cancels and state.
//   technique_command_host <command> <result file> [noradix] [option...]
// Options set up the radix and the state before the command: houses=N (a house menu command),
// latitude=X (degrees north), transit=JD (the current chart moved to that instant, the radix
// kept), centaurs (every body up to 96), unequal (the UNEQUAL option), year=Y (the radix's day and
// hour in year Y; before 1582 a date of the Julian calendar).
// With TAVIX_HOST_BODY_COUNT set, bodyCount takes that value before the command.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/basic.h"
#include "engine/chart.h"
#include "engine/event_search.h"
#include "engine/sidereal_time.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "interaction/chart_state.h"
#include "shell/commands.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "shell/menu.h"
#include "shell/startup.h"
#include "output/state.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"
#include "chart/state.h"
#include "graphics/chart_screen.h"

using namespace tavix;

int main(int argc, char** argv) {
  if (argc < 3 || !platform::Initialise(argc, argv)) return 1;
  const int command = std::atoi(argv[1]);
  std::ofstream out(argv[2]);
  bool noRadix = false, centaurs = false, unequal = false;
  int houses = 68, radixYear = 1990;
  double latitude = 40 + 25 / 60.0, transitJd = 0;
  for (int a = 3; a < argc; ++a) {
    const std::string o = argv[a];
    if (o == "noradix") noRadix = true;
    if (o == "centaurs") centaurs = true;
    if (o == "unequal") unequal = true;
    if (o.rfind("houses=", 0) == 0) houses = std::atoi(o.c_str() + 7);
    if (o.rfind("latitude=", 0) == 0) latitude = std::atof(o.c_str() + 9);
    if (o.rfind("transit=", 0) == 0) transitJd = std::atof(o.c_str() + 8);
    if (o.rfind("year=", 0) == 0) radixYear = std::atoi(o.c_str() + 5);
  }
  programDirectory = platform::ExecutableDirectory() + "/";
  PrepareProgram();
  centaursFlag = centaurs;
  bodyCount = centaurs ? 96 : 10;
  unequalFlag = unequal;
  SelectHouseSystem(houses);
  degreeSign = Chr(248);
  for (int b = 1; b <= kLastBody; ++b) bodySelected.Set(b);
  if (!noRadix) {
    // 5 March 1990 9h05m30s UT at Madrid (3w42, 40n25).
    DateToDayNumber(5, 3, radixYear);
    dayNumber += (9 + 5 / 60.0 + 30 / 3600.0) / 24;
    utHours = 9 + 5 / 60.0 + 30 / 3600.0;
    timeKind = kUniversalTime;
    chartSite(kSiteLatitude) = latitude;
    chartSite(kSiteLongitude) = 3 + 42 / 60.0;
    ComputeSiderealTime(dayNumber);
    ComputeObserverPosition();
    chartKind = kOtherChart;
    ComputeChart(2, bodyCount);
    ComputeAngles();
    ComputeHouseCusps();
    FormatCusps(0);
    StoreRadix();
    chartClearedFlag = false;
    if (transitJd != 0) {
      dayNumber = transitJd - 1721089;
      ComputeChart(2, bodyCount);
      ComputeAngles();
      ComputeHouseCusps();
      FormatCusps(0);
    }
    dateText = "05 03 " + std::to_string(radixYear);
    timeText = "09 05 30";
    longitudeText = "003w4200";
    latitudeText = "40n2500";
  }
  const double radixSun = radixTable(kSun, kApparentLongitude);
  const double ramcBefore = ramc;
  // A body count of the caller's, to see that a command puts it back.
  if (const char* count = std::getenv("TAVIX_HOST_BODY_COUNT")) bodyCount = std::atoi(count);
  menuCommand = command;
  graphicFlag = (command >= 52 && command <= 61) || command == 42;
  cancelFlag = false;
  chartKind = kOtherChart;
  RunTechnique(command);
  out << std::fixed;
  out.precision(6);
  out << "chartKind " << chartKind << "\nchartName " << chartName << "\nprecessed " << precessedFlag
      << "\nfastMode " << fastModeFlag << "\ncancel " << cancelFlag << "\ndegreeSign "
      << int(CharCode(degreeSign[0])) << "\ngregorian " << gregorianFlag << "\nradixJd "
      << radixDayNumber + 1721089 << "\ndayJd " << dayNumber + 1721089 << "\nlatitude "
      << chartSite(kSiteLatitude) << "\nlongitude " << chartSite(kSiteLongitude)
      << "\nradixSunKept " << (radixTable(kSun, kApparentLongitude) == radixSun) << "\ncleared "
      << chartClearedFlag << "\nreturnSun " << returnTable(kSun, kApparentLongitude)
      << "\nreturnMoon " << returnTable(kMoon, kApparentLongitude) << "\nascendant "
      << cuspTable(kAscendantSlot) << "\nlistKind " << listKind << "\nramcBefore " << ramcBefore
      << "\nramc " << ramc << "\ninZodiaco " << inZodiacoFlag << "\nunequal " << unequalFlag
      << "\nwheelFlags " << radixAnglesFlag << doubleWheelFlag << innerWheelFlag << mundaneWheelFlag
      << azimuthWheelFlag << obliqueWheelFlag << "\ntextBoxMode " << textBoxModeFlag
      << "\nlastAnswer " << lastAnswer << "\nbodyCount " << bodyCount << "\nname97 ["
      << bodyNames(kWorkBody) << "]"
      << "\nsearchKind " << searchKind << "\nabort " << abortFlag << "\n";
  // The radix as the next command would see it.
  RecomputeRadix();
  out << "radixDate " << int(dateDay) << " " << int(dateMonth) << " " << dateYear << "\nradixGregorian "
      << gregorianFlag << "\n";
  out.close();
  platform::Exit(0);
}
