// Three views of the sky at the chart's instant and place (the constellation strips, the horizon
// panoramas with the zenith view, the visible sphere). The horizontal coordinates they draw come
// from EquatorialToHorizontal (chart/mundane_positions.h).
#pragma once

#include <cstdint>
#include <string>

namespace tavix {

// Vertical shift in pixels that ProjectSkyPoint applies in the Constellations view (command
// 55); 0 outside it.
extern std::int32_t skyViewOffsetY;

// Ecliptic longitude and latitude (degrees, of date) to right ascension 0..360 and declination
// (degrees) with the true obliquity of date.
void RotateSkyPoint(double longitude, double latitude, double& ra, double& dec);

// scaleX and scaleY as pixels per degree for xRange degrees across and yRange degrees up.
void SetViewScale(double xRange, double yRange);
// Screen point of a view point x degrees across and y up: x grows to the left in the
// Constellations view (right ascension as on the sky) and to the right in the Horizon view
// (azimuth as seen from inside); y grows upward, shifted by skyViewOffsetY in command 55.
void ProjectSkyPoint(double x, double y, std::int32_t& px, std::int32_t& py);
// A star (index > 0) as a point sized by its magnitude, or the name of body -index.
void DrawSkyMarker(std::int32_t px, std::int32_t py, int index, double magnitude);
// The proper name of a catalogue star (its name from character 7 on) beside its point when it
// is at least as bright as `limit`.
void DrawSkyLabel(const std::string& name, double magnitude, std::int32_t px, std::int32_t py, double limit);
// A frame along the edges of the drawing area.
void DrawViewFrame();

// Menu commands 55, 56 and 57.
void ConstellationsView();
void HorizonView();
void SphereView();

// The compass strip of horizon panel p (0..3): 13 characters, the direction the panel looks
// to in the middle.
std::string HorizonCompassStrip(int panel);

}  // namespace tavix
