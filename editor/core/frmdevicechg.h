// "Change PLC Type": the modal dialog of the main window's menu item that
// switches the model of the work at hand. A new model is applied at once,
// stored as the default for the next start, and marks the program as not
// translated for the new model.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
struct Editor;

class frmDeviceChg : public QDialog {
  Q_OBJECT
 public:
  explicit frmDeviceChg(Editor& ed, QWidget* parent = nullptr);

  QLabel* lblCurType;
  QLabel* lblCurTypeVal;
  QLabel* lblPlcType;
  QComboBox* cbPlcType;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 public slots:
  void cmdOK_Click();
  void cmdCancel_Click();

 private:
  Editor& ed_;
};
