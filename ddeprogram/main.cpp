// dunmark: the DDE server program. It keeps a project of channels, stations
// and items, reaches the PLCs through the PLC access component and serves
// every item to DDE clients as the service "Pellower". Closing the window
// hides it in the tray (without a tray it ends the program); the tray
// menu's Exit (or File > Exit, Alt+X) ends the program. --verbose (-v)
// writes the DDE library's trace to the standard error stream.
#include <QApplication>

#include "ddeprogram/dunmarkprogram.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationVersion(QStringLiteral(DUNMARK_VERSION));
  const dunmark::DunmarkProgram program = dunmark::StartDunmark(app.arguments(), QCoreApplication::applicationDirPath());
  return program.window->Ended() ? 0 : app.exec();
}
