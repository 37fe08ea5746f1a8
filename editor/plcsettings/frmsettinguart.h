// The second COM port dialog: shows the setting of the PLC's second serial
// port (the decoded fields in ed.plcSettings.port2) and lets the user choose
// its application and parameters. Transmit checks the entries, builds
// ed.plcSettings.strCommPort2Setting and leaves ed.comm.ops.strUartDlgResult
// empty so that the operation sends it; Cancel leaves "User Cancel", the
// close box "User Unload". It never talks to the PLC itself.
#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct Editor;
struct Port2Fields;

class frmSettingUART : public QDialog {
 public:
  explicit frmSettingUART(Editor& ed, QWidget* parent = nullptr);

  QLabel* Label1;
  QLabel* lbl485_232;
  QLabel* Label2;
  QComboBox* cboAppType;
  QGroupBox* fraCpuLink;
  QLabel* lblStNum_CpuLink;
  QComboBox* cboStNum_CpuLink;
  QLabel* lblBR;
  QComboBox* cboBR;
  QLabel* lblNum_SlaveSt;
  QComboBox* cboNum_SlaveSt;
  QLabel* lblCommContenet;
  QComboBox* cboCommContenet;
  QLabel* lblNum_Retry_Comm;
  QComboBox* cboNum_Retry_Comm;
  QLabel* lblTime_TimeOut;
  QComboBox* cboTime_TimeOut;
  QGroupBox* fraMasterSlave;
  QRadioButton* optMasterSlave[2];
  QGroupBox* fraHighLow_Speed;
  QRadioButton* optHighLow_Speed[2];
  QGroupBox* fraNonProtocol;
  QLabel* Label10;
  QComboBox* cboBaudRate;
  QLabel* lblSN_Modbus;
  QComboBox* cboSN_Modbus;
  QGroupBox* Frame1;
  QRadioButton* optDataLength[2];
  QGroupBox* Frame3;
  QRadioButton* optParity[3];
  QGroupBox* Frame4;
  QRadioButton* optStopBits[2];
  QGroupBox* Frame5;
  QRadioButton* optStartCh[2];
  QLineEdit* txtStartCh;
  QGroupBox* Frame6;
  QRadioButton* optStopCh[2];
  QLineEdit* txtStopCh;
  QPushButton* cbTransmitSetting;
  QPushButton* cbCancel;

  // True while a box shows its text in red (a refused entry).
  static bool IsRed(const QWidget* box);

  void cboAppType_Click();
  void cbTransmitSetting_Click();
  void cbCancel_Click();

 protected:
  void done(int result) override;

 private:
  void BuildAppList();
  void FillNumberList(QComboBox* box, int first, int last);
  void FillBaudRates(bool modbus);
  void ShowLinkBaud(bool show);
  void ShowMasterFields(bool show);
  void ShowFormatNonProtocol();
  void ShowFormatModbus();
  void FillCpuLinkFields();
  void CheckStation(QComboBox* box);
  void CheckLinkBaud();
  void CheckSerialBaud();
  void CheckCharBox(QLineEdit* box);
  void optStartCh_Click(int index);
  // The serial format word of the options and the baud box into
  // strPort2Format; a message text when the baud rate is refused.
  QString BuildFormatWord(bool bit8, bool bit9);
  QString CpuLinkChecks();
  void Build();
  QString App() const;
  Editor& ed_;
  Port2Fields& f_;
};
