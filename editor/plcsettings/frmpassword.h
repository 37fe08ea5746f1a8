// The program password dialog: asks for the old password before a protected
// program may be uploaded, copied or given a new password, and for the new
// password itself. The prompts follow the case the password operation set
// (ed.comm.ops.intPswCase); OK leaves the eight characters in
// ed.plcSettings.strPlcPassword and clears blnPswCancel. It talks to no PLC.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct Editor;

class frmPassword : public QDialog {
 public:
  explicit frmPassword(Editor& ed, QWidget* parent = nullptr);
  ~frmPassword() override;

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLineEdit* txtOldPassword;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

  void cmdOk_Click();
  void cmdCancel_Click();

 private:
  Editor& ed_;
};

// The caption and the four lines of a case (1 to 8): text numbers, 0 for an
// empty line. False for any other case.
struct PasswordPrompts {
  int caption = 0;
  int line1 = 0;
  int line2 = 0;
  int line3 = 0;
  int prompt = 0;
};
bool PasswordPromptsOf(int mode, PasswordPrompts& out);
