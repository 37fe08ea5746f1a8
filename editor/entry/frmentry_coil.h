// "[Coil]--Entry & Edit": the operand of a SET, RST, PLS or PLF output in
// the cursor row's output cell. The kind options write the kind's name into
// the row at once; Cancel and the close box put the whole output cell back.
#pragma once

#include <array>

#include "editor/core/ladder.h"
#include "editor/entry/entrydialog.h"

class QGroupBox;
class QRadioButton;

class frmEntry_Coil : public EntryDialogBase {
  Q_OBJECT
 public:
  explicit frmEntry_Coil(Editor& ed, QWidget* parent = nullptr);

  QGroupBox* Frame1;
  std::array<QRadioButton*, 4> Option2{};

 public slots:
  void cmdOK_Click() override;
  void cmdReference_Click() override;
  void Option2_Click(int index);
  void cboCompTypeNum_Change();
  void cboCompTypeNum_Click();

 protected:
  void RestoreCell() override;

 private:
  void Form_Load();
  int intCoilKind_ = 0;
};
