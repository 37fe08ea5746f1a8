// Test helpers of the undo ring: an editor with a laid-out ladder window, a
// fake of the roles that records the Undo/Redo enable states and the windows
// the undo kinds open, a scripted message box, and snapshots of everything
// an undo step must put back (grid, length, step texts and dirty row,
// comment records, hand-assignment flags).
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "editor/core/gridcells.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/tests/qt_print.h"
#include "editor/editing/editstate.h"
#include "editor/editing/steptexts.h"
#include "editor/core/roles.h"
#include "editor/editing/roles.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/editing/tests/rowsfixture.h"
#include "editor/editing/undo.h"
#include "editor/editing/undokinds.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/ladderview/viewservices.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/translate/roles.h"
#include "platform/messagebox.h"

// The Undo and Redo commands, the trace, the windows the undo kinds open
// and the ladder view's scroll and cursor placement.
class UndoForward : public RowsForward,
                    public UndoButtons,
                    public TraceSink,
                    public CrossReference,
                    public CommentTableWindow,
                    public TranslateView {
 public:
  // Registers this object for five roles of the editor at once. The forwards to the ladder view
  // stay unusable until Bind has run, because ed_ is still null here.
  explicit UndoForward(Editor& ed) : RowsForward(ed), roles_(ed.roles) {
    roles_.undoButtons = this;
    roles_.trace = this;
    roles_.crossReference = this;
    roles_.commentTable = this;
    roles_.ladderView = this;
  }
  // Clears a role only while it still points at this object, so a fake registered later keeps its
  // place when this one is destroyed.
  ~UndoForward() override {
    if (roles_.undoButtons == this) roles_.undoButtons = nullptr;
    if (roles_.trace == this) roles_.trace = nullptr;
    if (roles_.crossReference == this) roles_.crossReference = nullptr;
    if (roles_.commentTable == this) roles_.commentTable = nullptr;
    if (roles_.ladderView == this) roles_.ladderView = nullptr;
  }
  // These hold the states of the latest call alone. A test that must tell "set to false" from "not
  // called" looks at stateCalls.
  bool undoMenu = false, redoMenu = false, undoButton = false, redoButton = false;
  int stateCalls = 0;
  QStringList traces;
  // Keeps the requested classes in call order, repeats included, so a test can check both which
  // windows opened and how often.
  QList<int> resourceWindows;
  int commentWindows = 0;
  void ShowUndoRedoStates(bool um, bool rm, bool ub, bool rb) override {
    undoMenu = um;
    redoMenu = rm;
    undoButton = ub;
    redoButton = rb;
    ++stateCalls;
  }
  void ShowErrorAndTrace(const QString& text) override { traces << text; }
  QString GetTraceText() override { return QString(); }
  // The cross reference's other calls, by name.
  QStringList crossRefCalls;
  void ResetResourceFilters() override { crossRefCalls << QStringLiteral("ResetResourceFilters"); }
  // Counts the redraw requests; the row passed with them is not kept.
  int stepLabelRedraws = 0;
  void ShowStepLabels(int16_t) override { ++stepLabelRedraws; }
  void ShowResourceUsage(int16_t resClass) override { resourceWindows << resClass; }
  void ShowCommentTable() override { ++commentWindows; }
  // The scroll and cursor placement GotoLadderCell asks for, answered by the
  // ladder view's services as in the program.
  bool GetLadderViewport(LadderViewport& view) override { return LadderViewServices(ed()).GetLadderViewport(view); }
  // Reaches the editor through ed(), so Bind must have been called before code under test scrolls
  // or places the cursor.
  void SetLadderVScroll(int16_t pane, int16_t value) override { LadderViewServices(ed()).SetLadderVScroll(pane, value); }
  void PlaceLadderCursor(int16_t column, int16_t screenRow) override {
    LadderViewServices(ed()).PlaceLadderCursor(column, screenRow);
  }

 private:
  // Dereferences ed_ without a check; calling it before Bind would go through a null pointer.
  Editor& ed() { return *ed_; }
  Editor* ed_ = nullptr;
  RoleInterfaces& roles_;

 public:
  // Keeps a plain pointer and takes no ownership, so the editor must outlive every forwarded call.
  void Bind(Editor& e) { ed_ = &e; }
};

// Grid, step texts, dirty row, comment records of the devices named and
// the hand-assignment flags of two classes.
struct EditorSnapshot {
  GridSnapshot grid;
  std::vector<QString> steps;
  // A copy of intFirstDirtyRow, compared like the contents: a step that restores the grid but
  // leaves another dirty row counts as a difference.
  int16_t dirty = 0;
  QStringList comments;
  std::vector<int16_t> assignX, assignDS32;
  bool operator==(const EditorSnapshot& o) const {
    return grid == o.grid && steps == o.steps && dirty == o.dirty && comments == o.comments &&
           assignX == o.assignX && assignDS32 == o.assignDS32;
  }
};

// Reads through the editor's shared strComp fields rather than a returned record, so the fields
// are read straight after the call, and the next device's read replaces them.
inline QString CommentRecordText(Editor& ed, const QString& device) {
  AccessCompRecord(ed, QStringLiteral("Read"), device);
  // The number fills %1 first, then one arg call places the three strings together. Chained calls
  // would replace a "%3" that happens to stand inside a nickname or comment.
  return QStringLiteral("%1|%2|%3|%4")
      .arg(ed.devices.blnCompAssigned)
      .arg(ed.devices.strCompNickName, ed.devices.strCompComment, ed.devices.strCompWireInfo);
}

// The rows argument limits the grid and step texts, and must not exceed the size of strRowStepNo.
// Comments cover just the four devices listed, and flags the first 16 entries of each class, so a
// test that touches other devices needs its own checks.
inline EditorSnapshot TakeSnapshot(Editor& ed, int rows) {
  EditorSnapshot s;
  s.grid = Snapshot(ed, rows);
  s.steps.assign(ed.prog.strRowStepNo.begin(), ed.prog.strRowStepNo.begin() + rows);
  s.dirty = ed.view.intFirstDirtyRow;
  for (const char* d : {"X0", "X1", "M5", "Y7"}) s.comments << CommentRecordText(ed, QString::fromLatin1(d));
  s.assignX.assign(ed.devices.blnAssignX.begin(), ed.devices.blnAssignX.begin() + 16);
  s.assignDS32.assign(ed.devices.blnAssignDS32.begin(), ed.devices.blnAssignDS32.begin() + 16);
  return s;
}

// The first difference of two snapshots, for failure messages.
inline std::string FirstDiff(const EditorSnapshot& a, const EditorSnapshot& b) {
  // Length comes first because a wrong length usually shifts rows too, and would otherwise be
  // reported as some cell difference further down.
  if (a.grid.length != b.grid.length)
    return "length " + std::to_string(a.grid.length) + " vs " + std::to_string(b.grid.length);
  // Bounding by both sizes keeps the index inside the shorter snapshot when the two were taken
  // with different row counts.
  for (size_t i = 0; i < a.grid.cells.size() && i < b.grid.cells.size(); ++i) {
    const typLadderCell& x = a.grid.cells[i];
    const typLadderCell& y = b.grid.cells[i];
    // The cells lie row by row, so the remainder gives the column and the quotient the row: with
    // ten columns, index 23 is column 3 of row 2.
    if (x.code != y.code || x.upLink != y.upLink || x.downLink != y.downLink || x.component != y.component)
      return "cell col " + std::to_string(i % kLadderColumns) + " row " + std::to_string(i / kLadderColumns) +
             ": " + std::to_string(x.code) + "/" + std::to_string(x.upLink) + "/" + std::to_string(x.downLink) +
             "/" + x.component.toStdString() + " vs " + std::to_string(y.code) + "/" + std::to_string(y.upLink) +
             "/" + std::to_string(y.downLink) + "/" + y.component.toStdString();
  }
  for (size_t i = 0; i < a.grid.outs.size() && i < b.grid.outs.size(); ++i) {
    const typLadderRow& x = a.grid.outs[i];
    const typLadderRow& y = b.grid.outs[i];
    if (x.code != y.code || x.upLink != y.upLink || x.downLink != y.downLink || x.operand != y.operand ||
        x.instruction != y.instruction)
      return "output row " + std::to_string(i) + ": " + std::to_string(x.code) + "/" + std::to_string(x.upLink) +
             "/" + std::to_string(x.downLink) + "/" + x.operand.toStdString() + "/" + x.instruction.toStdString() +
             " vs " + std::to_string(y.code) + "/" + std::to_string(y.upLink) + "/" + std::to_string(y.downLink) +
             "/" + y.operand.toStdString() + "/" + y.instruction.toStdString();
  }
  for (size_t i = 0; i < a.steps.size() && i < b.steps.size(); ++i)
    if (a.steps[i] != b.steps[i])
      return "step text row " + std::to_string(i) + ": '" + a.steps[i].toStdString() + "' vs '" +
             b.steps[i].toStdString() + "'";
  if (a.dirty != b.dirty) return "dirty row " + std::to_string(a.dirty) + " vs " + std::to_string(b.dirty);
  if (a.comments != b.comments)
    return "comments " + a.comments.join(u';').toStdString() + " vs " + b.comments.join(u';').toStdString();
  if (a.assignX != b.assignX || a.assignDS32 != b.assignDS32) return "assignment flags";
  return "equal";
}

// The arguments are evaluated a second time when the comparison fails, since googletest builds the
// message only then. Pass stored snapshots or calls without side effects.
#define EXPECT_SNAP(a, b) EXPECT_TRUE((a) == (b)) << FirstDiff((a), (b))

// googletest finds this overload through the argument's type. It prints a short summary in place
// of the raw bytes; FirstDiff supplies the detail.
inline void PrintTo(const EditorSnapshot& s, std::ostream* os) {
  *os << "{length " << s.grid.length << ", dirty " << s.dirty << ", comments "
      << s.comments.join(QStringLiteral("; ")).toStdString() << "}";
}

class UndoTest : public EditingFixture<UndoForward> {
 protected:
  // Ten rows more than the ladder DrawSample makes, so rows pushed down by an insert are still
  // inside the snapshot.
  static constexpr int kRows = 60;

  // Runs before SetUp, so the value is already in place when the base fixture prepares the editor.
  UndoTest() { initialLength_ = 0; }
  // The base SetUp must come first because fwd_ and ed_ are used right after it. Bind follows at
  // once, so that a scroll or cursor request finds its editor.
  void SetUp() override {
    EditingFixture::SetUp();
    fwd_->Bind(*ed_);
    ed_->edit.udtLineCell = typLadderCell{};
    ed_->edit.udtLineCell.code = 'H';
    ed_->edit.udtEmptyCell = typLadderCell{};
    ResetStepTextHistory(*ed_);
  }

  // A ladder of kRows - 10 rows with contacts, lines, links, coils, a
  // function box and a comment row, with step texts on network rows.
  void DrawSample(bool translatable = false) {
    // Twelve groups of four lines give rows 0 to 47. The translatable variant replaces the
    // vertical links and the step contacts of the sample with plain contacts and coils.
    QString picture;
    for (int n = 0; n < 12; ++n) {
      // The coil number is written in base 8, so n = 8 gives Y10 and n = 11 gives Y13, while the X
      // and M numbers stay decimal.
      picture += QStringLiteral("X%1 /X%2 - M%3 ~ (Y%4)\n").arg(n).arg(n + 1).arg(n).arg(n, 0, 8);
      picture += translatable ? QStringLiteral("M%1 - P:X3 ~ (M%2)\n").arg(n + 20).arg(n + 100)
                              : QStringLiteral("M%1 . P:X3 |- ~ |>\n").arg(n + 20);
      // One arg call replaces all three places with the same number: n = 3 gives X5, K5 and D5.
      picture += QStringLiteral("X%1 ~ [MOV K%1 D%1]\n").arg(n + 2);
      // The comment row is the last line of every third group, at n = 0, 3, 6 and 9, which puts it
      // on rows 3, 15, 27 and 39.
      picture += n % 3 == 0   ? QStringLiteral("[CMT Page %1]\n").arg(n)
                 : translatable ? QStringLiteral("X%1 INV ~ (T%1 K10)\n").arg(n)
                                : QStringLiteral("S:S%1 INV ~ (T%1 K10)\n").arg(n);
    }
    DrawLadder(ed(), picture);
    // Comment rows carry line cells.
    for (int r = 0; r < 48; ++r)
      if (IsNetCommentRow(ed(), r))
        for (int c = 0; c < kLadderColumns; ++c) cell(c, r) = ed_->edit.udtLineCell;
    // Set after drawing, so it overrides the length the picture left. The ladder then runs past
    // the 48 drawn rows.
    ed_->ladder.intLadderLength = kRows - 10;
    int step = 0;
    // Clears the whole grid's texts, not only the drawn rows, so no text from an earlier drawing
    // stays below the sample.
    for (int r = 0; r < kLadderRows; ++r) ed_->prog.strRowStepNo[r].clear();
    for (int r = 0; r < 48; ++r) {
      // The first and third row of each group get a text, in steps of 7: row 0 has "0", row 2 has
      // "7", row 4 has "14", up to row 46 with "161".
      if (r % 4 == 0 || r % 4 == 2) {
        ed_->prog.strRowStepNo[r] = QString::number(step);
        step += 7;
      }
    }
    // The largest int16_t value lies beyond every row, so whatever row an edit marks as dirty
    // shows up as a change.
    ed_->view.intFirstDirtyRow = 32767;
  }

  // Returns the live record, not a copy, so a test can also change it. The slot is not
  // range-checked.
  typUndoRecord& rec(int32_t slot) { return ed_->edit.udtUndoRecords[static_cast<size_t>(slot)]; }
  EditorSnapshot Snap() { return TakeSnapshot(ed(), kRows); }

  // Sets both mark flags, not just its own, so a line mark left by an earlier call cannot stay
  // active beside the block mark.
  void BlockMark(int colFrom, int rowFrom, int colTo, int rowTo) {
    ed().ladder.blnBlockMark = true;
    ed().ladder.blnLineMark = false;
    ed().ladder.intMarkColFrom = static_cast<int16_t>(colFrom);
    ed().ladder.intMarkRowFrom = static_cast<int16_t>(rowFrom);
    ed().ladder.intMarkColTo = static_cast<int16_t>(colTo);
    ed().ladder.intMarkRowTo = static_cast<int16_t>(rowTo);
  }
  // Borrows BlockMark for the coordinates, then swaps the two flags. Columns 0 to 10 span the ten
  // contact columns and the output column.
  void LineMark(int rowFrom, int rowTo) {
    BlockMark(0, rowFrom, 10, rowTo);
    ed().ladder.blnBlockMark = false;
    ed().ladder.blnLineMark = true;
  }
};
