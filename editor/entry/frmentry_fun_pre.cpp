#include "editor/entry/frmentry_fun_pre.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/entry/entrycommit.h"
#include "editor/entry/entrystate.h"
#include "editor/entry/funpre.h"
#include "editor/instructions/helptopic.h"
#include "editor/entry/roles.h"

namespace {
constexpr int kFunPreWidth = 5430;
constexpr int kFunPreHeight = 1590;
}  // namespace

frmEntry_Fun_Pre::frmEntry_Fun_Pre(Editor& ed, QWidget* parent) : EntryDialogBase(ed, parent) {
  setObjectName(QStringLiteral("frmEntry_Fun_Pre"));
  narrowWidth_ = kFunPreWidth;
  narrowHeight_ = kFunPreHeight;
  // One line and three buttons: the component details of the frame have no
  // part in this dialog.
  fraCompInfo->hide();
  Label1 = new QLabel(this);
  txtFunInstr = new QLineEdit(this);
  PlaceTw(Label1, 120, 90, 5175, 255);
  PlaceTw(txtFunInstr, 120, 390, 5175, 330);
  PlaceTw(cmdOK, 120, 840, 1095, 375);
  PlaceTw(cmdReference, 2160, 840, 1095, 375);
  PlaceTw(cmdCancel, 4200, 840, 1095, 375);
  connect(txtFunInstr, &QLineEdit::textChanged, this, [this] { txtFunInstr_Change(); });
  Form_Load();
}

void frmEntry_Fun_Pre::Form_Load() {
  setProperty("HelpContextID", 906);
  InitSharedTexts();
  fraCompInfo->hide();
  setWindowTitle(GetResText(kTextAppliedInstructionEntryEdit));
  Label1->setText(GetResText(kTextAppliedInputHint));
  Label1->setFont(MakeFont(ed_.start.strUiFontName, FontSizeOfText(kStatusFontSizeText)));
  cmdReference->setToolTip(GetResText(kTextAppliedInstructionReference));
  SizeTw(narrowWidth_, narrowHeight_);
  PlaceAtCursor(2);

  QString line;
  if (SaveOutputCell()) {
    line = FunPreInitialText(udtSavedRow_);
  }
  txtFunInstr->setText(line);
  txtFunInstr_Change();
  // What the user types goes into the line.
  txtFunInstr->setFocus();
}

void frmEntry_Fun_Pre::txtFunInstr_Change() {
  // F1 opens the help page of the instruction typed.
  setProperty("HelpContextID", HelpContextOfInstruction(ed_, txtFunInstr->text()));
}

void frmEntry_Fun_Pre::cmdOK_Click() {
  if (!haveRow_) return;
  QString line = txtFunInstr->text();
  const FunPreResult r = FunPreEntryCommit(ed_, line, udtSavedRow_);
  if (line != txtFunInstr->text()) txtFunInstr->setText(line);
  switch (r) {
    case FunPreResult::Written: done(QDialog::Accepted); break;
    case FunPreResult::Close: done(QDialog::Rejected); break;
    case FunPreResult::StayOpen: break;
  }
}

void frmEntry_Fun_Pre::cmdReference_Click() {
  ed_.entry.strFunPreText = txtFunInstr->text();
  // Closing unconfirmed puts the cell back; the full dialog then decides
  // what the cell gets, and its answer is this dialog's answer.
  done(QDialog::Rejected);
  if (FunctionDialog* f = ed_.roles.functionDialog) confirmed_ = f->RunFunctionDialog();
}

void frmEntry_Fun_Pre::RestoreCell() {
  RestoreOutputCell();
}
