/*
 * Finds the barycentre as seen from the Sun by reversing a series vector, and leaves it in polar
 * form in the kWorkBody rows.
 */
#include "engine/barycenter.h"

#include "common/constants.h"
#include "engine/chart.h"
#include "engine/planetary_series.h"
#include "engine/state.h"
#include "engine/vectors.h"

namespace tavix {

void ComputeBarycenter(const InstantProfile& profile) {
  // With both bounds 0, ComputeChart sets up the instant and returns before computing bodies.
  ComputeChart(0, 0, profile);
  EvaluateVsop87(10, auxPosition, auxVelocity, profile.jets, profile.reuse);
  for (int c = 1; c <= 3; ++c) {
    auxPosition(c) = -auxPosition(c);
    auxVelocity(c) = -auxVelocity(c);
  }
  double lon, lat, r, dlon, dlat, dr;
  VectorToPolar(auxPosition, lon, lat, r);
  PolarRates(auxPosition, auxVelocity, dlon, dlat, dr);
  helioVectorTable(kWorkBody, 1) = lon;
  helioVectorTable(kWorkBody, 2) = lat;
  helioVectorTable(kWorkBody, 3) = r;
  helioVelocityTable(kWorkBody, 1) = dlon * kRadToDeg;
  helioVelocityTable(kWorkBody, 2) = dlat * kRadToDeg;
  helioVelocityTable(kWorkBody, 3) = dr;
}

}  // namespace tavix
