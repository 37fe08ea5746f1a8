// The link table's row dialog: one row of the table (slave station,
// command, length, master device, slave data, Word/Bit) entered or changed
// for the instruction the list window edits (LINK or MBUS). The list window
// fills the row buffer, sets its mode and shows the dialog modally; OK checks
// the entries and writes them back into the buffer.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

#include "editor/memory/commtable.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct Editor;

// The row buffer the list window and the row dialog share.
struct CommRowBuffer {
  CommRow row;
  int16_t intCommRowMode = 0;    // 1 an existing row is edited (its device texts shown), 0 a new row
  int16_t intCommRowResult = 0;  // not 0: the dialog accepted a change
};

// The MBUS functions of the command list: the Modbus function code of an
// entry (the hex number of its first three characters, "H03" gives 3), the
// command code (1 Read, 2 Write, 3 Single Write) and the Modbus data type of
// a function code (2 gives 1; 3, 6 and 16 give 4; 4 gives 3; others 0).
int ModbusFunctionOfText(const QString& entry);
int16_t ModbusCommandOfFunction(int function);
int16_t ModbusSlaveType(int function);
// True for the coil and input functions (1, 2, 5, 15), whose rows are Bit rows.
bool ModbusBitFunction(int function);
// The master devices a Modbus function allows ("Y,M,S,T,C" for the coil and
// input reads, "T,C,D" for the register functions, "X,Y,M,S,T,C" for the
// coil writes) and the warning shown for another letter.
QString ModbusMasterDevices(int function);
QString ModbusMasterWarning(int function);

class frmCommDataEdit : public QDialog {
  Q_OBJECT
 public:
  frmCommDataEdit(Editor& ed, CommRowBuffer& buffer, int16_t inst, QWidget* parent = nullptr);

  QLineEdit* txtSlaveNum = nullptr;
  QComboBox* cbCommand = nullptr;
  QLineEdit* txtDataLen = nullptr;
  QLineEdit* txtMasterStartAddr = nullptr;
  QLineEdit* txtSlaveStartAddr = nullptr;
  QComboBox* cbCompType = nullptr;  // "Word" 0, "Bit" 1
  QLabel* lblSlaveNum = nullptr;
  QLabel* lblCommand = nullptr;
  QLabel* lblDataLen = nullptr;
  QLabel* lblMasterStartAddr = nullptr;
  QLabel* lblSlaveStartAddr = nullptr;
  QLabel* lblCompType = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  bool Accepted() const { return blnCommRowAccepted_; }

  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Changed() { buffer_.intCommRowResult = -1; }
  void CommandChanged();
  void CompTypeChanged();
  void MasterChanged();
  int SelectedFunction() const;

  Editor& ed_;
  CommRowBuffer& buffer_;
  int16_t inst_;
  bool blnCommRowAccepted_ = false;
  bool loading_ = true;
};
