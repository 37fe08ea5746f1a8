// A net comment entered in the dialog travels to the simulated PLC with
// the program (its comment sectors) and comes back on upload as the same
// comment row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "editor/comm/tests/ops_fixture.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/entry/entrystate.h"
#include "editor/entry/frmentry_comment_net.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/translate/translate.h"

namespace {

// Enters two net comments through the dialog, sends the program to the simulated PLC and reads it
// back into a second editor, where the same comment texts must appear. The ladder is translated
// after the comments are entered and before the download, so that they are part of what is sent.
int argc_ = 1;
char arg0_[] = "entry_netcmt_plc_tests";
// QApplication keeps referring to argc and argv as long as it lives, so they are globals and not
// locals of the set-up.
char* argv_[] = {arg0_, nullptr};

class NetCommentPlc : public opstest::OpsTest {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc_, argv_);
  }
};

TEST_F(NetCommentPlc, EnteredCommentComesBackOnUpload) {
  ed->doc.strFileState = QStringLiteral("New");
  ed->view.intRowsShown = 20;
  // Rows 0 and 2 empty for the comments.
  DrawLadder(*ed, QStringLiteral("X0 ~ (Y0)\n\nX1 ~ (Y1)"), 1);
  // Row 0 must hold no element, as the first comment goes there.
  ed->ladder.udtContactCells[0][0] = typLadderCell{};
  // A first line of 100 characters is joined to the second without a separator. In the other case
  // the empty first line is stored as a leading "\r", which keeps the text on the second line.
  const QString hundred(100, u'c');
  const struct {
    int row;
    QString first, second, stored;
  } comments[] = {
      {0, hundred, QStringLiteral("and on"), hundred + QStringLiteral("and on")},
      {2, QString(), QStringLiteral("second line only"), QStringLiteral("\rsecond line only")},
  };
  for (const auto& c : comments) {
    ed->view.intCursorCol = 10;
    ed->view.intCursorRow = static_cast<int16_t>(c.row);
    // With no scroll offset the cursor row is also the ladder row the comment is stored in.
    ed->view.intRowOffset = 0;
    ed->view.intCursorCell = static_cast<int16_t>(c.row * 10);
    frmEntry_Comment_Net dlg(*ed);
    QTest::keyClicks(dlg.txtNetCmt[0], c.first);
    QTest::keyClicks(dlg.txtNetCmt[1], c.second);
    dlg.cmdOK->click();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    // Stops the test here if the stored form is wrong, since the upload is compared with the same
    // texts.
    ASSERT_EQ(ed->ladder.udtOcfCells[static_cast<size_t>(c.row)].operand, c.stored);
  }
  ParseLadder(*ed);
  ASSERT_TRUE(ed->doc.blnParsingOK);
  ed->main.blnFlagCmtDL = true;
  // The answer is queued before the download, which asks its question while it runs.
  boxes.Answers({msgbox::Yes});
  DownloadProgram(*ed, *port, St());
  ASSERT_EQ(Boxes().last(), GetResText(kTextDownloadOk));
  // The comment sectors were written.
  EXPECT_FALSE(Heard(QStringLiteral("32")).isEmpty() && Heard(QStringLiteral("30")).isEmpty());

  // This editor never saw the dialog, so the comments found in it come from the upload.
  auto other = Fresh();
  other->work.strWork_Now = QStringLiteral("Upload");
  UploadProgram(*other, *port, St());
  QStringList found;
  for (size_t r = 0; r < 10; ++r) {
    const typLadderRow& o = other->ladder.udtOcfCells[r];
    if (o.instruction == QLatin1String("CMT")) found << o.operand;
  }
  // Compares number, order and text of the comments in the first ten rows, but not the rows they
  // stand in.
  EXPECT_EQ(found, (QStringList{comments[0].stored, comments[1].stored}));
}

}  // namespace
