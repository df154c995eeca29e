/*
 * Runs two forms that change the program's settings: a page of tick boxes and text fields for the
 * calculation defaults, and a grid of coloured labels for picking bodies. Both clear doneFlag and
 * cancelFlag, build their controls and wait on the form. The click handlers share state with that
 * wait: cajita_Click changes cajitaChosen and lineCount, and the wait's callback turns the chosen
 * boxes into markedBodies. SelectPlanets copies that set into the display selection. An accepted
 * change recomputes the radix if there is one.
 */
#include "interaction/option_dialogs.h"

#include "common/basic.h"
#include "engine/state.h"
#include "interaction/chart_state.h"
#include "interaction/dialog_kit.h"
#include "readers/configuration_record.h"
#include "output/main_window.h"
#include "output/state.h"
#include "tables/tables.h"

namespace tavix {

namespace {

using platform::Control;
using platform::ControlKind;

// The grid of body boxes while it is open.
int selectionLimit = 0;
std::string selectionTitle;
// Indexed by body number from 1 to 106, the same number the click event carries; slot 0 is not
// used.
Control cajita[107];
bool cajitaChosen[107];

constexpr std::int32_t kChosen = kYellow;

std::int32_t NotChosenColour(int body) {
  if (body == kWorkBody) return kPeach;
  if (body >= kFirstFurtherBody) return kCyan;
  return kWhite;
}

// The colour of a box is its state.
void SetChosen(Control& box, int body, bool chosen) {
  // The code reads the choice back from cajitaChosen, so the flag and the colour must change
  // together.
  cajitaChosen[body] = chosen;
  box.SetBackColour(chosen ? kChosen : NotChosenColour(body));
}

}  // namespace

void opt4_Click() {
  Control box = platform::FindControl("opt4");
  // Only ticking the box asks for an ayanamsa; taking the tick away ends here.
  if (!box.Valid() || box.Value() == 0) return;
  lastAnswer = platform::MessageBox(
      "||CHOOSE|THE|AYANAMSA|||MAKE|SURE|TO RE-|CALCULATE|YOUR|DATA!",
      "Fagan/Bradley|Lahiri|Raman|Babylonian|Sassanian|Galactic Center|Sundara Rajan|Krishnamurti|user-defined|CANCEL",
      ayanamsaNumber >= 1 && ayanamsaNumber <= 10 ? ayanamsaNumber : 1);
  // Button 10 is CANCEL and takes the tick back. An answer outside 1 to 10 leaves both the tick
  // and the number as they were.
  if (lastAnswer == 10)
    box.SetValue(0);
  else if (lastAnswer >= 1 && lastAnswer <= 9)
    ayanamsaNumber = lastAnswer;
}

// The second series can be chosen only while its coefficient file is installed.
void opt8_Click() {
  Control box = platform::FindControl("opt8");
  if (!box.Valid() || box.Value() == 0 || vsop2000Loaded) return;
  box.SetValue(0);
  lastAnswer = platform::MessageBox("|THE FILE 'vsop2000.fle'|IS NOT INSTALLED!", Space(17) + "ENTER" + Space(17), 1);
}

// The controls are filled from the settings, and the flags and texts are written back only after
// an accepted OK, so leaving the dialog another way keeps them. A new option needs its line in the
// table and its line in the read-back.
void EditGlobalDefaults() {
  doneFlag = false;
  cancelFlag = false;
  OpenDialogForm("", 6400, 345, 60, 6850);
  dialogForm.SetFont("courier new", 10, true);
  platform::Bind("dialog", platform::EventKind::Close, [](const platform::Event&) { cmdQuit_Click(); });
  struct Box {
    const char* name;
    const char* caption;
    bool ticked;
  };
  // The ticks are not all plain copies of a flag: opt2 is the opposite of deltaTFlag, and each
  // lunar mode number (0, 1 or 2) is spread over two boxes. The read-back below must mirror this.
  const Box boxes[] = {
      {"opt1", "GEOMETRIC: true positions, no light-time.", geometricFlag},
      {"opt2", "EPHEMERIS TIME: Dynamical Time, no delta-t.", !deltaTFlag},
      {"opt8", "VSOP2000: slower, more accurate inner planets", vsop2000Flag},
      {"opt3", "PRECESSED: precession-corrected positions.", precessedFlag},
      {"opt4", "SIDEREAL: positions in the sidereal zodiac.", siderealFlag},
      {"opt5", "TOPOCENTRIC: observer's parallax.", topocentricFlag},
      {"opt6", "CENTAURS: include centaurs and tno's.", centaursFlag},
      {"opt7", "NAMED: include named centaurs only.", namedOnlyFlag},
      {"optA", "NODE: include the ascending lunar node.", lunarNodeMode >= 1},
      {"optB", "TRUE (osculating) lunar node.", lunarNodeMode == 2},
      {"optC", "BM: include the lunar apogee or Black Moon.", lunarApogeeMode >= 1},
      {"optD", "TBM: true (osculating) lunar apogee.", lunarApogeeMode == 2},
      {"optE", "UNEQUAL (European-style) zodiacal chart.", unequalFlag},
      {"optF", "CENTAUR GLYPHS instead of letters in wheel.", centaurGlyphsFlag},
  };
  int y = 10;
  for (const Box& b : boxes) {
    Control c = AddDialogControl(ControlKind::CheckBox, b.name, 8, y, 407, 25);
    c.SetCaption(b.caption);
    c.SetFont("courier new", 10, true);
    c.SetValue(b.ticked ? 1 : 0);
    // Fourteen boxes of 25 starting at 10 end at 10 + 14 * 25 = 360, where the path label begins;
    // one more box means moving everything below it.
    y += 25;
  }
  auto label = [](const char* name, const char* caption, int x, int yy, int w, int h) {
    Control c = AddDialogControl(ControlKind::Label, name, x, yy, w, h);
    c.SetCaption(caption);
    c.SetFont("courier new", 10, true);
  };
  auto textBox = [](const char* name, const std::string& text, int x, int yy, int w, int h) {
    Control c = AddDialogControl(ControlKind::TextBox, name, x, yy, w, h);
    c.SetBackColour(kLightGrey);
    c.SetForeColour(0);
    c.SetFont("courier new", 10, true);
    c.SetText(text);
    return c;
  };
  label("path", " PATH to Swiss Ephem files ", 8, 360, 407, 25);
  Control optG = textBox("optG", sweEphePath, 223, 363, 190, 20);
  label("ayan_a", " USER-defined Ayanamsa ", 8, 385, 407, 25);
  label("ayan_b", " epoch ", 275, 385, 100, 25);
  Control optH = textBox("optH", userAyanamsaText, 190, 389, 85, 21);
  Control optI = textBox("optI", userAyanamsaEpochText, 330, 389, 83, 21);
  AddDialogButtons("OK", 8, 415, 200, 35, "Cancel", 212, 415, 200, 35);

  auto ticked = [](const char* name) { return platform::FindControl(name).Value() != 0; };
  // Each option that depends on another is enabled while that one is ticked.
  auto enableDependents = [&ticked] {
    platform::FindControl("opt7").SetEnabled(ticked("opt6"));
    platform::FindControl("optB").SetEnabled(ticked("optA"));
    platform::FindControl("optD").SetEnabled(ticked("optC"));
  };
  enableDependents();
  WaitOnForm(dialogForm, [&] {
    enableDependents();
    // The user ayanamsa keeps the range it has in the configuration file.
    if (doneFlag && !(UserAyanamsaInRange(Val(optH.Text())) && UserAyanamsaEpochInRange(Val(optI.Text())))) {
      ShowInputError();
      // Taking doneFlag back refuses the OK, so text out of range does not reach the settings.
      doneFlag = false;
    }
  });
  // The answers are read from the controls themselves, so the form must still be open here and is
  // closed only after the last one is read.
  if (doneFlag && DialogOpen()) {
    sweEphePath = optG.Text();
    userAyanamsaText = optH.Text();
    userAyanamsaEpochText = optI.Text();
    geometricFlag = ticked("opt1");
    // The box can start out ticked from vsop2000Flag without a click, so opt8_Click alone does not
    // cover this condition.
    vsop2000Flag = ticked("opt8") && vsop2000Loaded;
    deltaTFlag = !ticked("opt2");
    precessedFlag = ticked("opt3");
    siderealFlag = ticked("opt4");
    if (siderealFlag) {
      // A number outside 1 to 9 gets the caption of ayanamsa 1; ayanamsaNumber itself is not
      // changed.
      int a = ayanamsaNumber >= 1 && ayanamsaNumber <= 9 ? ayanamsaNumber : 1;
      windowCaption = "Tavix for Windows (Sidereal - " + ayanamsaNames(a) + ")";
      radixZodiacOffset = radixSiderealOffset;
    } else {
      windowCaption = "Tavix for Windows";
      radixZodiacOffset = 0;
    }
    centaursFlag = ticked("opt6");
    namedOnlyFlag = ticked("opt7");
    if (centaursFlag) {
      bodyCount = namedOnlyFlag ? 45 : 96;
      // Both counts reach 45, so bodies 1 to 45 are switched on in either case, while a body above
      // 45 keeps the selection it had.
      for (int b = 1; b <= 45 && b <= bodyCount; ++b) bodySelected.Set(b);
    }
    controls.win.SetCaption(windowCaption);
    topocentricFlag = ticked("opt5");
    unequalFlag = ticked("optE");
    centaurGlyphsFlag = ticked("optF");
    // A disabled optB may still hold its tick, so it counts only under optA: optA alone gives 1,
    // both give 2, optB alone gives 0. The apogee below works the same way.
    lunarNodeMode = ticked("optA") ? 1 + (ticked("optB") ? 1 : 0) : 0;
    lunarApogeeMode = ticked("optC") ? 1 + (ticked("optD") ? 1 : 0) : 0;
    CloseDialogForm();
    // A radixDayNumber of 0 means that there is no radix yet, so nothing has to follow the new
    // settings.
    if (radixDayNumber != 0) RecomputeRadix();
    return;
  }
  CloseDialogForm();
}

// The first rule that fits decides. With highestBody 96 and bodyCount 45, body 40 passes the first
// test and body 60 has to pass a later one. The last rule ignores bodyCount for the bodies after
// kMidheavenBody.
bool IsBodyListed(int body, int highestBody) {
  if (body <= highestBody && body <= bodyCount) return true;
  if (body >= kWorkBody && body <= kMidheavenBody && menuCommand != kCartographyCommand)
    return true;
  if (menuCommand == kPhenomenaCommand || menuCommand == kGraphicTransitsCommand || menuCommand == kTestAccuracyCommand)
    return true;
  return body > kMidheavenBody && body <= highestBody;
}

// Gives back the lowest and highest chosen body, with the whole set left in markedBodies. After a
// cancel both numbers are 0, so callers test cancelFlag or the numbers before using them.
void ChooseBodies(const std::string& title, int& first, int& last, int highestBody, int limit) {
  first = 0;
  last = 0;
  doneFlag = false;
  cancelFlag = false;
  OpenDialogForm(" - choose " + title + ":", 8890, 345, 60, 4000);
  platform::Bind("dialog", platform::EventKind::Close, [](const platform::Event&) { cmdQuit_Click(); });
  AddDialogButtons("OK", 5, 4, 284, 33, "Cancel", 293, 4, 284, 33);
  // Here lineCount counts the chosen boxes; cajita_Click compares it with selectionLimit.
  lineCount = 0;
  const bool selection = menuCommand == kSelectPlanetsCommand;
  for (int b = 1; b <= kLastBody; ++b) {
    cajita[b] = Control();
    cajitaChosen[b] = false;
    if (!IsBodyListed(b, highestBody)) continue;
    // Eighteen boxes to a row, 32 apart: body 20 has (20 - 1) % 18 = 1 and (20 - 1) / 18 = 1, so
    // it stands at x = 36, y = 72.
    Control box = platform::AddControl(dialogForm, ControlKind::Label, "cajita", ((b - 1) % 18) * 32 + 4,
                                       ((b - 1) / 18) * 32 + 40, 30, 30, true, b);
    box.SetCaption(Left(bodyNames(b), 4));
    box.SetFont("verdana", 6, true);
    box.SetAlignment(platform::kAlignCentre);
    box.SetForeColour(0);
    box.SetBackColour(NotChosenColour(b));
    // The later rules of IsBodyListed can list a body past bodyCount; it is shown but disabled
    // unless highestBody makes an exception for it.
    if (b > bodyCount && highestBody != kLastBody &&
        !(highestBody == kMidheavenBody && b >= kNodeBody && b <= kMidheavenBody))
      box.SetEnabled(false);
    if (selection) {
      box.SetEnabled(true);
      if (bodySelected.Test(b)) {
        SetChosen(box, b, true);
        ++lineCount;
      }
    }
    cajita[b] = box;
  }
  if (selection) {
    for (int b = 54; b <= kLastMinorBody && b <= bodyCount; ++b)
      if (cajita[b].Valid() && b != 64 && b != 66 && b != 67 && b != 68 && b != 75 && b != 79 && b != 80 && b != 83)
        cajita[b].SetEnabled(false);
  }
  if (highestBody >= kWorkBody && cajita[97].Valid()) {
    cajita[97].SetCaption("Aux");
    if (!cajitaChosen[97]) cajita[97].SetBackColour(NotChosenColour(97));
  }
  selectionLimit = limit;
  selectionTitle = title;
  markedBodies.ClearAll();
  doneFlag = false;
  cancelFlag = false;
  WaitOnForm(dialogForm, [] {
    // The set is rebuilt from nothing on each call, so a box that was chosen and then erased
    // leaves no mark.
    markedBodies.ClearAll();
    bool any = false;
    for (int b = 1; b <= kLastBody; ++b)
      if (cajita[b].Valid() && cajitaChosen[b]) {
        markedBodies.Set(b);
        any = true;
      }
    // Where at most two bodies are wanted, an OK without a choice is taken back; with a higher
    // limit an empty set is accepted.
    if (selectionLimit <= 2 && !any) doneFlag = false;
  });
  CloseDialogForm();
  // Dropping the handles lets the validity test in cajita_Click turn away a click once the grid is
  // gone.
  for (int b = 1; b <= kLastBody; ++b) cajita[b] = Control();
  if (!cancelFlag) {
    // The order of the clicks does not matter: 12 and then 5 gives first = 5 and last = 12. A
    // single body fills both, and an empty set leaves both 0.
    for (int b = 1; b <= kLastBody && first == 0; ++b)
      if (markedBodies.Test(b)) first = b;
    for (int b = kLastBody; b >= 1 && last == 0; --b)
      if (markedBodies.Test(b)) last = b;
    if (first == kWorkBody || last == kWorkBody) bodyNames(kWorkBody) = userObjectName;
  } else {
    first = 0;
    last = 0;
  }
  selectionLimit = 0;
  selectionTitle.clear();
}

void cajita_Click(int index) {
  if (index < 1 || index > 106 || !cajita[index].Valid()) return;
  Control& box = cajita[index];
  if (menuCommand == kSelectPlanetsCommand) {
    SetChosen(box, index, !cajitaChosen[index]);
    return;
  }
  if (!cajitaChosen[index]) {
    // At the limit a further box is refused and the caption says why; a chosen box can still be
    // erased, which makes room for another.
    if (lineCount < selectionLimit) {
      SetChosen(box, index, true);
      ++lineCount;
      if (index == 97) dialogForm.SetCaption(Space(80) + userObjectName);
    } else {
      dialogForm.SetCaption(" erase one to select another! (maximum=" + Trim(Str(selectionLimit)) + ")");
    }
  } else {
    SetChosen(box, index, false);
    dialogForm.SetCaption(" - choose " + selectionTitle + "!");
    if (lineCount > 0) --lineCount;
  }
}

void SelectPlanets() {
  const BodySet<106> before = bodySelected;
  int first = 0, last = 0;
  ChooseBodies("the planets or points (maximum=48) to display", first, last, 96, 48);
  // Cancel keeps the selection as it was.
  if (cancelFlag) {
    bodySelected = before;
    return;
  }
  // Each body is overwritten, so one without a mark is switched off, whether or not the grid
  // listed it.
  for (int b = 1; b <= kLastBody; ++b) bodySelected.Set(b, markedBodies.Test(b));
  if (radixDayNumber != 0) RecomputeRadix();
}

void BindOptionDialogEvents() {
  platform::Bind("opt4", platform::EventKind::Click, [](const platform::Event&) { opt4_Click(); });
  platform::Bind("opt8", platform::EventKind::Click, [](const platform::Event&) { opt8_Click(); });
  platform::Bind("cajita", platform::EventKind::Click, [](const platform::Event& e) { cajita_Click(e.index); });
}

}  // namespace tavix
