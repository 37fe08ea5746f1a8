// The system-information window. Loaded hidden at start-up to read the
// operating-system facts; shown from the About window's System Info button
// with the facts of this system.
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

  // Reads platform, version and build into the editor's globals, then the
  // window is done (the caller destroys it).
  void GetOSInfo();

  QPlainTextEdit* txtFacts;
  QPushButton* cmdOK;

 private:
  Editor& ed_;
};

// The facts the hidden window reads at start-up, read without building the
// window (nothing of it is shown or kept).
void LoadOSInfo(Editor& ed);
