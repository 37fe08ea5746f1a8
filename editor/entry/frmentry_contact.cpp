/*
 * Edits the device of the contact cell under the cursor. Form_Load keeps a copy of the cell with
 * its column and row, which RestoreCell later puts back. Edits in the number box are checked as
 * they are typed, and cmdOK_Click leaves the writing to ContactEntryCommit.
 */
#include "editor/entry/frmentry_contact.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLabel>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/entry/entrycommit.h"
#include "editor/entry/entrystate.h"
#include "editor/ladderview/viewstate.h"

frmEntry_Contact::frmEntry_Contact(Editor& ed, QWidget* parent) : EntryDialogBase(ed, parent) {
  setObjectName(QStringLiteral("frmEntry_Contact"));
  narrowWidth_ = 3450;
  narrowHeight_ = 3495;
  connect(cboCompTypeNum, &QComboBox::editTextChanged, this, [this] { cboCompTypeNum_Change(); });
  connect(cboCompTypeNum, &QComboBox::activated, this, [this] { cboCompTypeNum_Click(); });
  Form_Load();
}

void frmEntry_Contact::Form_Load() {
  setProperty("HelpContextID", 305);
  blnCompChangeOn_ = true;
  InitSharedTexts();
  setWindowTitle(GetResText(kTextContactEntryEdit));
  txtWireInfo->hide();
  lblCompWireInfo->hide();

  int col = 0, row = 0;
  // The column bound keeps col a valid first index into udtContactCells; past it the dialog opens
  // empty and OK commits nothing.
  haveCell_ = EntryCursorCell(ed_, col, row) && col < kLadderColumns;
  QString text;
  if (haveCell_) {
    savedCol_ = col;
    savedRow_ = row;
    udtSavedCell_ = ed_.ladder.udtContactCells[col][row];
    text = udtSavedCell_.component;
  }
  SetNumberText(text);
  SizeTw(narrowWidth_, narrowHeight_);
  PlaceAtCursor(ed_.view.intCursorCol);
}

void frmEntry_Contact::cboCompTypeNum_Change() {
  // A change that NumberBoxChangeTaken reports as taken is not checked again here.
  if (!NumberBoxChangeTaken()) CheckNumberBox();
}

void frmEntry_Contact::cboCompTypeNum_Click() { ShowCompRecord(cboCompTypeNum->currentText()); }

void frmEntry_Contact::cmdOK_Click() {
  QString text = cboCompTypeNum->currentText().trimmed().toUpper();
  // The nickname is only a fallback: a typed number wins, and a lookup that finds nothing ends in
  // the message below.
  if (text.isEmpty() && !txtCompNickName->text().isEmpty()) text = FindCompByNickname(ed_, txtCompNickName->text());
  if (text.isEmpty()) {
    ShowMessage(GetResText(kTextEnterComponentNumber), 0);
    return;
  }
  if (!haveCell_) return;
  if (ContactEntryCommit(ed_, text, Details())) done(QDialog::Accepted);
}

void frmEntry_Contact::RestoreCell() {
  if (haveCell_) ed_.ladder.udtContactCells[savedCol_][savedRow_] = udtSavedCell_;
}
