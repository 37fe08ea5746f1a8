// The About window of the Help menu: title, version, description, the legal
// warning, and a button that shows the facts of this system.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class LogoPicture;
struct Editor;

class frmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit frmAbout(Editor& ed, QWidget* parent = nullptr);

  QLabel* lblTitle;
  QLabel* lblVersion;
  QLabel* lblDescription;
  QLabel* lblDisclaimer;
  LogoPicture* imgLogo;
  QFrame* Line1;
  QFrame* Line2;
  QPushButton* cmdOK;
  QPushButton* cmdSysInfo;

 public slots:
  void cmdOK_Click();
  void cmdSysInfo_Click();

 private:
  Editor& ed_;
};

// Shows the About window modally.
void ShowAboutWindow(Editor& ed, QWidget* parent);
