/*
 * Lists the house cusps of the current chart and prints a table of houses for a whole turn of
 * sidereal time. Both compute the angles first and the cusps after them, then read the shared cusp
 * tables. The listing repeats while the user steps through the house systems, and the menu mark
 * moves to the last one chosen. The table lends each row its own RAMC, writes the row to the page
 * and the text box, and finally recomputes the cusps for the chart's own RAMC.
 */
#include "techniques/house_listing.h"

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/borrowed_global.h"
#include "engine/chart.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "interaction/end_of_output.h"
#include "interaction/entry_dialogs.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/menu_bar.h"
#include "output/page_header.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/houses.h"
#include "chart/state.h"

namespace tavix {

namespace {

constexpr int kZodiacalSystem = 14;
constexpr int kPlacidusSystem = 1;

// The slot of house h (1 = house I) in cuspTable.
int SlotOfHouse(int h) { return ((h + 2) % 12) + 1; }

std::string DmsText(double longitude) {
  std::string t;
  FormatZodiacDMS(longitude, t);
  return t;
}

std::string SignedSexagesimal(double x) {
  std::string t;
  FormatSexagesimal(360, 0, x, 0, t);
  t = Trim(t);
  // Zero and positive values get a plus sign; a negative value stays as the formatter wrote it.
  return x >= 0 ? "+" + t : t;
}

}  // namespace

void ListHouseCusps() {
  FormatCusps(1);
  PrintPageHeader("  HOUSES");
  std::string armc;
  // RAMC is in degrees and 15 degrees make an hour, so 187.5 is shown as 12.5 hours.
  FormatSexagesimal(24, 0, ramc / 15.0, 0, armc);
  SetColour(Rgb(0, 0, 0));
  platform::SetTextBackColour(Rgb(0, 200, 200));
  platform::SetTextOpaque(true);
  PrintAt("ARMC=" + Trim(armc) + "   Lon=" + SignedSexagesimal(chartSite(kSiteLongitude)) +
              "   Lat=" + SignedSexagesimal(chartSite(kSiteLatitude)),
          13);
  SetColour(kLightGrey);
  platform::SetTextBackColour(backColour);
  platform::SetTextOpaque(false);
  NewLines(2);
  int system = houseSystem >= 1 && houseSystem <= 15 ? houseSystem : 1;
  PrintAt(UCase(houseSystemNames(system)), 32);
  NewLines(2);
  for (int h = 1; h <= 12; ++h) {
    const int slot = SlotOfHouse(h);
    PrintAt(houseLabels(slot) + " =" + cuspDmsTexts(h), 13);
    PrintAt(houseLabels(16 + slot) + " =" + cuspDmsTexts(16 + h), 39);
    NewLines(1);
  }
  NewLines(1);
  // Only for system 14 is the display offset taken off the four chart points before they are
  // formatted.
  const double shift = houseSystem == kZodiacalSystem ? chartConstants(kDisplayOffset) : 0.0;
  for (int slot = 13; slot <= 16; ++slot) {
    PrintAt(houseLabels(slot) + " = " + DmsText(cuspTable(slot) - shift), 24);
    NewLines(1);
  }
  PrintAt(
      "Fortuna N. = " + DmsText(Norm360(2 * cuspTable(kAscendantSlot) - cuspTable(kFortunaSlot))),
      24);
  NewLines(1);
  // Pole tangent 0 stands for the horizon at the equator, so the chart's latitude plays no part
  // here.
  PrintAt("East Point = " + DmsText(AscendantOnPole(ramc, 0)), 24);
  NewLines(1);
  EndListing();
}

void ShowHouseCusps() {
  // The old mark is cleared before the loop can change houseMenuCommand; afterwards its command
  // number would be lost.
  UncheckMenuItem(houseMenuCommand);
  for (;;) {
    ComputeAngles();
    ComputeHouseCusps();
    ListHouseCusps();
    if (cancelFlag || lastKey == Chr(13)) {
      // The cancel only ends this loop, so it is cleared and does not reach later commands.
      cancelFlag = false;
      break;
    }
    // From the system the listing used: after a polar fall-back, Alchabitius.
    int system = houseSystem;
    // P steps back and any other key forward, in a ring: 1 goes back to 15, and 15 on to 1.
    system += lastKey == "P" ? -1 : 1;
    if (system < 1) system = 15;
    if (system > 15) system = 1;
    houseSystem = system;
    houseMenuCommand = kHouseSystemCommandBase + system;
  }
  CheckMenuItem(houseMenuCommand);
}

void ListTableOfHouses() {
  if (!EnterDate()) return;
  if (!EnterLatitude()) return;
  ComputeChart(0, 0);
  lastAnswer = platform::MessageBox("choose STEP in minutes of sidereal time...|'ESC' = CANCEL", "1|2|3|4|5|6|7|8", 4,
                                    "", 0);
  if (lastAnswer < 1) return;
  // A minute of sidereal time is a quarter of a degree, so answer 4 gives rows 1 degree apart.
  const double step = lastAnswer / 4.0;
  const int system = houseSystem >= 1 && houseSystem <= 15 ? houseSystem : 1;
  PrintPageHeader("  " + UCase(Left(Trim(houseSystemNames(system)), 8)));
  textBoxModeFlag = true;
  controls.tb.SetText("");
  controls.tb.SetVisible(true);
  controls.pb.Move(0, 0, screenWidth, lineHeight);
  controls.pb.SetMaximum(360);
  controls.pb.SetValue(0);
  controls.pb.SetVisible(true);
  const std::string bar = columnBar;
  const std::string separator = " " + bar + " ";
  const std::string header = "    T.S.        X         XI         XII        I          II        III";
  PrintAt(header, 0);
  AppendListingText(controls.tb, header + "\r\n\r\n");
  NewLines(2);
  int previousSign[7] = {0, 0, 0, 0, 0, 0, 0};
  bool firstRow = true;
  for (int k = 0;; ++k) {
    const double r = k * step;
    // The limit lies past 360 so that the closing row is printed; with a step of 1 degree a row
    // for 361 follows it, which is why the progress value is capped.
    if (r > 361) break;
    controls.pb.SetValue(r > 360 ? 360 : static_cast<int>(r));
    SetColour(kLightGrey);
    // Each row borrows the RAMC of its sidereal time.
    const BorrowedGlobal rowRamc(ramc, r);
    ComputeAngles();
    ComputeHouseCusps();
    std::string cells;
    // Slots 1..6 hold houses X, XI, XII, I, II and III, in the order of the header.
    for (int j = 1; j <= 6; ++j) {
      ZodiacTexts z = ZodiacTextsOf(cuspTable(j), 1);
      std::string& compact = z.compact;
      // A sign that repeats the row above is left blank.
      if (!firstRow && z.sign == previousSign[j] && compact.size() >= 4) compact.replace(2, 2, "  ");
      previousSign[j] = z.sign;
      // A star marks a Placidus cusp at a polar latitude that has no solution or several; if the
      // house circles are also turned, the position itself is left out.
      const bool doubtful = houseSystem == kPlacidusSystem && polarLatitudeFlag &&
                            (cuspSolutionCount(j) == 0 || cuspSolutionCount(j) > 1);
      if (doubtful && polarAmbiguityFlag)
        cells += " " + bar + "*        ";
      else if (doubtful)
        cells += " " + bar + "*" + compact;
      else
        cells += " " + bar + " " + compact;
    }
    firstRow = false;
    std::string siderealTime;
    FormatSexagesimal(24, 0, r / 15.0, 0, siderealTime);
    // Every cell begins with a blank and the bar; the first cell drops these two characters
    // because the bar after the time already stands there.
    const std::string row = bar + siderealTime + bar + cells.substr(2) + separator;
    PrintAt(row, 1);
    AppendListingText(controls.tb, Left(row, 78) + "\r\n");
    NewLines(1);
  }
  // The last row's borrowed RAMC has been given back by now, so this replaces that row's angles
  // and cusps with the chart's.
  ComputeAngles();
  ComputeHouseCusps();
  controls.pb.SetVisible(false);
  EndListing();
}

}  // namespace tavix
