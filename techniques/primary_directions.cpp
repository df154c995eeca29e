#include "techniques/primary_directions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/borrowed_global.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/orbit_series.h"
#include "engine/solar_arc_keys.h"
#include "engine/sphere.h"
#include "engine/state.h"
#include "interaction/dialog_kit.h"
#include "interaction/end_of_output.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/page_header.h"
#include "output/state.h"
#include "output/writer.h"
#include "platform/platform.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/chart_listing.h"
#include "chart/mundane_positions.h"
#include "chart/state.h"

namespace tavix {

bool directionsListFull = false;
std::vector<Direction> directionsFound;

namespace {

// The Topocentric houses (house system code 8) take the directions in zodiaco.
constexpr int kTopocentricCommand = kHouseSystemCommandBase + 8;
// Convergence of a refined arc: the mundane position within this of its target, degrees.
constexpr double kArcTolerance = 0.0001;

const char* const kKeyTexts[] = {"", "1 degree = 1 year", "Naibod arc", "birth rate in R.A.", "solar arc IN R.A."};

// The points that take part: the ten planets, the node, the Ascendant and the Midheaven.
const int kOuterSet[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 98, 100, 102};
bool SpecialPoint(int b) { return b == kNodeBody || b == kAscendantBody || b == kMidheavenBody; }

struct Point {
  bool usable = false;
  double mundane = 0;
};

// The mundane position of each point at the chart's RAMC; a point the chart did not compute, or
// that never crosses the horizon, takes no part.
Point PointOf(int b) {
  Point p;
  if (!computedBodies.Test(b)) return p;
  p.mundane = MundanePosition(positionTable(b, kRightAscension), positionTable(b, kDeclination));
  p.usable = !circumpolarFlag && !mundaneUndefinedFlag;
  return p;
}

std::string DirectionText(int promissor, int aspect, int significator, double arc) {
  return Left(bodyNames(promissor), 4) + "  " + aspectCodes(aspect) + "  " + Left(bodyNames(significator), 4) + " " +
         (arc > 0 ? "  " : "c ");
}

struct Collector {
  double maxArc;
  void (*counter)(int) = nullptr;
  int count = 0;
  void Record(int promissor, int aspect, int significator, double target, double arc, bool converged) {
    if (!(std::fabs(arc) < maxArc)) return;
    if (count >= listKeys.upper) {
      directionsListFull = true;
      return;
    }
    ++count;
    listKeys(count) = static_cast<std::int32_t>(std::lround(std::fabs(arc) / 0.000001));
    listOrder(count) = count;
    listLines(count) = DirectionText(promissor, aspect, significator, arc);
    directionsFound.push_back({promissor, aspect, significator, target, arc, converged});
    if (counter && count % 50 == 0) counter(count);
  }
};

// Phase 2 of the refinement: the nearest change of sign of the difference around the arc
// reached (not its jump at 180 degrees), a degree at a time outwards, then halved down to it.
bool BracketArc(double& arc, double kept, double ra, double dec, double target) {
  return NearestPositionRoot(
      [&](double a) {
        ramc = Norm360(kept + a);
        return SignedAngle(MundanePosition(ra, dec) - target);
      },
      arc, kArcTolerance, arc);
}

}  // namespace

bool DirectionUnconverged(int entry) {
  return entry >= 1 && static_cast<std::size_t>(entry) < directionsFound.size() && !directionsFound[entry].converged;
}

bool RefineDirectionArc(double& arc, double start, double ra, double dec, double target, double second, bool zodiacal) {
  if (zodiacal) {
    arc = SignedAngle(start);
    return true;
  }
  // The sphere turns from the chart's RAMC, which is put back on every way out.
  const BorrowedGlobal turned(ramc);
  const double kept = turned.Kept();
  arc = SignedAngle(start);
  int overshoots = 0;
  double previous = 1e300;
  bool converged = false;
  // Phase 1: the arc moves by the difference of the positions, damped where it overshoots.
  for (int round = 0; round < 2000; ++round) {
    ramc = Norm360(kept + arc);
    const double p = MundanePosition(ra, dec);
    double d = SignedAngle(p - target);
    if (std::fabs(d) < kArcTolerance) {
      converged = true;
      break;
    }
    if (std::fabs(d) > previous) {
      ++overshoots;
      if (houseMenuCommand == kPlacidusCommand && overshoots >= 2) d *= 0.5;
      const double q = SignedAngle(p - second);
      if (q != 0) d *= std::fabs(arc / q);
      if (std::fabs(std::fabs(d) - previous) < kArcTolerance || overshoots > 1000) break;
    }
    previous = std::fabs(d);
    // The arc stays within a turn: where the positions run the other way (the Horizontal houses
    // south of the equator) the steps lead away from the target, and an arc that ran away would
    // leave the search of phase 2 no precision to find it by.
    arc = SignedAngle(arc + d);
  }
  if (!converged) converged = BracketArc(arc, kept, ra, dec, target);
  arc = SignedAngle(arc);
  return converged;
}

double SignificatorPole(int a, int b, double angle) {
  double raA = positionTable(a, kRightAscension), decA = positionTable(a, kDeclination);
  const double raB = positionTable(b, kRightAscension), decB = positionTable(b, kDeclination);
  double fromHorizon, semiArc, diurnal, h;
  bool below;
  SemiArcs(raB, decB, fromHorizon, semiArc, diurnal, h, below);
  // A point that never rises or sets lies on no pole: no oblique ascension under it.
  if (circumpolarFlag) return std::numeric_limits<double>::quiet_NaN();
  double s = 1;
  if (h > 180) {
    h = 360 - h;
    s = -1;
  }
  if (h > diurnal) h = 180 - h;
  const double f = chartSite(kSiteSinLatitude) / chartSite(kSiteCosLatitude) * s * h / semiArc;
  if (a != b || angle != 0) {
    const double longitude = positionTable(a, kApparentLongitude) + angle;
    decA = EclipticDeclination(longitude, 1);
    raA = ReduceLongitude(2, Norm360(longitude), -1);
  }
  // Above the polar circle a degree of the ecliptic may never cross the circle of that pole.
  const double x = std::tan(decA * kDeg) * f;
  if (std::fabs(x) > 1) return std::numeric_limits<double>::quiet_NaN();
  return raA + std::asin(x) / kDeg;
}

int CollectDirections(int n, int limit, double maxArc, void (*counter)(int)) {
  Collector c{maxArc, counter};
  directionsListFull = false;
  directionsFound.assign(1, Direction{});
  const bool zodiacal = houseMenuCommand == kTopocentricCommand;
  const BorrowedGlobal keptRamc(ramc);
  Array1<Point, 106> points;
  for (int b = 1; b <= kMidheavenBody; ++b)
    if (b <= n || SpecialPoint(b)) points(b) = PointOf(b);
  double arc;
  // First half: point i directed to the aspect points of j.
  for (int i : kOuterSet) {
    if (!points(i).usable) continue;
    const double mi = points(i).mundane;
    const double ra = positionTable(i, kRightAscension), dec = positionTable(i, kDeclination);
    std::vector<int> partners;
    for (int j = i; j <= n; ++j) partners.push_back(j);
    for (int j : {98, 100, 102}) partners.push_back(j);
    for (int j : partners) {
      if (!points(j).usable) continue;
      const double mj = points(j).mundane;
      for (int k = 1; k <= limit; ++k) {
        if (i == j && k <= 2) continue;
        const double A = aspectTable(k, 1) / 100.0;
        const double oi = zodiacal ? SignificatorPole(i, i, 0) : 0;
        double start = zodiacal ? oi - SignificatorPole(j, i, A) : mi - (mj + A);
        bool ok = RefineDirectionArc(arc, start, ra, dec, mj + A, mi, zodiacal);
        c.Record(i, k, j, zodiacal ? 0 : mj + A, arc, ok);
        if (k > 2) {
          start = zodiacal ? oi - SignificatorPole(j, i, -A) : (mi + A) - mj;
          ok = RefineDirectionArc(arc, start, ra, dec, mj - A, mi, zodiacal);
          c.Record(i, k, j, zodiacal ? 0 : mj - A, arc, ok);
        }
      }
    }
  }
  // Second half: point j directed to the aspect points of i. The node and the angles among
  // themselves were directed both ways in the first half.
  for (int i : kOuterSet) {
    if (!points(i).usable) continue;
    const double mi = points(i).mundane;
    std::vector<int> partners = {102, 100, 98};
    for (int j = n; j >= i + 1; --j) partners.push_back(j);
    for (int j : partners) {
      if (j == i || (SpecialPoint(i) && SpecialPoint(j)) || !points(j).usable) continue;
      const double mj = points(j).mundane;
      const double ra = positionTable(j, kRightAscension), dec = positionTable(j, kDeclination);
      const double oj = zodiacal ? SignificatorPole(j, j, 0) : 0;
      for (int k = 1; k <= limit; ++k) {
        const double A = aspectTable(k, 1) / 100.0;
        double start = zodiacal ? oj - SignificatorPole(i, j, -A) : mj - (mi - A);
        bool ok = RefineDirectionArc(arc, start, ra, dec, mi - A, mj, zodiacal);
        c.Record(j, k, i, zodiacal ? 0 : mi - A, arc, ok);
        if (k > 2) {
          start = zodiacal ? oj - SignificatorPole(i, j, A) : mj - (mi + A);
          ok = RefineDirectionArc(arc, start, ra, dec, mi + A, mj, zodiacal);
          c.Record(j, k, i, zodiacal ? 0 : mi + A, arc, ok);
        }
      }
    }
  }
  listCount = c.count;
  return c.count;
}

void ComputeDirectionsTable(int& count, int n, double maxArc) {
  count = 0;
  listCount = 0;
  int limit = 1;
  if (n != 45) {
    limit = ChooseLimitingAspect("PRIMARY|DIRECTIONS");
    if (limit == 7 || limit == 0) return;
  }
  // The running count in the window while the directions are found.
  const auto counter = [](int k) { platform::DrawText(4 * charWidth, 4 * lineHeight, std::to_string(k) + "   "); };
  count = CollectDirections(n, limit, maxArc, counter);
  counter(count);
}

double DirectionYears(double arc, int key) {
  switch (key) {
    case kNaibod: return arc / sunMeanMotion;
    case kBirthRateInRa: return arc / positionTable(kSun, kRightAscensionRate);
    case kSolarArcInRa: return RightAscensionArcToDays(arc);
    default: return arc;
  }
}

void ListPrimaryDirections() {
  ComputeAngles();
  if (CheckMundaneHouseSystem()) return;
  inZodiacoFlag = houseMenuCommand == kTopocentricCommand;
  const int key = platform::MessageBox("||KEY|TO|CONVERT|ARC|INTO|TIME?",
                                       "1 degree = 1 year|Naibod arc|birth rate in R.A.|solar arc IN R.A.|cancel", 1);
  lastAnswer = key;
  if (key < 1 || key > 4) {
    inZodiacoFlag = false;
    return;
  }
  const int n = std::max<int>(bodyCount, 10);
  int count = 0;
  ComputeDirectionsTable(count, n, 100);
  PrintPageHeader("  PrimaryD");
  if (count > 0) {
    SortResultList();
    textBoxModeFlag = true;
    controls.tb.SetVisible(true);
    controls.tb.SetText("");
    controls.pb.SetMinimum(1);
    controls.pb.SetMaximum(count);
    controls.pb.SetVisible(true);
  }
  // The bodies beyond their data, and the Sun where the key's dates go past its data.
  BodySet<106> undated = unavailableBodies;
  bool anyUnconverged = false;
  for (int e = 1; e <= count; ++e) anyUnconverged = anyUnconverged || DirectionUnconverged(e);
  for (int r = 1; r <= count; ++r) {
    controls.pb.SetValue(r);
    const double a = std::abs(listKeys(r)) * 0.000001;
    const int entry = listOrder(r);
    std::string side;
    switch (r) {
      case 1: side = UCase(Trim(houseSystemNames(houseMenuCommand - 67))); break;
      case 2: side = "HOUSE SYSTEM"; break;
      case 3: side = std::to_string(count) + " DIRECTIONS"; break;
      case 4: side = kKeyTexts[key]; break;
      case 5: side = inZodiacoFlag ? "IN ZODIACO" : ""; break;
      default: break;
    }
    std::string t;
    FormatFixed(a, 3, 7, 0, t);
    PrintAt(listLines(entry) + "    " + t, 4);
    // An arc whose refinement stopped short of its target.
    if (DirectionUnconverged(entry)) PrintAt("*", 37);
    std::uint8_t day, month;
    std::int32_t year;
    const double directed = radixDayNumber + DirectionYears(a, key) * 365.25;
    // A key that takes the Sun beyond its data dates nothing.
    if (std::isfinite(directed)) {
      DayNumberToDate(directed, day, month, year);
      const std::string monthName = month >= 1 && month <= 12 ? monthNames(month) : std::string();
      PrintAt(Left(monthName, 3) + " " + IntText(day, 2) + " " + std::to_string(year) +
                  CalendarMark(directed),
              40);
    } else {
      undated.Set(2);
    }
    if (r == 6 && anyUnconverged) side = "* NOT CONVERGED";
    if (!side.empty()) PrintAt(side, 57);
    controls.tb.AppendText(Left(lineBuffer, 78) + "\r\n");
    NewLines(1);
  }
  if (directionsListFull) {
    PrintAt("THE LIST IS FULL: ONLY " + std::to_string(count) + " DIRECTIONS ARE LISTED", 4);
    controls.tb.AppendText(Left(lineBuffer, 78) + "\r\n");
    NewLines(1);
  }
  const std::string note = OutOfRangeText(undated);
  if (!note.empty() && count > 0) {
    PrintAt(note, 0);
    controls.tb.AppendText(Left(lineBuffer, 78) + "\r\n");
    NewLines(1);
  }
  controls.pb.SetVisible(false);
  controls.pb.SetMinimum(0);
  EndListing();
  controls.tb.SetVisible(false);
  textBoxModeFlag = false;
  inZodiacoFlag = false;
}

}  // namespace tavix
