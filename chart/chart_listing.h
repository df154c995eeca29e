// The texts of the computed bodies and the listing of a chart's positions: the shared result
// list keyed by the degree within the sign, sorted and printed as coloured rows. The engine calls
// these through its client after each reduced body and after the last body of a listed chart.
#pragma once

namespace tavix {

// positionTextTable, bodyZodiacTexts and bodySignTable(body, 1) from the body's longitude and
// motion code.
void MakePositionTexts(int body);
// Enters a body (or another code) in the shared result list with the key of `value` (degrees):
// its degree within the sign, or with a harmonic factor of 0 or less value times 10,000; nothing
// past the list's 13,000 entries.
void AddSortEntry(int body, double value);
void PrintPositionRow(int row, int body);
// After the last body of a listed chart: the angles, the lunar points and the angles entered,
// the list sorted and printed.
void FinishChartListing();
// Points the engine's client at the texts, the chart listing and the chart angles.
void InstallChartListing();

}  // namespace tavix
