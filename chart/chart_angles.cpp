#include "chart/chart_angles.h"

#include <cmath>
#include <string>

#include "engine/angles.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/orbit_series.h"
#include "engine/state.h"
#include "tables/tables.h"
#include "chart/position_texts.h"
#include "chart/state.h"

namespace tavix {

double tanLatitude;
bool polarLatitudeFlag;
bool polarAmbiguityFlag;

void ComputeAngles() {
  tanLatitude = chartSite(kSiteSinLatitude) / chartSite(kSiteCosLatitude) + 1e-13;
  polarLatitudeFlag = chartConstants(kCosObliquity) / chartConstants(kSinObliquity) <= std::fabs(tanLatitude);
  polarAmbiguityFlag = false;
  if (polarLatitudeFlag)
    polarAmbiguityFlag =
        houseMenuCommand == kKochCommand || MidheavenBelowHorizon(tanLatitude, ramc * kDeg);
  const double mc = Norm360(ReduceLongitude(2, ramc, 1));
  cuspTable(kMidheavenSlot) = mc;
  const double asc = AscendantOnPole(ramc, tanLatitude);
  cuspTable(kAscendantSlot) = asc;
  const double vertex = AscendantOnPole(ramc - 180.0, 1.0 / tanLatitude);
  cuspTable(kVertexSlot) = vertex;
  cuspTable(kFortunaSlot) = Norm360(asc + positionTable(kMoon, kApparentLongitude) - positionTable(kSun, kApparentLongitude));
  positionTable(kWorkBody, kApparentLongitude) = 0;
  positionTable(kAscendantBody, kApparentLongitude) = asc;
  positionTable(kMidheavenBody, kApparentLongitude) = mc;
  positionTable(kVertexBody, kApparentLongitude) = vertex;
  positionTable(kAscendantBody, kLongitudeRate) = AngleMotion(13);
  positionTable(kVertexBody, kLongitudeRate) = AngleMotion(15);
  positionTable(kMidheavenBody, kLongitudeRate) = sunMeanMotion;
  for (int b = kWorkBody; b <= kMidheavenBody; ++b) {
    MakePositionTexts(b);
    if (b == kNodeBody || b == kApogeeBody) continue;
    positionTable(b, kEclipticLatitude) = 0;
    positionTable(b, kDeclination) = EclipticDeclination(positionTable(b, kApparentLongitude), 1);
    positionTable(b, kRightAscension) = ReduceLongitude(2, positionTable(b, kApparentLongitude), -1);
  }
  for (int b = 1; b <= kMidheavenBody; ++b) chartLongitudes(b) = positionTable(b, kApparentLongitude);
}

double AscendantOnPole(double x, double t) {
  x = Norm360(x);
  const double se = chartConstants(kSinObliquity), ce = chartConstants(kCosObliquity);
  // The full-circle arctangent: the quadrant rule on the sign of the cosine gave the opposite
  // point at RAMC exactly 90 or 270, where the computed cosine is not exactly 0.
  const double sine = std::sin(x * kDeg);
  double a = std::atan2(std::cos(x * kDeg), -(sine * ce + t * se)) / kDeg;
  if (MidheavenBelowHorizonOfSine(t, sine)) a += 180.0;
  return Norm360(a);
}

double AngleMotion(int slot) {
  if (slot == 13)
    return ArcDistance(AscendantOnPole(ramc + sunMeanMotion, tanLatitude), cuspTable(kAscendantSlot));
  return ArcDistance(AscendantOnPole(ramc + 180.0 + sunMeanMotion, 1.0 / tanLatitude),
                     cuspTable(kVertexSlot));
}

}  // namespace tavix
