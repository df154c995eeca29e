// The keyboard's auto-repeat on X11. Kept apart: the X headers define names that clash with Qt's
// and the program's.
#include "platform/internal_x11.h"

#ifdef TAVIX_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace platform::detail {

bool X11DisplayReachable() {
#ifdef TAVIX_HAVE_X11
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  XCloseDisplay(d);
  return true;
#else
  return false;
#endif
}

bool X11GetRepeat(void* display, unsigned int& delay, unsigned int& interval) {
#ifdef TAVIX_HAVE_X11
  if (!display) return false;
  return XkbGetAutoRepeatRate(static_cast<Display*>(display), XkbUseCoreKbd, &delay, &interval);
#else
  (void)display;
  (void)delay;
  (void)interval;
  return false;
#endif
}

bool X11SetRepeat(void* display, unsigned int delay, unsigned int interval) {
#ifdef TAVIX_HAVE_X11
  if (!display) return false;
  bool ok = XkbSetAutoRepeatRate(static_cast<Display*>(display), XkbUseCoreKbd, delay, interval);
  XFlush(static_cast<Display*>(display));
  return ok;
#else
  (void)display;
  (void)delay;
  (void)interval;
  return false;
#endif
}

}  // namespace platform::detail
