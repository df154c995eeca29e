/*
 * Prints a three-page speculum into the text box: meridian distances and semi-arcs, then
 * ascensions and poles, then horizon and mundane positions. ListSpeculum runs the pages in a fixed
 * order and stops after a cancelled wait. MeridianPage fills speculumTable through SpeculumRow,
 * and AscensionPage reads the differences and poles back, so the first page must run before the
 * second. Body coordinates pass through EquatorialOf on every page, which keeps them in one frame.
 */
#include "techniques/mundane_listing.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/body_count.h"
#include "engine/borrowed_global.h"
#include "engine/body_sets.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/orbit_series.h"
#include "engine/sphere.h"
#include "engine/state.h"
#include "interaction/end_of_output.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/chart_listing.h"
#include "chart/mundane_positions.h"
#include "chart/state.h"

namespace tavix {

// Rows are body numbers. The columns hold the folded meridian distance, the distance from the
// horizon, the proportional distance on a scale of 90, the signed ascensional difference and the
// pole.
Array2<double, 106, 5> speculumTable;

namespace {

struct Arcs {
  double fromHorizon = 0, semiArc = 0, diurnal = 0, hourAngle = 0;
  bool below = false;
  // Meridian distance and its fold below the horizon.
  double md = 0, folded = 0;
};

// Measures distance from the nearer relevant meridian. The hour angle is first brought into
// 0..180, then counted from the lower meridian once it exceeds the diurnal arc. With a diurnal arc
// of 80, hour angle 300 gives 60 and stays, while 200 gives 160 and folds to 20.
Arcs ArcsOf(double ra, double dec) {
  Arcs a;
  SemiArcs(ra, dec, a.fromHorizon, a.semiArc, a.diurnal, a.hourAngle, a.below);
  a.md = a.hourAngle > 180 ? 360 - a.hourAngle : a.hourAngle;
  a.folded = a.md > a.diurnal ? 180 - a.md : a.md;
  return a;
}

std::string Number(double x) {
  std::string t;
  FormatFixed(x, 3, 3, 0, t);
  return t;
}

std::string Sexagesimal(double x) {
  std::string t;
  FormatSexagesimal(360, 1, x, 0, t);
  return t;
}

std::string Zodiac(double longitude) { return ZodiacTextsOf(longitude).longText; }

// The composed line into the text box (its first `width` characters) and a line end.
void EndLine(int width = 78) {
  // The text is copied out before NewLines finishes the line. Text beyond the width is cut off in
  // the text box.
  controls.tb.AppendText(Left(lineBuffer, width) + "\r\n");
  NewLines(1);
}

// The right ascension and declination of a body as the speculum uses them: under SIDEREAL or
// PRECESSED referred to the radix instant.
void EquatorialOf(int b, double& ra, double& dec) {
  ra = positionTable(b, kRightAscension);
  dec = positionTable(b, kDeclination);
  if (precessedFlag || siderealFlag) PrecessEquatorial(radixDayNumber, dayNumber, ra, dec);
}

// The page header and the column headers of a page, on an empty text box.
void StartPage(const char* const* heads, const int* columns, int n) {
  controls.tb.SetText("");
  PrintPageHeader(listingTitle);
  for (int k = 0; k < n; ++k) PrintAt(heads[k], columns[k]);
  EndLine();
  EndLine();
}

void PrintOutOfRange() {
  const std::string note = OutOfRangeText(unavailableBodies);
  if (note.empty()) return;
  PrintAt(note, 0);
  EndLine();
}

// Page 1: meridian distances, semi-arcs and the distance from the prime vertical.
void MeridianPage() {
  static const char* const heads[] = {"Meridian", "  OMD", "Horizon", "PrVert", "SemiArcs"};
  static const int columns[] = {13, 24, 36, 47, 61};
  StartPage(heads, columns, 5);
  for (int b = 1; b <= kMidheavenBody; ++b) {
    NextListedBody(b);
    if (b > kMidheavenBody) break;
    double ra, dec;
    EquatorialOf(b, ra, dec);
    // Stores the row that AscensionPage needs later, even for a circumpolar body; the return value
    // only chooses what is printed here.
    const bool circumpolar = SpeculumRow(ra, dec, b);
    const Arcs a = ArcsOf(ra, dec);
    PrintAt(Left(bodyNames(b), 6) + " =", 2);
    PrintAt(Number(a.folded), 13);
    if (circumpolar) {
      PrintAt("--- circunpolar ---", 24);
    } else {
      PrintAt(Number(speculumTable(b, 3)), 24);
      PrintAt(Number(a.fromHorizon), 36);
    }
    // acos(q) is the meridian distance at which the body's parallel meets the prime vertical. With
    // declination 20 and latitude 45, q is 0.364 and the crossing lies at 68.66; a body at 50 is
    // 18.66 away. If q is 1 or more there is no crossing, and the column stays blank. A zero
    // tanLatitude also fails the test, so nothing is printed from the division.
    const double q = std::fabs(std::tan(dec * kDeg) / tanLatitude);
    if (q < 1) PrintAt(Number(std::fabs(std::acos(q) / kDeg - a.folded)), 46);
    PrintAt(Number(a.semiArc), 56);
    PrintAt("(" + Number(180 - a.semiArc) + ")", 64);
    PrintAt(a.below ? "N" : "D", 74);
    EndLine();
  }
  for (int k = 1; k <= 12; ++k) {
    const Arcs a = ArcsOf(cuspTable(k), 0);
    PrintAt(Left(houseLabels(k), 5) + " =", 4);
    PrintAt(Number(a.folded), 13);
    if (a.semiArc == 180) {
      PrintAt("--- circunpolar ---", 26);
    } else {
      // The cusps' proportional distance is worked out in place, because speculumTable has rows
      // for bodies only.
      PrintAt(Number(90 * a.folded / a.semiArc), 24);
      PrintAt(Number(a.fromHorizon), 36);
    }
    PrintAt(Number(a.semiArc), 56);
    PrintAt("(" + Number(180 - a.semiArc) + ")", 64);
    PrintAt(a.below ? "N" : "D", 74);
    EndLine();
  }
  PrintOutOfRange();
}

// Page 2: right ascensions, ascensional differences, oblique ascensions and poles.
void AscensionPage() {
  static const char* const heads[] = {"RightAsc", "AscDiff", "OA/OD", "  Pole"};
  static const int columns[] = {20, 34, 49, 64};
  StartPage(heads, columns, 4);
  for (int b = 1; b <= kMidheavenBody; ++b) {
    NextListedBody(b);
    if (b > kMidheavenBody) break;
    double ra, dec;
    EquatorialOf(b, ra, dec);
    PrintAt(bodyNames(b) + " =", 4);
    PrintAt(Sexagesimal(ra), 19);
    const double difference = speculumTable(b, 4);
    // Zero also marks a circumpolar row, whose difference and pole have no value, so it prints as
    // blank. A body on the equator or exactly on the meridian has a true zero difference and is
    // left blank as well.
    if (difference != 0) {
      PrintAt(Sexagesimal(difference), 32);
      PrintAt(Sexagesimal(Norm360(ra + difference)), 47);
    }
    if (speculumTable(b, 5) != 0) PrintAt(Sexagesimal(speculumTable(b, 5)), 62);
    EndLine();
  }
}

// Page 3: the horizon and the mundane positions.
void MundanePage() {
  // A system named Koch gives the header "KochMundo". The string must outlive heads, which holds a
  // pointer into it.
  const std::string system = Left(Trim(houseSystemNames(houseMenuCommand - 67)), 4) + "Mundo";
  const char* const heads[] = {"Azimuth", "Altitude", system.c_str(), "MundoLong", "Zodiac"};
  static const int columns[] = {13, 25, 40, 53, 67};
  StartPage(heads, columns, 5);
  for (int b = 1; b <= kMidheavenBody; ++b) {
    NextListedBody(b);
    if (b > kMidheavenBody) break;
    double ra, dec, azimuth, altitude;
    EquatorialOf(b, ra, dec);
    EquatorialToHorizontal(ra, dec, azimuth, altitude);
    PrintAt(Left(bodyNames(b), 5) + " =", 2);
    PrintAt(Sexagesimal(azimuth), 11);
    PrintAt(Sexagesimal(altitude), 24);
    double mundane, mundo;
    // The call fills both positions and reports whether they are defined. mundaneUndefinedFlag has
    // to be read straight after it, before the next body changes the flag.
    const bool defined = SpeculumValues(ra, dec, mundane, mundo);
    // A position the system does not define (Koch where the Midheaven or the body never
    // crosses the horizon) is marked, not shown as a place.
    const bool positioned = defined || !mundaneUndefinedFlag;
    PrintAt(positioned ? Zodiac(mundane - chartConstants(kDisplayOffset)) : "undefined", 40);
    PrintAt(defined ? Zodiac(mundo) : "undefined", 53);
    PrintAt(Zodiac(positionTable(b, kApparentLongitude)), 66);
    EndLine(77);
  }
  for (int k = 1; k <= 12; ++k) {
    double azimuth, altitude;
    // The cusps are points of the ecliptic, so they are first turned into right ascension and
    // declination. They get no mundane columns.
    EquatorialToHorizontal(ReduceLongitude(2, cuspTable(k), -1), EclipticDeclination(cuspTable(k), 1), azimuth,
                           altitude);
    PrintAt(Left(houseLabels(k), 5) + " =", 3);
    PrintAt(Sexagesimal(azimuth), 11);
    PrintAt(Sexagesimal(altitude), 24);
    EndLine(77);
  }
}

}  // namespace

// Returns true for a circumpolar position, one with a semi-arc of exactly 180. Any row number
// passed must lie within speculumTable.
bool SpeculumRow(double ra, double dec, int row) {
  const Arcs a = ArcsOf(ra, dec);
  speculumTable(row, 1) = a.folded;
  if (a.semiArc == 180) {
    // 360 stands in for a horizon distance that does not exist, and the zeros tell AscensionPage
    // to leave its columns blank.
    speculumTable(row, 2) = 360;
    speculumTable(row, 3) = 90 * a.folded / a.semiArc;
    speculumTable(row, 4) = 0;
    speculumTable(row, 5) = 0;
    return true;
  }
  speculumTable(row, 2) = a.fromHorizon;
  // The share of the semi-arc already covered scales everything below: half a semi-arc gives 45 in
  // column 3, and with tanLatitude 1 a pole of atan(0.5) = 26.57 degrees.
  const double proportion = a.folded / a.semiArc;
  speculumTable(row, 3) = 90 * proportion;
  // The sine of the difference is tan(declination) times tan(pole). Declination 20 with the pole
  // above gives 0.182, or 10.49 degrees. Clamping keeps a product beyond 1 from making asin return
  // NaN.
  double s = std::tan(dec * kDeg) * tanLatitude * proportion;
  if (s > 1) s = 1;
  if (s < -1) s = -1;
  const double difference = std::asin(s) / kDeg;
  // Hour angles above 180 take the negative sign, so that AscensionPage can add the value in both
  // cases and get the oblique ascension or the oblique descension.
  speculumTable(row, 4) = a.hourAngle > 180 ? -difference : difference;
  speculumTable(row, 5) = std::atan(tanLatitude * proportion) / kDeg;
  return false;
}

void ListSpeculum() {
  // The formatters' degree sign reads "," for the listing's length.
  const BorrowedGlobal comma(degreeSign, std::string(","));
  controls.tb.SetVisible(true);
  controls.tb.SetText("");
  PrintPageHeader("  SPECULUM");
  textBoxModeFlag = true;
  std::int32_t count = bodyCount;
  ChooseBodyCount(count);
  // Each page starts by emptying the text box, so EndListing has to follow a page before the next
  // one is built.
  MeridianPage();
  EndListing();
  if (!cancelFlag) {
    AscensionPage();
    EndListing();
  }
  if (!cancelFlag) {
    MundanePage();
    EndListing();
  }
  // Runs after a cancelled page too, so later listings do not inherit text box mode.
  controls.tb.SetVisible(false);
  textBoxModeFlag = false;
}

}  // namespace tavix
