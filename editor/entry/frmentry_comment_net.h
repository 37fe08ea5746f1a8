// "Net Comment Entry": the two-line comment of the cursor row (a comment
// row above a network). Each line holds at most 100 bytes and turns red when
// it is wider; OK makes the row a comment row, Cancel, Esc and the close
// box put its output cell back as it was.
#pragma once

#include <array>

#include "editor/entry/entrydialog.h"

class QLabel;
class QLineEdit;

class frmEntry_Comment_Net : public EntryDialogBase {
  Q_OBJECT
 public:
  explicit frmEntry_Comment_Net(Editor& ed, QWidget* parent = nullptr);

  QLabel* Label1;
  std::array<QLineEdit*, 2> txtNetCmt{};

 public slots:
  void cmdOK_Click() override;
  void txtNetCmt_Change(int index);

 protected:
  void RestoreCell() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
};
