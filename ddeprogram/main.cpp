// dunmark: the DDE server program. It keeps a project of channels, stations
// and items, reaches the PLCs through the PLC access component and serves
// every item to DDE clients as the service "Pellower". Closing the window
// hides it; the tray menu's Exit (or File > Exit, Alt+X) ends the program.
#include <QApplication>

#include "ddeprogram/ddeproject.h"
#include "ddeprogram/ddetexts.h"
#include "ddeprogram/pellower.h"
#include "platform/ui/qtdialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(dunmark::kAppTitle));
  QApplication::setApplicationVersion(QStringLiteral(DUNMARK_VERSION));
  // The window hides on close; the program ends only through Exit.
  QApplication::setQuitOnLastWindowClosed(false);
  platformui::InstallRealDialogs();
  dunmark::Module1 module;
  dunmark::Pellower window(module, QCoreApplication::applicationDirPath());
  window.show();
  return window.Ended() ? 0 : app.exec();
}
