// The key table of the ladder window: which command each key and shift
// state runs, the keys refused while the view shows monitor results, the
// keys ignored during a translation and the entry keys handed to the main
// window's key timer.
#include <gtest/gtest.h>

#include <QStringList>

#include "editor/core/ladder.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/startup_state.h"
#include "editor/core/workstate.h"
#include "editor/editing/editstate.h"
#include "editor/editing/tests/rowsfixture.h"
#include "editor/ladderview/tests/rolefakes.h"
#include "editor/ladderview/viewkeys.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/monitor/monitorstate.h"

namespace {

// Feeds key codes and shift states to Form_KeyDown and checks which command runs. Commands on the
// ladder are judged by their effect, by comparing snapshots of the grid, the marks and the cursor
// before and after. Commands that leave the ladder view go through role interfaces to a recording
// fake, whose call list is compared. The shift state is a sum of bits, so Ctrl+Alt is 2 + 4 = 6.
// Monitor view and a running translation each block keys, and the tests set that state before they
// send any.
enum : int16_t { kShift = 1, kCtrl = 2, kAlt = 4 };
// These are Windows virtual-key codes. For letters the code equals the upper-case character, so
// the tests pass 'A' or 'L' directly.
enum : int16_t { kBack = 8, kEnter = 13, kPgUp = 33, kPgDn = 34, kEnd = 35, kHome = 36 };
enum : int16_t { kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kDel = 46 };

// Stands in for the windows outside the ladder view. Its overrides log a word and do nothing else,
// so any other effect a test sees comes from the key handling itself.
class KeysForward : public RowsForward, public LadderHostFake, public ShortcutWindowsFake {
 public:
  explicit KeysForward(Editor& ed) : RowsForward(ed), roles_(ed.roles) {
    roles_.ladderHost = this;
    WireShortcuts(roles_);
  }
  ~KeysForward() override {
    // The role is cleared only while it still points here, so that destroying this object cannot
    // disconnect another one that has taken over.
    if (roles_.ladderHost == this) roles_.ladderHost = nullptr;
    UnwireShortcuts(roles_);
  }
  // Kept for the destructor, which unhooks the object again, so the editor's roles must outlive
  // it.
  RoleInterfaces& roles_;
  QStringList calls;
  void DeleteComponentAtCursor() override { calls << QStringLiteral("ColumnDel"); }
  void ShowMnemonicView() override { calls << QStringLiteral("Mnemonic"); }
  void ShowCharacterTable() override { calls << QStringLiteral("Chinese"); }
  void ShowRomSplitter() override { calls << QStringLiteral("RomConvert"); }
  void AskThirdAreaCode() override { calls << QStringLiteral("Password3rd"); }
  void StartKeyTimer() override { calls << QStringLiteral("KeyTimer"); }
};

class LadderKeysTest : public RowsTest {
 protected:
  void SetUp() override {
    RowsTest::SetUp();
    auto keys = std::make_unique<KeysForward>(ed());
    // The raw pointer is taken before the move, which hands the object to fwd_ and leaves keys
    // empty. It gives the tests access to the call list.
    keys_ = keys.get();
    fwd_ = std::move(keys);
    // Three rungs in rows 0 to 2, so the rows from 3 on are free for the tests to copy to or type
    // in.
    DrawLadder(ed(), QStringLiteral("X0 - (Y0)\nX1 - (Y1)\nX2 - (Y2)"));
  }
  void Key(int16_t code, int16_t shift = 0) { Form_KeyDown(ed(), code, shift); }
  // The cursor row counts from the top of the pane, so the scroll offset is added to get the row
  // in the ladder.
  int Row() const { return ed_->view.intRowOffset + ed_->view.intCursorRow; }
  QString Component(int column, int row) { return cell(column, row).component; }

  KeysForward* keys_ = nullptr;
};

TEST_F(LadderKeysTest, RowKeysInsertAndDeleteAtTheCursorRow) {
  const GridSnapshot before = Snapshot(ed(), 6);
  CursorAt(3, 1);
  // Ctrl+Down puts an empty row in at the cursor: row 1 becomes blank, X1 moves to row 2 and Y2 to
  // row 3. Ctrl+Up takes out the row at the cursor, which is that blank one, and so restores the
  // grid.
  Key(kDown, kCtrl);
  EXPECT_EQ(cell(0, 1).code, 0);
  EXPECT_EQ(Component(0, 2), "X1");
  EXPECT_EQ(out(3).operand, "Y2");
  EXPECT_EQ(ed().ladder.intLadderLength, before.length + 1);
  Key(kUp, kCtrl);
  EXPECT_TRUE(Snapshot(ed(), 6) == before);
  // Ctrl+Left and Ctrl+Right do nothing.
  Key(kLeft, kCtrl);
  Key(kRight, kCtrl);
  EXPECT_EQ(ed().view.intCursorCol, 3);
  EXPECT_TRUE(Snapshot(ed(), 6) == before);
}

TEST_F(LadderKeysTest, AltKeysRunTheMarkCommands) {
  const GridSnapshot before = Snapshot(ed(), 6);
  CursorAt(0, 1);
  Key('L', kAlt);
  EXPECT_TRUE(ed().ladder.blnLineMark);
  EXPECT_EQ(ed().ladder.intMarkRowFrom, 1);
  Key('U', kAlt);
  EXPECT_FALSE(ed().ladder.blnLineMark);
  Key('B', kAlt);
  EXPECT_TRUE(ed().ladder.blnBlockMark);
  Key('U', kAlt);

  // Alt+Z copies the marked line to the cursor row; Alt+D deletes a marked
  // area, and one Undo each gives the ladder back.
  Key('L', kAlt);
  CursorAt(0, 3);
  Key('Z', kAlt);
  EXPECT_EQ(Component(0, 3), "X1");
  EXPECT_EQ(out(3).operand, "Y1");
  Undo(ed());
  EXPECT_TRUE(Snapshot(ed(), 6) == before);
  // The mark from the copy is still set. It is removed so that the next one belongs to row 2
  // alone.
  Key('U', kAlt);
  CursorAt(0, 2);
  Key('L', kAlt);
  Key('D', kAlt);
  // The deletion must be seen to change the grid, or the check after Undo would also pass for a
  // key that did nothing.
  EXPECT_NE(Snapshot(ed(), 6) == before, true);
  Undo(ed());
  EXPECT_TRUE(Snapshot(ed(), 6) == before);

  // An Alt key outside the table does nothing.
  Key('U', kAlt);
  Key('Q', kAlt);
  EXPECT_FALSE(ed().ladder.blnLineMark);
  EXPECT_FALSE(ed().ladder.blnBlockMark);
  EXPECT_TRUE(Snapshot(ed(), 6) == before);
}

TEST_F(LadderKeysTest, CtrlAltKeysExportAndImportRowsAndOpenTheCodeDialog) {
  CursorAt(0, 0);
  Key('L', kAlt);
  Key('E', kCtrl | kAlt);
  // The exported row survives the removal of the mark. The import then inserts it at the cursor:
  // X0 appears in row 2 and the old X2 moves down to row 3.
  Key('U', kAlt);
  CursorAt(0, 2);
  Key('I', kCtrl | kAlt);
  EXPECT_EQ(Component(0, 2), "X0");
  EXPECT_EQ(out(2).operand, "Y0");
  EXPECT_EQ(Component(0, 3), "X2");
  Key('P', kCtrl | kAlt);
  EXPECT_EQ(keys_->calls, QStringList{"Password3rd"});
}

TEST_F(LadderKeysTest, DeleteRunsTheMenuCommandAndMarksTheProjectChanged) {
  ed().doc.blnModified = false;
  Key(kDel);
  EXPECT_EQ(keys_->calls, QStringList{"ColumnDel"});
  // The fake deletes nothing, so the modified flag is set by the key handling and not by the
  // deletion.
  EXPECT_TRUE(ed().doc.blnModified);
}

// Walking the cursor over a saved project changes nothing in it; the first
// element entered does.
TEST_F(LadderKeysTest, CursorKeysLeaveASavedProjectUnmodifiedAndAnEntryMarksIt) {
  ed().doc.blnModified = false;
  CursorAt(0, 0);
  for (const int16_t key : std::initializer_list<int16_t>{kRight, kRight, kDown, kEnd, kHome, kLeft, kUp, kPgDn, kPgUp, kDown}) {
    SCOPED_TRACE(key);
    Key(key);
    EXPECT_FALSE(ed().doc.blnModified);
  }
  Key(kDown, kShift);  // marking rows is no change either
  EXPECT_FALSE(ed().doc.blnModified);
  // Taken after the cursor keys, so the difference found below comes from the entry alone.
  const GridSnapshot before = Snapshot(ed(), 6);
  CursorAt(5, 4);
  Key('I');
  EXPECT_EQ(cell(5, 4).code, 'I');
  EXPECT_FALSE(Snapshot(ed(), 6) == before);
  EXPECT_TRUE(ed().doc.blnModified);
}

TEST_F(LadderKeysTest, HiddenKeysOpenTheirWindowsAndMixedShiftStatesDoNothing) {
  Key('M', kCtrl | kShift | kAlt);
  Key('F', kCtrl | kShift | kAlt);
  Key('C', kCtrl | kShift | kAlt);
  EXPECT_EQ(keys_->calls, (QStringList{"Mnemonic", "Chinese", "RomConvert"}));

  keys_->calls.clear();
  const GridSnapshot before = Snapshot(ed(), 6);
  // Row 4 is below the rungs and leaves room for Down to move, so a cursor still there shows that
  // the mixed states were ignored.
  CursorAt(0, 4);
  for (int16_t key : std::initializer_list<int16_t>{'A', 'L', 'P', kDel, kDown}) {
    Key(key, kShift | kCtrl);
    Key(key, kShift | kAlt);
  }
  EXPECT_TRUE(Snapshot(ed(), 6) == before);
  EXPECT_TRUE(keys_->calls.isEmpty());
  EXPECT_FALSE(ed().ladder.blnLineMark);
  EXPECT_EQ(Row(), 4);
}

TEST_F(LadderKeysTest, MonitorViewRefusesTheEditingKeys) {
  // The length is raised so that the cursor can stand at row 55, away from both ends, with room to
  // scroll and page.
  ed().ladder.intLadderLength = 200;
  ScrollTo(50);
  CursorAt(3, 55);
  ed().monitorRun.blnMonitorLadder = true;
  const GridSnapshot before = Snapshot(ed(), 200);
  struct Case {
    int16_t key, shift;
  };
  // The plain movement keys Left, Right, Home and End are refused along with the editing keys.
  // Each case must leave the cursor at row 55, column 3, so a failure is reported with its key and
  // shift state.
  const Case refused[] = {{'A', 0},  {'H', 0},      {'O', 0},       {kEnter, 0},    {kBack, 0},        {kLeft, 0},
                          {kRight, 0}, {kHome, 0},  {kEnd, 0},      {'V', kShift},  {kUp, kShift},     {kUp, kCtrl},
                          {kDown, kCtrl}, {kLeft, kCtrl}, {kPgUp, kCtrl}, {kPgDn, kCtrl}, {'L', kAlt},  {'D', kAlt},
                          {kLeft, kAlt}, {'I', kCtrl | kAlt}, {'P', kCtrl | kAlt}};
  for (const Case& c : refused) {
    Key(c.key, c.shift);
    EXPECT_EQ(Row(), 55) << c.key << "/" << c.shift;
    EXPECT_EQ(ed().view.intCursorCol, 3) << c.key << "/" << c.shift;
  }
  EXPECT_TRUE(Snapshot(ed(), 200) == before);
  EXPECT_FALSE(ed().ladder.blnLineMark);
  EXPECT_TRUE(keys_->calls.isEmpty());

  // Up and Down scroll the pane by one row: the cursor goes to the pane's
  // first (last) row first, then one row further.
  const int top = ed().view.intRowOffset;
  Key(kUp);
  EXPECT_EQ(ed().view.intRowOffset, top - 1);
  EXPECT_EQ(Row(), top - 1);
  Key(kDown);
  EXPECT_EQ(Row(), ed().view.intRowOffset + ed().view.intPaneRows[0] - 1);
  // Paging and the jumps to the ends still work; the hidden keys too.
  Key(kHome, kCtrl);
  EXPECT_EQ(Row(), 0);
  Key(kPgDn);
  EXPECT_GT(Row(), 0);
  Key('M', kCtrl | kShift | kAlt);
  EXPECT_EQ(keys_->calls, QStringList{"Mnemonic"});
}

TEST_F(LadderKeysTest, KeysAreIgnoredWhileTheLadderIsTranslated) {
  // This work state alone blocks the keys: movement, entry, deletion and marking are all tried,
  // and none may have an effect.
  ed().work.strWork_Now = QStringLiteral("Parsing");
  const GridSnapshot before = Snapshot(ed(), 6);
  CursorAt(5, 4);
  for (int16_t key : std::initializer_list<int16_t>{'A', 'H', kDown, kDel}) Key(key);
  Key(kDown, kCtrl);
  Key('L', kAlt);
  EXPECT_TRUE(Snapshot(ed(), 6) == before);
  EXPECT_EQ(Row(), 4);
  EXPECT_TRUE(keys_->calls.isEmpty());
}

TEST_F(LadderKeysTest, EntryKeysNeverWaitForTheKeyTimer) {
  ed().edit.udtLineCell.code = 'H';
  CursorAt(5, 4);
  Key('H');
  // The element is in the grid as soon as the key call returns, and the empty call list below
  // shows that no timer was started for it.
  EXPECT_EQ(cell(5, 4).code, 'H');
  Key('S', kShift);
  EXPECT_TRUE(keys_->calls.isEmpty());
}

}  // namespace
