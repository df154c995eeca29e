/*
 * Casts up to four progressed charts for one target date and lists how their bodies stand to the
 * radix and to one another. ListProgressions runs the dialogs, ListToTargetDate sets dayNumber and
 * progressionLabel, and RunProgressionSection then refills positionTable, which ProgressionAspects
 * compares with radixTable or with itself. The two secondary sections also hand back the solar
 * arcs, so both must run before SolarArcBlock. The steps share their state through globals, and
 * cancelFlag is tested between sections so that a cancelled listing stops there.
 */
#include "techniques/progressions.h"

#include <cmath>
#include <cstdio>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/body_sets.h"
#include "engine/borrowed_global.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/frames.h"
#include "engine/orbit_series.h"
#include "engine/state.h"
#include "interaction/chart_state.h"
#include "interaction/dialog_kit.h"
#include "interaction/end_of_output.h"
#include "interaction/entry_dialogs.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/page_header.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "techniques/lunations.h"
#include "chart/state.h"

namespace tavix {

std::string progressionLabel;

namespace {

std::string Field(double x, int width, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%*.*f", width, decimals, x);
  return text;
}

// The next body to show from b on that has a position in the current chart (bodies above
// bodyCount and below the node have none); above 102 when the walk is over.
int NextShown(int b) {
  NextShownObject(bodyCount, b);
  if (b > bodyCount && b < kNodeBody) {
    b = kNodeBody;
    NextShownObject(bodyCount, b);
  }
  return b;
}

// The line the listing ends goes to the text box too: its first 78 characters.
void EndLine(int ends) {
  std::string text = Left(lineBuffer, 78);
  for (int i = 0; i < ends; ++i) text += "\r\n";
  // With redirected output the text box is left alone, but the line still goes out through
  // NewLines.
  if (!redirectFlag) controls.tb.AppendText(text);
  NewLines(ends);
}

// For the pages after the first, when textBoxModeFlag is already on: the flag is held false while
// the header prints.
void PageHeader() {
  const BorrowedGlobal toTheScreen(textBoxModeFlag, false);
  PrintPageHeader(listingTitle);
}

// Adds one arc to the radix longitudes per column. The precession column is left out, heading and
// values alike, when siderealFlag is set.
void SolarArcBlock(double direct, double converse, double precession) {
  PrintAt(siderealFlag ? "SOLAR ARC:  direct         converse"
                       : "SOLAR ARC:  direct         converse        precession",
          12);
  EndLine(2);
  std::int32_t sign;
  std::string longText, compact;
  for (int b = NextShown(1); b <= kMidheavenBody; b = NextShown(b + 1)) {
    PrintAt(Left(bodyNames(b), 3) + "  =", 12);
    FormatZodiac(0, radixTable(b, kApparentLongitude) + direct, 23, sign, longText, compact);
    FormatZodiac(0, radixTable(b, kApparentLongitude) + converse, 39, sign, longText, compact);
    if (!siderealFlag)
      FormatZodiac(0, radixTable(b, kApparentLongitude) + precession, 56, sign, longText, compact);
    EndLine(1);
    if (b + 1 > 78) break;
  }
}

}  // namespace

// Just the sign of k counts here; secondary and tertiary differ by the unit passed in. A target 30
// tropical years after r, with the tropical year as unit, gives a span of 30, so r + 30 days
// direct and r - 30 days converse.
double ProgressedDay(int k, double r, double target, double unit) {
  const double span = (target - r) / unit;
  return k > 0 ? r + span : r - span;
}

int ProgressionAspect(int body, double d, int L, double& angle) {
  const double w = body == 1 ? 12.0 : 3.0;
  for (int a = 1; a <= L; ++a) {
    // The table holds hundredths of a degree: an entry of 9000 means 90. With the 3 degree window,
    // separations strictly between 87 and 93 then match. Where windows overlap, the lower aspect
    // number wins, and without a match `angle` keeps its old value.
    const double A = aspectTable(a, 1) / 100.0;
    if (A - w < d && d < A + w) {
      angle = A;
      return a;
    }
  }
  return 0;
}

std::vector<ProgressionAspectLine> ProgressionAspects(int b, int k, int L) {
  std::vector<ProgressionAspectLine> lines;
  const bool radix = b > 0;
  b = std::abs(b);
  if (b == 1 && std::abs(k) == 2) return lines;  // the tertiary Moon has no aspects
  // Years for the secondary sections, months for the tertiary ones, the same units as delta.
  const double limit = std::abs(k) == 1 ? 3 : 12;
  // Against the radix the walk starts at body 1 and so includes b's own radix place; among
  // progressed bodies it starts after b, so that a pair is listed once.
  for (int j = NextShown(radix ? 1 : b + 1); j <= 102 && !cancelFlag; j = NextShown(j + 1)) {
    double d =
        radix
            ? Norm360((positionTable(b, kApparentLongitude) + chartConstants(kDisplayOffset)) -
                      (radixTable(j, kApparentLongitude) + radixZodiacOffset))
            : Norm360(positionTable(b, kApparentLongitude) - positionTable(j, kApparentLongitude));
    // s keeps the side of the partner that folding d to 0..180 would lose. At rate 1 and angle 90,
    // a body 88 degrees ahead gives (90 - 88) * 1 = +2, exact after the target; one 272 degrees
    // ahead also folds to 88, but s = -1 gives -2, already exact.
    int s = Sign(180 - d);
    if (s < 0) d = 360 - d;
    // In a converse section the progressed instant moves back as the target moves on, so the sign
    // of the time to exactness turns over.
    s *= Sign(k);
    double A = 0;
    const int a = ProgressionAspect(b, d, L, A);
    if (a == 0) continue;
    // A radix partner stands still, so b's own rate closes the gap; between two progressed bodies
    // it is the difference of their rates.
    const double rate = radix ? positionTable(b, kLongitudeRate)
                              : positionTable(b, kLongitudeRate) - positionTable(j, kLongitudeRate);
    const double delta = ApplySiderealRate((A - d) / rate * s);
    // Written as a negated comparison so that a delta that is not a number, as from 0/0 at equal
    // rates, is dropped too.
    if (!(std::fabs(delta) < limit)) continue;
    lines.push_back({a, j, !radix, delta});
  }
  return lines;
}

// Called with b and then -b. The positive call prints the position and the aspects to the radix,
// the negative one just the aspects to later progressed bodies. The first radix aspect shares the
// line of the position.
void PrintProgressionLine(int b, int k, int L, double target) {
  if (b > 0) {
    PrintAt(Left(bodyNames(b), 4) + " =", 4);
    if (b <= 2) {
      PrintAt(CompactZodiacDMS(positionTable(b, kApparentLongitude), bodySignTable(b, 1)), 11);
    } else {
      const int code = motionCodeTable(b);
      PrintAt(CompactZodiacText(positionTable(b, kApparentLongitude)) +
                  (code >= 1 && code <= 4 ? motionLabels(code) : "  "),
              12);
    }
    std::string dec;
    FormatLatitude(positionTable(b, kDeclination), 0, dec);
    PrintAt(dec + "  :", 23);
  }
  const std::vector<ProgressionAspectLine> lines = ProgressionAspects(b, k, L);
  for (const ProgressionAspectLine& l : lines) {
    PrintAt(aspectCodes(l.aspect) + " " + Left(bodyNames(l.partner), 4) + (l.progressedPartner ? " pr" : ""), 34);
    std::string date;
    if (std::abs(k) == 2) {
      FormatDate(target + l.delta * tropicalMonth, 0, 0, 0, 50, date);
      PrintAt(CalendarMark(target + l.delta * tropicalMonth), 61);
    } else {
      // Under a year the time is shown in months: a delta of -0.25 prints as -3.0 months, while
      // the date is still target - 0.25 tropical years.
      if (std::fabs(l.delta) < 1)
        PrintAt(Field(l.delta * 12, 5, 1) + " months", 47);
      else
        PrintAt(Field(l.delta, 5, 1) + " years", 47);
      FormatDate(target + l.delta * tropicalYear, 0, 0, 0, 62, date);
      PrintAt(CalendarMark(target + l.delta * tropicalYear), 73);
    }
    EndLine(1);
  }
  // A body without radix aspects still has its position waiting in the line; a negative call has
  // printed nothing, so it needs no line end.
  if (b > 0 && lines.empty()) EndLine(1);
}

// The caller must have set dayNumber to the progressed instant and progressionLabel to the
// heading. `arc` is the Sun's progressed minus radix longitude, each with its own zodiac offset
// added; it stays unchanged when the listing is cancelled.
void RunProgressionSection(int k, double target, double& arc) {
  PrintAt(progressionLabel + dateText, centreX);
  EndLine(2);
  chartKind = kProgressedChart;
  ComputeChart(2, bodyCount);
  ComputeAngles();
  lineCount = 0;
  for (int b = NextShown(1); b <= kMidheavenBody && !cancelFlag; b = NextShown(b + 1)) {
    PrintProgressionLine(b, k, limitingAspect, target);
    PrintProgressionLine(-b, k, limitingAspect, target);
  }
  if (cancelFlag) return;
  arc = (positionTable(kSun, kApparentLongitude) + chartConstants(kDisplayOffset)) -
        (radixTable(kSun, kApparentLongitude) + radixZodiacOffset);
  EndListing();
}

namespace {

// The four sections for the date typed next. That dialog's calendar applies to the target and
// the listed dates only: the radix keeps its own.
void ListToTargetDate() {
  const BorrowedGlobal radixCalendar(gregorianFlag);
  if (!EnterDate()) return;
  // Copied because dayNumber is overwritten below with the progressed instants.
  const double target = dayNumber;
  const double r = radixDayNumber;
  const double precession = PrecessionBetweenEpochs(r, target);
  const double year = ApplySiderealRate(tropicalYear), month = ApplySiderealRate(tropicalMonth);
  double direct = 0, converse = 0, scratch = 0;
  // Each page is headed by the instant it lists: the progressed instant of a section, the target
  // date for the solar arcs (which are the arcs at that date).
  progressionLabel = "SECONDARY DIRECT ";
  dayNumber = ProgressedDay(1, r, target, year);
  PrintPageHeader("  PROGRESS");
  textBoxModeFlag = true;
  controls.tb.SetText("");
  controls.tb.SetVisible(true);
  controls.tb.SetScrolling(true);
  RunProgressionSection(1, target, direct);
  if (!cancelFlag) {
    progressionLabel = "SECONDARY CONVERSE ";
    dayNumber = ProgressedDay(-1, r, target, year);
    PageHeader();
    RunProgressionSection(-1, target, converse);
  }
  if (!cancelFlag) {
    dayNumber = target;
    PageHeader();
    SolarArcBlock(direct, converse, precession);
    EndListing();
  }
  if (!cancelFlag) {
    progressionLabel = "TERTIARY DIRECT ";
    dayNumber = ProgressedDay(2, r, target, month);
    PageHeader();
    // The Sun's arc of a tertiary section goes to scratch and is not used.
    RunProgressionSection(2, target, scratch);
  }
  if (!cancelFlag) {
    progressionLabel = "TERTIARY CONVERSE ";
    dayNumber = ProgressedDay(-2, r, target, month);
    PageHeader();
    RunProgressionSection(-2, target, scratch);
  }
  textBoxModeFlag = false;
}

}  // namespace

void ListProgressions() {
  ListLunations();
  if (cancelFlag) return;
  limitingAspect = ChooseLimitingAspect("PROGRESSIONS");
  if (limitingAspect == 7 || limitingAspect == 0) {
    RecomputeRadix();
    return;
  }
  ListToTargetDate();
  // The sections leave a progressed chart in the shared tables and a progressed instant in
  // dayNumber.
  RecomputeRadix();
}

}  // namespace tavix
