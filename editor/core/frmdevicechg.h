// "Change PLC Type": the modal dialog of the main window's menu item that
// switches the model of the work at hand. A new model is applied at once,
// stored as the default for the next start, and marks the program as not
// translated for the new model.
#pragma once

#include "editor/core/frmdevice.h"

class QLabel;
struct Editor;

class frmDeviceChg : public PlcTypeDialog {
  Q_OBJECT
 public:
  explicit frmDeviceChg(Editor& ed, QWidget* parent = nullptr);

  QLabel* lblCurType;
  QLabel* lblCurTypeVal;

 public slots:
  void cmdOK_Click();
};
