#include "graphics/cartography.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/basic.h"
#include "common/text_file.h"
#include "engine/angles.h"
#include "engine/body_sets.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/orbit_series.h"
#include "engine/state.h"
#include "graphics/chart_screen.h"
#include "interaction/option_dialogs.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/state.h"
#include "output/writer.h"
#include "platform/platform.h"
#include "tables/tables.h"
#include "chart/chart_listing.h"

namespace tavix {

bool acgFlag = false;
double mapRightAscension = 0;

namespace {

constexpr std::size_t kOutlineRecords = 104612;
// No previous sample of a curve.
constexpr std::int32_t kNoPoint = INT32_MIN;

// The body whose lines are being drawn.
int mapBody = 0;

void DrawMapLineLabel(double L, const std::string& suffix) {
  const std::int32_t x = RoundToInt(MapLineLongitude(L) * scaleX);
  const std::int32_t y = RoundToInt(controls.win.ClientHeight() * 0.9);
  platform::DrawText(x - 16, y, Left(bodyNames(mapBody), 2) + suffix);
  platform::DrawLine(x, 0, x, y - 8);
}

// One sample of a rising and setting curve: geodetic, p is the latitude; astro-cartography, p is
// the hour angle and L the right ascension of the Midheaven where the body has it.
void DrawRiseSetCurve(double top, double p, double L, double t, std::int32_t& prevX, std::int32_t& prevY) {
  bool rising = true;
  double phi = p;
  if (!acgFlag) {
    const double s = std::tan(p * kDeg) * t;
    if (std::fabs(s) < 1)
      L = Norm360(mapRightAscension - (std::asin(s) / kDeg + 90));
    else
      rising = false;
  } else {
    // The latitude where the body at hour angle p is on the horizon: tan phi = -cos p / tan dec.
    phi = std::atan(std::sin((p - 90) * kDeg) / t) / kDeg;
    if (!std::isfinite(phi)) rising = false;
  }
  const std::int32_t x = RoundToInt(MapLineLongitude(L) * scaleX);
  const std::int32_t y = RoundToInt(screenHeight - (phi + top) * scaleY);
  lineCount += 1;
  if (!(rising && phi >= -60 && phi <= top)) {
    prevX = kNoPoint;
    return;
  }
  if (!acgFlag) {
    const double Ls = Norm360(ArcDistance(mapRightAscension, L) + mapRightAscension);
    const std::int32_t x2 = RoundToInt(MapLineLongitude(Ls) * scaleX);
    platform::DrawPixel(x, y, kPeach);
    platform::DrawPixel(x2, y, kPeach);
    if (lineCount % 60 == 0) {
      platform::DrawText(x, y, bodyGlyphs(mapBody));
      platform::DrawText(x2, y, bodyGlyphs(mapBody));
    }
  } else {
    // Neighbouring samples are joined unless the curve wraps round the edge of the map between them.
    if (prevX != kNoPoint && std::abs(x - prevX) < screenWidth / 2) platform::DrawLine(prevX, prevY, x, y);
    if (lineCount % 30 == 0) platform::DrawText(x, y, bodyGlyphs(mapBody));
  }
  prevX = x;
  prevY = y;
}

// The right ascension and declination of a body's lines: its own, or on the geodetic map the
// point of the ecliptic at its longitude.
void LinePlace(int b, double& ra, double& dec) {
  if (!acgFlag) {
    ra = Norm360(ReduceLongitude(2, positionTable(b, kApparentLongitude), 0));
    dec = EclipticDeclination(positionTable(b, kApparentLongitude), 1);
  } else {
    ra = positionTable(b, kRightAscension);
    dec = positionTable(b, kDeclination);
  }
  if (siderealFlag || precessedFlag) PrecessEquatorial(radixDayNumber, dayNumber, ra, dec);
}

void DrawBodyLines(int b) {
  mapBody = b;
  double dec;
  LinePlace(b, mapRightAscension, dec);
  const double t = std::tan(dec * kDeg);
  platform::SetDrawColour(kPeach);
  platform::SetTextBackColour(backColour);
  DrawMapLineLabel(mapRightAscension, "-M");
  DrawMapLineLabel(mapRightAscension + 180, "-I");
  std::int32_t prevX = kNoPoint, prevY = 0;
  if (!acgFlag) {
    for (int k = 0; k <= 280; ++k) DrawRiseSetCurve(90, -60 + 0.5 * k, mapRightAscension, t, prevX, prevY);
  } else {
    for (int h = 1; h <= 360; ++h) DrawRiseSetCurve(90, h, Norm360(mapRightAscension - h), t, prevX, prevY);
  }
}

// The place under the pointer until the right button is pressed.
void MapReadout() {
  int lastX = -1, lastY = -1;
  platform::SetDrawMode(platform::kBlacknessMode);
  platform::SetDrawColour(kWhite);
  platform::SetTextBackColour(kDarkGrey);
  platform::SetTextOpaque(true);
  for (;;) {
    if (platform::MouseButtons() & 2) break;
    int x, y;
    platform::MousePosition(x, y);
    if ((x != lastX || y != lastY) && x >= 0 && x < screenWidth && y >= 0 && y < screenHeight) {
      lastX = x;
      lastY = y;
      platform::DrawText(centreX - 80, screenHeight - lineHeight, MapReadoutText(x, y));
    }
    if (!platform::ScriptActive()) platform::Pause(10);
  }
  platform::SetDrawMode(platform::kCopyPenMode);
  // The press that ended the read-out is not also a press in the pause after it.
  platform::ProcessPendingEvents();
  mouseButton = 0;
}

}  // namespace

double MapLineLongitude(double L) {
  double l = acgFlag ? Norm360(chartSite(kSiteLongitude) + ramc - L) : 360 - L;
  if (l > 180) l -= 360;
  return l < 0 ? 180 + std::fabs(l) : 180 - l;
}

std::string MapReadoutText(int x, int y) {
  const double lambda = SignedAngle(x / scaleX - 180);
  const double phi = -90 - (y - screenHeight) / scaleY;
  std::string latitude, longitude;
  FormatLatitude(phi, 0, latitude);
  FormatLongitude(-lambda, 0, longitude);
  return latitude + " - " + longitude;
}

bool ReadWorldMap(const std::string& path, std::vector<WorldMapPoint>& points) {
  points.clear();
  std::string bytes;
  if (!FileExists(path) || !ReadWholeFile(path, bytes)) return false;
  const std::size_t n = bytes.size() / 4;
  if (n < kOutlineRecords) return false;
  points.resize(n);
  auto int16At = [&](std::size_t i) {
    const auto lo = static_cast<unsigned char>(bytes[i]), hi = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
  };
  for (std::size_t r = 0; r < n; ++r) {
    points[r].latitude = int16At(4 * r);
    points[r].longitude = int16At(4 * r + 2);
  }
  return true;
}

void DrawWorldMap(const std::vector<WorldMapPoint>& points, double top, double bottom, double referenceLongitude,
                  double xScale, double yScale) {
  platform::SetDrawMode(platform::kCopyPenMode);
  for (const WorldMapPoint& p : points) {
    const double latitude = p.latitude / 100.0;
    if (latitude < bottom || latitude > top) continue;
    double d = p.longitude / 100.0 - referenceLongitude;
    if (d < 0) d += 360;
    platform::DrawPixel(RoundToInt(d * xScale), RoundToInt(screenHeight - (latitude - bottom) * yScale), kCyan);
  }
}

void CartographyMap() {
  int first = 0, second = 0;
  ChooseBodies("10 planets maximum (not recommended)", first, second, bodyCount, 10);
  if (first == 0 || first >= kWorkBody || second >= kWorkBody) {
    PrintAt("", 0);
    NewLines(1);
    cancelFlag = true;
    return;
  }
  if (second == 0) second = first;
  const int answer =
      platform::MessageBox(Chr(191) + std::string("GEODETIC EQUIVALENTS|") + Space(20) + "or|  ASTRO-CARTOGRAPHY?|",
                           "geodetic|acg| cancel ", 2);
  lastAnswer = answer;
  if (answer != 1 && answer != 2) return;
  acgFlag = answer == 2;
  // The outline is read whole before the chart screen opens: without it the command ends here.
  std::vector<WorldMapPoint> outline;
  if (!ReadWorldMap(programDirectory + "world.map", outline)) {
    lastAnswer = platform::MessageBox(
        FileExists(programDirectory + "world.map") ? "|THE FILE 'world.map'|IS DAMAGED!" : "|NO WORLD MAP FILE!",
        Space(17) + "ENTER" + Space(17), 1);
    acgFlag = false;
    return;
  }
  OpenChartScreen();
  platform::ProcessPendingEvents();
  scaleX = screenWidth / 360.0;
  scaleY = screenHeight / 180.0;
  DrawWorldMap(outline, 90, -90, 180, scaleX, scaleY);
  lineCount = 0;
  BodySet<106> leftOut;
  for (int b = first; b <= second; ++b) {
    if (!IsMarked(b)) continue;
    if (computedBodies.Test(b))
      DrawBodyLines(b);
    else
      leftOut.Set(b);
  }
  SetTextFont(14);
  platform::SetDrawColour(kWhite);
  platform::SetTextBackColour(kDarkGrey);
  platform::SetTextOpaque(true);
  if (const std::string outOfRange = OutOfRangeText(leftOut); !outOfRange.empty())
    platform::DrawText(0, lineHeight, outOfRange);
  platform::DrawText(centreX - 75, 0, "IC-rise-MC-set-IC");
  // The bottom line whole inside the map at the font's own size: a line of its height above the
  // bottom edge, the right-hand text ending at the right edge.
  const std::string exitText = " right-click to exit ";
  const int bottomY = screenHeight - std::max({12, lineHeight, platform::TextHeight()});
  platform::DrawText(0, bottomY, exitText);
  platform::DrawText(screenWidth - std::max(170, platform::TextWidth(exitText)), bottomY, exitText);
  MapReadout();
  platform::SetTextBackColour(backColour);
  platform::DrawText(centreX - 80, screenHeight - lineHeight, Space(15));
  platform::DrawText(0, bottomY, Space(100));
  platform::SetTextOpaque(false);
  CloseChartScreen();
  mapRightAscension = 0;
  acgFlag = false;
}

}  // namespace tavix
