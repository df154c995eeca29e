// What one pass of the per-instant driver computes. Every command takes the whole instant and
// every cell of each body's row; a search passes less for the grid that brackets its roots and
// for the polish that refines them, and a command that runs over many instants (a listing, a
// return, a search) passes the reuse of the series across them. No global mode changes what a
// pass computes: all of it is in the profile its caller passes. The cells a pass leaves out hold
// NaN in Debug builds, so that a read of them shows in the tests; in Release builds they keep what
// they held. The reuse of the series changes values within 1e-13 of the full series, and the
// segments it fits stay for the next run (engine/series_cache.h).
#pragma once

#include <limits>

namespace tavix {

class LocalSeriesJets;

// Whether the planetary, lunar and nutation series are reused across the instants of a run
// (engine/series_cache.h), and how its instants fall: a run of instants, each evaluated once or a
// few times (an ephemeris, a table); a search whose passes and bisections come back to the same
// stretches of time again and again; or instants scattered over a long range, a few close
// together (a root finder that passes over most of its steps). Reused sums stay within 1e-13 of
// the full series; without reuse every instant sums the full series.
enum class SeriesReuse { kNone, kSteps, kSearch, kScattered };

// How much of the instant SetUpInstant and ComputeChart set up.
enum class InstantSetUp {
  kFull,
  // What the full theory's geocentric longitudes take: the calendar's year and the precession and
  // nutation matrices; not the lunar arguments beyond the nutation's, the Sun's mean apparent
  // longitude and the equation of time, the ayanamsa unless the zodiac is sidereal, the sidereal
  // time and the observer.
  kLongitudes,
  // What the fast mode's geocentric longitudes take: as kLongitudes, with delta-T's year from the
  // day count alone and the obliquities without the precession and nutation matrices.
  kFastLongitudes
};

struct InstantProfile {
  InstantSetUp instant = InstantSetUp::kFull;
  // The nutation's terms of 0.005" or more only (18 of the 77): within 0.06" in longitude and
  // 0.02" in obliquity (ShortNutationError).
  bool shortNutation = false;
  // FinishApparentPlace fills the ecliptic longitude, latitude, distance, their rates, the distance
  // percentage and the semi-diameter; not the right ascension and declination with their rates
  // nor the heliocentric polar place.
  bool longitudesOnly = false;
  // With longitudesOnly and FALSE: the Sun is reduced no further than the Earth's state that the
  // other bodies take.
  bool sunPlace = true;
  // The Sun and Mercury..Neptune by the fast mode's mean elements and periodic terms, as under
  // fastModeFlag, for this pass alone: their geocentric longitudes within FastModeDifference
  // (twice the 18" to 158" measured) of the full theory's inside the fast mode's years
  // (InFastModeWindow) only.
  bool fastTheory = false;
  // The Moon by the rows of its series of 0.3" or more in longitude, 10" in latitude and 30 km in
  // distance (137 of the 1443): its longitude within ShortLunarSeriesError (a few tens of
  // seconds of arc at most, a few in fact) of the full series'. For the grid of a search whose
  // roots the full series refine; the lunar points from such a Moon are not its own.
  bool shortLunarSeries = false;
  // The planetary series from their Taylor expansion near the instant summed last, while these
  // jets live (the few instants of a root's refinement).
  const LocalSeriesJets* jets = nullptr;
  // The series from the segments fitted over a run of instants (SeriesReuse); the caller that
  // runs over the instants chooses it, one instant alone never.
  SeriesReuse reuse = SeriesReuse::kNone;
};

// The profile of a run of instants, everything of each, with the series reused as `reuse`.
inline constexpr InstantProfile ReusingProfile(SeriesReuse reuse) {
  InstantProfile profile;
  profile.reuse = reuse;
  return profile;
}

// The profile of every command: everything.
inline constexpr InstantProfile kWholeInstant{};

// A cell that this pass does not fill.
inline void LeaveUnfilled([[maybe_unused]] double& cell) {
#ifndef NDEBUG
  cell = std::numeric_limits<double>::quiet_NaN();
#endif
}

}  // namespace tavix
