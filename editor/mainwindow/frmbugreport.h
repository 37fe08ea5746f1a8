// The error-report windows: frmBugReport saves the trace with the version,
// the date and the user's data into a text file beside the program and
// sends it to an FTP server; frmBugReportEmail edits the user's name and
// e-mail address that go into the report.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
struct Editor;

class frmBugReport : public QDialog {
  Q_OBJECT
 public:
  explicit frmBugReport(Editor& ed, QWidget* parent = nullptr);

  QLabel* Label1;
  QLineEdit* txtFtp;
  QPushButton* cmdSend;
  QTextEdit* rtfLog;

  // The Send button: hides the window, writes the report file beside the
  // program and uploads it. A failed step shows "Bug Report Server closed!
  // Bug Report is failure!" and the next step still runs.
  void cmdSend2();

 private:
  void FillReportLog();
  Editor& ed_;
  QString reportText_;
};

class frmBugReportEmail : public QDialog {
  Q_OBJECT
 public:
  explicit frmBugReportEmail(Editor& ed, QWidget* parent = nullptr);

  QLabel* lblName;
  QLabel* lblEmail;
  QLineEdit* txtName;
  QLineEdit* txtEmail;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 public slots:
  void cmdOK_Click();
  void cmdCancel_Click();

 private:
  Editor& ed_;
  bool edited_ = false;
};
