// Stovel, the ladder editor.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>

#include "platform/ui/qtdialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Stovel"));
  platformui::InstallRealDialogs();

  QMainWindow main;
  main.setWindowTitle(QStringLiteral("Stovel"));
  main.setCentralWidget(new QMdiArea(&main));
  main.resize(1024, 768);
  main.show();

  // For smoke tests and scripted runs: leave after the given time.
  const int exitAfter = qEnvironmentVariableIntValue("KELVO_EXIT_AFTER_MS");
  if (exitAfter > 0) QTimer::singleShot(exitAfter, &app, [&] { app.exit(main.isVisible() ? 0 : 1); });
  return app.exec();
}
