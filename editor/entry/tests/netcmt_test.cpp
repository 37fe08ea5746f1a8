// The net comment of a comment row: the two lines a stored comment opens
// as, the comment two lines compose (byte widths, the CR rule), and the
// dialog driven as a user drives it (keys, OK, Cancel, Esc).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/roles.h"
#include "editor/core/tests/qt_print.h"
#include "editor/editing/editstate.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/editing/undo.h"
#include "editor/entry/entrystate.h"
#include "editor/entry/frmentry_comment_net.h"
#include "editor/entry/netcmtentry.h"
#include "editor/entry/tests/entrytestbase.h"
#include "editor/ladderview/viewstate.h"
#include "platform/ansicodec.h"

namespace {

// QApplication refers to argc and argv for as long as it lives, so these have static storage
// rather than being locals of SetUpTestSuite.
int argc_ = 1;
char arg0_[] = "entry_netcmt_tests";
char* argv_[] = {arg0_, nullptr};

// The page tabs as the dialog asks for them to be rebuilt.
class PageTabs : public LabelPages {
 public:
  void ResetPageTabs() override {}
  // Only counts the requests. A test compares the count with the number of rebuilds that its
  // change of the comment should cause.
  void UpdatePageTabs() override { ++updates; }
  int updates = 0;
};

// Exactly the width limit of one line in a code page where 'a' takes one byte; one more letter
// makes the line too wide.
const QString kHundred = QString(100, u'a');
const QChar kCr(u'\r');

class NetCommentTest : public EntryTestBase {
 protected:
  // Widgets need a QApplication and a process may hold only one, so it is made only if none exists
  // yet. It is not deleted and serves the tests that follow.
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc_, argv_);
  }
  NetCommentTest() : EntryTestBase(kModelKY1) {
    ResetUndo(ed());
    ed().roles.labelPages = &tabs_;
  }
  // Column 10 is the output cell; the contact cells of a row are columns 0 to 9.
  void CursorOnOutput(int row) { Cursor(10, row); }
  // Returns a reference, so a test can write a stored comment straight into the row. Cell() below
  // returns a copy of the code.
  typLadderRow& Out(int r) { return ed().ladder.udtOcfCells[r]; }
  int16_t Cell(int c, int r) { return ed().ladder.udtContactCells[c][r].code; }
  // Replaces the text of a box by key events. Without the clear, the keys would be added to the
  // text the dialog had loaded.
  static void Type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
  }
  PageTabs tabs_;
};

TEST(NetCommentLines, ComposeAndSplitAgain) {
  // Widths are counted in bytes of the current code page, so it is fixed first: in this one the
  // hundred letters are 100 bytes.
  ansi::SetCurrent(ansi::CodePage::Western);
  const struct {
    QString first, second, stored;
  } cases[] = {
      // A full first line runs on into the second: 200 bytes, no break.
      {kHundred, QStringLiteral("second line"), kHundred + QStringLiteral("second line")},
      {kHundred, kHundred, kHundred + kHundred},
      // An empty first line: the break and the second line.
      {QString(), QStringLiteral("below"), QString(kCr) + QStringLiteral("below")},
      // A second line of blanks only: the first line alone.
      {QStringLiteral("first"), QStringLiteral("    "), QStringLiteral("first")},
      // Trailing blanks go; the break stands between narrower lines.
      {QStringLiteral("first  "), QStringLiteral("second "), QStringLiteral("first") + kCr + QStringLiteral("second")},
      {QStringLiteral("#Page one"), QString(), QStringLiteral("#Page one")},
  };
  // Each case goes both ways: the two lines are composed, and the result is split again. The split
  // gives back the typed lines without their trailing blanks, so "first  " returns as "first" and
  // a second line of four blanks returns empty.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    const QString stored = ComposeNetComment(c.first, c.second);
    EXPECT_EQ(stored, c.stored);
    QString a, b;
    NetCmtLinesOf(stored, a, b);
    EXPECT_EQ(a, c.first.trimmed().isEmpty() ? QString() : QString(c.first).remove(QRegularExpression(" +$")));
    EXPECT_EQ(b, QString(c.second).remove(QRegularExpression(" +$")));
  }
}

TEST(NetCommentLines, WidthCountsBytes) {
  ansi::SetCurrent(ansi::CodePage::Traditional);
  const QString dbcs50(50, QChar(0x4E2D));  // 100 bytes
  const QString dbcs51(51, QChar(0x4E2D));  // 102 bytes
  EXPECT_TRUE(NetCmtLineFits(dbcs50));
  EXPECT_FALSE(NetCmtLineFits(dbcs51));
  // 103 characters, but the three trailing blanks do not count towards the width. The next check
  // has a letter in their place, which makes 101 bytes.
  EXPECT_TRUE(NetCmtLineFits(kHundred + QStringLiteral("   ")));
  EXPECT_FALSE(NetCmtLineFits(kHundred + QStringLiteral("b")));
  // The code page is set for the process, not for this test, so Western is put back for whatever
  // runs next.
  ansi::SetCurrent(ansi::CodePage::Western);
}

TEST_F(NetCommentTest, OpensWithTheTextsAndTheTwoLines) {
  // The picture only makes row 0 a comment row. Its operand is then replaced by a text with a CR,
  // at which the dialog must split it.
  DrawLadderRow(ed(), QStringLiteral("~ [CMT x]"), 0);
  Out(0).operand = QStringLiteral("upper") + kCr + QStringLiteral("lower");
  CursorOnOutput(0);
  frmEntry_Comment_Net dlg(ed());
  EXPECT_FALSE(dlg.Confirmed());
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Net Comment Entry"));
  EXPECT_EQ(dlg.Label1->text(), QStringLiteral("Enter Net Comment contents"));
  EXPECT_EQ(dlg.txtNetCmt[0]->toolTip(), QStringLiteral("(You can comment this Net with 2 X 80 characters)"));
  // QLineEdit counts characters here, not bytes. In a double-byte code page the box can therefore
  // hold a line that is too wide, which TooWideLineIsRedAndOkDoesNothing covers.
  EXPECT_EQ(dlg.txtNetCmt[0]->maxLength(), 100);
  EXPECT_EQ(dlg.txtNetCmt[1]->maxLength(), 100);
  EXPECT_EQ(dlg.property("HelpContextID").toInt(), 307);
  // A dialog presses its default button on Return, but Return in the first line has to move on to
  // the second one.
  EXPECT_FALSE(dlg.cmdOK->isDefault());
  EXPECT_EQ(dlg.txtNetCmt[0]->text(), QStringLiteral("upper"));
  EXPECT_EQ(dlg.txtNetCmt[1]->text(), QStringLiteral("lower"));
}

// The first line is filled to exactly 100 bytes, so the stored operand runs on into "joined"
// without a CR. Return in the first line moves on; Return in the second confirms.
TEST_F(NetCommentTest, EnterMovesOnAndConfirmsOnAnEmptyRow) {
  CursorOnOutput(2);
  const int32_t pos = ed().edit.lngUndoPos;
  {
    frmEntry_Comment_Net dlg(ed());
    Type(dlg.txtNetCmt[0], kHundred);
    QTest::keyClick(dlg.txtNetCmt[0], Qt::Key_Return);
    QTest::keyClicks(dlg.txtNetCmt[1], QStringLiteral("joined"));
    QTest::keyClick(dlg.txtNetCmt[1], Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.Confirmed());
  }
  EXPECT_TRUE(sink_.boxes.isEmpty());
  EXPECT_EQ(Out(2).code, 'U');
  EXPECT_EQ(Out(2).instruction, QStringLiteral("CMT"));
  EXPECT_EQ(Out(2).operand, kHundred + QStringLiteral("joined"));
  // Confirming on an empty row also fills its ten contact cells, not only the output cell.
  for (int c = 0; c < 10; ++c) EXPECT_EQ(Cell(c, 2), 'H') << c;
  EXPECT_TRUE(ed().doc.blnModified);
  EXPECT_FALSE(ed().view.blnCursorInContact);
  // Neither the old nor the new text starts with "#", so the tabs stay as they are.
  EXPECT_EQ(tabs_.updates, 0);
  // The undo entry holds the output cell as it was: empty.
  EXPECT_NE(ed().edit.lngUndoPos, pos);
  Undo(ed());
  EXPECT_EQ(Out(2).code, 0);
  EXPECT_TRUE(Out(2).operand.isEmpty());
  EXPECT_TRUE(Out(2).instruction.isEmpty());

  // Opened again on the stored comment: the same two lines.
  DrawLadderRow(ed(), QStringLiteral("~ [CMT x]"), 3);
  // No CR separates the lines here, so the dialog has to split by width, after the first 100
  // bytes.
  Out(3).operand = kHundred + QStringLiteral("joined");
  CursorOnOutput(3);
  frmEntry_Comment_Net again(ed());
  EXPECT_EQ(again.txtNetCmt[0]->text(), kHundred);
  EXPECT_EQ(again.txtNetCmt[1]->text(), QStringLiteral("joined"));
}

TEST_F(NetCommentTest, UpAndDownMoveBetweenTheLines) {
  CursorOnOutput(0);
  frmEntry_Comment_Net dlg(ed());
  dlg.show();
  // QApplication::focusWidget() reports a widget only in the active window, so the dialog is shown
  // and activated before the focus is checked.
  QApplication::setActiveWindow(&dlg);
  dlg.txtNetCmt[0]->setFocus();
  QTest::keyClick(dlg.txtNetCmt[0], Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), dlg.txtNetCmt[1]);
  QTest::keyClick(dlg.txtNetCmt[1], Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), dlg.txtNetCmt[0]);
  // Both lines are empty here. Return still only moves the focus, and the dialog stays open.
  QTest::keyClick(dlg.txtNetCmt[0], Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), dlg.txtNetCmt[1]);
  EXPECT_TRUE(dlg.isVisible());
}

TEST_F(NetCommentTest, EmptyFirstLineStoresTheBreak) {
  CursorOnOutput(0);
  {
    frmEntry_Comment_Net dlg(ed());
    // Only the second box is filled. The leading CR in the stored operand keeps the text on the
    // second line when the dialog opens again.
    Type(dlg.txtNetCmt[1], QStringLiteral("second only"));
    dlg.cmdOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Out(0).operand, QString(kCr) + QStringLiteral("second only"));
  frmEntry_Comment_Net again(ed());
  EXPECT_TRUE(again.txtNetCmt[0]->text().isEmpty());
  EXPECT_EQ(again.txtNetCmt[1]->text(), QStringLiteral("second only"));
}

TEST_F(NetCommentTest, TooWideLineIsRedAndOkDoesNothing) {
  ansi::SetCurrent(ansi::CodePage::Traditional);
  CursorOnOutput(0);
  frmEntry_Comment_Net dlg(ed());
  // 51 characters of two bytes each make 102 bytes, over the 100 of a line but within the 100
  // characters the box accepts.
  dlg.txtNetCmt[0]->setText(QString(51, QChar(0x4E2D)));
  EXPECT_EQ(dlg.txtNetCmt[0]->text().size(), 51);  // the box takes it
  EXPECT_TRUE(EntryDialogBase::IsRed(dlg.txtNetCmt[0]));
  // Both ways to confirm are tried, the button and Return in the last line. Neither may store the
  // comment, close the dialog as accepted or show a message box.
  dlg.cmdOK->click();
  QTest::keyClick(dlg.txtNetCmt[1], Qt::Key_Return);
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Out(0).code, 0);
  EXPECT_FALSE(dlg.Confirmed());
  EXPECT_TRUE(sink_.boxes.isEmpty());
  // The same dialog is corrected to 50 characters, exactly 100 bytes. The red mark goes and OK
  // stores the line.
  dlg.txtNetCmt[0]->setText(QString(50, QChar(0x4E2D)));
  EXPECT_FALSE(EntryDialogBase::IsRed(dlg.txtNetCmt[0]));
  dlg.cmdOK->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Out(0).operand, QString(50, QChar(0x4E2D)));
}

// Cancel, Esc and the close box after typing leave the row as it was.
TEST_F(NetCommentTest, CancelLeavesTheRowAsItWas) {
  // An empty row and one that already holds a comment, each left in three ways: Cancel (0), Esc
  // (1) and close (2), six runs in all.
  const char* rows[] = {"", "~ [CMT old text]"};
  for (int how = 0; how < 3; ++how) {
    for (const char* picture : rows) {
      SCOPED_TRACE(how);
      SCOPED_TRACE(picture);
      DrawLadderRow(ed(), QString::fromLatin1(picture), 0);
      // A copy, not the reference that Out() returns, since a reference would follow a change and
      // the comparison below would always hold.
      const typLadderRow before = Out(0);
      const int16_t cell0 = Cell(0, 0);
      const int32_t pos = ed().edit.lngUndoPos;
      CursorOnOutput(0);
      {
        frmEntry_Comment_Net dlg(ed());
        Type(dlg.txtNetCmt[0], QStringLiteral("typed"));
        if (how == 0) dlg.cmdCancel->click();
        else if (how == 1) QTest::keyClick(dlg.txtNetCmt[0], Qt::Key_Escape);
        else dlg.close();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_FALSE(dlg.Confirmed());
      }
      EXPECT_EQ(Out(0).code, before.code);
      EXPECT_EQ(Out(0).operand, before.operand);
      EXPECT_EQ(Out(0).instruction, before.instruction);
      EXPECT_EQ(Cell(0, 0), cell0);
      // An unchanged position shows that a cancelled dialog leaves no undo entry behind.
      EXPECT_EQ(ed().edit.lngUndoPos, pos);
    }
  }
}

// A comment that names a page ("#") before or after the change rebuilds
// the page tabs.
TEST_F(NetCommentTest, PageNamesRebuildTheTabs) {
  const struct {
    const char* before;
    const char* typed;
    // The expected number of rebuilds. Going from "#A" to "#B" touches a page name on both sides
    // but still rebuilds only once.
    int updates;
  } cases[] = {{"plain", "#Page", 1}, {"#Page", "plain", 1}, {"plain", "other", 0}, {"#A", "#B", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    DrawLadderRow(ed(), QStringLiteral("~ [CMT x]"), 0);
    Out(0).operand = QString::fromLatin1(c.before);
    // The fixture is shared by all cases of the loop, so the count starts again from zero for
    // each.
    tabs_.updates = 0;
    ed().view.blnNetCmtEditFromView = true;  // opened by a double click
    CursorOnOutput(0);
    const int32_t pos = ed().edit.lngUndoPos;
    {
      frmEntry_Comment_Net dlg(ed());
      Type(dlg.txtNetCmt[0], QString::fromLatin1(c.typed));
      dlg.cmdOK->click();
    }
    ed().view.blnNetCmtEditFromView = false;
    EXPECT_EQ(Out(0).operand, QString::fromLatin1(c.typed));
    // Compared before Undo runs, so that only the updates caused by the dialog are counted.
    EXPECT_EQ(tabs_.updates, c.updates);
    // From the view: the output cell's own undo kind, as the cell was.
    EXPECT_NE(ed().edit.lngUndoPos, pos);
    Undo(ed());
    EXPECT_EQ(Out(0).operand, QString::fromLatin1(c.before));
  }
}

}  // namespace
