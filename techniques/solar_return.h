// The solar return (command 25 "Solar Return"): the instant at which the Sun returns to its
// radix longitude in a chosen year (or to the opposite point, or mirrored before birth), or the
// Sun's cardinal ingress of a year; its chart for a chosen place; and the day-by-day tables of
// the following year, PSSR (progressed solar return) and SOLAR QUOTIDIAN.
#pragma once

#include <functional>
#include <string>

namespace tavix {

void ComputeSolarReturn();

// One Newton step of the return search from day number t (UT): the Sun computed at t, the
// longitude difference target - Sun reduced into -180..180 degrees, divided by the Sun's daily
// motion. With sidereal = 2 the target moves by the ayanamsa (an ingress, n != 0) or by the
// precession since birth (a return). Leaves the Sun of t in positionTable and chartKind 8. Where
// the Sun's data do not reach t (the year 8000 on) no step is taken: t itself.
double SolarReturnStep(double t, double target, int sidereal, int n);
// Whether the Sun's data reach the day number (UT); dayNumber is left as it was.
bool SunDataReach(double day);

// The whole search: from the first guess, SolarReturnStep until the change is below 1e-8 day
// (at most 50 steps); returns the day number of the crossing (UT).
double RefineSolarReturn(double firstGuess, double target, int sidereal, int n);

// First guesses, day numbers (UT). A return (or demi-return, target the point opposite the radix
// Sun) in the given year of a radix: one Newton step from the birthday of that year (converse:
// as many years before birth); a demi-return lies half a year before that birthday (converse:
// after the mirrored one). An ingress (n 1..4 into (n - 1) * 90 degrees): from 1 January of the
// year, forward to the first crossing of the year.
double ReturnFirstGuess(int year, int direction, bool demiReturn, double target, int sidereal);
double IngressFirstGuess(int year, double target, int sidereal, int n);

// The table of the year after the return in dayNumber (kind 1 PSSR, 2 solar quotidian; s the
// direction, +1 or -1): 366 rows on list page 9, then the row wait; a chosen row draws the wheel
// of the instant in its day-number field. When the Sun's data end before the table does,
// "    OUT OF RANGE" and the pause instead, and no row is computed.
void SearchSolarQuotidian(int kind, int s, int sidereal, double target);

// The computing half of one table. The set-up from the return in dayNumber (its ramc and Sun);
// with it the next year's return (one step) for the PSSR ratio k.
struct QuotidianSetUp {
  double r0;      // the return, day number (UT)
  double base;    // 0h of the return's day
  double ramc0;   // RAMC of the return, degrees
  double alpha0;  // the Sun's right ascension at the return, degrees
  double k;       // advance of the progressed RAMC per degree of the Sun's right ascension
  bool inRange;   // the Sun's data reach the table's days (and the next return): rows can be made
};
// Without inRange nothing else is set up (k stays 1).
QuotidianSetUp PrepareSolarQuotidian(int kind, int s, int sidereal, double target);
// The rows of days 0..365 (fields joined by ";": date and weekday, progressed Moon, Midheaven,
// Ascendant, RAMC, day number at which the local sidereal time of the day equals the RAMC, hits),
// each handed to addRow; stops early on abortFlag. The crossings of a row are those passed while
// the progressed RAMC moves from the row's value to the next row's.
void ComputeSolarQuotidianRows(const QuotidianSetUp& q, int s,
                               const std::function<void(int day, const std::string& row)>& addRow);

}  // namespace tavix
