// The one Qt application object a test program needs: made on first use and
// kept to the end. App is QCoreApplication for the link tests and
// QApplication (include <QApplication>) for the window tests.
#pragma once

#include <QCoreApplication>

template <class App = QCoreApplication>
App& TestApp() {
  static int argc = 1;
  static char name[] = "kelvo_tests";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication* existing = QCoreApplication::instance()) return *static_cast<App*>(existing);
  return *new App(argc, argv);
}
