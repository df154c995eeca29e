// The planetary theories: the series of "vsopm.fle" and "vsop2000.fle", and the mean elements
// with their periodic terms.
// Sources: VSOP87 (Bretagnon and Francou, A&A 202, 309, 1988); the mean elements and periodic
// terms of Simon et al. (A&A 282, 663, 1994).
#pragma once

#include <cstdint>

#include "engine/instant_profile.h"
#include "engine/series_sums.h"
#include "engine/vectors.h"

namespace tavix {

class LocalSeriesJets;

// Heliocentric state of body 2..10 in the ecliptic and mean equinox of date (body 2: the
// geocentric Sun); bodies 2..9 also store their osculating elements. With `jets`, from their
// expansion (LocalSeriesJets); otherwise, with the series reused as `reuse`, from their segments
// (engine/series_cache.h).
void EvaluateVsop87(int body, Vector3& position, Vector3& velocity,
                    const LocalSeriesJets* jets = nullptr, SeriesReuse reuse = SeriesReuse::kNone);
// The same from "vsop2000.fle", body 1..9 (1 the Moon).
void EvaluateVsop2000(int body, Vector3& position, Vector3& velocity,
                      const LocalSeriesJets* jets = nullptr,
                      SeriesReuse reuse = SeriesReuse::kNone);
// The Taylor expansions of the series, made anew when one is made: where a pass names them, the
// series of a body at an instant near the one where they were summed last come from their
// expansion there (to the power `order` of the time, 2..kJetOrder, within the radius where the
// remainder of the position stays below 1e-15 AU and that of the rate below 1e-12 AU a day), for
// the few instants of a root's refinement. Instants farther away sum the series and expand them
// anew. The lower powers cost less and reach less far (the second power's of the Sun..Mars a
// ten-thousandth to a thousandth of a day, the third's 0.005 to 0.03, the fourth's a fortieth to a
// fifth): the caller chooses the power by how far its steps go. The sums of the lunar series expand to the third power (MoonState).
class LocalSeriesJets {
 public:
  explicit LocalSeriesJets(int order = kJetOrder);
  ~LocalSeriesJets();
  LocalSeriesJets(const LocalSeriesJets&) = delete;
  LocalSeriesJets& operator=(const LocalSeriesJets&) = delete;
  int order() const { return order_; }
  // Unique among the expansions made in this run: what was expanded under one is known by it.
  std::uint64_t id() const { return id_; }

 private:
  int order_;
  std::uint64_t id_;
};
// Mean elements of planet 2..9 at the instant into slot 1 of meanElementPolys.
void ComputeMeanElements(int planet);
// The periodic terms of the semi-major axis and the mean longitude.
void ApplyPeriodicTerms(int planet, double& a, double& L);
// The mean elements of a planet at the instant, with its periodic terms, in the osculating work
// cells.
void MeanElementsToWorkCells(int planet);

}  // namespace tavix
