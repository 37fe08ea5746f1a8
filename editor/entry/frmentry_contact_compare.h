// "Number Contact Properties--Entry & Edit": a compare contact at the cursor
// cell: a head cell 134 with the operator, then 183, 184 (16-bit) or 183 to
// 186 (32-bit) with the operands. The contact is typed as one line
// ("D>= D0 K100000") or, after Ref, composed from the operator list and two
// parameter boxes with their device pickers. Nothing is written before OK.
#pragma once

#include <array>

#include "editor/entry/entrydialog.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;

class frmEntry_Contact_Compare : public EntryDialogBase {
  Q_OBJECT
 public:
  explicit frmEntry_Contact_Compare(Editor& ed, QWidget* parent = nullptr);

  QGroupBox* fraCC;
  QLineEdit* tbCC;
  QComboBox* cboCC;
  QCheckBox* chk32bits;
  QGroupBox* fraPar;
  std::array<QLineEdit*, 2> txtPar{};
  std::array<QPushButton*, 2> cmdParReference{};

 public slots:
  void cmdOK_Click() override;
  void cmdCancel_Click() override;
  void cmdReference_Click() override;
  void OptValidComp_Click(int index) override;
  void cmdParReference_Click(int index);
  void cboCompTypeNum_Change();
  void cboKn_Change();
  void cboVZ_Change();

 protected:
  ReferContext PanelContext() const override;

 private:
  void Form_Load();
  void CollapseCompareForm();
  void ComposeParText();
  void ShowParDetail(int index);
  void AcceptParDetail();
  void LayoutButtons(int top);
  bool blnParDetailMode_ = false;
  bool blnNewCompare_ = false;
  bool structured_ = false;  // OK reads the operator list and the parameter boxes
  QString strParDevice_;
};
