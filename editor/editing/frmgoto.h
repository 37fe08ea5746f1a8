// frmGoto: the small go-to window. Its mode (Tag) chooses what the value is:
// "1" a grid row, "2" a program step, "3" the device of Find Driven.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct Editor;

class frmGoto : public QDialog {
  Q_OBJECT
 public:
  frmGoto(Editor& ed, const QString& tag, QWidget* parent = nullptr);

  QString Tag;
  QLabel* lblGoto;
  QLineEdit* tbGoto;
  QPushButton* cbOK;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Esc acts as OK in the go-to modes; Find Driven is left without a device.
  void reject() override;

 private:
  // The button, and the title and label of the window's mode, from the
  // tables (each time it shows and on a language switch).
  void ApplyTexts();
  void cbOK_Click();

  Editor& ed_;
};
