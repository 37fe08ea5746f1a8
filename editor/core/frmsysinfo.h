// The system-information window, shown from the About window's System Info
// button with the facts of this system. The start-up reads the
// operating-system facts without building it (LoadOSInfo).
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
struct Editor;

class frmSysInfo : public QDialog {
  Q_OBJECT
 public:
  explicit frmSysInfo(Editor& ed, QWidget* parent = nullptr);
  ~frmSysInfo() override;

  QPlainTextEdit* txtFacts;
  QPushButton* cmdOK;

 private:
  Editor& ed_;
};

// Reads platform, version and build of the operating system into the
// editor's globals at start-up, without building the window (nothing of it
// is shown or kept).
void LoadOSInfo(Editor& ed);
