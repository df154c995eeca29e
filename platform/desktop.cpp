// The desktop's opener, the clock, chance and the keyboard repeat settings.
#include <QDesktopServices>

#include "platform/internal.h"

namespace platform {

using namespace detail;

namespace {

QUrl UrlOf(const std::string& target) {
  QString t = PathOf(target).trimmed();
  QUrl u(t, QUrl::StrictMode);
  // A web page or an address keeps its scheme; everything else is a local file.
  if (u.isValid() && u.scheme().size() > 1 &&
      (u.scheme() == "http" || u.scheme() == "https" || u.scheme() == "mailto" ||
       u.scheme() == "file"))
    return u;
  // A plain name like notes.txt has no scheme and is resolved against the current directory. A
  // scheme not listed above also ends up as a file name.
  return QUrl::fromLocalFile(QFileInfo(t).absoluteFilePath());
}

}  // namespace

bool OpenWithDesktop(const std::string& target) {
  // A script run records the request and reports success without starting another program.
  if (S().scriptActive) {
    Log("open " + target);
    return true;
  }
  if (!S().app) return false;
  return QDesktopServices::openUrl(UrlOf(target));
}

bool OpenInTextEditor(const std::string& path) {
  if (S().scriptActive) {
    Log("edit " + path);
    return true;
  }
  if (!S().app) return false;
  // The path is not parsed as a URL, so a file name that looks like one still opens as a file.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(PathOf(path)).absoluteFilePath()));
}

DateTime Now() {
  // Date and time come from one reading, so midnight cannot fall between them.
  QDateTime n = QDateTime::currentDateTime();
  QDate d = n.date();
  QTime t = n.time();
  return DateTime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

// Falls back to 0 at midnight, so a difference taken across it is negative.
double SecondsSinceMidnight() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

double Random() {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  double r = u(S().random);
  // Rounding can make some library implementations return 1.0; mapping it to 0 keeps the result
  // below 1.
  return r < 1.0 ? r : 0.0;
}

void SetKeyboardRepeat(int delayIndex, int rateIndex) {
  auto& s = S();
  if (!s.app || QGuiApplication::platformName() != "xcb") return;
  void* display = X11Display();
  if (!display) return;
  // Delay index 0..3: 250 ms to 1 s; rate index 0..31: about 2.5 to 30 repeats a second.
  unsigned int delay = 250u + 250u * static_cast<unsigned int>(std::clamp(delayIndex, 0, 3));
  // Index 0 gives 2.5 a second, an interval of 400 ms; index 31 gives 30, rounded to 33 ms.
  double perSecond = 2.5 + 27.5 * std::clamp(rateIndex, 0, 31) / 31.0;
  unsigned int interval = static_cast<unsigned int>(std::lround(1000.0 / perSecond));
  // Saved once, before the first change, so a later call does not overwrite the user's settings
  // with ours. If they cannot be read, nothing is changed.
  if (!s.repeatSaved) {
    if (!X11GetRepeat(display, s.savedDelay, s.savedInterval)) return;
    s.repeatSaved = true;
  }
  X11SetRepeat(display, delay, interval);
}

namespace detail {

void* X11Display() {
#ifdef TAVIX_HAVE_X11
  // Null before the application exists or when it does not run on X11. The connection belongs to
  // Qt and must not be closed.
  if (auto* x = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
    return x->display();
#endif
  return nullptr;
}

}  // namespace detail
}  // namespace platform
