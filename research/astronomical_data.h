// The astronomical data page (menu command 40, key F2): forty quantities of the chart's instant
// and place in two columns: time scales and times of day, galactic reference points, the
// barycentre, the vernal point, the solar apogees, nutation, precession, obliquity and
// ayanamsa; the Moon's velocity, phase and parallax, its nodes and apogees in all their
// variants, the natural apsides, the White Moon, the Dark Moons and the Parts of Fortune.
#pragma once

#include <cstdint>
#include <string>

#include "common/arrays.h"

namespace tavix {

// One item of the page: its label, its value text (empty: the label alone) and its colour.
struct DataItem {
  std::string label;
  std::string value;
  std::int32_t colour = 0;
};

// The forty items of the chart computed last, item k in element k (odd items on the left, even
// on the right). Recomputes the cusps under the current house system, the natural apsides
// (lunarPoints 22, 23), the Dark Moons (24, 25) and the barycentre (slot 97).
Array1<DataItem, 40> AstronomicalDataItems();
// Hours reduced into 0..24.
double ReduceHours(double hours);
// Menu command 40: the items in their two columns, with the page header and the pause when the
// command runs on its own.
void AstronomicalData();

}  // namespace tavix
