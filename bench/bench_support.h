// Set-up shared by the benchmarks of the engine: the program's data beside the benchmark program,
// and the options of a plain chart.
#pragma once

namespace bench {

// The program directory of the build beside the benchmark, the engine's start values and tables,
// the theory files loaded, the options of an apparent tropical chart with delta-T and no radix,
// at `latitude` (north positive) and `longitude` (west positive), degrees; the Swiss Ephemeris
// pointed at its files.
void SetUpEngine(double latitude, double longitude);

}  // namespace bench
