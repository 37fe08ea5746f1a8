// Stovel, the ladder editor.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/submain.h"
#include "editor/mainwindow/captions.h"
#include "editor/mainwindow/frmmain.h"
#include "platform/ui/qtdialogs.h"

namespace {

// Calls a function once, when the watched widget is first shown.
class ShowWatcher : public QObject {
 public:
  ShowWatcher(QObject* parent, std::function<void()> shown) : QObject(parent), shown_(std::move(shown)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && shown_) {
      auto shown = std::move(shown_);
      shown_ = nullptr;
      shown();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> shown_;
};

}  // namespace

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

  // For smoke tests and scripted runs: KELVO_EXIT_WHEN_SHOWN leaves once
  // the main window has been shown, KELVO_EXIT_AFTER_MS after the given
  // time. Leaving closes any dialog that is open then or opens later and
  // ends every event loop; the exit code tells whether the main window was
  // visible, and a visible one says so on standard output with its title
  // ("shown: " and the title).
  QWidget* main = nullptr;
  int exitCode = -1;
  QTimer leaving;
  QObject::connect(&leaving, &QTimer::timeout, &app, [&] {
    for (int i = 0; i < 16; ++i) {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) break;
      modal->close();
    }
    if (exitCode < 0) {
      exitCode = main && main->isVisible() ? 0 : 1;
      if (exitCode == 0) {
        std::fputs(("shown: " + main->windowTitle() + u'\n').toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
      }
    }
    app.exit(exitCode);
  });
  const auto leave = [&] { leaving.start(0); };
  if (qEnvironmentVariableIntValue("KELVO_EXIT_WHEN_SHOWN") > 0) {
    env.createMainWindow = [&](Editor& e) {
      main = CreateMainWindow(e);
      if (main && main->isVisible())
        leave();
      else if (main)
        main->installEventFilter(new ShowWatcher(main, leave));
      return main;
    };
  }
  const int exitAfter = qEnvironmentVariableIntValue("KELVO_EXIT_AFTER_MS");
  if (exitAfter > 0) QTimer::singleShot(exitAfter, &app, leave);

  main = SubMain(*ed, env);
  // No main window: a required font is missing and the program ends.
  if (!main) return 1;
  const int rc = exitCode >= 0 ? exitCode : app.exec();
  delete main;
  return rc;
}
