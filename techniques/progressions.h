// Command 19 "Progressed": the progressed lunations, secondary progressions direct and converse
// (one day after birth for each tropical year of life), the solar arcs derived from them, and
// tertiary progressions direct and converse (one day for each tropical month), each progressed
// body with its position, declination and the aspects that become exact near the target date.
#pragma once

#include <string>
#include <vector>

namespace tavix {

extern std::string progressionLabel;  // the running section's label

// The progressed instant (DayNumber) of kind k (1 secondary direct, -1 converse, 2 tertiary
// direct, -2 converse) for the target date, radix r and the time unit (days of real time per
// progressed day, already multiplied by the sidereal-time rate where the options ask for it).
double ProgressedDay(int k, double r, double target, double unit);

// The first aspect 1..L of the aspect table whose angle lies within the window of separation d
// (0..180 degrees; window 12 degrees for the Moon, 3 otherwise), 0 when none; its angle in
// `angle` (degrees).
int ProgressionAspect(int body, double d, int L, double& angle);

// One listed aspect line of a progressed body.
struct ProgressionAspectLine {
  int aspect = 0;       // 1..6
  int partner = 0;      // body
  bool progressedPartner = false;
  double delta = 0;     // progressed days to exactness (years or months of real time)
};
// The aspects of progressed body b (b > 0 against the radix, b < 0 to the progressed bodies
// after |b|) of section k, as the current positionTable holds the progressed chart.
std::vector<ProgressionAspectLine> ProgressionAspects(int b, int k, int L);

void PrintProgressionLine(int b, int k, int L, double target);
void RunProgressionSection(int k, double target, double& arc);
void ListProgressions();

}  // namespace tavix
