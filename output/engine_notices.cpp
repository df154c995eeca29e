#include "output/engine_notices.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>

#include "engine/engine_client.h"
#include "platform/platform.h"
#include "output/main_window.h"
#include "output/page_header.h"
#include "output/state.h"
#include "output/writer.h"

namespace tavix {

namespace {

int Alert(const std::string& text, const std::string& buttons, int defaultButton) {
  return platform::MessageBox(text, buttons, defaultButton);
}

// The text on the current line, then the first key (or the window closed).
int NoticeAndKey(const std::string& text) {
  platform::DrawText(0, textLineY, text);
  for (;;) {
    const platform::Event e = platform::WaitForEvent();
    if (e.kind == platform::EventKind::KeyDown || e.kind == platform::EventKind::Close) return e.keyCode;
  }
}

// A long computation that reports its progress can be stopped: every 50 ms the pending events
// are handled (a click on a shown stop button) and Esc asks the computation to stop.
std::chrono::steady_clock::time_point lastStopPoll;

void PollStopRequest() {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastStopPoll < std::chrono::milliseconds(50)) return;
  lastStopPoll = now;
  if (platform::TakePendingKey() == platform::kKeyEscape) cancelFlag = true;
  platform::ProcessPendingEvents();
}

void Progress(long value, long maximum) {
  if (value < 0) {
    controls.pb.SetVisible(false);
    return;
  }
  if (value == 0) lastStopPoll = std::chrono::steady_clock::now();
  PollStopRequest();
  const int top = static_cast<int>(std::min<long>(maximum, INT_MAX));
  if (value == 0) {
    controls.pb.SetValue(0);
    controls.pb.SetMaximum(top);
    controls.pb.SetVisible(true);
  }
  controls.pb.SetValue(static_cast<int>(std::min<long>(value, INT_MAX)));
}

}  // namespace

void InstallEngineNotices() {
  engineClient.alert = &Alert;
  engineClient.noticeAndKey = &NoticeAndKey;
  engineClient.progress = &Progress;
  engineClient.instantShifted = &BuildChartHeaderFields;
}

}  // namespace tavix
