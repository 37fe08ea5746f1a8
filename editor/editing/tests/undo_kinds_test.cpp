// The undo round trip of every action kind: snapshot, edit, Undo gives the
// snapshot back, Redo gives the edited state, and once more. The edits run
// through the editing procedures that record them where those exist, else
// through the recorder and the grid change it describes.
#include <functional>

#include "editor/instructions/tables.h"
#include "editor/core/devicedb.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/editing/blockshift.h"
#include "editor/editing/copybuffer.h"
#include "editor/editing/editstate.h"
#include "editor/editing/entry.h"
#include "editor/editing/insertmode.h"
#include "editor/editing/marks.h"
#include "editor/editing/rowcopy.h"
#include "editor/editing/rowops.h"
#include "editor/editing/tests/undofixture.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/translate/networktable.h"
#include "editor/translate/translate.h"
#include "editor/translate/translatestate.h"

namespace {

// One row of the table the parameterised tests run on. An edit must leave exactly one undoable
// step behind, since the tests call Undo once and expect the state from before it.
struct KindCase {
  // Becomes the suffix of the generated test name, so it must be unique within the table.
  const char* name;
  // Compared with what GroupLetter reads from the ring after the edit. Case matters: "D" and "d",
  // or "M" and "m", are different actions.
  QString letter;  // the action letter of the group written
  // Gets the fixture as its base type, because the table's struct is declared before
  // UndoKindsTest. Edits that need the marking or cursor helpers cast it down.
  std::function<void(UndoTest&, Editor&)> edit;
  // Run before the snapshot (optional).
  std::function<void(UndoTest&, Editor&)> prepare = nullptr;
};

// Runs both TEST_P bodies once per row of kCases. The table's lambdas are not members, so a
// fixture helper that a new row needs has to be on this public list.
class UndoKindsTest : public UndoTest, public ::testing::WithParamInterface<KindCase> {
 public:
  // Access for the edit functions of the table.
  using UndoTest::BlockMark;
  using UndoTest::cell;
  using UndoTest::CursorAt;
  using UndoTest::LineMark;
  using UndoTest::out;
  using UndoTest::ScrollTo;
};

// Gives a device a nickname and comment. The texts travel through the shared strComp fields of
// ed.devices, so the Read must come first and the Fill last, both for the same device. Nothing is
// recorded for undo here; a caller that wants the change undoable calls a recorder beforehand.
void Comment(Editor& ed, const QString& device, const QString& nick, const QString& comment) {
  AccessCompRecord(ed, QStringLiteral("Read"), device);
  ed.devices.strCompNickName = nick;
  ed.devices.strCompComment = comment;
  ed.devices.blnCompAssigned = true;
  AccessCompRecord(ed, QStringLiteral("Fill"), device);
}

// Reads the action letter from the record just before the current ring position, so it describes
// the newest group only while nothing has been undone. The letter is the second character of the
// code: "@D" gives "D" and "@rv" gives "r".
QString GroupLetter(Editor& ed) {
  const typUndoRecord& last = ed.edit.udtUndoRecords[static_cast<size_t>(PrevUndoSlot(ed))];
  const QString code = last.strCode;
  return code.startsWith(QLatin1String("@m")) ? QStringLiteral("m") : code.mid(1, 1);
}

// Where a row changes the grid or devices by hand, the recorder call comes first: it has to see
// the old contents, or Undo would bring back the edited ones.
const KindCase kCases[] = {
    {"A_contact", "A",
     [](UndoTest&, Editor& ed) {
       ed.view.intCursorCol = 1;
       RecordCellUndo(ed, 1, 4);
       ed.ladder.udtContactCells[1][4] = typLadderCell{};
       CloseUndoGroup(ed);
     }},
    {"B_backspace", "B", [](UndoTest&, Editor& ed) { DeleteCellPullLeft(ed, 2, 0, true); }},
    {"C_net_comment", "C",
     [](UndoTest&, Editor& ed) {
       RecordNetCommentUndo(ed, 3);
       ed.ladder.udtOcfCells[3].operand = QStringLiteral("#Changed");
       // The contact cells of the comment row change along with its text, so the round trip covers
       // the whole row and not just the output cell.
       for (int c = 0; c < kLadderColumns; ++c) ed.ladder.udtContactCells[c][3] = ed.edit.udtLineCell;
     }},
    {"D_delete_rows", "D", [](UndoTest&, Editor& ed) { DeleteRows(ed, 5, 5, true); }},
    {"d_block_clear", "d",
     [](UndoTest& t, Editor& ed) {
       // The downcast holds because both tests that run this table pass *this of an UndoKindsTest.
       // BlockMark takes column, row, column, row: here columns 1 to 4 of rows 4 to 6.
       static_cast<UndoKindsTest&>(t).BlockMark(1, 4, 4, 6);
       static_cast<UndoKindsTest&>(t).CursorAt(1, 4);
       DeleteMarkArea(ed, true);
     }},
    {"F_output", "F",
     [](UndoTest& t, Editor& ed) {
       // Column 10 stands for the output cell, one past the contact columns 0 to 9.
       static_cast<UndoKindsTest&>(t).CursorAt(10, 2);
       DeleteOcfWithUndo(ed);
     }},
    {"H_line_fill", "H",
     [](UndoTest& t, Editor& ed) {
       static_cast<UndoKindsTest&>(t).ScrollTo(30);
       // The row is a ladder row, not a screen row: with the pane scrolled to 30, row 45 is the
       // 16th row shown.
       static_cast<UndoKindsTest&>(t).CursorAt(2, 45);
       FillRowWithLines(ed, true);
     },
     [](UndoTest&, Editor& ed) {
       // Empties the row so that the fill has cells to change. An edit that changes nothing would
       // fail the check that the two snapshots differ.
       for (int c = 1; c < kLadderColumns; ++c) ed.ladder.udtContactCells[c][45] = typLadderCell{};
     }},
    {"I_insert_rows", "I", [](UndoTest&, Editor& ed) { InsertRows(ed, 0, 7, 3, true); }},
    {"L_shift_left", "L",
     [](UndoTest& t, Editor& ed) {
       static_cast<UndoKindsTest&>(t).BlockMark(3, 0, 5, 2);
       static_cast<UndoKindsTest&>(t).CursorAt(3, 0);
       ShiftMarkLeft(ed, true);
     }},
    {"M_move_rows_up", "M",
     [](UndoTest& t, Editor& ed) {
       // Target above the marked rows; the next case has its target below them, so the two cover
       // both directions of the move.
       static_cast<UndoKindsTest&>(t).LineMark(10, 12);
       static_cast<UndoKindsTest&>(t).CursorAt(0, 3);
       MoveMarkedLines(ed, true);
     }},
    {"M_move_rows_down", "M",
     [](UndoTest& t, Editor& ed) {
       static_cast<UndoKindsTest&>(t).LineMark(3, 5);
       static_cast<UndoKindsTest&>(t).CursorAt(0, 10);
       MoveMarkedLines(ed, true);
     }},
    {"m_drag_drop", "m",
     [](UndoTest& t, Editor& ed) {
       static_cast<UndoKindsTest&>(t).BlockMark(1, 0, 2, 1);
       static_cast<UndoKindsTest&>(t).CursorAt(5, 20);
       ed.view.blnEditModes[0] = false;
       ASSERT_TRUE(DropMarkAtCursor(ed));
     }},
    {"N_comment_import", "N",
     [](UndoTest&, Editor& ed) {
       // The first argument is the phase: 1 opens the group, 2 saves one device and 9 closes the
       // group. Phase 2 for a device must come before its texts are changed.
       RecordCommentImportUndo(ed, 1, QString());
       RecordCommentImportUndo(ed, 2, QStringLiteral("X0"));
       Comment(ed, QStringLiteral("X0"), QStringLiteral("START"), QStringLiteral("start button"));
       RecordCommentImportUndo(ed, 2, QStringLiteral("M5"));
       Comment(ed, QStringLiteral("M5"), QStringLiteral("RUN"), QString());
       RecordCommentImportUndo(ed, 9, QString());
     }},
    {"n_jump_tag_compound", "n",
     [](UndoTest& t, Editor& ed) {
       static_cast<UndoKindsTest&>(t).CursorAt(0, 20);
       // Phases 1 and 9 bracket an area overwrite and a row insert, which would otherwise be two
       // steps. One Undo has to take back both.
       MarkJumpTagGroup(ed, 1);
       // Columns 0 to 10 of rows 20 and 21, outputs included. The cells cleared below all lie
       // inside this area, so Undo can restore them.
       ASSERT_TRUE(RecordAreaUndo(ed, QStringLiteral("O"), 0, 20, 10, 21));
       for (int c = 0; c < kLadderColumns; ++c) ed.ladder.udtContactCells[c][21] = typLadderCell{};
       ed.ladder.udtOcfCells[20] = typLadderRow{};
       InsertRows(ed, 0, 22, 2, true);
       MarkJumpTagGroup(ed, 9);
     }},
    {"O_overwrite", "O",
     [](UndoTest& t, Editor& ed) {
       static_cast<UndoKindsTest&>(t).BlockMark(0, 0, 2, 1);
       static_cast<UndoKindsTest&>(t).CursorAt(0, 30);
       OverwriteBlockAtCursor(ed);
     }},
    {"P_replace_all", "P",
     [](UndoTest&, Editor& ed) {
       // Phases as in the comment import, except that 3 closes the group. Phase 2 takes the column
       // and row of one cell, with column 10 for the output.
       RecordReplaceAllUndo(ed, 1, 0, 0);
       for (int r : {0, 4, 8}) {
         RecordReplaceAllUndo(ed, 2, 0, static_cast<int16_t>(r));
         ed.ladder.udtContactCells[0][r].component = QStringLiteral("X70");
       }
       RecordReplaceAllUndo(ed, 2, 10, 0);
       ed.ladder.udtOcfCells[0].operand = QStringLiteral("Y70");
       RecordReplaceAllUndo(ed, 2, 0, -1);  // nothing
       RecordReplaceAllUndo(ed, 3, 0, 0);
     }},
    {"R_shift_right", "R",
     [](UndoTest& t, Editor& ed) {
       static_cast<UndoKindsTest&>(t).BlockMark(2, 4, 4, 5);
       static_cast<UndoKindsTest&>(t).CursorAt(2, 4);
       ShiftMarkRight(ed, true);
     }},
    {"r_insert_space_within_row", "r",
     [](UndoTest& t, Editor& ed) {
       static_cast<UndoKindsTest&>(t).CursorAt(1, 8);
       ASSERT_TRUE(InsertSpaceWithinRow(ed, 1, 8));
     }},
    {"r_insert_component_space", "r",
     [](UndoTest& t, Editor& ed) {
       static_cast<UndoKindsTest&>(t).CursorAt(1, 4);
       ASSERT_TRUE(InsertComponentSpace(ed, 1, 4));
     }},
    {"S_replace", "S",
     [](UndoTest& t, Editor& ed) {
       static_cast<UndoKindsTest&>(t).CursorAt(0, 8);
       RecordReplaceUndo(ed);
       ed.ladder.udtContactCells[0][8].component = QStringLiteral("X77");
     }},
    {"U_usage_status", "U",
     [](UndoTest&, Editor& ed) {
       RecordUsageStatusUndo(ed, 1, QString(), 0, 0);
       // The last argument is the flag's old value, which is what Undo puts back, so it has to be
       // read before the flag is set.
       RecordUsageStatusUndo(ed, 2, QStringLiteral("X"), 3, ed.devices.blnAssignX[3]);
       ed.devices.blnAssignX[3] = true;
       RecordUsageStatusUndo(ed, 2, QStringLiteral("DS32"), 5, ed.devices.blnAssignDS32[5]);
       ed.devices.blnAssignDS32[5] = true;
       RecordUsageStatusUndo(ed, 3, QString(), 0, 0);
     }},
    {"V_branch", "V",
     [](UndoTest&, Editor& ed) {
       // One call covers both ends of the vertical link: the lower end in row 15 is changed as
       // well, though just row 14 is named.
       RecordBranchUndo(ed, 5, 14);
       ed.ladder.udtContactCells[5][14].downLink = 2;
       ed.ladder.udtContactCells[5][15].upLink = 1;
     }},
    {"V_output_branch", "V",
     [](UndoTest&, Editor& ed) {
       RecordBranchUndo(ed, 10, 16);
       ed.ladder.udtOcfCells[16].downLink = 2;
       ed.ladder.udtOcfCells[17].upLink = 1;
     }},
    {"W_component_chained", "W",
     [](UndoTest& t, Editor& ed) {
       static_cast<UndoKindsTest&>(t).CursorAt(0, 0);
       // Two recorder calls that make one step: the cell group is closed first, then the component
       // edit is recorded with true, which ties it to that group. The next case passes false and
       // stands alone.
       RecordCellUndo(ed, 0, 0);
       ed.ladder.udtContactCells[0][0].component = QStringLiteral("X1");
       CloseUndoGroup(ed);
       RecordComponentEditUndo(ed, QStringLiteral("X1"), true);
       Comment(ed, QStringLiteral("X1"), QStringLiteral("STOP"), QStringLiteral("stop button"));
     },
     // A device in use: its record is assigned.
     [](UndoTest&, Editor& ed) { Comment(ed, QStringLiteral("X1"), QString(), QString()); }},
    {"W_component_alone", "W",
     [](UndoTest& t, Editor& ed) {
       static_cast<UndoKindsTest&>(t).CursorAt(0, 4);
       RecordComponentEditUndo(ed, QStringLiteral("M5"), false);
       Comment(ed, QStringLiteral("M5"), QStringLiteral("MOTOR"), QStringLiteral("motor on"));
     },
     [](UndoTest&, Editor& ed) { Comment(ed, QStringLiteral("M5"), QStringLiteral("M"), QString()); }},
    {"Z_copy_rows", "Z",
     [](UndoTest& t, Editor& ed) {
       static_cast<UndoKindsTest&>(t).LineMark(0, 2);
       static_cast<UndoKindsTest&>(t).CursorAt(0, 20);
       CopyMarkedLines(ed, true);
     }},
    {"Z_copy_rows_above_the_mark", "Z",
     [](UndoTest& t, Editor& ed) {
       // The copies go in above the marked rows and push them down by four, so the source rows
       // move during the edit.
       static_cast<UndoKindsTest&>(t).LineMark(20, 23);
       static_cast<UndoKindsTest&>(t).CursorAt(0, 5);
       CopyMarkedLines(ed, true);
     }},
    {"Z_import_rows", "Z",
     [](UndoTest& t, Editor& ed) {
       static_cast<UndoKindsTest&>(t).CursorAt(0, 13);
       // Takes its rows from the row buffer, which both tests fill with ExportMarkedLines before
       // the edit runs.
       ImportRows(ed);
     }},
};

TEST_P(UndoKindsTest, UndoAndRedoRestoreExactly) {
  const KindCase& k = GetParam();
  DrawSample();
  Comment(ed(), QStringLiteral("X0"), QStringLiteral("IN0"), QStringLiteral("first input"));
  // Puts the flag into a known state, so that the usage case really changes it.
  ed().devices.blnAssignDS32[5] = false;
  // A row buffer for the import: rows 24..26 with a comment row.
  LineMark(24, 27);
  ExportMarkedLines(ed());
  ClearMark(ed());
  // An older action that must survive the round trip.
  RecordCellUndo(ed(), 9, 47);
  // Gives the cell a code other than its drawn 'H', so the last line of the test can tell whether
  // this older step was undone as well.
  cell(9, 47).code = 'A';
  CloseUndoGroup(ed());
  if (k.prepare) k.prepare(*this, ed());
  const int32_t pos = edit().lngUndoPos;
  const EditorSnapshot before = Snap();

  k.edit(*this, ed());
  // A message box here would mean the edit asked something or failed, and the snapshots would then
  // compare the wrong thing.
  ASSERT_TRUE(Boxes().isEmpty()) << Boxes().join(u'|').toStdString();
  ASSERT_EQ(GroupLetter(ed()), k.letter);
  // The slot at the ring position must be marked free with -1. It ends the group, and Redo finds
  // nothing there.
  EXPECT_EQ(rec(edit().lngUndoPos).intGroup, -1);
  const EditorSnapshot after = Snap();
  ASSERT_FALSE(after == before);

  // The second round shows that Undo and Redo leave the records themselves usable, which a single
  // pass would not reveal.
  for (int round = 0; round < 2; ++round) {
    Undo(ed());
    EXPECT_SNAP(Snap(), before) << "undo, round " << round;
    EXPECT_EQ(edit().lngUndoPos, pos) << "undo, round " << round;
    Redo(ed());
    EXPECT_SNAP(Snap(), after) << "redo, round " << round;
  }
  // Undo and Redo report problems as traces, such as a code letter that Redo does not know.
  EXPECT_TRUE(fwd_->traces.isEmpty()) << fwd_->traces.join(u'\n').toStdString();
  // The older action is still there.
  Undo(ed());
  // The loop ended on a Redo, so the first Undo takes back the edit under test and this one the
  // older cell edit.
  Undo(ed());
  EXPECT_EQ(cell(9, 47).code, 'H');
}

// The same round trip on a translated ladder: the network table (the
// partial translation's state) comes back too.
TEST_P(UndoKindsTest, TheNetworkTableFollowsUndoAndRedo) {
  const KindCase& k = GetParam();
  FillSpecialRelayWritable(ed());
  FillSpecialRegisterWritable(ed());
  // The PLC type is set before the sample is parsed, so the translation runs for that type.
  ed().model.lngPlcType = kModelKY1;
  SetPlcType(ed(), kModelKY1);
  DrawSample(true);
  LineMark(24, 27);
  ExportMarkedLines(ed());
  ClearMark(ed());
  ParseLadder(ed());
  ASSERT_NE(ed().prog.intProgSteps, 0) << "the sample translates: " << Boxes().join(u'|').toStdString();
  // Boxes raised by the translation are dropped here; the step count has already shown that it
  // succeeded.
  boxes_.boxes.clear();
  ResetUndo(ed());
  if (k.prepare) k.prepare(*this, ed());
  // Returns a copy of the first kRows entries. A reference would follow the later edits and make
  // the comparisons pass for nothing.
  auto table = [&] {
    const auto& t = ed().translate.net.udtNetworkTable;
    return std::vector<typNetworkEntry>(t.begin(), t.begin() + kRows);
  };
  const std::vector<typNetworkEntry> before = table();
  k.edit(*this, ed());
  const std::vector<typNetworkEntry> after = table();
  Undo(ed());
  EXPECT_TRUE(table() == before) << "undo";
  Redo(ed());
  EXPECT_TRUE(table() == after) << "redo";
  EXPECT_TRUE(fwd_->traces.isEmpty()) << fwd_->traces.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(AllKinds, UndoKindsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// ---- Details of single kinds ----------------------------------------------------

TEST_F(UndoTest, UndoingAFiveRowDeleteRestores55Records) {
  DrawSample();
  const EditorSnapshot before = Snap();
  ASSERT_TRUE(DeleteRows(ed(), 5, 5, true));
  const int32_t last = PrevUndoSlot(ed());
  EXPECT_EQ(rec(last).strCode, QStringLiteral("@D"));
  EXPECT_EQ(rec(last).strCount, QStringLiteral("5"));
  // Five rows of 11 cells (10 contacts and an output) make 55 records, and the two "@D" records
  // around them make 57. The group therefore starts 57 slots back.
  EXPECT_EQ(rec(UndoSlotAt(ed(), -57)).strCode, QStringLiteral("@D"));
  int inner = 0;
  // Covers offsets -56 to -2, the records between the two "@D" ones. An empty code marks a record
  // as an inner one.
  for (int i = 1; i <= 55; ++i) inner += rec(UndoSlotAt(ed(), -57 + i)).strCode.isEmpty() ? 1 : 0;
  EXPECT_EQ(inner, 55);
  Undo(ed());
  EXPECT_SNAP(Snap(), before);
  Redo(ed());
  // The mark extents keep the deleted range.
  EXPECT_EQ(ed().ladder.intMarkRowFrom, 5);
  EXPECT_EQ(ed().ladder.intMarkRowTo, 9);
}

TEST_F(UndoTest, RedoOfARowDeleteLeavesNoStaleRowsAtTheEnd) {
  DrawSample();
  ASSERT_TRUE(DeleteRows(ed(), 5, 5, true));
  // Looks ten rows past kRows, because rows left over behind the shortened ladder would not show
  // in a snapshot that stops at its end.
  const EditorSnapshot deleted = TakeSnapshot(ed(), kRows + 10);
  Undo(ed());
  Redo(ed());
  EXPECT_SNAP(TakeSnapshot(ed(), kRows + 10), deleted);
  for (int r = ed().ladder.intLadderLength; r < kRows + 10; ++r) {
    for (int c = 0; c < kLadderColumns; ++c) EXPECT_EQ(cell(c, r).code, 0) << c << "," << r;
    EXPECT_EQ(out(r).code, 0) << r;
  }
}

TEST_F(UndoTest, A3x2OverwriteHas6InnerRecords) {
  DrawSample();
  BlockMark(0, 0, 2, 1);
  CursorAt(4, 30);
  cell(4, 30).code = 'A';
  cell(4, 30).component = QStringLiteral("X5");
  // Lies in the second row of the target area, columns 4 to 6 of rows 30 and 31, so the overwrite
  // covers it and Undo must restore the link.
  cell(4, 31).upLink = 1;
  const EditorSnapshot before = Snap();
  OverwriteBlockAtCursor(ed());
  const int32_t last = PrevUndoSlot(ed());
  EXPECT_EQ(rec(last).strCode, QStringLiteral("@O"));
  EXPECT_EQ(rec(last).strCount, QStringLiteral("6"));
  // Six cells and two boundary records make 8, so the first record is 8 slots back. Both boundary
  // records carry the code and the count.
  EXPECT_EQ(rec(UndoSlotAt(ed(), -8)).strCode, QStringLiteral("@O"));
  EXPECT_EQ(rec(UndoSlotAt(ed(), -8)).strCount, QStringLiteral("6"));
  Undo(ed());
  EXPECT_SNAP(Snap(), before);
  EXPECT_EQ(cell(4, 31).upLink, 1);
}

TEST_F(UndoTest, BlockOverwriteOfACommentRowSaves11RecordsAndClearSavesOne) {
  DrawSample();
  // Row 3 is a comment row; a mark of columns 8..10 over rows 2..3.
  BlockMark(8, 2, 10, 3);
  CursorAt(8, 2);
  ASSERT_TRUE(RecordBlockOverwriteUndo(ed(), QStringLiteral("O")));
  // Three cells of row 2 plus all 11 of the comment row, although the mark starts at column 8.
  EXPECT_EQ(rec(PrevUndoSlot(ed())).strCount, QStringLiteral("14"));
  CursorAt(8, 2);
  ASSERT_TRUE(RecordBlockClearUndo(ed(), true));
  // Three cells of row 2 plus the output cell of the comment row, since a clear does not save that
  // row's contacts.
  EXPECT_EQ(rec(PrevUndoSlot(ed())).strCount, QStringLiteral("4"));
}

TEST_F(UndoTest, CopyRowsUndoMovesTheMarkBack) {
  DrawSample();
  LineMark(20, 22);
  CursorAt(0, 5);
  CopyMarkedLines(ed(), true);
  // Three rows went in above the mark, so it moves from 20 to 23 and still covers the same lines.
  EXPECT_EQ(ed().ladder.intMarkRowFrom, 23);
  Undo(ed());
  EXPECT_EQ(ed().ladder.intMarkRowFrom, 20);
  EXPECT_EQ(ed().ladder.intMarkRowTo, 22);
}

TEST_F(UndoTest, RedoOfACopiedCommentRowFillsItsCellsWithLines) {
  DrawSample();
  for (int c = 0; c < kLadderColumns; ++c) cell(c, 3) = ed().edit.udtLineCell;
  LineMark(3, 3);
  CursorAt(0, 30);
  CopyMarkedLines(ed(), true);
  Undo(ed());
  // The source row is blanked between Undo and Redo, so the lines expected in row 30 cannot come
  // from row 3 as it now stands.
  for (int c = 0; c < kLadderColumns; ++c) cell(c, 3) = typLadderCell{};
  Redo(ed());
  EXPECT_EQ(out(30).instruction, QStringLiteral("CMT"));
  for (int c = 0; c < kLadderColumns; ++c) EXPECT_EQ(cell(c, 30).code, 'H') << c;
}

TEST_F(UndoTest, MovingRows10To12ToRow3) {
  DrawSample();
  const EditorSnapshot before = Snap();
  LineMark(10, 12);
  CursorAt(0, 3);
  MoveMarkedLines(ed(), true);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Snapshot(ed(), 60).outs[3 + i].operand, before.grid.outs[10 + i].operand) << i;
  }
  // The seven rows 3 to 9 make way for the three moved ones and end up in rows 6 to 12. Nothing is
  // added or lost, so the ladder length stays the same.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(out(6 + i).operand, before.grid.outs[3 + i].operand) << i;
  EXPECT_EQ(ed().ladder.intLadderLength, before.grid.length);
  Undo(ed());
  EXPECT_SNAP(Snap(), before);
}

TEST_F(UndoTest, RedoOfInsertComponentSpaceRepeatsTheSameShift) {
  // A branch block starting in column 0 (no room within the row, a link
  // right of the cursor): the options of the shift matter there.
  ed().ladder.intLadderLength = 40;
  for (int r = 0; r < 2; ++r) {
    cell(0, r).code = 'A';
    cell(0, r).component = QStringLiteral("X%1").arg(r * 2);
    cell(1, r).code = 'A';
    cell(1, r).component = QStringLiteral("X%1").arg(r * 2 + 1);
    for (int c = 2; c < kLadderColumns; ++c) cell(c, r).code = 'H';
  }
  // Joins the two rows to the right of column 1. The link has two ends, one in each row, and both
  // must be set.
  cell(1, 0).downLink = 2;
  cell(1, 1).upLink = 1;
  out(0).code = 'O';
  out(0).operand = QStringLiteral("Y0");
  const EditorSnapshot before = Snap();
  CursorAt(0, 0);
  ASSERT_TRUE(InsertComponentSpace(ed(), 0, 0));
  const EditorSnapshot after = Snap();
  ASSERT_FALSE(after == before);
  // The code has a further letter after the "r", so code that looks for this action must not
  // compare with "@r" alone.
  EXPECT_EQ(rec(PrevUndoSlot(ed())).strCode, QStringLiteral("@rv"));
  Undo(ed());
  EXPECT_SNAP(Snap(), before);
  Redo(ed());
  EXPECT_SNAP(Snap(), after);
}

TEST_F(UndoTest, ACommentImportNestedInAReplaceAll) {
  DrawSample();
  Comment(ed(), QStringLiteral("Y7"), QStringLiteral("LAMP"), QString());
  const EditorSnapshot before = Snap();
  RecordReplaceAllUndo(ed(), 1, 0, 0);
  for (int r : {0, 4, 8}) {
    RecordReplaceAllUndo(ed(), 2, 0, static_cast<int16_t>(r));
    cell(0, r).component = QStringLiteral("X17");
  }
  // This import opens while the replace-all group is still open. Its boundary records get "#N"
  // instead of "@N", so it stays part of the outer step.
  RecordCommentImportUndo(ed(), 1, QString());
  for (const char* d : {"X0", "X1", "Y7"}) {
    RecordCommentImportUndo(ed(), 2, QString::fromLatin1(d));
    Comment(ed(), QString::fromLatin1(d), QStringLiteral("N_") + QString::fromLatin1(d), QString());
  }
  RecordCommentImportUndo(ed(), 9, QString());
  RecordReplaceAllUndo(ed(), 3, 0, 0);
  const EditorSnapshot after = Snap();
  // "@P", 2 cells, "#N", 1, "#N", "@P".
  EXPECT_EQ(rec(PrevUndoSlot(ed())).strCode, QStringLiteral("@P"));
  EXPECT_EQ(rec(UndoSlotAt(ed(), -2)).strCode, QStringLiteral("#N"));
  EXPECT_EQ(rec(UndoSlotAt(ed(), -4)).strCode, QStringLiteral("#N"));
  EXPECT_EQ(rec(UndoSlotAt(ed(), -7)).strCode, QStringLiteral("@P"));
  EXPECT_EQ(UndoButtonTip(ed(), false), QStringLiteral("Undo Replace All"));
  Undo(ed());
  EXPECT_SNAP(Snap(), before);
  Redo(ed());
  EXPECT_SNAP(Snap(), after);
  // A nested import must not open the comment window when it is undone or redone.
  EXPECT_EQ(fwd_->commentWindows, 0);
}

TEST_F(UndoTest, UsageStatusUndoOpensTheResourceWindowOnItsClass) {
  RecordUsageStatusUndo(ed(), 1, QString(), 0, 0);
  for (int i = 0; i < 5; ++i) {
    RecordUsageStatusUndo(ed(), 2, QStringLiteral("DS32"), static_cast<int16_t>(i), 0);
    ed().devices.blnAssignDS32[i] = true;
  }
  RecordUsageStatusUndo(ed(), 3, QString(), 0, 0);
  Undo(ed());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(ed().devices.blnAssignDS32[i]);
  // One window for five flags, opened on 11, the class index of DS32.
  EXPECT_EQ(fwd_->resourceWindows, QList<int>{11});
  // An unchanged usage table records nothing.
  const int32_t pos = edit().lngUndoPos;
  const int16_t group = edit().intUndoGroup;
  // Opening and closing with no phase 2 between them must give back the slot and the group number.
  RecordUsageStatusUndo(ed(), 1, QString(), 0, 0);
  RecordUsageStatusUndo(ed(), 3, QString(), 0, 0);
  EXPECT_EQ(edit().lngUndoPos, pos);
  EXPECT_EQ(edit().intUndoGroup, group);
}

TEST_F(UndoTest, DeviceTextsAndClassIndexes) {
  // X and Y are numbered in octal, so slot 15 is X17 and slot 8 is Y10, while D counts in decimal.
  EXPECT_EQ(DeviceTextFromSlot(QStringLiteral("X"), 15), QStringLiteral("X17"));
  EXPECT_EQ(DeviceTextFromSlot(QStringLiteral("Y"), 8), QStringLiteral("Y10"));
  EXPECT_EQ(DeviceTextFromSlot(QStringLiteral("IX"), 2), QStringLiteral("I200"));
  EXPECT_EQ(DeviceTextFromSlot(QStringLiteral("IT"), 1), QStringLiteral("I700"));
  EXPECT_EQ(DeviceTextFromSlot(QStringLiteral("IC"), 3), QStringLiteral("I40"));
  EXPECT_EQ(DeviceTextFromSlot(QStringLiteral("D"), 120), QStringLiteral("D120"));
  EXPECT_EQ(UsageClassIndex(QStringLiteral("X")), 0);
  EXPECT_EQ(UsageClassIndex(QStringLiteral("DS")), 8);
  EXPECT_EQ(UsageClassIndex(QStringLiteral("D32")), 9);
  EXPECT_EQ(UsageClassIndex(QStringLiteral("DS32")), 11);
  // An unknown class gives the same index as X, so a result of 0 does not prove that the class
  // exists.
  EXPECT_EQ(UsageClassIndex(QStringLiteral("Q")), 0);
}

TEST_F(UndoTest, ADragDropHoldingAJumpTagCompoundIsOneStep) {
  DrawSample();
  const EditorSnapshot before = Snap();
  // First a block cleared, then a jump-tag compound (rows inserted, an area
  // saved), then the overwrite.
  BlockMark(1, 0, 2, 1);
  CursorAt(1, 0);
  // Phase 1 opens the drop, 2 follows the clearing of the source and 3 closes it. The jump-tag
  // marks lie wholly inside, and Undo must run past them to the start of the drop.
  MarkDragDropGroup(ed(), 1);
  ASSERT_TRUE(DeleteMarkArea(ed(), true));
  MarkDragDropGroup(ed(), 2);
  CursorAt(0, 20);
  MarkJumpTagGroup(ed(), 1);
  ASSERT_TRUE(InsertRows(ed(), 0, 22, 2, true));
  ASSERT_TRUE(RecordAreaUndo(ed(), QStringLiteral("O"), 0, 20, 10, 21));
  cell(3, 20) = typLadderCell{};
  MarkJumpTagGroup(ed(), 9);
  BlockMark(1, 0, 2, 1);
  CursorAt(5, 30);
  ASSERT_TRUE(RecordBlockOverwriteUndo(ed(), QStringLiteral("O")));
  cell(5, 30).code = 'A';
  cell(5, 30).component = QStringLiteral("M77");
  MarkDragDropGroup(ed(), 3);
  const EditorSnapshot after = Snap();
  EXPECT_EQ(UndoButtonTip(ed(), false), QStringLiteral("Undo Drag & Drop"));

  Undo(ed());
  EXPECT_SNAP(Snap(), before);
  EXPECT_EQ(rec(PrevUndoSlot(ed())).intGroup, -1);  // nothing left before it
  Redo(ed());
  EXPECT_SNAP(Snap(), after);
  EXPECT_EQ(rec(edit().lngUndoPos).intGroup, -1);

  // The compound at the end of the drop: its last record carries "@m".
  ResetUndo(ed());
  DrawSample();
  const EditorSnapshot before2 = Snap();
  BlockMark(1, 0, 2, 1);
  CursorAt(1, 0);
  MarkDragDropGroup(ed(), 1);
  ASSERT_TRUE(DeleteMarkArea(ed(), true));
  MarkDragDropGroup(ed(), 2);
  CursorAt(0, 20);
  MarkJumpTagGroup(ed(), 1);
  ASSERT_TRUE(InsertRows(ed(), 0, 22, 2, true));
  MarkJumpTagGroup(ed(), 9);
  // Nothing is recorded between the end of the compound and the end of the drop, so both end on
  // the same record.
  MarkDragDropGroup(ed(), 3);
  const EditorSnapshot after2 = Snap();
  Undo(ed());
  EXPECT_SNAP(Snap(), before2);
  Redo(ed());
  EXPECT_SNAP(Snap(), after2);
}

TEST_F(UndoTest, GroupsWithoutNotificationLeaveTheOthersStepTexts) {
  // A line fill records no step-text entry; its undo must not take the
  // entry of the edit before it.
  DrawSample();
  ScrollTo(30);
  CursorAt(1, 40);
  DeleteCellWithUndo(ed());
  const int16_t dirty = ed().view.intFirstDirtyRow;
  EXPECT_EQ(dirty, 40);
  // Taken after the delete and before the line fill, so it shows whether undoing the fill steps
  // this ring back.
  const int16_t ringPos = edit().intStepTextRingPos;
  CursorAt(2, 48);
  FillRowWithLines(ed(), true);
  Undo(ed());
  EXPECT_EQ(ed().view.intFirstDirtyRow, dirty);
  EXPECT_EQ(edit().intStepTextRingPos, ringPos);
  Undo(ed());
  // With the delete undone too, the row goes from 40 back to the largest int16_t value.
  EXPECT_EQ(ed().view.intFirstDirtyRow, 32767);
}

}  // namespace

namespace {

// Starts each test from a translated sample with an empty undo history, so that changes in the
// network table can be traced to the test's own edits.
class UndoNetworkTest : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    FillSpecialRelayWritable(ed());
    FillSpecialRegisterWritable(ed());
    ed().model.lngPlcType = kModelKY1;
    SetPlcType(ed(), kModelKY1);
    DrawSample(true);
    ParseLadder(ed());
    // Comes last, so that Undo cannot reach back past the translation.
    ResetUndo(ed());
  }
  int16_t State(int row) { return ed().translate.net.udtNetworkTable[row].state; }
};

// Groups whose recorders log nothing (a line fill, a component edit alone,
// a comment import, usage flags) take back nothing of the network table or
// the step texts of the edit before them.
TEST_F(UndoNetworkTest, GroupsThatLogNothingTakeNothingBack) {
  ASSERT_NE(ed().prog.intProgSteps, 0) << Boxes().join(u'|').toStdString();
  const int16_t initial = State(4);
  // If the row were already marked as changed, the checks below could not tell whether an Undo had
  // reset it.
  ASSERT_NE(initial, kNetChanged);
  CursorAt(1, 4);
  DeleteCellWithUndo(ed());
  ASSERT_EQ(State(4), kNetChanged);
  const int16_t dirty = ed().view.intFirstDirtyRow;
  // Every round ends with its own group undone, so the cell edit is again the newest step and the
  // next variant records over the redo tail.
  for (int variant = 0; variant < 4; ++variant) {
    switch (variant) {
      case 0:
        ScrollTo(30);
        CursorAt(1, 45);
        // Cleared directly, without a record, so that the line fill has empty cells to work on.
        for (int c = 1; c < kLadderColumns; ++c) cell(c, 45) = typLadderCell{};
        FillRowWithLines(ed(), true);
        break;
      case 1:
        RecordComponentEditUndo(ed(), QStringLiteral("M5"), false);
        break;
      case 2:
        RecordCommentImportUndo(ed(), 1, QString());
        RecordCommentImportUndo(ed(), 2, QStringLiteral("X0"));
        RecordCommentImportUndo(ed(), 9, QString());
        break;
      case 3:
        RecordUsageStatusUndo(ed(), 1, QString(), 0, 0);
        RecordUsageStatusUndo(ed(), 2, QStringLiteral("X"), 1, 0);
        RecordUsageStatusUndo(ed(), 3, QString(), 0, 0);
        break;
    }
    Undo(ed());
    // The mark belongs to the cell edit, which is still in force, so undoing a later group that
    // logged nothing must leave it alone.
    EXPECT_EQ(State(4), kNetChanged) << variant;
    EXPECT_EQ(ed().view.intFirstDirtyRow, dirty) << variant;
    Redo(ed());
    EXPECT_EQ(State(4), kNetChanged) << variant;
    Undo(ed());
  }
  // One Undo is enough here, because the loop left no other group in front of the cell edit.
  Undo(ed());  // the cell edit itself
  EXPECT_EQ(State(4), initial);
}

}  // namespace
