// The reference of the start-up benchmark: a bare Qt main window with a menu bar, shown, that
// quits at its first idle moment (the first turn of its event loop).

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  QMenu* file = window.menuBar()->addMenu("&File");
  file->addAction("E&xit", &app, &QApplication::quit);
  window.resize(800, 600);
  window.show();
  QTimer::singleShot(0, &app, &QApplication::quit);
  return app.exec();
}
