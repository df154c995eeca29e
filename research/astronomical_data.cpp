/*
 * Gathers forty quantities of the current chart from the global tables and prints them two to a
 * row. AstronomicalDataItems first brings the cusps, the lunar points and the elements of body 2
 * up to date, then fills numbered slots, calling further routines just ahead of the items that
 * read their results. Those results pass through shared tables such as lunarPoints, headerFields
 * and helioVectorTable, so the calls cannot be moved freely. AstronomicalData only lays the
 * finished items out, and adds a page header and a closing pause when run as its own menu command.
 */
#include "research/astronomical_data.h"

#include <cmath>

#include "chart/houses.h"
#include "chart/planetary_hours.h"
#include "chart/state.h"
#include "common/basic.h"
#include "engine/angles.h"
#include "engine/barycenter.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/kepler.h"
#include "engine/lunar_theory.h"
#include "engine/planetary_series.h"
#include "engine/state.h"
#include "interaction/end_of_output.h"
#include "output/formatting.h"
#include "output/page_header.h"
#include "output/palette.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/menu_commands.h"
#include "tables/tables.h"

namespace tavix {

namespace {

const char* const kOutOfRangeValue = "OUT OF RANGE";

// The long zodiac text: degrees, a comma, minutes (with tenths for 1 decimal), the sign.
std::string Zodiac(double longitude, int decimals) { return ZodiacTextsOf(longitude, decimals).longText; }

// Whole degrees and the sign of the long text: "12 Ari".
std::string ZodiacDegrees(double longitude) {
  // Only the first two characters and the last three are kept, so the minutes are dropped, not
  // rounded into the degrees.
  const std::string t = Zodiac(longitude, 0);
  return Left(t, 2) + " " + Right(t, 3);
}

// The modulus picks the kind of value: 24 for hours, 360 for degrees.
std::string Tenths(int modulus, double x) {
  std::string t;
  FormatSexagesimalTenths(modulus, x, 0, t);
  return t;
}

// Mid counts from 1, so starting at 2 drops exactly one leading character of the formatted text.
std::string DmsWithoutFirst(double longitude) {
  std::string t;
  FormatZodiacDMS(longitude, t);
  return Mid(t, 2);
}

// The longitude to the second with the sign, and the latitude after a column bar.
std::string ZodiacAndLatitude(double longitude, double latitude) {
  std::string t;
  FormatLatitude(latitude, 0, t);
  return DmsWithoutFirst(longitude) + " " + columnBar + t;
}

std::string FixedText(double x, int integerDigits, int decimals) {
  std::string t;
  FormatFixed(x, integerDigits, decimals, 0, t);
  return t;
}

// Delta-T as hours, minutes, seconds and tenths; beyond a day the hours are written in full.
std::string DeltaTText(double days) {
  // The formatter works modulo 24, so its hours are right only within a day. For 1.5 days the
  // hours are 36: that number replaces everything before the "h", and the minutes and seconds are
  // kept from the formatted text.
  std::string t = Tenths(24, days * 24);
  if (days > 1) t = std::to_string(static_cast<long>(std::trunc(days * 24))) + Mid(t, InStr(t, "h"));
  return t;
}

// General precession in longitude, arcseconds per Julian year (from thousandths).
double PrecessionSpeed() {
  // tau is in thousands of Julian years, the unit the coefficients need. With tau 0 only the
  // constant is left, and 50287.96195 / 1000 gives about 50.29 arcseconds.
  const double tau = julianCenturies / 10;
  const double v = 50287.96195 + PolynomialNoConstant(221.08696, 0.221775, -0.9408, -0.009, 0.001, 0, 0, tau);
  return v / 1000;
}

}  // namespace

// The floor also handles negative hours: -0.5 becomes 23.5, and 24.25 becomes 0.25.
double ReduceHours(double hours) { return hours - 24 * std::floor(hours / 24); }

Array1<DataItem, 40> AstronomicalDataItems() {
  // These three calls come before every item: the Fortuna items read the cusps, the node and
  // apogee items read lunarPoints, and item 31 reads the Sun's elements.
  ComputeHouseCusps();
  CompleteLunarPoints();
  CompleteElements(2);
  Array1<DataItem, 40> items;
  auto set = [&](int k, const char* label, const std::string& value, std::int32_t colour = kLightGrey) {
    items(k) = {label, value, colour};
  };
  // The site longitude is subtracted, so it counts positive to the west. At 2h UT and longitude
  // 45, 30 - 45 = -15 degrees, which Norm360 turns into 345, or 23h of the day before.
  const double localTime = Norm360(utHours * 15 - chartSite(kSiteLongitude)) / 15;
  std::string t;
  set(1, "Year", Trim(FixedText(DayNumberToDecimalYear(dayNumber), 5, 3)));
  FormatSexagesimal(360, 1, positionTable(kMoon, kLongitudeRate), 0, t);
  set(2, "Lunar Velocity", Trim(t));
  set(3, "Date", headerFields(5) + " " + Trim(Fixed(dateDay + utHours / 24, 6, 2)) + headerFields(7));
  set(4, "Lunar Phase",
      Trim(Fixed(lunarPoints(kMoonIllumination), 4, 1) + "% (" + std::to_string(lunarDay) +
           "/28)"));
  // Called here because item 5 takes its text from headerFields(2).
  PlanetaryHours();
  set(5, "Planetary Hour", headerFields(2));
  set(6, "Parallax Moon", Zodiac(lunarPoints(kTopocentricMoon), 1));
  set(7, "Julian Day", FixedText(dayNumber + kJulianDayOffset, 7, 5));
  set(8, "Mean Node", Zodiac(lunarPoints(kMeanNode), 1));
  set(9, "Delta-t", DeltaTText(chartConstants(kDeltaT)));
  set(10, "True Node", Zodiac(lunarPoints(kTrueNode), 0), kCyan);
  set(11, "Universal Time", Tenths(24, utHours));
  set(12, " --topocentric", Zodiac(lunarPoints(kTopocentricTrueNode), 0), kTan);
  set(13, "Local Time", Tenths(24, localTime));
  set(14, " --descending", Zodiac(lunarPoints(kTopocentricDescendingNode), 0), kTan);
  set(15, "Equation Time", Tenths(24, chartConstants(kEquationOfTime)));
  set(16, "Mean Apogee", Zodiac(lunarPoints(kMeanApogee), 1));
  // After midnight a negative equation of time takes the apparent time back over 0h.
  set(17, "Apparent Time", Tenths(24, ReduceHours(localTime + chartConstants(kEquationOfTime))));
  set(18, "True Apogee", Zodiac(lunarPoints(kTrueApogee), 0), kCyan);
  // One pair of variables serves three reference points in turn, so each item must be set before
  // the next position call overwrites them.
  double lon, lat;
  GalacticCenterPosition(lon, lat);
  set(19, "Galactic Center", ZodiacAndLatitude(lon, lat));
  set(20, " --topocentric", Zodiac(lunarPoints(kTopocentricTrueApogee), 0), kTan);
  GalacticNodePosition(lon, lat);
  set(21, "Galactic Node", ZodiacAndLatitude(lon, lat));
  set(22, " --perigee", Zodiac(lunarPoints(kTopocentricPerigee), 0), kTan);
  GreatAttractorPosition(lon, lat);
  set(23, "Great Attractor", ZodiacAndLatitude(lon, lat));
  set(24, " --empty focus", Zodiac(lunarPoints(kTopocentricEmptyFocus), 0), kTan);
  // The result is read from the kWorkBody slot, whose components 1 and 2 are used here as
  // longitude and latitude, not as rectangular coordinates.
  ComputeBarycenter();
  set(25, "Helio Barycenter",
      ZodiacAndLatitude(helioVectorTable(kWorkBody, 1), helioVectorTable(kWorkBody, 2)), kCyan);
  // Both apsides are stored in lunarPoints as well as shown, and items 26 and 28 read them from
  // there.
  lunarPoints(kNaturalPerigee) = FindLunarApsides(0, 5);
  lunarPoints(kNaturalApogee) = FindLunarApsides(0.5, 4);
  set(26, "Natural Apogee", Zodiac(lunarPoints(kNaturalApogee), 0));
  set(27, "Vernal Point", DmsWithoutFirst(chartConstants(kSiderealOffset)));
  set(28, "Natural Perigee", ZodiacDegrees(lunarPoints(kNaturalPerigee)));
  set(29, "Mean Sun Apogee",
      Zodiac(Norm360(chartConstants(kSunMeanLongitude) - delaunayArguments(4) + 180), 1));
  // The lunar apogee of the mean elements, corrected by its largest solar term (12.3 sin 2y).
  const double meanApogee =
      Norm360(chartConstants(kMoonMeanLongitude) - delaunayArguments(3) + 180);
  // y is the Sun's distance from the mean apogee, in radians for the sine. With the apogee at 100
  // and the Sun at 145 degrees, 2y is 90 degrees and the corrected apogee is 112.3; at distances
  // of 0, 90 or 180 degrees the correction vanishes.
  const double y = Norm360(apparentSunLongitude - meanApogee) * kDeg;
  set(30, "Corrected Apog.", ZodiacDegrees(Norm360(meanApogee + 12.3 * std::sin(2 * y))));
  set(31, "True Sun Apogee", Zodiac(Norm360(elementsTable(kSun, 4) / kDeg + 180), 1));
  set(32, "White Moon", Zodiac(Norm360(julianCenturies * 5143.541816 + 242.2205556), 0));
  set(33, "Nutation", FixedText(chartConstants(kNutationInLongitude) * 3600, 3, 1) + "\"");
  // Must precede items 34 and 36, which read the two Dark Moons from lunarPoints.
  ComputeDarkMoons();
  set(34, "Dark Moon S.F.", Zodiac(lunarPoints(kDarkMoonSF), 0));
  set(35, "precession speed", FixedText(PrecessionSpeed(), 3, 2) + "\"");
  set(36, "Dark Moon S.E.", Zodiac(lunarPoints(kDarkMoonSE), 0));
  set(37, "Obliquity", Tenths(360, chartConstants(kTrueObliquity)));
  set(38, "Fortuna D.", Zodiac(cuspTable(kFortunaSlot), 0));
  set(39, "Ayanamsa", Tenths(360, Norm360(360 - chartConstants(kSiderealOffset))));
  set(40, "Fortuna N.",
      Zodiac(Norm360(2 * cuspTable(kAscendantSlot) - cuspTable(kFortunaSlot)), 0));
  // Without the Sun (its data do not reach the instant) nothing taken from it is data: the phase,
  // the planetary hour, the times and apogees of the Sun, the barycentre of its series, Fortuna.
  if (!computedBodies.Test(2))
    for (int k : {4, 5, 15, 17, 25, 29, 30, 31, 38, 40}) items(k).value = kOutOfRangeValue;
  return items;
}

void AstronomicalData() {
  if (menuCommand == kAstronomicalDataCommand) {
    PrintPageHeader("  ASTRONOM");
    NewLines(1);
  }
  const Array1<DataItem, 40> items = AstronomicalDataItems();
  for (int k = 1; k <= 40; ++k) {
    // Odd items take the left half and even ones the right, so items 7 and 8 share a row.
    const int labelColumn = k % 2 ? 2 : 45, valueColumn = k % 2 ? 19 : 59;
    SetColour(items(k).colour);
    PrintAt(items(k).label, labelColumn);
    if (!items(k).value.empty()) PrintAt("= " + items(k).value, valueColumn);
    // The bars are cyan whatever the colour of the item, hence the second colour change; the next
    // item sets its own colour again.
    SetColour(kCyan);
    PrintAt(columnBar, labelColumn - 1);
    PrintAt(columnBar, labelColumn - 2);
    // The row ends only after its right-hand item; an odd number of items would leave the last row
    // open.
    if (k % 2 == 0) NewLines(1);
  }
  if (menuCommand == kAstronomicalDataCommand) {
    NewLines(1);
    EndListing();
  }
}

}  // namespace tavix
