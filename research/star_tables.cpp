/*
 * Builds two listings in which catalogue objects come first and the chart's bodies after them, one
 * row of fields separated by semicolons for each. Stars get their place from StarPlace, deep-space
 * records go through ParseDeepSpaceRecord and DirectionPlace, and bodies are read from the
 * position tables. PassagesOf and PassageFields then add the meridian and horizon times for all
 * three. The engine's tables and the chart's site must already be set up, since the code here
 * reads them without computing the chart.
 */
#include "research/star_tables.h"

#include <cmath>

#include "chart/mundane_positions.h"
#include "chart/paran_times.h"
#include "common/basic.h"
#include "engine/angles.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/orbit_series.h"
#include "engine/stars.h"
#include "engine/state.h"
#include "engine/vectors.h"
#include "interaction/dialog_kit.h"
#include "interaction/end_of_output.h"
#include "interaction/list_pages.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/state.h"
#include "platform/platform.h"
#include "research/listing_texts.h"
#include "tables/tables.h"

namespace tavix {

namespace {

constexpr int kStarCount = 1078;
constexpr int kDeepSpaceCount = 246;

// The ecliptic place of an apparent equatorial one.
void AddEclipticPlace(SkyPlace& p) {
  Vector3 v;
  PolarToVector(p.ra, p.dec, 1, v);
  RotateByObliquity(-1, v);
  double r;
  VectorToPolar(v, p.lon, p.lat, r);
}

std::string FixedDegrees(double x) {
  std::string t;
  FormatFixed(x, 3, 2, 0, t);
  return t;
}

// The last four fields of a row: the passages, each by the format of its table, or the words of a
// point that does not cross the horizon.
std::string PassageFields(const Passages& p, std::string (*format)(double), const char* circumpolar) {
  // Four fields come out in either case, the words standing twice, so that a column after them
  // keeps its place.
  std::string s = ";" + format(p.culmination) + ";" + format(p.antiCulmination);
  if (p.crossesHorizon) return s + ";" + format(p.rising) + ";" + format(p.setting);
  const std::string words = p.circumpolar ? circumpolar : "never rises";
  return s + ";" + words + ";" + words;
}

std::string ClockTime(double hours) { return SexagesimalText(24, 0, hours); }

std::string HoursAndMinutes(double hours) {
  std::string t;
  FormatAngleDM(24, hours, 1, 0, t);
  return t;
}

}  // namespace

Passages PassagesOf(double ra, double dec) {
  const ParanEventRamcs e = ParanEvents(ra, dec);
  Passages p;
  p.culmination = CulminationHours(e.ramc[kParanCulmination]);
  p.antiCulmination = CulminationHours(e.ramc[kParanAntiCulmination]);
  p.crossesHorizon = e.happens[kParanRising];
  if (p.crossesHorizon) {
    p.rising = CulminationHours(e.ramc[kParanRising]);
    p.setting = CulminationHours(e.ramc[kParanSetting]);
  } else {
    // Above the horizon all day where tan(latitude) tan(declination) reaches 1, below it where it
    // reaches -1.
    p.circumpolar = chartSite(kSiteSinLatitude) * std::tan(dec * kDeg) > 0;
  }
  return p;
}

SkyPlace StarPlace(int star, float& magnitude, std::string& name) {
  SkyPlace p;
  StarApparentPlace(star, p.ra, p.dec, magnitude, name);
  AddEclipticPlace(p);
  return p;
}

SkyPlace DirectionPlace(double ra2000, double dec2000) {
  Vector3 v;
  PolarToVector(ra2000, dec2000, 1, v);
  // The geocentric Sun's velocity is referred to the equator of date: the direction is precessed
  // to that frame first, then takes its annual aberration (the velocity, AU per day, times the
  // light time of 1 AU), then nutation.
  ApplyFrameMatrix(8, 2, v);
  // The Sun's geocentric velocity is the Earth's reversed, so subtracting it moves the direction
  // towards the Earth's motion. The shift is about 0.0001 of the unit vector, some 20 seconds of
  // arc; the slight change of length does no harm, as only the angles are kept.
  for (int c = 1; c <= 3; ++c) v(c) -= orbitVectorTable(3, c) * kLightTime;
  MatrixTimesVector(v, nutationMatrix);
  SkyPlace p;
  double r;
  VectorToPolar(v, p.ra, p.dec, r);
  // Turns the same vector in place, so right ascension and declination have to be taken from it
  // before this.
  RotateByObliquity(-1, v);
  VectorToPolar(v, p.lon, p.lat, r);
  return p;
}

DeepSpaceRecord ParseDeepSpaceRecord(const std::string& text) {
  // DigitAt is given no text and reads workString, which must therefore be set first.
  workString = text;
  DeepSpaceRecord d;
  d.name = Left(text, 18);
  const int raDegrees = DigitAt(100, 20) + DigitAt(10, 21) + DigitAt(1, 22);
  const int raMinutes = DigitAt(10, 23) + DigitAt(1, 24);
  const int raSeconds = DigitAt(10, 25) + DigitAt(1, 26);
  // Columns 20 to 26 reading 1234530 give 123 + 45/60 + 30/3600 = 123.7583 degrees.
  d.ra = raDegrees + raMinutes / 60.0 + raSeconds / 3600.0;
  const int decDegrees = DigitAt(10, 28) + DigitAt(1, 29);
  const int decMinutes = DigitAt(10, 31) + DigitAt(1, 32);
  d.dec = decDegrees + decMinutes / 60.0;
  // Negated after the minutes are added, so that they count southward too: 05S30 is -5.5, and
  // 00S30 still becomes -0.5.
  if (Mid(text, 30, 1) == "S") d.dec = -d.dec;
  d.description = Mid(text, 34);
  return d;
}

void FixedStarsTable() {
  lastAnswer = platform::MessageBox("|limiting magnitude?", "1|2|3|4|5", 3);
  // Half a magnitude is added, so the answer 3 lists stars down to 3.5.
  const double limit = lastAnswer + 0.5;
  OpenListPage(3, 0, false);
  for (int i = 1; i <= kStarCount + bodyCount && !cancelFlag; ++i) {
    SkyPlace p;
    // Bodies keep this preset, which is below the lowest limit of 1.5, so the magnitude test drops
    // none of them.
    float magnitude = 1;
    std::string name;
    if (i <= kStarCount) {
      p = StarPlace(i, magnitude, name);
    } else {
      // Indices past the stars are bodies: 1079 is body 1.
      const int body = i - kStarCount;
      // A body beyond its data has no place at the chart's instant: no row.
      if (!computedBodies.Test(body)) continue;
      name = bodyNames(body) + " ";
      p.ra = positionTable(body, kRightAscension);
      p.dec = positionTable(body, kDeclination);
      AddEclipticPlace(p);
    }
    if (magnitude > limit) continue;
    double azimuth, altitude;
    EquatorialToHorizontal(p.ra, p.dec, azimuth, altitude);
    std::string dms, tenths;
    FormatZodiacDMS(p.lon, dms);
    FormatSexagesimalTenths(24, p.ra / 15, 0, tenths);
    AddListRow(name + ";" + tenths + ";" + SexagesimalText(360, 1, p.dec) + ";" + FixedDegrees(p.lon) + ";" + dms + ";" +
               LatitudeText(p.lat) + ";" + CompactZodiacText(ReduceLongitude(2, p.ra, 1)) + ";" +
               SexagesimalText(360, 1, azimuth) + ";" + SexagesimalText(360, 1, altitude) +
               PassageFields(PassagesOf(p.ra, p.dec), ClockTime, "circumpolar"));
  }
  WaitEndOfOutput();
  FinishListing();
}

void DeepSpaceTable() {
  OpenListPage(6, kDeepSpaceCount, false);
  // The records are read in sequence, one for each pass of the loop, so reading has to start at
  // the head of the block and no pass may skip its record.
  RestoreData(DataBlock::DeepSpace);
  for (bodyIndex = 1; bodyIndex <= kDeepSpaceCount + 10; ++bodyIndex) {
    SkyPlace p;
    std::string name, description;
    if (bodyIndex <= kDeepSpaceCount) {
      const DeepSpaceRecord d = ParseDeepSpaceRecord(ReadDataText());
      p = DirectionPlace(d.ra, d.dec);
      name = d.name;
      description = ";" + d.description;
      controls.pb.SetValue(bodyIndex);
    } else {
      // Indices 247 to 256 are the bodies 1 to 10.
      const int body = bodyIndex - kDeepSpaceCount;
      if (!computedBodies.Test(body)) continue;
      name = bodyNames(body);
      p = {positionTable(body, kRightAscension), positionTable(body, kDeclination),
           positionTable(body, kApparentLongitude), positionTable(body, kEclipticLatitude)};
    }
    std::string iau;
    ConstellationOf(p.ra, p.dec, iau);
    AddListRow(name + ";" + FixedDegrees(p.lon) + ";" + ZodiacTextsOf(p.lon, 1).longText + ";" + iau + ";" +
               LatitudeText(p.lat) + ";" + LatitudeText(p.dec) +
               PassageFields(PassagesOf(p.ra, p.dec), HoursAndMinutes, "circunpolar") + description);
  }
  WaitEndOfOutput();
  FinishListing();
}

}  // namespace tavix
