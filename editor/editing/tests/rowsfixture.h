// Test helpers of the mark and row procedures: an editor on a model with
// compare contacts, a ladder window laid out for 20 rows, a forward object
// that records the page-tab rebuilds and answers the entry dialogs of fast
// entry, a scripted message box and snapshots of the grid.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/tests/qt_print.h"
#include "editor/editing/tests/gridsnapshot.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/editing/undo.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "platform/messagebox.h"

class RowsForward : public Forward {
 public:
  explicit RowsForward(Editor& ed) : ed_(ed) { ed.ui = this; }
  ~RowsForward() override {
    if (ed_.ui == this) ed_.ui = &ed_.defaultForward;
  }

  int pageUpdates = 0;
  QStringList dialogs;  // "C<cell>" or "O<row>" per double click
  // What the entry dialog does when it opens: fills the cell, or cancels.
  std::function<void(Editor&)> onDialog;

  void frm16x12_PageUpdateName() override { ++pageUpdates; }
  void frm16x12_imgCompType_DblClick(int16_t index) override {
    dialogs << QStringLiteral("C%1").arg(index);
    if (onDialog) onDialog(ed_);
  }
  void frm16x12_imgConnectType_OCF_DblClick(int16_t row) override {
    dialogs << QStringLiteral("O%1").arg(row);
    if (onDialog) onDialog(ed_);
  }

 private:
  Editor& ed_;
};

class RowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ed_ = MakeViewEditor();
    fwd_ = std::make_unique<RowsForward>(*ed_);
    ed_->neighbours.blnFlagComment = 0;
    ed_->doc.strFileState = QStringLiteral("New");
    ed_->ladder.intLadderLength = 40;
    LayOutWindow(*ed_, 1000, HeightForRows(*ed_, 20));
    ResetUndo(*ed_);
    ed_->main.udtLineCell.code = 'H';
  }
  void TearDown() override { fwd_.reset(); }

  Editor& ed() { return *ed_; }
  EditState& edit() { return ed_->edit; }
  LadderViewState& view() { return ed_->view; }
  lv::LadderControls& ctl() { return ed_->view.ctl; }
  typLadderCell& cell(int column, int row) { return ed_->ladder.udtContactCells[column][row]; }
  typLadderRow& out(int row) { return ed_->ladder.udtOcfCells[row]; }

  // Puts the cursor on a contact cell (column 0..9) or the output cell (10)
  // of an absolute row that is on screen.
  void CursorAt(int column, int row) {
    const int16_t screenRow = static_cast<int16_t>(row - view().intRowOffset);
    if (column == 10) {
      int16_t r = screenRow;
      MoveCursorToOutput(ed(), r);
    } else {
      int16_t index = static_cast<int16_t>(screenRow * 10 + column);
      MoveCursorToContact(ed(), index);
    }
  }
  // Scrolls the pane so that row is on screen row 0.
  void ScrollTo(int row) {
    GetNewVScrollBar_Max(ed());
    SetVScroll1Value(ed(), row);
  }

  QStringList Boxes() const {
    QStringList texts;
    for (const msgbox::Request& r : boxes_.boxes) texts << r.text;
    return texts;
  }
  // Records of the group just before the position, first and last included.
  int LastGroupRecords() {
    int32_t slot = PrevUndoSlot(ed());
    const typUndoRecord& last = ed().edit.udtUndoRecords[slot];
    if (last.intGroup < 0) return 0;
    int count = 1;
    for (;;) {
      slot = slot == 0 ? kUndoLastSlot : slot - 1;
      const typUndoRecord& r = ed().edit.udtUndoRecords[slot];
      if (r.intGroup != last.intGroup) return count;
      ++count;
      if (r.strCode.startsWith(u'@')) return count;
    }
  }

  std::unique_ptr<Editor> ed_;
  std::unique_ptr<RowsForward> fwd_;
  msgbox::ScriptedSink boxes_;
};
