// frmConfig, "COM Port Setting": the loader's COM port, station number and
// baud rate, saved in the settings store. When the port list gets the focus
// it scans COM 1 to 16 and marks the ports where a PLC answered.
#pragma once

#include <QDialog>

#include "loader/loader.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace carrowby {

class frmConfig : public QDialog {
  Q_OBJECT
 public:
  frmConfig(Loader& loader, QWidget* parent = nullptr);

  QComboBox* cbBaudRate;
  QComboBox* cbComPort;
  QLineEdit* txtStationNum;
  QPushButton* cmdOK;
  QLabel* lblBaudRate;
  QLabel* lblComPort;
  QLabel* lblStationNum;

 public slots:
  // The scan (run when the port list gets the focus).
  void Timer1_Timer();
  void cbComPort_Click();
  void cmdOK_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SelectPort(int n);
  Loader& loader_;
  PortScan scan_{};
  QByteArray scanStation_;
  bool scanning_ = false;
};

}  // namespace carrowby
