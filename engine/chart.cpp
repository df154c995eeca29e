#include "engine/chart.h"

#include <algorithm>
#include <cmath>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/constants.h"
#include "engine/coordinate_tables.h"
#include "engine/frames.h"
#include "engine/kepler.h"
#include "engine/lunar_theory.h"
#include "engine/planetary_series.h"
#include "engine/sidereal_time.h"
#include "engine/state.h"
#include "engine/time_scales.h"
#include "engine/body_count.h"
#include "engine/engine_client.h"
#include "engine/sphere.h"
#include "tables/tables.h"

namespace tavix {

namespace {


// Difference of two angles reduced to -180..180 degrees.
double SignedDifference(double a, double b) {
  double d = Norm360(a - b);
  return d > 180.0 ? d - 360.0 : d;
}

// RAMC of the Sun's rising (kind 6) or setting (kind 7) on the day of the instant.
double EventRamc(int kind, double sunLongitude) {
  double arcFromHorizon, currentSemiArc, diurnalSemiArc, hourAngle;
  bool belowHorizon;
  SemiArcs(sunLongitude, 0, arcFromHorizon, currentSemiArc, diurnalSemiArc, hourAngle,
           belowHorizon);
  return kind == 6 ? Norm360(ramc - hourAngle - diurnalSemiArc)
                   : Norm360(ramc - hourAngle + diurnalSemiArc);
}

void ApplySolarTimeKind() {
  const int kind = timeKind;
  if (kind == 5) {
    const double E = chartConstants(kEquationOfTime);
    utHours -= E;
    dayNumber -= E / 24.0;
    chartSite(kSiteClockCorrection) += E;
    ComputeSiderealTime(dayNumber);
  } else {
    // The event nearest the entered time: both shifts are reduced to -180..180 degrees. An arc
    // of sidereal time becomes solar hours at 15 degrees times the ratio of sidereal to solar
    // time, so that the moved instant has the event's RAMC.
    const double degreesPerHour = 15.0 * siderealRate;
    double R = EventRamc(kind, apparentSunLongitude);
    double dt = SignedDifference(R, ramc) / degreesPerHour / 24.0;
    R = EventRamc(kind, apparentSunLongitude + dt * sunLongitudeRate);
    dt = SignedDifference(R, ramc) / degreesPerHour;
    utHours += dt;
    dayNumber += dt / 24.0;
    chartSite(kSiteClockCorrection) -= dt;
    ramc = R;
    Vector3 observer;
    PolarToVector(ramc, chartSite(kSiteGeocentricLatitude),
                  chartSite(kSiteRadius) * 6378.137 / kAuKm, observer);
    for (int c = 1; c <= 3; ++c) chartSite(c) = observer(c);
  }
  SetUpInstant();
  ReportInstantShifted();
  timeKind = -timeKind;
}

// The state of an orbit held in an elements column, from the work cells referred to the
// ecliptic of date.
bool StateFromWorkCells(int column) {
  ReferElementsToEquinox(8);
  elementsTable(column, 1) = oscSemiMajorAxis;
  elementsTable(column, 2) = oscMeanLongitude;
  elementsTable(column, 3) = oscEccentricity;
  elementsTable(column, 4) = oscPerihelionLongitude;
  elementsTable(column, 5) = oscInclination;
  elementsTable(column, 6) = oscNode;
  return ElementsToState(column, workPosition, workVelocity);
}

bool FastModeState(int body) {
  MeanElementsToWorkCells(body);
  if (!StateFromWorkCells(body)) return false;
  if (body == 2)
    for (int c = 1; c <= 3; ++c) {
      workPosition(c) = -workPosition(c);
      workVelocity(c) = -workVelocity(c);
    }
  return true;
}

bool BuiltinElementsState(int body) {
  if (!ReadBuiltinElements(body - 92)) return false;
  oscSemiMajorAxis = elementsTable(kWorkBody, 1);
  const double M = Norm360(elementsTable(kWorkBody, 2)) * kDeg;
  oscEccentricity = elementsTable(kWorkBody, 3);
  const double w = elementsTable(kWorkBody, 4) * kDeg;
  oscInclination = elementsTable(kWorkBody, 5) * kDeg;
  oscNode = elementsTable(kWorkBody, 6) * kDeg;
  oscPerihelionLongitude = Norm2Pi(w + oscNode);
  oscMeanLongitude = Norm2Pi(M + oscPerihelionLongitude);
  return StateFromWorkCells(body);
}

bool UserOrbitState() {
  oscSemiMajorAxis = elementsTable(kWorkBody, 1);
  oscMeanLongitude = Norm2Pi(elementsTable(kWorkBody, 2));
  oscEccentricity = elementsTable(kWorkBody, 3);
  oscPerihelionLongitude = elementsTable(kWorkBody, 4);
  oscInclination = elementsTable(kWorkBody, 5);
  oscNode = elementsTable(kWorkBody, 6);
  return StateFromWorkCells(97);
}

// The heliocentric state of one body by its theory; FALSE when it has no position.
bool BodyState(int body, const InstantProfile& profile) {
  if (body == -97) return UserOrbitState();
  if (body >= 2 && body <= 9 && (fastModeFlag || profile.fastTheory)) return FastModeState(body);
  if (body >= 2 && body <= 5) {
    if (vsop2000Flag && vsop2000Loaded)
      EvaluateVsop2000(body, workPosition, workVelocity, profile.jets, profile.reuse);
    else
      EvaluateVsop87(body, workPosition, workVelocity, profile.jets, profile.reuse);
    return true;
  }
  if (body >= 6 && body <= 9) {
    if (dayNumber <= 1095538.5 && PlutonTableCovers(dayNumber + chartConstants(kDeltaT)))
      return ReadPlutonTable(body);
    if (vsop2000Flag && vsop2000Loaded)
      EvaluateVsop2000(body, workPosition, workVelocity, profile.jets, profile.reuse);
    else
      EvaluateVsop87(body, workPosition, workVelocity, profile.jets, profile.reuse);
    return true;
  }
  if (body == 10) return ReadPlutonTable(10);
  if (body >= kFirstMinorBody && body <= kLastMinorBody)
    return ReadLongFile(body, 1720107.5, 5, 3850);
  if (body >= kCeres && body <= kVesta) return BuiltinElementsState(body);
  return false;
}

}  // namespace

BodySet<106> unavailableBodies;
BodySet<106> computedBodies;
BodySet<106> radixComputedBodies;

namespace {

// The Moon brings the node and the apogee; the angles follow from the instant.
void MarkLunarAndAngles() {
  for (int b : {1, 98, 99, 100, 101, 102}) computedBodies.Set(b);
}

}  // namespace

std::string BodyRunsText(const BodySet<106>& bodies) {
  std::string text;
  for (int b = 1; b <= kLastBody; ++b) {
    if (!bodies.Test(b)) continue;
    int end = b;
    while (end < 106 && bodies.Test(end + 1)) ++end;
    if (!text.empty()) text += ", ";
    text += Trim(bodyNames(b));
    if (end - b >= 2)
      text += ".." + Trim(bodyNames(end));
    else if (end > b)
      text += ", " + Trim(bodyNames(end));
    b = end;
  }
  return text;
}

void ComputeChart(int first, int last, const InstantProfile& profile) {
  SetUpInstant(profile);
  if (profile.instant == InstantSetUp::kFull) {
    ComputeSiderealTime(dayNumber);
    ComputeObserverPosition();
  } else {
    LeaveUnfilled(ramc);
    LeaveUnfilled(chartConstants(kSiderealTimeAt0h));
  }
  if (timeKind >= kApparentSolarTime && timeKind <= kSunsetTime) ApplySolarTimeKind();
  unavailableBodies.ClearAll();
  if (first + last == 0) return;
  HoldDataChannel(5);
  positionTable.Fill(0);
  elementsTable.Fill(0);
  ClearDeferredElements();
  // The Sun first, counted as computed only when its data reach the instant.
  computedBodies.ClearAll();
  ComputeBodies(2, 2, profile);
  // The bodies the chart was asked for that its instant puts beyond their data.
  for (int b = std::max(first, 2); b <= std::min(last, 106); ++b)
    if ((b <= 3 || bodySelected.Test(b)) && b != kWorkBody &&
        !(b >= kNodeBody && b <= kMidheavenBody) && !BodyAvailable(b))
      unavailableBodies.Set(b);
  ChooseBodyCount(last);
  listCount = 0;
  if (chartKind != kSunSearchChart) {
    ComputeMoon(julianCenturies, true, profile);
    MarkLunarAndAngles();
  }
  ComputeBodies(first == 2 ? 3 : first, last, profile);
}

void ComputeBodies(int first, int last, const InstantProfile& profile) {
  if (first == 2 && last == 2) PrecessionBetweenEpochs(kJ2000, dayNumber);
  for (bodyIndex = first; bodyIndex <= last; ++bodyIndex) {
    const int body = bodyIndex;
    const bool computed = BodyAvailable(body) && BodyState(body, profile);
    if (body == -97) bodyIndex = kWorkBody;
    if (computed) {
      ReduceToGeocentric(bodyIndex, profile);
      computedBodies.Set(bodyIndex);
    } else if (body == bodyCount && chartKind >= kRadixChart && chartKind <= 7 && body != 2) {
      // The last body of a listed chart has no position: the listing still closes the chart.
      ReportChartListingDue();
    }
  }
}

void ComputeBody(int& body, const InstantProfile& profile) {
  if (menuCommand != kSortAllCommand && menuCommand != kEphemeridesCommand) {
    ComputeChart(0, 0, profile);
    ComputeBodies(2, 2, profile);
  }
  ComputeBodyAtInstant(body, profile);
}

void ComputeBodyAtInstant(int& body, const InstantProfile& profile) {
  if (body == 2) return;
  if (body == 1) {
    // The Moon alone: its node, apogee and the other lunar points and the angles are made only
    // for a caller that reads them (bodies 98..102).
    ComputeMoon(julianCenturies, false, profile);
  } else if (body >= kNodeBody && body <= kMidheavenBody) {
    ComputeMoon(julianCenturies, true, profile);
    RunComputeAngles();
    MarkLunarAndAngles();
  } else if (body >= 3 && body <= kVesta) {
    ComputeBodies(body, body, profile);
  } else if (body >= kFirstFurtherBody && body <= kLastBody) {
    if (BodyAvailable(body) && ReadAsteroidFile(body - 102, 6)) {
      ReduceToGeocentric(body, profile);
      computedBodies.Set(body);
    }
  } else if (body == kWorkBody) {
    if (inputSemiMajorAxis <= 0) {
      cancelFlag = true;
      lastAnswer = EngineNoticeAndKey("USER object not defined -- press any key");
      return;
    }
    const double a = inputSemiMajorAxis;
    const double n = kGauss / std::pow(a, 1.5);
    elementsTable(kWorkBody, 1) = a;
    elementsTable(kWorkBody, 2) =
        Norm2Pi((inputMeanAnomaly + inputPerihelionArgument + inputNode) * kDeg +
                (dayNumber - inputEpochJd + kJulianDayOffset) * n);
    elementsTable(kWorkBody, 3) = inputEccentricity;
    elementsTable(kWorkBody, 4) = Norm360(inputPerihelionArgument + inputNode) * kDeg;
    elementsTable(kWorkBody, 5) = inputInclination * kDeg;
    elementsTable(kWorkBody, 6) = inputNode * kDeg;
    ComputeBodies(-97, -97, profile);
  }
}

void OpenEphemerisChannels(bool open) {
  if (open) {
    OpenDataChannel(5);
    OpenDataChannel(6);
  } else {
    CloseDataChannel(5);
    CloseDataChannel(6);
  }
}

}  // namespace tavix
