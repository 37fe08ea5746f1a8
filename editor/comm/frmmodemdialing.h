// frmModemDialing: the small modeless window shown while the modem dials,
// with a Cancel button that asks the running dial to stop.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
struct Editor;

class frmModemDialing : public QDialog {
  Q_OBJECT
 public:
  explicit frmModemDialing(Editor& ed, QWidget* parent = nullptr);
  QLabel* Label1 = nullptr;
  QPushButton* cbCancel = nullptr;

 public slots:
  void cbCancel_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Form_Load();
  void Form_Unload();
  Editor& ed_;
};
