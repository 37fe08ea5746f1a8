// The one Qt application object a test program needs: made on first use and
// kept to the end. App is QCoreApplication for the link tests and
// QApplication (include <QApplication>) for the window tests.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSize>
#include <QString>

template <class App = QCoreApplication>
App& TestApp() {
  static int argc = 1;
  static char name[] = "kelvo_tests";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication* existing = QCoreApplication::instance()) return *static_cast<App*>(existing);
  return *new App(argc, argv);
}

// The window tests' application on one screen of the given size, as the
// program would meet it: the offscreen platform reads its screens from a
// file. An application made before keeps its screen (a test that depends
// on the size compares QGuiApplication::primaryScreen()->size(); ctest runs
// each case in a program of its own).
template <class App>
App& TestAppOnScreen(const QSize& screen) {
  if (!QCoreApplication::instance() && qgetenv("QT_QPA_PLATFORM").startsWith("offscreen")) {
    const QString file = QDir::temp().filePath(QStringLiteral("kelvo_screen_%1x%2_%3.json")
                                                   .arg(screen.width())
                                                   .arg(screen.height())
                                                   .arg(QCoreApplication::applicationPid()));
    QFile f(file);
    if (f.open(QIODevice::WriteOnly)) {
      f.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2, "dpi": 96, "dpr": 1}]})")
                  .arg(screen.width())
                  .arg(screen.height())
                  .toUtf8());
      f.close();
      qputenv("QT_QPA_PLATFORM", (QStringLiteral("offscreen:configfile=") + file).toLocal8Bit());
    }
  }
  return TestApp<App>();
}
