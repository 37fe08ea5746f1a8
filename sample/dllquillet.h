// Quillet, the sample client of the PLC access component: one window that
// creates a commPlcCB object, connects one station on a serial port and
// reads and writes one contact and one register by their operand names.
// Every PLC access starts from a button or from Enter.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class _commPlcCB;

namespace com {
class IDispatch;
}

class DllQuillet : public QWidget {
  Q_OBJECT
 public:
  explicit DllQuillet(QWidget* parent = nullptr);
  ~DllQuillet() override;

  void Form_Load();
  void cmdConnect_Click();
  void cmdDisconnect_Click();
  void cmdContactRead_Click();
  void cmdRegRead_Click();
  void txtContactWrite_Enter();
  void txtRegWrite_Enter();

  QComboBox* cbComPort = nullptr;
  QLineEdit* txtStationNum = nullptr;
  QPushButton* cmdConnect = nullptr;
  QPushButton* cmdDisconnect = nullptr;
  QGroupBox* Frame1 = nullptr;
  QLineEdit* txtContact = nullptr;
  QLineEdit* txtContactWrite = nullptr;
  QLineEdit* txtContactRead = nullptr;
  QPushButton* cmdContactRead = nullptr;
  QLineEdit* txtReg = nullptr;
  QLineEdit* txtRegWrite = nullptr;
  QLineEdit* txtRegRead = nullptr;
  QPushButton* cmdRegRead = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Read(const QString& name, QLineEdit* box, bool contact);
  void Write(const QString& name, QLineEdit* box, bool contact);

  std::shared_ptr<com::IDispatch> objPlcCB;
  // The component, or nullptr when it could not be created.
  _commPlcCB* plc_ = nullptr;
  int16_t intPort = 1;
  int16_t intStationNo = 0;
  int32_t lngStationHandle = 0;
  QString strContact;
  QString strReg;
};

// What Quillet's main() does: the real message boxes in place first (the
// component shows its own boxes through them too) and Qt's own texts in the
// user's language, then the window, shown.
std::unique_ptr<DllQuillet> StartQuillet();
