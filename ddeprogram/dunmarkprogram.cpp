#include "ddeprogram/dunmarkprogram.h"

#include <QApplication>

#include "ddeprogram/ddetexts.h"
#include "platform/dde/ddeml.h"
#include "platform/numtexts.h"
#include "platform/ui/qtdialogs.h"

namespace dunmark {

DunmarkProgram StartDunmark(const QStringList& arguments, const QString& programDir) {
  QApplication::setApplicationName(QString::fromLatin1(kAppTitle));
  // The window hides on close while a tray can bring it back.
  QApplication::setQuitOnLastWindowClosed(false);
  platformui::InstallRealDialogs();
  texts::UseQtTranslations(texts::SystemLanguage());
  // The DDE library's trace, one line per call, is for a developer who asks.
  const bool verbose =
      arguments.mid(1).contains(QStringLiteral("--verbose")) || arguments.mid(1).contains(QStringLiteral("-v"));
  if (verbose)
    dde::SetDebugSink(nullptr);
  else
    dde::SetDebugSink([](const QByteArray&) {});
  DunmarkProgram program;
  program.module = std::make_unique<Module1>();
  program.window = std::make_unique<Pellower>(*program.module, programDir);
  program.window->show();
  return program;
}

}  // namespace dunmark
