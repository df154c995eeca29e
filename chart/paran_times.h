// The four diurnal events of a point of the sphere at the chart's place (culmination,
// anti-culmination, rising, setting) as the right ascension of the Midheaven (RAMC) at which they
// happen, and the clock time from the chart's moment to the moment the meridian reaches a given
// right ascension. The paranatellonta listing and the star tables use them.
//
// Right ascensions and declinations are degrees of the true equator and equinox of date; the
// point is held where it stands at the chart's instant (its own motion during the day is not
// followed). Rising and setting are those of the point itself on the geometric horizon: altitude
// 0, no refraction, no parallax, no semi-diameter. The latitude is that of chartSite(kSiteSinLatitude),
// chartSite(kSiteCosLatitude); the chart's moment is the RAMC `ramc`.
#pragma once

namespace tavix {

// Event codes (the remainder modulo 4 of a paranatellonta entry), and the letter of each.
enum ParanEvent { kParanSetting = 0, kParanCulmination = 1, kParanAntiCulmination = 2, kParanRising = 3 };

struct ParanEventRamcs {
  // RAMC (degrees, 0..360) of each event, indexed by its code; 360 where it does not happen.
  double ramc[4];
  // False for the rising and the setting of a point that never crosses the horizon (it is
  // circumpolar or never rises): it has no such event.
  bool happens[4];
};

// The events of the point of right ascension ra and declination dec: culmination at RAMC = ra,
// anti-culmination at ra + 180, rising at ra - DSA and setting at ra + DSA, where the diurnal
// semi-arc DSA = 90 + asin(tan(phi) tan(dec)) (the hour angle at which the altitude is 0).
ParanEventRamcs ParanEvents(double ra, double dec);

// Clock hours (mean solar time) from the chart's moment to the moment at which the meridian
// reaches right ascension ra: the arc ra - ramc, reduced into -180..180 degrees, over 15 degrees
// an hour times siderealRate (the sidereal day is 23h56m04s of the clock); so -11.967..+11.967.
// For ra = 360 (within 1e-9, the RAMC of an event that does not happen) the result is 24.
double CulminationHours(double ra);

// The same for an arc of right ascension (degrees): clock hours for the meridian to turn by it.
double SiderealArcToClockHours(double arc);

}  // namespace tavix
