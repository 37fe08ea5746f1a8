/*
 * Puts one application instruction together from a mnemonic and its operands. Typed text, the
 * class and name lists and the Double and Pulse boxes all lead to a mnemonic that LookUpFunName
 * resolves into the shared editor state, and ShowOperandSlots then fits the operand frame to it.
 * An operand's button opens a reference panel whose choices reach the operand box through
 * ComposeOperandText. The methods find the current operand through ed_.entry.intCurParIndex and
 * the current instruction through ed_.assembler and ed_.assembly, so the look-up has to come
 * before slots or panels. OK applies the device while a panel is open and otherwise commits the
 * whole instruction.
 */
#include "editor/entry/frmentry_fun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "editor/core/asmstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/operands.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/entry/entrycommit.h"
#include "editor/entry/entryframe.h"
#include "editor/entry/entrystate.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/helptopic.h"
#include "editor/instructions/tables.h"
#include "platform/twips.h"

namespace {

constexpr int kHelpAtLoad = 308;
constexpr int kFrame1Top = 60;
constexpr int kFrame1Height = 735;
constexpr int kParTop = 900;
// Distance in twips between operand rows: box 0 sits at 240 in its frame, box 2 at 240 + 480 * 2 =
// 1200.
constexpr int kBoxPitch = 480;
constexpr int kButtonHeight = 375;
// OpenReferPanel sets these two kinds itself for class SFUN, where it does not read the operand
// kind table.
constexpr int16_t kKindMasterControl = 92;
constexpr int16_t kKindPointer = 93;
// Indexes into OptValidComp. These two options stand for constants, which are typed by hand and
// have no component record.
constexpr int kOptionDecimal = 25;
constexpr int kOptionHex = 26;

// The captions double as state: a button reading Back() has its panel open, one reading Ref() has
// it closed. Code that changes a caption therefore changes what the next click does.
QString Back() { return GetResText(kTextBack); }
QString Ref() { return GetResText(kTextRef); }

// For these two names the operand box holds only the number. The panel puts the letter in front
// when it opens, and ApplyDevice takes it off again.
bool IsLabelName(const QString& name) { return name == QLatin1String("I") || name == QLatin1String("P"); }

}  // namespace

frmEntry_Fun::frmEntry_Fun(Editor& ed, QWidget* parent) : EntryDialogBase(ed, parent) {
  setObjectName(QStringLiteral("frmEntry_Fun"));
  narrowWidth_ = kFunNarrowWidth;
  narrowHeight_ = FunFormHeightForCount(5);
  cmdReference->hide();

  Frame1 = new QGroupBox(this);
  txtFunNam = new QLineEdit(Frame1);
  cmdFunNamReference = new QPushButton(Frame1);
  // Push buttons in a dialog are auto-default unless told otherwise, so Enter in a text box could
  // press this one instead of OK.
  cmdFunNamReference->setAutoDefault(false);
  PlaceTw(Frame1, 120, kFrame1Top, 3135, kFrame1Height);
  PlaceTw(txtFunNam, 120, 270, 2055, 330);
  PlaceTw(cmdFunNamReference, 2280, 270, 735, 330);

  fraSelectFunNam = new QGroupBox(this);
  lblTip_FunClass = new QLabel(fraSelectFunNam);
  lblTip_FunName = new QLabel(fraSelectFunNam);
  lstFunClass = new QListWidget(fraSelectFunNam);
  lstFunNam = new QListWidget(fraSelectFunNam);
  chkDouble = new QCheckBox(QStringLiteral("Double"), fraSelectFunNam);
  chkPulse = new QCheckBox(QStringLiteral("Pulse"), fraSelectFunNam);
  PlaceTw(fraSelectFunNam, 3360, 60, 3135, 3000);
  PlaceTw(lblTip_FunClass, 120, 240, 1400, 255);
  PlaceTw(lblTip_FunName, 1620, 240, 1400, 255);
  PlaceTw(lstFunClass, 120, 510, 1440, 2010);
  PlaceTw(lstFunNam, 1620, 510, 1395, 2010);
  PlaceTw(chkDouble, 120, 2610, 1300, 255);
  PlaceTw(chkPulse, 1620, 2610, 1300, 255);

  fraPar = new QGroupBox(this);
  PlaceTw(fraPar, 120, kParTop, 3135, FunParFrameHeight(5));
  for (int i = 0; i < kFunOperandBoxes; ++i) {
    txtPar[i] = new QLineEdit(fraPar);
    txtPar[i]->setObjectName(QStringLiteral("txtPar%1").arg(i));
    cmdParReference[i] = new QPushButton(fraPar);
    cmdParReference[i]->setAutoDefault(false);
    PlaceTw(txtPar[i], 120, 240 + kBoxPitch * i, 2055, 330);
    PlaceTw(cmdParReference[i], 2280, 240 + kBoxPitch * i, 735, 330);
    // The index is captured by value, so each button keeps its own operand number once the loop is
    // over.
    connect(cmdParReference[i], &QPushButton::clicked, this, [this, i] { cmdParReference_Click(i); });
  }

  // Only the nickname box is coloured by its width here.
  disconnect(txtCompComment, &QLineEdit::textChanged, this, &EntryDialogBase::txtCompComment_Change);
  connect(txtFunNam, &QLineEdit::textChanged, this, [this] { txtFunNam_Change(); });
  connect(cmdFunNamReference, &QPushButton::clicked, this, [this] { cmdFunNamReference_Click(); });
  connect(lstFunClass, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { lstFunClass_Click(it->text()); });
  connect(lstFunNam, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { lstFunNam_Click(it->text()); });
  // Setting a check box from code clicks it as the user does.
  connect(chkDouble, &QCheckBox::toggled, this, [this] { chkDouble_Click(); });
  connect(chkPulse, &QCheckBox::toggled, this, [this] { chkPulse_Click(); });
  connect(cboCompTypeNum, &QComboBox::editTextChanged, this, [this] { cboCompTypeNum_Change(); });
  connect(cboKn, &QComboBox::editTextChanged, this, [this] { cboKn_Change(); });
  // activated also fires when the user picks the entry already shown. editTextChanged stays silent
  // then, so both are needed to recompose the operand.
  connect(cboKn, &QComboBox::activated, this, [this] { ComposeOperandText(); });
  connect(cboVZ, &QComboBox::editTextChanged, this, [this] { cboVZ_Change(); });
  connect(cboVZ, &QComboBox::activated, this, [this] { ComposeOperandText(); });
  // Runs last because it fills the boxes made above and counts on their change handlers being
  // connected.
  Form_Load();
}

void frmEntry_Fun::Form_Load() {
  setProperty("HelpContextID", kHelpAtLoad);
  InitSharedTexts();
  setWindowTitle(GetResText(kTextInstructionRefEntry));
  Frame1->setTitle(GetResText(kTextInstructionName));
  txtFunNam->setToolTip(GetResText(kTextAppliedNameKeyboardHint));
  fraSelectFunNam->setTitle(GetResText(kTextAppliedInstructionNameInput));
  lblTip_FunClass->setText(GetResText(kTextClass));
  lblTip_FunName->setText(GetResText(kTextName));
  fraPar->setTitle(GetResText(kTextParameter));
  lblVZ->setText(QStringLiteral("VZ"));
  const QFont buttons = MakeFont(ed_.start.strUiFontName, FontSizeOfText(kTextButtonFontSize));
  cmdFunNamReference->setFont(buttons);
  for (QPushButton* b : cmdParReference) b->setFont(buttons);
  setProperty("Tag", QStringLiteral("Function"));
  startText_ = ed_.entry.strFunPreText;

  if (!startText_.isEmpty()) {
    TokenizeILLine(ed_, startText_);
    // Works on a copy, so moving the number of a one-word label into tokens[1] leaves the shared
    // token list alone.
    std::array<QString, kTokenCount> tokens = ed_.assembler.strTokens;
    const QString head = tokens[0].left(1);
    const QString tail = tokens[0].mid(1);
    QString name = tokens[0];
    // A pointer label typed as one word (P10) is the name P with the
    // operand 10.
    if ((head == QLatin1String("P") || head == QLatin1String("I")) && ed_.assembler.intLastToken == 0 &&
        IsDecimalDigits(tail, head)) {
      name = head;
      tokens[1] = tail;
    }
    // Setting the text already runs txtFunNam_Change, which stores the trimmed upper-case name in
    // strCurMnemonic_.
    txtFunNam->setText(name);
    if (LookUpFunName(ed_, name)) ShowOperandSlots(name);
    // Token 0 is the name, so token k goes to box k - 1: for MOV D0 D2, box 0 gets D0 and box 1
    // gets D2. The limit keeps a longer line from running past the last box.
    const int n = std::min<int>(ed_.assembler.intLastToken, kFunOperandBoxes);
    for (int i = 0; i < n; ++i) txtPar[i]->setText(tokens[static_cast<size_t>(i) + 1]);
  } else {
    // With no line handed over, the count is set to all boxes, so that SetHeightByCount opens the
    // form at full height.
    ed_.assembler.intLastToken = kFunOperandBoxes;
  }

  lstFunClass->clear();
  // The list keeps only the texts; lstFunClass_Click gets the group number back from the text
  // clicked.
  for (const FunGroup& g : FunGroups(ed_)) lstFunClass->addItem(GetResText(g.textNumber));
  lstFunClass->setToolTip(GetResText(kTextSelectClassAppliedInstruction));
  lstFunNam->setToolTip(QString());

  ResetCheckBoxes();
  ResetLayout();
  SetHeightByCount();
  PlaceAtCursor(6);

  // Starts with the lists for a mnemonic that is not double word. OpenReferPanel fills them again
  // to suit the mnemonic in the name box.
  FillKnVzLists(true);
  txtFunNam->setFocus();
}

// Does not set guard_, so a real change of state recomposes the mnemonic through the toggled
// handler. Setting the state a box already has emits nothing.
void frmEntry_Fun::SetCheck(QCheckBox* box, bool checked) { box->setChecked(checked); }

// guard_ keeps the toggled handlers from composing a mnemonic, which would rewrite the name box or
// complain that no name is chosen. The boxes are disabled before they are unchecked, so the
// handlers do not put a tooltip back either.
void frmEntry_Fun::ResetCheckBoxes() {
  guard_ = true;
  chkDouble->setEnabled(false);
  chkPulse->setEnabled(false);
  chkDouble->setChecked(false);
  chkPulse->setChecked(false);
  guard_ = false;
  chkDouble->setToolTip(QString());
  chkPulse->setToolTip(QString());
}

// Returns to the narrow form with all side panels shut. Resetting the captions is what marks the
// panels as closed; compMode_ and the disabled boxes are left for the caller to restore.
void frmEntry_Fun::ResetLayout() {
  for (QWidget* w : {static_cast<QWidget*>(fraSelectFunNam), static_cast<QWidget*>(fraCompInfo),
                     static_cast<QWidget*>(cboKn), static_cast<QWidget*>(cboVZ), static_cast<QWidget*>(lblKn),
                     static_cast<QWidget*>(lblVZ), static_cast<QWidget*>(fraCompRefer)})
    w->hide();
  cmdFunNamReference->setText(Ref());
  for (QPushButton* b : cmdParReference) b->setText(Ref());
  SizeTw(kFunNarrowWidth, FunFormHeightForCount(5));
  PlaceButtons();
}

// Keeps the present width and changes only the height. After ResetLayout it must come second,
// because that sets the height for five operands.
void frmEntry_Fun::SetHeightByCount() {
  SizeTw(WidthTw(this), FunFormHeightForCount(ed_.assembler.intLastToken));
  PlaceButtons();
}

// Puts OK and Cancel under the lowest frame in use. isHidden is asked rather than isVisible, since
// before the dialog is shown no child counts as visible. With both frames hidden the top is 60 +
// 735 + 120 = 915.
void frmEntry_Fun::PlaceButtons() {
  int top;
  if (!fraCompInfo->isHidden()) top = TopTw(fraCompInfo) + HeightTw(fraCompInfo) + 60;
  else if (!fraPar->isHidden()) top = TopTw(fraPar) + HeightTw(fraPar) + 120;
  else top = kFrame1Top + kFrame1Height + 120;
  PlaceTw(cmdOK, 120, top, 1455, kButtonHeight);
  PlaceTw(cmdCancel, 1800, top, 1455, kButtonHeight);
}

// A form that sticks out on the right or at the bottom goes to 0 on that axis instead of being
// shifted just enough. On a screen 1920 wide, a form 600 wide at x 1500 would end at 2100, so x
// becomes 0.
void frmEntry_Fun::KeepOnScreen() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect s = screen->geometry();
  QPoint p = pos();
  if (p.x() + width() > s.width()) p.setX(0);
  if (p.y() + height() > s.height()) p.setY(0);
  move(p);
}

bool frmEntry_Fun::NameListOpen() const { return cmdFunNamReference->text() == Back(); }

// Counts from the first box up to the first hidden one, which is enough because ShowOperandSlots
// shows boxes from the front without gaps. The frame needs its own test: isHidden on a box does
// not report a hidden parent.
int frmEntry_Fun::VisibleOperandBoxes() const {
  // Boxes in a hidden operand frame are hidden too.
  if (fraPar->isHidden()) return 0;
  int n = 0;
  while (n < kFunOperandBoxes && !txtPar[n]->isHidden()) ++n;
  return n;
}

ReferContext frmEntry_Fun::PanelContext() const {
  ReferContext ctx = EntryDialogBase::PanelContext();
  ctx.formTag = QStringLiteral("Function");
  ctx.nameBoxText = txtFunNam->text();
  // cmdParReference_Click makes sure this operand is filled before the fifth operand's panel can
  // open.
  ctx.thirdOperand = txtPar[2]->text();
  return ctx;
}

// --- Name box and lists ----------------------------------------------------------

void frmEntry_Fun::txtFunNam_Change() {
  // Runs for typed text and for text set by code. A name the look-up does not know, such as one
  // half typed, leaves the operand frame as it stands.
  strCurMnemonic_ = txtFunNam->text().trimmed().toUpper();
  setProperty("HelpContextID", HelpContextOfInstruction(ed_, strCurMnemonic_));
  if (LookUpFunName(ed_, strCurMnemonic_)) ShowOperandSlots(strCurMnemonic_);
}

void frmEntry_Fun::ShowOperandSlots(const QString& name) {
  // The count belongs to the instruction looked up last, not to the name argument, so callers must
  // have had LookUpFunName succeed for that name first. Zero hides the frame; a count outside the
  // boxes leaves it unchanged.
  const int count = FunOperandSlots(ed_);
  if (count == 0) {
    fraPar->hide();
  } else if (count >= 1 && count <= kFunOperandBoxes) {
    for (int i = 0; i < kFunOperandBoxes; ++i) {
      txtPar[i]->setVisible(i < count);
      cmdParReference[i]->setVisible(i < count);
    }
    PlaceTw(fraPar, LeftTw(fraPar), TopTw(fraPar), WidthTw(fraPar), FunParFrameHeight(count));
    fraPar->show();
  }
  SizeTw(WidthTw(this), FunLookUpHeightForCount(count, HeightTw(this)));
  PlaceButtons();
  // Writing the name back runs txtFunNam_Change and so this method again. It ends after one round:
  // mov is replaced by MOV, and the second time the texts are equal. Without the comparison the
  // upper-casing would still work, but its purpose as the stop would be lost on a reader.
  if (txtFunNam->text() != name) txtFunNam->setText(name);
  txtFunNam->end(false);
}

void frmEntry_Fun::cmdFunNamReference_Click() {
  if (NameListOpen()) {
    ResetLayout();
    SetHeightByCount();
    return;
  }
  ResetLayout();
  cmdFunNamReference->setText(Back());
  SizeTw(kFunNameListWidth, HeightTw(this));
  fraSelectFunNam->show();
  // The name list needs at least this height; a tall operand frame can ask for more, namely its
  // bottom edge plus 480.
  int h = kFunNameListMinHeight;
  if (!fraPar->isHidden()) h = std::max(h, TopTw(fraPar) + HeightTw(fraPar) + 480);
  SizeTw(kFunNameListWidth, h);
  KeepOnScreen();
}

// Starts a new choice: the old name, operand frame and check marks go before the names of the new
// class are listed. groupNo_ is kept because lstFunNam_Click treats one group differently.
void frmEntry_Fun::lstFunClass_Click(const QString& text) {
  txtFunNam->setText(QString());
  fraPar->hide();
  ResetCheckBoxes();
  PlaceButtons();
  groupNo_ = FunGroupOfText(ed_, text);
  lstFunNam->clear();
  lstFunNam->addItems(FunGroupNames(ed_, groupNo_));
  lstFunNam->setToolTip(GetResText(kTextSelectNameAppliedInstruction));
}

void frmEntry_Fun::lstFunNam_Click(const QString& text) {
  // Must be set before any check box changes, since the toggled handlers compose the mnemonic from
  // it.
  baseName_ = text;
  constexpr int kGroupFloat = 16;
  const QString name = text.trimmed().toUpper();
  if (groupNo_ == kGroupFloat) {
    for (QLineEdit* b : txtPar) b->clear();
    // Names of this group get the D prefix fixed, while the pulse form stays open to choice.
    SetCheck(chkDouble, true);
    chkDouble->setEnabled(false);
    SetCheck(chkPulse, false);
    chkPulse->setEnabled(true);
  } else if (IsUnconditionalName(name)) {
    int col = 0, row = 0;
    // An instruction that takes no condition is refused when the cursor's row already holds a
    // contact. The return comes before the name box is written, so its text stays.
    if (EntryCursorCell(ed_, col, row) && RowHasConditionContact(ed_, row)) {
      ShowMessage(GetResText(kTextAppliedNoCondition), 0);
      return;
    }
  } else if (name == QLatin1String("HSCS") || name == QLatin1String("HSCR") || name == QLatin1String("HSZ") ||
             name == QLatin1String("ABS")) {
    for (QLineEdit* b : txtPar) b->clear();
    SetCheck(chkDouble, true);
    chkDouble->setEnabled(false);
    SetCheck(chkPulse, false);
    chkPulse->setEnabled(false);
  } else {
    for (QLineEdit* b : txtPar) b->clear();
    // A box stays checked only if the new instruction has that form. With Double checked, picking
    // another name that has a double form keeps the D; picking one without it drops the D.
    const bool d = FunHasDoubleForm(ed_, name);
    const bool p = FunHasPulseForm(ed_, name);
    chkDouble->setEnabled(d);
    chkPulse->setEnabled(p);
    if (d) chkDouble->setToolTip(GetResText(kTextDoubleWordHint));
    else SetCheck(chkDouble, false);
    if (p) chkPulse->setToolTip(GetResText(kTextPulseHint));
    else SetCheck(chkPulse, false);
  }
  // Needed even after the SetCheck calls, because boxes that did not change state have composed
  // nothing.
  txtFunNam->setText(ComposeFunMnemonic());
}

// Builds prefix, base name and suffix: mov with both boxes checked gives DMOVP. Without a base
// name it reports that and returns an empty string, which the callers write into the name box. An
// unknown mnemonic is reported too, but still returned, so the user sees what was refused.
QString frmEntry_Fun::ComposeFunMnemonic() {
  QString m = baseName_.trimmed().toUpper();
  if (m.isEmpty()) {
    ShowMessage(GetResText(kTextInputMnemonic), 0);
    strCurMnemonic_.clear();
    return QString();
  }
  if (chkDouble->isChecked()) m = QStringLiteral("D") + m;
  if (chkPulse->isChecked()) m += QStringLiteral("P");
  strCurMnemonic_ = m;
  if (LookUpFunName(ed_, m)) ShowOperandSlots(m);
  else ShowMessage(GetResText(kTextMnemonicWrong), 0);
  return m;
}

void frmEntry_Fun::chkDouble_Click() {
  if (chkDouble->isEnabled()) chkDouble->setToolTip(GetResText(kTextDoubleWordHint));
  if (!guard_) txtFunNam->setText(ComposeFunMnemonic());
}

void frmEntry_Fun::chkPulse_Click() {
  if (chkPulse->isEnabled()) chkPulse->setToolTip(GetResText(kTextPulseHint));
  if (!guard_) txtFunNam->setText(ComposeFunMnemonic());
}

// --- Operand reference panels ------------------------------------------------------

void frmEntry_Fun::cmdParReference_Click(int i) {
  if (i < 0 || i >= kFunOperandBoxes) return;
  // Stored before anything else because ComposeOperandText, OptValidComp_Click and ApplyDevice
  // take their operand box from here.
  ed_.entry.intCurParIndex = static_cast<int16_t>(i);
  // A negative function number has no row in the operand kind table. Class SFUN may pass, as
  // OpenReferPanel chooses its kinds by name.
  if (ed_.assembler.intFunNo < 0 && ed_.assembly.strFunClass != QLatin1String("SFUN")) {
    ShowMessage(GetResText(kTextMnemonicWrong), 0);
    return;
  }
  if (txtFunNam->text().trimmed().isEmpty()) {
    ShowMessage(GetResText(kTextInputMnemonic), 0);
    return;
  }
  if (i == 4 && txtPar[2]->text().trimmed().isEmpty()) {
    ShowMessage(GetResText(kTextInputThirdParameter), 0);
    return;
  }
  // Closing the name list resets every caption to Ref(), so the test below then takes the opening
  // branch.
  if (NameListOpen()) cmdFunNamReference_Click();
  // This operand's panel is open: shut it and undo the locks OpenReferPanel set.
  if (cmdParReference[i]->text() == Back()) {
    ResetLayout();
    SetHeightByCount();
    compMode_ = false;
    Frame1->setEnabled(true);
    txtPar[i]->setEnabled(true);
  } else {
    cmdParReference[i]->setText(Back());
    OpenReferPanel(i);
    KeepOnScreen();
  }
  ed_.entry.intCurParIndex = static_cast<int16_t>(i);
}

void frmEntry_Fun::OpenReferPanel(int i) {
  SizeTw(kFunReferWidth, HeightTw(this));
  fraSelectFunNam->hide();
  const int knTop = TopTw(fraPar) + HeightTw(fraPar) + 120;
  PlaceTw(lblKn, 120, knTop, 300, 330);
  PlaceTw(cboKn, 480, knTop, 1000, 330);
  PlaceTw(lblVZ, 1620, knTop, 400, 330);
  PlaceTw(cboVZ, 2100, knTop, 1000, 330);
  PlaceTw(fraCompInfo, 120, knTop + HeightTw(cboKn) + 120, WidthTw(fraCompInfo), HeightTw(fraCompInfo));
  fraCompRefer->hide();

  const QString& cls = ed_.assembly.strFunClass;
  const int fn = ed_.assembler.intFunNo;
  if (cls != QLatin1String("SFUN") && fn >= 0) {
    // Operands are numbered from 1 here and boxes from 0, so box 0 asks for operand 1. Kind and
    // slot must be in the shared state before BuildCompReferPanel, which is passed neither.
    ed_.assembly.intCurOperandKind = FunOperandKind(ed_.instr.intFunOperandKind, fn, i + 1);
  } else if (cls == QLatin1String("SFUN")) {
    if (strCurMnemonic_ == QLatin1String("MC")) ed_.assembly.intCurOperandKind = kKindMasterControl;
    else if (IsLabelName(strCurMnemonic_)) ed_.assembly.intCurOperandKind = kKindPointer;
  }
  ed_.entry.intCurOperandSlot = static_cast<int16_t>(i + 1);
  fraCompInfo->show();
  BuildCompReferPanel();
  fraCompRefer->show();
  PlaceButtons();
  // From here OK means applying the device. The name is locked so that the instruction cannot
  // change under the open panel, and the operand box because the panel writes it.
  compMode_ = true;
  Frame1->setEnabled(false);
  txtPar[i]->setEnabled(false);

  const QString name = txtFunNam->text().trimmed().toUpper();
  if (!IsLabelName(name)) {
    FillKnVzLists(!IsDoubleWordMnemonic(ed_, name));
    const QString text = txtPar[i]->text().toUpper();
    if (text.isEmpty()) return;
    QString kn, device, vz;
    SplitFunOperand(text, kn, device, vz);
    // Set before the boxes below, whose change handlers may compose the operand and would give up
    // on an empty device.
    deviceText_ = device;
    SetNumberText(device);
    if (!kn.isEmpty()) cboKn->setEditText(kn);
    if (!vz.isEmpty()) cboVZ->setEditText(vz);
  } else {
    // Puts the letter back for the panel: name P with operand 10 is shown as P10.
    SetNumberText(name + txtPar[i]->text());
  }
  ShowCompRecord(cboCompTypeNum->currentText());
}

void frmEntry_Fun::cboCompTypeNum_Change() {
  // ApplyDevice turns this off while it empties the number box, so the clearing is not taken for a
  // new device.
  if (!blnCompChangeOn_) return;
  // Comes first because the red colour read below is the result of this check.
  CheckNumberBoxText();
  const QString text = cboCompTypeNum->currentText().trimmed().toUpper();
  const bool red = IsRed(cboCompTypeNum);
  const QChar first = text.isEmpty() ? QChar() : text[0];
  // These devices may take a bit-group size and an index suffix, T, C and D only the suffix, and
  // other text neither. The boxes show only where the operand accepts them and the number is not
  // red.
  if (first == u'X' || first == u'Y' || first == u'M' || first == u'S') {
    if (OperandAcceptsBitGroup(ed_)) {
      cboKn->setVisible(!red);
      lblKn->setVisible(!red);
    }
    if (OperandAcceptsIndexReg(ed_)) {
      cboVZ->setVisible(!red);
      lblVZ->setVisible(!red);
    }
  } else if (first == u'T' || first == u'C' || first == u'D') {
    cboKn->hide();
    lblKn->hide();
    if (OperandAcceptsIndexReg(ed_)) {
      cboVZ->setVisible(!red);
      lblVZ->setVisible(!red);
    }
  } else {
    for (QWidget* w : {static_cast<QWidget*>(cboKn), static_cast<QWidget*>(lblKn), static_cast<QWidget*>(cboVZ),
                       static_cast<QWidget*>(lblVZ)})
      w->hide();
  }
  // A refused number clears the record fields and returns early, so the operand box keeps its last
  // text.
  if (red) {
    txtCompNickName->clear();
    txtCompComment->clear();
    txtWireInfo->clear();
    return;
  }
  deviceText_ = text;
  ComposeOperandText();
  ShowCompRecord(text);
}

void frmEntry_Fun::OptValidComp_Click(int n) {
  EntryDialogBase::OptValidComp_Click(n);
  const int i = ed_.entry.intCurParIndex;
  if (i < 0 || i >= kFunOperandBoxes) return;
  // A constant is typed straight into the operand box, which is unlocked and started with K or H.
  // With compMode_ off, the next OK commits the instruction instead of applying a device.
  if (n == kOptionDecimal || n == kOptionHex) {
    compMode_ = false;
    txtPar[i]->setEnabled(true);
    txtPar[i]->setText(n == kOptionDecimal ? QStringLiteral("K") : QStringLiteral("H"));
    txtPar[i]->setFocus();
    txtPar[i]->end(false);
  } else {
    deviceText_ = cboCompTypeNum->currentText();
    ComposeOperandText();
  }
}

void frmEntry_Fun::cboKn_Change() {
  if (KnVzBoxTaken(cboKn)) ComposeOperandText();
}

void frmEntry_Fun::cboVZ_Change() {
  if (KnVzBoxTaken(cboVZ)) ComposeOperandText();
}

// Joins size, device and suffix: K4, M0 and Z give K4M0Z, and D10 with Z gives D10Z. A bit device
// takes its suffix only together with the size, so with the size box hidden M0 stays M0.
void frmEntry_Fun::ComposeOperandText() {
  const int i = ed_.entry.intCurParIndex;
  if (deviceText_.isEmpty() || i > ed_.assembler.intLastToken || i < 0 || i >= kFunOperandBoxes) return;
  const bool knShown = !cboKn->isHidden();
  const bool vzShown = !cboVZ->isHidden();
  QString text;
  if (IsBitDevice(deviceText_)) text = knShown ? cboKn->currentText() + deviceText_ + cboVZ->currentText() : deviceText_;
  else text = vzShown ? deviceText_ + cboVZ->currentText() : deviceText_;
  txtPar[i]->setText(text);
}

// --- OK -------------------------------------------------------------------------

void frmEntry_Fun::ApplyDevice() {
  const int i = ed_.entry.intCurParIndex;
  if (i < 0 || i >= kFunOperandBoxes) return;
  // With no number, the nickname supplies the device. This precedes the red test so that the
  // number found is judged as well.
  if (cboCompTypeNum->currentText().trimmed().isEmpty() && !txtCompNickName->text().isEmpty())
    SetNumberText(FindCompByNickname(ed_, txtCompNickName->text()));
  if (IsRed(cboCompTypeNum)) {
    cboCompTypeNum->setFocus();
    return;
  }
  compMode_ = false;
  fraCompRefer->hide();
  Frame1->setEnabled(true);
  fraPar->setEnabled(true);
  const bool constant = OptValidComp[kOptionDecimal]->isChecked() || OptValidComp[kOptionHex]->isChecked();
  const QString number = cboCompTypeNum->currentText();
  if (!constant) {
    if (ed_.assembly.intCurOperandKind == kKindPointer) {
      // The operand of a label is the number alone, so P10 is stored as 10.
      txtPar[i]->setText(number.mid(1));
    } else {
      // A prefix or suffix whose box is hidden does not belong to this
      // device (a D register takes no bit-group size).
      QString text = number.toUpper();
      if (!cboKn->isHidden() && !cboKn->currentText().isEmpty()) text = cboKn->currentText() + text;
      if (!cboVZ->isHidden() && !cboVZ->currentText().isEmpty()) text += cboVZ->currentText();
      txtPar[i]->setText(text);
    }
    if (!number.isEmpty()) {
      DeviceDbState& d = ed_.devices;
      // The fields are filled before AccessCompRecord, which is told only the action and the
      // device number.
      d.blnCompAssigned = true;
      d.strCompNickName = txtCompNickName->text();
      d.strCompWireInfo = txtWireInfo->text();
      d.strCompComment = txtCompComment->text();
      AccessCompRecord(ed_, QStringLiteral("Write"), number.trimmed().toUpper());
    }
  }
  // The button still reads Back(), so this call takes the closing branch.
  cmdParReference_Click(i);
  blnCompChangeOn_ = false;
  cboCompTypeNum->setEditText(QString());
  blnCompChangeOn_ = true;
  txtCompNickName->clear();
}

void frmEntry_Fun::cmdOK_Click() {
  if (compMode_) {
    ApplyDevice();
    return;
  }
  std::array<QString, kFunOperandBoxes> operands;
  for (int i = 0; i < kFunOperandBoxes; ++i) operands[static_cast<size_t>(i)] = txtPar[i]->text();
  // All box texts are passed along with the number of visible boxes, since hidden ones may still
  // hold text. Written and Close both end the dialog and differ only in its result.
  switch (FunEntryCommit(ed_, txtFunNam->text(), operands, VisibleOperandBoxes(), startText_)) {
    case FunOkResult::Written: done(QDialog::Accepted); break;
    case FunOkResult::Close: done(QDialog::Rejected); break;
    case FunOkResult::StayOpen: break;
  }
}
