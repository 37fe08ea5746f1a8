// Tamblin's window: connects out to an editor that listens, retries every
// 3 s while the connection is down, relays the link both ways and answers
// the editor's remote port-setting messages.
#pragma once

#include <cstdint>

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
  // The report of a failed connect: once kConnectReportMs have passed on the
  // clock since Timer2 was armed, Timer2 goes off and a socket still not
  // connected is logged. Timer2 checks every kTimer2CheckMs while armed.
  void Timer2_Timer();
  bool Connected() const;

  static constexpr int kReconnectMs = 3000;
  static constexpr int kConnectReportMs = 5000;
  static constexpr int kTimer2CheckMs = 250;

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
  // Arms Timer2; arming it again while armed keeps its time, so the
  // reconnect every 3 s does not put the report off for ever.
  void ArmTimer2();
  void AddressChanged();
  void TcpClient_Connect();
  void TcpClient_Close();
  void TcpClient_DataArrival();

  int64_t timer2ArmedMs_ = 0;  // when Timer2 was armed, on the injectable clock
};

}  // namespace bridge
