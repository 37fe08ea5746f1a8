// Cut, Copy, Paste, the clipboard items and Tidy Net driven through the
// main window's menu items offscreen; the grid, the system clipboard and
// the instruction list are checked after each step.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <memory>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/tests/qt_print.h"
#include "editor/editing/editcursor.h"
#include "editor/editing/editstate.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/editing/undo.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/frmmain.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "editor/translate/translate.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/settings.h"

namespace {

// Runs the clipboard and tidy commands as a user would, by clicking named menu items on the main
// window, with the cursor or a mark choosing what they act on. SetUp switches to overwrite mode,
// so a pasted cell replaces its target. Results are read back from the grid, the real Qt clipboard
// and the translated instruction list.
class PasteMenuTest : public MainFixture<> {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    ed_->view.blnEditModes[0] = false;  // overwrite
  }
  void Draw(const char* picture) { MainFixture::Draw(QString::fromUtf8(picture)); }
  QStringList Il() { return MainFixture::Il(*ed_); }
};

TEST_F(PasteMenuTest, CopyAndPasteFromThePopupMenu) {
  Draw("X0 X1 ~ (Y0)");
  CursorAt(1, 0);
  // No area is marked, so the copy takes the single cell under the cursor, X1.
  Click("mnuCopy2");
  EXPECT_TRUE(ed_->view.blnPasteReady);
  // (The Edit menu's own Cut, Copy and Paste items are never shown.)
  EXPECT_TRUE(Enabled("mnuPaste2"));
  CursorAt(4, 2);
  Click("mnuPaste2");
  EXPECT_EQ(ed_->ladder.udtContactCells[4][2].component, "X1");
  EXPECT_TRUE(ed_->doc.blnModified);
}

TEST_F(PasteMenuTest, CutMovesWholeRows) {
  Draw("X0 X1 ~ (Y0)\nX2 ~ (Y1)");
  ed_->ladder.blnLineMark = true;
  // A line mark over row 0 alone. The cut closes the gap and X2 moves up to row 0, so pasting at
  // row 1 puts the X0 network after it and the two swap places.
  ed_->ladder.intMarkRowFrom = ed_->ladder.intMarkRowTo = 0;
  ed_->ladder.intMarkColFrom = 0;
  ed_->ladder.intMarkColTo = 10;
  Click("mnuCut2");
  EXPECT_TRUE(ed_->view.blnPasteReady);
  EXPECT_EQ(Il(), QStringList({"LD X2", "OUT Y1"}));
  CursorAt(0, 1);
  Click("mnuPaste2");
  EXPECT_EQ(Il(), QStringList({"LD X2", "OUT Y1", "LD X0", "AND X1", "OUT Y0"}));
}

TEST_F(PasteMenuTest, TheSystemClipboardCarriesTheText) {
  Draw("X1 - - X0 ~ (Y0)");
  CursorAt(3, 0);
  Click("mnuClipboardCopy");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "KelvoID\t1\t1\tFalse\t3\r\n65\t0\t0\tX0\r\n");
  CursorAt(5, 3);
  Click("mnuClipboardPaste");
  EXPECT_EQ(ed_->ladder.udtContactCells[5][3].component, "X0");
  // Text of another kind is not pasted.
  QGuiApplication::clipboard()->setText(QStringLiteral("hello"));
  CursorAt(7, 3);
  Click("mnuClipboardPaste");
  EXPECT_EQ(ed_->ladder.udtContactCells[7][3].code, 0);
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

TEST_F(PasteMenuTest, TidyNetFromTheEditMenuIsOneUndoStep) {
  Draw("X0 - - /X1 - - - - - - (Y0)");
  CursorAt(3, 0);
  Click("mnuTidyNet");
  // The normally closed contact moves from column 3 to 1, over the horizontal lines. One undo must
  // restore both columns, the contact in 3 and the line in 1.
  EXPECT_EQ(ed_->ladder.udtContactCells[1][0].code, 'B');
  EXPECT_EQ(Il(), QStringList({"LD X0", "ANI X1", "OUT Y0"}));
  Click("mnuUndo");
  EXPECT_EQ(ed_->ladder.udtContactCells[3][0].code, 'B');
  EXPECT_EQ(ed_->ladder.udtContactCells[1][0].code, 'H');
  Click("mnuTidyNet2");
  EXPECT_EQ(ed_->ladder.udtContactCells[1][0].code, 'B');
}

}  // namespace
