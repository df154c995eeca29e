// Planetary weighting (command 41): every body the current chart computed scored by dignities,
// receptions, dispositors, angularity, aspects to the Sun and the Moon, parallels and the shape
// of the chart, and listed from the heaviest down with the labels of the criteria it met; a first
// page sums up the dignities and receptions under traditional and under modern rulership.
//
// Longitudes are positionTable component 1 (apparent, true equinox of date, degrees), the signs
// those of the displayed longitudes (the display offset chartConstants(kDisplayOffset) added).
#pragma once

#include <string>

namespace tavix {

void ListPlanetaryWeighting();

// The scorers, in the order the command calls them. They read the current chart and add to
// bodyWeights and to the reason texts listLines (a run of labels, each after one blank); the
// caller clears both (ClearWeights) first.
void ClearWeights();
// One pass, system 0 traditional or 1 modern: fills dignityWords(k, 2) with the summary's names.
void RulershipScores(int system);
void WeightCriteria();
// The ten planets only (those the chart computed).
void ChartShapeScores();

// The domicile ruler of the sign a body is in, under system 0 (traditional) or 1 (modern); 0 for
// none. Leaves the sign in signNumber.
int SignRuler(int body, int system);

}  // namespace tavix
