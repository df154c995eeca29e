// The records of the two lists of minor-body orbits, "named.dat" (comma-separated items) and
// "distant.dat" (fixed columns), read as values. The elements are osculating elements referred to
// the ecliptic and equinox J2000, angles in degrees, the semi-major axis in AU. A reader says
// whether the line holds an elliptic orbit; a line that does not (short, blank, damaged) is left
// for the caller to skip and count.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// One record of "named.dat": catalogue number, name, epoch (Julian Day), mean anomaly M, argument
// of perihelion, ascending node, inclination, eccentricity and semi-major axis, in this order.
struct NamedDatRecord {
  std::string number;
  std::string name;
  double epochJd = 0;
  double meanAnomaly = 0;
  double perihelionArgument = 0;
  double node = 0;
  double inclination = 0;
  double eccentricity = 0;
  double semiMajorAxis = 0;
  // The nine items as the line holds them (empty beyond the line's items).
  std::vector<std::string> fields = std::vector<std::string>(9);
};

// The items of a line as a sequential comma-separated read takes them: leading blanks skipped, a
// text in double quotes up to its closing quote, any other item up to the next comma with its
// trailing blanks dropped.
std::vector<std::string> CommaSeparatedItems(std::string_view line);

// True when an orbit is elliptic and its elements are finite numbers: a > 0, 0 <= e < 1.
bool EllipticOrbit(double semiMajorAxis, double eccentricity);

// True when the elements (degrees, AU) describe an orbit about the Sun: elliptic, its perihelion
// outside the Sun, its semi-major axis within a parsec, the inclination 0..180 and the other
// angles within a circle either way.
bool OrbitInRange(double semiMajorAxis, double eccentricity, double inclination, double node,
                  double perihelionArgument, double meanAnomaly);

// How many records a line refused by its reader stands for: a line that holds a hole of zero
// bytes covers the records the hole wrote over (its length over the length of a record and its
// line end, `recordBytes`); any other line, one.
int RecordsHeld(std::string_view line, double recordBytes);

// Reads one line of "named.dat" into `record` (the items it holds, the rest 0 or empty); true when
// it holds nine items whose numbers are finite, no zero byte, and an orbit in range.
bool ReadNamedRecord(std::string_view line, NamedDatRecord& record);

// One line of "distant.dat" by its columns (counted from 1): number 1-6, name 8-17, H 43-49, the
// epoch's year, month and day 107-110, 111-112, 113-114, M 116-125, argument of perihelion
// 127-136, node 138-147, inclination 148-157, eccentricity 159-168, semi-major axis 169-181, and
// the three uncertainty figures 192-198 (arcseconds), 201-207 (arcseconds per day) and 235-241
// (arcseconds). Columns beyond the line are empty and read as 0.
struct DistantDatRecord {
  std::string number;
  std::string name;
  double absoluteMagnitude = 0;
  int epochYear = 0;
  int epochMonth = 0;
  int epochDay = 0;
  double meanAnomaly = 0;
  double perihelionArgument = 0;
  double node = 0;
  double inclination = 0;
  double eccentricity = 0;
  double semiMajorAxis = 0;
  double uncertainty[3] = {0, 0, 0};
  // Whether the line holds anything in the columns of each uncertainty figure.
  bool hasUncertainty[3] = {false, false, false};
};

// Reads one line of "distant.dat"; true when every number field is empty or one number, the line
// holds no zero byte, its orbit is in range, H lies within -10..100, the uncertainty figures
// within 0..1296000 (a circle in arcseconds) and its epoch is a calendar date of the years
// 1..9999.
bool ReadDistantLine(std::string_view line, DistantDatRecord& record);

// The orbit class of a distant object of semi-major axis a (AU) and eccentricity e, the first
// test that holds, with q = a (1 - e): "damocloid" for q < 5.2, "centaur" for a < 30.11,
// "scattered" for a >= 50, "pluto steed" for a < 39.54 and q < 24.665, "plutino" for
// 39.04 <= a <= 40.04, otherwise "cubewano".
std::string DistantOrbitClass(double a, double e);

// A text made fit for one field of a list-page row, whose fields are joined by ";": every ";"
// inside it becomes ",".
std::string ListField(std::string_view text);

}  // namespace tavix
