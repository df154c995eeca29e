// The chart wheel of the current chart: a single wheel, or a double wheel with the current
// (transit) positions outside and the radix inside, with the houses of either chart.
#pragma once

namespace tavix {

// Menu command 52, the keys F5..F8 and the solar quotidian. Callers set menuCommand (52, or 25
// for the solar quotidian, which labels the wheel "PSSR") and graphicFlag. When the current
// instant is not the radix it asks which wheel to draw; closing that question sets cancelFlag
// and draws nothing. Leaves the three wheel flags cleared and the houses of the current instant
// in cuspTable.
void NatalChartWheel();

}  // namespace tavix
