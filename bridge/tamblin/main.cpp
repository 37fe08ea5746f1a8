// Tamblin: the bridge that connects out to an editor that listens. Its one
// window is shown at start; it runs on in the tray when the window is closed
// and ends through the tray menu's Exit.
#include <QApplication>

#include "bridge/bridgeprogram.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const auto window = bridge::StartBridge(bridge::Side::Tamblin);
  return app.exec();
}
