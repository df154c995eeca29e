// The ephemeris listings of "Generate Ephemerides" that print several bodies, orbit points,
// physical data or reference points per line: the daily tables of the ten regular bodies (zodiac
// and galactic longitudes, with station marks), a group of up to seven bodies, the apsides and
// nodes of one orbit, the physical ephemerides of one body, and the precession points.
#pragma once

#include <string>

namespace tavix {

void ListRegularPlanets();
void ListGalacticLongitudes();
void ListPlanetGroup();
void ListPlanetPair();
void ListApsidesAndNode();
void ListPhysicalEphemerides();
void ListPrecession();

// The lines of a daily table from the day number `first` (the first of a month) to `end`, with
// the dialog's step (1 puts a blank line between the months) and the precession correction
// (degrees) added to the zodiac longitudes; galactic longitudes instead with `galactic`.
void WriteDailyTable(double first, double end, float step, double correction, bool galactic);

// The cell of one body in a daily table: its short compact longitude with the sign letters
// replaced by the station marks. `motion` is the sign of the day's motion in longitude (-1, 0,
// 1), `sign` the zodiac sign of the text; the previous day's values and the day counter of the
// page and the day of the month decide: "Rx" the day the body turns retrograde, "Dx" the day it
// turns direct, blanks where the sign repeats the line above.
std::string StationCell(const std::string& compact, int motion, int sign, int previousMotion, int previousSign,
                        int dayCounter, int dayOfMonth);

}  // namespace tavix
