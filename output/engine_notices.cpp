#include "output/engine_notices.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/engine_client.h"
#include "platform/platform.h"
#include "output/main_window.h"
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

void Progress(long value, long maximum) {
  if (value < 0) {
    controls.pb.SetVisible(false);
    return;
  }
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
