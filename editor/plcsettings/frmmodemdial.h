// The modem dial dialog: the telephone number to dial and the dialling
// time-out. Dial leaves the trimmed number in ed.comm.strPhoneNumber (kept
// for the run, offered again at the next dial), sets blnPressDial, and
// stores an edited time-out of 40 seconds or more as "Settings"/
// "ModemTimeout". Closing it without Dial dials nothing.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct Editor;

class frmModemDial : public QDialog {
 public:
  explicit frmModemDial(Editor& ed, QWidget* parent = nullptr);

  QLabel* Label1;
  QLineEdit* txtPhoneNum;
  QLabel* lblTimeout;
  QLineEdit* txtTimeout;
  QPushButton* cbDial;

  bool blnTimeoutEdited = false;
  void cbDial_Click();

 private:
  Editor& ed_;
};
