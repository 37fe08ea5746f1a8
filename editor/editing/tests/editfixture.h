// The base of the editing tests: an editor on a model with compare
// contacts, an open project in a ladder window laid out for 20 rows, the
// line cell "H", an empty undo ring, a fake of the roles of the test's own kind
// and a scripted message box; accessors of the grid, the cursor placed on a
// cell, scrolling and the texts of the message boxes shown.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/editing/editstate.h"
#include "editor/editing/undo.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

template <class Fwd>
class EditingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ed_ = MakeViewEditor();
    fwd_ = std::make_unique<Fwd>(*ed_);
    ed_->view.blnFlagComment = false;
    ed_->doc.strFileState = QStringLiteral("New");
    ed_->ladder.intLadderLength = initialLength_;
    LayOutWindow(*ed_, 1000, HeightForRows(*ed_, 20));
    ResetUndo(*ed_);
    ed_->edit.udtLineCell.code = 'H';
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

  int16_t initialLength_ = 40;  // the ladder's length when the window is laid out
  std::unique_ptr<Editor> ed_;
  std::unique_ptr<Fwd> fwd_;
  msgbox::ScriptedSink boxes_;
};
