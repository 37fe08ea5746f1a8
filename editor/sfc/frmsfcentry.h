// frmSfcEntry: the small modal dialog in which the user gives the symbol
// (State, Jump, Reset or a vertical line) and the state number of a chart
// element. It opens from the exchange fields of ed.sfc and writes them back
// on OK; Cancel and Esc leave -1 as the state number.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct Editor;

class frmSfcEntry : public QDialog {
 public:
  explicit frmSfcEntry(Editor& ed, QWidget* parent = nullptr);

  QLabel* lblSymbol = nullptr;
  QComboBox* cbSymbol = nullptr;
  QLabel* lblState = nullptr;
  QLineEdit* tbState = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void reject() override;  // Esc

 private:
  void Form_Load();
  void FitCaptions();
  Editor& ed_;
};
