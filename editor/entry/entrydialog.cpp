/*
 * Provides the common part of the element entry dialogs: the device detail boxes, the panel of
 * legal device ranges, the buttons, and saving and restoring the edited output row. Positions are
 * kept in twips beside the pixel geometry, and the panel layout is computed in them. Choosing a
 * range fills the number box, and checking that box sets its colour and loads the device's record
 * into the detail boxes. Closing runs through done(), which puts the old cell back unless the
 * dialog was accepted. The Tag property of the reference button holds whether the panel is open.
 */
#include "editor/entry/entrydialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "editor/core/asmstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/options.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/entry/entrystate.h"
#include "editor/entry/funentry.h"
#include "editor/ladderview/viewstate.h"
#include "platform/twips.h"

namespace {
const QColor kRed(0xFF, 0, 0);
const QColor kBlack(0, 0, 0);
}  // namespace

EntryDialogBase::EntryDialogBase(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setModal(true);
  fraCompInfo = new QGroupBox(this);
  lblCompTypeNum = new QLabel(fraCompInfo);
  cboCompTypeNum = new QComboBox(fraCompInfo);
  cboCompTypeNum->setEditable(true);
  // Without this, pressing Enter would add the typed text to the list of numbers.
  cboCompTypeNum->setInsertPolicy(QComboBox::NoInsert);
  lblCompNickName = new QLabel(fraCompInfo);
  txtCompNickName = new QLineEdit(fraCompInfo);
  lblCompWireInfo = new QLabel(fraCompInfo);
  txtWireInfo = new QLineEdit(fraCompInfo);
  lblCompComment = new QLabel(fraCompInfo);
  txtCompComment = new QLineEdit(fraCompInfo);
  PlaceTw(fraCompInfo, 120, 60, 3135, 2655);
  PlaceTw(lblCompTypeNum, 120, 330, 900, 255);
  PlaceTw(cboCompTypeNum, 1080, 270, 1935, 330);
  PlaceTw(lblCompNickName, 120, 750, 900, 255);
  PlaceTw(txtCompNickName, 1080, 690, 1935, 330);
  PlaceTw(lblCompWireInfo, 120, 1170, 900, 255);
  PlaceTw(txtWireInfo, 1080, 1110, 1935, 330);
  PlaceTw(lblCompComment, 120, 1590, 900, 255);
  PlaceTw(txtCompComment, 120, 1890, 2895, 330);

  fraCompRefer = new QGroupBox(this);
  PlaceTw(fraCompRefer, 3360, 60, 5700, 3015);
  for (int n = 0; n < kValidCompOptions; ++n) {
    OptValidComp[n] = new QRadioButton(fraCompRefer);
    lblValidComp[n] = new QLabel(fraCompRefer);
    // Exclusive radio buttons cannot all be switched off again, which BuildCompReferPanel needs.
    // OptValidComp_Click keeps the choice single instead.
    OptValidComp[n]->setAutoExclusive(false);
    PlaceTw(OptValidComp[n], 120, kValidCompHiddenTop, 2400, 240);
    PlaceTw(lblValidComp[n], 2580, kValidCompHiddenTop, 3000, 240);
    OptValidComp[n]->hide();
    lblValidComp[n]->hide();
    // clicked is raised by the user and not by setChecked, so updating the marks in code does not
    // select a range again.
    connect(OptValidComp[n], &QRadioButton::clicked, this, [this, n] { OptValidComp_Click(n); });
  }
  fraCompRefer->hide();

  lblKn = new QLabel(this);
  cboKn = new QComboBox(this);
  cboKn->setEditable(true);
  lblVZ = new QLabel(this);
  cboVZ = new QComboBox(this);
  cboVZ->setEditable(true);
  lblKn->setText(QStringLiteral("Kn"));
  lblVZ->setText(QStringLiteral("V/Z"));
  // The Kn and V/Z boxes start hidden; SelectValidComp brings them up when the chosen range can
  // use them.
  for (QWidget* w : {static_cast<QWidget*>(lblKn), static_cast<QWidget*>(cboKn), static_cast<QWidget*>(lblVZ),
                     static_cast<QWidget*>(cboVZ)})
    w->hide();

  cmdOK = new QPushButton(this);
  cmdReference = new QPushButton(this);
  cmdCancel = new QPushButton(this);
  cmdOK->setDefault(true);
  cmdOK->setAutoDefault(true);
  // In a Qt dialog an auto-default button takes over Enter while it has the focus. Switching this
  // off for the other two keeps Enter on OK.
  cmdReference->setAutoDefault(false);
  cmdCancel->setAutoDefault(false);
  cmdReference->setProperty("Tag", QStringLiteral("Reference"));
  PlaceTw(cmdOK, 120, 2820, 975, 375);
  PlaceTw(cmdReference, 1200, 2820, 975, 375);
  PlaceTw(cmdCancel, 2280, 2820, 975, 375);

  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdReference, &QPushButton::clicked, this, [this] { cmdReference_Click(); });
  connect(txtCompNickName, &QLineEdit::textChanged, this, &EntryDialogBase::txtCompNickName_Change);
  connect(txtCompComment, &QLineEdit::textChanged, this, &EntryDialogBase::txtCompComment_Change);
}

// The twips a control was given are kept beside its pixel geometry, so a
// size that is no whole number of pixels reads back as it was set.
void EntryDialogBase::PlaceTw(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(twips::ToPixels(left), twips::ToPixels(top), twips::ToPixels(width), twips::ToPixels(height));
  w->setProperty("leftTw", left);
  w->setProperty("topTw", top);
  w->setProperty("widthTw", width);
  w->setProperty("heightTw", height);
}

namespace {
int Tw(const QWidget* w, const char* name, int pixels) {
  const QVariant v = w->property(name);
  if (v.isValid() && twips::ToPixels(v.toInt()) == pixels) return v.toInt();
  return twips::FromPixels(pixels);
}
}  // namespace

int EntryDialogBase::LeftTw(const QWidget* w) { return Tw(w, "leftTw", w->x()); }
int EntryDialogBase::TopTw(const QWidget* w) { return Tw(w, "topTw", w->y()); }
int EntryDialogBase::WidthTw(const QWidget* w) { return Tw(w, "widthTw", w->width()); }
int EntryDialogBase::HeightTw(const QWidget* w) { return Tw(w, "heightTw", w->height()); }

// Fixes the dialog's size and stores it in twips, so that WidthTw(this) and HeightTw(this) return
// exactly what was set here.
void EntryDialogBase::SizeTw(int width, int height) {
  setFixedSize(twips::ToPixels(width), twips::ToPixels(height));
  setProperty("widthTw", width);
  setProperty("heightTw", height);
}

void EntryDialogBase::SetRed(QWidget* box, bool red) {
  QPalette p = box->palette();
  p.setColor(QPalette::Text, red ? kRed : kBlack);
  box->setPalette(p);
  // The text of an editable combo box is drawn by its inner line edit, so that one needs the
  // palette as well.
  if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) combo->lineEdit()->setPalette(p);
}

// Compares with the exact colour that SetRed writes to the box's own palette; the colour thus
// doubles as the box's error state.
bool EntryDialogBase::IsRed(const QWidget* box) { return box->palette().color(QPalette::Text) == kRed; }

void EntryDialogBase::InitSharedTexts() {
  ApplyUiFont(ed_, this);
  txtCompNickName->setFont(MakeFont(ed_.start.strMonoFontName, FontSizeOfText(kTextMonoFontSize)));
  const QFont buttons = MakeFont(ed_.start.strUiFontName, FontSizeOfText(kTextButtonFontSize));
  for (QPushButton* b : {cmdOK, cmdReference, cmdCancel}) b->setFont(buttons);
  fraCompInfo->setTitle(GetResText(kTextComponentDetail));
  lblCompTypeNum->setText(GetResText(kTextNumber));
  lblCompNickName->setText(GetResText(kTextNickname));
  lblCompComment->setText(GetResText(kTextComment));
  lblCompWireInfo->setText(GetResText(kTextWireInfo));
  cboCompTypeNum->setToolTip(GetResText(kTextInputComponentNumberHint));
  txtCompNickName->setToolTip(GetResText(kTextCommentComponentHint));
  txtCompComment->setToolTip(GetResText(kTextInputNicknameHint));
  txtWireInfo->setToolTip(GetResText(kTextWireInfoHint));
  cmdOK->setText(GetResText(kTextOk));
  cmdCancel->setText(GetResText(kTextCancel));
  cmdReference->setText(GetResText(kTextRef));
  cmdReference->setToolTip(GetResText(kTextBrowseComponentData));
  fraCompRefer->setTitle(GetResText(kTextLegalNumberRangeAvailable));
  // Must come before the loop, which copies the labels from panel_.
  InitValidCompLabels(panel_);
  for (int n = 0; n < kValidCompOptions; ++n)
    lblValidComp[n]->setText(CaptionWithoutMnemonic(panel_.label[n]));
}

// Call it after the dialog has its final size, as the placement is worked out from WidthTw and
// HeightTw. The main window's frame is converted to twips first, and the result goes back to
// pixels.
void EntryDialogBase::PlaceAtCursor(int column) {
  MainFrame main;
  if (QWidget* p = parentWidget()) {
    const QRect g = p->window()->frameGeometry();
    main.left = twips::FromPixels(g.x());
    main.top = twips::FromPixels(g.y());
    main.width = twips::FromPixels(g.width());
  } else {
    // With no parent there is no main window to measure, so its width is taken as one twip more
    // than the dialog's.
    main.width = twips::FromPixels(width()) + 1;
  }
  const EntryPlacement pl = PlaceEntryFormAtCursor(ed_, column, WidthTw(this), HeightTw(this), main);
  move(twips::ToPixels(pl.left), twips::ToPixels(pl.top));
}

// Hands the panel layout the lower edge of the detail frame: with the constructor's geometry 60 +
// 2655 = 2715 twips.
ReferContext EntryDialogBase::PanelContext() const {
  ReferContext ctx;
  ctx.compInfoBottom = TopTw(fraCompInfo) + HeightTw(fraCompInfo);
  return ctx;
}

// The function of the same name outside the class works out captions, positions and visibility
// into panel_; this method copies them to the widgets. It also clears any earlier choice.
void EntryDialogBase::BuildCompReferPanel() {
  ::BuildCompReferPanel(ed_, panel_, PanelContext());
  for (int n = 0; n < kValidCompOptions; ++n) {
    const ValidCompOption& o = panel_.opt[n];
    OptValidComp[n]->setText(o.caption);
    OptValidComp[n]->setToolTip(o.tooltip);
    OptValidComp[n]->setChecked(false);
    PlaceTw(OptValidComp[n], 120, o.top, 2400, 240);
    PlaceTw(lblValidComp[n], 2580, o.top, 3000, 240);
    lblValidComp[n]->setText(CaptionWithoutMnemonic(panel_.label[n]));
    OptValidComp[n]->setVisible(o.visible);
    lblValidComp[n]->setVisible(o.visible);
  }
  // An empty list means the Kn box keeps the entries it has.
  if (!panel_.knList.isEmpty()) {
    cboKn->clear();
    cboKn->addItems(panel_.knList);
  }
  // Only the height changes; the other three values are read back in twips and so do not drift
  // when the panel is opened repeatedly.
  PlaceTw(fraCompRefer, LeftTw(fraCompRefer), TopTw(fraCompRefer), WidthTw(fraCompRefer), panel_.frameHeight);
  fraCompRefer->show();
  SizeTw(WidthTw(this), panel_.formHeight);
}

// One button opens and closes the panel, and its Tag tells which comes next. The caption changes
// together with the Tag.
void EntryDialogBase::cmdReference_Click() {
  const QString tag = cmdReference->property("Tag").toString();
  if (tag == QLatin1String("Reference")) {
    cmdReference->setProperty("Tag", QStringLiteral("CancelReference"));
    cmdReference->setText(GetResText(kTextBack));
    // The range frame ends at 3360 + 5700 = 9060 twips, which leaves 150 to its right. The width
    // has to be set before the panel is built, because BuildCompReferPanel keeps the current width
    // and changes only the height.
    SizeTw(9210, HeightTw(this));
    BuildCompReferPanel();
  } else if (tag == QLatin1String("CancelReference")) {
    cmdReference->setProperty("Tag", QStringLiteral("Reference"));
    cmdReference->setText(GetResText(kTextRef));
    fraCompRefer->hide();
    // Returns to the stored narrow size, undoing both the extra width and the height set by the
    // panel.
    SizeTw(narrowWidth_, narrowHeight_);
  }
}

void EntryDialogBase::OptValidComp_Click(int index) {
  for (int n = 0; n < kValidCompOptions; ++n) OptValidComp[n]->setChecked(n == index);
  SelectValidComp(index);
}

// Takes a range as chosen: decides which of the extra boxes apply, then fills the number box with
// the range's numbers. An index outside the panel is ignored.
void EntryDialogBase::SelectValidComp(int n) {
  if (n < 0 || n >= kValidCompOptions) return;
  // An earlier choice of 25 or 26 may have hidden the frame, so other ranges bring it back first.
  if (n != 25 && n != 26) fraCompInfo->show();
  const int kind = ed_.assembly.intCurOperandKind;
  // The test relies on the element kinds lying together between kOpKindStep and kOpKindPulse. For
  // those kinds the Kn and V/Z boxes are left as they are.
  if (kind < kOpKindStep || kind > kOpKindPulse) {  // not an element's own operand
    cboKn->hide();
    lblKn->hide();
    // Kn is offered for ranges 0 to 9 only, and only while blnKnOnly is set. Both boxes are
    // emptied when shown, so nothing carries over from the previous range.
    if (n <= 9 && ed_.entry.blnKnOnly) {
      cboKn->setEditText(QString());
      cboKn->show();
      lblKn->show();
    }
    cboVZ->setEditText(QString());
    cboVZ->show();
    lblVZ->show();
    if ((n >= 23 && n <= 29) || n == 31 || n == 32) {
      cboVZ->hide();
      lblVZ->hide();
    }
  }
  if (n == 25 || n == 26) {
    fraCompInfo->hide();
    return;
  }
  ValidCompSegment seg;
  if (ValidCompSegmentOf(ed_, n, seg)) {
    const CompNumberList list = FillCompNumberList(seg);
    if (list.changed) {
      cboCompTypeNum->clear();
      cboCompTypeNum->addItems(list.items);
      // Comes before the clearing below, since the change signal it raises may refill the detail
      // boxes from a record.
      SetNumberText(list.text);
      if (list.clearDetails) {
        txtCompNickName->clear();
        txtWireInfo->clear();
        txtCompComment->clear();
      }
      if (list.allUsed) ShowMessage(GetResText(kTextWarningComponentNumberUsed), 0);
    }
  }
  // Applies whatever the operand kind is, whereas the block further up is skipped for an element's
  // own operand.
  if ((n == 23 || n == 24) && property("Tag").toString() == QLatin1String("Function")) {
    cboVZ->hide();
    lblVZ->hide();
  }
}

// The V/Z list opens with a blank entry so that "no index" can be picked: 17 entries with V, 9
// without.
void EntryDialogBase::FillKnVzLists(bool withV) {
  cboKn->clear();
  for (int k = 1; k <= 8; ++k) cboKn->addItem(QStringLiteral("K%1").arg(k));
  // Adding the first entry to an empty combo box selects it, so the box would show "K1" without
  // this.
  cboKn->setEditText(QString());
  cboVZ->clear();
  cboVZ->addItem(QString());
  if (withV)
    for (int k = 0; k <= 7; ++k) cboVZ->addItem(QStringLiteral("V%1").arg(k));
  for (int k = 0; k <= 7; ++k) cboVZ->addItem(QStringLiteral("Z%1").arg(k));
  cboVZ->setEditText(QString());
}

// True means the text can stand: either nothing is entered or it is one of the box's choices. "
// k4" is accepted and rewritten as "K4".
bool EntryDialogBase::KnVzBoxTaken(QComboBox* box) {
  const QString t = box->currentText().trimmed().toUpper();
  if (t.isEmpty()) return true;
  const bool taken = box == cboKn ? IsKnChoice(t) : IsVzChoice(t);
  if (!taken) return false;
  // Writing only on a difference ends the round of change signals: the second pass finds the text
  // already in its final form.
  if (box->currentText() != t) box->setEditText(t);
  return true;
}

void EntryDialogBase::SetNumberText(const QString& text) {
  if (cboCompTypeNum->currentText() == text) {
    // Same text: the change handling still runs, as a fresh setting does.
    emit cboCompTypeNum->editTextChanged(text);
    return;
  }
  cboCompTypeNum->setEditText(text);
}

// Goes through the current record in ed.devices, replacing what was there. A nickname or comment
// that changes its box also triggers the width check, so a stored text that is too long shows red
// at once.
void EntryDialogBase::ShowCompRecord(const QString& text) {
  const QString t = text.trimmed().toUpper();
  if (t.isEmpty()) {
    // No number: no record behind the boxes (a stale record here would let
    // OK find the previous device by its nickname).
    txtCompNickName->clear();
    txtWireInfo->clear();
    txtCompComment->clear();
    return;
  }
  AccessCompRecord(ed_, QStringLiteral("Read"), t);
  txtCompNickName->setText(ed_.devices.strCompNickName);
  txtWireInfo->setText(ed_.devices.strCompWireInfo);
  txtCompComment->setText(ed_.devices.strCompComment);
}

// The texts are passed on as typed, without trimming.
CompDetails EntryDialogBase::Details() const {
  return CompDetails{txtCompNickName->text(), txtWireInfo->text(), txtCompComment->text()};
}

// The limit is in bytes, not characters. A nickname that is too long is marked red but not cut.
void EntryDialogBase::txtCompNickName_Change() {
  SetRed(txtCompNickName, !FitsByteWidth(txtCompNickName->text(), kNicknameBytes));
}

void EntryDialogBase::txtCompComment_Change() {
  SetRed(txtCompComment, !FitsByteWidth(txtCompComment->text(), kCommentBytes));
}

void EntryDialogBase::cmdCancel_Click() {
  // Cleared before done(), so the flag is already off while the dialog closes.
  ed_.view.blnFastEntry = false;
  done(QDialog::Rejected);
}

// Accepting and rejecting both end here. unloaded_ makes the closing work happen once even if
// done() is called again, so a later call cannot change confirmed_ or restore the cell a second
// time. RestoreCell runs before the dialog itself finishes.
void EntryDialogBase::done(int r) {
  if (!unloaded_) {
    unloaded_ = true;
    confirmed_ = r == QDialog::Accepted;
    if (!confirmed_) RestoreCell();
  }
  QDialog::done(r);
}

// Qt also calls this when the window is closed from its title bar, so that way out restores the
// cell too.
void EntryDialogBase::reject() { done(QDialog::Rejected); }

void EntryDialogBase::keyPressEvent(QKeyEvent* e) {
  // The base class would go straight to reject() and skip cmdCancel_Click, leaving blnFastEntry
  // set. Escape with a modifier still goes to the base class.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    cmdCancel->click();
    return;
  }
  QDialog::keyPressEvent(e);
}

// True tells the change handler that nothing is left to do: either the change came from code while
// the flag was off, or it was the apostrophe shortcut. A lone apostrophe empties the box and moves
// the focus to the nickname.
bool EntryDialogBase::NumberBoxChangeTaken() {
  if (!blnCompChangeOn_) return true;
  if (cboCompTypeNum->currentText() != QLatin1String("'")) return false;
  // The flag is off while the box is emptied, as that raises the change signal again and would
  // re-enter the handler.
  blnCompChangeOn_ = false;
  cboCompTypeNum->setEditText(QString());
  blnCompChangeOn_ = true;
  txtCompNickName->setFocus();
  return true;
}

void EntryDialogBase::CheckNumberBox() {
  CheckNumberBoxText();
  ShowCompRecord(cboCompTypeNum->currentText());
}

// Besides the colour, the check decides whether the wiring box is shown and the nickname can be
// edited. With Unchanged the box keeps its earlier colour.
void EntryDialogBase::CheckNumberBoxText() {
  QString text = cboCompTypeNum->currentText();
  const CompNumberState s = CheckCompTypeNumText(ed_, text);
  txtWireInfo->setVisible(s.wiringVisible);
  lblCompWireInfo->setVisible(s.wiringVisible);
  txtCompNickName->setEnabled(s.nicknameEnabled);
  if (s.colour != BoxColour::Unchanged) SetRed(cboCompTypeNum, s.colour == BoxColour::Red);
}

// Keeps a copy of the whole row, so Cancel can undo edits made in the grid while the dialog is
// open. Call it before the first such edit. With the cursor outside the grid nothing is kept and
// false is returned.
bool EntryDialogBase::SaveOutputCell() {
  int col = 0, row = 0;
  haveRow_ = EntryCursorCell(ed_, col, row);
  if (haveRow_) {
    savedRow_ = row;
    udtSavedRow_ = ed_.ladder.udtOcfCells[row];
  }
  return haveRow_;
}

void EntryDialogBase::RestoreOutputCell() {
  // Writes to the row number kept at saving time, not to the row the cursor is on now; without a
  // saved row it does nothing.
  if (haveRow_) ed_.ladder.udtOcfCells[savedRow_] = udtSavedRow_;
}
