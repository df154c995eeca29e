/*
 * Converts a direction between four frames, the equator and the ecliptic of J2000 and of date, in
 * a dialog that stays open for one conversion after another. CoordinatesConversion builds the form
 * and waits; during the wait FollowSelection keeps captions and permitted targets in step with the
 * chosen source. ConvertTyped then parses the boxes into degrees, has ConvertCoordinates rotate a
 * unit vector, and writes the formatted result into labels. The controls are reached by name, and
 * kFrames ties those names to the frames. Conversions of date use the global matrices, so they are
 * offered only when a radix exists.
 */
#include "research/coordinates_conversion.h"

#include <cmath>

#include "common/basic.h"
#include "engine/frames.h"
#include "engine/state.h"
#include "engine/vectors.h"
#include "interaction/dialog_kit.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/palette.h"
#include "output/state.h"
#include "platform/platform.h"
#include "tables/tables.h"

namespace tavix {

namespace {

using platform::Control;
using platform::ControlKind;

// Settles two things: whether the first coordinate is in hours or degrees, and in which plane
// precession is applied.
bool IsEquatorial(CoordinateFrame f) {
  return f == CoordinateFrame::EquatorJ2000 || f == CoordinateFrame::EquatorOfDate;
}

bool IsOfDate(CoordinateFrame f) { return f == CoordinateFrame::EquatorOfDate || f == CoordinateFrame::EclipticOfDate; }

// A direction of the frame to the mean equator of J2000, and back.
void ToJ2000Equator(CoordinateFrame f, Vector3& v) {
  // Every conversion passes through the J2000 equator, so each frame needs one way in and one way
  // out instead of a route to every other frame. The ecliptic of date is first turned into the
  // equator of date and then falls through to share its steps.
  switch (f) {
    case CoordinateFrame::EquatorJ2000: break;
    case CoordinateFrame::EclipticJ2000: RotateByObliquity(3, v); break;
    case CoordinateFrame::EclipticOfDate: RotateByObliquity(1, v); [[fallthrough]];
    case CoordinateFrame::EquatorOfDate:
      // The transpose of a rotation matrix is its inverse, so this removes the nutation. It must
      // go before the precession, because the frame matrix works on the mean equator.
      TransposeTimesVector(v, nutationMatrix);
      ApplyFrameMatrix(4, 2, v);
      break;
  }
}

void FromJ2000Equator(CoordinateFrame f, Vector3& v) {
  switch (f) {
    case CoordinateFrame::EquatorJ2000: break;
    case CoordinateFrame::EclipticJ2000: RotateByObliquity(-3, v); break;
    case CoordinateFrame::EquatorOfDate:
    case CoordinateFrame::EclipticOfDate:
      // The steps of ToJ2000Equator in reverse order: precession, nutation, and last the obliquity
      // of date. Rotations do not commute, so another order would give another direction.
      ApplyFrameMatrix(8, 2, v);
      MatrixTimesVector(v, nutationMatrix);
      if (f == CoordinateFrame::EclipticOfDate) RotateByObliquity(-1, v);
      break;
  }
}

// The frames by the names of their option buttons.
struct FrameOption {
  CoordinateFrame frame;
  // Names of the source and target buttons. c_from_Click repeats them as literals, so a renamed
  // button must be changed there too.
  const char* from;
  const char* to;
  const char* caption;
  const char* first;   // caption of the first coordinate
  const char* units;   // the marks over its three boxes
  const char* second;  // caption of the second coordinate
};

const std::string kHourMarks = "hrs        min        sec";

// The order here is also the order of the buttons from top to bottom.
const FrameOption kFrames[] = {
    {CoordinateFrame::EquatorJ2000, "from_eqt_2000", "to_eqt_2000", "mean equator of J2000", "J2000 right ascension",
     "h", "J2000 declination"},
    {CoordinateFrame::EquatorOfDate, "from_eqt_date", "to_eqt_date", "true equator of date",
     "apparent right ascension of date", "h", "apparent declination of date"},
    {CoordinateFrame::EclipticJ2000, "from_zod_2000", "to_zod_2000", "mean ecliptic of J2000", "J2000 longitude", "d",
     "J2000 latitude"},
    {CoordinateFrame::EclipticOfDate, "from_zod_date", "to_zod_date", "true ecliptic of date",
     "apparent longitude of date", "d", "apparent latitude of date"},
};

// The degree, minute and second marks spaced as the hour marks are.
std::string DegreeMarks() { return " " + Chr(248) + "          '          \" "; }

// Only the first letter counts: "h" gives the hour marks, anything else the degree marks.
std::string UnitsCaption(const FrameOption& o) { return o.units[0] == 'h' ? kHourMarks : DegreeMarks(); }

Control Find(const std::string& name) { return platform::FindControl(name); }

bool Selected(const char* name) { return Find(name).Value() != 0; }

// Null while no button of the group is on, as at the start of each pass. Otherwise the pointer
// leads into kFrames, which lets FollowSelection compare frames by address.
const FrameOption* SelectedFrame(bool source) {
  for (const FrameOption& o : kFrames)
    if (Selected(source ? o.from : o.to)) return &o;
  return nullptr;
}

// A radix day number of exactly 0 stands for no chart.
bool ChartExists() { return radixDayNumber != 0; }

// After every event: the captions follow the chosen frames, and the target of the source's own
// frame cannot be chosen.
void FollowSelection() {
  if (const FrameOption* source = SelectedFrame(true)) {
    Find("guia1a").SetCaption(source->first);
    Find("guia1b").SetCaption(UnitsCaption(*source));
    Find("guia2a").SetCaption(source->second);
    for (const FrameOption& o : kFrames) {
      Control target = Find(o.to);
      // A target is open when it differs from the source and, if it is a frame of date, a chart
      // exists.
      const bool allowed = &o != source && (!IsOfDate(o.frame) || ChartExists());
      // A disabled button that stayed on would still be found by SelectedFrame. If the source is
      // changed to the frame already chosen as target, that target is therefore cleared and must
      // be chosen anew.
      if (!allowed && target.Value() != 0) target.SetValue(0);
      target.SetEnabled(allowed);
    }
  }
  if (const FrameOption* target = SelectedFrame(false)) {
    Find("guia3").SetCaption(target->first);
    Find("guia4").SetCaption(target->second);
  }
}

// One conversion of the typed coordinates into the result labels.
void ConvertTyped() {
  const FrameOption* source = SelectedFrame(true);
  const FrameOption* target = SelectedFrame(false);
  // Without both frames the result labels are left as they are.
  if (!source || !target) return;
  double x = FirstCoordinate(Find("Text_1a").Text(), Find("Text_1b").Text(), Find("Text_1c").Text(),
                             IsEquatorial(source->frame));
  double y = SecondCoordinate(Find("Text_2a").Text(), Find("Text_2b").Text(), Find("Text_2c").Text());
  // x and y enter in the source frame and come back in the target frame, both in degrees; the
  // result text turns a right ascension into hours.
  ConvertCoordinates(source->frame, target->frame, x, y, Selected("catalog"));
  Find("text3").SetCaption(FirstResultText(x, IsEquatorial(target->frame)));
  Find("text4").SetCaption(SecondResultText(y));
}

}  // namespace

// Replaces x and y, in degrees, by the coordinates in the target frame. The direction is carried
// as a vector of length 1, so the distance that comes back is not used.
void ConvertCoordinates(CoordinateFrame from, CoordinateFrame to, double& x, double& y,
                        bool j2000Obliquity) {
  Vector3 v;
  PolarToVector(x, y, 1, v);
  if (j2000Obliquity) {
    // Precession in the source's own plane, then the J2000 obliquity between the planes; no
    // nutation.
    const int set = IsEquatorial(from) ? 2 : 1;
    // At most one of the two precessions and one of the two rotations runs. From the equator of
    // J2000 to the ecliptic of date, matrix 8 is applied with set 2, then the rotation by -3. The
    // set follows the source because the vector is still in the source's plane at that point.
    if (!IsOfDate(from) && IsOfDate(to)) ApplyFrameMatrix(8, set, v);
    if (IsOfDate(from) && !IsOfDate(to)) ApplyFrameMatrix(4, set, v);
    if (IsEquatorial(from) && !IsEquatorial(to)) RotateByObliquity(-3, v);
    if (!IsEquatorial(from) && IsEquatorial(to)) RotateByObliquity(3, v);
  } else {
    ToJ2000Equator(from, v);
    FromJ2000Equator(to, v);
  }
  double r;
  VectorToPolar(v, x, y, r);
  // Brings the angle into one turn from 0, so that -10 becomes 350; FirstResultText relies on this
  // for the sign.
  x -= 360 * std::floor(x / 360);
}

// An hour is 15 degrees: 6h 30m gives 6.5 * 15 = 97.5 degrees.
double FirstCoordinate(const std::string& a, const std::string& b, const std::string& c, bool hours) {
  const double x = Val(a) + Val(b) / 60 + Val(c) / 3600;
  return hours ? 15 * x : x;
}

double SecondCoordinate(const std::string& d, const std::string& m, const std::string& s) {
  const double degrees = Val(d);
  // Minutes and seconds are added to the size of the degrees and the sign is applied at the end,
  // so -5 and 30 give -5.5, not -4.5.
  const double y = std::fabs(degrees) + Val(m) / 60 + Val(s) / 3600;
  // The number 0 cannot carry the minus typed in "-0", so the text is examined as well: "-0" and
  // 30 give -0.5.
  const bool negative = degrees < 0 || LTrim(d).starts_with('-');
  return negative ? -y : y;
}

std::string FirstResultText(double x, bool equatorial) {
  std::string t;
  if (equatorial) {
    FormatSexagesimalTenths(24, x / 15, 0, t);
    return Trim(t);
  }
  // Signs are numbered from 1 in steps of 30 degrees: 95 degrees gives sign 4 and 5 degrees within
  // it. The bounds 0 and 11 keep the index inside the twelve names.
  int sign = static_cast<int>(TruncWithin(x / 30, 0, 11)) + 1;
  double g = x - 30 * (sign - 1);
  // Degrees that round up to 30 at the tenth of a second belong to the next sign.
  if (g >= 30 - 0.05 / 3600) {
    g = 0;
    // The remainder makes the twelfth sign pass to the first: 359.99999 degrees is shown as 0
    // degrees of sign 1.
    sign = sign % 12 + 1;
  }
  FormatSexagesimalTenths(360, g, 0, t);
  return Trim(t + " " + signAbbrevs(sign));
}

std::string SecondResultText(double y) {
  std::string t;
  FormatSexagesimalTenths(360, y, 0, t);
  return Trim(t);
}

// Opens the choice of frames, which each pass starts with disabled. The J2000 frames are always
// offered; those of date need a chart, and without one the two notes appear instead.
void c_from_Click() {
  Find("cmdOK").SetEnabled(true);
  for (const char* name : {"to_eqt_2000", "to_zod_2000", "from_eqt_2000", "from_zod_2000"}) Find(name).SetEnabled(true);
  if (!ChartExists()) {
    Find("of_date1").SetVisible(true);
    Find("of_date2").SetVisible(true);
  } else {
    for (const char* name : {"to_eqt_date", "to_zod_date", "from_eqt_date", "from_zod_date"})
      Find(name).SetEnabled(true);
  }
  // The last result stays readable until a new choice begins.
  Find("text3").SetCaption("");
  Find("text4").SetCaption("");
}

void CoordinatesConversion() {
  doneFlag = false;
  cancelFlag = false;
  OpenDialogForm("    equatorial to zodiacal conversion...", 6940, 345, 60, 5360);
  dialogForm.SetFont("terminal", 9);
  platform::Bind("dialog", platform::EventKind::Close, [](const platform::Event&) { cmdQuit_Click(); });
  platform::Bind("c_from", platform::EventKind::Click, [](const platform::Event&) { c_from_Click(); });
  auto label = [](const char* name, const std::string& caption, int x, int y, int w, int h) {
    Control c = AddDialogLabel(name, caption, x, y, w, h, 9);
    c.SetFont("terminal", 9);
    return c;
  };
  // Returns the control so that the caller can keep it, as is done for the first box, which takes
  // the focus on every pass.
  auto field = [](const char* name, const char* text, int x, int y) {
    Control c = AddDialogControl(ControlKind::TextBox, name, x, y, 64, 22);
    c.SetFont("terminal", 9);
    c.SetBackColour(kWhite);
    c.SetForeColour(kBlack);
    c.SetAlignment(platform::kAlignCentre);
    c.SetText(text);
    return c;
  };
  // The typed coordinates on the left.
  // Two lines for the longest caption, "apparent right ascension of date".
  label("guia1a", "J2000 right ascension", 8, 2, 224, 28);
  label("guia1b", kHourMarks, 8, 30, 224, 14);
  Control first = field("Text_1a", "0", 12, 46);
  field("Text_1b", "0.0", 88, 46);
  field("Text_1c", "0", 164, 46);
  label("guia2a", "J2000 declination", 8, 82, 224, 18);
  label("guia2b", DegreeMarks(), 8, 102, 224, 16);
  field("Text_2a", "0", 12, 120);
  field("Text_2b", "0.0", 88, 120);
  field("Text_2c", "0", 164, 120);
  AddDialogBox(ControlKind::CheckBox, "catalog", "use the mean ecliptic of J2000", 12, 156, 220, 20, "terminal");
  // Each note on two lines of its own.
  Control note1 = label("of_date1", " conversion 'of date' is possible", 8, 180, 224, 30);
  Control note2 = label("of_date2", " only after you enter Tavix data.", 8, 212, 224, 30);
  // Hidden until c_from_Click finds that there is no chart.
  note1.SetVisible(false);
  note2.SetVisible(false);
  // The frames on the right: "from:" opens the choice.
  label("convert_from", "", 240, 6, 214, 118);
  Control from = platform::AddControl(dialogForm, ControlKind::Button, "c_from", 246, 10, 70, 22);
  from.SetCaption("from:");
  from.SetFont("verdana", 9);
  from.SetToolTip("click to select");
  label("convert_to", "", 240, 128, 214, 118);
  label("c_to", "to:", 246, 132, 70, 20);
  int y = 36;
  for (const FrameOption& o : kFrames) {
    // Separate option groups let one source and one target be on at the same time; in a single
    // group each choice would switch the other off.
    AddDialogBox(ControlKind::OptionButton, o.from, o.caption, 252, y, 196, 20, "terminal").SetOptionGroup(1);
    AddDialogBox(ControlKind::OptionButton, o.to, o.caption, 252, y + 122, 196, 20, "terminal").SetOptionGroup(2);
    y += 21;
  }
  // The results.
  label("guia3", "J2000 longitude", 8, 246, 224, 28);
  label("guia4", "J2000 latitude", 240, 246, 214, 28);
  label("text3", "", 8, 278, 224, 22);
  label("text4", "", 240, 278, 214, 22);
  AddDialogButtons("CONVERT", 8, 310, 224, 34, "EXIT", 240, 310, 214, 34);

  // One pass for each conversion; only leaving the dialog ends the loop.
  for (;;) {
    // Each pass begins in the first box, its text ready to be typed over.
    first.SetFocus();
    first.SelectAll();
    // The flags still hold the outcome of the previous wait, which would otherwise end the new one
    // at once.
    doneFlag = false;
    cancelFlag = false;
    cmdOK.SetEnabled(false);
    // Clearing and disabling all eight buttons makes the user start again from "from:", so no
    // choice carries over from the last conversion.
    for (const FrameOption& o : kFrames)
      for (const char* name : {o.from, o.to}) {
        Find(name).SetValue(0);
        Find(name).SetEnabled(false);
      }
    // Until CONVERT with a target chosen, or EXIT.
    WaitOnForm(dialogForm, [] {
      // The event may have closed the form, so this is checked before any control is looked up.
      if (!DialogOpen()) return;
      FollowSelection();
      // CONVERT without a target is taken back here, and the wait goes on.
      if (!SelectedFrame(false)) doneFlag = false;
    });
    // Leaves before ConvertTyped, which needs the controls of an open form.
    if (cancelFlag || !DialogOpen()) break;
    ConvertTyped();
  }
  CloseDialogForm();
}

}  // namespace tavix
