#include "research/full_display.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_listing.h"
#include "chart/state.h"
#include "common/basic.h"
#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/body_count.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/kepler.h"
#include "engine/orbit_points.h"
#include "engine/orbit_series.h"
#include "engine/stars.h"
#include "engine/state.h"
#include "interaction/end_of_output.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/page_header.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/tables.h"

namespace tavix {

namespace {

using Headings = std::vector<std::pair<const char*, int>>;

// The compact text of a longitude: degrees, two sign letters, minutes ("14Pi32").
std::string Compact(double longitude) { return CompactZodiacText(longitude); }

std::string AngleDM(double x) {
  std::string t;
  FormatAngleDM(360, x, 0, 0, t);
  return t;
}

// The line composed so far goes into the text box and the writer ends it.
void EndRow(const std::string& lineEnd, int lines) {
  AppendListingText(controls.tb, Left(lineBuffer, 78) + lineEnd);
  NewLines(lines);
}

// One page: its header drawn, its headings and one row per body composed into the text box (the
// bodies `first` .. bodyCount, then on the first page the points 98..102), the pause at its end.
// A body the chart could not compute (its data do not reach the instant) has no row: the page
// names such bodies on its last line, as the Radix does. FALSE when the user cancelled there.
bool ShowPage(const std::string& title, const Headings& headings, int first, bool withPoints, void (*row)(int)) {
  PrintPageHeader(title);
  textBoxModeFlag = true;
  for (const auto& [text, column] : headings) PrintAt(text, column);
  EndRow("\r\n\r\n", 2);
  BodySet<106> leftOut;
  for (bodyIndex = first; bodyIndex <= (withPoints ? 102 : bodyCount); ++bodyIndex) {
    if (withPoints && bodyIndex == bodyCount + 1) bodyIndex = kNodeBody;
    if (!computedBodies.Test(bodyIndex)) {
      if (!BodyAvailable(bodyIndex)) leftOut.Set(bodyIndex);
      continue;
    }
    row(bodyIndex);
    EndRow("\r\n", 1);
  }
  // With the bodies of the chart's selection past the page's last row that their data left out,
  // as the Radix names them.
  for (int b = std::max(first, 2); b <= kLastBody; ++b)
    if (unavailableBodies.Test(b) && b > bodyCount) leftOut.Set(b);
  if (const std::string note = OutOfRangeText(leftOut); !note.empty()) {
    PrintAt(note, 0);
    EndRow("\r\n", 1);
  }
  EndListing();
  return !cancelFlag;
}

// Pages 2..4 start from an empty text box, their headers drawn on the window.
void NextPage() {
  textBoxModeFlag = false;
  controls.tb.SetText("");
}

void PositionRow(int body) {
  PrintAt(bodyNames(body) + " =", 3);
  std::string iau;
  ConstellationOf(positionTable(body, kRightAscension), positionTable(body, kDeclination), iau);
  PrintAt(CompactZodiacDMS(positionTable(body, kApparentLongitude), bodySignTable(body, 1)) + "  " +
              iau,
          14);
  PrintAt(AngleDM(positionTable(body, kEclipticLatitude)), 31);
  std::string t;
  FormatSexagesimal(24, 1, positionTable(body, kRightAscension) / 15, 42, t);
  FormatLatitude(positionTable(body, kDeclination), 54, t);
  PrintAt(Fixed(positionTable(body, kDistancePercent), 3, 0), 61);
  if (body == kApogeeBody)
    PrintAt(AngleDM(positionTable(body, kLongitudeRate)), 64);
  else
    FormatSexagesimal(360, 1, positionTable(body, kLongitudeRate), 65, t);
}

void OrbitPointsRow(int body) {
  const OrbitPoints p = OrbitPointsOf(body);
  PrintAt(bodyNames(body) + " =", 2);
  PrintAt(Compact(p.ascending), 14);
  PrintAt(Compact(p.descending), 23);
  PrintAt(Compact(p.helioNode), 32);
  PrintAt(Compact(p.perihelion), 43);
  PrintAt(Compact(p.aphelion), 52);
  PrintAt(Compact(p.emptyFocus), 61);
  PrintAt(Compact(p.helioPerihelion), 70);
}

void HelioRow(int body) {
  const HelioData h = HelioDataOf(body);
  PrintAt(bodyNames(body) + " =", 4);
  std::int32_t sign;
  std::string longText, compact, t;
  FormatZodiac(0, h.longitude, 16, sign, longText, compact);
  FormatLatitude(h.latitude, 28, t);
  PrintAt(Fixed(h.radius, 9, 5), 36);
  PrintAt(Fixed(h.percent, 3, 0), 46);
  PrintAt(AngleDM(h.flightPathAngle), 50);
  PrintAt(Fixed(h.distance, 9, 5), 60);
  PrintAt(Fixed(h.magnitude, 5, 1), 70);
}

void ElementsRow(int body) {
  const J2000Elements e = J2000ElementsOf(body);
  PrintAt(bodyNames(body) + "=", 2);
  if (body == 1)
    PrintAt(Fixed(e.a * kAuKm, 6, 0) + "Km", 16);
  else
    PrintAt(Fixed(e.a, 10, 6), 14);
  PrintAt(Fixed(e.meanAnomaly, 8, 4), 27);
  PrintAt(Fixed(e.e, 8, 5), 37);
  PrintAt(Fixed(e.perihelionArgument, 8, 4), 47);
  PrintAt(Fixed(e.inclination, 8, 4), 56);
  PrintAt(Fixed(e.node, 8, 4), 66);
}

}  // namespace

OrbitPoints OrbitPointsOf(int body) {
  CompleteElements(body);
  OrbitPoints p;
  p.ascending = LatitudePointLongitude(body, 0);
  p.descending = LatitudePointLongitude(body, 180);
  const double perihelion = elementsTable(body, 4) / kDeg, node = elementsTable(body, 6) / kDeg;
  p.helioNode = node;
  p.perihelion = AnomalyPointLongitude(body, 0);
  p.aphelion = AnomalyPointLongitude(body, 180);
  p.emptyFocus = EmptyFocusLongitude(body, 180);
  // The perihelion's longitude measured in the orbit, brought down to the ecliptic.
  const double w = Norm360(perihelion - node);
  p.helioPerihelion = perihelion + ReduceLongitude(body, w, -1);
  return p;
}

HelioData HelioDataOf(int body) {
  HelioData h;
  h.longitude = helioPositionTable(body, 1);
  h.latitude = helioPositionTable(body, 2);
  h.radius = helioPositionTable(body, 3);
  h.percent = DistancePercent(-body, h.radius);
  h.flightPathAngle = FlightPathAngle(body);
  h.distance = positionTable(body, kGeocentricDistance);
  h.magnitude = body <= physicalTable.upper1 ? physicalTable(body, 4) : 0;
  return h;
}

J2000Elements J2000ElementsOf(int body) {
  ElementsToWorkCells(body);
  ReferElementsToEquinox(4);
  J2000Elements e;
  e.a = oscSemiMajorAxis;
  e.meanAnomaly = Norm2Pi(oscMeanLongitude - oscPerihelionLongitude) / kDeg;
  e.e = oscEccentricity;
  e.perihelionArgument = Norm2Pi(oscPerihelionLongitude - oscNode) / kDeg;
  e.inclination = oscInclination / kDeg;
  e.node = oscNode / kDeg;
  return e;
}

void FullDisplay() {
  // Page 1: the text box shown, every degree mark of the display a comma.
  controls.tb.SetVisible(true);
  degreeSign = ",";
  ChooseBodyCount(lastAnswer);
  const Headings positions = {{"Longitude   IAU", 15}, {"Latitude", 32}, {"Ascension", 42}, {"Dec", 55}, {"g%", 62},
                              {"velocity", 66}};
  if (!ShowPage("   DISPLAY", positions, 1, true, PositionRow)) return;
  NextPage();
  const Headings points = {{"Ascending", 12}, {"Descending", 22}, {"Helio", 33}, {"Perihel", 43},
                           {"Aphel", 52},     {"GFocus", 61},     {"Helio", 70}};
  if (!ShowPage("  GEONODES", points, 3, false, OrbitPointsRow)) return;
  NextPage();
  const Headings helio = {{"HelioLon", 16}, {"HelioLat", 27}, {"Radiovec", 37}, {"h%", 47},
                          {"CrossA", 51},   {"GeoDist", 62},  {"Vm", 72}};
  if (!ShowPage("  HELIOCEN", helio, 2, false, HelioRow)) return;
  NextPage();
  const Headings elements = {{"ax", 19}, {"M", 30}, {"ec", 40}, {"w", 50}, {"cl", 60}, {"an", 69}};
  ShowPage("  OSCUL2000", elements, 1, false, ElementsRow);
}

}  // namespace tavix
