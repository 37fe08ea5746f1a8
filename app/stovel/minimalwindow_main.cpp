// The yardstick of the editor's start-up: an empty main window of the same
// size, shown, and left as soon as the event loop runs, as the editor leaves
// under KELVO_EXIT_WHEN_SHOWN. The exit code tells whether it was visible.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.resize(1024, 768);
  window.show();
  QTimer::singleShot(0, &app, [&] { app.exit(window.isVisible() ? 0 : 1); });
  return app.exec();
}
