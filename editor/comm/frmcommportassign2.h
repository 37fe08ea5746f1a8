// frmCommPortAssign2: the PC port dialog. Before it is shown it finds the
// serial ports, probes them for a PLC and a modem (as far as the setting
// "Settings"/"ScanComPort" lets it) and writes what it found behind each
// port's caption; the user chooses a port (or off line) and a baud rate.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class PortScan;
struct Editor;

class frmCommPortAssign2 : public QDialog {
  Q_OBJECT
 public:
  explicit frmCommPortAssign2(Editor& ed, QWidget* parent = nullptr);
  ~frmCommPortAssign2() override;

  // Status panel 2 of the main window.
  std::function<void(const QString&)> setPanel2;

  std::array<QRadioButton*, 17> Option1{};
  QGroupBox* Frame1 = nullptr;
  QComboBox* cboBaudRate = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* cbOk = nullptr;
  QPushButton* cmdCancel = nullptr;

 public slots:
  void cbOk_Click();
  void cmdCancel_Click();
  void cboBaudRate_Click();
  void cboBaudRate_Change();

 protected:
  void done(int result) override;

 private:
  void Form_Load();
  void ShowPorts();
  Editor& ed_;
  std::unique_ptr<PortScan> scan_;
  // -1 untouched, 1 a valid rate, 0 an invalid text.
  int baudState_ = -1;
};
