// The close of the memory editors' windows: Esc, Cancel and the window's
// close button all pass through the window's close question, and once it
// has let the window go, later closes pass without asking again.
#pragma once

#include <QCloseEvent>
#include <QDialog>

class GuardedCloseDialog : public QDialog {
 public:
  using QDialog::QDialog;

 protected:
  // The window's question before it closes: true when it may close now.
  virtual bool QueryClose() = 0;
  // Called every time the window closes, before it goes.
  virtual void BeforeClose() {}

  // True when the window may close (it is marked closing from then on).
  bool MayClose() {
    if (!closing_ && !QueryClose()) return false;
    closing_ = true;
    return true;
  }
  void reject() override {
    if (!MayClose()) return;
    BeforeClose();
    QDialog::reject();
  }
  void closeEvent(QCloseEvent* event) override {
    if (!MayClose()) {
      event->ignore();
      return;
    }
    BeforeClose();
    event->accept();
    QDialog::reject();
  }

  bool closing_ = false;
};
