// Stovel, the ladder editor.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/submain.h"
#include "editor/mainwindow/captions.h"
#include "editor/mainwindow/frmmain.h"
#include "platform/ui/qtdialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  NameApplication();
  platformui::InstallRealDialogs();
  // The editor's version: About, the error log and the files it writes
  // (the IL file header, the backup package) carry it.
  SetProgramVersion(1, 73, 4);

  auto ed = std::make_unique<Editor>();
  StartupEnv env;
  env.commandLine = CommandLineOf(QApplication::arguments());
  env.createMainWindow = CreateMainWindow;
  // The interface language the user chose last time.
  SetTextLanguage(StoredLanguage());

  // For smoke tests and scripted runs: leave after the given time, closing
  // any dialog that is open then.
  QWidget* main = nullptr;
  int exitCode = -1;
  const int exitAfter = qEnvironmentVariableIntValue("KELVO_EXIT_AFTER_MS");
  if (exitAfter > 0)
    QTimer::singleShot(exitAfter, &app, [&] {
      for (int i = 0; i < 16; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) break;
        modal->close();
      }
      exitCode = main && main->isVisible() ? 0 : 1;
      app.exit(exitCode);
    });

  main = SubMain(*ed, env);
  // No main window: a required font is missing and the program ends.
  if (!main) return 1;
  const int rc = exitCode >= 0 ? exitCode : app.exec();
  delete main;
  return rc;
}
