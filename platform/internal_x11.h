// The X11 calls of the layer, free of Qt and X headers.
#pragma once

namespace platform::detail {

// An X server answers at the display that DISPLAY names.
bool X11DisplayReachable();
bool X11GetRepeat(void* display, unsigned int& delay, unsigned int& interval);
bool X11SetRepeat(void* display, unsigned int delay, unsigned int interval);

}  // namespace platform::detail
