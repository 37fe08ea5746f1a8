// The entry windows reached the way a user reaches them in the running
// main window: the instruction line dialog's Ref opens the full
// application-instruction dialog with the typed line, Edit > Net Comment
// and a double click on a comment row open the net comment dialog, Edit >
// Component comments opens the device comment table, View > Instruction
// List opens the instruction list window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/entry/entrystate.h"
#include "editor/entry/entrywindows.h"
#include "editor/entry/frmentry_comment_comp2.h"
#include "editor/entry/frmentry_comment_net.h"
#include "editor/entry/frmentry_fun.h"
#include "editor/entry/frmentry_fun_pre.h"
#include "editor/entry/frminstlist.h"
#include "editor/ladderview/viewclicks.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/tests/mainfixture.h"

namespace {

// The instruction list windows there are.
QList<frmInstList*> InstListWindows() {
  QList<frmInstList*> out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* il = qobject_cast<frmInstList*>(w)) out << il;
  return out;
}

class EntryWindowsMain : public MainFixture<> {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    main_->LoadLadderWindowHidden(0);
    ASSERT_NE(main_->LadderWindow(), nullptr);
  }
  // Runs `answer` on the next modal dialog of type D once it shows.
  template <class D>
  void AnswerNext(std::function<void(D*)> answer) {
    QTimer::singleShot(0, [this, answer] { Poll<D>(answer, 0); });
  }
  template <class D>
  void Poll(std::function<void(D*)> answer, int tries) {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!d) {
      if (tries < 400) QTimer::singleShot(5, [this, answer, tries] { Poll<D>(answer, tries + 1); });
      return;
    }
    ++answered_;
    answer(d);
  }
  int answered_ = 0;
};

TEST_F(EntryWindowsMain, RefHandsTheLineToTheApplicationInstructionDialog) {
  Draw(QStringLiteral("X0 ~ >\nX1 ~ (Y1)"));
  QStringList seen;
  AnswerNext<frmEntry_Fun_Pre>([&](frmEntry_Fun_Pre* d) {
    QTest::keyClicks(d->txtFunInstr, QStringLiteral("MOV K1 D0"));
    AnswerNext<frmEntry_Fun>([&](frmEntry_Fun* f) {
      seen << f->txtFunNam->text() << f->txtPar[0]->text() << f->txtPar[1]->text();
      f->txtPar[1]->setText(QStringLiteral("D5"));
      f->cmdOK->click();
    });
    d->cmdReference->click();
  });
  PlaceCursorOnOutput(*ed_, 0);
  QTest::keyClick(main_->LadderWindow(), Qt::Key_F);
  // The answers are the events to wait for; the time-out only guards.
  EXPECT_TRUE(QTest::qWaitFor([&] { return answered_ >= 2; }, 10000));
  ASSERT_EQ(answered_, 2);
  EXPECT_EQ(seen, (QStringList{"MOV", "K1", "D0"}));
  const typLadderRow& out = ed_->ladder.udtOcfCells[0];
  EXPECT_EQ(out.code, 'U');
  EXPECT_EQ(out.instruction, QStringLiteral("MOV K1 D5 "));
  EXPECT_EQ(Il(*ed_), QStringList({"LD X0", "MOV K1 D5", "LD X1", "OUT Y1"}));

  // Cancel in the full dialog leaves the cell as it was before.
  answered_ = 0;
  AnswerNext<frmEntry_Fun_Pre>([&](frmEntry_Fun_Pre* d) {
    d->txtFunInstr->setText(QStringLiteral("INC D9"));
    AnswerNext<frmEntry_Fun>([&](frmEntry_Fun* f) { f->cmdCancel->click(); });
    d->cmdReference->click();
  });
  // A double click on the function box opens the instruction line dialog.
  OutputCell_DblClick(*ed_, 0);
  // The answers are the events to wait for; the time-out only guards.
  EXPECT_TRUE(QTest::qWaitFor([&] { return answered_ >= 2; }, 10000));
  ASSERT_EQ(answered_, 2);
  EXPECT_EQ(out.instruction, QStringLiteral("MOV K1 D5 "));
  EXPECT_EQ(out.code, 'U');
}

TEST_F(EntryWindowsMain, NetCommentFromTheMenuAndByDoubleClick) {
  Draw(QStringLiteral("X1 ~ (Y1)"));
  CursorAt(10, 1);
  AnswerNext<frmEntry_Comment_Net>([](frmEntry_Comment_Net* d) {
    QTest::keyClicks(d->txtNetCmt[0], QStringLiteral("Pumps"));
    d->cmdOK->click();
  });
  Click("mnuEditLadder_NetCmt");
  ASSERT_EQ(answered_, 1);
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].instruction, QStringLiteral("CMT"));
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].operand, QStringLiteral("Pumps"));
  EXPECT_EQ(ed_->ladder.udtContactCells[9][1].code, 'H');

  // A double click on the comment row opens it again with its text.
  QString shown;
  AnswerNext<frmEntry_Comment_Net>([&](frmEntry_Comment_Net* d) {
    shown = d->txtNetCmt[0]->text();
    d->txtNetCmt[1]->setText(QStringLiteral("and valves"));
    d->cmdOK->click();
  });
  OutputCell_DblClick(*ed_, 1);
  ASSERT_EQ(answered_, 2);
  EXPECT_EQ(shown, QStringLiteral("Pumps"));
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].operand, QStringLiteral("Pumps\rand valves"));
  EXPECT_FALSE(ed_->view.blnNetCmtEditFromView);
}

TEST_F(EntryWindowsMain, CommentTableFromTheEditMenu) {
  Draw(QStringLiteral("X1 ~ (Y1)"));
  int rows = -1;
  AnswerNext<frmEntry_Comment_Comp2>([&](frmEntry_Comment_Comp2* t) {
    t->ShowCompClass(QStringLiteral("ALL"));
    rows = t->MSFlexGrid1->rowCount();
    t->cbOK->click();
  });
  Click("mnuEditCompComment");
  ASSERT_EQ(answered_, 1);
  EXPECT_EQ(rows, 2);  // X1 and Y1, the numbers the program uses
}

TEST_F(EntryWindowsMain, InstructionListFromTheViewMenu) {
  Draw(QStringLiteral("X1 ~ (Y1)"));
  ShowLadderWindow();
  ParseLadder(*ed_);  // the list shows the last translation
  Click("mnuInstList");
  const QList<frmInstList*> open = InstListWindows();
  ASSERT_EQ(open.size(), 1);
  frmInstList* w = open[0];
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(ed_->view.blnInstListOpen);
  const QStringList lines = w->ListLines();
  ASSERT_GE(lines.size(), 3);
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("LD     X1")));
  // One window at most: the item shows the same one again.
  Click("mnuInstList");
  EXPECT_EQ(InstListWindows(), QList<frmInstList*>({w}));
  w->close();
  EXPECT_FALSE(ed_->view.blnInstListOpen);
}

}  // namespace
