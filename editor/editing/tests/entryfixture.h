// Test helpers of the cursor, entry, insert-mode and jump-tag procedures: an
// editor on a model with compare contacts and an open project, a ladder
// window laid out for 20 rows, entry dialogs that a test scripts (OK with a
// text, or Cancel), a scripted message box, and the translation of the
// grid for comparison with a drawn ladder.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "editor/editing/tests/translatedil.h"
#include "editor/ladderview/roles.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/restext.h"
#include "editor/core/tests/qt_print.h"
#include "editor/editing/editcursor.h"
#include "editor/editing/editstate.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/editing/tests/translatedil.h"
#include "editor/editing/undo.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/translate/translate.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

// The entry dialogs as a user answers them: each runs its script (which
// writes the cell as the dialog's OK would and answers true for a confirmed
// dialog), or is cancelled when it has none.
class EntryForward : public EntryDialogs {
 public:
  explicit EntryForward(Editor& ed) : ed_(ed) { ed.roles.entryDialogs = this; }
  ~EntryForward() override {
    if (ed_.roles.entryDialogs == this) ed_.roles.entryDialogs = nullptr;
  }

  QStringList dialogs;
  std::vector<EntryRequest> requests;  // each dialog's request, in order
  std::function<bool(Editor&)> onContact, onCompare, onOut2, onCoil, onFunction;

  bool RunContactDialog(const EntryRequest& r) override { return Run("Contact", r, onContact); }
  bool RunCompareDialog(const EntryRequest& r) override { return Run("Compare", r, onCompare); }
  bool RunOutputDialog(const EntryRequest& r) override { return Run("Out2", r, onOut2); }
  bool RunCoilDialog(const EntryRequest& r) override { return Run("Coil", r, onCoil); }
  bool RunFunctionLineDialog(const EntryRequest& r) override { return Run("Fun_Pre", r, onFunction); }

 private:
  // As the main window runs a dialog: its working state from the request.
  bool Run(const char* name, const EntryRequest& request, const std::function<bool(Editor&)>& script) {
    dialogs << QString::fromLatin1(name);
    requests.push_back(request);
    ApplyEntryRequest(ed_, request);
    return script && script(ed_);
  }
  Editor& ed_;
};

class EntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ed_ = MakeViewEditor();
    fwd_ = std::make_unique<EntryForward>(*ed_);
    ed_->view.blnFlagComment = false;
    ed_->doc.strFileState = QStringLiteral("New");
    ed_->ladder.intLadderLength = 20;
    LayOutWindow(*ed_, 1000, HeightForRows(*ed_, 20));
    ResetUndo(*ed_);
    ed_->edit.udtLineCell.code = 'H';
    ed_->view.blnEditModes = {false, true};  // overwrite, quick
  }
  void TearDown() override { fwd_.reset(); }

  Editor& ed() { return *ed_; }
  EntryForward& fwd() { return *fwd_; }
  LadderViewState& view() { return ed_->view; }
  typLadderCell& cell(int column, int row) { return ed_->ladder.udtContactCells[column][row]; }
  typLadderRow& out(int row) { return ed_->ladder.udtOcfCells[row]; }

  void Modes(bool insert, bool quick) { ed_->view.blnEditModes = {insert, quick}; }

  // Puts the cursor on a contact cell (column 0..9) or the output cell (10)
  // of an absolute row that is on screen.
  void CursorAt(int column, int row) {
    const int16_t screenRow = static_cast<int16_t>(row - view().intRowOffset);
    if (column == 10) {
      PlaceCursorOnOutput(ed(), screenRow);
    } else {
      int16_t index = static_cast<int16_t>(screenRow * 10 + column);
      PlaceCursorOnContact(ed(), index);
    }
  }
  // Column and absolute row of the cursor.
  std::pair<int, int> Cursor() const { return {ed_->view.intCursorCol, CursorGridRow(*ed_)}; }

  // The codes of a row's contact cells as text ("." for an empty cell,
  // "c" for a compare-contact continuation, "=" for its head).
  QString Codes(int row) const {
    QString s;
    for (int c = 0; c < kLadderColumns; ++c) {
      const int16_t code = ed_->ladder.udtContactCells[c][row].code;
      if (code == 0) s += u'.';
      else if (code == kCellCompareHead) s += u'=';
      else if (code >= kCellCompareFirst && code <= kCellCompareLast) s += u'c';
      else s += QChar(code);
    }
    return s;
  }

  QStringList Boxes() const {
    QStringList texts;
    for (const msgbox::Request& r : boxes_.boxes) texts << r.text;
    return texts;
  }

  // The instruction list of the grid, each line with its blanks folded.
  static QStringList Il(Editor& e) { return TranslatedIl(e); }
  QStringList Il() { return Il(ed()); }
  static QStringList IlOf(const QString& picture) { return TranslatedIlOf(picture); }

  std::unique_ptr<Editor> ed_;
  std::unique_ptr<EntryForward> fwd_;
  msgbox::ScriptedSink boxes_;
};
