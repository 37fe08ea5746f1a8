// frmPackage, "PLC Backup": the user chooses what goes into a backup
// package; the window reads it all from the PLC over the main window's link
// and writes the .PKG file that the package loader takes.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class LinkPort;
struct Editor;

class frmPackage : public QDialog {
  Q_OBJECT
 public:
  // Loads the window (Form_Load): reads what the PLC offers.
  explicit frmPackage(Editor& ed, QWidget* parent = nullptr);
  ~frmPackage() override;

  QCheckBox* chkProgram;
  QCheckBox* chkComments;
  QCheckBox* chkNickname;
  QCheckBox* chkHoldArea;
  QCheckBox* chkDataBank;
  QCheckBox* chkCalendar;
  QCheckBox* chkComExt;
  QCheckBox* chkInitPlc;
  QCheckBox* chkUnUpload;
  QLineEdit* txtDataBank;
  QLineEdit* txtPassword;
  QLabel* lblPassword;
  QLabel* lblInit;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
  QStatusBar* StatusBar1;
  QTimer* Timer1;

 public slots:
  void cmdOK_Click();
  void cmdCancel_Click();
  void chkProgram_Click();
  void chkUnUpload_Click();
  void Timer1_Timer();

 protected:
  void done(int result) override;

 private:
  void Form_Load();
  void Form_Unload();
  bool IsAnythingChosen();
  bool CheckDataBankRange();
  // Reads what the package takes beyond the upload and writes the file;
  // false (after its message) when a read failed or the file was not
  // written.
  bool WritePackageFile(const QString& path);

  Editor& ed_;
  LinkPort* port_ = nullptr;
  bool unloaded_ = false;
  int statusTicks_ = 0;
};
