/*
 * Finds which meridian and horizon points of a body a moving angle passes in one step, and writes
 * the hits into the current table row. TestBodyCrossings gets the four points from BodyAnglePoints
 * and passes them to ReturnHitRecord, which tests them with CrossesInStep. The caller must set
 * bodyIndex and menuCommand first, and keep `column` from call to call.
 */
#include "techniques/return_crossings.h"

#include <cmath>
#include <cstdint>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/orbit_series.h"
#include "engine/state.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"

namespace tavix {

std::string listRowText;

namespace {

// The lunar return's hits start at column 49 and take 14 columns each.
constexpr int kFirstHitColumn = 49;
constexpr int kHitWidth = 14;
constexpr int kLastHitColumn = 67;

}  // namespace

// A loop, since later rows may be several turns on: after 725, an advance of 10 becomes 370 and
// then 730. A fall of up to 180 degrees is left as it is.
double ContinuedAdvance(double a, double previous) {
  while (a < previous - 180) a += 360;
  return a;
}

// Example: from v = 359 with step 2 forward, x = 0.5 lies 1.5 ahead and is passed. A step of 0
// passes nothing.
bool CrossesInStep(double x, double v, double step, int direction) {
  const double d = SignedAngle(x, v);
  if (direction >= 1) return d >= 0 && d < step;
  return d <= 0 && d > -step;
}

std::string ReturnHitRow(int body, double x, const std::string& label) {
  return Left(bodyNames(body), 3) + "=" + Trim(Fixed(x, 6, 1)) + label;
}

bool ReturnHitRecord(double x, double v, double step, const std::string& label, int direction,
                     int& column) {
  const bool hit = CrossesInStep(x, v, step, direction);
  // Overwritten by every test, so after TestBodyCrossings it tells just about the last point, d.
  doneFlag = hit;
  if (!hit) return false;
  const std::string text = ReturnHitRow(bodyIndex, x, label);
  if (menuCommand == kLunarReturnCommand) {
    // Hits go to columns 49 and 63; the next column, 77, is past 67 and starts a new line, so a
    // line holds two.
    if (column > kLastHitColumn) {
      controls.tb.AppendText(Left(lineBuffer, 78) + "\r\n");
      NewLines(1);
      ++lineCount;
      column = kFirstHitColumn;
    }
    PrintAt(text, column);
    column += kHitWidth;
  } else {
    listRowText += text + "  ";
  }
  return true;
}

AnglePoints BodyAnglePoints(double ra, double dec) {
  double arcFromHorizon, currentSemiArc, diurnalSemiArc, hourAngle;
  bool below;
  SemiArcs(ra, dec, arcFromHorizon, currentSemiArc, diurnalSemiArc, hourAngle, below);
  // A body rises when the RAMC is its right ascension less the diurnal semi-arc, and sets when it
  // is that much more.
  return {Norm360(ra), Norm360(ra + 180), Norm360(ra - diurnalSemiArc), Norm360(ra + diurnalSemiArc)};
}

void TestBodyCrossings(double ra, double dec, char group, double v, double step, int direction,
                       int& column) {
  const AnglePoints p = BodyAnglePoints(ra, dec);
  const std::string g(1, group);
  // The lunar table labels the Midheaven of its return chart " mS", as the solar tables do.
  ReturnHitRecord(p.m, v, step, group == 'L' ? std::string(" mS") : " m" + g, direction, column);
  ReturnHitRecord(p.i, v, step, " i" + g, direction, column);
  ReturnHitRecord(p.a, v, step, " a" + g, direction, column);
  ReturnHitRecord(p.d, v, step, " d" + g, direction, column);
}

double MidheavenOfRamc(double ramcDegrees) { return Norm360(ReduceLongitude(2, ramcDegrees, 1)); }

double AscendantOfRamc(double ramcDegrees) { return Norm360(AscendantOnPole(ramcDegrees, tanLatitude)); }

}  // namespace tavix
