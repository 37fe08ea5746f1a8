// The instruction line dialog reached the way a user reaches it: key F on
// an output cell of the ladder window in dialog mode, the line typed into
// the dialog and OK clicked; the box translates with the rest of the net.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/tests/qt_print.h"
#include "editor/editing/editcursor.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/editing/undo.h"
#include "editor/entry/entrystate.h"
#include "editor/entry/frmentry_fun_pre.h"
#include "editor/ladderview/frm16x12.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/frmmain.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "editor/entry/roles.h"
#include "editor/translate/translate.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/settings.h"

namespace {

class FunPreMain : public TwentyRowMain, public FunctionDialog {
 public:
  explicit FunPreMain(Editor& ed) : TwentyRowMain(ed) { ed.roles.functionDialog = this; }
  int funCalls = 0;
  bool RunFunctionDialog() override {
    ++funCalls;
    return false;
  }
};

class FunPreMainTest : public MainFixture<FunPreMain> {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    Draw(QStringLiteral("X0 ~ >\nX1 ~ (Y1)"));
    ResetUndo(*ed_);
  }

  enum class Button { OK, Cancel, Ref };
  // The next modal dialog: the line typed into its box, then a button.
  void AnswerNextDialog(const QString& line, Button button) {
    QTimer::singleShot(0, [this, line, button] { Answer(line, button, 0); });
  }
  void Answer(const QString& line, Button button, int tries) {
    auto* dlg = qobject_cast<frmEntry_Fun_Pre*>(QApplication::activeModalWidget());
    if (dlg == nullptr) {
      if (tries < 200) QTimer::singleShot(5, [this, line, button, tries] { Answer(line, button, tries + 1); });
      return;
    }
    shown_ << dlg->txtFunInstr->text();
    dlg->txtFunInstr->selectAll();
    QTest::keyClicks(dlg->txtFunInstr, line);
    QPushButton* b = button == Button::OK ? dlg->cmdOK : button == Button::Cancel ? dlg->cmdCancel : dlg->cmdReference;
    b->click();
  }
  // Key F in the ladder window with the cursor on a row's output cell; the
  // dialog (answered beforehand) has run when this returns.
  void KeyF(int row) {
    PlaceCursorOnOutput(*ed_, static_cast<int16_t>(row));
    const int before = shown_.size();
    QTest::keyClick(main_->LadderWindow(), Qt::Key_F);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown_.size() != before; }, 10000));
  }
  // Edit > Insert Mode switched off: an element may replace another.
  void Overwrite() {
    QAction* item = main_->Item(QStringLiteral("mnuEditModeInsert"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_FALSE(ed_->view.blnEditModes[0]);
  }
  QStringList shown_;
};

}  // namespace

TEST_F(FunPreMainTest, KeyFEntersAFunctionBoxThatTranslates) {
  main_->LoadLadderWindowHidden(0);
  ASSERT_NE(main_->LadderWindow(), nullptr);
  ASSERT_FALSE(ed_->view.blnEditModes[1]);  // dialog mode
  AnswerNextDialog(QStringLiteral("mov   k1    d0"), Button::OK);
  KeyF(0);
  ASSERT_EQ(shown_, QStringList{QString()});
  const typLadderRow& out = ed_->ladder.udtOcfCells[0];
  EXPECT_EQ(out.code, 'U');
  EXPECT_EQ(out.instruction, QStringLiteral("MOV K1 D0"));
  EXPECT_TRUE(out.operand.isEmpty());
  EXPECT_TRUE(ed_->doc.blnModified);
  EXPECT_TRUE(boxes_.boxes.isEmpty());
  EXPECT_EQ(Il(*ed_), QStringList({"LD X0", "MOV K1 D0", "LD X1", "OUT Y1"}));
  EXPECT_EQ(Il(*ed_), IlOf(QStringLiteral("X0 ~ [MOV K1 D0]\nX1 ~ (Y1)")));

  // Overwrite mode: the box opens on its line again; Cancel keeps it.
  Overwrite();
  AnswerNextDialog(QStringLiteral("INC D0"), Button::Cancel);
  KeyF(0);
  EXPECT_EQ(shown_.last(), QStringLiteral("MOV K1 D0"));
  EXPECT_EQ(out.instruction, QStringLiteral("MOV K1 D0"));
  EXPECT_EQ(out.code, 'U');

  // One undo step gives the empty output cell back.
  Click("mnuUndo");
  EXPECT_TRUE(ed_->ladder.udtOcfCells[0].instruction.isEmpty());
  EXPECT_NE(ed_->ladder.udtOcfCells[0].code, 'U');
}

TEST_F(FunPreMainTest, KeyFOverACoilAndRef) {
  DrawLadder(*ed_, QStringLiteral("X0 ~ (Y0)\nX1 ~ (Y1)"));
  main_->LoadLadderWindowHidden(0);
  Overwrite();
  // Ref hands the line over; the full dialog (not confirmed here) leaves the
  // coil as it was.
  AnswerNextDialog(QStringLiteral("DMOVP D0 D2"), Button::Ref);
  KeyF(1);
  EXPECT_EQ(main_->funCalls, 1);
  EXPECT_EQ(ed_->entry.strFunPreText, QStringLiteral("DMOVP D0 D2"));
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].code, 'O');
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].operand, QStringLiteral("Y1"));
  // OK puts the function box in place of the coil.
  AnswerNextDialog(QStringLiteral("DMOVP D0 D2"), Button::OK);
  KeyF(1);
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].code, 'U');
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].instruction, QStringLiteral("DMOVP D0 D2"));
  EXPECT_TRUE(ed_->ladder.udtOcfCells[1].operand.isEmpty());
  const QStringList il = Il(*ed_);
  EXPECT_TRUE(il.contains(QStringLiteral("DMOVP D0 D2"))) << il.join(u'|').toStdString();
  EXPECT_EQ(il, QStringList({"LD X0", "OUT Y0", "LD X1", "DMOVP D0 D2"}));
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}
