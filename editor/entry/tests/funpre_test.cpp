// The instruction line dialog driven as a user drives it: the line typed
// into its box, OK, Cancel or Ref clicked, then the messages, the output
// cell, the undo ring and the flags read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/entry/roles.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/tests/qt_print.h"
#include "editor/core/textids.h"
#include "editor/editing/editstate.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/editing/undo.h"
#include "editor/entry/entrystate.h"
#include "editor/entry/frmentry_fun_pre.h"
#include "editor/entry/funpre.h"
#include "editor/entry/tests/entrytestbase.h"
#include "editor/ladderview/viewstate.h"
#include "platform/ansicodec.h"
#include "platform/messagebox.h"
#include "platform/twips.h"

namespace {

int argc_ = 1;
char arg0_[] = "entry_funpre_tests";
char* argv_[] = {arg0_, nullptr};

// The full application-instruction dialog as the Ref button reaches it:
// records the line handed over and the output cell as it is at that moment.
class RefForward : public FunctionDialog {
 public:
  explicit RefForward(Editor& ed) : ed_(ed) {}
  bool RunFunctionDialog() override {
    ++calls;
    line = ed_.entry.strFunPreText;
    cell = ed_.ladder.udtOcfCells[0];
    modalOpen = QApplication::activeModalWidget() != nullptr;
    return answer;
  }
  bool answer = false;  // the full dialog's answer
  int calls = 0;
  QString line;
  typLadderRow cell;
  bool modalOpen = false;

 private:
  Editor& ed_;
};

class FunPreDialog : public EntryTestBase {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc_, argv_);
  }
  FunPreDialog() : EntryTestBase(kModelKY1) { ResetUndo(ed()); }

  // The cursor on the output cell of a grid row; the opener's operand kind.
  void CursorOnOutput(int row) {
    Cursor(10, row);
    ed().assembly.intCurOperandKind = 70;
  }
  static void Type(QLineEdit* box, const QString& text) {
    box->clear();
    QTest::keyClicks(box, text);
  }
  typLadderRow& Out(int r) { return ed().ladder.udtOcfCells[r]; }
  static bool Same(const typLadderRow& a, const typLadderRow& b) {
    return a.code == b.code && a.upLink == b.upLink && a.downLink == b.downLink && a.operand == b.operand &&
           a.instruction == b.instruction;
  }
};

TEST_F(FunPreDialog, OpensWithTheCellsLineAndItsTexts) {
  DrawLadder(ed(), "X0 ~ [DMOVP D0 D2]\nX1 ~ >#85::Function");
  CursorOnOutput(0);
  {
    frmEntry_Fun_Pre dlg(ed());
    EXPECT_FALSE(dlg.Confirmed());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("[Applied Instruction]--Entry & Edit"));
    EXPECT_EQ(dlg.Label1->text(),
              QStringLiteral("Applied Instruction Input: (F1 links Help File after inputted Instruction.)"));
    EXPECT_EQ(dlg.cmdOK->text(), QStringLiteral("&OK"));
    EXPECT_EQ(dlg.cmdCancel->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(dlg.cmdReference->text(), QStringLiteral("&Ref"));
    EXPECT_EQ(dlg.cmdReference->toolTip(), QStringLiteral("Applied Instruction Reference"));
    EXPECT_TRUE(dlg.cmdOK->isDefault());
    EXPECT_FALSE(dlg.fraCompInfo->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.txtFunInstr->text(), QStringLiteral("DMOVP D0 D2"));
    // The help page follows the line typed: MOV's own page, the general one
    // for a basic instruction or nothing.
    EXPECT_EQ(dlg.property("HelpContextID").toInt(), 1012);
    Type(dlg.txtFunInstr, QStringLiteral("LD X0"));
    EXPECT_EQ(dlg.property("HelpContextID").toInt(), 906);
    Type(dlg.txtFunInstr, QStringLiteral("mov k1 d0"));
    EXPECT_EQ(dlg.property("HelpContextID").toInt(), 1012);
  }
  // The placeholder of a box placed without a dialog gives an empty line.
  CursorOnOutput(1);
  frmEntry_Fun_Pre dlg(ed());
  EXPECT_TRUE(dlg.txtFunInstr->text().isEmpty());
  EXPECT_EQ(dlg.property("HelpContextID").toInt(), 906);
}

TEST_F(FunPreDialog, OkCollapsesBlanksAndWritesTheLineInCapitals) {
  DrawLadder(ed(), "X0 ~ [INC D5]");
  CursorOnOutput(0);
  const typLadderRow before = Out(0);
  const int32_t pos = ed().edit.lngUndoPos;
  const int16_t group = ed().edit.intUndoGroup;
  {
    frmEntry_Fun_Pre dlg(ed());
    Type(dlg.txtFunInstr, QStringLiteral("mov   k1    d0"));
    dlg.cmdOK->click();
    EXPECT_EQ(dlg.txtFunInstr->text(), QStringLiteral("mov k1 d0"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.Confirmed());
  }
  EXPECT_TRUE(sink_.boxes.isEmpty()) << Boxes().join(u'|').toStdString();
  EXPECT_EQ(Out(0).instruction, QStringLiteral("MOV K1 D0"));
  EXPECT_TRUE(Out(0).operand.isEmpty());
  EXPECT_EQ(Out(0).code, 'U');
  EXPECT_TRUE(ed().doc.blnModified);
  // One group in the ring; undo gives the old cell back.
  EXPECT_NE(ed().edit.lngUndoPos, pos);
  EXPECT_EQ(ed().edit.intUndoGroup, (group + 1) % 1001);
  Undo(ed());
  EXPECT_TRUE(Same(Out(0), before));
  EXPECT_EQ(ed().edit.lngUndoPos, pos);
}

TEST_F(FunPreDialog, AscKeepsItsBlanksAndTheCaseOfItsText) {
  DrawLadder(ed(), "X0 ~ >");
  CursorOnOutput(0);
  {
    frmEntry_Fun_Pre dlg(ed());
    Type(dlg.txtFunInstr, QStringLiteral("ASC  AbC   D10 "));
    dlg.cmdOK->click();
    EXPECT_EQ(dlg.txtFunInstr->text(), QStringLiteral("ASC  AbC   D10 "));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.Confirmed());
  }
  EXPECT_TRUE(sink_.boxes.isEmpty()) << Boxes().join(u'|').toStdString();
  EXPECT_EQ(Out(0).instruction, QStringLiteral("ASC  AbC   D10"));
}

TEST_F(FunPreDialog, BlanksBeforeTheMnemonicAreDropped) {
  const struct {
    const char* typed;
    const char* shown;
    const char* stored;
  } cases[] = {{"  mov k1  d0", "mov k1 d0", "MOV K1 D0"}, {" ASC AbC  D10", "ASC AbC  D10", "ASC AbC  D10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    DrawLadder(ed(), "X0 ~ >");
    CursorOnOutput(0);
    frmEntry_Fun_Pre dlg(ed());
    Type(dlg.txtFunInstr, QString::fromLatin1(c.typed));
    dlg.cmdOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.txtFunInstr->text(), QString::fromLatin1(c.shown));
    EXPECT_TRUE(sink_.boxes.isEmpty()) << Boxes().join(u'|').toStdString();
    EXPECT_EQ(Out(0).instruction, QString::fromLatin1(c.stored));
  }
}

// Lines the dialog refuses and stays open on: the message shown, the line
// left in the box; the cell, the ring and the flags untouched.
TEST_F(FunPreDialog, RefusedLinesKeepTheDialogOpen) {
  const struct {
    const char* line;
    const char* shownBox;  // the line as the box shows it afterwards
    QString message;       // "" for none
  } cases[] = {
      {"LD X0", "LD X0", GetResText(kTextInputNotAcceptable)},
      {"ld   x0", "ld   x0", GetResText(kTextInputNotAcceptable)},
      {"P 10", "P 10", GetResText(kTextInputNotAcceptable)},
      {"SET M0", "SET M0", GetResText(kTextInputNotAcceptable)},
      {"CMT a comment", "CMT a comment", GetResText(kTextInputNotAcceptable)},
      // Assembler errors with a text: the code in decimal, two blanks, the text.
      {"MOV  K10", "MOV K10", GetResText(kTextErrorCode) + "2  " + GetResText(kTextFunctionParametersDiffer) + " (1 <> 2)"},
      {"XYZ D0", "XYZ D0", GetResText(kTextErrorCode) + "1  " + GetResText(kTextErrorAppliedInstructionMnemonic)},
      {"MOV K1 X0", "MOV K1 X0", GetResText(kTextErrorCode) + "264  " + GetResText(kTextXUsedParameter)},
      // The instruction check's own message.
      {"MOV C200 D0", "MOV C200 D0", GetResText(kTextCounter32)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    DrawLadder(ed(), "X0 ~ [INC D5]");
    CursorOnOutput(0);
    ed().doc.blnModified = false;
    ed().view.blnFastEntry = true;
    sink_.boxes.clear();
    const typLadderRow before = Out(0);
    const int32_t pos = ed().edit.lngUndoPos;
    frmEntry_Fun_Pre dlg(ed());
    dlg.show();
    Type(dlg.txtFunInstr, QString::fromLatin1(c.line));
    dlg.cmdOK->click();
    EXPECT_EQ(Boxes(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    if (!c.message.isEmpty()) { EXPECT_EQ(sink_.boxes[0].style, 48); }
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.txtFunInstr->text(), QString::fromLatin1(c.shownBox));
    EXPECT_TRUE(Same(Out(0), before));
    EXPECT_EQ(ed().edit.lngUndoPos, pos);
    EXPECT_FALSE(dlg.Confirmed());
    EXPECT_TRUE(ed().view.blnFastEntry);
    EXPECT_FALSE(ed().doc.blnModified);
    dlg.cmdCancel->click();
  }
}

TEST_F(FunPreDialog, AssemblerErrorWithoutTextIsSilent) {
  DrawLadder(ed(), "X0 ~ [INC D5]");
  CursorOnOutput(0);
  const typLadderRow before = Out(0);
  frmEntry_Fun_Pre dlg(ed());
  dlg.show();
  // The range check shows its own box and leaves the assembler's text
  // empty: nothing more is shown.
  Type(dlg.txtFunInstr, QStringLiteral("MOV K1 D9999"));
  dlg.cmdOK->click();
  EXPECT_EQ(Boxes(), QStringList{"D : 0..8191, 9000..9255"});
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(Same(Out(0), before));
  EXPECT_FALSE(dlg.Confirmed());
}

TEST_F(FunPreDialog, NopAndPointerLabelsAndTheConditionContactCheck) {
  // NOP and MC pass the basic-mnemonic test; NOP stands behind a contact.
  DrawLadder(ed(), "X0 ~ [INC D5]\n~ >");
  CursorOnOutput(0);
  {
    frmEntry_Fun_Pre dlg(ed());
    Type(dlg.txtFunInstr, QStringLiteral("nop"));
    dlg.cmdOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.Confirmed());
  }
  EXPECT_EQ(Out(0).instruction, QStringLiteral("NOP"));
  // A pointer label typed as one word hangs on lines only.
  CursorOnOutput(1);
  {
    frmEntry_Fun_Pre dlg(ed());
    Type(dlg.txtFunInstr, QStringLiteral("p10"));
    dlg.cmdOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Out(1).instruction, QStringLiteral("P10"));
  EXPECT_TRUE(sink_.boxes.isEmpty()) << Boxes().join(u'|').toStdString();

  // The check fails: its message, the dialog closes, the cell is as before
  // and the opener sees the dialog as cancelled.
  const struct {
    int row;
    const char* line;
    int message;
  } fails[] = {{0, "FEND", 4080}, {0, "P11", 4080}, {1, "MOV K1 D0", 4081}};
  for (const auto& f : fails) {
    SCOPED_TRACE(f.line);
    DrawLadder(ed(), "X0 ~ [INC D5]\n~ >");
    CursorOnOutput(f.row);
    sink_.boxes.clear();
    ed().doc.blnModified = false;
    const typLadderRow before = Out(f.row);
    const int32_t pos = ed().edit.lngUndoPos;
    frmEntry_Fun_Pre dlg(ed());
    dlg.show();
    Type(dlg.txtFunInstr, QString::fromLatin1(f.line));
    Out(f.row).instruction = QStringLiteral("scratch");  // changed behind the dialog
    dlg.cmdOK->click();
    EXPECT_EQ(Boxes(), QStringList{GetResText(f.message)});
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(Same(Out(f.row), before));
    EXPECT_FALSE(dlg.Confirmed());
    EXPECT_EQ(ed().edit.lngUndoPos, pos);
    EXPECT_FALSE(ed().doc.blnModified);
  }
}

TEST_F(FunPreDialog, OkWithoutChangeWritesNoUndoRecord) {
  DrawLadder(ed(), "X0 ~ [MOV K1 D0]");
  CursorOnOutput(0);
  const int32_t pos = ed().edit.lngUndoPos;
  {
    frmEntry_Fun_Pre dlg(ed());
    EXPECT_EQ(dlg.txtFunInstr->text(), QStringLiteral("MOV K1 D0"));
    dlg.cmdOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.Confirmed());
  }
  EXPECT_EQ(Out(0).instruction, QStringLiteral("MOV K1 D0"));
  EXPECT_EQ(ed().edit.lngUndoPos, pos);
  EXPECT_TRUE(ed().doc.blnModified);
}

TEST_F(FunPreDialog, AFunctionBoxOverACoilIsUndoneWhole) {
  // Entered over a coil: the line is new, and the undo brings the coil back
  // with its operand.
  DrawLadder(ed(), "X0 ~ (Y3)");
  CursorOnOutput(0);
  const typLadderRow before = Out(0);
  {
    frmEntry_Fun_Pre dlg(ed());
    EXPECT_TRUE(dlg.txtFunInstr->text().isEmpty());
    Type(dlg.txtFunInstr, QStringLiteral("INC D1"));
    dlg.cmdOK->click();
  }
  EXPECT_EQ(Out(0).instruction, QStringLiteral("INC D1"));
  EXPECT_TRUE(Out(0).operand.isEmpty());
  Out(0).code = 'U';  // what the opener writes after the dialog
  Undo(ed());
  EXPECT_TRUE(Same(Out(0), before));
  EXPECT_EQ(Out(0).operand, QStringLiteral("Y3"));
}

TEST_F(FunPreDialog, CancelAndEscapeLeaveTheCell) {
  DrawLadder(ed(), "X0 ~ [INC D5]");
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape);
    CursorOnOutput(0);
    ed().view.blnFastEntry = true;
    const typLadderRow before = Out(0);
    const int32_t pos = ed().edit.lngUndoPos;
    frmEntry_Fun_Pre dlg(ed());
    dlg.show();
    Type(dlg.txtFunInstr, QStringLiteral("MOV K1 D0"));
    Out(0).instruction = QStringLiteral("scratch");
    if (escape) QTest::keyClick(dlg.txtFunInstr, Qt::Key_Escape);
    else dlg.cmdCancel->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(Same(Out(0), before));
    EXPECT_EQ(ed().edit.lngUndoPos, pos);
    EXPECT_FALSE(dlg.Confirmed());
    EXPECT_FALSE(ed().view.blnFastEntry);
    EXPECT_FALSE(ed().doc.blnModified);
  }
}

TEST_F(FunPreDialog, EnterClicksOk) {
  DrawLadder(ed(), "X0 ~ >");
  CursorOnOutput(0);
  frmEntry_Fun_Pre dlg(ed());
  dlg.show();
  Type(dlg.txtFunInstr, QStringLiteral("INC D7"));
  QTest::keyClick(dlg.txtFunInstr, Qt::Key_Return);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Out(0).instruction, QStringLiteral("INC D7"));
}

TEST_F(FunPreDialog, RefHandsTheLineToTheFullDialog) {
  DrawLadder(ed(), "X0 ~ [INC D5]");
  CursorOnOutput(0);
  RefForward fwd(ed());
  ed().roles.functionDialog = &fwd;
  const typLadderRow before = Out(0);
  const int32_t pos = ed().edit.lngUndoPos;
  {
    frmEntry_Fun_Pre dlg(ed());
    dlg.show();
    Type(dlg.txtFunInstr, QStringLiteral("MOV K1 D0"));
    Out(0).instruction = QStringLiteral("scratch");
    dlg.cmdReference->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // The full dialog (a stand-in here) confirmed nothing.
    EXPECT_FALSE(dlg.Confirmed());
  }
  EXPECT_EQ(fwd.calls, 1);
  EXPECT_EQ(fwd.line, QStringLiteral("MOV K1 D0"));
  EXPECT_EQ(ed().entry.strFunPreText, QStringLiteral("MOV K1 D0"));
  // The cell was put back before the full dialog opened.
  EXPECT_TRUE(Same(fwd.cell, before));
  EXPECT_TRUE(Same(Out(0), before));
  EXPECT_EQ(ed().edit.lngUndoPos, pos);
  EXPECT_TRUE(sink_.boxes.isEmpty());
  ed().roles.functionDialog = nullptr;
}

// The full dialog's answer is the answer of the line dialog that handed its
// line over.
TEST_F(FunPreDialog, RefAnswersWithTheFullDialogsAnswer) {
  DrawLadder(ed(), "X0 ~ [INC D5]");
  CursorOnOutput(0);
  RefForward fwd(ed());
  ed().roles.functionDialog = &fwd;
  for (const bool answer : {true, false}) {
    SCOPED_TRACE(answer);
    fwd.answer = answer;
    frmEntry_Fun_Pre dlg(ed());
    dlg.show();
    Type(dlg.txtFunInstr, QStringLiteral("MOV K1 D0"));
    dlg.cmdReference->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(dlg.Confirmed(), answer);
  }
  EXPECT_EQ(fwd.calls, 2);
  ed().roles.functionDialog = nullptr;
}

TEST_F(FunPreDialog, PlacedBesideTheSecondColumn) {
  DrawLadder(ed(), "X0 ~ [INC D5]");
  CursorOnOutput(0);
  frmEntry_Fun_Pre dlg(ed());
  MainFrame main;
  main.width = EntryDialogBase::WidthTw(&dlg) + 1;
  const EntryPlacement p =
      PlaceEntryFormAtCursor(ed(), 2, EntryDialogBase::WidthTw(&dlg), EntryDialogBase::HeightTw(&dlg), main);
  EXPECT_EQ(dlg.pos(), QPoint(twips::ToPixels(p.left), twips::ToPixels(p.top)));
}

}  // namespace
