// "[Applied Instruction]--Entry & Edit": the application instruction of a
// function box typed as one line, mnemonic and operands separated by blanks
// ("DMOVP D0 D2", "P10"). OK checks the line and writes it into the cursor
// row's output cell; Ref hands the line over to the full
// application-instruction dialog instead. Cancel and the close box put the
// output cell back as it was.
#pragma once

#include "editor/core/ladder.h"
#include "editor/entry/entrydialog.h"

class QLabel;
class QLineEdit;

class frmEntry_Fun_Pre : public EntryDialogBase {
  Q_OBJECT
 public:
  explicit frmEntry_Fun_Pre(Editor& ed, QWidget* parent = nullptr);

  QLabel* Label1;
  QLineEdit* txtFunInstr;

 public slots:
  void cmdOK_Click() override;
  void cmdReference_Click() override;
  void txtFunInstr_Change();

 protected:
  void RestoreCell() override;

 private:
  void Form_Load();
};
