// The planetary hour of the chart's moment: the day from sunrise to sunset and the night from
// sunset to sunrise are each divided into twelve equal hours on the Sun's semi-arcs (hour angle,
// geometric horizon: the Sun's centre at altitude 0, no refraction), and the hours are ruled in
// the Chaldean order (Saturn, Jupiter, Mars, Sun, Venus, Mercury, Moon) from the ruler of the
// weekday, whose first hour begins at sunrise.
#pragma once

#include <string>

namespace tavix {

struct PlanetaryHour {
  // 1..12 the day hours counted from sunrise, 13..24 the night hours counted from sunset.
  int hour = 0;
  // The planetary day the hour belongs to, 1 = Monday .. 7 = Sunday: the local civil date by the
  // geographic longitude (local mean time), less one day for the hours between midnight and
  // sunrise, which belong to the day that began at the previous sunrise.
  int weekday = 0;
  // The ruler's place 1..7 in the Chaldean order and its name from the built-in table.
  int ruler = 0;
  std::string rulerName;
};

// The planetary hour at the day number `day` (UT) of the Sun at ecliptic longitude sunLongitude
// (degrees, true equinox of date), at the current ramc and the latitude of chartSite(kSiteSinLatitude),
// chartSite(kSiteCosLatitude), for the geographic longitude westLongitude (degrees, west positive). Reads the
// planetary-hour table of the built-in data.
PlanetaryHour PlanetaryHourOf(double sunLongitude, double day, double westLongitude);

// The ruler of the chart's moment (positionTable(kSun, kApparentLongitude), dayNumber, chartSite(kSiteLongitude)) into
// headerFields(2).
void PlanetaryHours();

}  // namespace tavix
