// Wexcombe's window: listens on a local TCP port, takes one editor at a
// time and relays the link both ways, bytes unchanged toward the PLC.
// The listener binds to the setting "BindAddress" (empty: every address)
// and takes only the hosts of "AllowedHosts" (addresses separated by
// commas; empty: any host); every connection and refusal is logged.
#pragma once

#include <QStringList>

#include "bridge/bridgewindow.h"

class QLineEdit;
class QTcpServer;
class QTcpSocket;

namespace bridge {

class frmTcpServer : public BridgeWindow {
  Q_OBJECT
 public:
  explicit frmTcpServer(QWidget* parent = nullptr);
  ~frmTcpServer() override;

  void Form_Load();
  // Enter in the local-port box: listen on the port typed and save it.
  void txtLocalPort_Enter();
  bool Listening() const;
  bool Connected() const;
  quint16 LocalPort() const { return localPort_; }

  QLineEdit* txtLocalPort = nullptr;
  QTcpServer* TcpServer = nullptr;

 protected:
  void UnloadForm() override;
  int NoticeText() const override { return 1015; }
  int PortDisconnectText() const override { return 1020; }

 private:
  bool Listen(QString* error);
  void ConnectionRequest();
  void TcpServer_Close();
  void TcpServer_DataArrival();
  bool Allowed(const QString& address) const;

  QTcpSocket* connection_ = nullptr;
  quint16 localPort_ = 4001;
  QString bindAddress_;
  QStringList allowedHosts_;
};

}  // namespace bridge
