// The bridge program: its one window, shown at start; it runs on in the
// tray when the window is closed and ends through the tray menu's Exit.
#include <QApplication>

#include "bridge/frmtcpserver.h"
#include "platform/power.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::SystemEvents::Instance().StartWatching();
  bridge::frmTcpServer window;
  window.show();
  return app.exec();
}
