// "[Contact]--Entry & Edit": the device of one contact cell ("A", "B", "P",
// "F", "S") with its nickname, wiring and comment. The opener chooses the
// element code (intEntryElementCode); the dialog's OK writes the cell (that
// code and the device), the comment record and the undo groups.
#pragma once

#include "editor/core/ladder.h"
#include "editor/entry/entrydialog.h"

class frmEntry_Contact : public EntryDialogBase {
  Q_OBJECT
 public:
  explicit frmEntry_Contact(Editor& ed, QWidget* parent = nullptr);

 public slots:
  void cmdOK_Click() override;
  void cboCompTypeNum_Change();
  void cboCompTypeNum_Click();

 protected:
  void RestoreCell() override;

 private:
  void Form_Load();
  typLadderCell udtSavedCell_;
  int savedCol_ = 0;
  int savedRow_ = 0;
  bool haveCell_ = false;
};
