// The yardstick of the editor's start-up: a main window of the same size
// with one label, shown, and left as soon as the event loop runs, as the
// editor leaves under KELVO_EXIT_WHEN_SHOWN. The label makes it load and
// draw a font, as any window with a text does. The exit code tells whether
// it was visible, and a visible one says so on standard output with its
// title, as the editor does.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Stovel"));
  window.setCentralWidget(new QLabel(QStringLiteral("Stovel")));
  window.resize(1024, 768);
  window.show();
  QTimer::singleShot(0, &app, [&] {
    if (!window.isVisible()) return app.exit(1);
    std::fputs(("shown: " + window.windowTitle() + u'\n').toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    app.exit(0);
  });
  return app.exec();
}
