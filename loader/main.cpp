// Carrowby, the package loader: downloads one backup package of the editor
// into a PLC over a serial port.
#include <QApplication>

#include "loader/frmloader.h"
#include "platform/ui/qtdialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Carrowby"));
  platformui::InstallRealDialogs();
  carrowby::frmLoader window;
  // No package (the open dialog cancelled or the file refused): the program ends.
  if (!window.Form_Load()) return 0;
  window.show();
  return app.exec();
}
