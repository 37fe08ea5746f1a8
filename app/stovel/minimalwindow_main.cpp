// The yardstick of the editor's start-up: a main window of the same size
// with one label, shown, and left as soon as the event loop runs, as the
// editor leaves under KELVO_EXIT_WHEN_SHOWN. The label makes it load and
// draw a font, as any window with a text does. The exit code tells whether
// it was visible.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setCentralWidget(new QLabel(QStringLiteral("Stovel")));
  window.resize(1024, 768);
  window.show();
  QTimer::singleShot(0, &app, [&] { app.exit(window.isVisible() ? 0 : 1); });
  return app.exec();
}
