// The full application-instruction dialog driven as a user drives it: the
// name typed or picked from the lists, the D/P check boxes, the operand
// boxes and their reference panels, OK and Cancel; then the messages, the
// output cell and the undo ring read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/restext.h"
#include "editor/core/tests/qt_print.h"
#include "editor/core/textids.h"
#include "editor/editing/editstate.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/editing/undo.h"
#include "editor/entry/entrystate.h"
#include "editor/entry/frmentry_fun.h"
#include "editor/entry/funentry.h"
#include "editor/entry/tests/entrytestbase.h"
#include "editor/instructions/assembler.h"
#include "editor/ladderview/viewstate.h"

namespace {

// QApplication holds a reference to the argument count and keeps using the argument array, so
// these stand at namespace scope to outlive the function that creates the application. The array
// ends in a null pointer, as main's argv does.
int argc_ = 1;
char arg0_[] = "entry_fun_tests";
char* argv_[] = {arg0_, nullptr};

// Each test draws a rung, calls Open to place the cursor and hand a line over, and only then
// constructs the dialog, because the constructor already fills the name and operand boxes from
// that line. Results are read from the recorded message boxes, the output cell and the undo
// position.
class FunDialog : public EntryTestBase {
 protected:
  static void SetUpTestSuite() {
    // A process may hold only one QApplication, so an existing one is reused. It is not deleted
    // here and lives until the process ends.
    if (!QApplication::instance()) new QApplication(argc_, argv_);
  }
  FunDialog() : EntryTestBase(kModelKY1) { ResetUndo(ed()); }

  // The cursor on a row's output cell and the line handed over.
  void Open(int row, const QString& line) {
    // Column 10 is the output column; the row is the same index that Out uses to read the cell
    // back.
    Cursor(10, row);
    ed().assembly.intCurOperandKind = 70;
    ed().entry.strFunPreText = line;
  }
  static void Type(QLineEdit* box, const QString& text) {
    // Clearing and each key press change the text separately, so the dialog's handlers also run
    // for the stages in between: typing MOV passes through an empty box, M and MO before the name
    // is complete.
    box->clear();
    QTest::keyClicks(box, text);
  }
  static void ClickItem(QListWidget* list, const QString& text) {
    // The text must match one item exactly. A failed assertion returns from this helper only; the
    // calling test goes on without the click.
    const auto items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    // The item's rectangle is in viewport coordinates, so the item is scrolled into sight first.
    // Otherwise the centre of an item further down the list could lie outside the viewport and the
    // click would miss it.
    list->scrollToItem(items[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
  }
  static int Visible(const frmEntry_Fun& d) {
    // isHidden tells whether the dialog itself hid a widget. isVisible would be false for every
    // box here, since most tests never show the dialog.
    if (d.fraPar->isHidden()) return 0;
    // Counts from the first box up to the first hidden one, so the result equals the number of
    // operands only while the shown boxes have no gap between them.
    int n = 0;
    while (n < kFunOperandBoxes && !d.txtPar[n]->isHidden()) ++n;
    return n;
  }
  // Hands out a reference, so a test can also overwrite the cell, not just read it.
  typLadderRow& Out(int r) { return ed().ladder.udtOcfCells[r]; }
};

TEST(FunEntryModel, LooksNamesUpInTheirForms) {
  auto e = std::make_unique<Editor>();
  e->model.lngPlcType = kModelKY1;
  SetPlcType(*e, kModelKY1);
  const struct {
    const char* name;
    bool found;
    const char* cls;
    // The -1 of the unknown names is a filler: the loop moves on to the next case before operands
    // are compared.
    int operands;
  } cases[] = {
      {"MOV", true, "WFUN", 2}, {"DMOV", true, "DFUN", 2}, {"MOVP", true, "PFUN", 2}, {"DMOVP", true, "DPFUN", 2},
      {"FEND", true, "MFUN", 0}, {"P", true, "SFUN", 1}, {"CMT", true, "SFUN", 1}, {"MC", true, "SFUN", 1},
      {"MO", false, "", -1},    {"LD", false, "", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A marker value: a failed lookup must leave the class as it was, while a successful one must
    // replace it.
    e->assembly.strFunClass = QStringLiteral("before");
    EXPECT_EQ(LookUpFunName(*e, QString::fromLatin1(c.name)), c.found);
    if (!c.found) {
      EXPECT_EQ(e->assembly.strFunClass, QStringLiteral("before"));
      continue;
    }
    EXPECT_EQ(e->assembly.strFunClass, QString::fromLatin1(c.cls));
    // The slot count is asked for without a name, so it rests on what the preceding successful
    // lookup left in the editor. Keep the two calls in this order.
    EXPECT_EQ(FunOperandSlots(*e), c.operands);
  }
  // An empty name meets the first number without a 16-bit form: FEND.
  EXPECT_TRUE(LookUpFunName(*e, QString()));
  EXPECT_EQ(e->assembler.intFunNo, 6);
  EXPECT_EQ(FunOperandSlots(*e), 0);
}

TEST(FunEntryModel, OperandSplitsAndInstructionText) {
  // An operand falls into an optional Kn prefix, the device and an optional V or Z index, all
  // returned in capitals: d10v2 gives an empty prefix, D10 and V2. A part that is absent comes
  // back empty.
  const struct {
    const char* text;
    const char* kn;
    const char* device;
    const char* vz;
  } splits[] = {{"K4M100Z3", "K4", "M100", "Z3"}, {"d10v2", "", "D10", "V2"}, {"X0", "", "X0", ""},
                {"K2Y10", "K2", "Y10", ""}};
  for (const auto& c : splits) {
    QString kn, device, vz;
    SplitFunOperand(QString::fromLatin1(c.text), kn, device, vz);
    EXPECT_EQ(kn, QString::fromLatin1(c.kn)) << c.text;
    EXPECT_EQ(device, QString::fromLatin1(c.device)) << c.text;
    EXPECT_EQ(vz, QString::fromLatin1(c.vz)) << c.text;
  }
  const struct {
    const char* name;
    std::array<QString, kFunOperandBoxes> ops;
    // Tells the builder how many of the operand boxes count. The first empty one among them
    // decides the message: MOV with its second box empty gives 4033, BMOV with its third empty
    // gives 4034. A missing name gives 4030 even though K1 is filled in.
    int visible;
    bool ok;
    // Every accepted text ends in a blank, and the letters keep the case they were given in. The
    // pointer label P is joined to its number without a blank, so P and 10 become P10.
    const char* text;
    int message;
  } texts[] = {
      {"MOV", {"K1", "D0"}, 2, true, "MOV K1 D0 ", 0},
      {"mov", {"k1", "d0"}, 2, true, "mov k1 d0 ", 0},
      {"P", {"10"}, 1, true, "P10 ", 0},
      {"FEND", {}, 0, true, "FEND ", 0},
      {"MOV", {"K1", ""}, 2, false, "", 4033},
      {"", {"K1"}, 1, false, "", 4030},
      {"BMOV", {"D0", "D10", ""}, 3, false, "", 4034},
  };
  for (const auto& c : texts) {
    QString text;
    // Starts at a value no case expects, so a success has to write 0 itself to pass.
    int message = -1;
    EXPECT_EQ(BuildFunILText(QString::fromLatin1(c.name), c.ops, c.visible, text, message), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.name;
    }
    EXPECT_EQ(message, c.message) << c.name;
  }
  // Both choice tests accept small letters but keep to their ranges: k4 and z7 pass, K9 and V8 do
  // not.
  EXPECT_TRUE(IsKnChoice(QStringLiteral("k4")));
  EXPECT_FALSE(IsKnChoice(QStringLiteral("K9")));
  EXPECT_TRUE(IsVzChoice(QStringLiteral("z7")));
  EXPECT_FALSE(IsVzChoice(QStringLiteral("V8")));
}

TEST_F(FunDialog, OpensWithItsTextsAndTheLineHandedOver) {
  DrawLadder(ed(), "X0 ~ >");
  Open(0, QStringLiteral("MOV K1 D0"));
  frmEntry_Fun dlg(ed());
  EXPECT_FALSE(dlg.Confirmed());
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("PLC Instruction (REF)--Entry & Edit"));
  EXPECT_EQ(dlg.Frame1->title(), QStringLiteral("Instruction Name"));
  EXPECT_EQ(dlg.fraPar->title(), QStringLiteral("Parameter"));
  EXPECT_EQ(dlg.fraSelectFunNam->title(), QStringLiteral("Applied Instruction Name Input"));
  EXPECT_EQ(dlg.txtFunNam->toolTip(), GetResText(kTextAppliedNameKeyboardHint));
  EXPECT_EQ(dlg.cmdFunNamReference->text(), QStringLiteral("&Ref"));
  EXPECT_EQ(dlg.property("Tag").toString(), QStringLiteral("Function"));
  EXPECT_EQ(dlg.txtFunNam->text(), QStringLiteral("MOV"));
  EXPECT_EQ(dlg.txtPar[0]->text(), QStringLiteral("K1"));
  EXPECT_EQ(dlg.txtPar[1]->text(), QStringLiteral("D0"));
  EXPECT_EQ(Visible(dlg), 2);
  // Sizes are compared in twips. 3450 is the width with both side panels closed; the name lists
  // widen the dialog to 6690 and an operand panel to 9210.
  EXPECT_EQ(EntryDialogBase::WidthTw(&dlg), 3450);
  // Each operand box shown adds 480: one box opens at 2775, two at 3255 and five at 4695.
  EXPECT_EQ(EntryDialogBase::HeightTw(&dlg), 3255);
  // The D and P boxes stay disabled for a name that was handed over, although MOV has both forms;
  // picking the name from the list is what enables them.
  EXPECT_FALSE(dlg.chkDouble->isEnabled());
  EXPECT_FALSE(dlg.chkPulse->isEnabled());
  // The groups of a KY1 model: Float Point only with the float switch, and
  // Position Control.
  EXPECT_EQ(dlg.lstFunClass->item(0)->text(), QStringLiteral("Program Flow"));
  EXPECT_EQ(dlg.lstFunClass->item(dlg.lstFunClass->count() - 1)->text(), GetResText(kTextPositionControl));
  EXPECT_FALSE(dlg.lstFunClass->findItems(GetResText(kTextInterface), Qt::MatchExactly).size() > 0);
  // Only the nickname box is coloured by its width.
  dlg.txtCompComment->setText(QString(80, u'c'));
  EXPECT_FALSE(EntryDialogBase::IsRed(dlg.txtCompComment));
  dlg.txtCompNickName->setText(QString(17, u'n'));
  EXPECT_TRUE(EntryDialogBase::IsRed(dlg.txtCompNickName));
}

TEST_F(FunDialog, PointerLabelOpensAsNameAndOperand) {
  DrawLadder(ed(), "~ >");
  Open(0, QStringLiteral("P10"));
  frmEntry_Fun dlg(ed());
  // The single word P10 is taken apart here into name and operand, the reverse of the joining done
  // when the instruction text is built.
  EXPECT_EQ(dlg.txtFunNam->text(), QStringLiteral("P"));
  EXPECT_EQ(Visible(dlg), 1);
  EXPECT_EQ(dlg.txtPar[0]->text(), QStringLiteral("10"));
  EXPECT_EQ(EntryDialogBase::HeightTw(&dlg), 2775);
}

TEST_F(FunDialog, TypingANameShowsItsOperandBoxes) {
  DrawLadder(ed(), "X0 ~ >");
  Open(0, QString());
  frmEntry_Fun dlg(ed());
  // With no line handed over there is no name to count operands for, and five boxes are shown.
  EXPECT_EQ(Visible(dlg), 5);
  EXPECT_EQ(EntryDialogBase::HeightTw(&dlg), 4695);
  // "mo" is no name yet: nothing else changes.
  Type(dlg.txtFunNam, QStringLiteral("mo"));
  EXPECT_EQ(dlg.txtFunNam->text(), QStringLiteral("mo"));
  EXPECT_EQ(Visible(dlg), 5);
  QTest::keyClicks(dlg.txtFunNam, QStringLiteral("v"));
  EXPECT_EQ(dlg.txtFunNam->text(), QStringLiteral("MOV"));
  // Completing the name replaces the typed text by its capital form. The cursor has to end up
  // behind the last letter, so that a further key such as P is appended and gives MOVP.
  EXPECT_EQ(dlg.txtFunNam->cursorPosition(), 3);
  EXPECT_EQ(Visible(dlg), 2);
  // One step of 480 more than the 3255 of a dialog opened with MOV already in its line, though
  // both show two operand boxes.
  EXPECT_EQ(EntryDialogBase::HeightTw(&dlg), 3735);
  EXPECT_EQ(EntryDialogBase::HeightTw(dlg.fraPar), 480 * 2 + 255);
  EXPECT_EQ(dlg.property("HelpContextID").toInt(), 1012);
  // Emptying the name hides the operand frame.
  dlg.txtFunNam->clear();
  // An empty name is treated differently from an unknown one: mo left the boxes as they were,
  // while clearing the text hides the whole frame. On opening the name was empty too, but no
  // change of text had happened yet.
  EXPECT_TRUE(dlg.fraPar->isHidden());
}

TEST_F(FunDialog, NameListsComposeTheDoubleAndPulseForms) {
  DrawLadder(ed(), "X0 ~ >");
  Open(0, QString());
  frmEntry_Fun dlg(ed());
  dlg.show();
  dlg.cmdFunNamReference->click();
  EXPECT_EQ(dlg.cmdFunNamReference->text(), QStringLiteral("Back"));
  EXPECT_EQ(EntryDialogBase::WidthTw(&dlg), 6690);
  EXPECT_FALSE(dlg.fraSelectFunNam->isHidden());

  ClickItem(dlg.lstFunClass, QStringLiteral("Move"));
  // The name list holds the instructions of the Move group (2), and only
  // those.
  ASSERT_GT(dlg.lstFunNam->count(), 0);
  for (int i = 0; i < dlg.lstFunNam->count(); ++i) {
    const QString name = dlg.lstFunNam->item(i)->text();
    // Stays -1 when a listed name is missing from the instruction table, which then fails the
    // comparison with group 2.
    int category = -1;
    for (int n = 0; n < kFunctionCount; ++n)
      if (ed().instr.strFunMnem[size_t(n)] == name) category = ed().instr.intFunCategory[size_t(n)];
    EXPECT_EQ(category, 2) << name.toStdString();
  }
  EXPECT_EQ(dlg.lstFunNam->toolTip(), GetResText(kTextSelectNameAppliedInstruction));
  EXPECT_FALSE(dlg.lstFunNam->findItems(QStringLiteral("MOV"), Qt::MatchExactly).isEmpty());
  ClickItem(dlg.lstFunNam, QStringLiteral("MOV"));
  EXPECT_EQ(dlg.txtFunNam->text(), QStringLiteral("MOV"));
  EXPECT_TRUE(dlg.chkDouble->isEnabled());
  EXPECT_TRUE(dlg.chkPulse->isEnabled());
  EXPECT_EQ(dlg.chkDouble->toolTip(), GetResText(kTextDoubleWordHint));
  // The check boxes rebuild the name around the picked mnemonic, D in front and P behind: MOV
  // becomes DMOV, then DMOVP.
  QTest::mouseClick(dlg.chkDouble, Qt::LeftButton);
  EXPECT_EQ(dlg.txtFunNam->text(), QStringLiteral("DMOV"));
  QTest::mouseClick(dlg.chkPulse, Qt::LeftButton);
  EXPECT_EQ(dlg.txtFunNam->text(), QStringLiteral("DMOVP"));
  EXPECT_TRUE(sink_.boxes.isEmpty()) << Boxes().join(u'|').toStdString();

  // HSCS: its D form, both boxes fixed.
  ClickItem(dlg.lstFunClass, GetResText(kTextHighSpeed));
  ClickItem(dlg.lstFunNam, QStringLiteral("HSCS"));
  // The P ticked for MOV is not carried over to the new pick, otherwise the name would end in P
  // here.
  EXPECT_EQ(dlg.txtFunNam->text(), QStringLiteral("DHSCS"));
  EXPECT_TRUE(dlg.chkDouble->isChecked());
  EXPECT_FALSE(dlg.chkDouble->isEnabled());
  EXPECT_FALSE(dlg.chkPulse->isEnabled());

  // The back button closes the lists.
  dlg.cmdFunNamReference->click();
  EXPECT_TRUE(dlg.fraSelectFunNam->isHidden());
  EXPECT_EQ(EntryDialogBase::WidthTw(&dlg), 3450);
}

TEST_F(FunDialog, UnconditionalNamesNeedARowWithoutContacts) {
  // A contact anywhere in the row refuses FEND, be it X0 in the first column or the negated X1 in
  // the tenth, the last one before the output. Connecting lines and empty cells do not count as a
  // condition.
  const struct {
    const char* row;
    bool refused;
  } cases[] = {{"X0 ~ >", true}, {"- - . >", false}, {". . . >", false}, {". . . . . . . . . /X1 >", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    DrawLadderRow(ed(), QString::fromLatin1(c.row), 0);
    Open(0, QStringLiteral("MOV K1 D0"));
    // The recorder outlives the dialogs of the loop, so it is emptied to keep one case's message
    // out of the next.
    sink_.boxes.clear();
    frmEntry_Fun dlg(ed());
    ClickItem(dlg.lstFunClass, QStringLiteral("Program Flow"));
    ClickItem(dlg.lstFunNam, QStringLiteral("FEND"));
    if (c.refused) {
      EXPECT_EQ(Boxes(), QStringList{GetResText(kTextAppliedNoCondition)});
      EXPECT_TRUE(dlg.txtFunNam->text().isEmpty());  // as the group click left it
    } else {
      EXPECT_TRUE(sink_.boxes.isEmpty());
      EXPECT_EQ(dlg.txtFunNam->text(), QStringLiteral("FEND"));
      EXPECT_TRUE(dlg.fraPar->isHidden());
    }
  }
}

// OK refusals: the message, the dialog open, the cell unchanged.
TEST_F(FunDialog, OkRefusesWithItsMessages) {
  // CMT is found by the name lookup and LD is not, yet both end in the same refusal. MOV gets as
  // far as the operand check and fails on its empty second box.
  const struct {
    const char* name;
    const char* op1;
    QString message;
  } cases[] = {
      {"MOV", "K1", GetResText(kTextInputSecondParameter)},
      {"CMT", "x", GetResText(kTextInputNotAcceptable)},
      {"LD", "X0", GetResText(kTextInputNotAcceptable)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrawLadder(ed(), "X0 ~ [INC D5]");
    Open(0, QString());
    sink_.boxes.clear();
    frmEntry_Fun dlg(ed());
    // The name goes in before the operands because it decides which operand boxes are shown.
    Type(dlg.txtFunNam, QString::fromLatin1(c.name));
    Type(dlg.txtPar[0], QString::fromLatin1(c.op1));
    // LD is no applied instruction, so its boxes stay as on opening; CMT takes one operand and has
    // the second box hidden.
    if (!dlg.txtPar[1]->isHidden()) dlg.txtPar[1]->clear();
    dlg.cmdOK->click();
    EXPECT_EQ(Boxes(), QStringList{c.message});
    // A dialog that has not finished already reports 0, the value of Rejected, so only Accepted
    // can be ruled out here.
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Out(0).instruction, QStringLiteral("INC D5"));
    EXPECT_FALSE(dlg.Confirmed());
  }
}

TEST_F(FunDialog, OkWritesTheTextWithItsTrailingBlank) {
  DrawLadder(ed(), "X0 ~ [INC D5]");
  Open(0, QStringLiteral("INC D5"));
  const int32_t pos = ed().edit.lngUndoPos;
  {
    // The inner block destroys the dialog before the cell and the undo position are read.
    frmEntry_Fun dlg(ed());
    Type(dlg.txtFunNam, QStringLiteral("MOV"));
    Type(dlg.txtPar[0], QStringLiteral("K1"));
    Type(dlg.txtPar[1], QStringLiteral("D0"));
    dlg.cmdOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.Confirmed());
  }
  EXPECT_TRUE(sink_.boxes.isEmpty()) << Boxes().join(u'|').toStdString();
  EXPECT_EQ(Out(0).instruction, QStringLiteral("MOV K1 D0 "));
  EXPECT_TRUE(Out(0).operand.isEmpty());
  EXPECT_TRUE(ed().doc.blnModified);
  EXPECT_NE(ed().edit.lngUndoPos, pos);
  Undo(ed());
  EXPECT_EQ(Out(0).instruction, QStringLiteral("INC D5"));

  // The same text as handed over: no undo group.
  Open(0, QStringLiteral("MOV K1 D0"));
  Out(0).instruction = QStringLiteral("MOV K1 D0");
  const int32_t again = ed().edit.lngUndoPos;
  {
    frmEntry_Fun dlg(ed());
    dlg.cmdOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  // The cell does gain the trailing blank, but that alone does not count as a change: the undo
  // position stays where it was.
  EXPECT_EQ(Out(0).instruction, QStringLiteral("MOV K1 D0 "));
  EXPECT_EQ(ed().edit.lngUndoPos, again);
}

TEST_F(FunDialog, ConditionContactFailureClosesWithTheCellUnchanged) {
  DrawLadder(ed(), "~ [INC D5]");
  Open(0, QStringLiteral("MOV K1 D0"));
  frmEntry_Fun dlg(ed());
  dlg.cmdOK->click();
  // Unlike the refusals for a bad name or operand, which leave the dialog open for correction, a
  // missing condition contact ends it as cancelled.
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(Boxes(), QStringList{GetResText(kTextConditionContactBeforeInstruction)});
  EXPECT_EQ(Out(0).instruction, QStringLiteral("INC D5"));
  EXPECT_FALSE(dlg.Confirmed());
}

TEST_F(FunDialog, CancelLeavesTheCell) {
  DrawLadder(ed(), "X0 ~ [INC D5]");
  Open(0, QStringLiteral("INC D5"));
  // Set beforehand so that its clearing by Cancel can be seen.
  ed().view.blnFastEntry = true;
  frmEntry_Fun dlg(ed());
  Type(dlg.txtPar[0], QStringLiteral("D7"));
  dlg.cmdCancel->click();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(Out(0).instruction, QStringLiteral("INC D5"));
  EXPECT_FALSE(ed().view.blnFastEntry);
  EXPECT_FALSE(dlg.Confirmed());
}

TEST_F(FunDialog, ReferencePanelSplitsAndAppliesTheOperand) {
  DrawLadder(ed(), "X0 ~ >");
  Open(0, QStringLiteral("MOV K4M100Z3 D0"));
  frmEntry_Fun dlg(ed());
  dlg.cmdParReference[0]->click();
  EXPECT_EQ(dlg.cmdParReference[0]->text(), QStringLiteral("Back"));
  EXPECT_EQ(EntryDialogBase::WidthTw(&dlg), 9210);
  EXPECT_FALSE(dlg.fraCompRefer->isHidden());
  // While the panel is open, the name frame and the operand's own box are locked, and the operand
  // is changed through the panel's boxes alone.
  EXPECT_FALSE(dlg.Frame1->isEnabled());
  EXPECT_FALSE(dlg.txtPar[0]->isEnabled());
  EXPECT_EQ(dlg.cboKn->currentText(), QStringLiteral("K4"));
  EXPECT_EQ(dlg.cboCompTypeNum->currentText(), QStringLiteral("M100"));
  EXPECT_EQ(dlg.cboVZ->currentText(), QStringLiteral("Z3"));
  // findText gives -1 for a missing entry, so an index above 0 means V0 is present and is not the
  // first entry.
  EXPECT_GT(dlg.cboVZ->findText(QStringLiteral("V0")), 0);
  // The Kn box takes k2 as K2, ignores K9; the operand follows.
  dlg.cboKn->setEditText(QStringLiteral("k2"));
  EXPECT_EQ(dlg.cboKn->currentText(), QStringLiteral("K2"));
  EXPECT_EQ(dlg.txtPar[0]->text(), QStringLiteral("K2M100Z3"));
  dlg.cboKn->setEditText(QStringLiteral("K9"));
  // An unacceptable prefix leaves the operand with the last accepted one, K2. An empty prefix,
  // tried next, is accepted and removes it.
  EXPECT_EQ(dlg.txtPar[0]->text(), QStringLiteral("K2M100Z3"));
  dlg.cboKn->setEditText(QString());
  EXPECT_EQ(dlg.txtPar[0]->text(), QStringLiteral("M100Z3"));
  // Puts the original prefix back, so the operand applied by OK is again K4M100Z3.
  dlg.cboKn->setEditText(QStringLiteral("K4"));
  // OK applies the device and closes the panel; a second OK finishes.
  dlg.cmdOK->click();
  EXPECT_TRUE(dlg.fraCompRefer->isHidden());
  EXPECT_EQ(dlg.cmdParReference[0]->text(), QStringLiteral("&Ref"));
  EXPECT_TRUE(dlg.Frame1->isEnabled());
  EXPECT_TRUE(dlg.txtPar[0]->isEnabled());
  EXPECT_EQ(dlg.txtPar[0]->text(), QStringLiteral("K4M100Z3"));
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  dlg.cmdOK->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Out(0).instruction, QStringLiteral("MOV K4M100Z3 D0 "));
}

TEST_F(FunDialog, DoubleWordPanelOffersNoV) {
  DrawLadder(ed(), "X0 ~ >");
  Open(0, QStringLiteral("DMOV D0 D2"));
  frmEntry_Fun dlg(ed());
  dlg.cmdParReference[1]->click();
  // The index choices depend on the instruction's width: the panel for plain MOV lists V0, the one
  // for DMOV lists only the Z side of this pair.
  EXPECT_EQ(dlg.cboVZ->findText(QStringLiteral("V0")), -1);
  EXPECT_GT(dlg.cboVZ->findText(QStringLiteral("Z0")), 0);
  EXPECT_EQ(dlg.cboCompTypeNum->currentText(), QStringLiteral("D2"));
  // Its Back closes it again.
  dlg.cmdParReference[1]->click();
  EXPECT_TRUE(dlg.fraCompRefer->isHidden());
  EXPECT_TRUE(dlg.Frame1->isEnabled());
  EXPECT_TRUE(dlg.txtPar[1]->isEnabled());
}

TEST_F(FunDialog, OperandReferenceRefusals) {
  DrawLadder(ed(), "X0 ~ >");
  Open(0, QString());
  frmEntry_Fun dlg(ed());
  dlg.cmdParReference[0]->click();  // no name looked up
  Type(dlg.txtFunNam, QStringLiteral("BMOV"));
  // Clearing after BMOV was recognised gives a second state to refuse: a name had been looked up,
  // but the box is now empty. The operand frame is hidden by then, yet click still works, since it
  // needs the button enabled, not visible.
  dlg.txtFunNam->clear();
  dlg.cmdParReference[0]->click();  // empty name
  // One message for each refused click; the text is compared for the second only.
  EXPECT_EQ(Boxes().size(), 2);
  EXPECT_EQ(Boxes().last(), GetResText(kTextInputMnemonic));
  // No reference panel opened.
  EXPECT_TRUE(dlg.fraCompRefer->isHidden());
  EXPECT_TRUE(dlg.txtPar[0]->isEnabled());
}

}  // namespace
