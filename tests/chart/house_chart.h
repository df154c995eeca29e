// A chart for the house tests: obliquity, latitude and RAMC set as the engine sets them, and the
// Swiss Ephemeris houses of the same sphere.
#pragma once

#include <array>

namespace tavix::test {

// True obliquity of date early in 2024, degrees.
inline constexpr double kObliquity = 23.4376;

// House menu commands.
enum HouseCommand : int {
  kPlacidus = 68,
  kCampanus,
  kRegiomontanus,
  kAlchabitius,
  kSvarogich,
  kApc,
  kKoch,
  kTopocentric,
  kPorphyry,
  kMorin,
  kMeridian,
  kHorizontal,
  kEqualHouse,
  kZodiacal,
  kGeodetic
};

// Sets the obliquity, the latitude (degrees, north positive), the geographic longitude (degrees,
// west positive) and the RAMC, with the Moon and the Sun for the Part of Fortune.
void SetChart(double latitude, double ramcDegrees, double westLongitude = -13.4,
              double obliquity = kObliquity);
// ComputeAngles and ComputeHouseCusps for a house menu command, outside any command.
void ComputeHouses(int command);

// The cuspTable slot of house h (1 = house I).
constexpr int SlotOfHouse(int h) { return (h + 2) % 12 + 1; }

struct SweHouses {
  std::array<double, 13> cusps{};  // 1..12
  std::array<double, 10> ascmc{};  // 0 Ascendant, 1 Midheaven, 3 Vertex, 4 East Point
};
SweHouses SweHousesArmc(double ramcDegrees, double latitude, char system, double obliquity = kObliquity);

// The shorter arc between two longitudes, 0..180, computed here without the program's helpers.
double Separation(double a, double b);
// a - b reduced into -180..180, and into -90..90 for great circles (a point and its opposite).
double SignedArc(double a, double b);
double SignedHalfArc(double a, double b);

// The sphere of the chart, evaluated here by vectors, independently of the program's formulas.
struct Equatorial {
  double ra;   // degrees 0..360
  double dec;  // degrees
};
Equatorial EquatorialOfLongitude(double longitude, double obliquity = kObliquity);
// Ecliptic longitude of a point of the equator carried along its circle of longitude.
double LongitudeOfEquatorPoint(double ra, double obliquity = kObliquity);
// Unit vector in the horizon of a place of the given latitude at the given RAMC.
struct Horizon {
  double south;
  double east;
  double up;
};
Horizon HorizonOf(Equatorial p, double latitude, double ramcDegrees);
// The latitude of the Svarogich houses: the geographic latitude corrected for the deflection of
// the plumb line, degrees.
double SvarogichLatitude(double latitude);
// Ascensional difference of a declination at a latitude, degrees.
double AscensionalDifference(double dec, double latitude);

}  // namespace tavix::test
