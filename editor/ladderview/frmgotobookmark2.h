// frmGotoBookmark2: the "Go to Label" window: one list of every page of the
// ladder (no limit of 50); choosing one goes to its row. The main window
// shows it modally; it stays loaded after its first use.
#pragma once

#include <QDialog>

class QComboBox;
struct Editor;

class frmGotoBookmark2 : public QDialog {
  Q_OBJECT
 public:
  explicit frmGotoBookmark2(Editor& ed, QWidget* parent = nullptr);

  QComboBox* Combo1;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Form_Activate();
  void Combo1_Click(int index);

  Editor& ed_;
  bool blnFilling_ = false;
  int intLastIndex_ = 0;
};
