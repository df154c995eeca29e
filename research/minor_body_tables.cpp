/*
 * Lists the orbits of two text files with their places at the current instant, and integrates one
 * of them when its row is chosen. Each line becomes a record, the record fills the osculating work
 * cells and elements column 97, and a two-body step turns that column into row 97 of the position
 * tables, from which the row text is built. Every orbit passes through these same shared cells, so
 * a row must be finished before the next record is converted. A chosen row starts again from its
 * record at the epoch, because integration needs the elements unmoved.
 */
#include "research/minor_body_tables.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chart/chart_listing.h"
#include "common/basic.h"
#include "common/text_file.h"
#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/borrowed_global.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/integration.h"
#include "engine/kepler.h"
#include "engine/stars.h"
#include "engine/state.h"
#include "interaction/list_pages.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/state.h"
#include "research/listing_texts.h"
#include "research/state.h"
#include "tables/tables.h"

namespace tavix {

namespace {

std::string Cell(double x, int integerDigits, int decimals) {
  std::string t;
  FormatFixed(x, integerDigits, decimals, 0, t);
  return t;
}

// The alert of an integrated place: the title line, then the instant and the place of body 97.
void ShowAccuratePlace(const std::string& title) {
  const std::string date = DateText(dayNumber) + CalendarMark(dayNumber);
  std::string time;
  FormatAngleDM(24, utHours, 0, 0, time);
  platform::MessageBox(title + "|" + date + "|" + time + "|lon = " +
                           ZodiacTextsOf(positionTable(kWorkBody, kApparentLongitude)).longText +
                           "|lat = " + LatitudeText(positionTable(kWorkBody, kEclipticLatitude)) +
                           "|dec = " + LatitudeText(positionTable(kWorkBody, kDeclination)) +
                           "|IAU = " + ConstellationText(97),
                       Space(20) + "OK" + Space(20), 1);
}

// The row that names the bodies whose data do not reach the instant, in field `column` (from 0)
// of a page of `fields` fields, as the rows of skipped lines are; none when there are none.
void AddOutOfRangeRow(const BodySet<106>& bodies, int column, int fields) {
  const std::string note = Trim(OutOfRangeText(bodies));
  if (note.empty()) return;
  // The separators before and after the note add up to fields - 1, so the row keeps the field
  // count of its page: column 1 of 9 gives one before and seven after.
  AddListRow(std::string(static_cast<std::size_t>(column), ';') + note +
             std::string(static_cast<std::size_t>(fields - 1 - column), ';'));
}

std::string SkippedRowText(int skipped) {
  return "(" + std::to_string(skipped) + (skipped == 1 ? " line" : " lines") + " without an orbit skipped)";
}

// The list page's own wait: a right-click, Enter or a blank on a row asks for that row's
// accurate place; Esc or "close list" ends it.
template <typename Row>
void WaitOnListPage(int kind, Row onRow) {
  controls.SV[kind].SetVisible(true);
  controls.cmdEsc.SetVisible(true);
  controls.cmdSave.SetVisible(true);
  WarnApproximatePositions();
  doneFlag = false;
  cancelFlag = false;
  WaitOnForm(controls.win, [&] {
    if (!doneFlag) return;
    // Cleared before the row is handled, so that one request is served once; the second clearing
    // below drops a request raised while onRow was running.
    doneFlag = false;
    const int selected = controls.SV[kind].SelectedRow();
    if (selected > 0) onRow(controls.SV[kind].Row(selected));
    doneFlag = false;
  });
}

// The lines of a list file; a missing or unreadable file, and one with nothing but blanks and
// line ends, give the alert `missing`.
bool ReadFileLines(const std::string& name, const std::string& missing, std::vector<std::string>& lines) {
  const std::string path = programDirectory + name;
  bool empty = true;
  if (FileExists(path) && ReadTextLines(path, lines))
    for (const std::string& line : lines)
      if (line.find_first_not_of(" \t") != std::string::npos) empty = false;
  if (empty) {
    platform::MessageBox(missing, "                 ENTER                 ", 1);
    return false;
  }
  return true;
}

// The records the refused lines of a list stood for, each by `RecordsHeld`, against the mean
// length of the records read.
class SkippedRecords {
 public:
  void Read(const std::string& line) {
    // The added 1 counts the line end, so the mean is the length a record takes up in the file.
    readBytes_ += static_cast<double>(line.size()) + 1;
    ++read_;
  }
  // The line is kept rather than counted at once, because the mean record length is not settled
  // until the whole file has been gone through.
  void Refuse(const std::string& line) { refused_.push_back(line); }
  int Count() const {
    const double recordBytes = read_ > 0 ? readBytes_ / read_ : 0;
    long long n = 0;
    for (const std::string& line : refused_) n += RecordsHeld(line, recordBytes);
    // The sum is made in a wider type and capped at 1000000000, so the conversion to int cannot
    // overflow.
    return static_cast<int>(std::min<long long>(n, 1000000000));
  }

 private:
  double readBytes_ = 0;
  long read_ = 0;
  std::vector<std::string> refused_;
};

}  // namespace

std::string NearEarthClass(double a, double e) {
  const double q = a * (1 - e);
  // Written as a negation so that a q that is not a number also gives the empty word.
  if (!(q < 1.3)) return std::string();
  // This test must come before the one on q: with a <= 1 and e not negative, q is at most 1 and
  // would pass as APOLLO too. For example a = 1.5, e = 0.4 gives q = 0.9 and APOLLO, while a =
  // 1.5, e = 0.2 gives q = 1.2 and AMOR.
  if (a <= 1) return " ATEN ";
  if (q <= 1.017) return " APOLLO ";
  return " AMOR ";
}

void CheckNearEarthObject() {
  const std::string word = NearEarthClass(oscSemiMajorAxis, oscEccentricity);
  // Set on every call, so an orbit outside the classes clears the flag left by an earlier one. The
  // accuracy command suppresses only the alert, not the flag.
  nearEarthFlag = !word.empty();
  if (nearEarthFlag && menuCommand != kTestAccuracyCommand)
    platform::MessageBox(
        word + "ASTEROID|near-earth objects are excluded|from numerical integration|", " OK ", 1);
}

// Appends to a row that already holds its leading fields. It reads the position tables and
// elements column of the body, so both must belong to the same orbit and instant when it is
// called.
void PrintElementsRow(std::string& row, int body) {
  row += ";" + Cell(positionTable(body, kApparentLongitude), 3, 2);
  row += ";" + ZodiacTextsOf(positionTable(body, kApparentLongitude)).longText + " " +
         motionLabels(motionCodeTable(body));
  row += ";" + ConstellationText(body);
  row += ";" + LatitudeText(positionTable(body, kEclipticLatitude));
  row += ";" + LatitudeText(positionTable(body, kDeclination));
  // Kepler's third law for an orbit about the Sun: a = 4 AU gives 8.0 years.
  row += ";" + Cell(std::pow(elementsTable(body, 1), 1.5), 5, 1);
}

void WarnApproximatePositions() {
  platform::MessageBox(
      "POSITIONS ARE ACCURATE ONLY FOR DATES CLOSE TO THE PRESENT|FOR OTHER DATES THEY ARE APPROXIMATE|"
      "RIGHT-CLICK ON A SINGLE OBJECT FOR AN ACCURATE POSITION",
      Space(10) + "OK" + Space(10), 1);
}

std::string UncertaintyCell(double u) {
  // The limit is tested on the figure as given and 3600 of it make one degree: 7200 becomes 2.0
  // deg, while exactly 1000 stays as it is.
  if (u > 1000) return Cell(u / 3600, 5, 1) + " deg";
  return Cell(u, 9, 1);
}

// Five magnitudes more make the diameter ten times smaller: H = 5 gives about 466 km and H = 10
// about 47 km.
double EstimatedDiameter(double h) { return std::pow(10.0, 3.6684550065040282 - 0.2 * h); }

// The place routines address the orbit by body number, so a change to the work cells has no effect
// on them until it is copied here.
void WorkCellsToColumn97() {
  elementsTable(kWorkBody, 1) = oscSemiMajorAxis;
  elementsTable(kWorkBody, 2) = oscMeanLongitude;
  elementsTable(kWorkBody, 3) = oscEccentricity;
  elementsTable(kWorkBody, 4) = oscPerihelionLongitude;
  elementsTable(kWorkBody, 5) = oscInclination;
  elementsTable(kWorkBody, 6) = oscNode;
}

void NamedOrbitToElements(const NamedDatRecord& r, bool atEpoch, double& epoch) {
  epoch = r.epochJd - kJulianDayOffset;
  oscSemiMajorAxis = r.semiMajorAxis;
  oscEccentricity = r.eccentricity;
  oscInclination = r.inclination * kDeg;
  oscNode = r.node * kDeg;
  oscPerihelionLongitude = Norm2Pi(r.perihelionArgument * kDeg + oscNode);
  // Mean longitude is node plus argument of perihelion plus mean anomaly. With 80, 70 and 300
  // degrees the perihelion longitude is 150 and the sum 450, which is brought back to 90 below.
  oscMeanLongitude = r.meanAnomaly * kDeg + oscPerihelionLongitude;
  // kGauss / a^1.5 is the mean motion in radians per day, about 0.0172 for a = 1, so dates before
  // the epoch move the body backwards.
  if (!atEpoch) oscMeanLongitude += (dayNumber - epoch) * kGauss / std::pow(r.semiMajorAxis, 1.5);
  oscMeanLongitude = Norm2Pi(oscMeanLongitude);
  WorkCellsToColumn97();
}

// On false, row 97 has not been reduced for this orbit, so the caller must not build a row from
// it.
bool TwoBodyPlace() {
  Vector3 p, v;
  if (!ElementsToState(97, p, v)) return false;
  ReduceOrbitOfDate(p, v);
  return true;
}

bool IntegratedPlace(double epoch, double doubledStep) {
  Vector3 p, v;
  if (!ElementsToState(97, p, v)) return false;
  if (!IntegrateToInstant(epoch, dayNumber, doubledStep, p, v)) return false;
  // Column 97 now holds the orbit at dayNumber instead of the one at the epoch. The state is still
  // referred to J2000 at this point; ReduceOrbitOfDate turns its own copies.
  StateToElements(97, p, v);
  ReduceOrbitOfDate(p, v);
  return true;
}


void DistantOrbitToElements(const DistantDatRecord& r, bool atEpoch, double& epoch) {
  {
    // DateToDayNumber leaves its result in dayNumber, so the global is lent out for this block
    // only. The two-body motion below needs the current instant back in it.
    const BorrowedGlobal instant(dayNumber);
    DateToDayNumber(r.epochDay, r.epochMonth, r.epochYear);
    epoch = dayNumber;
  }
  oscSemiMajorAxis = r.semiMajorAxis;
  oscEccentricity = r.eccentricity;
  oscInclination = r.inclination * kDeg;
  oscNode = r.node * kDeg;
  oscPerihelionLongitude = Norm2Pi(r.perihelionArgument * kDeg + oscNode);
  oscMeanLongitude = Norm2Pi(r.meanAnomaly * kDeg + oscPerihelionLongitude);
  if (!atEpoch)
    oscMeanLongitude = Norm2Pi(oscMeanLongitude + (dayNumber - epoch) * kGauss / std::pow(r.semiMajorAxis, 1.5));
  WorkCellsToColumn97();
}

bool IntegrateToInstant(double epoch, double target, double doubledStep, Vector3& p, Vector3& v) {
  workPosition = p;
  workVelocity = v;
  // Remembers a stop that was already pending, so that only one raised during the integration is
  // cleared afterwards.
  const bool stopped = cancelFlag;
  const bool done = IntegrateOrbits(epoch, target, doubledStep);
  // Copied back whether or not the integration finished, so p and v are the state at the target
  // only when the result is true.
  p = workPosition;
  v = workVelocity;
  // A stop asked for during the integration is spent on it.
  if (!stopped) cancelFlag = false;
  // Done after a failure as well. The reduction to a geocentric place needs the Sun, body 2, at
  // the target instant and not at a date the integration passed through.
  dayNumber = target;
  ComputeChart(0, 0);
  ComputeBodies(2, 2);
  return done;
}

// p and v come in by value, so the caller's J2000 state survives the turn to the ecliptic of date.
void ReduceOrbitOfDate(Vector3 p, Vector3 v) {
  ApplyFrameMatrix(8, 1, p);
  ApplyFrameMatrix(8, 1, v);
  workPosition = p;
  workVelocity = v;
  ReduceToGeocentric(97);
}

void NamedAsteroidsTable() {
  std::vector<std::string> lines;
  if (!ReadFileLines("named.dat", "|NO ELEMENTS FILE!", lines)) return;
  chartKind = kOtherChart;
  OpenListPage(4, static_cast<int>(lines.size()), false);
  controls.elements.ClearRows();
  ComputeChart(0, 0);
  ComputeBodies(2, 2);
  // Without the Sun no geocentric place can be made: no record is listed, the page says why.
  const bool earth = computedBodies.Test(2);
  std::vector<NamedDatRecord> records;
  SkippedRecords skipped;
  NamedDatRecord r;
  int lineCount = 0;
  // Without the Sun an empty list is walked instead, so no line is counted as refused and the
  // planets' part below still runs.
  for (const std::string& line : earth ? lines : std::vector<std::string>()) {
    controls.pb.SetValue(lineCount++);
    double epoch = 0;
    if (!ReadNamedRecord(line, r)) {
      skipped.Refuse(line);
      continue;
    }
    NamedOrbitToElements(r, false, epoch);
    if (!TwoBodyPlace()) {
      skipped.Refuse(line);
      continue;
    }
    // A line enters the mean only after its place has been made, so refused lines cannot distort
    // the length they are measured against.
    skipped.Read(line);
    records.push_back(r);
    const std::vector<std::string>& f = r.fields;
    controls.elements.AddRow({ListField(f[0]), ListField(f[1]), f[8], f[3], f[7], f[4], f[6], f[5], f[2]});
    std::string row = ListField(f[0]) + ";" + ListField(Left(f[1], 16));
    PrintElementsRow(row, 97);
    // The ninth field is the record's number from 1 in `records`; the row handler finds the orbit
    // by it, so records and rows must grow together.
    AddListRow(row + ";" + std::to_string(records.size()));
  }
  const int n = static_cast<int>(records.size());
  controls.pb.SetVisible(false);
  // The Moon, the Sun and the planets at the same instant, those their data reach.
  ComputeChart(2, 10);
  BodySet<106> leftOut;
  for (int body = 1; body <= 10; ++body) {
    if (!computedBodies.Test(body)) {
      leftOut.Set(body);
      continue;
    }
    std::string row = bodyNames(body) + ";";
    PrintElementsRow(row, body);
    // Numbered on from the records, so the handler can tell these rows apart: with 500 asteroids
    // the Moon gets 501, which is above n and is ignored.
    AddListRow(row + ";" + std::to_string(n + body));
  }
  AddOutOfRangeRow(leftOut, 1, 9);
  if (skipped.Count() > 0) AddListRow(";" + SkippedRowText(skipped.Count()) + ";;;;;;;");
  WaitOnListPage(4, [&](const std::vector<std::string>& fields) {
    const int k = fields.size() > 8 ? RoundToInt(Val(fields[8])) : 0;
    if (k < 1 || k > n) return;
    const NamedDatRecord& chosen = records[static_cast<std::size_t>(k - 1)];
    double epoch = 0;
    // The cells still hold whatever orbit was converted last, so the chosen one is loaded again,
    // this time at its epoch. The near-earth check reads those cells and has to follow.
    NamedOrbitToElements(chosen, true, epoch);
    CheckNearEarthObject();
    if (nearEarthFlag) return;
    if (IntegratedPlace(epoch)) ShowAccuratePlace(Trim(chosen.name));
  });
  FinishListing();
  controls.elements.ClearRows();
}

void DistantObjectsTable() {
  std::vector<std::string> lines;
  if (!ReadFileLines("distant.dat", "|NO DISTANT FILE!", lines)) return;
  chartKind = kOtherChart;
  OpenListPage(5, static_cast<int>(lines.size()), false);
  ComputeChart(0, 0);
  ComputeBodies(2, 2);
  // Without the Sun no geocentric place can be made: no record is listed, the page says why.
  const bool earth = computedBodies.Test(2);
  listCount = 0;
  SkippedRecords skipped;
  DistantDatRecord r;
  for (const std::string& line : earth ? lines : std::vector<std::string>()) {
    ++listCount;
    controls.pb.SetValue(listCount);
    double epoch = 0;
    if (!ReadDistantLine(line, r)) {
      skipped.Refuse(line);
      continue;
    }
    DistantOrbitToElements(r, false, epoch);
    if (!TwoBodyPlace()) {
      skipped.Refuse(line);
      continue;
    }
    skipped.Read(line);
    const double a = r.semiMajorAxis, e = r.eccentricity;
    std::string row = ListField(r.name) + ";" + ListField(r.number) + ";" + DistantOrbitClass(a, e);
    PrintElementsRow(row, 97);
    // Heliocentric distance, aphelion, perihelion and diameter: a = 40 and e = 0.25 give 50.0 and
    // 30.0 for the middle two.
    row += ";" + Cell(helioPositionTable(kWorkBody, 3), 4, 1) + ";" + Cell(a * (1 + e), 4, 1) +
           ";" + Cell(a * (1 - e), 4, 1) + ";" + Cell(EstimatedDiameter(r.absoluteMagnitude), 4, 0);
    // The second figure is scaled before UncertaintyCell chooses its form: 0.1 becomes 3652.5 and
    // is shown as 1.0 deg.
    const double factors[3] = {1, 36525, 1};
    // A line without the uncertainty columns leaves their cells empty.
    for (int k = 0; k < 3; ++k)
      row += ";" + (r.hasUncertainty[k] ? UncertaintyCell(r.uncertainty[k] * factors[k]) : std::string());
    // The source line itself is the eighteenth field, index 17. The row handler reads the record
    // again from it, so a column added before it means changing that index and the field count.
    row += ";" + ListField(r.name) + ";" + ListField(line);
    AddListRow(row);
  }
  controls.pb.SetVisible(false);
  if (!earth) {
    BodySet<106> sun;
    sun.Set(2);
    AddOutOfRangeRow(sun, 0, 18);
  }
  if (skipped.Count() > 0) AddListRow(SkippedRowText(skipped.Count()) + ";;;;;;;;;;;;;;;;;");
  WaitOnListPage(5, [&](const std::vector<std::string>& fields) {
    DistantDatRecord chosen;
    if (fields.size() < 18 || !ReadDistantLine(fields[17], chosen)) return;
    double epoch = 0;
    DistantOrbitToElements(chosen, true, epoch);
    if (IntegratedPlace(epoch)) ShowAccuratePlace(Trim(chosen.number) + " " + chosen.name);
  });
  FinishListing();
}

}  // namespace tavix
