// Test helpers of the mark and row procedures: an editor on a model with
// compare contacts, a ladder window laid out for 20 rows, a fake of the roles
// that records the page-tab rebuilds and answers the entry dialogs of fast
// entry, a scripted message box and snapshots of the grid.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "editor/core/roles.h"
#include "editor/editing/roles.h"
#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/tests/qt_print.h"
#include "editor/editing/editstate.h"
#include "editor/editing/tests/editfixture.h"
#include "editor/editing/tests/gridsnapshot.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/editing/undo.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "platform/messagebox.h"

// The label pages and the double clicks the row procedures ask for.
class RowsForward : public LabelPages, public CellDoubleClicks {
 public:
  explicit RowsForward(Editor& ed) : ed_(ed) {
    ed.roles.labelPages = this;
    ed.roles.cellDoubleClicks = this;
  }
  ~RowsForward() override {
    if (ed_.roles.labelPages == this) ed_.roles.labelPages = nullptr;
    if (ed_.roles.cellDoubleClicks == this) ed_.roles.cellDoubleClicks = nullptr;
  }

  int pageUpdates = 0;
  QStringList dialogs;  // "C<cell>" or "O<row>" per double click
  // What the entry dialog does when it opens: fills the cell, or cancels.
  std::function<void(Editor&)> onDialog;

  void UpdatePageTabs() override { ++pageUpdates; }
  // The other label-page calls, by name.
  QStringList pageCalls;
  void ResetPageTabs() override { pageCalls << QStringLiteral("ResetPageTabs"); }
  void OpenContactEntry(int16_t index) override {
    dialogs << QStringLiteral("C%1").arg(index);
    if (onDialog) onDialog(ed_);
  }
  void OpenOutputEntry(int16_t row) override {
    dialogs << QStringLiteral("O%1").arg(row);
    if (onDialog) onDialog(ed_);
  }

 private:
  Editor& ed_;
};

class RowsTest : public EditingFixture<RowsForward> {
 protected:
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
};
