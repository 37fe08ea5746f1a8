#include "bridge/bridgeprogram.h"

#include <QApplication>

#include "bridge/frmtcpclient.h"
#include "bridge/frmtcpserver.h"
#include "platform/numtexts.h"
#include "platform/power.h"
#include "platform/ui/qtdialogs.h"

namespace bridge {

std::unique_ptr<BridgeWindow> StartBridge(Side side) {
  QApplication::setQuitOnLastWindowClosed(false);
  // Before the window's load: a port in use there is said in a box.
  platformui::InstallRealDialogs();
  // Qt's own texts (the boxes' buttons) in the language of the bridge's.
  texts::UseQtTranslations(texts::SystemLanguage());
  platform::SystemEvents::Instance().StartWatching();
  std::unique_ptr<BridgeWindow> window;
  if (side == Side::Tamblin)
    window = std::make_unique<frmTcpClient>();
  else
    window = std::make_unique<frmTcpServer>();
  window->show();
  return window;
}

}  // namespace bridge
