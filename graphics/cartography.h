// Cartography (command 60): the outline of the world from "world.map" and, for up to ten chosen
// bodies, the lines where each culminates, anti-culminates, rises and sets, either as
// astro-cartography lines for the chart's instant or as geodetic equivalents (the Midheaven of a
// place fixed by its east longitude); a read-out of the place under the pointer until the right
// mouse button ends the command.
//
// The map runs from latitude 90 at the top to -90 at the bottom and from longitude -180 (west) at
// the left to 180 (east) at the right, scaleX = screenWidth / 360 and scaleY = screenHeight / 180
// pixels per degree. Right ascensions and declinations are apparent, of date, in degrees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavix {

// Astro-cartography chosen (clear: geodetic equivalents); cleared when the command ends.
extern bool acgFlag;
// The right ascension of the body whose lines are drawn, degrees; 0 when the command ends.
extern double mapRightAscension;

void CartographyMap();

// One point of the outline: hundredths of a degree, north and east positive.
struct WorldMapPoint {
  std::int16_t latitude = 0, longitude = 0;
};
// The outline of the world map file: its records, as many as its size holds (4 bytes each).
// False when the file is missing or holds fewer than the 104612 records of the outline.
bool ReadWorldMap(const std::string& path, std::vector<WorldMapPoint>& points);
// Plots the points whose latitude lies in [bottom, top] as single pixels in 0xffff00:
// x = round(Norm(longitude - referenceLongitude) xScale), Norm adding 360 to a negative value,
// y = round(screenHeight - (latitude - bottom) yScale).
void DrawWorldMap(const std::vector<WorldMapPoint>& points, double top, double bottom, double referenceLongitude,
                  double xScale, double yScale);
// The map's x in degrees from its left edge of the meridian where the Midheaven has the right
// ascension L: geodetic, the east longitude L; astro-cartography, the west longitude
// chartSite(kSiteLongitude) + ramc - L of the chart's instant.
double MapLineLongitude(double L);
// The read-out of the place under the pointer at (x, y): latitude and longitude (east of the map
// handed over west positive), as "40n25 - 3w42".
std::string MapReadoutText(int x, int y);

}  // namespace tavix
