// The element entry dialogs driven as a user drives them: typing into the
// boxes, clicking the buttons and reading what they show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "editor/core/asmstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/core/tests/qt_print.h"
#include "editor/editing/editstate.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/entry/entrystate.h"
#include "editor/entry/frmentry_coil.h"
#include "editor/entry/frmentry_contact.h"
#include "editor/entry/frmentry_contact_compare.h"
#include "editor/entry/frmentry_out2.h"
#include "editor/entry/tests/entrytestbase.h"
#include "editor/ladderview/viewstate.h"
#include "platform/ansicodec.h"
#include "platform/messagebox.h"
#include "platform/tests/realmessagebox.h"

namespace {

// Drives the contact, coil, output and comparison dialogs directly, each built over the fixture's
// editor after the cursor and the state it reads have been set. Typing runs the live checks, which
// colour a box red or raise messages, and OK either refuses the entry or writes it into the ladder
// cells under the cursor. Messages gather in one scripted sink, so tests often empty it between
// typing and OK to see what OK alone reports. Most dialogs sit in a narrow scope, so one is gone
// before the next opens on the same cell.
int argc_ = 1;
char arg0_[] = "entry_ui_tests";
// The application refers to these for as long as it lives, so they cannot be locals of the set-up
// function.
char* argv_[] = {arg0_, nullptr};

class EntryDialogs : public EntryTestBase {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc_, argv_);
  }
  // Opens nothing itself: it sets the cursor and the state an opener hands over, and must run
  // before the dialog is constructed. A step contact 'S' gets operand kind 64 and the others 65,
  // and 'P' and 'F' bar special devices.
  void OpenContact(int16_t code, int col = 0, int row = 0) {
    Cursor(col, row);
    ed().view.intEntryElementCode = code;
    ed().assembly.intCurOperandKind = code == 'S' ? 64 : 65;
    ed().assembly.blnAllowSpecialDev = !(code == 'P' || code == 'F');
  }
  // Sends the text key by key, so the live check also sees each unfinished text and may raise a
  // message for it. X0 in a step contact, for example, is refused at X and again at X0.
  static void Type(QComboBox* box, const QString& text) {
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), text);
  }
  // Takes the column first, then the row, and returns a reference, so a test can also change the
  // cell.
  typLadderCell& Cell(int c, int r) { return ed().ladder.udtContactCells[c][r]; }
};

TEST_F(EntryDialogs, ContactNumberBoxColours) {
  OpenContact('A');
  frmEntry_Contact dlg(ed());
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("[Contact]--Entry & Edit "));
  EXPECT_FALSE(dlg.Confirmed());
  // X alone: red, no message.
  Type(dlg.cboCompTypeNum, QStringLiteral("X"));
  EXPECT_TRUE(EntryDialogBase::IsRed(dlg.cboCompTypeNum));
  EXPECT_TRUE(sink_.boxes.isEmpty());
  // The dialog is never shown here. isVisibleTo asks whether the box would appear if it were,
  // where isVisible would be false regardless.
  EXPECT_TRUE(dlg.txtWireInfo->isVisibleTo(&dlg));
  // X8: the number-system message and red.
  QTest::keyClicks(dlg.cboCompTypeNum->lineEdit(), QStringLiteral("8"));
  EXPECT_TRUE(EntryDialogBase::IsRed(dlg.cboCompTypeNum));
  ASSERT_EQ(sink_.boxes.size(), 1);
  // X17 black.
  Type(dlg.cboCompTypeNum, QStringLiteral("x17"));
  EXPECT_FALSE(EntryDialogBase::IsRed(dlg.cboCompTypeNum));
}

TEST_F(EntryDialogs, NicknameWidthColour) {
  ansi::SetCurrent(ansi::CodePage::Traditional);
  OpenContact('A');
  frmEntry_Contact dlg(ed());
  // Eight characters of two bytes fill the 16 bytes exactly and stay black. The ninth makes 18 and
  // turns the box red.
  const QString eight(8, QChar(0x4E2D));
  dlg.txtCompNickName->setText(eight);
  EXPECT_FALSE(EntryDialogBase::IsRed(dlg.txtCompNickName));
  // Puts the cursor at the end with nothing selected, so the insertion adds a character and does
  // not replace any.
  dlg.txtCompNickName->end(false);
  dlg.txtCompNickName->insert(QString(QChar(0x6587)));  // one more character, as typed
  EXPECT_TRUE(EntryDialogBase::IsRed(dlg.txtCompNickName));
  dlg.txtCompComment->setText(QString(73, QLatin1Char('c')));
  EXPECT_TRUE(EntryDialogBase::IsRed(dlg.txtCompComment));
  ansi::SetCurrent(ansi::CodePage::Western);
}

TEST_F(EntryDialogs, ReferencePanelOfAContact) {
  OpenContact('A');
  frmEntry_Contact dlg(ed());
  EXPECT_EQ(EntryDialogBase::WidthTw(&dlg), 3450);
  dlg.cmdReference->click();
  EXPECT_EQ(dlg.cmdReference->text(), QStringLiteral("Back"));
  EXPECT_EQ(EntryDialogBase::WidthTw(&dlg), 9210);
  EXPECT_EQ(EntryDialogBase::HeightTw(dlg.fraCompRefer), 4920);
  EXPECT_EQ(EntryDialogBase::HeightTw(&dlg), 5400);
  QStringList captions;
  int shown = 0;
  for (int n = 0; n < kValidCompOptions; ++n) {
    // Options that this operand kind does not use stay in the array but are hidden, so they are
    // skipped when counting.
    if (!dlg.OptValidComp[n]->isVisibleTo(&dlg)) continue;
    ++shown;
    captions << dlg.OptValidComp[n]->text();
  }
  EXPECT_EQ(shown, 19);
  EXPECT_EQ(captions.first(), QStringLiteral("X0-X77"));
  EXPECT_EQ(captions.last(), QStringLiteral("C235-C255"));
  EXPECT_EQ(EntryDialogBase::TopTw(dlg.OptValidComp[0]), 240);
  // The options stand 240 apart and start at 240, so option n has its top at (n + 1) * 240, which
  // is 4560 for the nineteenth.
  EXPECT_EQ(EntryDialogBase::TopTw(dlg.OptValidComp[18]), 19 * 240);
  EXPECT_EQ(dlg.lblValidComp[0]->text(), QStringLiteral("Input        Relay"));
  // Choosing the Y range puts the first free number into the box.
  ed().devices.udtCompY[0].used = -1;
  dlg.OptValidComp[1]->click();
  EXPECT_EQ(dlg.cboCompTypeNum->currentText(), QStringLiteral("Y1"));
  EXPECT_EQ(dlg.cboCompTypeNum->count(), 1);
  // Back: narrow again.
  dlg.cmdReference->click();
  EXPECT_EQ(EntryDialogBase::WidthTw(&dlg), 3450);
  EXPECT_EQ(dlg.cmdReference->text(), QStringLiteral("&Ref"));
}

TEST_F(EntryDialogs, StepContactAcceptsSAndRefusesX) {
  OpenContact('S', 1, 0);
  {
    frmEntry_Contact dlg(ed());
    Type(dlg.cboCompTypeNum, QStringLiteral("X0"));
    // Typing X0 has already raised messages of the live check. They are dropped so that the
    // comparison sees only the one from OK.
    sink_.boxes.clear();
    dlg.cmdOK->click();
    EXPECT_EQ(Boxes(), QStringList{"Legal Component type is [S]"});
    // A refusal keeps the dialog unconfirmed and writes nothing, so the cell is still empty for
    // the second dialog.
    EXPECT_FALSE(dlg.Confirmed());
    EXPECT_TRUE(Cell(1, 0).component.isEmpty());
  }
  {
    frmEntry_Contact dlg(ed());
    Type(dlg.cboCompTypeNum, QStringLiteral("S20"));
    dlg.cmdOK->click();
    EXPECT_TRUE(dlg.Confirmed());
    EXPECT_EQ(Cell(1, 0).component, QStringLiteral("S20"));
    EXPECT_EQ(Cell(1, 0).code, 'S');  // the OK writes the whole cell
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
}

// With the program's real message box: after a refused entry the keys go
// back to the box the user was typing in, and the corrected entry is taken.
TEST_F(EntryDialogs, RefusedEntryLeavesTheFocusInItsBox) {
  OpenContact('S', 1, 0);
  frmEntry_Contact dlg(ed());
  dlg.show();
  dlg.activateWindow();
  // The keys below go to whatever holds the focus, and there is none to rely on until the window
  // system has activated the dialog.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  dlg.cboCompTypeNum->setFocus();
  RealMessageBoxes shown;
  TypeAtFocus(QStringLiteral("X0"));
  KeyAtFocus(Qt::Key_Return);
  // The live check refuses the letter at each key, OK the entry.
  EXPECT_EQ(shown.texts, QStringList({"Legal Component -- [S]", "Legal Component -- [S]", "Legal Component type is [S]"}));
  EXPECT_TRUE(dlg.isVisible());
  // Read after the boxes have closed, since a message box takes the focus while it is open and has
  // to give it back.
  QWidget* after = FocusAfterBoxes();
  // Either widget will do: an editable combo box and its line edit share the focus, and keys sent
  // to one reach the other.
  ASSERT_TRUE(after == dlg.cboCompTypeNum || after == dlg.cboCompTypeNum->lineEdit())
      << (after ? after->objectName().toStdString() : "none");
  // Selects the refused X0 so that the next keys replace it. Without this the box would hold both
  // texts.
  KeyAtFocus(Qt::Key_A, Qt::ControlModifier);
  TypeAtFocus(QStringLiteral("S20"));
  KeyAtFocus(Qt::Key_Return);
  // Still three, so none of S, S2 and S20 raised a message while being typed.
  EXPECT_EQ(shown.texts.size(), 3);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Cell(1, 0).component, QStringLiteral("S20"));
}

TEST_F(EntryDialogs, EdgeContactRefusesSpecialRelay) {
  OpenContact('F');
  frmEntry_Contact dlg(ed());
  Type(dlg.cboCompTypeNum, QStringLiteral("M9000"));
  // Only looks for the message among those raised during typing. After the sink is cleared, the
  // check for OK compares the whole list.
  EXPECT_TRUE(Boxes().contains("'SM' can't be used for this parameter!"));
  sink_.boxes.clear();
  dlg.cmdOK->click();
  EXPECT_EQ(Boxes(), QStringList{"'SM' can't be used for this parameter!"});
  EXPECT_TRUE(Cell(0, 0).component.isEmpty());
  EXPECT_FALSE(dlg.Confirmed());
}

TEST_F(EntryDialogs, CancelLeavesEverythingAsItWas) {
  DrawLadder(ed(), "X1 - (Y0)");
  AccessCompRecord(ed(), QStringLiteral("Read"), QStringLiteral("X1"));
  ed().devices.blnCompAssigned = true;
  ed().devices.strCompNickName = QStringLiteral("Start");
  AccessCompRecord(ed(), QStringLiteral("Write"), QStringLiteral("X1"));
  // Set beforehand so that the cleared flag found after Cancel is the dialog's doing.
  ed().view.blnFastEntry = true;
  // Position and group are noted before the dialog exists, so anything it records for undo on
  // opening must be taken back by Cancel as well.
  const int32_t pos = ed().edit.lngUndoPos;
  const int16_t group = ed().edit.intUndoGroup;
  OpenContact('A');
  frmEntry_Contact dlg(ed());
  EXPECT_EQ(dlg.cboCompTypeNum->currentText(), QStringLiteral("X1"));
  EXPECT_EQ(dlg.txtCompNickName->text(), QStringLiteral("Start"));
  // The cell is changed behind the dialog (as an opener may); the details
  // are typed over.
  Cell(0, 0).component = QStringLiteral("scratch");
  Type(dlg.cboCompTypeNum, QStringLiteral("X2"));
  dlg.txtCompNickName->setText(QStringLiteral("Other"));
  dlg.cmdCancel->click();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  // The cell held scratch when Cancel was clicked, so X1 can only come from what the dialog kept
  // when it opened.
  EXPECT_EQ(Cell(0, 0).component, QStringLiteral("X1"));
  EXPECT_EQ(Cell(0, 0).code, 'A');
  EXPECT_EQ(ed().edit.lngUndoPos, pos);
  EXPECT_EQ(ed().edit.intUndoGroup, group);
  EXPECT_FALSE(ed().view.blnFastEntry);
  EXPECT_FALSE(dlg.Confirmed());
  EXPECT_FALSE(ed().doc.blnModified);
  AccessCompRecord(ed(), QStringLiteral("Read"), QStringLiteral("X1"));
  EXPECT_EQ(ed().devices.strCompNickName, QStringLiteral("Start"));
  // X2 was in the number box when the nickname was typed, so its record is checked too, not just
  // that of X1.
  AccessCompRecord(ed(), QStringLiteral("Read"), QStringLiteral("X2"));
  EXPECT_TRUE(ed().devices.strCompNickName.isEmpty());
}

TEST_F(EntryDialogs, EmptyNumberDoesNotEnterThePreviousDevice) {
  // The last record read was X1's, with a nickname.
  ed().devices.blnCompAssigned = true;
  ed().devices.strCompNickName = QStringLiteral("Start");
  AccessCompRecord(ed(), QStringLiteral("Write"), QStringLiteral("X1"));
  // Leaves the details of X1 in the shared strComp fields. A dialog on an empty cell must not show
  // them or enter X1 because of them.
  AccessCompRecord(ed(), QStringLiteral("Read"), QStringLiteral("X1"));
  OpenContact('A', 3, 0);
  frmEntry_Contact dlg(ed());
  EXPECT_TRUE(dlg.cboCompTypeNum->currentText().isEmpty());
  EXPECT_TRUE(dlg.txtCompNickName->text().isEmpty());
  dlg.cmdOK->click();
  EXPECT_EQ(Boxes(), QStringList{"ou need to enter 'Component Number' at least."});
  EXPECT_TRUE(Cell(3, 0).component.isEmpty());
  EXPECT_FALSE(dlg.Confirmed());
  // A nickname typed into the empty box finds its device.
  dlg.txtCompNickName->setText(QStringLiteral("Start"));
  dlg.cmdOK->click();
  // With the number box empty, OK looks the nickname up and enters the device that bears it, here
  // X1.
  EXPECT_EQ(Cell(3, 0).component, QStringLiteral("X1"));
  EXPECT_TRUE(dlg.Confirmed());
}

TEST_F(EntryDialogs, CoilKindsAndCancel) {
  // Column 10 is the output column, whose content is kept per row in udtOcfCells and not among the
  // contact cells.
  Cursor(10, 0);
  typLadderRow& row = ed().ladder.udtOcfCells[0];
  row.code = 'U';
  row.instruction = QStringLiteral("SET");
  row.operand = QStringLiteral("M0");
  // A copy, while row is a reference to the live cell that the dialog changes.
  const typLadderRow before = row;
  ed().view.blnFastEntry = true;
  {
    frmEntry_Coil dlg(ed());
    EXPECT_TRUE(dlg.Option2[0]->isChecked());
    EXPECT_EQ(ed().assembly.intCurOperandKind, 67);
    EXPECT_EQ(dlg.cboCompTypeNum->currentText(), QStringLiteral("M0"));
    dlg.Option2[1]->click();
    // Choosing a kind writes the instruction into the row at once, before OK. Cancel therefore has
    // to put the old one back, which the checks after this block confirm.
    EXPECT_EQ(row.instruction, QStringLiteral("RST"));
    // The operand kind follows the choice: 67 for SET, 68 for RST and 69 for both PLS and PLF. It
    // decides which devices the number check accepts.
    EXPECT_EQ(ed().assembly.intCurOperandKind, 68);
    dlg.Option2[2]->click();
    EXPECT_EQ(ed().assembly.intCurOperandKind, 69);
    dlg.Option2[3]->click();  // PLS -> PLF keeps the kind
    EXPECT_EQ(row.instruction, QStringLiteral("PLF"));
    dlg.cmdCancel->click();
  }
  EXPECT_EQ(row.instruction, before.instruction);
  EXPECT_EQ(row.operand, before.operand);
  EXPECT_FALSE(ed().view.blnFastEntry);
  {
    frmEntry_Coil dlg(ed());
    Type(dlg.cboCompTypeNum, QStringLiteral("T0"));
    sink_.boxes.clear();
    dlg.cmdOK->click();
    EXPECT_EQ(Boxes(), QStringList{"Legal component type of 'SET' is [Y, M, S]"});
    EXPECT_FALSE(dlg.Confirmed());
    // The dialog is still usable after the refusal, so the corrected device goes into the same
    // one.
    Type(dlg.cboCompTypeNum, QStringLiteral("Y3"));
    dlg.cmdOK->click();
    EXPECT_TRUE(dlg.Confirmed());
  }
  EXPECT_EQ(row.operand, QStringLiteral("Y3"));
  EXPECT_EQ(row.instruction, QStringLiteral("SET"));
}

TEST_F(EntryDialogs, OutputLiveChecksAndOk) {
  Cursor(10, 1);
  ed().assembly.intCurOperandKind = 66;
  typLadderRow& row = ed().ladder.udtOcfCells[1];
  {
    frmEntry_Out2 dlg(ed());
    EXPECT_TRUE(dlg.cboCompTypeNum->currentText().isEmpty());
    // Typing T on an empty box shows the hint.
    QTest::keyClicks(dlg.cboCompTypeNum->lineEdit(), QStringLiteral("T"));
    EXPECT_TRUE(dlg.txtToolTip->isVisibleTo(&dlg));
    QTest::keyClicks(dlg.cboCompTypeNum->lineEdit(), QStringLiteral("0"));
    EXPECT_FALSE(dlg.txtToolTip->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.cboCompTypeNum->toolTip(), QStringLiteral("OUT to T & C needs the setting value!"));
    Type(dlg.cboCompTypeNum, QStringLiteral("Y0 K5"));
    EXPECT_TRUE(EntryDialogBase::IsRed(dlg.cboCompTypeNum));
    EXPECT_EQ(dlg.cboCompTypeNum->toolTip(), QStringLiteral("OUT to Y, M & S doesn't need the setting value!"));
    // OK on a red box does nothing.
    sink_.boxes.clear();
    dlg.cmdOK->click();
    // No message box appears for a red entry, so the tool tip is the only place that gives the
    // reason.
    EXPECT_TRUE(sink_.boxes.isEmpty());
    EXPECT_FALSE(dlg.Confirmed());
    Type(dlg.cboCompTypeNum, QStringLiteral("C250 K"));
    EXPECT_TRUE(EntryDialogBase::IsRed(dlg.cboCompTypeNum));
    EXPECT_EQ(dlg.cboCompTypeNum->toolTip(),
              QStringLiteral("Legal range K of C200~C255 is [-2147483648..2147483647] ."));
    // 100000 is beyond 16 bits but allowed here, because C250 lies in the 32-bit range C200 to
    // C255 named by the tool tip above.
    Type(dlg.cboCompTypeNum, QStringLiteral("C250 K100000"));
    EXPECT_FALSE(EntryDialogBase::IsRed(dlg.cboCompTypeNum));
    dlg.cmdOK->click();
    EXPECT_TRUE(dlg.Confirmed());
  }
  // The entry is split at the blank: the device becomes the operand and the set value the
  // instruction. Opening on T0 with K10 joins them again in the same order.
  EXPECT_EQ(row.operand, QStringLiteral("C250"));
  EXPECT_EQ(row.instruction, QStringLiteral("K100000"));
  // Opening on a timer shows device and set value as one text.
  row.operand = QStringLiteral("T0");
  row.instruction = QStringLiteral("K10");
  frmEntry_Out2 dlg(ed());
  EXPECT_EQ(dlg.cboCompTypeNum->currentText(), QStringLiteral("T0 K10"));
}

TEST_F(EntryDialogs, CompareContactOneLine) {
  DrawLadder(ed(), "~ (Y0)\n~ (Y1)");
  Cursor(0, 0);
  {
    frmEntry_Contact_Compare dlg(ed());
    EXPECT_TRUE(dlg.tbCC->text().isEmpty());
    EXPECT_EQ(EntryDialogBase::HeightTw(&dlg), 1900);
    dlg.tbCC->setText(QStringLiteral("= D0 K5"));
    dlg.cmdOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  // The contact takes several cells in a row: the head with the operator, then one cell for each
  // parameter.
  EXPECT_EQ(Cell(0, 0).code, 134);
  EXPECT_EQ(Cell(0, 0).component, QStringLiteral("="));
  EXPECT_EQ(Cell(1, 0).code, 183);
  EXPECT_EQ(Cell(1, 0).component, QStringLiteral("D0"));
  EXPECT_EQ(Cell(2, 0).code, 184);
  EXPECT_EQ(Cell(2, 0).component, QStringLiteral("K5"));

  Cursor(0, 1);
  {
    frmEntry_Contact_Compare dlg(ed());
    dlg.tbCC->setText(QStringLiteral("D>=  D0   K100000"));
    dlg.cmdOK->click();
  }
  // A 32-bit comparison takes five cells instead of three. Each parameter is followed by a cell
  // holding one blank, so the second one sits in column 3 and not 2. The extra blanks typed
  // between the words leave no trace.
  const int codes[] = {134, 183, 184, 185, 186};
  const char* texts[] = {"D>=", "D0", " ", "K100000", " "};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Cell(i, 1).code, codes[i]) << i;
    EXPECT_EQ(Cell(i, 1).component, QString::fromLatin1(texts[i])) << i;
  }
  // Opening on the head shows the contact; two words give 6046.
  frmEntry_Contact_Compare dlg(ed());
  EXPECT_EQ(dlg.tbCC->text(), QStringLiteral("D>= D0 K100000"));
  EXPECT_TRUE(dlg.chk32bits->isChecked());
  dlg.tbCC->setText(QStringLiteral("= D0"));
  dlg.cmdOK->click();
  // The whole list is compared, so this also shows that the two accepted comparisons raised no
  // message.
  EXPECT_EQ(Boxes(), QStringList{"Please input two parameters for comparison!"});
}

TEST_F(EntryDialogs, CompareContactCancelChangesNothing) {
  DrawLadder(ed(), "~ (Y0)");
  Cursor(2, 0);
  const int32_t pos = ed().edit.lngUndoPos;
  ed().view.blnFastEntry = true;
  frmEntry_Contact_Compare dlg(ed());
  dlg.tbCC->setText(QStringLiteral("= D0 K5"));
  dlg.cmdCancel->click();
  // Each of the ten contact columns must still be the plain line that was drawn, not only the one
  // under the cursor.
  for (int c = 0; c < 10; ++c) EXPECT_EQ(Cell(c, 0).code, 'H') << c;
  EXPECT_EQ(ed().edit.lngUndoPos, pos);
  EXPECT_FALSE(dlg.Confirmed());
  // Cancel leaves this flag alone here, whereas in the contact and coil dialogs it clears it.
  EXPECT_TRUE(ed().view.blnFastEntry);
  EXPECT_FALSE(ed().doc.blnModified);
}

TEST_F(EntryDialogs, CompareContactStructuredEntry) {
  DrawLadder(ed(), "~ (Y0)");
  Cursor(0, 0);
  frmEntry_Contact_Compare dlg(ed());
  dlg.cmdReference->click();
  EXPECT_EQ(EntryDialogBase::HeightTw(&dlg), 3250);
  EXPECT_FALSE(dlg.cmdReference->isEnabled());
  // The operator goes in before the picker opens, because its D makes the comparison 32-bit and
  // that decides which index registers the picker offers.
  dlg.cboCC->setEditText(QStringLiteral("D>"));
  // The first parameter's device picker: a bit device gets the K8 group.
  dlg.cmdParReference[0]->click();
  EXPECT_FALSE(dlg.fraCC->isEnabled());
  EXPECT_FALSE(dlg.txtPar[0]->isEnabled());
  EXPECT_EQ(EntryDialogBase::WidthTw(&dlg), 9210);
  EXPECT_EQ(dlg.cmdParReference[0]->text(), QStringLiteral("Back"));
  // No V index in a 32-bit comparison.
  EXPECT_EQ(dlg.cboVZ->findText(QStringLiteral("V0")), -1);
  EXPECT_GE(dlg.cboVZ->findText(QStringLiteral("Z0")), 0);
  Type(dlg.cboCompTypeNum, QStringLiteral("M0"));
  // A Kn group covers n times four relays, so the 32 bits need K8, which is M0 to M31.
  EXPECT_EQ(dlg.cboKn->currentText(), QStringLiteral("K8"));
  EXPECT_EQ(dlg.txtPar[0]->text(), QStringLiteral("K8M0"));
  // OK has two meanings here. While the picker is open it only takes over the parameter and
  // returns to the comparison, and the next OK writes the cells.
  dlg.cmdOK->click();  // accepts the detail
  EXPECT_EQ(dlg.cmdParReference[0]->text(), QStringLiteral("&Ref"));
  EXPECT_TRUE(dlg.fraCC->isEnabled());
  EXPECT_TRUE(dlg.txtPar[0]->isEnabled());
  EXPECT_EQ(dlg.txtPar[0]->text(), QStringLiteral("K8M0"));
  // Typed in lower case and stored as K100000. It lands in column 3 because of the 32-bit layout.
  dlg.txtPar[1]->setText(QStringLiteral("k100000"));
  dlg.cmdOK->click();
  EXPECT_TRUE(dlg.Confirmed());
  EXPECT_EQ(Cell(0, 0).component, QStringLiteral("D>"));
  EXPECT_EQ(Cell(1, 0).component, QStringLiteral("K8M0"));
  EXPECT_EQ(Cell(3, 0).component, QStringLiteral("K100000"));
}

TEST_F(EntryDialogs, EnterClicksOkAndEscClicksCancel) {
  OpenContact('B', 4, 0);
  {
    frmEntry_Contact dlg(ed());
    dlg.show();
    Type(dlg.cboCompTypeNum, QStringLiteral("M10"));
    QTest::keyClick(dlg.cboCompTypeNum->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.Confirmed());
  }
  EXPECT_EQ(Cell(4, 0).component, QStringLiteral("M10"));
  ed().view.blnFastEntry = true;
  {
    frmEntry_Contact dlg(ed());
    dlg.show();
    Type(dlg.cboCompTypeNum, QStringLiteral("M11"));
    // Sent from the comment box, not the number box, so Esc has to work from another field too.
    QTest::keyClick(dlg.txtCompComment, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(dlg.Confirmed());
    EXPECT_FALSE(ed().view.blnFastEntry);
  }
  // M11 was typed but never confirmed, so the cell keeps what the first dialog wrote.
  EXPECT_EQ(Cell(4, 0).component, QStringLiteral("M10"));
}

}  // namespace
