/*
 * Edits the two text lines of a comment row. The constructor builds the boxes and then runs
 * Form_Load, which saves the cursor row's output cell and splits its operand between them. Each
 * text change recolours its box, and cmdOK_Click reads that colour before it hands both texts and
 * the saved row to NetCommentEntryCommit.
 */
#include "editor/entry/frmentry_comment_net.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/entry/entrystate.h"
#include "editor/entry/netcmtentry.h"

namespace {
constexpr int kNetCmtFormWidth = 9360;
constexpr int kNetCmtFormHeight = 1995;
constexpr int kBoxChars = 100;  // characters a box takes (its bytes may be more)
}  // namespace

frmEntry_Comment_Net::frmEntry_Comment_Net(Editor& ed, QWidget* parent) : EntryDialogBase(ed, parent) {
  setObjectName(QStringLiteral("frmEntry_Comment_Net"));
  narrowWidth_ = kNetCmtFormWidth;
  narrowHeight_ = kNetCmtFormHeight;
  fraCompInfo->hide();
  cmdReference->hide();
  // Enter belongs to the boxes: only Cancel is bound (Esc).
  cmdOK->setDefault(false);
  cmdOK->setAutoDefault(false);
  Label1 = new QLabel(this);
  PlaceTw(Label1, 120, 90, 9000, 255);
  for (int i = 0; i < 2; ++i) {
    txtNetCmt[i] = new QLineEdit(this);
    txtNetCmt[i]->setObjectName(QStringLiteral("txtNetCmt%1").arg(i));
    PlaceTw(txtNetCmt[i], 120, 390 + i * 390, 9000, 330);
    txtNetCmt[i]->installEventFilter(this);
    connect(txtNetCmt[i], &QLineEdit::textChanged, this, [this, i] { txtNetCmt_Change(i); });
  }
  PlaceTw(cmdOK, 6000, 1230, 1455, 375);
  PlaceTw(cmdCancel, 7665, 1230, 1455, 375);
  Form_Load();
}

void frmEntry_Comment_Net::Form_Load() {
  setProperty("HelpContextID", 307);
  InitSharedTexts();
  fraCompInfo->hide();
  setWindowTitle(GetResText(kTextNetCommentEntry));
  Label1->setText(GetResText(kTextEnterNetCommentContents));
  Label1->setFont(MakeFont(ed_.start.strUiFontName, FontSizeOfText(kStatusFontSizeText)));
  const QFont mono = MakeFont(ed_.start.strMonoFontName, FontSizeOfText(kTextMonoFontSize));
  for (QLineEdit* box : txtNetCmt) {
    box->setMaxLength(kBoxChars);
    box->setToolTip(GetResText(kTextCommentNetHint));
    box->setFont(mono);
  }
  SizeTw(narrowWidth_, narrowHeight_);
  PlaceAtCursor(0);
  QString first, second;
  // If no output cell could be saved, both strings stay empty and the dialog opens with blank
  // boxes.
  if (SaveOutputCell()) NetCmtLinesOf(udtSavedRow_.operand, first, second);
  txtNetCmt[0]->setText(first);
  txtNetCmt[1]->setText(second);
  // setText emits textChanged only when the text differs, so a box that stays empty gets its
  // colour from this direct call alone.
  txtNetCmt_Change(0);
  txtNetCmt_Change(1);
  txtNetCmt[0]->setFocus();
}

void frmEntry_Comment_Net::txtNetCmt_Change(int index) {
  if (index < 0 || index > 1) return;
  SetRed(txtNetCmt[index], !NetCmtLineFits(txtNetCmt[index]->text()));
}

void frmEntry_Comment_Net::cmdOK_Click() {
  // Without a saved row there is nothing to commit to, so OK leaves the dialog open.
  if (!haveRow_) return;
  if (IsRed(txtNetCmt[0]) || IsRed(txtNetCmt[1])) return;
  // A failed commit keeps the dialog open with both texts intact.
  if (NetCommentEntryCommit(ed_, txtNetCmt[0]->text(), txtNetCmt[1]->text(), udtSavedRow_)) done(QDialog::Accepted);
}

// Enter in the first box moves on and Enter in the second commits, so two presses finish the
// entry. Returning true consumes the key, so the dialog's own Enter handling doesn't run as well;
// other keys go to the base class.
bool frmEntry_Comment_Net::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (watched == txtNetCmt[0] && (enter || k->key() == Qt::Key_Down)) {
      txtNetCmt[1]->setFocus();
      return true;
    }
    if (watched == txtNetCmt[1] && k->key() == Qt::Key_Up) {
      txtNetCmt[0]->setFocus();
      return true;
    }
    if (watched == txtNetCmt[1] && enter) {
      cmdOK_Click();
      return true;
    }
  }
  return EntryDialogBase::eventFilter(watched, event);
}

void frmEntry_Comment_Net::RestoreCell() { RestoreOutputCell(); }
