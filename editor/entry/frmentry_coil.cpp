/*
 * Edits the operand of a coil output in the cursor row's output cell. The constructor wires the
 * controls and then loads the form, which keeps a copy of the cell, selects the matching kind and
 * fills the number box. Option2_Click changes the cell at once and sets the operand kind for the
 * reference panel; OK commits operand and details, and an unconfirmed close puts the copy back.
 */
#include "editor/entry/frmentry_coil.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "editor/core/asmstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/entry/entrycommit.h"
#include "editor/entry/entrystate.h"

frmEntry_Coil::frmEntry_Coil(Editor& ed, QWidget* parent) : EntryDialogBase(ed, parent) {
  setObjectName(QStringLiteral("frmEntry_Coil"));
  narrowWidth_ = 3450;
  narrowHeight_ = 4335;
  Frame1 = new QGroupBox(this);
  PlaceTw(Frame1, 120, 60, 3135, 735);
  for (int k = 0; k < 4; ++k) {
    Option2[k] = new QRadioButton(CoilKindText(k), Frame1);
    PlaceTw(Option2[k], 120 + k * 750, 300, 720, 300);
    connect(Option2[k], &QRadioButton::clicked, this, [this, k] { Option2_Click(k); });
  }
  // Details and buttons below the kind frame.
  PlaceTw(fraCompInfo, 120, 840, 3135, 2655);
  PlaceTw(cmdOK, 120, 3600, 975, 375);
  PlaceTw(cmdReference, 1200, 3600, 975, 375);
  PlaceTw(cmdCancel, 2280, 3600, 975, 375);
  connect(cboCompTypeNum, &QComboBox::editTextChanged, this, [this] { cboCompTypeNum_Change(); });
  connect(cboCompTypeNum, &QComboBox::activated, this, [this] { cboCompTypeNum_Click(); });
  // The form loads after the connections are made, so setting the number text already runs
  // cboCompTypeNum_Change.
  Form_Load();
}

void frmEntry_Coil::Form_Load() {
  blnCompChangeOn_ = true;
  setProperty("HelpContextID", 306);
  InitSharedTexts();
  setWindowTitle(GetResText(kTextCoilEntryEdit));
  Frame1->setTitle(GetResText(kTextCoilType));
  txtWireInfo->hide();
  lblCompWireInfo->hide();

  QString operand;
  if (SaveOutputCell()) {
    const int kind = CoilKindOf(udtSavedRow_.instruction);
    // A negative kind selects no option and leaves the cell's instruction alone; its operand is
    // still shown.
    if (kind >= 0) {
      Option2[kind]->setChecked(true);
      Option2_Click(kind);
    }
    operand = udtSavedRow_.operand.trimmed();
  }
  SetNumberText(operand);
  SizeTw(narrowWidth_, narrowHeight_);
  PlaceAtCursor(6);
}

void frmEntry_Coil::Option2_Click(int index) {
  if (index < 0 || index > 3) return;
  // setChecked sends no clicked signal, so this loop does not call the slot again.
  for (int k = 0; k < 4; ++k) Option2[k]->setChecked(k == index);
  if (haveRow_) ed_.ladder.udtOcfCells[savedRow_].instruction = CoilKindText(index);
  // A change between kinds 2 and 3 leaves the operand kind, and with it an open panel, as they
  // are.
  const bool swap = (index == 2 && intCoilKind_ == 3) || (index == 3 && intCoilKind_ == 2);
  if (!swap) {
    ed_.assembly.intCurOperandKind = CoilKindOperandKind(index);
    if (cmdReference->property("Tag").toString() == QLatin1String("CancelReference")) BuildCompReferPanel();
  }
  intCoilKind_ = index;
}

void frmEntry_Coil::cmdReference_Click() {
  // The operand kind is set before the base handler runs, because the panel is built for the
  // current kind.
  if (cmdReference->property("Tag").toString() == QLatin1String("Reference"))
    ed_.assembly.intCurOperandKind = CoilKindOperandKind(intCoilKind_);
  EntryDialogBase::cmdReference_Click();
}

void frmEntry_Coil::cboCompTypeNum_Change() {
  if (!NumberBoxChangeTaken()) CheckNumberBox();
}

void frmEntry_Coil::cboCompTypeNum_Click() { ShowCompRecord(cboCompTypeNum->currentText()); }

void frmEntry_Coil::cmdOK_Click() {
  QString operand = cboCompTypeNum->currentText().trimmed().toUpper();
  // A nickname stands in only for an empty number box; when the lookup yields nothing, the message
  // below follows.
  if (operand.isEmpty() && !txtCompNickName->text().isEmpty())
    operand = FindCompByNickname(ed_, txtCompNickName->text());
  if (operand.isEmpty()) {
    ShowMessage(GetResText(kTextEnterComponentNumber), 0);
    return;
  }
  if (!haveRow_) return;
  // A commit that returns false leaves the dialog open with its entries.
  if (CoilEntryCommit(ed_, operand, intCoilKind_, Details(), udtSavedRow_)) done(QDialog::Accepted);
}

void frmEntry_Coil::RestoreCell() {
  RestoreOutputCell();
}
