// The network table following edits, undo and redo: the undo records are
// written into the ring as the editing side's recorders write them, then
// the table is updated from the record at the ring position.
#include "editor/translate/networktable.h"

#include "editor/core/ladder.h"
#include "editor/editing/editstate.h"
#include "editor/translate/translatestate.h"
#include "translatefixture.h"

namespace {

// Follows the network table through edits, undo and redo without translating again. RecordEdit
// writes an undo record and updates the table from it: entries shift with their rows, and a
// network whose code no longer fits is marked at its first row. Old entries go to a change log,
// and an edit log keeps the span each update used, which undo and redo replay. A translation
// rebuilds the table and empties both logs. Tests that move or copy rows must set the mark and
// call SaveBlockNetworks before recording the edit.
class NetworkTableTest : public NetworkEditTest {
 protected:
  // Returns a copy, so a snapshot stays fixed while the table changes. Sixteen rows cover the
  // small programs used here with room for the inserted rows.
  std::vector<typNetworkEntry> Table() const {
    const auto& t = ed_->translate.net.udtNetworkTable;
    return {t.begin(), t.begin() + 16};
  }
  // Reads only up to the current position. Undo moves that position back but leaves the entries
  // behind it in place for redo.
  std::vector<int> LoggedRows() const {
    const NetworkTableState& n = ed_->translate.net;
    std::vector<int> rows;
    for (int i = 0; i < n.lngNetworkChangePos; ++i) rows.push_back(n.udtNetworkChangeLog[i].row);
    return rows;
  }
  // A reference into the live table, so it shows later changes, unlike a snapshot from Table().
  const typNetworkEntry& Entry(int row) const { return ed_->translate.net.udtNetworkTable[row]; }
  // A four-row network at rows 0..3 and one-row networks at 4, 5 and 6.
  void FourRowProgram() {
    // Rows 1 to 3 hang on the vertical line behind X0, which makes the first four rows one network
    // with its entry at row 0.
    Translate(R"(
X0 X1 ~ (Y0)
. |X2 ~ (Y1)
. |X3 ~ (Y2)
. |X4 ~ (Y3)
X5 ~ (Y5)
X6 ~ (Y6)
X7 ~ (Y7)
)");
    // A fatal assertion in a helper leaves only the helper; the calling test carries on.
    ASSERT_TRUE(ed().doc.blnParsingOK) << Boxes().join('|').toStdString();
  }
};

TEST_F(NetworkTableTest, ActionLetter) {
  EXPECT_EQ(NetworkActionLetter("@A"), "A");
  // Rules out simply taking the second character as it stands, which would give a small m.
  EXPECT_EQ(NetworkActionLetter("@mM"), "M");
  EXPECT_EQ(NetworkActionLetter("#Z"), "Z");
  EXPECT_EQ(NetworkActionLetter("@"), "");
  EXPECT_EQ(NetworkActionLetter(""), "");
}

TEST_F(NetworkTableTest, EditingAContactMarksItsNetwork) {
  FourRowProgram();
  const auto before = Table();
  ASSERT_EQ(Entry(0).state, kNetAssembled);
  view().calls.clear();
  RecordEdit("@A", 2);
  // The edit was on row 2, but the state belongs to the network's first row, so the update walks
  // up to row 0.
  EXPECT_EQ(Entry(0).state, kNetChanged);
  EXPECT_EQ(LoggedRows(), (std::vector<int>{2, 0})) << "the third row, walked, and the first row";
  EXPECT_EQ(Entry(4), before[4]);
  EXPECT_EQ(view().calls, QStringList{"Show_lblStepNum(0)"});
  const NetworkTableState& n = ed().translate.net;
  EXPECT_EQ(n.intNetworkEditPos, 1);
  EXPECT_EQ(n.udtNetworkEditLog[0].actionCode, "@A");
  EXPECT_EQ(n.udtNetworkEditLog[0].firstChange, 0);
  // Both ends are inclusive indexes into the change log: 0 to 1 covers the two logged rows.
  EXPECT_EQ(n.udtNetworkEditLog[0].lastChange, 1);
  // The slot after the newest update has an empty code, so nothing follows it that a redo could
  // pick up.
  EXPECT_TRUE(n.udtNetworkEditLog[1].actionCode.isEmpty());

  // Undo restores, redo gives the state after the edit again.
  const auto after = Table();
  UndoNetworkTableEdit(ed(), "A");
  EXPECT_EQ(Table(), before);
  EXPECT_EQ(n.intNetworkEditPos, 0);
  EXPECT_EQ(n.lngNetworkChangePos, 0);
  ed().edit.lngUndoPos = 0;  // the position stands on the record again
  RedoNetworkTableEdit(ed(), ed().edit.udtUndoRecords[ed().edit.lngUndoPos], "");
  EXPECT_EQ(Table(), after);
  EXPECT_EQ(n.intNetworkEditPos, 1);
  EXPECT_EQ(n.lngNetworkChangePos, 2);
}

TEST_F(NetworkTableTest, OneRowEditsAndLinks) {
  FourRowProgram();
  for (const char* code : {"@B", "@F", "@r", "@S", "@C"}) {
    // Translating again brings row 5 back to assembled; otherwise the mark from the previous code
    // would let the next one pass without doing anything.
    InitPartialParse(ed());
    ParseLadder(ed());
    RecordEdit(code, 5);
    EXPECT_EQ(Entry(5).state, kNetChanged) << code;
    EXPECT_EQ(Entry(4).state, kNetAssembled) << code;
    EXPECT_EQ(Entry(6).state, kNetAssembled) << code;
  }
  ParseLadder(ed());
  RecordEdit("@V", 4);  // a link from row 4 down to row 5 marks both
  EXPECT_EQ(Entry(4).state, kNetChanged);
  EXPECT_EQ(Entry(5).state, kNetChanged);
  EXPECT_EQ(Entry(6).state, kNetAssembled);
}

TEST_F(NetworkTableTest, InsertingRows) {
  FourRowProgram();
  const auto before = Table();
  // Inside the four-row network.
  RecordEdit("@I", 2, 2);
  EXPECT_EQ(Entry(0).state, kNetChanged);
  EXPECT_EQ(Entry(2), typNetworkEntry{});
  EXPECT_EQ(Entry(3), typNetworkEntry{});
  // Two rows inserted at row 2 push the later networks down by two, from 4, 5 and 6 to 6, 7 and 8,
  // with their entries unchanged.
  EXPECT_EQ(Entry(6), before[4]);
  EXPECT_EQ(Entry(7), before[5]);
  EXPECT_EQ(Entry(8), before[6]);
  // In front of a network start: nothing is marked.
  ParseLadder(ed());
  // Taken after the translation has rebuilt the table, so row 4 is a network start again and the
  // logs are empty.
  const auto parsed = Table();
  RecordEdit("@I", 4, 2);
  EXPECT_EQ(Entry(0), parsed[0]);
  EXPECT_EQ(Entry(4), typNetworkEntry{});
  EXPECT_EQ(Entry(5), typNetworkEntry{});
  EXPECT_EQ(Entry(6), parsed[4]);
  EXPECT_EQ(Entry(6).state, kNetAssembled);
  EXPECT_TRUE(LoggedRows().empty());
}

TEST_F(NetworkTableTest, DeletingRowsAtANetworkStart) {
  FourRowProgram();
  const auto before = Table();
  RecordEdit("@D", 4, 3);  // rows 4, 5 and 6
  EXPECT_EQ(Entry(4), before[7]) << "the entry that moves up overwrites the deleted network";
  EXPECT_EQ(Entry(0), before[0]);
  // Deleted entries are logged from the bottom row up.
  EXPECT_EQ(LoggedRows(), (std::vector<int>{6, 5, 4}));
  // Undo: the editor puts the rows back (entries moved down, cleared),
  // then the table takes the logged entries back.
  for (int k = 8; k >= 4; --k) ed().translate.net.udtNetworkTable[k + 3] = ed().translate.net.udtNetworkTable[k];
  for (int k = 4; k < 7; ++k) ClearNetworkEntry(ed(), k);
  UndoNetworkTableEdit(ed(), "D");
  EXPECT_EQ(Entry(4).state, kNetAssembled);
  EXPECT_EQ(Entry(4), before[4]);
  EXPECT_EQ(Entry(5), before[5]);
  EXPECT_EQ(Entry(6), before[6]);
  EXPECT_EQ(Entry(7), before[7]);
  // Redo: the logged marks again, then the rows move up.
  ed().edit.lngUndoPos = 0;
  RedoNetworkTableEdit(ed(), ed().edit.udtUndoRecords[ed().edit.lngUndoPos], "");
  EXPECT_EQ(Entry(4), before[7]);
}

TEST_F(NetworkTableTest, MovingThreeNetworksDown) {
  Translate("X0 ~ (Y0)\nX1 ~ (Y1)\nX2 ~ (Y2)\nX3 ~ (Y3)\nX4 ~ (Y4)\nX5 ~ (Y5)");
  const auto before = Table();
  ed().ladder.intMarkRowFrom = 0;
  ed().ladder.intMarkRowTo = 2;
  ed().ladder.intMarkColFrom = 0;
  ed().ladder.intMarkColTo = 10;
  // The moved rows get their entries from this saved copy, so it must be made while the table
  // still shows them in their old place.
  SaveBlockNetworks(ed());
  RecordEdit("@M", 6, 3, 0, 0);  // rows 0..2 go in front of row 6
  // Taking out rows 0 to 2 lets rows 3 to 5 slide up to 0 to 2. The target row 6 thereby becomes 6
  // - 3 = 3, where the moved networks land.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(Entry(k), before[k + 3]) << "the networks between move up";
    typNetworkEntry moved = before[k];
    moved.state = kNetMoved;
    EXPECT_EQ(Entry(k + 3), moved) << "the moved networks keep their code as moved";
  }
}

TEST_F(NetworkTableTest, MovingRowsThatCutANetwork) {
  FourRowProgram();
  ed().ladder.intMarkRowFrom = 2;  // the last two rows of the four-row network and row 4
  ed().ladder.intMarkRowTo = 4;
  ed().ladder.intMarkColFrom = 0;
  ed().ladder.intMarkColTo = 10;
  SaveBlockNetworks(ed());
  RecordEdit("@M", 7, 3, 0, 2);
  EXPECT_EQ(Entry(0).state, kNetChanged) << "the network cut at the top of the moved rows";
}

TEST_F(NetworkTableTest, BlockSaveOfALineMarkThatLinksDown) {
  FourRowProgram();
  ed().ladder.intMarkRowFrom = 0;
  ed().ladder.intMarkRowTo = 1;  // row 1 links down into row 2
  ed().ladder.intMarkColFrom = 0;
  ed().ladder.intMarkColTo = 10;
  SaveBlockNetworks(ed());
  const NetworkTableState& n = ed().translate.net;
  // The mark ends inside the four-row network, so its copy cannot be reused as it is and is saved
  // as changed.
  EXPECT_EQ(n.udtBlockNetworks[0].state, kNetChanged);
  EXPECT_EQ(n.udtBlockNetworks[0].startStep, Entry(0).startStep);
  EXPECT_GE(n.intBlockNetworksTop, 2);
  // The row list starts at slot 1, so marked rows 0 and 1 stand in slots 1 and 2.
  EXPECT_EQ(n.intPartialParseRows[1], 0);
  EXPECT_EQ(n.intPartialParseRows[2], 1);
  // Extending the mark row by row copies on from the last saved row.
  ed().ladder.intMarkRowTo = 4;
  SaveBlockNetworks(ed());
  // This network lies wholly inside the mark, so its copy keeps its code and counts as moved.
  EXPECT_EQ(n.udtBlockNetworks[4].state, kNetMoved);
  EXPECT_EQ(n.udtBlockNetworks[4].startStep, Entry(4).startStep);
  // A block mark stores empty entries.
  ed().ladder.intMarkColTo = 5;
  ed().ladder.intMarkRowFrom = 4;
  SaveBlockNetworks(ed());
  EXPECT_EQ(n.udtBlockNetworks[0], typNetworkEntry{});
}

TEST_F(NetworkTableTest, CopiedAndPastedRows) {
  FourRowProgram();
  ed().ladder.intMarkRowFrom = 4;
  ed().ladder.intMarkRowTo = 5;
  ed().ladder.intMarkColFrom = 0;
  ed().ladder.intMarkColTo = 10;
  SaveBlockNetworks(ed());
  const auto before = Table();
  RecordEdit("@Z", 6, 0, 2, 2);  // the two marked rows inserted at row 6
  // The copies differ from their source only in state; all other fields, including the step of the
  // code, must match.
  typNetworkEntry copy4 = before[4], copy5 = before[5];
  copy4.state = copy5.state = kNetMoved;
  EXPECT_EQ(Entry(6), copy4);
  EXPECT_EQ(Entry(7), copy5);
  EXPECT_EQ(Entry(8), before[6]);
  EXPECT_EQ(LoggedRows(), (std::vector<int>{6, 6, 7})) << "the row at the insertion, then the inserted rows";

  // Rows pasted from the clipboard carry no code.
  ResetBlockNetworks(ed());
  // A start step of -1 stands for no code, so pasted rows have to be assembled afresh.
  for (int k = 0; k <= 2; ++k) EXPECT_EQ(ed().translate.net.udtBlockNetworks[k].startStep, -1);
  RecordEdit("@Z", 0, 0, 2, 0);
  EXPECT_EQ(Entry(0).startStep, -1);
  EXPECT_EQ(Entry(1).startStep, -1);
}

TEST_F(NetworkTableTest, InsertedRowsWithoutBlockEntriesCarryNoCode) {
  FourRowProgram();
  // One entry for three inserted rows: rows without a block entry must come out empty instead of
  // being read past the end.
  ed().translate.net.udtBlockNetworks.assign(1, typNetworkEntry{});  // undersized
  RecordEdit("@Z", 4, 0, 3, 0);
  for (int k = 4; k < 7; ++k) EXPECT_EQ(Entry(k), typNetworkEntry{}) << k;
  EXPECT_EQ(Entry(7).state, kNetAssembled) << "row 4's network moved down";
}

TEST_F(NetworkTableTest, OverSizeStopsTheUpdate) {
  FourRowProgram();
  // Close enough to the size limit that five more rows exceed it.
  ed().ladder.intLadderLength = 8231;
  RecordEdit("@Z", 4, 0, 5, 0);
  EXPECT_EQ(Boxes(), QStringList{"Over Size!"});
  EXPECT_EQ(ed().translate.net.intNetworkEditPos, 0) << "the update stays open";
  // The code is written when an update begins and the position advances only when it ends, so an
  // update that stops halfway leaves the code in slot 0 and the position at 0.
  EXPECT_EQ(ed().translate.net.udtNetworkEditLog[0].actionCode, "@Z");
}

TEST_F(NetworkTableTest, UnknownLetterIsReported) {
  FourRowProgram();
  const auto before = Table();
  view().calls.clear();
  RecordEdit("@Q", 4);
  EXPECT_TRUE(view().calls.contains("Trace:[PP_Proc2] Error! @Q"));
  EXPECT_EQ(Table(), before);
  // The position advances even though nothing changed, which keeps one update for each undo
  // record.
  EXPECT_EQ(ed().translate.net.intNetworkEditPos, 1) << "the empty update is closed";
}

TEST_F(NetworkTableTest, MarkedBlockEdits) {
  FourRowProgram();
  ed().ladder.intMarkRowFrom = 5;
  ed().ladder.intMarkRowTo = 6;
  RecordEdit("@d", 5, 1, 0, 6);  // block clear of rows 5..6
  EXPECT_EQ(Entry(5).state, kNetChanged);
  EXPECT_EQ(Entry(6).state, kNetChanged);
  EXPECT_EQ(Entry(4).state, kNetAssembled);
  ParseLadder(ed());
  RecordEdit("@L", 4, 1);
  EXPECT_EQ(Entry(5).state, kNetChanged) << "shift of the marked cells from row 5";
  ParseLadder(ed());
  // The overwrite works on whole rows, so the mark is widened to all columns first.
  ed().ladder.intMarkColFrom = 0;
  ed().ladder.intMarkColTo = 10;
  RecordEdit("@O", 4, 1, 0, 5);  // overwrite rows 4..5
  EXPECT_EQ(Entry(4).state, kNetChanged);
  EXPECT_EQ(Entry(5).state, kNetChanged);
  EXPECT_EQ(ed().translate.net.udtBlockNetworks[0].state, kNetChanged);
}

TEST_F(NetworkTableTest, BlockOperationsWithoutUndoMarkCutNetworks) {
  FourRowProgram();
  const auto before = Table();
  ed().ladder.intMarkRowFrom = 2;
  ed().ladder.intMarkRowTo = 4;
  // Works from the mark alone and writes no undo record. Removing rows 2 to 4 brings row 5 up to
  // row 2 and cuts the network that starts at row 0.
  ShiftNetworkTableForBlock(ed(), "D", 0);
  EXPECT_EQ(Entry(0).state, kNetChanged) << "the network cut by the deleted rows";
  EXPECT_EQ(Entry(2), before[5]);
  EXPECT_EQ(Entry(3), before[6]);
  EXPECT_TRUE(LoggedRows().empty());

  ParseLadder(ed());
  const auto parsed = Table();
  ed().ladder.intMarkRowFrom = 4;
  ed().ladder.intMarkRowTo = 5;
  // The mark covers two rows, so two empty entries appear at rows 1 and 2, and row 4 moves to row
  // 6.
  ShiftNetworkTableForBlock(ed(), "Z", 1);  // inside the four-row network
  EXPECT_EQ(Entry(0).state, kNetChanged);
  EXPECT_EQ(Entry(1), typNetworkEntry{});
  EXPECT_EQ(Entry(2), typNetworkEntry{});
  EXPECT_EQ(Entry(6), parsed[4]);
  // This letter shifts nothing: row 6 still holds the entry that came from row 4.
  ShiftNetworkTableForBlock(ed(), "X", 1);
  EXPECT_EQ(Entry(6), parsed[4]);
}

TEST_F(NetworkTableTest, UndoOfAnEditBeforeTheLastTranslation) {
  FourRowProgram();
  // Must be true beforehand, or the later check that the undo withdraws it would prove nothing.
  ASSERT_TRUE(ed().doc.blnPartialParseOK);
  const auto before = Table();
  UndoNetworkTableEdit(ed(), "A");  // nothing logged since the translation
  EXPECT_EQ(Table(), before);
  EXPECT_EQ(ed().translate.net.intNetworkEditPos, 0);
  EXPECT_FALSE(ed().doc.blnPartialParseOK) << "the next partial translation is a full one";
  ParseLadder(ed());
  // Gives the redo a valid code to look for, while the translation just above has emptied the log.
  ed().edit.udtUndoRecords[0].strCode = "@A";
  RedoNetworkTableEdit(ed(), ed().edit.udtUndoRecords[ed().edit.lngUndoPos], "");
  EXPECT_FALSE(ed().doc.blnPartialParseOK) << "so is a redo that finds nothing logged";
}

TEST_F(NetworkTableTest, UndoOfAReplaceGroupTakesSeveralUpdates) {
  FourRowProgram();
  const auto before = Table();
  RecordEdit("@A", 4);
  RecordEdit("@A", 5);
  RecordEdit("@A", 6);
  // Takes back the last three updates in one call, since a replace group consists of several
  // separate edits.
  UndoNetworkTableEdits(ed(), 3);
  EXPECT_EQ(Table(), before);
  RedoNetworkTableEdits(ed(), 3);
  EXPECT_EQ(Entry(4).state, kNetChanged);
  EXPECT_EQ(Entry(6).state, kNetChanged);
}

TEST_F(NetworkTableTest, RestoreAfterAFailedTranslationKeepsRowL) {
  FourRowProgram();
  const int L = ed().ladder.intLadderLength;
  SaveNetworkTable(ed());
  const auto saved = Table();
  ed().translate.net.udtNetworkTable[0].state = kNetChanged;
  // Row L, just past the last ladder row, is changed as well to show that the restore stops before
  // it.
  ed().translate.net.udtNetworkTable[L].state = kNetMoved;
  // With true the saved rows are copied back; the saved copy is released afterwards.
  EndNetworkTableSave(ed(), true);
  EXPECT_EQ(Entry(0), saved[0]);
  EXPECT_EQ(Entry(L).state, kNetMoved);
  EXPECT_TRUE(ed().translate.net.udtSavedNetworkTable.empty());
}

TEST_F(NetworkTableTest, LogsGrowBeyondTheirFirstSize) {
  FourRowProgram();
  for (int i = 0; i < 1200; ++i) {
    RecordEdit("@A", 2);
    // Starts the undo ring over before its last slot is passed. The network logs do not wrap; they
    // grow instead.
    if (ed().edit.lngUndoPos >= kUndoLastSlot) ed().edit.lngUndoPos = 0;
  }
  const NetworkTableState& n = ed().translate.net;
  EXPECT_EQ(n.intNetworkEditPos, 1200);
  // Each edit logs row 2 and the network's first row, so 1200 edits give 2400 changes.
  EXPECT_EQ(n.lngNetworkChangePos, 2400);
  EXPECT_GE(n.intNetworkEditTop, 1200);
  EXPECT_GE(n.lngNetworkChangeTop, 2400);
  for (int i = 0; i < 1200; ++i) UndoNetworkTableEdit(ed(), "A");
  // Only the very first edit found the network assembled, so this holds only if the whole log was
  // undone back to its start.
  EXPECT_EQ(Entry(0).state, kNetAssembled);
}

}  // namespace
