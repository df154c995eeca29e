#include "engine/solar_arc_keys.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/angles.h"
#include "engine/borrowed_global.h"
#include "engine/chart.h"
#include "engine/engine_client.h"
#include "engine/orbit_series.h"
#include "engine/state.h"

namespace tavix {

namespace {

// The trace's step and reach in days: a solar arc of a whole turn lies within it. Cubic
// interpolation between steps of 2 days keeps the Sun's path within 0.01" (its shortest
// wave, the Moon's pull of 6" over 29.5 days, bends it by (2 pi 2 / 29.5)^4 / 24 of that).
constexpr double kStep = 2.0;
constexpr int kSteps = 200;

struct SunTrace {
  bool made = false;
  // What it was traced for.
  double radixDay = 0;
  std::uint64_t radixLongitude = 0, radixRightAscension = 0;
  bool deltaT = false, geometric = false, vsop2000 = false;
  // Node k at radix + (k - kSteps) * kStep; the nodes first..last hold the Sun (its data reach
  // them), longitude and right ascension continued across 360 from node kSteps.
  int first = kSteps, last = kSteps;
  std::vector<double> longitude, rightAscension;
};
SunTrace trace;

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// The value at t days of a traced quantity, cubic through the four nodes around t.
double Interpolate(const std::vector<double>& y, double t) {
  const double s = t / kStep + kSteps;
  int k = static_cast<int>(std::floor(s)) - 1;
  if (k < trace.first) k = trace.first;
  if (k + 3 > trace.last) k = trace.last - 3;
  const double u = s - k;
  double sum = 0;
  for (int i = 0; i < 4; ++i) {
    double w = 1;
    for (int j = 0; j < 4; ++j)
      if (j != i) w *= (u - j) / (i - j);
    sum += w * y[k + i];
  }
  return sum;
}

// The days at which a traced quantity, which only grows, reaches the value target (continued
// like the trace). Within the trace: the nodes around it, then halving between them. Past the
// trace's reach (more than a turn) at the mean rate over the trace; past the Sun's data none
// (NaN).
double DaysToReach(const std::vector<double>& y, double target) {
  const auto day = [](int k) { return (k - kSteps) * kStep; };
  const double meanRate = (y[trace.last] - y[trace.first]) / (day(trace.last) - day(trace.first));
  if (target > y[trace.last])
    return trace.last == 2 * kSteps ? day(trace.last) + (target - y[trace.last]) / meanRate : NAN;
  if (target < y[trace.first])
    return trace.first == 0 ? day(trace.first) + (target - y[trace.first]) / meanRate : NAN;
  int lo = trace.first, hi = trace.last;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    (y[mid] <= target ? lo : hi) = mid;
  }
  double a = day(lo), b = day(hi);
  for (int i = 0; i < 60 && b - a > 1e-12; ++i) {
    const double m = (a + b) / 2;
    (Interpolate(y, m) <= target ? a : b) = m;
  }
  return (a + b) / 2;
}

// The Sun at t days from the radix: false beyond its data.
bool SunAt(double t, double& longitude, double& rightAscension) {
  dayNumber = radixDayNumber + t;
  ComputeChart(2, 2);
  if (!computedBodies.Test(2)) return false;
  longitude = positionTable(kSun, kApparentLongitude);
  rightAscension = positionTable(kSun, kRightAscension);
  return true;
}

void TraceNodes() {
  // The geocentric true Sun at universal-time instants, the Moon left out (chart kind 8).
  BorrowedGlobal keptKind(chartKind, 8);
  BorrowedGlobal keptTime(timeKind, 1);
  BorrowedGlobal keptTopocentric(topocentricFlag, false);
  BorrowedGlobal keptFast(fastModeFlag, false);
  trace.longitude.assign(2 * kSteps + 1, 0);
  trace.rightAscension.assign(2 * kSteps + 1, 0);
  trace.first = trace.last = kSteps;
  double l, a;
  if (!SunAt(0, l, a)) {
    trace.last = kSteps - 1;
    return;
  }
  trace.longitude[kSteps] = l;
  trace.rightAscension[kSteps] = a;
  for (int direction : {1, -1}) {
    for (int k = kSteps + direction; k >= 0 && k <= 2 * kSteps; k += direction) {
      if (!SunAt((k - kSteps) * kStep, l, a)) break;
      const double pl = trace.longitude[k - direction], pa = trace.rightAscension[k - direction];
      trace.longitude[k] = pl + SignedAngle(l, pl);
      trace.rightAscension[k] = pa + SignedAngle(a, pa);
      (direction > 0 ? trace.last : trace.first) = k;
    }
  }
}

double Days(const std::vector<double>& y, double arc) {
  if (arc == 0) return 0;
  if (!RadixSunTraced()) TraceRadixSun();
  // A radix whose Sun has no data (or too few days of it) has no key.
  if (trace.last - trace.first < 3) return NAN;
  return ApplySiderealRate(DaysToReach(y, y[kSteps] + arc));
}

}  // namespace

bool RadixSunTraced() {
  return trace.made && trace.radixDay == radixDayNumber &&
         trace.radixLongitude == Bits(radixTable(kSun, kApparentLongitude)) &&
         trace.radixRightAscension == Bits(radixTable(kSun, kRightAscension)) &&
         trace.deltaT == deltaTFlag && trace.geometric == geometricFlag &&
         trace.vsop2000 == vsop2000Flag;
}

void TraceRadixSun() {
  // What the chart's computation chose and found, and its instant, as they were.
  BorrowedGlobal keptCount(bodyCount);
  BorrowedGlobal keptLimit(listBodyLimit);
  BorrowedGlobal keptComputed(computedBodies);
  BorrowedGlobal keptUnavailable(unavailableBodies);
  BorrowedGlobal keptDay(dayNumber);
  BorrowedGlobal keptRamc(ramc);
  BorrowedGlobal keptDateDay(dateDay);
  BorrowedGlobal keptMonth(dateMonth);
  BorrowedGlobal keptYear(dateYear);
  BorrowedGlobal keptHours(utHours);
  // The tables of the chart, which need not be the plain chart of its instant (a derived chart).
  BorrowedGlobal keptPositions(positionTable);
  BorrowedGlobal keptTexts(positionTextTable);
  BorrowedGlobal keptZodiacTexts(bodyZodiacTexts);
  BorrowedGlobal keptMotions(motionCodeTable);
  BorrowedGlobal keptHelio(helioPositionTable);
  BorrowedGlobal keptHelioVectors(helioVectorTable);
  BorrowedGlobal keptHelioVelocities(helioVelocityTable);
  BorrowedGlobal keptElements(elementsTable);
  BorrowedGlobal keptPhysical(physicalTable);
  BorrowedGlobal keptConstants(chartConstants);
  BorrowedGlobal keptLunarPoints(lunarPoints);
  TraceNodes();
  trace.made = true;
  trace.radixDay = radixDayNumber;
  trace.radixLongitude = Bits(radixTable(kSun, kApparentLongitude));
  trace.radixRightAscension = Bits(radixTable(kSun, kRightAscension));
  trace.deltaT = deltaTFlag;
  trace.geometric = geometricFlag;
  trace.vsop2000 = vsop2000Flag;
  // The instant found is computed again, listing nothing, for what the engine keeps of an instant
  // beyond these tables (matrices, series, deferred elements); then the tables and the angles are
  // put back as they were.
  {
    BorrowedGlobal keptKind(chartKind, 0);
    // A solar time kind was applied to the instant already.
    BorrowedGlobal keptTime(
        timeKind, timeKind >= kApparentSolarTime && timeKind <= kSunsetTime ? -timeKind : timeKind);
    dayNumber = keptDay.Kept();
    ComputeChart(2, bodyCount);
  }
  positionTable = keptPositions.Kept();
  chartConstants = keptConstants.Kept();
  ramc = keptRamc.Kept();
  RunComputeAngles();
}

double SolarArcToDays(double arc) { return Days(trace.longitude, arc); }

double RightAscensionArcToDays(double arc) { return Days(trace.rightAscension, arc); }

}  // namespace tavix
