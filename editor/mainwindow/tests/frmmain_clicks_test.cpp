// The E key pressed in the ladder window, and a double click on a cell,
// open the real entry dialogs offscreen: at once in quick mode, through the
// key timer otherwise; a user types into the dialog and clicks OK or Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/tests/qt_print.h"
#include "editor/editing/editcursor.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/editing/undo.h"
#include "editor/entry/entrydialog.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/ladderview/viewclicks.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/frmmain.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "platform/messagebox.h"
#include "platform/settings.h"

namespace {

class MainClicksTest : public MainFixture<> {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    main_->LoadLadderWindowHidden(0);
    ladder_ = main_->LadderWindow();
    ASSERT_NE(ladder_, nullptr);
    Draw(QStringLiteral("X0 /X1 ~ (Y0)\nX2 ~ [SET M0]"));
    ResetUndo(*ed_);
  }
  // The user presses E in the ladder window: edit the element under the
  // cursor.
  void PressE() { QTest::keyClick(ladder_, Qt::Key_E); }

  // The next modal dialog that opens: its class name is recorded, the
  // operand typed into its number box, then OK (or Cancel) clicked.
  void AnswerNextDialog(const QString& operand, bool ok) {
    QTimer::singleShot(0, [this, operand, ok] { Answer(operand, ok, 0); });
  }
  void Answer(const QString& operand, bool ok, int tries) {
    auto* dlg = qobject_cast<EntryDialogBase*>(QApplication::activeModalWidget());
    if (dlg == nullptr) {
      if (tries < 200) QTimer::singleShot(5, [this, operand, ok, tries] { Answer(operand, ok, tries + 1); });
      return;
    }
    shown_ << QString::fromLatin1(dlg->metaObject()->className());
    if (!operand.isEmpty()) dlg->cboCompTypeNum->setEditText(operand);
    (ok ? dlg->cmdOK : dlg->cmdCancel)->click();
  }
  void CursorOnContact(int16_t cell) { PlaceCursorOnContact(*ed_, cell); }
  void CursorOnOutput(int16_t row) { PlaceCursorOnOutput(*ed_, row); }

  QWidget* ladder_ = nullptr;
  QStringList shown_;
};

}  // namespace

TEST_F(MainClicksTest, QuickModeOpensTheContactDialogAtOnce) {
  ed_->view.blnEditModes = {false, true};
  CursorOnContact(1);
  AnswerNextDialog(QStringLiteral("X5"), true);
  PressE();
  EXPECT_EQ(shown_, QStringList{"frmEntry_Contact"});
  EXPECT_EQ(ed_->ladder.udtContactCells[1][0].code, 'B');
  EXPECT_EQ(ed_->ladder.udtContactCells[1][0].component, "X5");
  EXPECT_EQ(ed_->view.ctl.lblCompNum[1].caption, "X5");
  EXPECT_TRUE(boxes_.boxes.isEmpty());
  // One undo step takes the change back.
  Click("mnuUndo");
  EXPECT_EQ(ed_->ladder.udtContactCells[1][0].component, "X1");
  EXPECT_EQ(ed_->ladder.udtContactCells[1][0].code, 'B');
}

TEST_F(MainClicksTest, OtherwiseTheKeyTimerOpensItAndCancelKeepsTheCell) {
  ed_->view.blnEditModes = {false, false};
  CursorOnContact(0);
  PressE();
  // Deferred: nothing is shown before the key timer runs.
  EXPECT_TRUE(shown_.isEmpty());
  EXPECT_EQ(ed_->view.intDeferredKey, 'A');
  AnswerNextDialog(QStringLiteral("X7"), false);
  // The key timer's run is the event to wait for; the time-out only guards.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !shown_.isEmpty(); }, 10000));
  EXPECT_EQ(shown_, QStringList{"frmEntry_Contact"});
  EXPECT_EQ(ed_->ladder.udtContactCells[0][0].component, "X0");
  EXPECT_EQ(ed_->ladder.udtContactCells[0][0].code, 'A');
}

TEST_F(MainClicksTest, OutputCellsOpenTheOutputAndCoilDialogs) {
  ed_->view.blnEditModes = {false, false};  // output dialogs never wait for the timer
  CursorOnOutput(0);
  AnswerNextDialog(QStringLiteral("Y3"), true);
  PressE();
  CursorOnOutput(1);
  AnswerNextDialog(QString(), false);
  PressE();
  EXPECT_EQ(shown_, (QStringList{"frmEntry_Out2", "frmEntry_Coil"}));
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].code, 'O');
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].operand, "Y3");
  EXPECT_EQ(ed_->view.ctl.lblCompNum_OCF[0].caption, "Y3");
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].operand, "M0");
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].instruction, "SET");
}

TEST_F(MainClicksTest, DoubleClickOnAContactCellOfTheView) {
  ed_->view.blnEditModes = {false, true};
  AnswerNextDialog(QStringLiteral("X10"), true);
  ContactCell_Click(*ed_, 10);
  ContactCell_DblClick(*ed_, 10);
  EXPECT_EQ(shown_, QStringList{"frmEntry_Contact"});
  EXPECT_EQ(ed_->ladder.udtContactCells[0][1].component, "X10");
}
