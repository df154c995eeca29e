#include "techniques/derived_charts.h"

#include <cmath>
#include <string>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/borrowed_global.h"
#include "engine/body_count.h"
#include "engine/chart.h"
#include "engine/state.h"
#include "interaction/chart_state.h"
#include "interaction/end_of_output.h"
#include "interaction/entry_dialogs.h"
#include "interaction/option_dialogs.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/page_header.h"
#include "output/state.h"
#include "output/writer.h"
#include "platform/platform.h"
#include "tables/tables.h"
#include "techniques/comparison_charts.h"
#include "chart/chart_angles.h"
#include "chart/chart_listing.h"

namespace tavix {

namespace {

// The shown bodies that a listing leaves out because its chart (or the radix) did not compute
// them, for its OUT OF RANGE line.
BodySet<106> leftOutBodies;

// Walks the shown bodies: each one that `computed` holds is entered with the longitude `value`
// gives, the others are left out.
template <typename Value>
void EnterShownBodies(const BodySet<106>& computed, Value value) {
  listCount = 0;
  leftOutBodies.ClearAll();
  for (int b = NextShownBody(1); b <= kMidheavenBody; b = NextShownBody(b + 1)) {
    if (computed.Test(b))
      AddSortEntry(b, value(b));
    else
      leftOutBodies.Set(b);
  }
}

// One half of a derived listing's line: the name at `nameColumn`, the position 13 columns on.
void PrintDerivedEntry(int body, int nameColumn) {
  SetObjectColour(body);
  const std::string name = (body >= 1 && body <= bodyNames.upper) ? bodyNames(body) : std::string();
  PrintAt(name + " = ", nameColumn);
  PrintAt(body >= 0 && body <= listLines.upper ? listLines(body) : std::string(), nameColumn + 13);
}

// The heliocentric vector of what stands at a body number in the planetocentric listing: 1 the
// Earth (the Sun's row holds the geocentric Sun), 2 the Sun at the origin.
void HeliocentricVector(int body, Vector3& v) {
  for (int c = 1; c <= 3; ++c) {
    if (body == 1)
      v(c) = -helioVectorTable(kSun, c);
    else if (body == 2)
      v(c) = 0;
    else
      v(c) = helioVectorTable(body, c);
  }
}

// The heliocentric vector of the centre: the Moon's own (its row holds Moon minus Sun), the Sun
// at the origin, a body's own.
void CentreVector(int centre, Vector3& v) {
  if (centre == 1) {
    for (int c = 1; c <= 3; ++c) v(c) = helioVectorTable(kMoon, c);
    return;
  }
  HeliocentricVector(centre, v);
}

}  // namespace

double HarmonicLongitude(double longitude, double n, bool novien, double offset) {
  const double L = longitude + offset;
  if (novien) return Norm360(Norm360(L - 30) * n - offset + 30);
  return Norm360(Norm360(L) * n - offset);
}

double MicroscopeFactor(double a, double b) {
  const double d = ArcDistance(a, b);
  return d > 0 ? 360 / d : 0;
}

void PlanetocentricVector(int body, int centre, Vector3& v) {
  Vector3 p, c;
  HeliocentricVector(body, p);
  CentreVector(centre, c);
  for (int k = 1; k <= 3; ++k) v(k) = p(k) - c(k);
}

void EnterHarmonicPositions(double n, bool novien) {
  const double offset = chartConstants(kDisplayOffset);
  EnterShownBodies(computedBodies, [&](int b) {
    return HarmonicLongitude(positionTable(b, kApparentLongitude), n, novien, offset);
  });
}

void EnterCompositePositions() {
  BodySet<106> both;
  for (int b = 1; b <= kLastBody; ++b)
    both.Set(b, computedBodies.Test(b) && radixComputedBodies.Test(b));
  EnterShownBodies(both, [](int b) {
    return CompositeLongitude(positionTable(b, kApparentLongitude),
                              radixTable(b, kApparentLongitude));
  });
}

void EnterAlternativeZodiac(int zeroPoint) {
  const double zero = positionTable(zeroPoint, kApparentLongitude);
  EnterShownBodies(computedBodies,
                   [&](int b) { return Norm360(positionTable(b, kApparentLongitude) - zero); });
}

void EnterMicroscopePositions(double factor) {
  EnterShownBodies(computedBodies,
                   [&](int b) { return Norm360(positionTable(b, kApparentLongitude) * factor); });
}

void ListDerivedPositions() {
  SortResultList();
  NewLines(1);
  const int h = listCount / 2;
  for (int i = 1; i <= h; ++i) {
    PrintDerivedEntry(listOrder(i), 13);
    PrintDerivedEntry(listOrder(h + i), 43);
    SetColour(kLightGrey);
    NewLines(1);
  }
  if (listCount % 2 == 1) {
    PrintDerivedEntry(listOrder(listCount), 43);
    SetColour(kLightGrey);
    NewLines(1);
  }
  if (const std::string outOfRange = OutOfRangeText(leftOutBodies); !outOfRange.empty()) {
    PrintAt(outOfRange, 0);
    NewLines(1);
  }
}

void ListHarmonicChart() {
  const std::string prompt = "Harmonic 1-999 ==> ('0'=exit) ";
  std::string typed;
  do {
    SetColour(kLightGrey);
    platform::SetTextBackColour(backColour);
    platform::DrawText(charWidth, textLineY, prompt);
    if (!platform::ReadTypedLine(charWidth * (1 + static_cast<int>(prompt.size())), textLineY, 3, typed))
      cancelFlag = true;
    harmonicFactor = Val(typed);
    if (harmonicFactor == 0) cancelFlag = true;
  } while (!cancelFlag && !(harmonicFactor > 0 && harmonicFactor < 1000));
  if (cancelFlag) return;
  bool novien = false;
  if (harmonicFactor == 9) {
    lastAnswer = platform::MessageBox("", " NAVAMSA | NOVIEN", 1);
    novien = lastAnswer == 2;
  }
  PrintPageHeader("  RADIX" + typed);
  EnterHarmonicPositions(harmonicFactor, novien);
  ListDerivedPositions();
  EndListing();
}

void ComputeCompositeChart() {
  PrintAt("Composite. Enter data for the second chart:", 2);
  NewLines(1);
  if (!(EnterDate() && EnterTime() && EnterLongitude() && EnterLatitude())) {
    // The half-typed instant and place of the second chart are not kept as the current chart.
    RecomputeRadix();
    return;
  }
  PrintPageHeader("   COMPOSITE");
  chartKind = kOtherChart;
  harmonicFactor = 2;
  ComputeChart(2, bodyCount);
  ComputeAngles();
  EnterCompositePositions();
  ListDerivedPositions();
  EndListing();
  RecomputeRadix();
}

void ListAlternativeZodiac() {
  int z = 0, last = 0;
  ChooseBodies("the zero point", z, last, 102, 1);
  if (!(z > 0 && z <= 102)) return;
  // The work slot is the 0 Aries point of the chart; any other body needs a position.
  if (z != 97 && !computedBodies.Test(z)) {
    ShowOutOfRange();
    return;
  }
  PrintPageHeader("  ALTZODIAC");
  EnterAlternativeZodiac(z);
  ListDerivedPositions();
  EndListing();
}

void ListMicroscope() {
  int p = 0, q = 0;
  ChooseBodies("the harmonic pair", p, q, 102, 2);
  if (q == p || p < 1 || p > 102 || q < 1 || q > 102) return;
  if (!computedBodies.Test(p) || !computedBodies.Test(q)) {
    ShowOutOfRange();
    return;
  }
  harmonicFactor =
      MicroscopeFactor(positionTable(p, kApparentLongitude), positionTable(q, kApparentLongitude));
  if (harmonicFactor == 0) {
    lastAnswer =
        platform::MessageBox("|THE TWO BODIES STAND|AT THE SAME LONGITUDE!", Space(30) + "Enter" + Space(30), 1);
    return;
  }
  PrintPageHeader("  MICROSCOPE");
  EnterMicroscopePositions(harmonicFactor);
  ListDerivedPositions();
  EndListing();
}

void ListPlanetocentric() {
  int z = 0, last = 0;
  ChooseBodies("the center planet", z, last, bodyCount, 1);
  // A centre needs a heliocentric vector of the chart: not the points, not the work slot.
  if (z == 0 || z >= 97 || !computedBodies.Test(z)) {
    ShowOutOfRange();
    return;
  }
  controls.tb.SetVisible(true);
  controls.tb.SetText("");
  const BorrowedGlobal comma(degreeSign, ",");
  PrintPageHeader(" PLANETOCENTRIC");
  const BorrowedGlobal toTheBox(textBoxModeFlag, true);
  auto finishLine = [](int ends) {
    std::string text = Left(lineBuffer, 78);
    for (int i = 0; i < ends; ++i) text += "\r\n";
    if (!redirectFlag) AppendListingText(controls.tb, text);
    NewLines(ends);
  };
  PrintAt("center: " + UCase(Trim(bodyNames(z))), 3);
  PrintAt("Longitude", 28);
  PrintAt("Latitude", 44);
  PrintAt("Distance", 56);
  finishLine(2);
  int count = 0;
  ChooseBodyCount(count);
  BodySet<106> leftOut;
  for (int b = 1; b <= bodyCount; ++b) {
    // With the Moon as the centre, body 1 is still the Earth.
    if (b == z && z != 1) continue;
    if (b != 1 && !computedBodies.Test(b)) {
      leftOut.Set(b, bodySelected.Test(b));
      continue;
    }
    Vector3 v;
    PlanetocentricVector(b, z, v);
    double lon, lat, r;
    VectorToPolar(v, lon, lat, r);
    PrintAt((b == 1 ? std::string("Earth    ") : bodyNames(b)) + "  =", 11);
    std::int32_t sign;
    std::string longText, compactText, t;
    FormatZodiac(1, lon, 27, sign, longText, compactText);
    FormatAngleDM(360, lat, 0, 43, t);
    FormatFixed(r, 3, 2, 57, t);
    finishLine(1);
  }
  if (const std::string outOfRange = OutOfRangeText(leftOut); !outOfRange.empty()) {
    PrintAt(outOfRange, 0);
    finishLine(1);
  }
  EndListing();
}

}  // namespace tavix
