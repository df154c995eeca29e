// Graphic transits (command 61): one quantity of one or two bodies plotted against time over a
// date range (time from left to right over the whole width), the radix values of the Moon..Pluto
// as reference lines, and a read-out that turns the pointer's position back into a date and a
// value. Usable without a chart.
//
// Kinds: 1 longitude, 2 fourth-harmonic longitude (degrees, apparent, true equinox of date, shown
// with the display offset), 3 declination (degrees, its absolute value), 4 geocentric distance,
// 5 heliocentric distance, 6 semi-major axis (AU). Day numbers are universal time.
#pragma once

#include <cstdint>
#include <string>

namespace tavix {

// The plot state; every value is 0 again when the command ends.
extern std::int32_t transitPlotKind;
extern double transitPlotStart;
extern double transitPlotEnd;
extern std::int32_t transitPlotMargin;
extern std::int32_t transitPlotHeight;
// Kinds 1 and 2: the longitude multiplier (1 or 4); kinds 3 to 6: the value at the top of the
// plot (degrees or AU).
extern double transitPlotScale;
extern std::int32_t transitSecondBody;
extern std::int32_t transitPrevX;
extern std::int32_t transitPrevY;

void GraphicTransitsPlot();

// The x of a day number on the plot of the range transitPlotStart..transitPlotEnd.
std::int32_t TransitPlotX(double day);
// The y of a value: kinds 1 and 2 a longitude (no display offset), 16 pixels below the top for 0
// and 16 above the bottom for 360 of the displayed longitude times the multiplier; kinds 3 to 6,
// 32 pixels above the bottom for 0 and 32 below the top for transitPlotScale.
std::int32_t TransitPlotY(double value);
// The scale that one body needs at the current instant, its elements computed: kind 3 the
// largest declination it can reach (degrees), kinds 4 and 5 its largest distance and kind 6 its
// largest heliocentric distance (AU), each with a margin. 0 for a body without an orbit in
// kind 6.
double TransitBodyScale(int kind, int body);
// The read-out of a pointer position: the value at y and the date at x, as the plot shows them.
std::string TransitReadoutText(int x, int y);

}  // namespace tavix
