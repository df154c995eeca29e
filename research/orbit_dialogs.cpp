#include "research/orbit_dialogs.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/basic.h"
#include "common/text_file.h"
#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/integration.h"
#include "engine/kepler.h"
#include "engine/state.h"
#include "interaction/chart_state.h"
#include "interaction/dialog_kit.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/state.h"
#include "readers/element_records.h"
#include "readers/entry_fields.h"
#include "research/listing_texts.h"
#include "research/minor_body_tables.h"
#include "research/state.h"
#include "tables/tables.h"

namespace tavix {

namespace {

using platform::Control;
using platform::ControlKind;

constexpr int kTwipsPerPixel = 15;
const char* const kElementsTitle = "      osculating orbital elements";
const char* const kIntegrationTitle = "   Ephemerides by numerical integration";
const char* const kDateError = "    error in the target date!";
const char* const kElementsError = "    error in the orbital elements!";
const char* const kNearEarthError = "    ** NEO ** near-earth asteroid!";

// The element boxes of both dialogs, in the order of the list's columns 1..7: a, M, e, w, i,
// node, epoch.
struct ElementBoxes {
  Control box[8];
};

// The dialog's buttons that the named list disables while it is shown.
std::vector<Control> listButtons;
// The dialog now open: 86 or the integration set-up.
bool setupDialog = false;
ElementBoxes boxes;

std::string NumberText(double x) { return Trim(Str(x)); }

// A plain entry box for a number: typing goes where the caret stands.
Control AddNumberBox(const std::string& name, double value, int x, int y, int w, int h) {
  Control c = AddDialogControl(ControlKind::TextBox, name, x, y, w, h);
  c.SetFont("terminal", 14);
  c.SetBackColour(Rgb(255, 255, 255));
  c.SetForeColour(Rgb(0, 0, 0));
  c.SetText(NumberText(value));
  return c;
}

Control AddLabel(const std::string& name, const std::string& caption, int x, int y, int w, int h) {
  Control c = AddDialogControl(ControlKind::Label, name, x, y, w, h);
  c.SetCaption(caption);
  c.SetFont("verdana", 8);
  return c;
}

Control AddButton(const std::string& name, const std::string& caption, int x, int y, int w, int h) {
  Control c = platform::AddControl(dialogForm, ControlKind::Button, name, x, y, w, h);
  c.SetCaption(caption);
  c.SetFont("verdana", 9);
  return c;
}

// The seven element labels and boxes of both dialogs, from the top y, one row of 24 pixels each.
void AddElementRows(int y) {
  struct Row {
    const char* label;
    const char* labelName;
    const char* boxName;
    double value;
    int column;  // column of the named list
  };
  const Row rows[] = {{"semi-major axis", "guiaSE", "dlax", inputSemiMajorAxis, 1},
                      {"mean anomaly", "guiaLM", "dlvl", inputMeanAnomaly, 2},
                      {"argument of perihelion", "guiaPH", "dlpn", inputPerihelionArgument, 4},
                      {"eccentricity", "guiaEX", "dlec", inputEccentricity, 3},
                      {"inclination", "guiaIN", "dlcl", inputInclination, 5},
                      {"ascending node", "guiaNA", "dlan", inputNode, 6},
                      {"julian day", "guiajuliano", "juliano", inputEpochJd, 7}};
  for (const Row& r : rows) {
    AddLabel(r.labelName, r.label, 10, y + 3, 175, 18);
    boxes.box[r.column] = AddNumberBox(r.boxName, r.value, 190, y, 170, 21);
    y += 24;
  }
}

// The input globals follow the boxes.
void ReadElementBoxes() {
  inputSemiMajorAxis = Val(boxes.box[1].Text());
  inputMeanAnomaly = Val(boxes.box[2].Text());
  inputEccentricity = Val(boxes.box[3].Text());
  inputPerihelionArgument = Val(boxes.box[4].Text());
  inputInclination = Val(boxes.box[5].Text());
  inputNode = Val(boxes.box[6].Text());
  inputEpochJd = Val(boxes.box[7].Text());
  if (Control nom = platform::FindControl("cmdNom"); nom.Valid()) userObjectName = Trim(nom.Caption());
}

// The osculating work cells from the input globals (angles in radians).
void InputToWorkCells() {
  oscSemiMajorAxis = inputSemiMajorAxis;
  oscMeanLongitude = inputMeanAnomaly * kDeg;
  oscEccentricity = inputEccentricity;
  oscPerihelionLongitude = inputPerihelionArgument * kDeg;
  oscInclination = inputInclination * kDeg;
  oscNode = inputNode * kDeg;
}

void SetListButtonsEnabled(bool on) {
  for (Control& c : listButtons) c.SetEnabled(on);
}

void CloseNamedList() {
  namedListActiveFlag = false;
  controls.elements.SetVisible(false);
  SetListButtonsEnabled(true);
}

// The selected row of the named list into the boxes: its name (after its number in the set-up
// dialog) on cmdNom, its elements in their boxes.
void TakeSelectedNamedRow() {
  const int row = controls.elements.SelectedRow();
  if (row < 1) return;
  const std::vector<std::string> fields = controls.elements.Row(row);
  if (fields.size() < 9) return;
  for (int k = 0; k < 9; ++k) namedRecordFields(k + 1) = fields[static_cast<std::size_t>(k)];
  Control nom = platform::FindControl("cmdNom");
  nom.SetCaption(setupDialog ? fields[8] + " " + fields[0] : fields[0]);
  for (int c = 1; c <= 7; ++c) boxes.box[c].SetText(fields[static_cast<std::size_t>(c)]);
}

// The wait of an orbital-elements dialog: after each event what the named list asks (a key or a
// left click in the list copies its selected row, and the list stays open), the input globals
// from the boxes, then `afterEvent`.
void WaitOnOrbitDialog(const std::function<void()>& afterEvent = {}) {
  bool listWaited = namedListActiveFlag && namedListWaitFlag;
  WaitOnForm(dialogForm, [&] {
    if (listWaited && namedListActiveFlag && !namedListWaitFlag) {
      TakeSelectedNamedRow();
      namedListWaitFlag = true;
    }
    listWaited = namedListActiveFlag && namedListWaitFlag;
    ReadElementBoxes();
    if (afterEvent) afterEvent();
  });
}

// Empties what the dialogs leave: the list flags, the request flag and the record fields.
void ClearDialogState() {
  CloseNamedList();
  namedListWaitFlag = false;
  integrateRequestFlag = false;
  for (int k = 1; k <= 9; ++k) namedRecordFields(k).clear();
  listButtons.clear();
  for (Control& c : boxes.box) c = Control();
}

void SetTitle(const std::string& title) {
  if (DialogOpen()) dialogForm.SetCaption(title);
}

void ShowOutputs(Control out[4], bool j2000) {
  double rightAscension = positionTable(kWorkBody, kRightAscension),
         declination = positionTable(kWorkBody, kDeclination);
  if (j2000) PrecessEquatorial(kJ2000, dayNumber, rightAscension, declination);
  std::string ra;
  FormatAngleDM(24, rightAscension / 15.0, 1, 0, ra);
  out[0].SetText(ZodiacTextsOf(positionTable(kWorkBody, kApparentLongitude)).longText);
  out[1].SetText(LatitudeText(positionTable(kWorkBody, kEclipticLatitude)));
  out[2].SetText(ra);
  out[3].SetText(LatitudeText(declination));
}

}  // namespace

// The checks of a request on the work cells (mean anomaly and argument of perihelion in their
// cells): a > 0, 0 <= M <= 2 pi, 0 <= i <= pi, 0 <= node <= 2 pi, an epoch inside the window of
// the planetary theory, and an elliptic orbit (0 <= e < 1, for which Kepler's equation has a
// solution).
bool ElementsValid(double epoch) {
  const double twoPi = 2 * M_PI;
  return oscSemiMajorAxis > 0 && oscMeanLongitude >= 0 && oscMeanLongitude <= twoPi &&
         oscInclination >= 0 && oscInclination <= M_PI && oscNode >= 0 && oscNode <= twoPi &&
         InFastModeWindow(epoch) && EllipticOrbit(oscSemiMajorAxis, oscEccentricity);
}

// The target date of a fixed-column field "dd mm yyyy": a month 1..12, a day within the month's
// length (day 0 reads as the last day of the month before), a year 600..3400. The day number of
// 0h is left in dayNumber.
bool ReadTargetDate(const std::string& text) {
  int day = 0, month = 0, year = 0;
  if (!ReadDateField(text, false, !gregorianFlag, day, month, year) || year < 600 || year > 3400)
    return false;
  DateToDayNumber(day, month, year);
  return true;
}

void FillNamedObjectsList() {
  namedFileFlag = false;
  std::vector<std::string> lines;
  const std::string path = programDirectory + "named.dat";
  if (!FileExists(path) || !ReadTextLines(path, lines)) return;
  namedFileFlag = true;
  Control& list = controls.elements;
  list.ClearRows();
  list.Move(list.Left(), list.Top(), list.Width(), screenHeight - 45);
  NamedDatRecord r;
  for (const std::string& line : lines) {
    if (!ReadNamedRecord(line, r)) continue;
    const std::vector<std::string>& f = r.fields;
    // name;a;M;e;w;i;node;epoch;number
    list.AddRow({ListField(f[1]), f[8], f[3], f[7], f[4], f[6], f[5], f[2], ListField(f[0])});
  }
}

void cmdCowell_Click() {
  doneFlag = true;
  integrateRequestFlag = true;
  cancelFlag = false;
}

void cmdNom_Click() {
  if (!namedFileFlag) {
    platform::MessageBox("|NO ELEMENTS FILE!", "                 ENTER                 ", 1);
    return;
  }
  namedListActiveFlag = true;
  namedListWaitFlag = true;
  controls.elements.SetVisible(true);
  controls.elements.SetFocus();
  SetListButtonsEnabled(false);
}

void elements_KeyPress(int key) {
  namedListWaitFlag = false;
  if (key == 27) CloseNamedList();
}

void elements_MouseDown(int button) {
  namedListWaitFlag = false;
  if (button == 2) CloseNamedList();
}

void elements_DblClick() {
  if (controls.elements.SelectedRow() < 1) return;
  TakeSelectedNamedRow();
  namedListWaitFlag = false;
  CloseNamedList();
}

void InputOrbitalElements() {
  // The target date is read in the calendar of the reform: the dialog has no choice of the old
  // style, so an old-style radix does not make it Julian.
  UseReformCalendar();
  integrateRequestFlag = false;
  namedListActiveFlag = false;
  namedListWaitFlag = false;
  setupDialog = false;
  doneFlag = false;
  cancelFlag = false;
  // Beside the list of named objects, which stands at the left of the window.
  const int left = (controls.elements.Width() + 12) * kTwipsPerPixel;
  OpenDialogForm(kElementsTitle, 5600, 345, left, 6200);
  platform::Bind("dialog", platform::EventKind::Close, [](const platform::Event&) { cmdQuit_Click(); });
  AddDialogButtons("calculate", 10, 6, 112, 26, "Exit", 248, 6, 112, 26);
  Control cowell = AddButton("cmdCowell", "integrate", 129, 6, 112, 26);
  Control nom = AddButton("cmdNom", userObjectName, 10, 38, 350, 24);
  listButtons = {cmdOK, cowell, cmdQuit, nom};
  AddElementRows(68);
  AddLabel("guiastep", "int. step in days", 10, 239, 175, 18);
  Control step = AddNumberBox("stepsize", 12, 190, 236, 170, 21);
  AddLabel("guiaFecha", "TARGET DATE: D-M-Y", 10, 266, 175, 18);
  Control date = AddDialogField("dlfecha", "01 01 1900", 190, 263, 170, 21);
  AddLabel("guiaHora", "TARGET GMT TIME", 10, 290, 175, 18);
  Control time = AddDialogField("dlhora", "00 00 00", 190, 287, 170, 21);
  Control ofDate = AddDialogBox(ControlKind::OptionButton, "aparente", "of date", 40, 314, 120, 16);
  Control catalogue = AddDialogBox(ControlKind::OptionButton, "catalogo", "J2000", 210, 314, 120, 16);
  ofDate.SetValue(1);
  const char* outNames[4][2] = {{"guia1", "textLON"}, {"guia2", "textLAT"}, {"guia3", "textAR"}, {"guia4", "textDEC"}};
  const char* outCaptions[4] = {"longitude", "latitude", "right ascension", "declination"};
  Control out[4];
  for (int k = 0; k < 4; ++k) {
    const int x = k % 2 == 0 ? 10 : 190, y = k < 2 ? 334 : 370;
    AddLabel(outNames[k][0], outCaptions[k], x, y, 170, 14);
    out[k] = AddDialogControl(ControlKind::TextBox, outNames[k][1], x, y + 14, 170, 20);
    out[k].SetFont("terminal", 14);
    out[k].SetReadOnly(true);
  }
  FillNamedObjectsList();

  for (;;) {
    doneFlag = false;
    cancelFlag = false;
    WaitOnOrbitDialog();
    if (cancelFlag || !DialogOpen()) break;
    const bool integrate = integrateRequestFlag;
    integrateRequestFlag = false;
    if (!ReadTargetDate(RemoveCarriageReturns(date.Text()))) {
      SetTitle(kDateError);
      continue;
    }
    SetTitle(kElementsTitle);
    const double epoch = inputEpochJd - kJulianDayOffset;
    workString = RemoveCarriageReturns(time.Text());
    utHours = DigitAt(10, 1) + DigitAt(1, 2) + (DigitAt(10, 4) + DigitAt(1, 5)) / 60.0 +
              (DigitAt(10, 7) + DigitAt(1, 8)) / 3600.0;
    dayNumber += utHours / 24.0;
    ComputeChart(0, 0);
    ComputeBodies(2, 2);
    InputToWorkCells();
    bool nearEarth = false;
    if (integrate) {
      CheckNearEarthObject();
      nearEarth = nearEarthFlag;
    }
    if (!ElementsValid(epoch) || nearEarth) {
      // An orbit that is not elliptic has no place to show: the input alert says so first.
      if (!EllipticOrbit(oscSemiMajorAxis, oscEccentricity)) ShowInputError();
      SetTitle(nearEarth ? kNearEarthError : kElementsError);
      continue;
    }
    const double s = Val(step.Text());
    if (integrate) {
      // A step of 0 or one that would take too many steps is refused.
      const long long steps = IntegrationStepCount(epoch, dayNumber, 2 * s);
      if (steps < 0 || steps > kMaxIntegrationSteps) {
        ShowInputError();
        continue;
      }
    }
    // The typed orbit as a record of the list: its place by two-body motion, or integrated from
    // its epoch with the typed step.
    NamedDatRecord typed;
    typed.epochJd = inputEpochJd;
    typed.meanAnomaly = inputMeanAnomaly;
    typed.perihelionArgument = inputPerihelionArgument;
    typed.node = inputNode;
    typed.inclination = inputInclination;
    typed.eccentricity = inputEccentricity;
    typed.semiMajorAxis = inputSemiMajorAxis;
    double epochDay = 0;
    NamedOrbitToElements(typed, integrate, epochDay);
    if (!(integrate ? IntegratedPlace(epochDay, 2 * s) : TwoBodyPlace())) {
      for (Control& o : out) o.SetText("");
      continue;
    }
    ShowOutputs(out, catalogue.Value() != 0);
  }
  CloseDialogForm();
  cancelFlag = true;
  if (radixDayNumber != 0) RecomputeRadix();
  ClearDialogState();
}

void IntegrationSetupDialog(double& epoch, double& ending, double& step) {
  // The ending date is read, and the epoch and the listing's dates shown, in the calendar of the
  // reform, whatever the radix's.
  UseReformCalendar();
  integrateRequestFlag = false;
  namedListActiveFlag = false;
  namedListWaitFlag = false;
  setupDialog = true;
  doneFlag = false;
  cancelFlag = false;
  const int left = (controls.elements.Width() + 12) * kTwipsPerPixel;
  OpenDialogForm(kIntegrationTitle, 5600, 345, left, 6300);
  platform::Bind("dialog", platform::EventKind::Close, [](const platform::Event&) { cmdQuit_Click(); });
  Control cowell = AddButton("cmdCowell", "INTEGRATE", 10, 6, 170, 26);
  cmdQuit = AddButton("cmdQuit", "EXIT", 190, 6, 170, 26);
  cmdQuit.SetCancel(true);
  cowell.SetDefault(true);
  Control nom = AddButton("cmdNom", userObjectName, 10, 38, 350, 24);
  listButtons = {cowell, cmdQuit, nom};
  AddElementRows(68);
  AddLabel("endingDate", "ENDING DATE", 10, 242, 175, 18);
  Control date = AddDialogField("dlfecha", "01 01 1900", 190, 239, 170, 21);
  AddLabel("tabularT", "step in days", 10, 268, 175, 18);
  Control stepBox = AddNumberBox("dlstep", 10, 190, 265, 170, 21);
  AddLabel("guiaEpoch", "EPOCH", 10, 300, 175, 18);
  Control epochBox = AddDialogControl(ControlKind::TextBox, "textEpoch", 190, 297, 170, 21);
  epochBox.SetFont("terminal", 14);
  epochBox.SetReadOnly(true);
  FillNamedObjectsList();
  auto showEpoch = [&] {
    std::string text;
    const double day = inputEpochJd - kJulianDayOffset;
    if (std::isfinite(day) && day > -(kJulianDayOffset + 0.5) && day < 2922276.5) {
      FormatDate(day, 0, 0, 0, 0, text);
      text += CalendarMark(day);
    }
    epochBox.SetText(text);
  };
  showEpoch();

  for (;;) {
    doneFlag = false;
    cancelFlag = false;
    WaitOnOrbitDialog(showEpoch);
    if (cancelFlag || !DialogOpen()) {
      cancelFlag = true;
      break;
    }
    integrateRequestFlag = false;
    epoch = inputEpochJd - kJulianDayOffset;
    if (!ReadTargetDate(RemoveCarriageReturns(date.Text()))) {
      SetTitle(kDateError);
      continue;
    }
    SetTitle(kIntegrationTitle);
    ending = dayNumber;
    const double typed = std::fabs(Val(stepBox.Text()));
    InputToWorkCells();
    CheckNearEarthObject();
    bodyNames(kWorkBody) = userObjectName;
    const bool refuseNearEarth = nearEarthFlag && menuCommand != kTestAccuracyCommand;
    if (!ElementsValid(epoch) || refuseNearEarth) {
      if (!EllipticOrbit(oscSemiMajorAxis, oscEccentricity)) ShowInputError();
      SetTitle(refuseNearEarth ? kNearEarthError : kElementsError);
      continue;
    }
    // A step of 0 lists nothing but the same date for ever: refused.
    if (!(typed > 0) || !std::isfinite(typed)) {
      ShowInputError();
      continue;
    }
    step = typed;
    oscPerihelionLongitude = Norm2Pi(oscPerihelionLongitude + oscNode);
    oscMeanLongitude = Norm2Pi(oscMeanLongitude + oscPerihelionLongitude);
    break;
  }
  CloseDialogForm();
  ClearDialogState();
}

void BindOrbitDialogEvents() {
  using platform::Bind;
  using platform::Event;
  using platform::EventKind;
  Bind("cmdCowell", EventKind::Click, [](const Event&) { cmdCowell_Click(); });
  Bind("cmdNom", EventKind::Click, [](const Event&) { cmdNom_Click(); });
  Bind("elements", EventKind::KeyPress, [](const Event& e) { elements_KeyPress(e.keyCode); });
  Bind("elements", EventKind::MouseDown, [](const Event& e) { elements_MouseDown(e.button); });
  Bind("elements", EventKind::DblClick, [](const Event&) { elements_DblClick(); });
}

}  // namespace tavix
