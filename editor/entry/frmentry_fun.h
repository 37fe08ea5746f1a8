// "PLC Instruction (REF)--Entry & Edit": one application instruction typed
// by name or picked from the group and name lists, with its 32-bit
// ("Double") and pulse ("Pulse") forms and up to five operand boxes, each
// with a reference panel of legal device ranges, bit-group size and index
// suffix. Opened by the instruction line dialog's Ref button with the line
// typed there; OK writes the instruction into the cursor row's output cell.
// Cancel and the close box leave the cell as it is.
#pragma once

#include <array>

#include "editor/entry/entrydialog.h"
#include "editor/entry/funentry.h"

class QCheckBox;
class QListWidget;

class frmEntry_Fun : public EntryDialogBase {
  Q_OBJECT
 public:
  explicit frmEntry_Fun(Editor& ed, QWidget* parent = nullptr);

  QGroupBox* Frame1;
  QLineEdit* txtFunNam;
  QPushButton* cmdFunNamReference;
  QGroupBox* fraSelectFunNam;
  QLabel* lblTip_FunClass;
  QLabel* lblTip_FunName;
  QListWidget* lstFunClass;
  QListWidget* lstFunNam;
  QCheckBox* chkDouble;
  QCheckBox* chkPulse;
  QGroupBox* fraPar;
  std::array<QLineEdit*, kFunOperandBoxes> txtPar{};
  std::array<QPushButton*, kFunOperandBoxes> cmdParReference{};

 public slots:
  void cmdOK_Click() override;
  void txtFunNam_Change();
  void cmdFunNamReference_Click();
  void cmdParReference_Click(int index);
  void lstFunClass_Click(const QString& text);
  void lstFunNam_Click(const QString& text);
  void chkDouble_Click();
  void chkPulse_Click();
  void cboCompTypeNum_Change();
  void cboKn_Change();
  void cboVZ_Change();
  void OptValidComp_Click(int index) override;

 protected:
  ReferContext PanelContext() const override;

 private:
  void Form_Load();
  void ResetCheckBoxes();
  void ResetLayout();
  void SetHeightByCount();
  void KeepOnScreen();
  void PlaceButtons();
  void ShowOperandSlots(const QString& name);
  QString ComposeFunMnemonic();
  void ComposeOperandText();
  void OpenReferPanel(int index);
  bool NameListOpen() const;
  void ApplyDevice();
  void SetCheck(QCheckBox* box, bool checked);
  int VisibleOperandBoxes() const;

  int groupNo_ = 0;
  QString baseName_;
  QString deviceText_;
  QString startText_;
  bool guard_ = false;
  bool compMode_ = false;
  QString strCurMnemonic_;  // the mnemonic as the name box gives it (trimmed, upper case)
  bool inNameChange_ = false;
};
