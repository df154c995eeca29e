// Primary directions (menu command 27): the arc of right ascension of the Midheaven by which the
// sphere turns until a promissor reaches the mundane position of a significator or of one of its
// aspect points, in the selected house system (chart/mundane_positions.h), turned into years by
// one of four keys. With the Topocentric system the directions are taken in zodiaco, from
// oblique ascensions under the pole of a point.
//
// Arcs and right ascensions are degrees (true equator of date); an arc is positive (direct) when
// the sphere turns forward (the RAMC grows) and negative (converse) otherwise, in -180..180.
#pragma once

#include <vector>

namespace tavix {

// The key of the conversion of an arc into years.
enum DirectionKey { kOneDegreeOneYear = 1, kNaibod = 2, kBirthRateInRa = 3, kSolarArcInRa = 4 };

// The arc from the start value: the sphere turned from ramc + arc until the mundane position of
// the point (ra, dec) equals `target` (within 0.0001 degree), `second` being the point's own
// position before the turn; with `zodiacal` the start value itself. Returns false when the
// refinement stops short of that (the arc reached is kept). ramc is put back.
bool RefineDirectionArc(double& arc, double start, double ra, double dec, double target, double second, bool zodiacal);

// The oblique ascension of point a (or, when a and b differ or the angle is not 0, of the
// ecliptic degree at a's longitude plus the angle) under the pole of point b: tan P = tan(phi)
// MD / SA of b (its meridian distance folded below the horizon, over its semi-arc), negative east
// of the meridian; OA = ra + asin(tan(dec) tan P). Not a number where there is none: b never
// rises or sets, or the point never crosses the circle of that pole (above the polar circle); the
// direction is then not recorded.
double SignificatorPole(int a, int b, double angle);

// Fills the shared result list with the directions of the points 1..10, the node, the Ascendant
// and the Midheaven (and bodies 11..n) whose arcs are below maxArc in size, after the question for
// the limiting aspect (conjunctions only when n is 45); keys |arc| in millionths of a degree,
// texts in listLines. Returns the number of entries in count.
void ComputeDirectionsTable(int& count, int n, double maxArc);
// The same without the question, for the aspects 1..limit of the aspect table; `counter`, when
// given, is called with the running count of the entries.
int CollectDirections(int n, int limit, double maxArc, void (*counter)(int) = nullptr);
// Directions were left out because the list holds 13,000 entries.
extern bool directionsListFull;

// One direction of the list: the promissor that moves, the aspect (1..28) and the significator,
// the mundane position the promissor reaches (degrees; 0 in zodiaco), the arc and whether its
// refinement reached the target.
struct Direction {
  int promissor = 0, aspect = 0, significator = 0;
  double target = 0, arc = 0;
  bool converged = true;
};
// The directions of the last CollectDirections by list entry (entry 0 unused).
extern std::vector<Direction> directionsFound;
// Whether the refinement of the direction of list entry `entry` stopped short of its target.
bool DirectionUnconverged(int entry);

// The years of an arc (degrees, its size) under a key.
double DirectionYears(double arc, int key);

void ListPrimaryDirections();

}  // namespace tavix
