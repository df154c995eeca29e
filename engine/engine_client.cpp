/*
 * Forwards the engine's reports and questions to function pointers in one shared struct, testing
 * each for null at every call, so entries may be installed or cleared between calls.
 */
#include "engine/engine_client.h"

namespace tavix {

EngineClient engineClient;

void ReportBodyReduced(int body) {
  if (engineClient.bodyReduced) engineClient.bodyReduced(body);
}

void ReportChartListingDue() {
  if (engineClient.chartListingDue) engineClient.chartListingDue();
}

void RunComputeAngles() {
  if (engineClient.computeAngles) engineClient.computeAngles();
}

void ReportInstantShifted() {
  if (engineClient.instantShifted) engineClient.instantShifted();
}

// With no alert installed the answer is 0, the same as a closed alert.
int EngineAlert(const std::string& text, const std::string& buttons, int defaultButton) {
  return engineClient.alert ? engineClient.alert(text, buttons, defaultButton) : 0;
}

int EngineNoticeAndKey(const std::string& text) {
  return engineClient.noticeAndKey ? engineClient.noticeAndKey(text) : 0;
}

void ReportProgress(long value, long maximum) {
  if (engineClient.progress) engineClient.progress(value, maximum);
}

// EventValue calls this after setting dayNumber but before computing the bodies at t.
void ReportSearchInstant(double t) {
  if (engineClient.searchInstant) engineClient.searchInstant(t);
}

}  // namespace tavix
