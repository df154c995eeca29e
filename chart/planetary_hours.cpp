#include "chart/planetary_hours.h"

#include <cmath>
#include <cstdint>

#include "engine/calendar.h"
#include "engine/sphere.h"
#include "engine/state.h"
#include "output/state.h"
#include "tables/tables.h"

namespace tavix {

PlanetaryHour PlanetaryHourOf(double sunLongitude, double day, double westLongitude) {
  // The table: the names in Chaldean order, and in row w the Chaldean place of weekday w's ruler.
  std::string names[8];
  std::int32_t firstRuler[8] = {};
  RestoreData(DataBlock::PlanetaryHours);
  for (int k = 1; k <= 7; ++k) {
    names[k] = ReadDataText();
    firstRuler[k] = ReadDataInt32();
  }
  double arcFromHorizon, semiArc, diurnalArc, hourAngle;
  bool below;
  SemiArcs(sunLongitude, 0, arcFromHorizon, semiArc, diurnalArc, hourAngle, below);
  PlanetaryHour p;
  p.hour = static_cast<int>(6 * arcFromHorizon / semiArc) + 1;
  if (p.hour > 12) p.hour = 12;
  if (p.hour < 1) p.hour = 1;
  if (below) p.hour += 12;
  const double local = day + 0.5 - westLongitude / 15 / 24;
  p.weekday = DayNumberToWeekday(local);
  // In polar night the Sun does not rise: no planetary day began at a sunrise, and the hour
  // belongs to the civil day.
  if (below && !circumpolarFlag) {
    // Before sunrise when the Sun rises ahead of the next local midnight: its hour angle has the
    // rest of the night, 2 x semi-arc - arc, to go at 15 degrees an hour of the clock.
    const double hoursSinceMidnight = (local - std::floor(local)) * 24;
    if (hoursSinceMidnight + (2 * semiArc - arcFromHorizon) / 15 < 24) p.weekday = p.weekday == 1 ? 7 : p.weekday - 1;
  }
  const int first = firstRuler[p.weekday];
  p.ruler = ((p.hour + first - 2) % 7 + 7) % 7 + 1;
  if (first < 1 || first > 7) p.ruler = 0;
  p.rulerName = p.ruler >= 1 ? names[p.ruler] : std::string();
  return p;
}

void PlanetaryHours() {
  headerFields(2) =
      PlanetaryHourOf(positionTable(kSun, kApparentLongitude), dayNumber, chartSite(kSiteLongitude))
          .rulerName;
}

}  // namespace tavix
