// Tamblin's window: connects out to an editor that listens, retries every
// 3 s while the connection is down, relays the link both ways and answers
// the editor's remote port-setting messages.
#pragma once

#include "bridge/bridgewindow.h"

class QLineEdit;
class QPushButton;
class QTcpSocket;
class QTimer;

namespace bridge {

class frmTcpClient : public BridgeWindow {
  Q_OBJECT
 public:
  explicit frmTcpClient(QWidget* parent = nullptr);
  ~frmTcpClient() override;

  void Form_Load();
  void cmdConnect_Click();
  void Timer1_Timer();
  void Timer2_Timer();
  bool Connected() const;

  QLineEdit* txtIP = nullptr;
  QLineEdit* txtRemotePort = nullptr;
  QPushButton* cmdConnect = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;
  QTcpSocket* TcpClient = nullptr;

 protected:
  void UnloadForm() override;
  int NoticeText() const override { return 1016; }
  int PortDisconnectText() const override { return 1018; }

 private:
  void StartConnecting();
  void AddressChanged();
  void TcpClient_Connect();
  void TcpClient_Close();
  void TcpClient_DataArrival();
};

}  // namespace bridge
