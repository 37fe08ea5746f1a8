// Element entry at the cursor: quick placement and the entry dialogs,
// outputs with the line fill, branches (with their undo), compare contacts,
// the refusals, and the instruction list the edited ladder translates to.
#include "editor/core/monitorrunstate.h"
#include "editor/editing/entry.h"

#include "editor/core/asmstate.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/core/textids.h"
#include "editor/editing/editstate.h"
#include "editor/editing/tests/entryfixture.h"
#include "editor/editing/undokinds.h"
#include "editor/entry/entrystate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/monitor/monitorstate.h"

namespace {

// The dialog scripts: OK with the operand written where the dialog writes it.
std::function<bool(Editor&)> ContactOk(const QString& text) {
  // The text is captured by value, because the script runs later, when the entry opens its dialog.
  // Returning true stands for OK; a test that sets no script gets a cancelled dialog.
  return [text](Editor& e) {
    typLadderCell& cell = e.ladder.udtContactCells[e.view.intCursorCol][CursorGridRow(e)];
    // The code comes from the view, where the entry put it before opening the dialog, so a wrong
    // request shows up as a wrong element in the grid.
    cell.code = e.view.intEntryElementCode;
    cell.component = text;
    return true;
  };
}
std::function<bool(Editor&)> OutputOk(const QString& text) {
  return [text](Editor& e) {
    // Only the operand is written. The output's code and instruction have to come from the entry
    // itself, which the tests can therefore check.
    e.ladder.udtOcfCells[CursorGridRow(e)].operand = text;
    return true;
  };
}
std::function<bool(Editor&)> CompareOk(const QString& op, const QString& a, const QString& b) {
  // Writes a 16-bit compare contact: the operator in the head cell and one operand in each of the
  // next two. It needs a cursor column of at most 7, since c + 2 must still be a contact column.
  return [op, a, b](Editor& e) {
    const int c = e.view.intCursorCol, r = CursorGridRow(e);
    e.ladder.udtContactCells[c][r].code = kCellCompareHead;
    e.ladder.udtContactCells[c][r].component = op;
    e.ladder.udtContactCells[c + 1][r].code = kCellCompareFirst;
    e.ladder.udtContactCells[c + 1][r].component = a;
    e.ladder.udtContactCells[c + 2][r].code = kCellCompareFirst + 1;
    e.ladder.udtContactCells[c + 2][r].component = b;
    return true;
  };
}

// Reads the slot before the ring's write position, which is the newest undo record. Its code names
// the kind of edit, such as @A for a contact or @V for a vertical line.
QString LastCode(Editor& ed) { return ed.edit.udtUndoRecords[PrevUndoSlot(ed)].strCode; }

}  // namespace

// --- Quick mode ----------------------------------------------------------------

TEST_F(EntryTest, QuickContactOverwritesAndMovesOn) {
  CursorAt(0, 0);
  EnterContact(ed(), 'A');
  EXPECT_EQ(Codes(0), "A.........");
  EXPECT_EQ(Cursor(), std::make_pair(1, 0));
  EXPECT_TRUE(ed().doc.blnModified);
  EXPECT_EQ(LastCode(ed()), "@A");
  // Changing A to B keeps the operand; H clears it.
  cell(0, 0).component = QStringLiteral("X0");
  CursorAt(0, 0);
  // Overwriting A with B replaces the contact type alone, so X0, set by hand above, must still be
  // there.
  EnterContact(ed(), 'B');
  EXPECT_EQ(cell(0, 0).code, 'B');
  EXPECT_EQ(cell(0, 0).component, "X0");
  // Each entry is its own undo step: the first undo turns B back into A, the second empties the
  // cell.
  Undo(ed());
  EXPECT_EQ(cell(0, 0).code, 'A');
  Undo(ed());
  EXPECT_EQ(cell(0, 0).code, 0);
  EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(EntryTest, QuickInsertMovesTheRowRight) {
  // The first argument switches insert mode and the second quick mode; with the second one false,
  // entries open their dialogs.
  Modes(true, true);
  DrawLadder(ed(), QStringLiteral("X0 X1 X2 -"));
  CursorAt(1, 0);
  EnterContact(ed(), 'P');
  // X1 and X2 move one column right, and the line in column 3 is used up as the room they need.
  // The new P has no operand yet.
  EXPECT_EQ(Codes(0), "APAA......");
  EXPECT_EQ(cell(1, 0).component, "");
  EXPECT_EQ(cell(2, 0).component, "X1");
  EXPECT_EQ(cell(3, 0).component, "X2");
  EXPECT_EQ(Cursor(), std::make_pair(2, 0));  // on the former cursor element
  // On a line the element takes the line's place.
  DrawLadder(ed(), QStringLiteral("X0 - X1"), 2);
  CursorAt(1, 2);
  EnterContact(ed(), 'B');
  // The line in column 1 is replaced in place, so X1 stays in column 2 and nothing is shifted.
  EXPECT_EQ(Codes(2), "ABA.......");
}

TEST_F(EntryTest, QuickInsertFindsRoomOnTheLeftOrSaysTheRowIsFull) {
  Modes(true, true);
  DrawLadder(ed(), QStringLiteral("- X1 X2 X3 X4 X5 X6 X7 X8 X9"));
  CursorAt(3, 0);
  EnterContact(ed(), 'B');
  // There is no room right of the cursor, so the line in column 0 is used instead: X1 and X2 move
  // left to columns 0 and 1, and B takes column 2, directly before X3. The cursor element itself
  // does not move.
  EXPECT_EQ(Codes(0), "AABAAAAAAA");
  EXPECT_EQ(cell(0, 0).component, "X1");
  EXPECT_EQ(cell(1, 0).component, "X2");
  EXPECT_EQ(cell(3, 0).component, "X3");
  EXPECT_EQ(Cursor(), std::make_pair(3, 0));

  DrawLadder(ed(), QStringLiteral("X0 X1 X2 X3 X4 X5 X6 X7 X8 X9"), 2);
  CursorAt(4, 2);
  EnterContact(ed(), 'A');
  // Without a line or an empty cell on either side the entry is refused, and the row keeps its
  // contacts.
  EXPECT_EQ(Boxes(), QStringList{GetResText(kTextFullInsertingComponent)});
  EXPECT_EQ(cell(4, 2).component, "X4");
}

TEST_F(EntryTest, QuickInsertDoesNotPushAcrossABranch) {
  Modes(true, true);
  // The bar before column 1 of the second row links it up to row 0. Shifting X1 across that line
  // would change which contacts the branch spans.
  DrawLadder(ed(), QStringLiteral("X0 X1 ~ (Y0)\nX2 |."));
  CursorAt(0, 0);
  EnterContact(ed(), 'A');
  // The right scan stops at the vertical line before column 1; the left
  // scan has nothing left of column 0.
  EXPECT_EQ(Boxes(), QStringList{GetResText(kTextFullInsertingComponent)});
  EXPECT_EQ(cell(0, 0).component, "X0");
}

TEST_F(EntryTest, QuickOutputsFillTheRowAndWriteTheirKind) {
  DrawLadder(ed(), QStringLiteral("X0 X1 X2"));
  CursorAt(3, 0);
  EnterOutput(ed(), 'O');
  // The fill runs from the cursor in column 3 to column 9, so the output is connected to X2
  // without a separate step.
  EXPECT_EQ(Codes(0), "AAAHHHHHHH");
  EXPECT_EQ(out(0).code, 'O');
  EXPECT_EQ(Cursor(), std::make_pair(0, 1));  // the advance after the output
  // The fill is a group of its own before the output's.
  Undo(ed());
  EXPECT_EQ(out(0).code, 0);
  EXPECT_EQ(Codes(0), "AAAHHHHHHH");
  Undo(ed());
  EXPECT_EQ(Codes(0), "AAA.......");

  // T and C become coils with the letter as the start of the operand. The other keys become boxes
  // of code U, told apart by their instruction text.
  struct Case {
    int16_t key;
    int16_t code;
    const char* operand;
    const char* instruction;
  } cases[] = {{'T', 'O', "T", ""},     {'C', 'O', "C", ""},     {'S', 'U', "", "SET"}, {'R', 'U', "", "RST"},
               {'U', 'U', "", "PLS"},   {'D', 'U', "", "PLF"},   {'F', 'U', "", "Function"}};
  // Rows 0 and 1 belong to the check above. From row 2 on every key gets a row of its own, so no
  // case meets the output of another.
  int row = 2;
  for (const Case& c : cases) {
    DrawLadder(ed(), QStringLiteral("X0 ~"), row);
    CursorAt(10, row);
    EnterOutput(ed(), c.key);
    EXPECT_EQ(out(row).code, c.code) << char(c.key);
    EXPECT_EQ(out(row).operand, c.operand) << char(c.key);
    EXPECT_EQ(out(row).instruction, c.instruction) << char(c.key);
    ++row;
  }
  // A later T in overwrite mode replaces the SET box.
  CursorAt(10, 4);
  // Row 4 is the third case, the SET box. The coil must clear its instruction, otherwise the row
  // would hold a mixture of both.
  EnterOutput(ed(), 'T');
  EXPECT_EQ(out(4).code, 'O');
  EXPECT_EQ(out(4).operand, "T");
  EXPECT_EQ(out(4).instruction, "");
  EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(EntryTest, OutputRefusals) {
  DrawLadder(ed(), QStringLiteral("X0 ~ (Y0)\n- - ~\n- - ~\n- |. ~\nX0 ~ >J:3\nJ:3 ~ (Y1)"));
  Modes(true, true);
  CursorAt(10, 0);
  // In insert mode an existing output is protected. The next check switches to overwrite mode,
  // where a jump tag is still refused because replacing it would break its pair.
  EnterOutput(ed(), 'O');
  EXPECT_EQ(Boxes().value(0), GetResText(kTextRowAlreadyOutput));
  Modes(false, true);
  CursorAt(10, 4);
  EnterOutput(ed(), 'O');
  EXPECT_EQ(Boxes().value(1), GetResText(kTextJumpTagChanged));
  EXPECT_EQ(out(4).code, 'J');
  CursorAt(10, 1);
  // Row 1 consists of lines only. They carry nothing that could drive an output, so the entry is
  // refused and the cell stays empty.
  EnterOutput(ed(), 'S');
  EXPECT_EQ(Boxes().value(2), GetResText(kTextOutputComponentLeastOne));
  EXPECT_EQ(out(1).code, 0);
  // A line arriving from the row above counts as an input.
  CursorAt(10, 3);
  EnterOutput(ed(), 'O');
  EXPECT_EQ(out(3).code, 'O');
  // An application instruction needs no input.
  CursorAt(10, 8);
  EnterOutput(ed(), 'F');
  EXPECT_EQ(out(8).instruction, "Function");
  // Just the three refusals above showed a box; the last two entries were accepted without one.
  EXPECT_EQ(Boxes().size(), 3);
}

TEST_F(EntryTest, GuardsOfEveryEntry) {
  // An empty file state stands for no open project. Each of the five entry functions must then
  // show its own message and write nothing.
  ed().doc.strFileState.clear();
  CursorAt(2, 0);
  EnterContact(ed(), 'A');
  EnterLineOrInv(ed(), 'H');
  EnterOutput(ed(), 'O');
  EditBranch(ed(), QStringLiteral("Add"));
  EnterCompareContact(ed());
  EXPECT_EQ(Boxes(), QStringList(5, GetResText(kTextWorkAreaCreatedYet)));
  ed().doc.strFileState = QStringLiteral("New");
  // While the monitor runs, the entries are dropped without a message, so the box count stays at
  // 5.
  ed().monitorRun.blnMonitorRunning = true;
  EnterContact(ed(), 'A');
  EnterLineOrInv(ed(), 'H');
  EditBranch(ed(), QStringLiteral("Add"));
  EXPECT_EQ(Boxes().size(), 5);
  EXPECT_EQ(Codes(0), "..........");
  EXPECT_EQ(cell(2, 0).downLink, 0);
  ed().monitorRun.blnMonitorRunning = false;
  // A contact needs the contact area; a comment row takes none.
  CursorAt(10, 0);
  EnterContact(ed(), 'A');
  EnterLineOrInv(ed(), 'I');
  // The first five boxes belong to the check without a project, so the list is read from index 5.
  EXPECT_EQ(Boxes().mid(5), QStringList(2, GetResText(kTextOnlyOutputAllowed)));
  DrawLadder(ed(), QStringLiteral("[CMT hello]"), 1);
  CursorAt(0, 1);
  EnterContact(ed(), 'A');
  // On a comment row the contact is dropped silently: the cell stays empty and the box count stays
  // at 7.
  EXPECT_EQ(cell(0, 1).code, 0);
  EXPECT_EQ(Boxes().size(), 7);
}

// --- Dialog entries ----------------------------------------------------------

TEST_F(EntryTest, DialogContactsAndOutputTranslateToTheDrawnLadder) {
  Modes(false, false);
  CursorAt(0, 0);
  fwd().onContact = ContactOk(QStringLiteral("X0"));
  EnterContact(ed(), 'A');
  // 65 is the value of kOpKindContact, as the table in the next test shows for the same key. The
  // kind is set before the dialog runs and stays readable after it.
  EXPECT_EQ(ed().assembly.intCurOperandKind, 65);
  EXPECT_TRUE(ed().assembly.blnAllowSpecialDev);
  fwd().onContact = ContactOk(QStringLiteral("X1"));
  EnterContact(ed(), 'B');
  fwd().onContact = ContactOk(QStringLiteral("X2"));
  EnterContact(ed(), 'P');
  // An edge contact switches the special devices off, while the plain contacts before it allowed
  // them.
  EXPECT_FALSE(ed().assembly.blnAllowSpecialDev);
  fwd().onOut2 = OutputOk(QStringLiteral("Y0"));
  EnterOutput(ed(), 'O');
  EXPECT_EQ(ed().assembly.intCurOperandKind, 66);
  EXPECT_EQ(fwd().dialogs, QStringList({"Contact", "Contact", "Contact", "Out2"}));
  EXPECT_EQ(Cursor(), std::make_pair(0, 1));
  // Parallel contact on the next row joined by a branch line.
  fwd().onContact = ContactOk(QStringLiteral("M5"));
  EnterContact(ed(), 'A');
  CursorAt(1, 0);
  // The cursor is put on column 1 of row 0, so the new line runs down between X0 and X1. It closes
  // the branch behind M5, which makes M5 parallel to X0.
  EditBranch(ed(), QStringLiteral("Add"));
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
  const QStringList il = Il();
  EXPECT_EQ(il, IlOf(QStringLiteral("X0 /X1 P:X2 ~ (Y0)\nM5 |.")));
  // An empty list would make first() below invalid, so the test stops here in that case.
  ASSERT_FALSE(il.isEmpty());
  EXPECT_EQ(il.first(), "LD X0");
  EXPECT_TRUE(Boxes().isEmpty());
}

// Every dialog runs on what its opener asks, whatever the dialog before
// it left: the element code, the operand kind and the special devices.
TEST_F(EntryTest, EachDialogRunsOnItsOwnRequestNotOnTheLastOne) {
  // The last three fields are what the dialog must find when it opens: the element code, the
  // operand kind and whether special devices are allowed.
  struct Case {
    const char* what;
    int column;
    std::function<void(Editor&)> open;
    int16_t element;
    int16_t kind;
    bool special;
  };
  const Case cases[] = {
      {"contact A", 0, [](Editor& e) { EnterContact(e, 'A'); }, 'A', kOpKindContact, true},
      {"rising edge P", 0, [](Editor& e) { EnterContact(e, 'P'); }, 'P', kOpKindContact, false},
      {"step contact S", 0, [](Editor& e) { EnterContact(e, 'S'); }, 'S', kOpKindStep, true},
      {"compare contact", 0, [](Editor& e) { EnterCompareContact(e); }, kCellCompareHead, kOpKindWordSource, true},
      {"output O", 10, [](Editor& e) { EnterOutput(e, 'O'); }, 'O', kOpKindOutput, true},
      {"SET", 10, [](Editor& e) { EnterOutput(e, 'S'); }, 'U', kOpKindSet, true},
      {"RST", 10, [](Editor& e) { EnterOutput(e, 'R'); }, 'U', kOpKindReset, true},
      {"PLS", 10, [](Editor& e) { EnterOutput(e, 'U'); }, 'U', kOpKindPulse, false},
      {"PLF", 10, [](Editor& e) { EnterOutput(e, 'D'); }, 'U', kOpKindPulse, false},
      {"instruction line", 10, [](Editor& e) { EnterOutput(e, 'F'); }, 'U', kOpKindFunction, true},
  };
  Modes(false, false);
  // The outputs go to row 1, which has an input.
  cell(0, 1).code = 'A';
  cell(0, 1).component = QStringLiteral("X0");
  for (const Case& c : cases) {
    // What a dialog before it left behind.
    ed().view.intEntryElementCode = 'Z';
    // No opener uses 99, and the special-device flag below is set to the opposite of what is
    // expected. A case can therefore pass only if its opener writes both values.
    ed().assembly.intCurOperandKind = 99;
    ed().assembly.blnAllowSpecialDev = !c.special;
    // Outputs are entered in row 1 because an output without an input would be refused before its
    // dialog opens.
    CursorAt(c.column, c.column == 10 ? 1 : 0);
    const size_t before = fwd().requests.size();
    c.open(ed());  // no script: the dialog is cancelled
    // The number of requests must grow by exactly one, which shows that the dialog really opened
    // and the values checked below were set for it.
    ASSERT_EQ(fwd().requests.size(), before + 1) << c.what;
    EXPECT_EQ(ed().view.intEntryElementCode, c.element) << c.what;
    EXPECT_EQ(ed().assembly.intCurOperandKind, c.kind) << c.what;
    EXPECT_EQ(ed().assembly.blnAllowSpecialDev, c.special) << c.what;
  }
  EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(EntryTest, CancelledDialogsWriteNothing) {
  Modes(false, false);
  DrawLadder(ed(), QStringLiteral("X0 ~ [SET M1]"));
  CursorAt(0, 0);
  EnterContact(ed(), 'B');  // no script: the dialog is cancelled
  EXPECT_EQ(cell(0, 0).code, 'A');
  CursorAt(10, 0);
  // 'R' turns the box into RST while its dialog is open, so cancelling has to put SET back.
  EnterOutput(ed(), 'R');
  EXPECT_EQ(ed().assembly.intCurOperandKind, 68);
  EXPECT_EQ(out(0).instruction, "SET");  // put back
  fwd().onCoil = OutputOk(QStringLiteral("M1"));
  // The same output is now confirmed. PLF replaces SET in place, and the translation equals that
  // of a row drawn with PLF from the start.
  EnterOutput(ed(), 'D');
  EXPECT_EQ(ed().assembly.intCurOperandKind, 69);
  EXPECT_EQ(out(0).code, 'U');
  EXPECT_EQ(out(0).instruction, "PLF");
  EXPECT_EQ(Il(), IlOf(QStringLiteral("X0 ~ [PLF M1]")));
}

// An output key in the contact area fills the row with lines up to the
// output before its dialog opens; a cancelled dialog takes the lines back,
// so the ladder, the undo ring, the length, the cursor and the modified
// flag are as before the key. A confirmed one keeps them.
TEST_F(EntryTest, ACancelledOutputEntryTakesItsLinesBack) {
  struct Case {
    const char* name;
    const char* picture;
    int row;
    int column;
    int16_t key;
  } cases[] = {
      {"F on the empty row below END", "X0 ~ (Y0)\n~ [END]", 2, 0, 'F'},
      {"O after a contact", "X0 ~ (Y0)\nX1", 1, 1, 'O'},
      {"S after two contacts", "X0 X2", 0, 2, 'S'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts on a new editor, so the undo flags and the count of opened dialogs do not
    // carry over from the case before.
    SetUp();
    Modes(false, false);
    DrawLadder(ed(), QString::fromLatin1(c.picture));
    const int16_t length = ed().ladder.intLadderLength;
    const QStringList il = Il();
    CursorAt(c.column, c.row);
    const QString codes = Codes(c.row);
    const auto cursor = Cursor();
    // The flag is cleared after the drawing and the cursor move, so the check below sees the
    // effect of the key alone.
    ed().doc.blnModified = false;
    ed().doc.blnParsingOK = true;
    const bool undoBefore = ed().edit.blnUndoButtonEnabled;
    EnterOutput(ed(), c.key);  // no script: the dialog is cancelled
    EXPECT_EQ(fwd().dialogs.size(), 1);
    EXPECT_EQ(Codes(c.row), codes);
    EXPECT_EQ(out(c.row).code, 0);
    EXPECT_EQ(ed().ladder.intLadderLength, length);
    EXPECT_EQ(Cursor(), cursor);
    EXPECT_FALSE(ed().doc.blnModified);
    // The line fill is normally an undo group of its own. After a cancel that group must be gone
    // too, or the undo button would offer a step that changes nothing visible.
    EXPECT_EQ(ed().edit.blnUndoButtonEnabled, undoBefore);
    // Taking the lines back must not look like an ordinary undo, which would leave them available
    // for redo.
    EXPECT_FALSE(ed().edit.blnRedoButtonEnabled);
    EXPECT_EQ(Il(), il);
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'|').toStdString();
  }
  // Confirmed, the lines lead to the new output.
  SetUp();
  Modes(false, false);
  DrawLadder(ed(), QStringLiteral("X0 ~ (Y0)\nX1"));
  CursorAt(1, 1);
  fwd().onOut2 = OutputOk(QStringLiteral("Y1"));
  EnterOutput(ed(), 'O');
  // Once confirmed, the lines from the cursor in column 1 to column 9 stay and connect X1 with the
  // new output.
  EXPECT_EQ(Codes(1), "AHHHHHHHHH");
  EXPECT_EQ(Il(), IlOf(QStringLiteral("X0 ~ (Y0)\nX1 ~ (Y1)")));
}

// Every confirmed entry marks a saved project modified; a cancelled dialog
// changes nothing and leaves it unmodified.
TEST_F(EntryTest, AnEntryMarksTheProjectModifiedACancelDoesNot) {
  struct Case {
    const char* name;
    bool quick;
    int column;
    std::function<void(Editor&)> enter;
    bool modified;
  } cases[] = {
      {"quick contact", true, 0, [](Editor& e) { EnterContact(e, 'A'); }, true},
      {"quick line", true, 1, [](Editor& e) { EnterLineOrInv(e, 'H'); }, true},
      {"quick inverter", true, 1, [](Editor& e) { EnterLineOrInv(e, 'I'); }, true},
      {"quick output", true, 10, [](Editor& e) { EnterOutput(e, 'S'); }, true},
      {"dialog contact", false, 0, [](Editor& e) { EnterContact(e, 'B'); }, true},
      {"dialog output", false, 10, [](Editor& e) { EnterOutput(e, 'O'); }, true},
      {"cancelled contact", false, 0, [](Editor& e) { EnterContact(e, 'P'); }, false},
      {"cancelled output", false, 10, [](Editor& e) { EnterOutput(e, 'R'); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The drawn X0 gives the output cases the input they need, and its lines give the line and
    // inverter cases a cell to overwrite.
    DrawLadder(ed(), QStringLiteral("X0 ~"));
    Modes(false, c.quick);
    // The case's name decides whether the dialogs are confirmed, so a new case that is to be
    // cancelled must have a name starting with this word.
    const bool cancel = QString::fromLatin1(c.name).startsWith(u"cancelled");
    // All three scripts are set in every pass, so whichever dialog the entry opens finds its
    // answer. The quick cases open none.
    fwd().onContact = cancel ? nullptr : ContactOk(QStringLiteral("X7"));
    fwd().onOut2 = cancel ? nullptr : OutputOk(QStringLiteral("Y7"));
    fwd().onCoil = cancel ? nullptr : OutputOk(QStringLiteral("M7"));
    // Cleared just before the entry, so a flag left by the previous case cannot hide an entry that
    // fails to set it.
    ed().doc.blnModified = false;
    CursorAt(c.column, 0);
    c.enter(ed());
    EXPECT_EQ(ed().doc.blnModified, c.modified);
  }
}

TEST_F(EntryTest, DialogContactInInsertModeOpensItsCell) {
  Modes(true, false);
  DrawLadder(ed(), QStringLiteral("X0 X1 ~ (Y0)"));
  CursorAt(1, 0);
  fwd().onContact = ContactOk(QStringLiteral("X2"));
  EnterContact(ed(), 'A');
  // X1 moved from column 1 to 2 and used up one of the eight lines, so seven remain before the
  // output.
  EXPECT_EQ(Codes(0), "AAAHHHHHHH");
  EXPECT_EQ(cell(1, 0).component, "X2");
  EXPECT_EQ(cell(2, 0).component, "X1");
  EXPECT_EQ(Il(), IlOf(QStringLiteral("X0 X2 X1 ~ (Y0)")));
  // Cancelled: the room stays opened, nothing is written into it.
  CursorAt(0, 0);
  fwd().onContact = nullptr;
  EnterContact(ed(), 'B');
  // The room opened in column 0 holds a line, so the row stays connected. This differs from a
  // cancelled output entry, which takes its lines back.
  EXPECT_EQ(Codes(0), "HAAAHHHHHH");
  EXPECT_EQ(cell(0, 0).component, "");
}

TEST_F(EntryTest, ContactInColumnNineTurnsTheTagPairIntoJ) {
  DrawLadder(ed(), QStringLiteral("X0 X1 X2 X3 X4 X5 X6 X7 X8 . >j:5\nj:5 ~ (Y0)"));
  CursorAt(9, 0);
  // Column 9 is the last contact cell before the tag. Filling it turns the small j on this row
  // into J, and the partner at the start of the next row must change with it to remain a pair.
  EnterContact(ed(), 'A');
  EXPECT_EQ(out(0).code, 'J');
  EXPECT_EQ(cell(0, 1).code, 'J');
  // Quick entry leaves the operand empty; it is filled in here so that the translation at the end
  // has a complete row to compare.
  cell(9, 0).component = QStringLiteral("X9");
  // A dialog entry does the same.
  DrawLadder(ed(), QStringLiteral("X0 X1 X2 X3 X4 X5 X6 X7 X8 . >j:6\nj:6 ~ (Y1)"), 3);
  Modes(false, false);
  fwd().onContact = ContactOk(QStringLiteral("X11"));
  CursorAt(9, 3);
  EnterContact(ed(), 'A');
  EXPECT_EQ(out(3).code, 'J');
  EXPECT_EQ(cell(0, 4).code, 'J');
  EXPECT_EQ(Il(), IlOf(QStringLiteral("X0 X1 X2 X3 X4 X5 X6 X7 X8 X9 >J:5\nJ:5 ~ (Y0)\n\n"
                                      "X0 X1 X2 X3 X4 X5 X6 X7 X8 X11 >J:6\nJ:6 ~ (Y1)")));
}

// --- Lines, compare contacts -------------------------------------------------

TEST_F(EntryTest, LineOverACompareContactDeletesItsCells) {
  DrawLadder(ed(), QStringLiteral("{>= D0 K10} X1 ~ (Y0)"));
  CursorAt(1, 0);  // lands on the head
  EXPECT_EQ(Cursor(), std::make_pair(0, 0));
  EnterLineOrInv(ed(), 'H');
  // The line takes the place of the head, and the two operand cells are emptied with it, because
  // operand cells without a head would belong to nothing. X1 keeps its column.
  EXPECT_EQ(Codes(0), "H..AHHHHHH");
  EXPECT_EQ(Cursor(), std::make_pair(1, 0));
  // An inverter keeps no operand; the one it overwrote is freed.
  CursorAt(3, 0);
  EnterLineOrInv(ed(), 'I');
  EXPECT_EQ(cell(3, 0).code, 'I');
  EXPECT_EQ(cell(3, 0).component, "");
  // The undo brings back the operand together with the contact type, so the record must hold the
  // text the inverter removed.
  Undo(ed());
  EXPECT_EQ(cell(3, 0).code, 'A');
  EXPECT_EQ(cell(3, 0).component, "X1");
}

TEST_F(EntryTest, CompareContactThroughItsDialog) {
  Modes(false, false);
  CursorAt(10, 0);
  // The output column is no place for a compare contact.
  EnterCompareContact(ed());
  CursorAt(8, 0);
  // From column 8 just two contact cells are left, and the smallest compare contact needs three.
  EnterCompareContact(ed());
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextInputNotAcceptable), GetResText(kTextSpaceNotEnough)}));
  CursorAt(0, 0);
  fwd().onCompare = CompareOk(QStringLiteral(">="), QStringLiteral("D0"), QStringLiteral("K10"));
  EnterCompareContact(ed());
  EXPECT_EQ(Cursor(), std::make_pair(3, 0));  // over the new compare contact
  fwd().onOut2 = OutputOk(QStringLiteral("Y0"));
  EnterOutput(ed(), 'O');
  EXPECT_EQ(Il(), IlOf(QStringLiteral("{>= D0 K10} ~ (Y0)")));
  // Overwriting it with a contact through the dialog is refused.
  CursorAt(0, 0);
  // In dialog mode a plain contact does not replace a compare contact, whereas a line entered over
  // one deletes all its cells.
  EnterContact(ed(), 'A');
  EXPECT_EQ(Boxes().last(), GetResText(kTextDoNothing));
}

TEST_F(EntryTest, FillRowStartsPastACompareContactAtTheCursor) {
  DrawLadder(ed(), QStringLiteral("{D>= D0 K10} . X1"));
  CursorAt(0, 0);
  FillRowWithLines(ed(), true);
  // The contact fills columns 0..4, shown as = for the head and c for the cells after it. The fill
  // starts at column 5, leaves X1 in column 6 as it is and goes on to column 9.
  EXPECT_EQ(Codes(0), "=ccccHAHHH");
  EXPECT_EQ(Cursor(), std::make_pair(10, 0));
  EXPECT_EQ(LastCode(ed()), "@H");
  Undo(ed());
  // The whole fill is one undo step, and it empties only the cells that were empty before.
  EXPECT_EQ(Codes(0), "=cccc.A...");
}

// --- Branch lines ------------------------------------------------------------

TEST_F(EntryTest, BranchKeyDrawsDownAndDeletes) {
  CursorAt(3, 0);
  EditBranch(ed(), QStringLiteral("Add"));
  // The first call moved the cursor down to row 1, so the second one continues the line from there
  // to row 2.
  EditBranch(ed(), QStringLiteral("Add"));
  // A vertical line is stored twice: as down-link 2 in the upper cell and up-link 1 in the lower
  // one. Code that changes one half has to change the other as well.
  EXPECT_EQ(cell(3, 0).downLink, 2);
  EXPECT_EQ(cell(3, 1).upLink, 1);
  EXPECT_EQ(cell(3, 1).downLink, 2);
  EXPECT_EQ(cell(3, 2).upLink, 1);
  EXPECT_EQ(Cursor(), std::make_pair(3, 2));
  EXPECT_EQ(LastCode(ed()), "@V");
  CursorAt(3, 1);
  // Deleting works on the line below the cursor cell and clears both halves of it.
  EditBranch(ed(), QStringLiteral("Del"));
  EXPECT_EQ(cell(3, 1).downLink, 0);
  EXPECT_EQ(cell(3, 2).upLink, 0);
  Undo(ed());
  EXPECT_EQ(cell(3, 1).downLink, 2);
  EXPECT_EQ(cell(3, 2).upLink, 1);
  // Output cells, and the refusals.
  CursorAt(10, 5);
  EditBranch(ed(), QStringLiteral("Add"));
  EXPECT_EQ(out(5).downLink, 2);
  EXPECT_EQ(out(6).upLink, 1);
  EXPECT_EQ(Cursor(), std::make_pair(10, 6));
  CursorAt(0, 7);
  // No branch line can be drawn in column 0, so this is refused with a message and not just
  // ignored.
  EditBranch(ed(), QStringLiteral("Add"));
  EXPECT_EQ(Boxes(), QStringList{GetResText(kTextBranchLineBusBar)});
  DrawLadder(ed(), QStringLiteral("X0 ~ >J:2\nJ:2 ~ (Y0)"), 8);
  CursorAt(10, 8);
  // An output cell that holds a jump tag takes no branch line.
  EditBranch(ed(), QStringLiteral("Add"));
  EXPECT_EQ(out(8).downLink, 0);
  // Not into the middle of a compare contact below.
  DrawLadder(ed(), QStringLiteral("X0 X1\nX2 {>= D0 K1}"), 11);
  CursorAt(2, 11);
  // The compare contact below fills columns 1..3, so a line from column 2 would end inside it.
  EditBranch(ed(), QStringLiteral("Add"));
  EXPECT_EQ(cell(2, 11).downLink, 0);
}

TEST_F(EntryTest, BranchOnTheLastScreenRowScrollsOneRow) {
  ed().ladder.intLadderLength = 40;
  // The scroll range has to match the length set above, because the branch below needs the pane to
  // scroll.
  GetNewVScrollBar_Max(ed());
  // The test relies on row 19 being the last one on screen; with another pane height nothing would
  // have to scroll.
  ASSERT_EQ(view().intPaneRows[0], 20);
  CursorAt(3, 19);
  EditBranch(ed(), QStringLiteral("Add"));
  EXPECT_EQ(view().intRowOffset1, 1);
  EXPECT_EQ(cell(3, 19).downLink, 2);
  EXPECT_EQ(cell(3, 20).upLink, 1);
  EXPECT_EQ(Cursor(), std::make_pair(3, 20));
  // The cursor keeps screen row 19 while the offset becomes 1, which gives the absolute row 20
  // checked above.
  EXPECT_EQ(view().intCursorRow, 19);
}

TEST_F(EntryTest, BranchUpAndDownAreRecordedAndMarkTheProjectChanged) {
  CursorAt(0, 0);
  // Row 0 has no row above it to connect to, so the key shows a message and draws nothing.
  BranchUp(ed());
  EXPECT_EQ(Boxes().value(0), GetResText(kTextPlaceUpperBranchLine));
  CursorAt(4, 1);
  BranchUp(ed());
  // The line goes from the cursor's row 1 up to row 0, so the down-link is written into the cell
  // above the cursor.
  EXPECT_EQ(cell(4, 0).downLink, 2);
  EXPECT_EQ(cell(4, 1).upLink, 1);
  EXPECT_TRUE(ed().doc.blnModified);
  EXPECT_EQ(LastCode(ed()), "@V");
  CursorAt(10, 2);
  BranchDown(ed());
  EXPECT_EQ(out(2).downLink, 2);
  EXPECT_EQ(out(3).upLink, 1);
  // The undos run in reverse order: first the line between the outputs, then the one in column 4.
  // The redo then brings back the line in column 4, the last one undone.
  Undo(ed());
  EXPECT_EQ(out(2).downLink, 0);
  EXPECT_EQ(out(3).upLink, 0);
  Undo(ed());
  EXPECT_EQ(cell(4, 0).downLink, 0);
  EXPECT_EQ(cell(4, 1).upLink, 0);
  Redo(ed());
  EXPECT_EQ(cell(4, 1).upLink, 1);
  // Down on the spare last row; up from column 0.
  CursorAt(3, ed().ladder.intLadderLength - 1);
  BranchDown(ed());
  CursorAt(0, 5);
  BranchUp(ed());
  EXPECT_EQ(Boxes().mid(1), QStringList({GetResText(kTextPlaceLowerBranchLine), GetResText(kTextBranchLineBusBar)}));
}

TEST_F(EntryTest, SmallQueries) {
  // The first letter decides, in lower case as well, and the number after it plays no part.
  EXPECT_TRUE(IsTimerOrCounter(QStringLiteral("t5")));
  EXPECT_TRUE(IsTimerOrCounter(QStringLiteral("C200")));
  EXPECT_FALSE(IsTimerOrCounter(QStringLiteral("Y0")));
  EXPECT_FALSE(IsTimerOrCounter(QString()));
  DrawLadder(ed(), QStringLiteral("X0 - X1 |. ~ |>#0::"), 1);
  CursorAt(5, 1);
  // The whole row is counted: the cursor is in column 5, yet the vertical line at the output in
  // column 10 is included. Plain lines add nothing.
  EXPECT_EQ(CountInputsInRow(ed()), 4);  // X0, X1, the line into column 3, the output's
  DrawLadder(ed(), QStringLiteral("- - ~"), 3);
  CursorAt(0, 3);
  // A row of lines alone has no input, which agrees with the refusal of an output on such a row.
  EXPECT_EQ(CountInputsInRow(ed()), 0);
}

TEST_F(EntryTest, KeyTableOfTheEntries) {
  Modes(false, true);
  CursorAt(0, 0);
  struct Key {
    int16_t code, shift;
  } keys[] = {{'A', 0}, {'U', 1}, {'H', 0}, {'I', 0}, {'D', 1}, {'S', 1}};
  for (const Key& k : keys) EXPECT_TRUE(EditingKeyDown(ed(), k.code, k.shift)) << char(k.code);
  // Shift selects the edge contacts: U with shift gives P, D with shift gives F. Each entry moves
  // the cursor on, so the six keys fill columns 0..5.
  EXPECT_EQ(Codes(0), "APHIFS....");
  EXPECT_TRUE(EditingKeyDown(ed(), 'T', 0));
  EXPECT_EQ(out(0).operand, "T");
  // T is entered from column 6, so the fill covers columns 6..9 before the output is written.
  EXPECT_EQ(Codes(0), "APHIFSHHHH");
  // Shift+Up / Shift+Down, V and Shift+V.
  CursorAt(4, 2);
  EXPECT_TRUE(EditingKeyDown(ed(), 38, 1));
  EXPECT_EQ(cell(4, 1).downLink, 2);
  // This still starts from row 2, so drawing the line upwards did not move the cursor.
  EXPECT_TRUE(EditingKeyDown(ed(), 40, 1));
  EXPECT_EQ(cell(4, 3).upLink, 1);
  CursorAt(6, 5);
  EXPECT_TRUE(EditingKeyDown(ed(), 'V', 0));
  EXPECT_EQ(cell(6, 6).upLink, 1);
  // Unlike Shift+Up, V moves the cursor to the lower end of its line, so it is put back before the
  // same line is deleted.
  CursorAt(6, 5);
  EXPECT_TRUE(EditingKeyDown(ed(), 'V', 1));
  EXPECT_EQ(cell(6, 6).upLink, 0);
  // Insert toggles insert mode; "=" is refused in quick mode.
  EXPECT_TRUE(EditingKeyDown(ed(), 45, 0));
  EXPECT_TRUE(ed().view.blnEditModes[0]);
  EXPECT_TRUE(ed().edit.blnInsertModeChanged);
  // The model is set to support compare contacts, so that quick mode is what causes the refusal.
  ed().model.blnCompareContact = true;
  // A refused key still returns true: the table has dealt with it, and the caller must not handle
  // it again.
  EXPECT_TRUE(EditingKeyDown(ed(), 187, 0));
  EXPECT_EQ(Boxes(), QStringList{GetResText(kTextCompareContactNoQuick)});
  // Backspace pulls the run left.
  DrawLadder(ed(), QStringLiteral("X0 X1 X2"), 8);
  CursorAt(2, 8);
  EXPECT_TRUE(EditingKeyDown(ed(), 8, 0));
  // Three contacts become two with no gap between them.
  EXPECT_EQ(Codes(8), "AA........");
  // While the view shows monitor results the entry keys are dropped.
  ed().monitorRun.blnMonitorLadder = true;
  CursorAt(0, 10);
  // The keys are reported as handled although they change nothing, so they do not pass on to
  // another handler.
  EXPECT_TRUE(EditingKeyDown(ed(), 'A', 0));
  EXPECT_TRUE(EditingKeyDown(ed(), 38, 1));
  EXPECT_EQ(Codes(10), "..........");
  EXPECT_EQ(cell(0, 9).downLink, 0);
  // Other keys are not the table's.
  EXPECT_FALSE(EditingKeyDown(ed(), 'Q', 0));
  // A is known without shift, but the shift value 2 is no combination of the table, so the key is
  // left to the caller.
  EXPECT_FALSE(EditingKeyDown(ed(), 'A', 2));
}
