/*
 * Scores the chart's bodies by adding points for each criterion met, and keeps a label beside most
 * of them so that the list can show the reasons. Weights and labels build up in bodyWeights and
 * listLines across the scorers, so both are cleared once, before the first of them. The rulership
 * passes come first and fill the summary page; WeightCriteria then records houses and the planets
 * in them, which ChartShapeScores needs. At the end the weights go through the shared result list,
 * which is read backwards to put the heaviest first. Work columns in the rulership and sign tables
 * carry values between steps, so the order of calls matters.
 */
#include "techniques/planetary_weighting.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/chart.h"
#include "engine/state.h"
#include "interaction/end_of_output.h"
#include "output/main_window.h"
#include "output/page_header.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/chart_listing.h"
#include "chart/houses.h"
#include "chart/state.h"

namespace tavix {

namespace {

// Columns of rulershipTable used as work space: planets per sign, the set of planets per house.
constexpr int kSignCount = 9;
// RulershipScores reads the rulers from columns 1 to 8, four for each system, so the work columns
// start after them.
constexpr int kHousePlanets = 10;
// The reason text is broken when it reaches this length.
constexpr std::size_t kReasonRoom = 60;
// Arcs of the shape scores in units of 1/10000 degree.
constexpr std::int64_t kUnits = 10000;

const std::string kDegreeMark = Chr(248);

bool PlanetComputed(int b) { return b >= 1 && b <= 10 && computedBodies.Test(b); }

std::string Name(int b) { return Trim(bodyNames(b)); }
std::string Short(int b) { return Left(Name(b), 3); }

// With an offset of 0, longitude 95 gives 95 / 30 = 3 after truncation, and so sign 4. The
// remainder by 12 keeps the result within 1..12 should the reduced longitude come out as a full
// 360.
int ZodiacSignOf(double longitude) {
  return static_cast<int>(std::trunc(Norm360(longitude + chartConstants(kDisplayOffset)) / 30)) %
             12 +
         1;
}

// Points and label are added together, so the text explains the weight. The body need not be the
// one the caller's loop is at: the Sun and the Moon collect points this way from other bodies.
void AddWeightPoints(int body, bool condition, int points, const std::string& label) {
  if (!condition) return;
  bodyWeights(body) += points;
  listLines(body) += " " + label;
}

// The shortest arc between two longitudes multiplied by n, 0..180.
double Arc(double a, double b, int n = 1) { return ArcDistance(Norm360(a * n), Norm360(b * n)); }

// The planets 1..10 of a house's set.
int PlanetsIn(std::uint32_t set) { return std::popcount(set); }

}  // namespace

// Overwrites the shared signNumber on each call, so a caller that wants the sign must read it
// before asking about another body.
int SignRuler(int body, int system) {
  signNumber = ZodiacSignOf(positionTable(body, kApparentLongitude));
  return rulershipTable(signNumber, system == 0 ? 1 : 5);
}

void ClearWeights() {
  for (int b = 1; b <= bodyCount; ++b) {
    listLines(b).clear();
    bodyWeights(b) = 0;
  }
  // WeightCriteria only sets bits in these house sets, so planets of an earlier chart would remain
  // in them without this.
  for (int h = 1; h <= 12; ++h) rulershipTable(h, kHousePlanets) = 0;
}

void RulershipScores(int system) {
  const bool modern = system == 1;
  // Both counters are rebuilt in each pass; otherwise the modern pass would add to the counts of
  // the traditional one.
  for (int s = 1; s <= 12; ++s) {
    rulershipTable(s, kSignCount) = 0;
    bodySignTable(s, 2) = 0;
  }
  for (int b = 1; b <= 10; ++b) {
    if (!PlanetComputed(b)) continue;
    const int sign = ZodiacSignOf(positionTable(b, kApparentLongitude));
    for (int k = 1; k <= 4; ++k) {
      if (rulershipTable(sign, system * 4 + k) != b) continue;
      dignityWords(k, 2) += Name(b) + " ";
      // The first column scores in both passes, so a planet that rules its sign under both systems
      // gets 200 in all. The third scores only in the modern pass.
      AddWeightPoints(b, k == 1 || (k == 3 && modern), 100, Left(dignityWords(k, 1), 3));
    }
  }
  for (int b = 1; b <= 10; ++b)
    for (int q = b + 1; q <= 10; ++q) {
      if (!PlanetComputed(b) || !PlanetComputed(q)) continue;
      // A mutual reception: each of the two planets rules the sign the other is in. As q starts
      // above b, a pair is found once.
      if (SignRuler(q, system) != b || SignRuler(b, system) != q) continue;
      dignityWords(5, 2) += Short(b) + "-" + Short(q) + " ";
      AddWeightPoints(b, modern, 60, "Mu" + Short(q));
      AddWeightPoints(q, modern, 60, "Mu" + Short(b));
    }
  for (int b = 1; b <= 10; ++b)
    if (PlanetComputed(b))
      rulershipTable(ZodiacSignOf(positionTable(b, kApparentLongitude)), kSignCount) += 1;
  for (int b = 1; b <= 10; ++b) {
    if (!PlanetComputed(b) || SignRuler(b, system) != b) continue;
    // signNumber is still the sign of b, left by the SignRuler call just above. The planet must be
    // in its own sign and alone there, so the count per sign has to be complete by now.
    if (rulershipTable(signNumber, kSignCount) != 1) continue;
    dignityWords(7, 2) += Name(b) + " ";
    AddWeightPoints(b, modern, 100, "singletone");
  }
  // Each planet's chain of dispositors ends at a planet that rules its own sign; a chain through
  // a ruler the chart did not compute ends nowhere.
  for (int b0 = 1; b0 <= 10; ++b0) {
    if (!PlanetComputed(b0)) continue;
    int i = b0;
    // Rulers can form a ring, as in a mutual reception, which never reaches a planet in its own
    // sign. Ten planets need at most ten steps, so the limit ends such a ring without a count.
    for (int step = 0; step < 11; ++step) {
      const int r = SignRuler(i, system);
      if (r == i) {
        bodySignTable(i, 2) += 1;
        break;
      }
      // This also stops at a ruler of 0, which stands for none.
      if (!PlanetComputed(r)) break;
      i = r;
    }
  }
  for (int b = 1; b <= 10; ++b) {
    // The count includes the planet's own chain. Each chain is taken as a tenth of the ten
    // planets: 7 chains print as 70% and score 140, while 3 or fewer score nothing.
    const int chains = bodySignTable(b, 2);
    if (!PlanetComputed(b) || chains <= 3) continue;
    const int p = 10 * chains;
    dignityWords(6, 2) += Name(b) + " (" + std::to_string(p) + "%)  ";
    AddWeightPoints(b, true, 2 * p, "disp");
  }
}

void WeightCriteria() {
  const double asc = positionTable(kAscendantBody, kApparentLongitude),
               mc = positionTable(kMidheavenBody, kApparentLongitude);
  const double sun = apparentSunLongitude, moon = positionTable(kMoon, kApparentLongitude);
  const double sunDec = std::fabs(positionTable(kSun, kDeclination)),
               moonDec = std::fabs(positionTable(kMoon, kDeclination));
  const int ascSign = ZodiacSignOf(asc), mcSign = ZodiacSignOf(mc);
  // These rulers follow the modern system only, whatever the summary page showed.
  const int ascRuler = SignRuler(100, 1), sunRuler = SignRuler(2, 1), moonRuler = SignRuler(1, 1);
  for (int b = 1; b <= bodyCount; ++b) {
    if (!computedBodies.Test(b)) continue;
    const double L = positionTable(b, kApparentLongitude);
    const int house = HouseOfLongitude(L);
    // Replaces the chain counts that RulershipScores kept in this column, so the rulership passes
    // must be finished before this runs.
    bodySignTable(b, 2) = house;
    // The house sets hold the ten planets, one bit each.
    if (b <= 10) rulershipTable(house, kHousePlanets) |= 1 << (b - 1);
    // A base weight without a label: the rounded distance percentage plus a point for each half
    // degree of declination, so 23.4 degrees north or south adds 47.
    bodyWeights(b) +=
        static_cast<std::int32_t>(std::lround(std::fabs(positionTable(b, kDistancePercent))) +
                                  std::lround(std::fabs(positionTable(b, kDeclination)) / 0.5));
    const double dec = std::fabs(positionTable(b, kDeclination));
    const int sign = ZodiacSignOf(L);
    AddWeightPoints(b, motionCodeTable(b) == 2 || motionCodeTable(b) == 4, 100, "stat");
    // The criteria overlap on purpose of the sum: house 1 scores 60 here and 60 again on the next
    // line, while houses 4 and 7 score only this once.
    AddWeightPoints(b, house == 1 || house == 4 || house == 7 || house == 10, 60, "ang");
    AddWeightPoints(b, house == 1, 60, "1st");
    AddWeightPoints(b, house == 10, 60, "10th");
    AddWeightPoints(b, ascRuler == b, 90, "rulAsc");
    AddWeightPoints(b, Arc(L, asc) < 15, 90, "15" + kDegreeMark + "Asc");
    AddWeightPoints(b, Arc(L, asc) < 5, 60, "5" + kDegreeMark + "Asc");
    AddWeightPoints(b, sign == ascSign, 50, "sgAsc");
    // More than 175 degrees from the Ascendant means within 5 degrees of the opposite point, the
    // Descendant; the IC is found from the Midheaven in the same way.
    AddWeightPoints(b, Arc(L, asc) > 175, 90, "5" + kDegreeMark + "Des");
    AddWeightPoints(b, Arc(L, mc) < 24, 90, "24" + kDegreeMark + "MC");
    AddWeightPoints(b, Arc(L, mc) < 5, 60, "5" + kDegreeMark + "MC");
    AddWeightPoints(b, sign == mcSign, 50, "sgMC");
    AddWeightPoints(b, Arc(L, mc) > 175, 90, "5" + kDegreeMark + "IC");
    if (b != 2) {
      AddWeightPoints(b, sunRuler == b, 50, "rulS");
      // Multiplying by 4 brings 0, 90 and 180 degrees together at 0, so one test covers all three
      // with an orb of 32 / 4 = 8 degrees. A distance of 97 becomes 388, reduces to 28 and passes.
      AddWeightPoints(b, Arc(L, sun, 4) <= 32, 200, "hardS");
      AddWeightPoints(b, Arc(L, sun, 4) < 10, 100, "2.5");
      // The Sun shares in each close contact, so its own total depends on the whole loop and is
      // not final when its turn is over.
      AddWeightPoints(2, Arc(L, sun, 4) < 10, 100, "+");
      AddWeightPoints(b, Arc(L, sun) >= 114 && Arc(L, sun) <= 126, 200, "triS");
      AddWeightPoints(b, Arc(L, sun) >= 58 && Arc(L, sun) <= 62, 200, "sexS");
      AddWeightPoints(b, Arc(L, sun) < 0.5, 100, "caz");
      // The factor 12 does the same for all multiples of 30 degrees, with an orb of 1 degree. The
      // tests add up: a body 0.3 degrees from the Sun gets 200 + 100 + 100 + 100 = 500 from its
      // longitude here, and the Sun 200.
      AddWeightPoints(b, Arc(L, sun, 12) < 12, 100, "1" + kDegreeMark + "S");
      AddWeightPoints(2, Arc(L, sun, 12) < 12, 100, "+");
      AddWeightPoints(b, std::fabs(dec - sunDec) < 1, 90, "pSun");
    }
    // The same scheme with narrower orbs, 3 and 1.5 degrees for the hard aspects. The Sun is
    // tested here and the Moon above, so a contact between the two is scored from both sides.
    if (b != 1) {
      AddWeightPoints(b, moonRuler == b, 50, "rulM");
      AddWeightPoints(b, Arc(L, moon, 4) < 12, 200, "hardM");
      AddWeightPoints(b, Arc(L, moon, 4) < 6, 100, "1.5");
      AddWeightPoints(1, Arc(L, moon, 4) < 6, 100, "+");
      AddWeightPoints(b, Arc(L, moon) >= 117 && Arc(L, moon) <= 123, 200, "triM");
      AddWeightPoints(b, Arc(L, moon) >= 58 && Arc(L, moon) <= 62, 200, "sexM");
      AddWeightPoints(b, Arc(L, moon, 12) < 12, 100, "1" + kDegreeMark + "M");
      AddWeightPoints(1, Arc(L, moon, 12) < 12, 100, "+");
      AddWeightPoints(b, std::fabs(dec - moonDec) < 1, 90, "pMoon");
    }
    AddWeightPoints(b, Arc(L, cuspTable(kFortunaSlot)) < 2, 100, "Fort");
    AddWeightPoints(b, Arc(L, positionTable(kNodeBody, kApparentLongitude), 4) < 6, 100, "Node");
  }
}

void ChartShapeScores() {
  for (int h : {1, 4, 7, 10}) {
    std::uint32_t set = 0;
    // Joins the sets of six successive houses, wrapping after 12: h = 10 takes houses 10, 11, 12,
    // 1, 2 and 3. WeightCriteria must have filled the sets.
    for (int k = 0; k < 6; ++k) set |= static_cast<std::uint32_t>(rulershipTable((h - 1 + k) % 12 + 1, kHousePlanets));
    if (PlanetsIn(set) != 1) continue;
    // With exactly one bit set, its place gives the planet: bit 4 is planet 5. A planet alone in
    // two of the overlapping halves scores twice.
    AddWeightPoints(std::countr_zero(set) + 1, true, 200, "HEM");
  }
  // The planets by descending longitude, each with its key (360 - longitude) in 1/10000 degree.
  std::vector<std::pair<std::int64_t, int>> order;
  for (int b = 1; b <= 10; ++b)
    if (PlanetComputed(b))
      order.emplace_back(std::llround((360 - positionTable(b, kApparentLongitude)) * kUnits), b);
  std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  const int n = static_cast<int>(order.size());
  // With a single planet, every neighbour below would be the planet itself.
  if (n < 2) return;
  // gap(i): the empty arc from the planet at place i back to the one at place i + 1.
  auto gap = [&](int i) {
    // Callers pass i - 1, which is -1 for the first planet; this turns it into the last place.
    i = (i % n + n) % n;
    const int next = (i + 1) % n;
    std::int64_t g = order[next].first - order[i].first;
    // The step from the last place to the first crosses the start of the circle. Longitudes 100
    // and 40 have keys 260 and 320 degrees: the first gap is 60, the second 260 - 320 + 360 = 300.
    if (next == 0) g += 360 * kUnits;
    return g;
  };
  for (int i = 0; i < n; ++i) {
    const int b = order[i].second, next = order[(i + 1) % n].second, previous = order[(i + n - 1) % n].second;
    if (gap(i) > 100 * kUnits) {
      // An empty arc of more than half the circle gives both its edges the same label. From over
      // 100 up to 180 degrees the edges differ: b, at the higher longitude, leads and next closes
      // the group.
      if (gap(i) > 180 * kUnits) {
        AddWeightPoints(b, true, 100, "wing");
        AddWeightPoints(next, true, 100, "wing");
      } else {
        AddWeightPoints(b, true, 100, "lead");
        AddWeightPoints(next, true, 100, "rec");
      }
      // The planet beside b on the side away from the gap shares the edge when it is less than 2
      // degrees from b.
      AddWeightPoints(previous, gap(i - 1) < 2 * kUnits, 100, "l/wing");
    }
    AddWeightPoints(b, gap(i - 1) > 80 * kUnits && gap(i) > 80 * kUnits, 200, "hand");
    // Concerns only the planet next below the Sun in longitude, and only when less than 80 degrees
    // separate them.
    AddWeightPoints(next, b == 2 && gap(i) < 80 * kUnits, 90, "orie");
  }
}

namespace {

void PrintRulershipSummary(int system) {
  PrintAt(system == 0 ? "TRADITIONAL:" : "MODERN:", 1);
  NewLines(2);
  for (int k = 1; k <= 7; ++k) {
    PrintAt(dignityWords(k, 1) + " = " + dignityWords(k, 2), 12);
    NewLines(1);
    // RulershipScores appends to these words, so the names of this pass must go before the next
    // one runs.
    dignityWords(k, 2).clear();
  }
}

// One row of the table: name, weight and the reason text, broken before a blank whenever it
// reaches 60 characters, each further part after 15 blanks.
void PrintWeightRow(int b) {
  std::string reason = listLines(b);
  std::string head = bodyNames(b) + ": " + IntText(bodyWeights(b), 4);
  for (;;) {
    if (reason.size() < kReasonRoom) {
      PrintAt(head + reason, 1);
      return;
    }
    std::size_t p = reason.rfind(' ', kReasonRoom);
    // The text starts with a blank, and so does each remainder. A break at position 0 would remove
    // nothing and repeat for ever, so a part with no later blank is cut at 60 characters.
    if (p == std::string::npos || p == 0) p = kReasonRoom;
    PrintAt(head + reason.substr(0, p), 1);
    NewLines(1);
    reason.erase(0, p);
    head = Space(15);
  }
}

}  // namespace

void ListPlanetaryWeighting() {
  PrintPageHeader("  WEIGHTING");
  NewLines(1);
  // The criteria use the Ascendant, the Midheaven and the house cusps, so these are computed
  // before any scoring.
  ComputeAngles();
  ComputeHouseCusps();
  ClearWeights();
  for (int system = 0; system <= 1; ++system) {
    RulershipScores(system);
    PrintRulershipSummary(system);
    if (system == 0) NewLines(2);
  }
  EndListing();
  if (cancelFlag) return;
  WeightCriteria();
  ChartShapeScores();
  listCount = 0;
  BodySet<106> leftOut;
  for (int b = 1; b <= bodyCount; ++b) {
    if (!computedBodies.Test(b)) {
      // Bodies without a computed position are named below the list only if they were selected or
      // are among the ten planets.
      leftOut.Set(b, bodySelected.Test(b) || b <= 10);
      continue;
    }
    ++listCount;
    listKeys(listCount) = bodyWeights(b);
    listOrder(listCount) = b;
  }
  SortResultList();
  ClearTextScreen();
  PrintPageHeader(listingTitle);
  const int rows = LinesPerPage() + 1;
  // The sort leaves the heaviest body last, so the list is read from its end; when the rows run
  // out, the lightest bodies are dropped.
  for (int i = listCount, shown = 0; i >= 1 && shown < rows; --i, ++shown) {
    NewLines(1);
    PrintWeightRow(listOrder(i));
  }
  if (const std::string outOfRange = OutOfRangeText(leftOut); !outOfRange.empty()) {
    NewLines(1);
    PrintAt(outOfRange, 0);
  }
  EndListing();
}

}  // namespace tavix
