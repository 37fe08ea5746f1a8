// A user draws a ladder with the keyboard in the main window: a contact and
// a coil, a second contact and a MOV box through the entry dialogs, then
// compiles, saves the project, opens it again and gets the same instruction
// list.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "editor/core/ladder.h"
#include "editor/core/tests/qt_print.h"
#include "editor/entry/entrydialog.h"
#include "editor/entry/frmentry_fun_pre.h"
#include "editor/ladderview/frm16x12.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "platform/dialogs.h"

namespace {

// An element dialog: the number typed into the number box, then OK.
void TypeNumberAndOk(const QString& number) {
  WhenDialogOpens([number](QWidget* w) {
    auto* dlg = qobject_cast<EntryDialogBase*>(w);
    ASSERT_NE(dlg, nullptr) << w->metaObject()->className();
    QTest::keyClicks(dlg->cboCompTypeNum->lineEdit(), number);
    QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
  });
}

// The instruction line dialog: the line typed, then OK.
void TypeLineAndOk(const QString& line) {
  WhenDialogOpens([line](QWidget* w) {
    auto* dlg = qobject_cast<frmEntry_Fun_Pre*>(w);
    ASSERT_NE(dlg, nullptr) << w->metaObject()->className();
    dlg->txtFunInstr->clear();
    QTest::keyClicks(dlg->txtFunInstr, line);
    QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
  });
}

class DrawingTest : public MainFixture<> {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    main_->show();
    main_->frm16x12_LoadHidden(0);
    ladder_ = main_->LadderWindow();
    ASSERT_NE(ladder_, nullptr);
    ladder_->show();
    LayOutWindow(*ed_, 1000, HeightForRows(*ed_, 20));
    CursorAt(0, 0);
  }

  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(ladder_, key, mods); }

  QWidget* ladder_ = nullptr;
  clk::ManualClock clock_;
};

TEST_F(DrawingTest, DrawCompileSaveAndReopen) {
  // Row 0: X0 and the coil Y0; the coil closes the row with lines.
  TypeNumberAndOk(QStringLiteral("X0"));
  Key(Qt::Key_A);
  EXPECT_EQ(ed_->ladder.udtContactCells[0][0].component, "X0");
  TypeNumberAndOk(QStringLiteral("Y0"));
  Key(Qt::Key_O);
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].operand, "Y0");

  // The coil sent the cursor to the start of the next row.
  EXPECT_EQ(ed_->view.intCursorRow, 1);
  EXPECT_EQ(ed_->view.intCursorCol, 0);

  // Row 1: X1 and a MOV box.
  TypeNumberAndOk(QStringLiteral("X1"));
  Key(Qt::Key_A);
  TypeLineAndOk(QStringLiteral("mov  k10 d0"));
  Key(Qt::Key_F);
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].instruction, "MOV K10 D0");
  EXPECT_TRUE(boxes_.boxes.isEmpty()) << boxes_.boxes.size();

  // Compile.
  Click("mnuToolParsing");
  ASSERT_EQ(ed_->doc.blnParsingOK, -1);
  const QStringList drawn = Il(*ed_);
  EXPECT_TRUE(drawn.contains(QStringLiteral("LD X0"))) << drawn.join(u'|').toStdString();
  EXPECT_TRUE(drawn.contains(QStringLiteral("MOV K10 D0"))) << drawn.join(u'|').toStdString();
  EXPECT_EQ(drawn, IlOf(QStringLiteral("X0 ~ (Y0)\nX1 ~ [MOV K10 D0]")));

  // Save under a name, forget the grid, open the file again.
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("DRAWN.PLC"));
  dialogs::ScriptedProvider files;
  files.saveAnswers << path;
  Click("mnuFileSaveAs");
  ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
  EXPECT_EQ(ed_->doc.blnModified, 0);
  ClearLadderGrid(*ed_, true);
  ed_->doc.blnModified = 0;
  files.openAnswers << path;
  Click("mnuFileOpen");
  EXPECT_EQ(ed_->ladder.udtContactCells[0][0].component, "X0");
  Click("mnuToolParsing");
  ASSERT_EQ(ed_->doc.blnParsingOK, -1);
  EXPECT_EQ(Il(*ed_), drawn);
}

TEST_F(DrawingTest, WindowSplitMenuSplitsTheLadderWindow) {
  QAction* split = main_->Item(QStringLiteral("mnuWindowSplit"));
  ASSERT_NE(split, nullptr);
  ASSERT_TRUE(split->isCheckable());
  EXPECT_FALSE(split->isChecked());
  split->trigger();
  EXPECT_TRUE(split->isChecked());
  EXPECT_NE(ed_->view.intWindowSplit[0], 0);
  EXPECT_EQ(ed_->view.intPaneRows[0] + ed_->view.intPaneRows[1], ed_->view.intRowsShown);
  EXPECT_EQ(ed_->view.intPaneRows[0], ed_->view.intRowsShown / 2);
  // Dragging the splitter bar to the top edge ends the split and clears
  // the check mark.
  auto* frm = main_->LadderWindow();
  QApplication::processEvents();
  const QPoint top(50, 0);
  QTest::mousePress(frm->pbSplit2, Qt::LeftButton, {}, top);
  QTest::mouseMove(frm->pbSplit2, top - QPoint(0, frm->pbSplit2->y()));
  QTest::mouseRelease(frm->pbSplit2, Qt::LeftButton, {}, top - QPoint(0, frm->pbSplit2->y()));
  EXPECT_EQ(ed_->view.intWindowSplit[0], 0);
  EXPECT_FALSE(split->isChecked());
  // And the menu turns it on and off again.
  split->trigger();
  EXPECT_NE(ed_->view.intWindowSplit[0], 0);
  split->trigger();
  EXPECT_EQ(ed_->view.intWindowSplit[0], 0);
  EXPECT_EQ(ed_->view.intPaneRows[0], ed_->view.intRowsShown);
}

TEST_F(DrawingTest, TheLadderWindowRedrawsWhenAskedDirectly) {
  // An upload of a backup package redraws the ladder without the view's
  // short cuts: the window shows what the grid now holds.
  DrawLadder(*ed_, QStringLiteral("X7 ~ (Y7)"));
  EXPECT_NE(ed_->view.ctl.lblCompNum[0].caption, QStringLiteral("X7"));
  main_->frm16x12_RealShow_VisualObject_InForm(0);
  EXPECT_EQ(ed_->view.ctl.lblCompNum[0].caption, QStringLiteral("X7"));
  EXPECT_EQ(ed_->view.ctl.lblCompNum_OCF[0].caption, QStringLiteral("Y7"));
}

}  // namespace
