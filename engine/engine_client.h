// What the engine hands to the layers above it. The engine computes; the texts and the listing of
// a chart's rows, the chart angles of the houses, and whatever the user must read or answer are
// done by the functions installed here (the program installs them at start-up). An entry left
// empty does nothing, so that the engine runs alone in its tests and benchmarks.
#pragma once

#include <string>

namespace tavix {

struct EngineClient {
  // A body has been reduced to its apparent place: its texts, and its entry in the listing of a
  // listed chart (chartKind 1..7).
  void (*bodyReduced)(int body) = nullptr;
  // The last body of a listed chart has no position: the listing still closes the chart.
  void (*chartListingDue)() = nullptr;
  // The chart angles and the chart points 97..102 for the current RAMC.
  void (*computeAngles)() = nullptr;
  // The instant of the chart moved (a solar time kind): the header fields follow it.
  void (*instantShifted)() = nullptr;
  // An alert: "|"-separated lines, "|"-separated buttons; returns the button chosen (0 closed).
  int (*alert)(const std::string& text, const std::string& buttons, int defaultButton) = nullptr;
  // A notice on the current text line, then a wait for one key; returns its code (0 closed).
  int (*noticeAndKey)(const std::string& text) = nullptr;
  // Progress of a long computation: value of maximum; a negative value hides the bar.
  void (*progress)(long value, long maximum) = nullptr;
  // An instant of a search has been evaluated: the searching command's progress display and stop
  // requests. The command sets this entry for its own length.
  void (*searchInstant)(double t) = nullptr;
};

extern EngineClient engineClient;

// The entries, each doing nothing while it is empty.
void ReportBodyReduced(int body);
void ReportChartListingDue();
void RunComputeAngles();
void ReportInstantShifted();
int EngineAlert(const std::string& text, const std::string& buttons, int defaultButton);
int EngineNoticeAndKey(const std::string& text);
void ReportProgress(long value, long maximum);
void ReportSearchInstant(double t);

}  // namespace tavix
