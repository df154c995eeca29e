/*
 * Asks for the inputs of a listing: a return year with its options, a span of dates with a step,
 * or a fixed star. Each function clears doneFlag and cancelFlag, waits for the user and leaves
 * cancelFlag set when there is no usable answer, so the caller must test it. The two dialogs check
 * their text after the wait and, on bad input, show an alert and wait again. The star picker uses
 * the main window's own list view instead of a dialog form.
 */
#include "interaction/range_dialogs.h"

#include <cmath>
#include <string>

#include "common/basic.h"
#include "interaction/chart_state.h"
#include "interaction/dialog_kit.h"
#include "interaction/entry_dialogs.h"
#include "readers/dialog_values.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/state.h"
#include "tables/tables.h"

namespace tavix {

namespace {

using platform::Control;
using platform::ControlKind;

std::string BoxText(const Control& c) { return RemoveCarriageReturns(c.Text()); }

}  // namespace

// The year goes into the shared dateYear, the other choices into the parameters. These are filled
// after a cancel too, so they mean something only while cancelFlag is false.
void EnterReturnYear(int& direction, int& siderealKind, int& ingress, bool& demiReturn) {
  doneFlag = false;
  cancelFlag = false;
  OpenDialogForm("", 3600, 345, 60, 3300);
  platform::Bind("dialog", platform::EventKind::Close, [](const platform::Event&) { cmdQuit_Click(); });
  AddDialogLabel("guia1", "year of the return:", 17, 11, 196, 20, 9);
  Control year = AddDialogField("Text1", "2013 ", 17, 32, 196, 20);
  Control rsid = AddDialogBox(ControlKind::CheckBox, "rsid", "sidereal ", 33, 67, 70, 12);
  rsid.SetValue(precessedFlag || siderealFlag ? 1 : 0);
  Control rconv = AddDialogBox(ControlKind::CheckBox, "rconv", "converse ", 33, 82, 70, 12);
  Control demi = AddDialogBox(ControlKind::CheckBox, "demiR", "demi-return(+180) ", 33, 97, 130, 12);
  AddDialogLabel("guia2", "cardinal ingresses:", 33, 124, 157, 13, 7);
  Control options[4] = {AddDialogBox(ControlKind::OptionButton, "rari", "Aries", 33, 137, 78, 14),
                        AddDialogBox(ControlKind::OptionButton, "rcan", "Cancer", 33, 151, 78, 14),
                        AddDialogBox(ControlKind::OptionButton, "rlib", "Libra", 112, 137, 78, 14),
                        AddDialogBox(ControlKind::OptionButton, "rcap", "Capricorn", 112, 151, 78, 14)};
  // Without a radix there is no chart to return to, so a cardinal ingress is chosen beforehand.
  if (radixDayNumber == 0) options[3].SetValue(1);
  AddDialogButtons("OK", 17, 181, 93, 25, "Cancel", 120, 181, 93, 25);
  year.SetFocus();
  for (;;) {
    WaitOnForm(dialogForm);
    if (!DialogOpen() || cancelFlag) {
      cancelFlag = true;
      break;
    }
    workString = RemoveCarriageReturns(year.Text());
    // An empty year counts as a cancel, not as an input error.
    if (Trim(workString).empty()) {
      cancelFlag = true;
      break;
    }
    int y = 0;
    if (ReadReturnYear(workString, y)) {
      dateYear = y;
      break;
    }
    ShowInputError();
    year.SetFocus();
    doneFlag = false;
  }
  // 0 means no ingress; otherwise 1 is Aries, 2 Cancer, 3 Libra and 4 Capricorn, following the
  // order of the options array.
  ingress = 0;
  for (int k = 0; k < 4; ++k)
    if (options[k].Valid() && options[k].Value() != 0) ingress = k + 1;
  direction = rconv.Value() != 0 ? -1 : 1;
  siderealKind = rsid.Value() != 0 ? 2 : 1;
  demiReturn = demi.Value() != 0;
  CloseDialogForm();
}

void EnterDateRange(double& start, double& end, float& step) {
  // The range is read, and its dates listed, in the calendar of the reform: the dialog has no
  // choice of the old style.
  UseReformCalendar();
  OpenDialogForm("", 3000, 345, 60, 3000);
  // Closing the form cancels the range.
  platform::Bind("dialog", platform::EventKind::Close, [](const platform::Event&) { cmdQuit_Click(); });
  AddDialogLabel("guia1", "start: dd-mm-yyyy", 17, 16, 163, 15, 9);
  Control startBoxes[3] = {AddDialogField("Text1a", "1", 17, 32, 53, 20), AddDialogField("Text1b", "1", 72, 32, 53, 20),
                           AddDialogField("Text1c", "2012", 127, 32, 53, 20)};
  AddDialogLabel("guia2", "end: dd-mm-yyyy", 17, 64, 163, 15, 9);
  Control endBoxes[3] = {AddDialogField("Text2a", "1", 17, 80, 53, 20), AddDialogField("Text2b", "1", 72, 80, 53, 20),
                         AddDialogField("Text2c", "2016", 127, 80, 53, 20)};
  Control stepLabel = AddDialogLabel("guia3", "step in days:", 19, 120, 107, 20, 7);
  stepLabel.SetForeColour(kCyan);
  Control stepBox = AddDialogField("step", "1", 128, 120, 51, 20);
  AddDialogButtons("GO!", 25, 160, 67, 27, "Cancel", 102, 160, 67, 27);
  startBoxes[0].SetFocus();

  auto readDate = [](Control* boxes, double& result) {
    int year = 0, month = 0, day = 0;
    if (!ReadRangeDate(BoxText(boxes[0]), BoxText(boxes[1]), BoxText(boxes[2]), !gregorianFlag, day, month, year))
      return false;
    DateToDayNumber(day, month, year);
    // The day number arrives in a shared variable that the next date overwrites, so it is copied
    // at once. A date that cannot be read leaves result as it was.
    result = dayNumber;
    return true;
  };
  // The work is done on copies, so the caller's range and step stay untouched unless the dialog is
  // accepted.
  double s = start, e = end;
  float st = step;
  do {
    doneFlag = false;
    cancelFlag = false;
    WaitOnForm(dialogForm);
    if (!DialogOpen()) cancelFlag = true;
    if (!cancelFlag) {
      // A bad date, or a step that no listing can use, gets the input alert; a step that points
      // away from the end keeps the dialog open without a word.
      doneFlag = false;
      if (!readDate(startBoxes, s) || !readDate(endBoxes, e)) {
        ShowInputError();
      } else {
        // The step is read after both dates because it is judged against the direction from s to
        // e.
        const RangeStep read = ReadRangeStep(BoxText(stepBox), s, e, st);
        if (read == RangeStep::Unusable) ShowInputError();
        doneFlag = read == RangeStep::Accepted;
      }
    }
    controls.pb.SetValue(0);
    // The bar covers the span in days, whichever way it runs: 1-1-2012 to 1-1-2016 gives 1461, and
    // so does the reverse.
    controls.pb.SetMaximum(static_cast<int>(std::fabs(e - s)));
  } while (!doneFlag && !cancelFlag);
  if (!cancelFlag) {
    start = s;
    end = e;
    step = st;
  }
  CloseDialogForm();
}

void PickFixedStar(int& starNumber) {
  cancelFlag = false;
  starNumber = 0;
  doneFlag = false;
  platform::Control& lv = controls.lv;
  lv.ClearRows();
  lv.SetVisible(true);
  lv.Move(lv.Left(), lv.Top(), lv.Width(), screenHeight - 55);
  for (int k = 1; k <= 1078; ++k)
    lv.AddRow({std::string(starCatalogue(k).name, 21), std::to_string(k), "", ""});
  lv.SetFocus();
  // The list view belongs to the main window, so the wait is on that window.
  WaitOnForm(controls.win);
  lv.SetVisible(false);
  int row = lv.SelectedRow();
  if (doneFlag && !cancelFlag && row > 0) {
    // The number comes from the second column and not from the row's position, so it does not
    // depend on the order of the rows.
    starNumber = RoundToInt(Val(lv.Row(row)[1]));
  } else {
    // Leaving without a selected row counts as a cancel, and starNumber stays 0.
    cancelFlag = true;
  }
}

}  // namespace tavix
