// Makes "world.map": the outline of the world as 104,612 points of two little-endian 16-bit
// integers, latitude x 100 then longitude x 100 (east positive), plotted one by one. The points
// are spread evenly along the shore lines of the source as the map draws them (degrees of
// longitude and latitude alike), so that drawn as single pixels they show continuous coasts; the straight edges where the source cuts land at the 180th meridian
// and closes Antarctica along the bottom of the map are left out.
//
// Usage: make_worldmap <outline file> <output file>
// The outline file holds one "longitude latitude" point per line (degrees), closed rings
// separated by blank lines, '#' comment lines. The file is written under a temporary name, read
// back, checked and only then renamed.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "tools/support/tool_support.h"

namespace {

using namespace tavix::tools;

namespace fs = std::filesystem;

constexpr std::size_t recordCount = 104612;
constexpr std::uintmax_t fileBytes = recordCount * 4;

struct Point {
  double lon, lat;
};

using Ring = std::vector<Point>;

std::vector<Ring> ReadRings(const fs::path& source) {
  const std::string where = source.string();
  std::vector<Ring> rings;
  Ring ring;
  int number = 0;
  auto endRing = [&]() {
    if (ring.empty()) return;
    const std::string at = where + " ring ending at line " + std::to_string(number);
    if (ring.size() < 4) Fail(at + ": fewer than four points");
    if (ring.front().lon != ring.back().lon || ring.front().lat != ring.back().lat)
      Fail(at + ": the ring is not closed");
    rings.push_back(std::move(ring));
    ring.clear();
  };
  for (const std::string& line : ReadLines(source)) {
    ++number;
    if (!line.empty() && line[0] == '#') continue;
    if (line.find_first_not_of(" \t") == std::string::npos) {
      endRing();
      continue;
    }
    std::istringstream fields(line);
    Point p{};
    std::string rest;
    if (!(fields >> p.lon >> p.lat) || (fields >> rest))
      Fail(where + " line " + std::to_string(number) + ": expected longitude and latitude");
    if (std::fabs(p.lon) > 180.0 || std::fabs(p.lat) > 90.0)
      Fail(where + " line " + std::to_string(number) + ": point outside the globe");
    ring.push_back(p);
  }
  endRing();
  if (rings.empty()) Fail(where + ": no outline");
  return rings;
}

// A segment along the 180th meridian or along the bottom edge of the map: not a coast.
bool IsMapEdge(const Point& a, const Point& b) {
  const bool meridian = std::fabs(a.lon) == 180.0 && std::fabs(b.lon) == 180.0;
  const bool bottom = a.lat < -89.99 && b.lat < -89.99;
  return meridian || bottom;
}

// Longitude difference from a to b; a coast that crosses the 180th meridian steps the short way.
double LongitudeStep(const Point& a, const Point& b) {
  double d = b.lon - a.lon;
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return d;
}

double Distance(const Point& a, const Point& b) { return std::hypot(LongitudeStep(a, b), b.lat - a.lat); }

// The coast lines: each ring cut at its map-edge segments into polylines. A ring without such
// segments stays one closed line.
std::vector<Ring> CoastLines(const std::vector<Ring>& rings) {
  std::vector<Ring> lines;
  for (const Ring& ring : rings) {
    const std::size_t n = ring.size() - 1;  // segments
    std::size_t start = n;
    for (std::size_t s = 0; s < n; ++s)
      if (IsMapEdge(ring[s], ring[s + 1])) {
        start = s + 1;  // begin after an edge, so that no coast line wraps over one
        break;
      }
    if (start == n) {
      lines.push_back(ring);
      continue;
    }
    Ring current;
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t s = (start + k) % n;
      const Point& a = ring[s];
      const Point& b = ring[s + 1];
      if (IsMapEdge(a, b)) {
        if (current.size() >= 2) lines.push_back(current);
        current.clear();
        continue;
      }
      if (current.empty()) current.push_back(a);
      current.push_back(b);
    }
    if (current.size() >= 2) lines.push_back(current);
  }
  return lines;
}

double Length(const Ring& line) {
  double sum = 0.0;
  for (std::size_t i = 1; i < line.size(); ++i) sum += Distance(line[i - 1], line[i]);
  return sum;
}

// Spreads exactly `total` points over the lines in proportion to their lengths (largest
// remainders), each line's points evenly along it at the middles of equal parts.
std::vector<Point> SpreadPoints(const std::vector<Ring>& lines, std::size_t total,
                                double& spacing) {
  std::vector<double> lengths;
  for (const Ring& line : lines) lengths.push_back(Length(line));
  const double sum = std::accumulate(lengths.begin(), lengths.end(), 0.0);
  spacing = sum / static_cast<double>(total);
  std::vector<std::size_t> counts(lines.size());
  std::vector<std::pair<double, std::size_t>> remainders;
  std::size_t given = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const double quota = lengths[i] / spacing;
    counts[i] = static_cast<std::size_t>(quota);
    given += counts[i];
    remainders.push_back({quota - std::floor(quota), i});
  }
  std::sort(remainders.begin(), remainders.end(),
            [](const auto& x, const auto& y) { return x.first > y.first || (x.first == y.first && x.second < y.second); });
  for (std::size_t k = 0; given < total; ++k, ++given) ++counts[remainders[k].second];

  std::vector<Point> points;
  points.reserve(total);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (counts[i] == 0) continue;
    const Ring& line = lines[i];
    const double step = lengths[i] / static_cast<double>(counts[i]);
    std::size_t segment = 1;
    double segmentStart = 0.0;
    for (std::size_t j = 0; j < counts[i]; ++j) {
      const double at = (static_cast<double>(j) + 0.5) * step;
      while (segment + 1 < line.size() &&
             segmentStart + Distance(line[segment - 1], line[segment]) < at) {
        segmentStart += Distance(line[segment - 1], line[segment]);
        ++segment;
      }
      const Point& a = line[segment - 1];
      const Point& b = line[segment];
      const double d = Distance(a, b);
      const double f = d > 0.0 ? std::clamp((at - segmentStart) / d, 0.0, 1.0) : 0.0;
      double lon = a.lon + f * LongitudeStep(a, b);
      if (lon > 180.0) lon -= 360.0;
      if (lon < -180.0) lon += 360.0;
      points.push_back({lon, a.lat + f * (b.lat - a.lat)});
    }
  }
  return points;
}

std::int16_t Hundredths(double degrees) {
  return static_cast<std::int16_t>(std::lround(degrees * 100.0));
}

void CheckFile(const PendingOutput& file, const std::string& source) {
  const std::string bytes = file.ReadBack();
  if (bytes.size() != fileBytes)
    Fail(file.Temporary() + " has " + std::to_string(bytes.size()) + " bytes, expected " +
         std::to_string(fileBytes) + " (made from " + source + ")");
  std::vector<Point> points;
  for (std::size_t r = 0; r < recordCount; ++r) {
    const int lat = GetInt16(bytes, 4 * r);
    const int lon = GetInt16(bytes, 4 * r + 2);
    if (lat < -9000 || lat > 9000 || lon < -18000 || lon > 18000)
      Fail(source + ": record " + std::to_string(r + 1) + " is outside the globe (" +
           std::to_string(lat) + ", " + std::to_string(lon) + ")");
    points.push_back({lon / 100.0, lat / 100.0});
  }
  // Capes of the continents, east positive: the nearest outline point must lie within 0.1
  // degrees (the 1:50m shore lines keep every coast to a few kilometres).
  struct Cape {
    const char* name;
    double lat, lon;
  };
  constexpr std::array<Cape, 6> capes{{{"Cabo da Roca", 38.78, -9.50},
                                       {"Cape Agulhas", -34.83, 20.00},
                                       {"Kanyakumari", 8.08, 77.54},
                                       {"Cape York", -10.69, 142.53},
                                       {"Cape Prince of Wales", 65.64, -168.09},
                                       {"Cape Froward", -53.90, -71.30}}};
  for (const Cape& cape : capes) {
    double nearest = 1e9;
    for (const Point& p : points) nearest = std::min(nearest, std::hypot(p.lon - cape.lon, p.lat - cape.lat));
    if (nearest > 0.1)
      Fail(source + ": no outline point near " + cape.name + " (nearest " +
           std::to_string(nearest) + " degrees away)");
  }
  const auto [south, north] = std::minmax_element(points.begin(), points.end(),
      [](const Point& a, const Point& b) { return a.lat < b.lat; });
  std::printf("world.map: %zu points, latitudes %.2f .. %.2f\n", points.size(), south->lat,
              north->lat);
}

}  // namespace

int main(int argc, char** argv) {
  StartTool("make_worldmap");
  if (argc != 3) {
    std::cerr << "usage: make_worldmap <outline file> <output file>\n";
    return 2;
  }
  const fs::path source = argv[1];
  const fs::path target = argv[2];
  if (!fs::exists(source)) Fail("source file missing: " + source.string());

  const std::vector<Ring> rings = ReadRings(source);
  const std::vector<Ring> lines = CoastLines(rings);
  double spacing = 0.0;
  const std::vector<Point> points = SpreadPoints(lines, recordCount, spacing);
  if (points.size() != recordCount)
    Fail(source.string() + ": spread " + std::to_string(points.size()) + " points, expected " +
         std::to_string(recordCount));
  // On a map 1920 pixels wide a pixel spans 0.1875 degrees: points further apart than that
  // would leave gaps in the coasts.
  if (spacing > 360.0 / 1920.0)
    Fail(source.string() + ": the shore lines are too long for the file's points (spacing " +
         std::to_string(spacing) + " degrees)");
  std::printf("world.map: %zu rings, %zu coast lines, points %.4f degrees apart\n", rings.size(),
              lines.size(), spacing);

  std::string bytes;
  bytes.reserve(fileBytes);
  for (const Point& p : points) {
    PutInt16(bytes, Hundredths(p.lat));
    PutInt16(bytes, Hundredths(p.lon));
  }
  PendingOutput pending(target);
  pending.Write(bytes);
  CheckFile(pending, source.string());
  pending.Commit();
  return 0;
}
