// Shared set-up of the engine tests: the program's data loaded once, the options of a plain
// tropical chart, and an instant and place to compute.
#pragma once

#include <string>
#include <vector>

namespace engine_test {

// Julian Day of a day number and back.
inline double Jd(double dayNumber) { return dayNumber + 1721089.0; }
inline double DayNumberOfJd(double jd) { return jd - 1721089.0; }

// Loads the built-in tables and the theory files of the build folder once, then resets the
// engine's globals to the program's start values (SetEngineStartValues) and sets the options of a
// plain chart: apparent tropical positions, delta-T on, no radix, every body.
void ResetEngineState();
// dayNumber and the place (latitude north positive, longitude west positive, degrees), the
// instant set up and the sidereal time and observer computed.
void SetInstant(double dayNumber, double latitude = 0, double longitude = 0);
// The build folder with a trailing separator.
std::string ProgramDirectory();
// While it lives, the engine's client records the bodies reported reduced and the listings
// reported due, in order; it leaves the client empty again.
struct RecordingClient {
  RecordingClient();
  ~RecordingClient();
  std::vector<int> reduced;
  int listingsDue = 0;
};
// Day number of a Gregorian calendar date (the fraction of `day` is the time of day, UT).
double DayOf(int year, int month, double day);
// Signed difference a - b of two angles in degrees, -180..180.
double AngleDiff(double a, double b);

}  // namespace engine_test
