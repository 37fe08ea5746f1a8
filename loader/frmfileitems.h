// frmFileItems, "Content List": what the opened package holds, whether the
// PLC has a data bank, a clock and a second port, and the station number
// inside the package's second-port setting, which the user may change
// before the download.
#pragma once

#include <QDialog>

#include "loader/loader.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace carrowby {

class frmFileItems : public QDialog {
  Q_OBJECT
 public:
  frmFileItems(Loader& loader, QWidget* parent = nullptr);

  QCheckBox *chkProgram, *chkUnUpload, *chkPassword, *chkHoldArea, *chkDataBank, *chkCalendar, *chkComExt,
      *chkComments, *chkNickname;
  QLabel *lblProgram, *lblUnUpload, *lblPassword, *lblHoldArea, *lblDataBank, *lblCalendar, *lblComExt, *lblProtocol,
      *lblStationNumExt, *lblComments, *lblNickname;
  QLineEdit* txtStationNumExt;

 public slots:
  void txtStationNumExt_Change();

 private:
  void Form_Load();
  void Row(QCheckBox* box, QLabel* label, bool shown, int& y);
  static void Grey(QLabel* label);
  Loader& loader_;
  bool loading_ = false;
};

}  // namespace carrowby
