/*
 * Prints tables with one line per date for several bodies, for a pair, for the orbit points or
 * physical data of one body, and for precession. Each listing obtains its bodies and date range,
 * then loops: set up the instant, check that the data reach it, print a header where a page
 * begins, compute and print the cells, and step dayNumber on. The loops share dayNumber, lineCount
 * and the cancel and abort flags, and cells are printed at fixed columns from left to right. The
 * range display opened before a loop is closed after it, however the loop ended.
 */
#include "research/multi_body_listings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chart/chart_angles.h"
#include "chart/chart_listing.h"
#include "common/basic.h"
#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/body_count.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/coordinate_tables.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/kepler.h"
#include "engine/orbit_points.h"
#include "engine/lunar_theory.h"
#include "engine/stars.h"
#include "engine/state.h"
#include "interaction/option_dialogs.h"
#include "interaction/range_dialogs.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/state.h"
#include "output/writer.h"
#include "research/ephemerides.h"
#include "research/listing_texts.h"
#include "tables/tables.h"

namespace tavix {

namespace {

const char* const kOutOfRange = "    OUT OF RANGE";

std::string FixedText(double x, int width, int decimals) { return Fixed(x, width, decimals); }

// The daily table of the ten regular bodies, in zodiac or galactic longitudes.
void ListDailyTable(bool galactic) {
  double start = 0, end = 0;
  float step = 1;
  EnterDateRange(start, end, step);
  if (cancelFlag) {
    PrintWindowNote(kOutOfRange);
    return;
  }
  // The table begins on the first day of the month of the chosen start, so its first month is
  // headed and filled from day 1.
  dayNumber = FirstOfMonth(start);
  double correction = 0;
  // Not asked for in the galactic table, where the galactic longitude replaces the corrected one
  // and the correction would be lost.
  if (!galactic) AskPrecessionCorrection(correction);
  WriteDailyTable(dayNumber, end, step, correction, galactic);
}

// The frame of the listings of one body's orbit points or physical data: the body chosen from
// bodies 1..96 (those `accepted`; any other prints "    OUT OF RANGE"), the date range, then for
// each date while the body's data cover it the page's header (its name at column 3 and the
// columns' names `columns(body)` at `at`) and the line `cells` writes after the date; paging
// kind 5.
void ListOneBodyByDate(const std::string& title, bool (*accepted)(int), std::string (*columns)(int), int at,
                       void (*cells)(int)) {
  const int body = ChooseOneBody(title, 96);
  if (!accepted(body)) {
    PrintWindowNote(kOutOfRange);
    return;
  }
  double start = 0, end = 0;
  float step = 0;
  // The range display has not been opened yet, so a refusal here can return at once.
  if (!ListingRange(body, true, start, end, step)) return;
  dayNumber = start;
  ShowListingRange(start, end);
  lineCount = 0;
  bool done = false, pageStart = true;
  while (!done && !cancelFlag && !abortFlag) {
    // Must precede the availability test, which is about the instant just set up.
    SetUpLine(kListingDates);
    if (!BodyAvailable(body)) {
      PrintDataEnded();
      break;
    }
    if (pageStart) {
      PrintAt(UCase(bodyNames(body)), 3);
      PrintAt(columns(body), at);
      NewLines(2);
      lineCount += 2;
      pageStart = false;
    }
    PrintAt(DateText(dayNumber) + columnBar, 2);
    cells(body);
    // Sets pageStart when the next line opens a new page, which brings the header back, and done
    // when the range is used up; false ends the listing at once.
    if (!EndOfLine(step, end, 5, LinesPerPage(), pageStart, done)) break;
  }
  HideListingRange();
}

// The orbit points of a body: for the Moon its apogees and apsides, for the others the points of
// the osculating orbit.
void OrbitPointCells(int body) {
  const bool moon = body == 1;
  if (body != kNodeBody) ComputeListedBody(body, kListingDates);
  CompleteElements(body);
  // The perihelion longitude turned by half a circle: 250 degrees gives 430 and so 70. For the
  // Moon this is the osculating apogee, the first column of its header.
  PrintAt(CompactZodiacText(Norm360(elementsTable(body, 4) / kDeg + 180)), 15);
  PrintAt(columnBar, 22);
  double values[6];
  if (moon) {
    CompleteLunarPoints();
    // The order follows the Moon's column names after the first: mean apogee, the three
    // topocentric points, then nApo and nPeri. A change here needs the same change in
    // ListApsidesAndNode.
    const int points[6] = {15, 12, 13, 14, 23, 22};
    for (int k = 0; k < 6; ++k) values[k] = lunarPoints(points[k]);
  } else {
    // The heliocentric node comes straight from the elements, in radians; the five values after it
    // are computed as longitudes in degrees.
    values[0] = elementsTable(body, 6) / kDeg;
    values[1] = LatitudePointLongitude(body, 0);
    values[2] = LatitudePointLongitude(body, 180);
    values[3] = AnomalyPointLongitude(body, 0);
    values[4] = AnomalyPointLongitude(body, 180);
    values[5] = EmptyFocusLongitude(body, 180);
  }
  for (int k = 0; k < 6; ++k) {
    // Cells are 9 columns apart with the bar 7 after the start, so the sixth begins at 69 and its
    // bar stands at 76.
    PrintAt(CompactZodiacText(Norm360(values[k])), 24 + 9 * k);
    PrintAt(columnBar, 31 + 9 * k);
  }
}

// Phase, phase angle, brightness, magnitude, elongation and semi-diameter.
void PhysicalCells(int body) {
  ComputeListedBody(body, kListingDates);
  // Called for what it leaves in physicalTable, which the loop below prints; it needs the place
  // computed on the line before.
  VisualMagnitude(body);
  const int columns[5] = {15, 26, 37, 48, 59};
  for (int c = 1; c <= 5; ++c) PrintAt(FixedText(physicalTable(body, c), 7, 2), columns[c - 1]);
  // Degrees to seconds of arc: 0.005 becomes 18.0.
  PrintAt(FixedText(positionTable(body, kSemiDiameter) * 3600, 4, 1), 70);
}

}  // namespace

void WriteDailyTable(double first, double end, float step, double correction, bool galactic) {
  dayNumber = first;
  ShowListingRange(dayNumber, end);
  // dayCounter counts the lines since the top of the page, not the days of the month; putting it
  // back to 0 is what makes the next line print a header.
  int dayCounter = 0, lastMonth = 0;
  // Indexed by body number 1 to 10; slot 0 is unused.
  int previousMotion[11] = {}, previousSign[11] = {};
  // The bodies whose columns stay empty on some date: their data do not reach it.
  BodySet<106> leftOut;
  bool dataEnded = false;
  lineCount = 0;
  bool done = false;
  while (!done && !cancelFlag && !abortFlag) {
    SetUpLine(kListingDates);
    // Only the loss of the Sun, body 2, ends the table. Another body without data leaves its
    // column blank and is named in the note after the table.
    if (!BodyAvailable(2)) {
      dataEnded = true;
      break;
    }
    ++dayCounter;
    std::uint8_t day, month;
    std::int32_t year;
    DayNumberToDate(dayNumber, day, month, year);
    // The month header: on the first line of the listing and of each page, and when the month
    // changes.
    if (dayCounter == 1 || month != lastMonth) {
      // Adding 100 keeps a leading zero: 1905 gives 105 and prints 05, and the year -44 gives 144
      // and prints 44.
      const std::string yearDigits = Right(IntText(std::abs(year) % 100 + 100, 3), 2);
      PrintAt(Left(monthNames(month), 3) + "'" + yearDigits, 0);
      if (galactic) {
        PrintAt("---galactic longitudes---", centreX);
        NewLines(1);
        ++lineCount;
      }
      for (int b = 1; b <= 10; ++b) PrintAt(Left(bodyNames(b), 3), 7 * b + 1);
      NewLines(2);
      lineCount += 2;
      lastMonth = month;
    }
    for (int b = 1; b <= 10; ++b) ComputeListedBody(b, kListingDates);
    PrintAt(IntText(day, 2) + Left(weekdayNames(DayNumberToWeekday(dayNumber + 0.5)), 2) + columnBar + columnBar, 1);
    for (int b = 1; b <= 10; ++b) {
      if (!BodyAvailable(b)) {
        leftOut.Set(b);
        continue;
      }
      double longitude = Norm360(positionTable(b, kApparentLongitude) + correction);
      if (galactic) {
        double l, lat;
        EquatorialToGalactic(positionTable(b, kRightAscension), positionTable(b, kDeclination), l,
                             lat);
        longitude = l;
      }
      const std::string compact = CompactZodiacText(longitude);
      // signNumber belongs to the CompactZodiacText call just made, so it has to be read before
      // another text is formatted.
      const int sign = signNumber, motion = Sign(positionTable(b, kLongitudeRate));
      PrintAt(StationCell(compact, motion, sign, previousMotion[b], previousSign[b], dayCounter, day), 7 * b);
      PrintAt(columnBar, 7 * b + 6);
      // Kept only for bodies that were printed; after a gap in the data the comparison is with the
      // last date shown.
      previousMotion[b] = motion;
      previousSign[b] = sign;
    }
    const int lastDay = monthDays(month, 1);
    // The page also ends on the last day of a month when fewer than about four more lines would
    // fit, so a new month's header is not left at the foot with hardly a day under it.
    if (PageFull(lineCount, LinesPerPage()) || (day == lastDay && PageFull(lineCount + 4, LinesPerPage()))) {
      if (!ListingPageBreak()) break;
      lineCount = 0;
      dayCounter = 0;
    } else {
      NewLines(1);
      ++lineCount;
      // A blank line between the months of a daily table.
      if (day == lastDay && step == 1.0f && lineCount > 0) {
        NewLines(1);
        ++lineCount;
      }
    }
    NextListingDate(1, end, 2, dayNumber, done);
  }
  if (const std::string note = OutOfRangeText(leftOut); !note.empty()) {
    PrintAt(note, 0);
    NewLines(1);
  }
  if (dataEnded) PrintDataEnded();
  HideListingRange();
}

// The third and fourth characters of the cell are the sign letters, and they are replaced by Rx or
// Dx at a change of motion or blanked while the sign stays the same. With 14Ar30 on the 12th, a
// body that has just turned backwards shows 14Rx30, and a day later, still in the sign, the
// letters are blank. The first line of a page keeps the full text, as nothing above it names the
// sign.
std::string StationCell(const std::string& compact, int motion, int sign, int previousMotion, int previousSign,
                        int dayCounter, int dayOfMonth) {
  std::string text = compact;
  if (dayCounter <= 1 || text.size() < 4) return text;
  std::string letters = text.substr(2, 2);
  // The second line of a page and the second of a month count as a change as well, so a retrograde
  // body is marked Rx again near each header. A direct body there shows its letters only if the
  // sign is new.
  if (motion != previousMotion || dayCounter == 2 || dayOfMonth == 2) {
    if (motion < 0)
      letters = "Rx";
    else if (dayCounter == 2 || dayOfMonth == 2)
      letters = sign == previousSign ? "  " : letters;
    else
      letters = "Dx";
  } else if (sign == previousSign && dayOfMonth > 1) {
    // On the first of a month the letters stay even in an unchanged sign, since a new header
    // stands above them.
    letters = "  ";
  }
  text.replace(2, 2, letters);
  return text;
}

void ListRegularPlanets() { ListDailyTable(false); }

void ListGalacticLongitudes() { ListDailyTable(true); }

void ListPlanetGroup() {
  int first = 0, last = 0;
  ChooseBodies("up to seven planets", first, last, 106, 7);
  if (cancelFlag || first == 0) {
    PrintWindowNote(kOutOfRange);
    return;
  }
  std::vector<int> group;
  // The dialog leaves its choice in markedBodies, with first and last as its bounds, so the
  // columns come out in order of body number.
  for (int b = first; b <= last; ++b)
    if (markedBodies.Test(b)) group.push_back(b);
  double start = 0, end = 0;
  float step = 0;
  if (!ListingRange(last, true, start, end, step)) return;
  dayNumber = start;
  ShowListingRange(start, end);
  lineCount = 0;
  bool done = false;
  bool pageStart = true;
  while (!done && !cancelFlag && !abortFlag) {
    SetUpLine(kListingDates);
    // The range was asked for with the last body only, so every member is tested on each date; one
    // body without data ends the whole listing.
    if (std::any_of(group.begin(), group.end(), [](int b) { return !BodyAvailable(b); })) {
      PrintDataEnded();
      break;
    }
    if (pageStart) {
      for (std::size_t k = 0; k < group.size(); ++k) PrintAt(Left(bodyNames(group[k]), 5), 16 + 9 * static_cast<int>(k));
      NewLines(2);
      lineCount += 2;
      pageStart = false;
    }
    for (std::size_t k = 0; k < group.size(); ++k) {
      int b = group[k];
      ComputeBody(b, kListingDates);
      if (k == 0) PrintAt(DateText(dayNumber) + columnBar + columnBar, 1);
      // The seventh and last column begins at 69, with its bar at 76.
      const int column = 15 + 9 * static_cast<int>(k);
      PrintAt(CompactZodiacText(positionTable(b, kApparentLongitude)), column);
      PrintAt(columnBar, column + 7);
    }
    if (!EndOfLine(step, end, 3, LinesPerPage(), pageStart, done)) break;
  }
  HideListingRange();
}

void ListPlanetPair() {
  int first = 0, second = 0;
  ChooseBodies("the desired pair", first, second, 106, 2);
  if (cancelFlag || first == 0) {
    // Raised also when no body was chosen without a cancel, so the caller sees both cases as a
    // cancelled listing.
    cancelFlag = true;
    PrintWindowNote(kOutOfRange);
    return;
  }
  // The same body twice counts as one.
  if (second == first) {
    PrintWindowNote("   You must choose a second planet!");
    PrintWindowNote(kOutOfRange);
    return;
  }
  double start = 0, end = 0;
  float step = 0;
  if (!ListingRange(second, true, start, end, step)) return;
  dayNumber = start;
  ShowListingRange(start, end);
  lineCount = 0;
  bool done = false, pageStart = true;
  // Prints one body's longitude in whichever of two forms its number calls for; both must have
  // been computed for this date by then.
  auto longitudeCell = [](int body, int column) {
    // The four bodies of "asteroid.fle" in the short form, three columns further on.
    if (body >= kFirstFurtherBody) {
      PrintAt(CompactZodiacText(positionTable(body, kApparentLongitude)), column + 3);
      return;
    }
    std::int32_t sign;
    PrintAt(CompactZodiacDMS(positionTable(body, kApparentLongitude), sign), column);
  };
  while (!done && !cancelFlag && !abortFlag) {
    SetUpLine(kListingDates);
    if (!BodyAvailable(first) || !BodyAvailable(second)) {
      PrintDataEnded();
      break;
    }
    if (pageStart) {
      PrintAt("UT", 17);
      PrintAt(Left(bodyNames(first), 5), 27);
      PrintAt(Left(bodyNames(second), 5), 40);
      PrintAt("ecl.", 53);
      PrintAt("true", 62);
      PrintAt("midp", 71);
      NewLines(2);
      lineCount += 2;
      pageStart = false;
    }
    int a = first, b = second;
    ComputeBody(a, kListingDates);
    ComputeBody(b, kListingDates);
    const double l1 = positionTable(first, kApparentLongitude),
                 l2 = positionTable(second, kApparentLongitude);
    // The cells and their bars in the order of their columns (a file receives them in that
    // order).
    PrintAt(DateText(dayNumber), 1);
    PrintAt(columnBar, 12);
    PrintAt(SexagesimalText(24, 0, utHours), 14);
    PrintAt(columnBar, 23);
    longitudeCell(first, 24);
    PrintAt(columnBar, 36);
    longitudeCell(second, 37);
    PrintAt(columnBar, 49);
    // The first figure is taken from the two longitudes alone, the second is the separation on the
    // sphere, so they differ when the latitudes do.
    PrintAt(FixedText(ArcDistance(l1, l2), 6, 2), 51);
    PrintAt(columnBar, 58);
    PrintAt(FixedText(AngularSeparation(first, second), 7, 3), 60);
    PrintAt(columnBar, 68);
    // The midpoint of the shorter arc (350 and 10 degrees meet at 0, not at 180).
    PrintAt(CompactZodiacText(CompositeLongitude(l1, l2)), 70);
    PrintAt(columnBar, 77);
    if (!EndOfLine(step, end, 4, LinesPerPage(), pageStart, done)) break;
  }
  HideListingRange();
}

void ListApsidesAndNode() {
  // Bodies 1..97 are accepted; the grid offers 1..96.
  ListOneBodyByDate(
      "the desired orbit", [](int b) { return b >= 1 && b <= kWorkBody; },
      [](int b) {
        // The names stand in the order in which OrbitPointCells prints its seven values, and the
        // Moon has a set of its own because its points are different ones.
        return std::string(b == 1 ? "Oscu     Mean     TopoA    TopoP    TopoF    nApo     nPeri"
                                  : "Aphel    hNode    gAsc     gDesc    gPer     gAph    gFocus");
      },
      16, OrbitPointCells);
}

void ListPhysicalEphemerides() {
  // Bodies 1..97 but the Sun.
  ListOneBodyByDate(
      "only 1 planet", [](int b) { return b >= 1 && b <= kWorkBody && b != 2; },
      [](int) {
        return std::string("   Phase      Angle   Brightness  Magnitude Elongation Semidiam");
      },
      14, PhysicalCells);
}

void ListPrecession() {
  double start = 0, end = 0;
  float step = 0;
  EnterDateRange(start, end, step);
  if (cancelFlag) return;
  const std::int32_t textColour = Rgb(200, 200, 200);
  UseSmallListingFont(textColour);
  dayNumber = start;
  ShowListingRange(start, end);
  // The small font gives this listing 15 more lines to a page than the others, or 18 on the
  // extended screen.
  const int pageLines = LinesPerPage() + 15 + (extendedScreenFlag ? 3 : 0);
  auto header = [&] {
    PrintAt("PRECESSION" + Space(5) + " Zero Point  Vernal Point   Galactic Center  Calactic Node   Ecliptic Rotation",
            2);
    NewLines(1);
    SetColour(Rgb(200, 160, 144));
    // A number outside 1 to 10 falls back to the first name, which keeps the table index in range.
    const int n = ayanamsaNumber >= 1 && ayanamsaNumber <= 10 ? ayanamsaNumber : 1;
    PrintAt(ayanamsaNames(n), 18);
    SetColour(textColour);
    NewLines(2);
    // Set and not added to, because the header always opens a page: one line end and then two make
    // 3.
    lineCount = 3;
  };
  header();
  bool done = false;
  while (!done && !cancelFlag && !abortFlag) {
    SetUpLine(kListingDates);
    if (!BodyAvailable(2)) {
      PrintDataEnded();
      break;
    }
    PrintAt(DateText(dayNumber), 1);
    PrintAt(columnBar, 13);
    std::string t;
    FormatSexagesimalTenths(360, chartConstants(kSiderealOffset), 0, t);
    PrintAt(t, 18);
    std::string iau;
    // Right ascension 0 and declination 0 are the vernal point itself, so this names the
    // constellation it lies in on the date.
    ConstellationOf(0, 0, iau);
    PrintAt(iau, 34);
    PrintAt(columnBar, 42);
    double lon, lat;
    GalacticCenterPosition(lon, lat);
    PrintAt(SexagesimalText(360, 0, lon), 48);
    // lon and lat are used again here, so the galactic centre has to be printed first. The 90
    // degrees are added to the longitude of the node and wrapped: 300 gives 30.
    GalacticNodePosition(lon, lat);
    PrintAt(SexagesimalText(360, 0, Norm360(lon + 90)), 64);
    PrintAt(columnBar, 77);
    PrintAt(SexagesimalText(360, 0, precessionNodeLongitude / kDeg), 82);
    if (PageFull(lineCount, pageLines)) {
      if (!ListingPageBreak()) break;
      // The header puts lineCount back to 3; without it the next line would find the page full
      // again.
      header();
    } else {
      NewLines(1);
      ++lineCount;
    }
    NextListingDate(step, end, 6, dayNumber, done);
  }
  HideListingRange();
}

}  // namespace tavix
