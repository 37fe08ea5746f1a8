// Carrowby, the package loader: downloads one backup package of the editor
// into a PLC over a serial port.
#include <QApplication>

#include "loader/frmloader.h"
#include "platform/numtexts.h"
#include "platform/ui/qtdialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Carrowby"));
  platformui::InstallRealDialogs();
  // The open dialog in the user's language, as the loader's own texts.
  texts::UseQtTranslations(texts::SystemLanguage());
  carrowby::frmLoader window;
  // No package (the open dialog cancelled or the file refused): the program ends.
  if (!window.Form_Load()) return 0;
  window.show();
  return app.exec();
}
