// The remote port-settings window ("Remote COM Port Assignment"): over the
// PLC link's TCP socket it asks the connected bridge for the serial ports of
// its machine (01) and for the port and line settings it uses (02), shows
// them, and sends the settings the user chose (03); the bridge's 03 answer
// closes the window. While the window is open the socket hands every
// received text to DoRx first.
#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;
class QTimer;
class WinsockLink;

class frmComPortAssignRemote : public QDialog {
  Q_OBJECT
 public:
  frmComPortAssignRemote(WinsockLink& winsock, QWidget* parent = nullptr);
  ~frmComPortAssignRemote() override;

  // True when the text was a port-setting message and has been handled.
  bool DoRx(const QByteArray& text);

  void cmdOK_Click();
  void cmdRefresh_Click();
  void Timer1_Timer();
  void Timer2_Timer();
  bool Hourglass() const;

  QComboBox* cbComPort;
  QComboBox* cbBaudRate;
  QComboBox* cbParity;
  QComboBox* cbDataBits;
  QComboBox* cbStopBits;
  QPushButton* cmdOK;
  QPushButton* cmdRefresh;
  QTimer* Timer1;
  QTimer* Timer2;
  // The user chose an entry in a box; a 02 answer being written is no choice.
  bool blnChanged = false;
  bool blnFilling = false;

 private:
  bool Connected() const;
  void SendListPorts();
  void SendReadSettings();
  void SendSetSettings();
  void HandleRemoteReply(const QByteArray& text);
  void FillRemotePortList(const QList<QByteArray>& fields);
  void ShowRemoteSettings(const QList<QByteArray>& fields);
  void SetHourglass(bool on);
  void Form_Unload();

  WinsockLink& winsock_;
  bool unloaded_ = false;
};
