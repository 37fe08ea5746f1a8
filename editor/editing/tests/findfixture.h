// Test helpers of find and replace, go to, the coil search, the multiple
// replacement and the page commands: an editing fixture whose ladder window
// counts as loaded, so that moving the cursor to a cell scrolls the view
// model, and the absolute place of the cursor.
#pragma once

#include <QPoint>

#include "editor/core/roles.h"
#include "editor/editing/editinganswers.h"
#include "editor/editing/tests/editfixture.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/ladderview/viewservices.h"
#include "editor/ladderview/viewstate.h"

class FindForward : public LabelPages {
 public:
  explicit FindForward(Editor& ed) : ed_(ed), services_(ed), answers_(ed) {
    ed.roles.ladderView = &services_;
    ed.roles.documentEditing = &answers_;
    ed.roles.compareContacts = &answers_;
    ed.roles.labelPages = this;
    ed.view.blnWindowLoaded = true;
  }
  ~FindForward() override {
    if (ed_.roles.ladderView == &services_) ed_.roles.ladderView = nullptr;
    if (ed_.roles.labelPages == this) ed_.roles.labelPages = nullptr;
    if (ed_.roles.documentEditing == &answers_) ed_.roles.documentEditing = nullptr;
    if (ed_.roles.compareContacts == &answers_) ed_.roles.compareContacts = nullptr;
  }
  int pageUpdates = 0;
  void ResetPageTabs() override {}
  void UpdatePageTabs() override { ++pageUpdates; }

 private:
  Editor& ed_;
  LadderViewServices services_;
  EditingAnswers answers_;
};

class FindTest : public EditingFixture<FindForward> {
 protected:
  // (column, absolute row) of the cursor; column 10 the output cell.
  QPoint Cursor() {
    return QPoint(view().blnCursorInContact ? view().intCursorCol : 10, CursorGridRow(ed()));
  }
};
