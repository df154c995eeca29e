// What the solar and lunar return tables share: the crossing test of a progressed RAMC over the
// meridian and horizon points of a body, the text of one crossing, the progressed angles of a
// RAMC and the compact zodiac text.
#pragma once

#include <string>

namespace tavix {

// The row text of the solar tables' list page, fields joined by ";".
extern std::string listRowText;

// Whether the point x is passed while the angle moves from v by step degrees (step >= 0):
// forward (direction >= 1) when x lies in [v, v + step), backward when x lies in (v - step, v];
// angles in degrees, compared across 0/360. Consecutive steps tile the circle, so a point is
// passed in exactly one of them.
bool CrossesInStep(double x, double v, double step, int direction);

// The crossing test of the return tables: CrossesInStep, doneFlag set to the result. On a hit the
// text of ReturnHitRow goes into the row: in the lunar return (command 26) printed at column
// (a new line at column 49 once column passes 67; column += 14), in the solar tables (command
// 25) appended to listRowText followed by two blanks. The body is the one in bodyIndex.
bool ReturnHitRecord(double x, double v, double step, const std::string& label, int direction,
                     int& column);

// "Sun=123.4 mS": the first 3 letters of the body name, "=", x with 1 decimal, the label.
std::string ReturnHitRow(int body, double x, const std::string& label);

// The meridian and horizon points of a body for the crossing tests, degrees of right ascension
// 0..360: m its right ascension ra, i ra + 180, a ra - sa, d ra + sa, sa its diurnal semi-arc at
// the chart latitude (SemiArcs, from its declination dec).
struct AnglePoints {
  double m, i, a, d;
};
AnglePoints BodyAnglePoints(double ra, double dec);

// Tests the four points of one body and one group ('S', 'L', 'R' or 'T') with ReturnHitRecord;
// labels " m" + group (" mS" for group L), " i" + group, " a" + group, " d" + group.
void TestBodyCrossings(double ra, double dec, char group, double v, double step, int direction,
                       int& column);

// Midheaven (the ecliptic longitude of right ascension ramcDegrees) and Ascendant (under the
// chart latitude, tanLatitude) of a progressed RAMC, tropical degrees of date.
double MidheavenOfRamc(double ramcDegrees);
double AscendantOfRamc(double ramcDegrees);

// The advance in right ascension of a table's row, a (degrees, 0..360), continued from the
// previous row's: a full turn is added where a fell back by more than half a turn, so that the
// rows past a whole turn go on beyond 360 and never fall back to the start of the table.
double ContinuedAdvance(double a, double previous);

}  // namespace tavix
