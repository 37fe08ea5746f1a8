// frmTcpipAssign3: the connection dialog that chooses the transport of the
// PLC link (serial port, TCP client, TCP server, UDP client, relay service),
// takes the host and port of the socket transports, prepares the main
// window's socket control and stores the choice in section "TCPIP". It does
// not connect; the dispatcher connects a TCP client when it needs the link.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class WinsockLink;
struct Editor;

// The entry of the connect-type list for a connect type, and back.
int ConnectTypeToEntry(int type);
int EntryToConnectType(int entry);
// A port text as a port number 1..65535; 0 when it is not one.
int32_t PortNumberOfText(const QString& text);

class frmTcpipAssign3 : public QDialog {
  Q_OBJECT
 public:
  frmTcpipAssign3(Editor& ed, WinsockLink* winsock, QWidget* parent = nullptr);
  ~frmTcpipAssign3() override;

  // What OK does to the main window: close its serial port, enable its
  // menus for a type, load the relay window hidden.
  std::function<void()> closeMainPort;
  std::function<void(int type)> applyMenus;
  std::function<void()> loadTethra;

  QComboBox* cbConnectType = nullptr;
  QLineEdit* txtIP = nullptr;
  QLineEdit* txtPort = nullptr;
  QLabel* lblConnectType = nullptr;
  QLabel* lblIP = nullptr;
  QLabel* lblPort = nullptr;
  QLabel* lblTethra60 = nullptr;
  QPushButton* cbOK = nullptr;
  QPushButton* cbCancel = nullptr;

 public slots:
  void cbConnectType_Click();
  void txtIP_Change();
  void txtPort_Change();
  void cbOk_Click();
  void cbCancel_Click();

 protected:
  void done(int result) override;

 private:
  void Form_Load();
  void ApplyConnectTypeLayout();

  Editor& ed_;
  WinsockLink* winsock_;
  bool changed_ = false;
  bool loading_ = false;
  int type_ = 1;
};
