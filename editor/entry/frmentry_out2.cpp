/*
 * Edits the output cell as one line of text: a device, followed for a timer or counter by its set
 * value. Form_Load saves the cell and fills the number box; after that each change is checked,
 * coloured and matched with its component record. OK can take the device from a nickname, turns
 * away text marked red and passes the rest to OutputEntryCommit. A separate hint box explains the
 * set value.
 */
#include "editor/entry/frmentry_out2.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <algorithm>
#include <QToolTip>

#include "editor/core/asmstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/editing/entry.h"
#include "editor/entry/entrycommit.h"
#include "editor/entry/entrystate.h"
#include "editor/instructions/assembler.h"

frmEntry_Out2::frmEntry_Out2(Editor& ed, QWidget* parent) : EntryDialogBase(ed, parent) {
  setObjectName(QStringLiteral("frmEntry_Out2"));
  narrowWidth_ = 3450;
  narrowHeight_ = 3525;
  // The hint box wraps its text: the whole hint shows in the narrow frame.
  txtToolTip = new QPlainTextEdit(fraCompInfo);
  txtToolTip->setReadOnly(true);
  txtToolTip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  txtToolTip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  PlaceTw(txtToolTip, 120, 630, 2895, 330);
  txtToolTip->hide();
  connect(cboCompTypeNum, &QComboBox::editTextChanged, this, [this] { cboCompTypeNum_Change(); });
  connect(cboCompTypeNum, &QComboBox::activated, this, [this] { cboCompTypeNum_Click(); });
  if (QLineEdit* box = cboCompTypeNum->lineEdit()) {
    // The hint follows what was typed, whether it came as keys or from an
    // input method: the text before an edit is kept for it.
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
      // Keeps one step of history. Typing 0 after T leaves T in boxBefore_ and T0 in boxNow_; if
      // textEdited arrives first, boxNow_ still holds T and is the one used.
      boxBefore_ = boxNow_;
      boxNow_ = text;
    });
    connect(box, &QLineEdit::textEdited, this, [this](const QString& text) {
      // The edit may be told before or after the change itself.
      cboCompTypeNum_KeyPress(boxNow_ == text ? boxBefore_ : boxNow_, text);
    });
  }
  // The filter lets eventFilter hide the hint when it loses the focus.
  txtToolTip->installEventFilter(this);
  for (int n = 0; n < kValidCompOptions; ++n) {
    // The wiring box belongs to the Y range only.
    connect(OptValidComp[n], &QRadioButton::clicked, this, [this, n] {
      txtWireInfo->setVisible(n == 1);
      lblCompWireInfo->setVisible(n == 1);
    });
  }
  Form_Load();
}

void frmEntry_Out2::Form_Load() {
  setProperty("HelpContextID", 310);
  InitSharedTexts();
  setWindowTitle(GetResText(kTextYmsCounterTimerEdit));
  blnCompChangeOn_ = true;
  blnOkEnabled_ = true;
  SaveOutputCell();
  txtWireInfo->hide();
  lblCompWireInfo->hide();
  ed_.assembly.blnAllowSpecialDev = true;
  QString text;
  if (haveRow_) {
    text = udtSavedRow_.operand;
    // The set value is kept in the instruction field, so T0 with K10 is shown as T0 K10.
    if (IsTimerOrCounter(text)) text = udtSavedRow_.operand + QLatin1Char(' ') + udtSavedRow_.instruction;
  }
  SetNumberText(text);
  // Read back from the box, so it has the form the box gives it. OK passes it to OutputEntryCommit
  // beside the current text.
  strLoadedText_ = cboCompTypeNum->currentText();
  txtToolTip->setPlainText(GetResText(kTextTimerCounterValueExample));
  {
    const int inner = txtToolTip->width() - 2 * txtToolTip->frameWidth() - 8;
    const QRect text = txtToolTip->fontMetrics().boundingRect(QRect(0, 0, inner, 1 << 16), Qt::TextWordWrap,
                                                              txtToolTip->toPlainText());
    // Room for the box's frame and margins and a line to spare.
    const int margins = 2 * txtToolTip->frameWidth() + 2 * static_cast<int>(txtToolTip->document()->documentMargin());
    // The box only ever grows. A wrapped text 48 pixels high with margins of 10 and a line of 16
    // needs 74.
    txtToolTip->resize(txtToolTip->width(),
                       std::max(txtToolTip->height(), text.height() + margins + txtToolTip->fontMetrics().lineSpacing()));
  }
  SizeTw(narrowWidth_, narrowHeight_);
  PlaceAtCursor(6);
}

void frmEntry_Out2::CheckOutputText() {
  // The leading colons reach the free function; without them the name would mean this method.
  const OutputCheck r = ::CheckOutputText(ed_, cboCompTypeNum->currentText());
  if (!r.changed) return;
  if (!r.keepTooltip) cboCompTypeNum->setToolTip(r.message);
  SetRed(cboCompTypeNum, r.red);
}

void frmEntry_Out2::cboCompTypeNum_Change() {
  if (NumberBoxChangeTaken()) return;
  CheckOutputText();
  // Only the first word names the device: for T0 K10 the record shown is that of T0.
  const QString first = cboCompTypeNum->currentText().toUpper().section(QLatin1Char(' '), 0, 0);
  ShowCompRecord(first);
  if (!first.isEmpty()) {
    const bool y = first.startsWith(u'Y');
    txtWireInfo->setVisible(y);
    lblCompWireInfo->setVisible(y);
  }
}

void frmEntry_Out2::cboCompTypeNum_Click() { ShowCompRecord(cboCompTypeNum->currentText()); }

void frmEntry_Out2::cboCompTypeNum_KeyPress(const QString& before, const QString& typed) {
  QString left = before;
  while (!left.isEmpty() && left.front() == u' ') left.remove(0, 1);
  // Leading blanks count as empty. The hint appears when a timer or counter is begun in an empty
  // box and goes with the next edit.
  if (!left.isEmpty()) txtToolTip->hide();
  else if (IsTimerOrCounter(typed.trimmed().toUpper())) txtToolTip->show();
}

bool frmEntry_Out2::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtToolTip && event->type() == QEvent::FocusOut) {
    txtToolTip->hide();
  }
  return EntryDialogBase::eventFilter(watched, event);
}

void frmEntry_Out2::cmdReference_Click() { EntryDialogBase::cmdReference_Click(); }

void frmEntry_Out2::cmdOK_Click() {
  if (!blnOkEnabled_) return;
  const QString box = cboCompTypeNum->currentText();
  if (box.size() == 1) {
    ShowMessage(GetResText(kTextUseCharacterComponentNumber), 0);
    return;
  }
  // Splits off the device, since the box may also hold a set value.
  TokenizeILLine(ed_, box);
  QString device = ed_.assembler.strTokens[0];
  if (device.isEmpty() && !txtCompNickName->text().isEmpty()) {
    device = FindCompByNickname(ed_, txtCompNickName->text());
    if (device.isEmpty()) {
      ShowMessage(GetResText(kTextEnterComponentNumber), 0);
      return;
    }
    // Keeps a nested OK from running while the focus and the text change.
    blnOkEnabled_ = false;
    cboCompTypeNum->setFocus();
    SetNumberText(device);
    blnOkEnabled_ = true;
    // A nickname gives only the device, so the dialog stays open with the cursor at the end for
    // the set value.
    if (IsTimerOrCounter(device)) {
      if (cboCompTypeNum->lineEdit()) cboCompTypeNum->lineEdit()->end(false);
      return;
    }
  }
  if (device.isEmpty()) {
    ShowMessage(GetResText(kTextEnterComponentNumber), 0);
    return;
  }
  // Tested after the nickname step, which may have put a new number in the box.
  if (IsRed(cboCompTypeNum)) {
    ShowRefusal();
    return;
  }
  if (!haveRow_) return;
  // Passes the whole box text, not just the device, so the set value goes along. The dialog stays
  // open if the commit returns false.
  if (OutputEntryCommit(ed_, cboCompTypeNum->currentText(), Details(), strLoadedText_)) done(QDialog::Accepted);
}

void frmEntry_Out2::ShowRefusal() {
  // The reason stands in the number box's tooltip: it pops up at the box,
  // and a timer or counter gets the hint of its set value back.
  const QString reason = cboCompTypeNum->toolTip();
  if (!reason.isEmpty())
    QToolTip::showText(cboCompTypeNum->mapToGlobal(QPoint(0, cboCompTypeNum->height())), reason, cboCompTypeNum);
  // Uses the tokens cmdOK_Click has just split, so it depends on being called after that.
  if (IsTimerOrCounter(ed_.assembler.strTokens[0])) txtToolTip->show();
}

void frmEntry_Out2::RestoreCell() {
  RestoreOutputCell();
}
