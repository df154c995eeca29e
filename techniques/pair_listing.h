// The aspectarian: every pair of shown bodies of the current chart with the phase of the faster
// body against the slower one, their true and zodiacal distances, the first aspect of the aspect
// table whose orb holds the zodiacal distance, and the parallel of declination within a degree.
#pragma once

namespace tavix {

// One pair, from positionTable (apparent longitude, right ascension and declination, degrees, true
// equinox of date) and the semi-major axes of elementsTable.
struct AspectPair {
  int first = 0, second = 0;
  // 1..8: the eighth of the synodic cycle of the faster body (the smaller semi-major axis) ahead
  // of the slower; for a second body from 97 on (points and angles) the first body's longitude
  // minus the second's.
  int phase = 0;
  // Great-circle distance and the distance in longitude (0..180), degrees.
  double trueDistance = 0, distance = 0;
  // The first aspect 1..28 with angle - orb < distance < angle + orb, 0 when none; its orb
  // |distance - angle| in degrees.
  int aspect = 0;
  double orb = 0;
  // The absolute declinations differ by less than a degree: the difference in minutes of arc.
  bool parallel = false;
  double parallelMinutes = 0;
};
AspectPair AspectOfPair(int first, int second);

// Menu command 17 "Aspectarian": the pairs two to a line and on list page 1.
void ListAspectarian();

}  // namespace tavix
