// Wexcombe's window: listens on a local TCP port, takes one editor at a
// time and relays the link both ways, bytes unchanged toward the PLC.
// The listener binds to the setting "BindAddress" (empty: every address;
// a text that is no address: no listening at all, said in the log and a
// message) and takes only the hosts of "AllowedHosts" (addresses separated
// by commas; empty: any host); every connection and refusal is logged. A
// connected editor that sends no whole request for "IdleSeconds" seconds
// (default 600; 0: no limit) is closed, logged, and the next one may
// connect. The editor's bytes go to the PLC request by request
// (RequestGatherer): a piece of a request that stays incomplete is dropped
// and logged.
#pragma once

#include <QStringList>
#include <cstdint>

#include "bridge/bridgewindow.h"

class QLineEdit;
class QTimer;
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
  bool Connected() const;
  // The idle check of the held connection and of an incomplete request (run
  // every second by a timer).
  void IdleTick();

  static constexpr int kDefaultIdleSeconds = 600;
  static constexpr int kIdleCheckMs = 1000;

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
  // Closes the held connection and the port, and listens again.
  void EndConnection();
  bool Allowed(const QString& address) const;
  void LogDropped(int bytes);

  QTcpSocket* connection_ = nullptr;
  QString peer_;
  QTimer* idleTimer_ = nullptr;
  // Bytes of an incomplete request from the editor, held until it is whole.
  RequestGatherer requests_;
  // When the editor's last whole request came (or it connected).
  int64_t lastHeardMs_ = 0;
  int idleSeconds_ = kDefaultIdleSeconds;
  quint16 localPort_ = 4001;
  QString bindAddress_;
  QStringList allowedHosts_;
};

}  // namespace bridge
