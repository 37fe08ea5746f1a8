/*
 * Edits a comparison of two operands, either as one typed line or through an operator list and two
 * parameter boxes. Form_Load reads the contact from the cells at the cursor and shows the one-line
 * form; cmdReference_Click switches to the other, and structured_ tells cmdOK_Click which one to
 * read. In the device picker, choices pass through strParDevice_ and ComposeParText into the box
 * that intCurParIndex selects. While blnParDetailMode_ is set, OK accepts the picked device;
 * otherwise it commits the contact.
 */
#include "editor/entry/frmentry_contact_compare.h"
#include "editor/entry/funentry.h"

#include <QCheckBox>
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
#include "editor/core/operands.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/entry/entrycommit.h"
#include "editor/entry/entrystate.h"
#include "editor/instructions/assembler.h"
#include "editor/ladderview/viewstate.h"

namespace {
// The leading D marks the 32-bit operators, and the code below tests only that letter to tell the
// widths apart, so a new operator must keep to this.
const char* const kOperators[] = {"=", ">", "<", "<>", ">=", "<=", "D=", "D>", "D<", "D<>", "D>=", "D<="};
constexpr int kCompactHeight = 1900;
constexpr int kStructuredHeight = 3250;
constexpr int kCompareWidth = 3480;
}  // namespace

frmEntry_Contact_Compare::frmEntry_Contact_Compare(Editor& ed, QWidget* parent) : EntryDialogBase(ed, parent) {
  setObjectName(QStringLiteral("frmEntry_Contact_Compare"));
  narrowWidth_ = kCompareWidth;
  narrowHeight_ = kStructuredHeight;
  fraCC = new QGroupBox(this);
  tbCC = new QLineEdit(fraCC);
  cboCC = new QComboBox(fraCC);
  cboCC->setEditable(true);
  cboCC->setInsertPolicy(QComboBox::NoInsert);
  chk32bits = new QCheckBox(fraCC);
  PlaceTw(fraCC, 120, 60, 3255, 735);
  PlaceTw(tbCC, 120, 300, 2160, 330);
  // Shares its place in the frame with tbCC, so only one of the two may be visible at a time.
  PlaceTw(cboCC, 120, 300, 1200, 330);
  PlaceTw(chk32bits, 2340, 300, 855, 330);
  // Display only: Form_Load ticks it from the stored operator, and the user changes the width by
  // choosing a D operator.
  chk32bits->setEnabled(false);

  fraPar = new QGroupBox(this);
  PlaceTw(fraPar, 120, 840, 3255, 1095);
  for (int i = 0; i < 2; ++i) {
    txtPar[i] = new QLineEdit(fraPar);
    cmdParReference[i] = new QPushButton(fraPar);
    // A push button in a dialog is auto-default unless told otherwise, and could then be pressed
    // by Enter typed in a box.
    cmdParReference[i]->setAutoDefault(false);
    PlaceTw(txtPar[i], 120, 270 + i * 390, 2160, 330);
    PlaceTw(cmdParReference[i], 2340, 270 + i * 390, 810, 330);
    connect(cmdParReference[i], &QPushButton::clicked, this, [this, i] { cmdParReference_Click(i); });
  }
  PlaceTw(fraCompInfo, 120, 2880, 3135, 2655);
  PlaceTw(lblKn, 120, 2490, 400, 255);
  PlaceTw(cboKn, 540, 2460, 900, 330);
  PlaceTw(lblVZ, 1560, 2490, 400, 255);
  PlaceTw(cboVZ, 2000, 2460, 900, 330);

  connect(cboCompTypeNum, &QComboBox::editTextChanged, this, [this] { cboCompTypeNum_Change(); });
  connect(cboKn, &QComboBox::activated, this, [this] { ComposeParText(); });
  connect(cboVZ, &QComboBox::activated, this, [this] { ComposeParText(); });
  connect(cboKn, &QComboBox::editTextChanged, this, [this] { cboKn_Change(); });
  connect(cboVZ, &QComboBox::editTextChanged, this, [this] { cboVZ_Change(); });
  Form_Load();
}

// The top must clear the frame above: 840 in the compact form, where fraCC ends at 60 + 735 = 795,
// and 2040 in the structured one, where fraPar ends at 840 + 1095 = 1935.
void frmEntry_Contact_Compare::LayoutButtons(int top) {
  PlaceTw(cmdOK, 120, top, 975, 375);
  PlaceTw(cmdReference, 1200, top, 975, 375);
  PlaceTw(cmdCancel, 2280, top, 975, 375);
}

void frmEntry_Contact_Compare::Form_Load() {
  setProperty("HelpContextID", 311);
  blnNewCompare_ = false;
  InitSharedTexts();
  setWindowTitle(GetResText(kTextNumberContactEntry));
  fraCC->setTitle(GetResText(kTextCompareContactInstruction));
  fraPar->setTitle(GetResText(kTextParameter));
  chk32bits->setText(GetResText(kText32Bit));
  for (auto* b : cmdParReference) b->setText(GetResText(kTextRef));
  for (const char* op : kOperators) cboCC->addItem(QString::fromLatin1(op));
  // Adding the first item to an empty combo box selects it, so without this a new contact would
  // start with "=".
  cboCC->setEditText(QString());

  int col = 0, row = 0;
  QString op, a, b;
  if (EntryCursorCell(ed_, col, row) && col < kLadderColumns) {
    const auto& cells = ed_.ladder.udtContactCells;
    op = cells[col][row].component;
    if (!op.isEmpty()) {
      if (col + 1 < kLadderColumns) a = cells[col + 1][row].component;
      const bool is32 = op.startsWith(u'D');
      chk32bits->setChecked(is32);
      // A 32-bit first operand takes two cells, so the second starts one column later. With the
      // operator in column 2, the operands are read from columns 3 and 4 for ">" but from 3 and 5
      // for "D>". An operand beyond the last column stays empty.
      const int c2 = col + (is32 ? 3 : 2);
      if (c2 < kLadderColumns) b = cells[c2][row].component;
      cboCC->setEditText(op);
      txtPar[0]->setText(a);
      txtPar[1]->setText(b);
      tbCC->setText(op + QLatin1Char(' ') + a + QLatin1Char(' ') + b);
    } else {
      // A cell without an operator counts as a new contact, and CompareContactCommit is told so.
      blnNewCompare_ = true;
    }
  } else {
    blnNewCompare_ = true;
  }
  for (QWidget* w : {static_cast<QWidget*>(cboKn), static_cast<QWidget*>(lblKn), static_cast<QWidget*>(cboVZ),
                     static_cast<QWidget*>(lblVZ)})
    w->hide();
  CollapseCompareForm();
  FillKnVzLists(true);
  fraCompInfo->hide();
  fraPar->hide();
  fraPar->setEnabled(false);
  cboCC->hide();
  tbCC->show();
  LayoutButtons(840);
  // Must come after CollapseCompareForm, which sets the structured height.
  SizeTw(kCompareWidth, kCompactHeight);
  PlaceAtCursor(ed_.view.intCursorCol);
  // What the user types goes into the compare line.
  tbCC->setFocus();
}

// Resetting both captions also resets the pickers' state, because cmdParReference_Click decides by
// caption whether to open or close.
void frmEntry_Contact_Compare::CollapseCompareForm() {
  for (auto* b : cmdParReference) b->setText(GetResText(kTextRef));
  SizeTw(kCompareWidth, kStructuredHeight);
  fraCompRefer->hide();
  fraCompInfo->hide();
}

void frmEntry_Contact_Compare::cmdReference_Click() {
  // The structured entry: operator list and parameter boxes, for good.
  SizeTw(kCompareWidth, kStructuredHeight);
  tbCC->hide();
  cboCC->show();
  fraPar->show();
  LayoutButtons(2040);
  cmdReference->setEnabled(false);
  fraPar->setEnabled(true);
  structured_ = true;
  cboCC->setFocus();
}

ReferContext frmEntry_Contact_Compare::PanelContext() const {
  ReferContext ctx;
  ctx.compInfoBottom = TopTw(fraCompInfo) + HeightTw(fraCompInfo);
  return ctx;
}

// Opens the picker for one parameter, or closes it when the button already shows the Back text.
// Either way the index goes into intCurParIndex, by which ComposeParText, OptValidComp_Click and
// AcceptParDetail find their box.
void frmEntry_Contact_Compare::cmdParReference_Click(int index) {
  if (index < 0 || index > 1) return;
  if (cboCC->currentText().startsWith(u'D', Qt::CaseInsensitive)) {
    ed_.assembly.strFunClass = QStringLiteral("DFUN");
    ed_.assembler.blnFun32 = true;
  } else {
    ed_.assembly.strFunClass = QStringLiteral("WFUN");
    ed_.assembler.blnFun32 = false;
  }
  ed_.assembly.intCurOperandKind = kOpKindWordSource;
  ed_.entry.intCurParIndex = static_cast<int16_t>(index);
  if (cmdParReference[index]->text() == GetResText(kTextBack)) {
    CollapseCompareForm();
    blnParDetailMode_ = false;
    txtPar[index]->setEnabled(true);
    return;
  }
  cmdParReference[index]->setText(GetResText(kTextBack));
  fraCompRefer->show();
  SizeTw(9210, HeightTw(this));
  BuildCompReferPanel();
  ShowParDetail(index);
}

void frmEntry_Contact_Compare::ShowParDetail(int index) {
  blnParDetailMode_ = true;
  fraCompInfo->show();
  fraCompRefer->show();
  fraCC->setEnabled(false);
  txtPar[index]->setEnabled(false);
  if (cboCC->currentText().startsWith(u'D', Qt::CaseInsensitive)) FillKnVzLists(false);
  QString text = txtPar[index]->text().toUpper();
  // An empty parameter opens the picker with nothing carried over into its boxes.
  if (text.isEmpty()) return;
  QString kn, device, vz;
  SplitFunOperand(text, kn, device, vz);
  // Set before the combo boxes are filled, since their change handlers can run ComposeParText,
  // which would otherwise join the new prefix to the previously picked device.
  strParDevice_ = device;
  SetNumberText(device);
  if (!kn.isEmpty()) cboKn->setEditText(kn);
  if (!vz.isEmpty()) cboVZ->setEditText(vz);
  ShowCompRecord(cboCompTypeNum->currentText());
}

// Shows the boxes that suit the device letter: prefix and index for X, Y, M and S, index alone for
// T, C and D, neither for anything else. Only a number that isn't red reaches the parameter box.
void frmEntry_Contact_Compare::cboCompTypeNum_Change() {
  CheckNumberBoxText();
  const QString letter = cboCompTypeNum->currentText().trimmed().left(1).toUpper();
  const bool is32 = cboCC->currentText().startsWith(u'D', Qt::CaseInsensitive);
  if (letter == u"X" || letter == u"Y" || letter == u"M" || letter == u"S") {
    cboKn->show(), lblKn->show(), cboVZ->show(), lblVZ->show();
    // Each K group covers four bits, so K8 gives the 32 bits of a D operator and K4 the 16 bits of
    // the others. A prefix already entered is kept.
    if (cboKn->currentText().isEmpty()) cboKn->setEditText(is32 ? QStringLiteral("K8") : QStringLiteral("K4"));
  } else if (letter == u"T" || letter == u"C" || letter == u"D") {
    cboKn->hide(), lblKn->hide();
    cboVZ->show(), lblVZ->show();
  } else {
    cboKn->hide(), lblKn->hide(), cboVZ->hide(), lblVZ->hide();
  }
  // Returning here leaves strParDevice_ and the parameter text at the last accepted device while
  // the number is still being typed.
  if (IsRed(cboCompTypeNum)) {
    txtCompNickName->clear();
    txtCompComment->clear();
    txtWireInfo->clear();
    return;
  }
  strParDevice_ = cboCompTypeNum->currentText().toUpper();
  ComposeParText();
  ShowCompRecord(cboCompTypeNum->currentText());
}

// Joins prefix, device and index into the current parameter: K4, X0 and V give "K4X0V". For a word
// device the prefix is left out, so D0 with V gives "D0V" even if the hidden cboKn still holds K4.
void frmEntry_Contact_Compare::ComposeParText() {
  if (strParDevice_.isEmpty()) return;
  const int i = ed_.entry.intCurParIndex == 1 ? 1 : 0;
  if (IsBitDevice(strParDevice_))
    txtPar[i]->setText(cboKn->currentText() + strParDevice_ + cboVZ->currentText());
  else
    txtPar[i]->setText(strParDevice_ + cboVZ->currentText());
}

void frmEntry_Contact_Compare::cboKn_Change() {
  if (KnVzBoxTaken(cboKn)) ComposeParText();
}

void frmEntry_Contact_Compare::cboVZ_Change() {
  if (KnVzBoxTaken(cboVZ)) ComposeParText();
}

void frmEntry_Contact_Compare::OptValidComp_Click(int index) {
  EntryDialogBase::OptValidComp_Click(index);
  const int i = ed_.entry.intCurParIndex == 1 ? 1 : 0;
  // These two choices stand for constants, not devices. The box gets the letter K or H with the
  // cursor behind it, ready for the digits, and with detail mode off the next OK commits the
  // contact.
  if (index == 25 || index == 26) {
    blnParDetailMode_ = false;
    txtPar[i]->setEnabled(true);
    txtPar[i]->setText(index == 25 ? QStringLiteral("K") : QStringLiteral("H"));
    txtPar[i]->setFocus();
    txtPar[i]->setCursorPosition(1);
    return;
  }
  // Read after the base handler has run, so a number box it has changed is taken over.
  strParDevice_ = cboCompTypeNum->currentText();
  ComposeParText();
}

void frmEntry_Contact_Compare::AcceptParDetail() {
  fraCC->setEnabled(true);
  fraPar->setEnabled(true);
  fraCompRefer->hide();
  const int i = ed_.entry.intCurParIndex == 1 ? 1 : 0;
  // With a constant chosen the parameter box already holds the value, so it is not overwritten and
  // no device record is written.
  if (!OptValidComp[25]->isChecked() && !OptValidComp[26]->isChecked()) {
    const QString device = cboCompTypeNum->currentText().trimmed().toUpper();
    // The group prefix belongs to bit devices only, as ComposeParText builds it.
    QString text = device;
    if (IsBitDevice(device) && !cboKn->currentText().isEmpty()) text = cboKn->currentText().toUpper() + text;
    if (!cboVZ->currentText().isEmpty()) text += cboVZ->currentText().toUpper();
    txtPar[i]->setText(text);
    if (!device.isEmpty()) {
      // The record's texts travel through ed_.devices, so they must be in place before
      // AccessCompRecord is called with "Write".
      ed_.devices.blnCompAssigned = true;
      ed_.devices.strCompNickName = txtCompNickName->text();
      ed_.devices.strCompWireInfo = txtWireInfo->text();
      ed_.devices.strCompComment = txtCompComment->text();
      AccessCompRecord(ed_, QStringLiteral("Write"), device);
    }
  }
  // The button still shows the Back text here, so this call takes the closing branch, which
  // collapses the form and enables the box again. Resetting the caption earlier would reopen the
  // picker.
  cmdParReference_Click(i);
}

void frmEntry_Contact_Compare::cmdOK_Click() {
  // In detail mode OK only takes over the parameter and returns, so a further OK is needed to
  // commit the contact. A red number keeps the picker open.
  if (blnParDetailMode_) {
    if (cboCompTypeNum->currentText().trimmed().isEmpty() && !txtCompNickName->text().isEmpty())
      SetNumberText(FindCompByNickname(ed_, txtCompNickName->text()));
    if (!IsRed(cboCompTypeNum)) {
      blnParDetailMode_ = false;
      AcceptParDetail();
    }
    return;
  }
  QString op, a, b;
  if (!structured_) {
    // A line such as "D>= D0 K100000" yields the operator and two operands; one that can't be
    // split brings up the message and stays for correction.
    if (!SplitCompareLine(tbCC->text(), op, a, b)) {
      ShowMessage(GetResText(kTextInputTwoParametersComparison), 0);
      return;
    }
  } else {
    op = cboCC->currentText().trimmed().toUpper();
    a = txtPar[0]->text().trimmed().toUpper();
    b = txtPar[1]->text().trimmed().toUpper();
  }
  if (CompareContactCommit(ed_, op, a, b, blnNewCompare_)) done(QDialog::Accepted);
}

void frmEntry_Contact_Compare::cmdCancel_Click() {
  // No cell has to be put back, since this class only reads the ladder cells until
  // CompareContactCommit.
  done(QDialog::Rejected);
}
