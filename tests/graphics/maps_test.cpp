// Cartography and graphic transits on the recording surface, each command run in a process of
// its own with the answers of TAVIX_TEST_ACTIONS (tests/graphics/CMakeLists.txt): what the map
// and the graph drew, turned back into places, dates and values, against the Swiss Ephemeris
// (swe_azalt for the rising curves, the sidereal time for the Midheaven lines, swe_calc_ut,
// SEFLG_HELCTR and swe_get_orbital_elements for the graphs).
#include <gtest/gtest.h>
#include <swephexp.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/chart.h"
#include "engine/constants.h"
#include "engine/kepler.h"
#include "engine/state.h"
#include "graphics/cartography.h"
#include "graphics/chart_screen.h"
#include "graphics/graphic_transits.h"
#include "graphics_fixture.h"
#include "output/formatting.h"
#include "output/state.h"
#include "shell/commands.h"
#include "tables/tables.h"

namespace tavix::graphics_test {
namespace {

using Op = platform::DrawCall::Op;
constexpr std::int32_t kLineOrange = 0x99ccff;
const std::string kInputAlert =
    "alert \" your input is wrong!|  please try again...\" buttons \"                      retry                      "
    "\" default 1";

using Maps = MadridChart;

// --- The world map file and its drawing

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "/maps_" + std::to_string(::getpid()) + "_" + name;
}

void WriteRecords(const std::string& path, std::size_t n, std::int16_t lat = 0, std::int16_t lon = 0) {
  std::ofstream out(path, std::ios::binary);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char b[4] = {static_cast<unsigned char>(lat & 0xff), static_cast<unsigned char>((lat >> 8) & 0xff),
                                static_cast<unsigned char>(lon & 0xff), static_cast<unsigned char>((lon >> 8) & 0xff)};
    out.write(reinterpret_cast<const char*>(b), 4);
  }
}

TEST(WorldMapFile, RecordsFromTheSizeShortOrMissingRefused) {
  std::vector<WorldMapPoint> points;
  EXPECT_FALSE(ReadWorldMap(TempPath("none.map"), points));
  const std::string path = TempPath("world.map");
  WriteRecords(path, 104611, 4025, -370);
  EXPECT_FALSE(ReadWorldMap(path, points));  // one record short
  WriteRecords(path, 104612, 4025, -370);
  ASSERT_TRUE(ReadWorldMap(path, points));
  EXPECT_EQ(points.size(), 104612u);
  EXPECT_EQ(points[7].latitude, 4025);
  EXPECT_EQ(points[7].longitude, -370);
  // A longer outline of the same layout is read whole; a trailing part of a record is not a record.
  WriteRecords(path, 104700);
  std::ofstream(path, std::ios::binary | std::ios::app) << "xy";
  ASSERT_TRUE(ReadWorldMap(path, points));
  EXPECT_EQ(points.size(), 104700u);
  // The build's own file.
  ASSERT_TRUE(ReadWorldMap(std::string(TAVIX_TEST_PROGRAM_DIR) + "world.map", points));
  EXPECT_EQ(points.size(), 104612u);
  std::remove(path.c_str());
}

TEST_F(Maps, OutlineEdgesAndMiddle) {
  scaleX = screenWidth / 360.0;
  scaleY = screenHeight / 180.0;
  const std::vector<WorldMapPoint> points = {{0, 17999}, {0, -17999}, {0, 0}, {9000, 0}, {-9000, 0}, {4025, -370}};
  Recording rec;
  DrawWorldMap(points, 90, -90, 180, scaleX, scaleY);
  const auto pixels = rec.Of(Op::Pixel);
  ASSERT_EQ(pixels.size(), points.size());
  EXPECT_EQ(pixels[0].x1, RoundToInt(359.99 * scaleX));  // 179.99 east at the right edge
  EXPECT_EQ(pixels[1].x1, RoundToInt(0.01 * scaleX));    // 179.99 west at the left edge
  EXPECT_EQ(pixels[2].x1, RoundToInt(180 * scaleX));     // Greenwich in the middle
  EXPECT_EQ(pixels[2].y1, RoundToInt(screenHeight / 2.0));
  EXPECT_EQ(pixels[3].y1, 0);
  EXPECT_EQ(pixels[4].y1, screenHeight);
  for (const auto& p : pixels) EXPECT_EQ(p.colour, 0xffff00);
  // The read-out: 0 latitude at the vertical middle, 0 longitude at the horizontal middle, and
  // Madrid where it is drawn.
  std::string lat, lon;
  FormatLatitude(0, 0, lat);
  FormatLongitude(0, 0, lon);
  EXPECT_EQ(MapReadoutText(RoundToInt(180 * scaleX), RoundToInt(screenHeight / 2.0)), lat + " - " + lon);
  FormatLatitude(40.25, 0, lat);
  FormatLongitude(3.7, 0, lon);
  const std::string madrid = MapReadoutText(pixels[5].x1, pixels[5].y1);
  EXPECT_EQ(madrid.substr(0, 2), lat.substr(0, 2));
  EXPECT_EQ(madrid.substr(madrid.size() - 6, 3), lon.substr(0, 3));
}

TEST_F(Maps, MidheavenLineLongitudes) {
  acgFlag = false;
  // Geodetic: the right ascension of the Midheaven is the east longitude.
  EXPECT_NEAR(MapLineLongitude(0), 180, 1e-12);
  EXPECT_NEAR(MapLineLongitude(10), 190, 1e-12);
  EXPECT_NEAR(MapLineLongitude(350), 170, 1e-12);
  // Astro-cartography: the body culminates at the west longitude chartSite(kSiteLongitude) + ramc - ra.
  acgFlag = true;
  const double ra =
      Norm360(ramc + chartSite(kSiteLongitude) - 50);  // culminates at 50 degrees west
  EXPECT_NEAR(MapLineLongitude(ra), 130, 1e-9);
  acgFlag = false;
}

// --- The map commands

// The map's longitude (east positive) and latitude of a pixel.
void PlaceOfPixel(int x, int y, double& eastLongitude, double& latitude) {
  eastLongitude = x / scaleX - 180;
  latitude = (screenHeight - y) / scaleY - 90;
}

// A body's lines: the two vertical lines from the top and the rest.
struct Lines {
  std::vector<platform::DrawCall> verticals, curve, pixels;
};
Lines LinesOf(const Recording& rec) {
  Lines out;
  for (const auto& c : rec.Calls()) {
    if (c.colour != kLineOrange && !(c.op == Op::Pixel && c.colour == kLineOrange)) continue;
    if (c.op == Op::Line && c.y1 == 0 && c.x1 == c.x2)
      out.verticals.push_back(c);
    else if (c.op == Op::Line)
      out.curve.push_back(c);
    else if (c.op == Op::Pixel)
      out.pixels.push_back(c);
  }
  return out;
}

// Half a pixel across and up, degrees of the map: the rounding of a drawn point.
double PixelTolerance() { return 0.5 / scaleX + 0.5 / scaleY; }

TEST_F(Maps, AstroCartographyLinesOfJupiter) {
  Recording rec;
  RunCommand(60);
  const Lines lines = LinesOf(rec);
  ASSERT_EQ(lines.verticals.size(), 2u);
  EXPECT_EQ(rec.Texts("Ju-M").size(), 1u);
  EXPECT_EQ(rec.Texts("Ju-I").size(), 1u);
  const double ra = positionTable(kJupiter, kRightAscension),
               dec = positionTable(kJupiter, kDeclination);
  const double jd = kMadridRadixJd;
  // A point of the MC line has hour angle 0: the local apparent sidereal time there is the
  // body's right ascension (IC line: 180).
  const double x = lines.verticals[0].x1, xIC = lines.verticals[1].x1;
  double lon, lat;
  PlaceOfPixel(static_cast<int>(x), 0, lon, lat);
  EXPECT_NEAR(AngleDiff(swe_sidtime(jd) * 15 + lon, ra), 0, 0.5 / scaleX + 0.01);
  PlaceOfPixel(static_cast<int>(xIC), 0, lon, lat);
  EXPECT_NEAR(std::fabs(AngleDiff(swe_sidtime(jd) * 15 + lon, ra)), 180, 0.5 / scaleX + 0.01);
  // Every point of the rising and setting curves has altitude 0 there; neighbouring samples are
  // joined (one segment a degree of hour angle) but never across the map.
  ASSERT_GT(lines.curve.size(), 250u);
  int compared = 0;
  for (const auto& c : lines.curve) {
    EXPECT_LT(std::abs(c.x2 - c.x1), 180 * scaleX);
    for (auto [px, py] : {std::pair{c.x1, c.y1}, std::pair{c.x2, c.y2}}) {
      PlaceOfPixel(px, py, lon, lat);
      double geopos[3] = {lon, lat, 0}, xin[3] = {ra, dec, 1}, xaz[3];
      swe_azalt(jd, SE_EQU2HOR, geopos, 0, 10, xin, xaz);
      // The altitude changes by at most a degree per degree of latitude or longitude.
      EXPECT_NEAR(xaz[1], 0, PixelTolerance() + 0.01) << lon << " " << lat;
      ++compared;
    }
  }
  EXPECT_GT(compared, 500);
  // The read-out where the pointer was.
  EXPECT_EQ(rec.Texts(MapReadoutText(450, 350)).size(), 1u);
  // The bottom line whole inside the map at its own font: both texts end above the bottom edge,
  // the right-hand one inside the right edge.
  const auto exits = rec.Texts(" right-click to exit ");
  ASSERT_EQ(exits.size(), 2u);
  platform::SetSurfaceFont(exits[0].font, exits[0].fontSize);
  ASSERT_GT(platform::TextHeight(), 0);
  // The map's own size, from its scales.
  const int mapWidth = RoundToInt(360 * scaleX), mapHeight = RoundToInt(180 * scaleY);
  for (const auto& c : exits) {
    EXPECT_GE(c.x1, 0);
    EXPECT_LE(c.x1 + platform::TextWidth(c.text), mapWidth);
    EXPECT_LE(c.y1 + platform::TextHeight(), mapHeight);
  }
  EXPECT_FALSE(acgFlag);
  EXPECT_EQ(mapRightAscension, 0);
}

// A day of the same sidereal time at Greenwich as `armc` (degrees), for swe_azalt to stand at a
// given right ascension of the Midheaven.
double JdOfSiderealTime(double armc) {
  double jd = 2451545.0;
  for (int i = 0; i < 4; ++i) jd -= AngleDiff(swe_sidtime(jd) * 15, armc) / 360.98564736629;
  return jd;
}

TEST_F(Maps, GeodeticLinesOfTheSun) {
  Recording rec;
  RunCommand(60);
  const Lines lines = LinesOf(rec);
  ASSERT_EQ(lines.verticals.size(), 2u);
  // The body taken on the ecliptic: its right ascension from its longitude alone.
  double ecl[3] = {positionTable(kSun, kApparentLongitude), 0, 1}, equ[3];
  swe_cotrans(ecl, equ, -chartConstants(kTrueObliquity));
  double lon, lat;
  PlaceOfPixel(lines.verticals[0].x1, 0, lon, lat);
  // On the geodetic map the RAMC is the east longitude.
  EXPECT_NEAR(AngleDiff(lon, equ[0]), 0, 0.5 / scaleX + 1e-6);
  // Each pixel of the curves: the point of the ecliptic rises or sets where the RAMC is the
  // place's east longitude.
  ASSERT_GT(lines.pixels.size(), 400u);
  for (const auto& p : lines.pixels) {
    PlaceOfPixel(p.x1, p.y1, lon, lat);
    double geopos[3] = {0, lat, 0}, xin[3] = {equ[0], equ[1], 1}, xaz[3];
    swe_azalt(JdOfSiderealTime(lon), SE_EQU2HOR, geopos, 0, 10, xin, xaz);
    EXPECT_NEAR(xaz[1], 0, PixelTolerance() + 0.01) << lon << " " << lat;
  }
}

TEST_F(Maps, WorldMapMissingOrShort) {
  // The alert, and back before the chart screen opens (the screen would be cleared).
  const std::string folder = TempPath("program/");
  std::system(("mkdir -p '" + folder + "'").c_str());
  const std::string kept = programDirectory;
  programDirectory = folder;
  for (bool present : {false, true}) {
    if (present) WriteRecords(folder + "world.map", 1000);
    Recording rec;
    RunCommand(60);
    EXPECT_TRUE(rec.Of(Op::Clear).empty()) << present;
  }
  programDirectory = kept;
  EXPECT_EQ(LogCount("alert \"|NO WORLD MAP FILE!\" buttons \"                 ENTER                 \" default 1"), 1);
  EXPECT_EQ(
      LogCount(
          "alert \"|THE FILE 'world.map'|IS DAMAGED!\" buttons \"                 ENTER                 \" default 1"),
      1);
  EXPECT_FALSE(acgFlag);
  std::system(("rm -rf '" + folder + "'").c_str());
}

// --- Graphic transits

// The size of the chart screen the graph was drawn on (the text screen may differ): the guide
// lines run across its width, 16 or 32 pixels from its top and bottom.
struct Plot {
  int width = 0, height = 0;
};
Plot plot;
void ReadPlot(const Recording& rec) {
  std::vector<platform::DrawCall> guides;
  for (const auto& c : rec.Of(Op::Line))
    if (c.colour == 0x505050 && c.width == 6) guides.push_back(c);
  ASSERT_EQ(guides.size(), 2u);
  plot.width = guides[0].x2;
  plot.height = guides[1].y1 + guides[0].y1;
}

double DayOfX(int x, double start, double end) { return start + (end - start) * x / plot.width; }

// Checks every drawn point of a curve against the reference value at the day of its x: the
// tolerance is half a pixel of the value plus the change over half a pixel of time.
template <typename Reference>
int CheckCurve(const std::vector<platform::DrawCall>& segments, double start, double end, double perPixel,
               Reference reference) {
  int n = 0;
  const double halfDay = 0.5 * (end - start) / plot.width;
  for (const auto& c : segments)
    for (auto [x, y] : {std::pair{c.x1, c.y1}, std::pair{c.x2, c.y2}}) {
      const double d = DayOfX(x, start, end);
      const double v = reference(d), rate = std::fabs(reference(d + 1) - reference(d - 1)) / 2;
      EXPECT_NEAR(y * perPixel, v * 1.0, 0.5 * std::fabs(perPixel) + rate * halfDay + 1e-4)
          << "day " << d << " y " << y;
      ++n;
    }
  return n;
}

std::vector<platform::DrawCall> Segments(const Recording& rec, std::int32_t colour) {
  std::vector<platform::DrawCall> out;
  for (const auto& c : rec.Of(Op::Line))
    if (c.colour == colour && c.width >= 2) out.push_back(c);
  return out;
}

// The pointer's read-out of a plot of kind 3..6 at the pixel (x, y), with the plot's state as
// it was drawn: the value of the text (AU, or km below 0.01 AU, or the degrees of a declination).
double ReadoutValue(int kind, int x, int y, double start, double end, double scale) {
  const std::int32_t keptWidth = screenWidth, keptHeight = screenHeight;
  screenWidth = plot.width;
  screenHeight = plot.height;
  transitPlotKind = kind;
  transitPlotStart = start;
  transitPlotEnd = end;
  transitPlotHeight = plot.height - 32;
  transitPlotScale = scale;
  const std::string text = TransitReadoutText(x, y);
  transitPlotKind = 0;
  transitPlotScale = 0;
  screenWidth = keptWidth;
  screenHeight = keptHeight;
  if (kind == 3) {
    // Degrees, the degree sign and minutes.
    std::size_t digits = text.find_first_of("0123456789");
    digits = text.find_first_not_of("0123456789", digits);
    return std::stod(text) + std::stod(text.substr(digits + 1)) / 60;
  }
  if (text.find("AU") != std::string::npos) return std::stod(text);
  return std::stod(text) / kAuKm;
}

double SweValue(double dayNumber, int body, int flags, int index) {
  double x[6];
  char err[256] = {};
  swe_calc_ut(dayNumber + 1721089.0, body, SEFLG_SWIEPH | flags, x, err);
  return x[index];
}

constexpr double kStart1990 = 2447892.5 - 1721089.0;  // 1 January 1990, 0h UT
constexpr double kStart1993 = 2448988.5 - 1721089.0;  // 1 January 1993
constexpr double kStart2000 = 2451544.5 - 1721089.0;  // 1 January 2000

TEST_F(Maps, LongitudesOfJupiterAndSaturnWithTheReadOut) {
  // A sidereal chart: the curve and the read-out show the displayed longitude, offset once.
  siderealFlag = true;
  MoveCurrentChart(kMadridRadixJd);
  const double offset = chartConstants(kDisplayOffset);
  Recording rec;
  RunCommand(61);
  siderealFlag = false;
  ReadPlot(rec);
  const int height = plot.height - 32;
  // y = 16 + displayed longitude x height / 360: the value of a pixel is (y - 16) 360 / height.
  for (auto [colour, body] : {std::pair{0xffff00, SE_JUPITER}, std::pair{0x40ffff, SE_SATURN}}) {
    const auto segments = Segments(rec, colour);
    ASSERT_GT(segments.size(), 100u) << body;
    int n = 0;
    for (const auto& c : segments)
      for (auto [x, y] : {std::pair{c.x1, c.y1}, std::pair{c.x2, c.y2}}) {
        const double d = DayOfX(x, kStart1990, kStart1993);
        const double shown = (y - 16) * 360.0 / height;
        const double reference = Norm360(SweValue(d, body, 0, 0) + offset);
        // Half a pixel (0.3 degree) and the motion over half a pixel of time.
        EXPECT_NEAR(AngleDiff(shown, reference), 0, 0.5 * 360.0 / height + 0.25 * 0.7 + 0.01) << d;
        ++n;
      }
    EXPECT_GT(n, 200);
  }
  // The read-out at the pointer (400, 300): the value of its height as the plot shows it.
  const auto readout = rec.Texts(
      " " +
      [&] {
        std::int32_t sign;
        std::string longText, compact;
        FormatZodiac(0, (300 - 16) * 360.0 / height - offset, 0, sign, longText, compact);
        return longText;
      }() +
      " - " +
      [&] {
        std::uint8_t day, month;
        std::int32_t year;
        DayNumberToDate(DayOfX(400, kStart1990, kStart1993), day, month, year);
        return IntText(day, 2) + "/" + IntText(month, 2) + "/" + IntText(year, 4) + " ";
      }());
  EXPECT_EQ(readout.size(), 1u);
  // The reference lines of the radix, Moon..Pluto.
  int references = 0;
  for (const auto& c : rec.Of(Op::Line)) references += c.colour == 0x336699 && c.x1 == 0 && c.x2 == plot.width;
  EXPECT_GE(references, 5);
  EXPECT_EQ(transitPlotKind, 0);
  EXPECT_EQ(transitPlotScale, 0);
}

TEST_F(Maps, DeclinationsOfVenusAndMarsOnOneScale) {
  // Kind 3 for Venus and Mars from 1990 to 1993: the absolute declinations (the Swiss
  // Ephemeris's, true equator of date) drifted by 0.005566 degree a year from the radix, times the
  // cosine of the declination, on the scale of the larger of the two: 1.2 times Venus's
  // inclination (swe_get_orbital_elements) plus the obliquity at the start.
  Recording rec;
  RunCommand(61);
  ReadPlot(rec);
  const int height = plot.height - 32;
  const auto venus = Segments(rec, 0xffff00), mars = Segments(rec, 0x40ffff);
  ASSERT_GT(venus.size(), 100u);
  ASSERT_GT(mars.size(), 100u);
  char err[256] = "";
  double elements[50], eps[6];
  const double startJd = kStart1990 + 1721089.0;
  swe_calc_ut(startJd, SE_ECL_NUT, 0, eps, err);
  swe_get_orbital_elements(startJd + chartConstants(kDeltaT), SE_VENUS, SEFLG_SWIEPH, elements,
                           err);
  // The inclination to the J2000 ecliptic and to that of date differ by 1e-4 degree.
  const double scale = 1.2 * elements[2] + eps[0];
  const double perPixel = -scale / height, top = height * scale / height;
  auto value = [&](int sweBody) {
    return [=](double d) {
      const double dec = SweValue(d, sweBody, SEFLG_EQUATORIAL, 1);
      return std::fabs(dec + std::cos(dec * kDeg) * (d - radixDayNumber) * 0.005566 / 365.25) - top;
    };
  };
  // As CheckCurve, with the motion of the declination itself: at its crossing of the equator the
  // absolute value turns sharply, where a difference across the turn sees no motion.
  const double halfDay = 0.5 * (kStart1993 - kStart1990) / plot.width;
  for (const auto& [segments, sweBody] : {std::pair{venus, SE_VENUS}, std::pair{mars, SE_MARS}}) {
    const auto reference = value(sweBody);
    int n = 0;
    for (const auto& c : segments)
      for (auto [x, y] : {std::pair{c.x1, c.y1}, std::pair{c.x2, c.y2}}) {
        const double d = DayOfX(x, kStart1990, kStart1993);
        const double rate = std::fabs(SweValue(d + 1, sweBody, SEFLG_EQUATORIAL, 1) -
                                      SweValue(d - 1, sweBody, SEFLG_EQUATORIAL, 1)) /
                            2;
        EXPECT_NEAR(y * perPixel, reference(d), 0.5 * std::fabs(perPixel) + rate * halfDay + 1e-4)
            << "day " << d << " y " << y;
        ++n;
      }
    EXPECT_GT(n, 200) << sweBody;
  }
  // The read-out at drawn points of Venus's curve: within half a pixel, the motion over half a
  // pixel of time and the printed minute.
  const auto reference = value(SE_VENUS);
  for (std::size_t i = 0; i < venus.size(); i += venus.size() / 7) {
    const auto& c = venus[i];
    const double d = DayOfX(c.x2, kStart1990, kStart1993);
    const double rate = std::fabs(SweValue(d + 1, SE_VENUS, SEFLG_EQUATORIAL, 1) -
                                  SweValue(d - 1, SE_VENUS, SEFLG_EQUATORIAL, 1)) /
                        2;
    EXPECT_NEAR(ReadoutValue(3, c.x2, c.y2, kStart1990, kStart1993, scale), reference(d) + top,
                0.5 * scale / height + rate * halfDay + 1.0 / 60)
        << "day " << d;
  }
}

TEST_F(Maps, GeocentricDistancesOnOneScale) {
  // Jupiter and Ceres: the larger scale (Jupiter's) holds for both, so both curves stay inside.
  Recording rec;
  RunCommand(61);
  ReadPlot(rec);
  const int height = plot.height - 32;
  const auto jupiter = Segments(rec, 0xffff00), ceres = Segments(rec, 0x40ffff);
  ASSERT_GT(jupiter.size(), 100u);
  ASSERT_GT(ceres.size(), 100u);
  CompleteElements(6);
  for (const auto& segments : {jupiter, ceres})
    for (const auto& c : segments) {
      EXPECT_GE(std::min(c.y1, c.y2), 32);
      EXPECT_LE(std::max(c.y1, c.y2), plot.height - 32);
    }
  // The scale from the top: the largest Jupiter distance x 1.2 at the start; the values read
  // back from (screenHeight - y - 32) scale / height agree with the apparent distances.
  dayNumber = kStart1990;
  fastModeFlag = InFastModeWindow(dayNumber);  // as the plot computes its instants
  int j = 6;
  ComputeBody(j);
  fastModeFlag = false;
  const double scale = 1.2 * ((1 + elementsTable(kJupiter, 3)) * elementsTable(kJupiter, 1) + 1);
  const double perPixel = -scale / height;
  auto value = [&](int sweBody) {
    return [=](double d) { return SweValue(d, sweBody, 0, 2) - (plot.height - 32) * scale / height; };
  };
  // y perPixel = value - top: turned round, (height - y) scale / height = value.
  EXPECT_GT(CheckCurve(jupiter, kStart1990, kStart2000, perPixel, value(SE_JUPITER)), 200);
  EXPECT_GT(CheckCurve(ceres, kStart1990, kStart2000, perPixel, value(SE_CERES)), 200);
  // The read-out at drawn points of Jupiter's curve: its distance that day, within half a pixel
  // of the scale, the motion over half a pixel of time and the printed 0.0001 AU.
  const double halfDay = 0.5 * (kStart2000 - kStart1990) / plot.width;
  for (std::size_t i = 0; i < jupiter.size(); i += jupiter.size() / 7) {
    const auto& c = jupiter[i];
    const double d = DayOfX(c.x2, kStart1990, kStart2000);
    const double reference = SweValue(d, SE_JUPITER, 0, 2);
    const double rate =
        std::fabs(SweValue(d + 1, SE_JUPITER, 0, 2) - SweValue(d - 1, SE_JUPITER, 0, 2)) / 2;
    EXPECT_NEAR(ReadoutValue(4, c.x2, c.y2, kStart1990, kStart2000, scale), reference,
                0.5 * scale / height + rate * halfDay + 0.5e-4)
        << "day " << d;
  }
}

TEST_F(Maps, HeliocentricDistanceAndSemiMajorAxis) {
  // Kind 5 for Ceres from 1990 to 2000 against SEFLG_HELCTR, kind 6 for Ceres with its distance
  // from the Sun against swe_get_orbital_elements; one process runs both (TAVIX_TEST_ACTIONS).
  for (int kind : {5, 6}) {
    SCOPED_TRACE(kind);
    MoveCurrentChart(kMadridRadixJd);
    dayNumber = kStart1990;
    fastModeFlag = InFastModeWindow(dayNumber);
    int c = 93;
    ComputeBody(c);
    CompleteElements(93);
    fastModeFlag = false;
    const double a = elementsTable(kCeres, 1), e = elementsTable(kCeres, 3);
    const double scale = kind == 5 ? 1.2 * ((1 + e) * a + 1) : 1.2 * (1 + e) * a;
    MoveCurrentChart(kMadridRadixJd);
    Recording rec;
    RunCommand(61);
    ReadPlot(rec);
    const int height = plot.height - 32;
    const double perPixel = -scale / height;
    const double top = height * scale / height;
    const auto curve = Segments(rec, 0xffff00);
    ASSERT_GT(curve.size(), 100u);
    if (kind == 5) {
      EXPECT_GT(CheckCurve(curve, kStart1990, kStart2000, perPixel,
                           [&](double d) { return SweValue(d, SE_CERES, SEFLG_HELCTR | SEFLG_TRUEPOS, 2) - top; }),
                200);
      // The perihelion and aphelion bars in dark grey.
      int bars = 0;
      for (const auto& l : rec.Of(Op::Line)) bars += l.colour == 0x505050 && l.x1 == l.x2 && l.style == 6;
      EXPECT_GT(bars, 100);
      // Each from the aphelion distance a (1 + e) down to the perihelion distance a (1 - e) of the
      // osculating orbit of its day (swe_get_orbital_elements), within half a pixel and 1e-3 of a
      // for the elements from the tables' state.
      for (const auto& l : rec.Of(Op::Line)) {
        if (l.colour != 0x505050 || l.x1 != l.x2 || l.style != 6) continue;
        const double d = DayOfX(l.x1, kStart1990, kStart2000);
        double el[50];
        char err[256] = {};
        swe_get_orbital_elements(d + 1721089.0 + chartConstants(kDeltaT), SE_CERES, SEFLG_SWIEPH,
                                 el, err);
        EXPECT_NEAR(l.y1 * perPixel, el[0] * (1 + el[1]) - top,
                    0.5 * std::fabs(perPixel) + 1e-3 * a)
            << d;
        EXPECT_NEAR(l.y2 * perPixel, el[0] * (1 - el[1]) - top,
                    0.5 * std::fabs(perPixel) + 1e-3 * a)
            << d;
      }
      // The radix's lines at the heliocentric distances of Mercury, Venus and Mars at the radix
      // (SEFLG_HELCTR), within half a pixel.
      for (int body : {SE_MERCURY, SE_VENUS, SE_MARS}) {
        const double distance =
            SweValue(kMadridRadixJd - 1721089.0, body, SEFLG_HELCTR | SEFLG_TRUEPOS, 2);
        double best = 1e9;
        for (const auto& l : rec.Of(Op::Line))
          if (l.colour == 0x336699 && l.x1 == 0 && l.x2 == plot.width)
            best = std::min(best, std::fabs(l.y1 * perPixel - (distance - top)));
        EXPECT_LT(best, 0.5 * std::fabs(perPixel) + 1e-5) << body;
      }
    } else {
      // The osculating semi-major axis (mass of Ceres negligible: 1e-3 of a for the state the
      // tables give, see Sort All).
      auto elements = [&](double d) {
        double el[50];
        char err[256] = {};
        swe_get_orbital_elements(d + 1721089.0 + chartConstants(kDeltaT), SE_CERES, SEFLG_SWIEPH,
                                 el, err);
        return el[0] - top;
      };
      int n = 0;
      const double halfDay = 0.5 * (kStart2000 - kStart1990) / plot.width;
      for (const auto& s : curve) {
        const double d = DayOfX(s.x2, kStart1990, kStart2000);
        EXPECT_NEAR(s.y2 * perPixel, elements(d), 0.5 * std::fabs(perPixel) + 1e-3 * a + 1e-5 * halfDay) << d;
        ++n;
      }
      EXPECT_GT(n, 10);
      // The distance from the Sun, one pixel a step.
      int pixels = 0;
      for (const auto& p : rec.Of(Op::Pixel)) {
        if (p.colour != 0x40ffff) continue;
        const double d = DayOfX(p.x1, kStart1990, kStart2000);
        EXPECT_NEAR(p.y1 * perPixel, SweValue(d, SE_CERES, SEFLG_HELCTR | SEFLG_TRUEPOS, 2) - top,
                    0.5 * std::fabs(perPixel) + 0.02 * halfDay + 1e-4)
            << d;
        ++pixels;
      }
      EXPECT_GT(pixels, 100);
      EXPECT_EQ(rec.Texts("DISTANCE FROM SUN").size(), 1u);
    }
  }
}

TEST_F(Maps, TheMoonsDistanceInKilometres) {
  // Kind 4 for the Moon over 1990: its scale is the Moon's largest distance; the curve against
  // the reference's distances, and the read-out at drawn points in kilometres (below 0.01 AU),
  // within half a pixel, the motion over half a pixel of time and the printed kilometre.
  Recording rec;
  RunCommand(61);
  ReadPlot(rec);
  const int height = plot.height - 32;
  const auto moon = Segments(rec, 0xffff00);
  ASSERT_GT(moon.size(), 100u);
  const double scale = 0.003086257676270861, perPixel = -scale / height,
               top = height * scale / height;
  const double end = kStart1990 + 365;
  EXPECT_GT(CheckCurve(moon, kStart1990, end, perPixel,
                       [&](double d) { return SweValue(d, SE_MOON, 0, 2) - top; }),
            200);
  const double halfDay = 0.5 * (end - kStart1990) / plot.width;
  int shown = 0;
  for (std::size_t i = 0; i < moon.size(); i += moon.size() / 7) {
    const auto& c = moon[i];
    const double d = DayOfX(c.x2, kStart1990, end);
    const std::int32_t keptWidth = screenWidth, keptHeight = screenHeight;
    screenWidth = plot.width;
    screenHeight = plot.height;
    transitPlotKind = 4;
    transitPlotStart = kStart1990;
    transitPlotEnd = end;
    transitPlotHeight = height;
    transitPlotScale = scale;
    const std::string text = TransitReadoutText(c.x2, c.y2);
    transitPlotKind = 0;
    transitPlotScale = 0;
    screenWidth = keptWidth;
    screenHeight = keptHeight;
    ASSERT_NE(text.find("Km - "), std::string::npos) << text;
    const double rate =
        std::fabs(SweValue(d + 1, SE_MOON, 0, 2) - SweValue(d - 1, SE_MOON, 0, 2)) / 2;
    EXPECT_NEAR(std::stod(text) / kAuKm, SweValue(d, SE_MOON, 0, 2),
                0.5 * scale / height + rate * halfDay + 0.5 / kAuKm)
        << text;
    ++shown;
  }
  EXPECT_GT(shown, 5);
}

TEST_F(Maps, SemiMajorAxisWithTheDistanceFromAPlanet) {
  // Kind 6 for Ceres and Jupiter: Ceres's semi-major axis, and its distance from Jupiter (the
  // length of the difference of their heliocentric places, SEFLG_HELCTR), on the scale of
  // Ceres's 1.2 (1 + e) a plus Jupiter's reach (1 + e) a, within half a pixel and the motion
  // over half a pixel of time.
  dayNumber = kStart1990;
  fastModeFlag = InFastModeWindow(dayNumber);
  for (int b : {93, 6}) {
    int body = b;
    ComputeBody(body);
    CompleteElements(b);
  }
  fastModeFlag = false;
  const double scale = 1.2 * (1 + elementsTable(kCeres, 3)) * elementsTable(kCeres, 1) +
                       (1 + elementsTable(kJupiter, 3)) * elementsTable(kJupiter, 1);
  MoveCurrentChart(kMadridRadixJd);
  Recording rec;
  RunCommand(61);
  ReadPlot(rec);
  const int height = plot.height - 32;
  const double perPixel = -scale / height, top = height * scale / height;
  EXPECT_EQ(rec.Texts("DISTANCE FROM JUPITER").size(), 1u);
  const auto apart = [](double d) {
    double c[6], j[6];
    char err[256] = {};
    swe_calc_ut(d + 1721089.0, SE_CERES, SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_XYZ, c,
                err);
    swe_calc_ut(d + 1721089.0, SE_JUPITER, SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_XYZ,
                j, err);
    return std::hypot(c[0] - j[0], c[1] - j[1], c[2] - j[2]);
  };
  const double halfDay = 0.5 * (kStart2000 - kStart1990) / plot.width;
  int pixels = 0;
  for (const auto& p : rec.Of(Op::Pixel)) {
    if (p.colour != 0x40ffff) continue;
    const double d = DayOfX(p.x1, kStart1990, kStart2000);
    const double rate = std::fabs(apart(d + 1) - apart(d - 1)) / 2;
    EXPECT_NEAR(p.y1 * perPixel, apart(d) - top, 0.5 * std::fabs(perPixel) + rate * halfDay + 1e-4)
        << d;
    ++pixels;
  }
  EXPECT_GT(pixels, 100);
}

TEST_F(Maps, EmptyRangeAndBodiesWithoutAnOrbitRefused) {
  // Kind 6 for the node: the input alert and the choice again; then a range whose start is its
  // end: the input alert and the range again; then cancelled. Nothing is plotted.
  Recording rec;
  RunCommand(61);
  EXPECT_EQ(LogCount(kInputAlert), 2);
  EXPECT_TRUE(rec.Of(Op::Clear).empty());
  EXPECT_EQ(transitPlotKind, 0);
  EXPECT_NEAR(dayNumber, kMadridRadixJd - 1721089.0, 1e-6);  // the radix is the chart again
}

}  // namespace
}  // namespace tavix::graphics_test
