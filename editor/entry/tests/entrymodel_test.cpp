// The shared frame of the entry dialogs and the checks and OK of the
// contact, coil, output and compare contact dialogs, without windows.
#include <gtest/gtest.h>

#include <memory>

#include "editor/core/asmstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/core/tests/qt_print.h"
#include "editor/editing/editstate.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/entry/entrycommit.h"
#include "editor/entry/entryframe.h"
#include "editor/entry/entrystate.h"
#include "editor/entry/tests/entrytestbase.h"
#include "editor/ladderview/viewstate.h"
#include "platform/ansicodec.h"
#include "platform/messagebox.h"

namespace {

// Drives the model functions behind the entry dialogs on an in-memory editor and reads the results
// back from the ladder cells, the component records, the undo records and the captured message
// boxes. The functions take their context from the editor, so a test first sets the cursor, the
// operand kind and the special-device flag it depends on, then calls. The check functions are
// tried with tables of typed texts; the commit functions are followed through to what they store.
// The box list grows until it is cleared, so a table loop empties it before a case whose messages
// it counts.
class EntryModel : public EntryTestBase {
 protected:
  // Returns a reference, so a test can prepare a cell as well as read it. The column is the first
  // index, the row the second.
  typLadderCell& Cell(int c, int r) { return ed().ladder.udtContactCells[c][r]; }
  // The position is the slot the next undo record will take. A test saves it before a commit, then
  // finds the first new record at the saved value and the number of new records in the difference.
  int32_t UndoPos() const { return ed_->edit.lngUndoPos; }
  QString CodeAt(int32_t slot) const { return ed_->edit.udtUndoRecords[slot].strCode; }
};

// --- Placement ----------------------------------------------------------------

TEST_F(EntryModel, PlacementBesideTheCursor) {
  // Pitches, first cell and row height are in pixels, while the form and the main window are
  // measured in units of 15 to the pixel. With 20 rows shown, rows 0 to 9 form the upper half.
  LadderViewState& v = ed().view;
  v.intColPitch = 59, v.intFirstCellX = 45, v.intRowHeight = 31, v.intRowsShown = 20;
  const MainFrame main{1500, 3000, 15000};
  struct Case {
    int row;
    int column;
    int height;
    int left;
    int top;
  } cases[] = {
      // Upper half: top edge just below the cursor row.
      {0, 2, 3495, 1500 + (2 * 59 + 45 + 10) * 15, 3000 + (1 * 31 + 96) * 15},
      {9, 0, 3495, 1500 + 55 * 15, 3000 + (10 * 31 + 96) * 15},
      // Lower half: bottom edge at the cursor row's top + 95 pixels.
      {15, 1, 3495, 1500 + 114 * 15, 3000 + (15 * 31 + 95) * 15 - 3495},
      // Taller than the room above: 96 pixels down, one column right.
      {10, 3, 9000, 1500 + (4 * 59 + 55) * 15, 3000 + 96 * 15},
  };
  for (const Case& c : cases) {
    v.intCursorRow = static_cast<int16_t>(c.row);
    // The width of 3450 stays inside the main window for these columns, so the limit at the right
    // edge does not affect the table.
    const EntryPlacement p = PlaceEntryFormAtCursor(ed(), c.column, 3450, c.height, main);
    EXPECT_EQ(p.left, c.left) << c.row;
    EXPECT_EQ(p.top, c.top) << c.row;
  }
  // Pushed left to the main window's right edge; wider than the window: its
  // left edge.
  v.intCursorRow = 0;
  // Unlimited, column 9 gives 1500 + 586 * 15 = 10290, and a width of 9210 would end at 19500,
  // past the right edge at 16500. The form is moved back to 7290.
  EXPECT_EQ(PlaceEntryFormAtCursor(ed(), 9, 9210, 3000, main).left, 1500 + 15000 - 9210);
  // Aligning to the right edge would give 16500 - 20000 = -3500. The window's left edge takes
  // precedence, so the start of the form stays within reach.
  EXPECT_EQ(PlaceEntryFormAtCursor(ed(), 9, 20000, 3000, main).left, 1500);
}

// --- Letters, widths, number box ---------------------------------------------

TEST_F(EntryModel, LegalLettersPerKind) {
  // The kinds 64 to 69 have their own letter lists, and a refusal shows the list in its message.
  // Kind 1 has no such restriction here: it accepts Q silently.
  struct Case {
    int kind;
    const char* letter;
    bool ok;
    const char* message;
  } cases[] = {{64, "S", true, ""},
               {64, "X", false, "Legal Component -- [S]"},
               {65, "C", true, ""},
               {65, "D", false, "Legal Component -- [X, Y, M, S, T, C]"},
               {66, "X", false, "Legal Component -- [Y, M, S, T, C]"},
               {67, "T", false, "Legal Component -- [Y, M, S]"},
               {68, "Z", true, ""},
               {68, "X", false, "Legal Component -- [Y, M, S, T, C, D, V, Z]"},
               {69, "S", false, "Legal Component -- [Y, M]"},
               {1, "Q", true, ""}};
  for (const Case& c : cases) {
    sink_.boxes.clear();
    ed().assembly.intCurOperandKind = static_cast<int16_t>(c.kind);
    EXPECT_EQ(IsLegalCompLetter(ed(), QString::fromLatin1(c.letter)), c.ok) << c.kind << c.letter;
    if (c.ok) {
      EXPECT_TRUE(sink_.boxes.isEmpty());
    } else {
      // Comparing the whole list also proves that a refusal shows exactly one box.
      EXPECT_EQ(Boxes(), QStringList{QString::fromLatin1(c.message)});
    }
  }
}

// The limits count bytes in the current ANSI code page, not characters: 16 for a nickname and 72
// for a comment, both inclusive.
TEST_F(EntryModel, ByteWidthOfNicknames) {
  // The code page is set outside the editor object, so a new editor alone would not reset it. It
  // has to be the double-byte page before the widths are measured.
  ansi::SetCurrent(ansi::CodePage::Traditional);
  const QString eight = QString(8, QChar(0x4E2D));  // 8 double-byte characters
  EXPECT_TRUE(FitsByteWidth(eight, kNicknameBytes));
  EXPECT_FALSE(FitsByteWidth(eight + QChar(0x4E2D), kNicknameBytes));
  // Eight double-byte characters fill the 16 bytes, so one more single-byte letter makes 17 and is
  // refused, although the text has only nine characters.
  EXPECT_FALSE(FitsByteWidth(eight + QLatin1Char('a'), kNicknameBytes));
  EXPECT_TRUE(FitsByteWidth(QString(16, QLatin1Char('a')), kNicknameBytes));
  EXPECT_FALSE(FitsByteWidth(QString(17, QLatin1Char('a')), kNicknameBytes));
  EXPECT_TRUE(FitsByteWidth(QString(72, QLatin1Char('a')), kCommentBytes));
  EXPECT_FALSE(FitsByteWidth(QString(73, QLatin1Char('a')), kCommentBytes));
  // Puts back the page that the fixture's constructor selects, so that the double-byte setting
  // does not outlast this test.
  ansi::SetCurrent(ansi::CodePage::Western);
}

// The function rewrites the text it is given, trimmed and in upper case, and returns the state for
// the other controls. Unchanged is a third result beside red and black: the box keeps the colour
// it had.
TEST_F(EntryModel, TypedNumbers) {
  ed().assembly.intCurOperandKind = 65;
  ed().assembly.blnAllowSpecialDev = true;
  // X8: the number-system message, then red.
  QString t = QStringLiteral(" x8 ");
  CompNumberState s = CheckCompTypeNumText(ed(), t);
  EXPECT_EQ(t, QStringLiteral("X8"));
  EXPECT_EQ(s.colour, BoxColour::Red);
  EXPECT_TRUE(s.wiringVisible);
  ASSERT_EQ(sink_.boxes.size(), 1);
  EXPECT_TRUE(sink_.boxes[0].text.startsWith(QStringLiteral("X"))) << sink_.boxes[0].text.toStdString();
  // X alone: red without a message.
  sink_.boxes.clear();
  // A letter without digits is what the box holds halfway through typing, so it is marked red but
  // must not raise a box.
  t = QStringLiteral("X");
  EXPECT_EQ(CheckCompTypeNumText(ed(), t).colour, BoxColour::Red);
  EXPECT_TRUE(sink_.boxes.isEmpty());
  // Good numbers are black; a special relay keeps its built-in name.
  t = QStringLiteral("X17");
  EXPECT_EQ(CheckCompTypeNumText(ed(), t).colour, BoxColour::Black);
  // The built-in name must not be overwritten, hence the disabled nickname; the wiring field is
  // hidden too, while it was visible for an X device.
  t = QStringLiteral("M9000");
  s = CheckCompTypeNumText(ed(), t);
  EXPECT_EQ(s.colour, BoxColour::Black);
  EXPECT_FALSE(s.nicknameEnabled);
  EXPECT_FALSE(s.wiringVisible);
  // 900..924 after the letter stops before the colour.
  t = QStringLiteral("M905");
  EXPECT_EQ(CheckCompTypeNumText(ed(), t).colour, BoxColour::Unchanged);
  t = QString();
  EXPECT_EQ(CheckCompTypeNumText(ed(), t).colour, BoxColour::Unchanged);
  // Covers the calls since X8 was cleared away: X, X17, M9000, M905 and the empty text all have to
  // stay silent.
  EXPECT_TRUE(sink_.boxes.isEmpty());
  // A letter the kind refuses: its message and red.
  t = QStringLiteral("D0");
  EXPECT_EQ(CheckCompTypeNumText(ed(), t).colour, BoxColour::Red);
  EXPECT_EQ(Boxes(), QStringList{"Legal Component -- [X, Y, M, S, T, C]"});
}

// The list holds the used numbers of a segment, and the text proposes the first free one.
TEST_F(EntryModel, NumberListOfASegment) {
  ValidCompSegment seg;
  // The segment is fetched before the used flags are set, yet the list has to show them. A segment
  // therefore refers to the live device records and is not a snapshot of them.
  ASSERT_TRUE(ValidCompSegmentOf(ed(), 0, seg));
  ed().devices.udtCompX[0].used = -1;
  ed().devices.udtCompX[1].used = -1;
  // Index 9 is the tenth X device. Counted in octal it is X11, which is the text expected in the
  // list.
  ed().devices.udtCompX[9].used = -1;
  CompNumberList l = FillCompNumberList(seg);
  EXPECT_TRUE(l.changed);
  EXPECT_EQ(l.items, QStringList({"X0", "X1", "X11"}));
  // Indexes 0 and 1 are used and 2 is free, so X2 is proposed; the later used entry X11 does not
  // push the proposal to the end. A free number has no details yet, so the detail fields are to be
  // cleared.
  EXPECT_EQ(l.text, QStringLiteral("X2"));
  EXPECT_TRUE(l.clearDetails);
  EXPECT_FALSE(l.allUsed);
  // Every number used: the last one and the warning.
  ASSERT_TRUE(ValidCompSegmentOf(ed(), 6, seg));
  // This segment has ten numbers, S0 to S9. With none free the text falls back to the last one,
  // and allUsed tells the caller to warn.
  for (int i = 0; i < 10; ++i) ed().devices.udtCompS0[i].used = -1;
  l = FillCompNumberList(seg);
  EXPECT_EQ(l.text, QStringLiteral("S9"));
  EXPECT_TRUE(l.allUsed);
  EXPECT_EQ(l.items.size(), 10);
  // Interrupt pointers.
  struct Case {
    int option;
    // The first numbers are not simply zero: the pointer segments start at I0, I601 and I010, each
    // in its own format.
    const char* text;
  } cases[] = {{27, "I0"}, {28, "I601"}, {29, "I010"}, {31, "N0"}, {19, "D0"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(ValidCompSegmentOf(ed(), c.option, seg)) << c.option;
    EXPECT_EQ(FillCompNumberList(seg).text, QString::fromLatin1(c.text)) << c.option;
  }
  // The next number in this segment is I100 and not I1, so the index is turned into the hundreds
  // digit.
  ed().devices.udtCompIX[0].used = -1;
  ASSERT_TRUE(ValidCompSegmentOf(ed(), 27, seg));
  EXPECT_EQ(FillCompNumberList(seg).text, QStringLiteral("I100"));
  // A segment the model lacks changes nothing; options 21, 25, 26 choose none.
  ed().model.lngPlcType = kModelKW;
  // The type is stored and then applied, in the same order as in the fixture's constructor. The
  // segment is fetched again afterwards, because the device ranges depend on the model.
  SetPlcType(ed(), kModelKW);
  ASSERT_TRUE(ValidCompSegmentOf(ed(), 4, seg));
  // Two results must be told apart: option 4 still names a segment but gives no list on this
  // model, while the options below are refused by the lookup itself.
  EXPECT_FALSE(FillCompNumberList(seg).changed);
  EXPECT_FALSE(ValidCompSegmentOf(ed(), 21, seg));
  EXPECT_FALSE(ValidCompSegmentOf(ed(), 25, seg));
  EXPECT_FALSE(ValidCompSegmentOf(ed(), 26, seg));
}

// --- Contact ------------------------------------------------------------------

TEST_F(EntryModel, ContactOperandChecks) {
  struct Case {
    int kind;
    bool special;
    const char* text;
    bool ok;
    // The star is for T256, where the test only requires that one box appears and leaves its
    // wording open.
    const char* message;  // "" none, "*" any
  } cases[] = {
      {64, true, "S20", true, ""},
      {64, true, "X0", false, "Legal Component type is [S]"},
      {65, true, "X0", true, ""},
      {65, true, "D0", false, "Legal Component type is [X, Y, M, S, T, C]"},
      {65, true, "X", false, "It can't use a character for a Component Number!"},
      {65, false, "M9000", false, "'SM' can't be used for this parameter!"},
      {65, true, "M9000", true, ""},
      {65, true, "T256", false, "*"},
  };
  for (const Case& c : cases) {
    sink_.boxes.clear();
    ed().assembly.intCurOperandKind = static_cast<int16_t>(c.kind);
    ed().assembly.blnAllowSpecialDev = c.special;
    EXPECT_EQ(CheckContactOperand(ed(), QString::fromLatin1(c.text)), c.ok) << c.text;
    const QString m = QString::fromLatin1(c.message);
    if (m.isEmpty()) {
      EXPECT_TRUE(sink_.boxes.isEmpty()) << c.text;
    } else if (m == QLatin1String("*")) {
      EXPECT_EQ(sink_.boxes.size(), 1) << c.text;
    } else {
      EXPECT_EQ(Boxes(), QStringList{m}) << c.text;
    }
  }
}

// One commit can record two edits, the cell and the component's details. Each is recorded only if
// it changes something, and the codes tell whether the two belong together.
TEST_F(EntryModel, ContactOkWritesCellRecordAndUndo) {
  Cursor(2, 1);
  ed().assembly.intCurOperandKind = 65;
  ed().assembly.blnAllowSpecialDev = true;
  ed().view.intEntryElementCode = 'A';
  const int32_t pos0 = UndoPos();
  // The typed text is normalised on the way in, so " x1 " is stored as X1. The details are kept
  // under the device and not in the cell.
  ASSERT_TRUE(ContactEntryCommit(ed(), QStringLiteral(" x1 "), CompDetails{"Start", "RD 12", "Start button"}));
  EXPECT_EQ(Cell(2, 1).component, QStringLiteral("X1"));
  EXPECT_EQ(Cell(2, 1).code, 'A');  // the element code goes in with the device
  EXPECT_TRUE(ed().doc.blnModified);
  // A cell group and a chained component group: "@WA" on both.
  EXPECT_EQ(UndoPos(), pos0 + 2);
  // The trailing A marks records that are undone as one step. A component edit on its own, further
  // down, has plain @W.
  EXPECT_EQ(CodeAt(pos0), QStringLiteral("@WA"));
  EXPECT_EQ(CodeAt(pos0 + 1), QStringLiteral("@WA"));
  // Read copies the record of X1 into the shared strComp fields of devices, so it has to run
  // before the three comparisons.
  AccessCompRecord(ed(), QStringLiteral("Read"), QStringLiteral("X1"));
  EXPECT_EQ(ed().devices.strCompNickName, QStringLiteral("Start"));
  EXPECT_EQ(ed().devices.strCompWireInfo, QStringLiteral("RD 12"));
  EXPECT_EQ(ed().devices.strCompComment, QStringLiteral("Start button"));

  // Same text and code, same details: no undo, still written and modified.
  Cell(2, 1).code = 'A';
  // Cleared so that the later check proves this commit sets the flag itself, even though it leaves
  // no undo record.
  ed().doc.blnModified = false;
  const int32_t pos1 = UndoPos();
  ASSERT_TRUE(ContactEntryCommit(ed(), QStringLiteral("X1"), CompDetails{"Start", "RD 12", "Start button"}));
  EXPECT_EQ(UndoPos(), pos1);
  EXPECT_TRUE(ed().doc.blnModified);

  // Same text, a new comment: one component group only.
  ASSERT_TRUE(ContactEntryCommit(ed(), QStringLiteral("X1"), CompDetails{"Start", "RD 12", "Green button"}));
  EXPECT_EQ(UndoPos(), pos1 + 1);
  EXPECT_EQ(CodeAt(pos1), QStringLiteral("@W"));

  // A refused operand writes nothing.
  const int32_t pos2 = UndoPos();
  // Kind 64 accepts only S, so X0 fails the operand check. That check runs before the first write,
  // which is why cell and undo position stay as they were.
  ed().assembly.intCurOperandKind = 64;
  EXPECT_FALSE(ContactEntryCommit(ed(), QStringLiteral("X0"), CompDetails{}));
  EXPECT_EQ(Cell(2, 1).component, QStringLiteral("X1"));
  EXPECT_EQ(UndoPos(), pos2);
}

// --- Coil -----------------------------------------------------------------------

TEST_F(EntryModel, CoilOperandChecks) {
  // Kinds 0 to 3 stand for SET, RST, PLS and PLF. Their device sets differ: S5 passes with SET but
  // not with PLS or PLF, and D100 passes only because RST also takes registers.
  struct Case {
    int kind;
    const char* text;
    bool ok;
    const char* message;
  } cases[] = {
      {0, "T0", false, "Legal component type of 'SET' is [Y, M, S]"},
      {1, "D100", true, ""},
      {2, "S5", false, "Legal component type of 'PLS' is [Y, M]"},
      {3, "S5", false, "Legal component type of 'PLF' is [Y, M]"},
      {1, "X0", false, "Legal component type of 'RST' is [Y, M, S, T, C, D, V, Z]"},
      {0, "S5", true, ""},
      {2, "Y", false, "It can't use a character for a Component Number!"},
      {1, "Z3", true, ""},
  };
  ed().assembly.blnAllowSpecialDev = true;
  for (const Case& c : cases) {
    sink_.boxes.clear();
    EXPECT_EQ(CheckCoilOperand(ed(), QString::fromLatin1(c.text), c.kind), c.ok) << c.text;
    if (*c.message) {
      EXPECT_EQ(Boxes(), QStringList{QString::fromLatin1(c.message)}) << c.text;
    } else {
      EXPECT_TRUE(sink_.boxes.isEmpty()) << c.text;
    }
  }
  EXPECT_EQ(CoilKindOf(QStringLiteral(" PLF ")), 3);
  // An instruction that is none of the four gives -1, so a caller must test for it before using
  // the kind.
  EXPECT_EQ(CoilKindOf(QStringLiteral("OUT")), -1);
  // RST maps to operand kind 68, whose letter list is the one in the RST message above.
  EXPECT_EQ(CoilKindOperandKind(1), 68);
}

TEST_F(EntryModel, CoilOkChainsTheComponentEdit) {
  Cursor(10, 0);
  typLadderRow& row = ed().ladder.udtOcfCells[0];
  row.code = 'U';
  row.instruction = QStringLiteral("SET");
  row.operand = QStringLiteral("Y1");
  // A copy, not a reference: row is altered before the commits below, and the commit needs the row
  // as it was before the dialog touched it.
  const typLadderRow saved = row;
  const int32_t pos0 = UndoPos();
  // M9000 with PLS: refused by the special-device check.
  row.instruction = QStringLiteral("PLS");
  EXPECT_FALSE(CoilEntryCommit(ed(), QStringLiteral("M9000"), 2, CompDetails{}, saved));
  EXPECT_EQ(Boxes(), QStringList{"'SM' can't be used for this parameter!"});
  EXPECT_EQ(UndoPos(), pos0);
  // Y2 with SET and a nickname: the output group and a chained component group.
  row.instruction = QStringLiteral("SET");
  // The nickname differs from the empty record of Y2, so a component group follows the output
  // group, which then carries @WF instead of the plain @F.
  ASSERT_TRUE(CoilEntryCommit(ed(), QStringLiteral("y2"), 0, CompDetails{"Lamp", "", ""}, saved));
  EXPECT_EQ(row.operand, QStringLiteral("Y2"));
  EXPECT_EQ(UndoPos(), pos0 + 2);
  EXPECT_EQ(CodeAt(pos0), QStringLiteral("@WF"));
  // The record holds the old operand Y1, which is what undo has to put back.
  EXPECT_EQ(ed().edit.udtUndoRecords[pos0].strText, QStringLiteral("Y1"));
}

// --- Output ---------------------------------------------------------------------

TEST_F(EntryModel, OutputLiveChecks) {
  struct Case {
    const char* text;
    bool changed;
    bool red;
    const char* tip;
    int boxes;  // message boxes shown by the check
  } cases[] = {
      {"Y0 K5", true, true, "OUT to Y, M & S doesn't need the setting value!", 0},
      {"Y0", true, false, "", 0},
      {"T0", true, true, "OUT to T & C needs the setting value!", 0},
      {"T0 K10", true, false, "", 0},
      {"T0 X1", true, true, "T and C need K or D value!", 1},
      {"X0", true, true, "Legal Component -- [Y, M, S, T, C]", 1},
      {"C200 K100000", true, false, "", 0},
      {"C10 K100000", true, true, "Legal range K of T & C is [1..32767].", 1},
      {"C250 K", true, true, "Legal range K of C200~C255 is [-2147483648..2147483647] .", 0},
      {"C5 D20", true, false, "", 0},
      {"M905", false, false, "", 0},
      {"", false, false, "", 0},
  };
  for (const Case& c : cases) {
    sink_.boxes.clear();
    const OutputCheck r = CheckOutputText(ed(), QString::fromLatin1(c.text));
    EXPECT_EQ(r.changed, c.changed) << c.text;
    EXPECT_EQ(r.red, c.red) << c.text;
    EXPECT_EQ(r.message, QString::fromLatin1(c.tip)) << c.text;
    EXPECT_EQ(sink_.boxes.size(), c.boxes) << c.text;
  }
  // A special register as set value is accepted, but the result asks the caller to leave the
  // present tooltip alone instead of replacing it.
  const OutputCheck d = CheckOutputText(ed(), QStringLiteral("T5 D900"));
  EXPECT_TRUE(d.changed);
  EXPECT_FALSE(d.red);
  EXPECT_TRUE(d.keepTooltip);
}

TEST_F(EntryModel, OutputOkWritesDeviceAndSetValue) {
  Cursor(10, 2);
  typLadderRow& row = ed().ladder.udtOcfCells[2];
  row.code = 'O';
  // In an output row the device is in operand and the set value in instruction. In a coil row, as
  // in the test above, instruction holds the mnemonic.
  row.operand = QStringLiteral("T0");
  row.instruction = QStringLiteral("K10");
  const int32_t pos0 = UndoPos();
  // The last argument is the text before editing. It differs from the new text, so one record is
  // written, with the old set value K10 as its second text.
  ASSERT_TRUE(OutputEntryCommit(ed(), QStringLiteral("T0 K20"), CompDetails{}, QStringLiteral("T0 K10")));
  EXPECT_EQ(row.operand, QStringLiteral("T0"));
  EXPECT_EQ(row.instruction, QStringLiteral("K20"));
  EXPECT_EQ(UndoPos(), pos0 + 1);
  EXPECT_EQ(CodeAt(pos0), QStringLiteral("@F"));
  EXPECT_EQ(ed().edit.udtUndoRecords[pos0].strText2, QStringLiteral("K10"));
  // Unchanged text: nothing recorded, still written.
  ASSERT_TRUE(OutputEntryCommit(ed(), QStringLiteral("T0 K20"), CompDetails{}, QStringLiteral("T0 K20")));
  EXPECT_EQ(UndoPos(), pos0 + 1);
  // A bit device has no second text.
  ASSERT_TRUE(OutputEntryCommit(ed(), QStringLiteral("Y7"), CompDetails{}, QStringLiteral("T0 K20")));
  EXPECT_EQ(row.operand, QStringLiteral("Y7"));
  EXPECT_TRUE(row.instruction.isEmpty());
  // A read-only special relay ends OK with its message.
  sink_.boxes.clear();
  EXPECT_FALSE(OutputEntryCommit(ed(), QStringLiteral("M9000"), CompDetails{}, QString()));
  ASSERT_EQ(sink_.boxes.size(), 1);
  EXPECT_EQ(sink_.boxes[0].text, QStringLiteral("M9000 is Read Only!"));
  EXPECT_EQ(row.operand, QStringLiteral("Y7"));
}

// --- Compare contact -------------------------------------------------------------

TEST_F(EntryModel, CompareLineSplitting) {
  QString op, a, b;
  EXPECT_TRUE(SplitCompareLine(QStringLiteral("  d>=   d0  k100000 "), op, a, b));
  EXPECT_EQ(op, QStringLiteral("D>="));
  EXPECT_EQ(a, QStringLiteral("D0"));
  EXPECT_EQ(b, QStringLiteral("K100000"));
  EXPECT_FALSE(SplitCompareLine(QStringLiteral("= D0"), op, a, b));
  EXPECT_FALSE(SplitCompareLine(QStringLiteral("= D0 K1 K2"), op, a, b));
  EXPECT_FALSE(SplitCompareLine(QString(), op, a, b));
  EXPECT_TRUE(IsCompareOperator(QStringLiteral("D<>")));
  EXPECT_FALSE(IsCompareOperator(QStringLiteral("=>")));
}

TEST_F(EntryModel, NewCompareContactsAreWritten) {
  DrawLadder(ed(), "~ (Y0)\n~ (Y1)");
  Cursor(0, 0);
  const int32_t pos0 = UndoPos();
  // The last argument is true for a contact being inserted and false when an existing one is
  // edited, as in the last test.
  ASSERT_TRUE(CompareContactCommit(ed(), QStringLiteral("="), QStringLiteral("D0"), QStringLiteral("K5"), true));
  // The 16-bit form takes three cells, operator and two operands, with the codes 134, 183 and 184.
  // The cell after it must remain a plain line, code H.
  EXPECT_EQ(Cell(0, 0).code, 134);
  EXPECT_EQ(Cell(0, 0).component, QStringLiteral("="));
  EXPECT_EQ(Cell(1, 0).code, 183);
  EXPECT_EQ(Cell(1, 0).component, QStringLiteral("D0"));
  EXPECT_EQ(Cell(2, 0).code, 184);
  EXPECT_EQ(Cell(2, 0).component, QStringLiteral("K5"));
  EXPECT_EQ(Cell(3, 0).code, 'H');
  EXPECT_GT(UndoPos(), pos0);  // one overwrite group
  EXPECT_EQ(CodeAt(pos0), QStringLiteral("@O"));

  Cursor(1, 1);
  ASSERT_TRUE(CompareContactCommit(ed(), QStringLiteral("D>="), QStringLiteral("D0"), QStringLiteral("K100000"),
                                   true));
  // The 32-bit form takes five cells, since each operand is followed by a cell holding one blank.
  // The code follows the position and not the role: 184 is the second operand in the short form
  // but the filler after the first operand here.
  const int codes[] = {134, 183, 184, 185, 186};
  const char* texts[] = {"D>=", "D0", " ", "K100000", " "};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Cell(1 + i, 1).code, codes[i]) << i;
    EXPECT_EQ(Cell(1 + i, 1).component, QString::fromLatin1(texts[i])) << i;
  }
  // The contact covers columns 1 to 5, so the neighbours at 0 and 6 show that nothing was written
  // outside it.
  EXPECT_EQ(Cell(0, 1).code, 'H');
  EXPECT_EQ(Cell(6, 1).code, 'H');
}

TEST_F(EntryModel, CompareContactRefusals) {
  DrawLadder(ed(), "~ (Y0)");
  struct Case {
    int col;
    const char* op;
    const char* a;
    const char* b;
    const char* message;
  } cases[] = {
      {0, "=>", "D0", "K5", "ERROR Applied instruction MNEMONIC!!"},
      {0, "=", "", "K5", "Please input two parameters for comparison!"},
      {6, "D=", "D0", "K5", "Space is not enough!"},
      {0, ">", "C200", "K5", "32-bit Counter needs 32-bit Instruction!"},
  };
  const int32_t pos0 = UndoPos();
  for (const Case& c : cases) {
    sink_.boxes.clear();
    Cursor(c.col, 0);
    EXPECT_FALSE(CompareContactCommit(ed(), QString::fromLatin1(c.op), QString::fromLatin1(c.a),
                                      QString::fromLatin1(c.b), true))
        << c.op;
    EXPECT_EQ(Boxes(), QStringList{QString::fromLatin1(c.message)}) << c.op;
  }
  sink_.boxes.clear();
  Cursor(0, 0);
  // An empty operator is refused without a message, unlike the unknown operator in the table.
  EXPECT_FALSE(CompareContactCommit(ed(), QString(), QStringLiteral("D0"), QStringLiteral("K5"), true));
  EXPECT_TRUE(sink_.boxes.isEmpty());
  // After all the refusals the row is still plain line throughout and no undo record exists, so
  // the checks come before the first write.
  for (int c = 0; c < 10; ++c) EXPECT_EQ(Cell(c, 0).code, 'H') << c;
  EXPECT_EQ(UndoPos(), pos0);
  // The 32-bit form accepts the 32-bit counter.
  Cursor(0, 0);
  EXPECT_TRUE(CompareContactCommit(ed(), QStringLiteral("D>"), QStringLiteral("C200"), QStringLiteral("K5"), true));
}

TEST_F(EntryModel, CompareContactNarrowsAndWidens) {
  // The drawn contact starts at column 1 and takes five cells, columns 1 to 5.
  DrawLadder(ed(), "X0 {D= D0 D2} - - - (Y0)");
  Cursor(1, 0);
  const int32_t pos0 = UndoPos();
  ASSERT_TRUE(CompareContactCommit(ed(), QStringLiteral("="), QStringLiteral("D0"), QStringLiteral("D2"), false));
  EXPECT_EQ(CodeAt(pos0), QStringLiteral("@O"));
  // The marked range spans the old five cells although the new form needs only three. Undo then
  // also covers columns 4 and 5, which are turned back into plain line with their texts cleared.
  EXPECT_EQ(ed().ladder.intMarkColFrom, 1);
  EXPECT_EQ(ed().ladder.intMarkColTo, 5);
  EXPECT_EQ(Cell(1, 0).code, 134);
  EXPECT_EQ(Cell(3, 0).component, QStringLiteral("D2"));
  EXPECT_EQ(Cell(4, 0).code, 'H');
  EXPECT_TRUE(Cell(4, 0).component.isEmpty());
  EXPECT_EQ(Cell(5, 0).code, 'H');
  // Back to 32-bit over plain lines: in place.
  ASSERT_TRUE(CompareContactCommit(ed(), QStringLiteral("D="), QStringLiteral("D0"), QStringLiteral("D2"), false));
  EXPECT_EQ(Cell(5, 0).code, 186);
  EXPECT_EQ(Cell(6, 0).code, 'H');
}

}  // namespace
