// A user draws a ladder with the keyboard in the main window: a contact and
// a coil, a second contact and a MOV box through the entry dialogs, then
// compiles, saves the project, opens it again and gets the same instruction
// list. Also what the window shows after each entry, the focus and hints of
// the entry dialogs, and undo and redo as changes of the project.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QInputMethodEvent>
#include <QTest>
#include <QToolTip>

#include "editor/core/ladder.h"
#include "editor/core/restext.h"
#include "editor/core/tests/qt_print.h"
#include "editor/core/textids.h"
#include "editor/entry/entrydialog.h"
#include "editor/entry/frmentry_fun_pre.h"
#include "editor/entry/frmentry_out2.h"
#include "editor/ladderview/frm16x12.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "platform/dialogs.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/scriptedprovider.h"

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

// An element dialog: the number typed into the number box, then Enter.
void TypeNumberAndEnter(const QString& number) {
  WhenDialogOpens([number](QWidget* w) {
    auto* dlg = qobject_cast<EntryDialogBase*>(w);
    ASSERT_NE(dlg, nullptr) << w->metaObject()->className();
    QTest::keyClicks(dlg->cboCompTypeNum->lineEdit(), number);
    QTest::keyClick(dlg->cboCompTypeNum->lineEdit(), Qt::Key_Return);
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
    ladder_ = ShowLadderWindow();
    ASSERT_NE(ladder_, nullptr);
  }

  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(ladder_, key, mods); }

  // A contact and a coil entered with the keys as a user types them.
  void EnterContactAndCoil(const char* contact, const char* coil) {
    TypeNumberAndEnter(QString::fromLatin1(contact));
    Key(Qt::Key_A);
    TypeNumberAndEnter(QString::fromLatin1(coil));
    Key(Qt::Key_O);
  }
  // The pictures the ladder window shows in its contact cells.
  std::vector<int> ShownPictures() const {
    std::vector<int> out;
    for (const auto& img : ed_->view.ctl.imgCompType) out.push_back(img.picture);
    return out;
  }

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
  ASSERT_TRUE(ed_->doc.blnParsingOK);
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
  EXPECT_FALSE(ed_->doc.blnModified);
  ClearLadderGrid(*ed_, true);
  ed_->doc.blnModified = false;
  files.openAnswers << path;
  Click("mnuFileOpen");
  EXPECT_EQ(ed_->ladder.udtContactCells[0][0].component, "X0");
  Click("mnuToolParsing");
  ASSERT_TRUE(ed_->doc.blnParsingOK);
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
  main_->RedrawLadderForTransfer(0);
  EXPECT_EQ(ed_->view.ctl.lblCompNum[0].caption, QStringLiteral("X7"));
  EXPECT_EQ(ed_->view.ctl.lblCompNum_OCF[0].caption, QStringLiteral("Y7"));
}

// The line from the last contact to a newly entered output shows at once,
// as a fresh redraw of the whole ladder would show it.
TEST_F(DrawingTest, EnteredOutputShowsTheLineFromTheLastContact) {
  struct Case {
    const char* name;
    Qt::Key key;
    const char* output;
  } cases[] = {
      {"coil", Qt::Key_O, "Y0"},
      {"timer", Qt::Key_T, "T0 K10"},
      {"counter", Qt::Key_C, "C0 K5"},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CursorAt(0, row);
    TypeNumberAndEnter(QStringLiteral("X1"));
    Key(Qt::Key_A);
    TypeNumberAndEnter(QString::fromLatin1(c.output));
    Key(c.key);
    ASSERT_EQ(ed_->ladder.udtOcfCells[row].code, 'O');
    for (int col = 1; col < kLadderColumns; ++col) ASSERT_EQ(ed_->ladder.udtContactCells[col][row].code, 'H') << col;
    const std::vector<int> shown = ShownPictures();
    int16_t top = 0;
    Show_VisualObject_InForm(*ed_, top);
    EXPECT_EQ(shown, ShownPictures());
    ++row;
  }
  EXPECT_TRUE(boxes_.boxes.isEmpty()) << boxes_.boxes.first().text.toStdString();
}

// Undo and Redo change the grid, so the project counts as changed: a saved
// project that was undone asks before it is closed.
TEST_F(DrawingTest, UndoAndRedoMarkTheProjectChanged) {
  EnterContactAndCoil("X1", "Y0");
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("UNDONE.PLC"));
  dialogs::ScriptedProvider files;
  files.saveAnswers << path;
  Click("mnuFileSave");
  ASSERT_TRUE(QFile::exists(path));
  ASSERT_FALSE(ed_->doc.blnModified);

  Click("mnuUndo");
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].code, 0);
  EXPECT_TRUE(ed_->doc.blnModified);
  ed_->doc.blnModified = false;
  Click("mnuRedo");
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].code, 'O');
  EXPECT_TRUE(ed_->doc.blnModified);

  // File > New now asks whether to save the changed project.
  Click("mnuUndo");
  boxes_.Answers({msgbox::Cancel});
  Click("mnuFileNew");
  ASSERT_FALSE(boxes_.boxes.isEmpty());
  EXPECT_EQ(boxes_.boxes.last().text, GetResText(kTextProgramChangedSave));
  EXPECT_EQ(ed_->ladder.udtContactCells[0][0].component, "X1");
}

// Closing the ladder window leaves no work area: Undo and Redo are off, the
// cursor panels empty, and the toolbar's Undo does not bring the closed
// project back.
TEST_F(DrawingTest, NoUndoWithoutTheLadderWindow) {
  EnterContactAndCoil("X1", "Y0");
  main_->Timer1_Timer();
  ASSERT_FALSE(main_->PanelText(6).trimmed().isEmpty());
  ASSERT_TRUE(Enabled("mnuUndo"));
  ASSERT_TRUE(main_->Button(11)->isEnabled());
  QWidget* frame = ladder_->parentWidget();
  ASSERT_NE(frame, nullptr);
  boxes_.Answers({msgbox::No});  // do not save
  frame->close();
  main_->Timer1_Timer();
  ASSERT_FALSE(frame->isVisible());
  EXPECT_FALSE(Enabled("mnuUndo"));
  EXPECT_FALSE(Enabled("mnuRedo"));
  EXPECT_FALSE(main_->Button(11)->isEnabled());
  EXPECT_FALSE(main_->Button(12)->isEnabled());
  EXPECT_TRUE(main_->PanelText(6).trimmed().isEmpty());
  EXPECT_TRUE(main_->PanelText(7).trimmed().isEmpty());
  main_->Button(11)->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].code, 'O');
}

// The instruction line dialog (F) and the compare contact dialog (=) open
// with the focus in their text box: what the user types goes there and
// Enter takes it.
TEST_F(DrawingTest, LineDialogsTakeTypedTextAtOnce) {
  struct Case {
    const char* name;
    Qt::Key key;
    const char* typed;
  } cases[] = {
      {"instruction line", Qt::Key_F, "MOV K1 D0"},
      {"compare contact", Qt::Key_Equal, "= D0 K5"},
  };
  // The instruction needs a contact before it.
  TypeNumberAndEnter(QStringLiteral("X1"));
  Key(Qt::Key_A);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString focused;
    WhenDialogOpens([&](QWidget* w) {
      QWidget* focus = w->focusWidget();
      ASSERT_NE(focus, nullptr);
      focused = QString::fromLatin1(focus->metaObject()->className());
      QTest::keyClicks(focus, QString::fromLatin1(c.typed));
      QTest::keyClick(focus, Qt::Key_Return);
    });
    Key(c.key);
    EXPECT_EQ(focused, "QLineEdit");
  }
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].instruction, "MOV K1 D0");
  EXPECT_EQ(ed_->ladder.udtContactCells[0][1].component, "=");
  EXPECT_EQ(ed_->ladder.udtContactCells[1][1].component, "D0");
  EXPECT_EQ(ed_->ladder.udtContactCells[2][1].component, "K5");
  EXPECT_TRUE(boxes_.boxes.isEmpty()) << boxes_.boxes.first().text.toStdString();
}

// Timer entry as a user types it: T into the empty number box shows the
// hint (also when an input method delivers the T); T0 and Enter without a set value is refused visibly (the reason
// pops up at the box, the hint comes back), and the dialog stays open
// until the set value is there.
TEST_F(DrawingTest, TimerEntryShowsTheHintAndTheRefusal) {
  TypeNumberAndEnter(QStringLiteral("X1"));
  Key(Qt::Key_A);
  bool hintAfterT = false, hintAfterT0 = false, hintAfterEnter = false, openAfterEnter = false;
  QString hint, reason;
  WhenDialogOpens([&](QWidget* w) {
    auto* dlg = qobject_cast<frmEntry_Out2*>(w);
    ASSERT_NE(dlg, nullptr) << w->metaObject()->className();
    QLineEdit* box = dlg->cboCompTypeNum->lineEdit();
    ASSERT_TRUE(box->text().isEmpty());
    // T comes as a desktop with an input method sends it.
    QInputMethodEvent typedT;
    typedT.setCommitString(QStringLiteral("T"));
    QApplication::sendEvent(box, &typedT);
    ASSERT_EQ(box->text(), "T");
    hintAfterT = dlg->txtToolTip->isVisible();
    hint = dlg->txtToolTip->toPlainText();
    QTest::keyClicks(box, QStringLiteral("0"));
    hintAfterT0 = dlg->txtToolTip->isVisible();
    QTest::keyClick(box, Qt::Key_Return);
    openAfterEnter = dlg->isVisible();
    hintAfterEnter = dlg->txtToolTip->isVisible();
    reason = QToolTip::isVisible() ? QToolTip::text() : QString();
    QTest::keyClicks(box, QStringLiteral(" K1"));
    QTest::keyClick(box, Qt::Key_Return);
  });
  Key(Qt::Key_T);
  EXPECT_TRUE(hintAfterT);
  EXPECT_EQ(hint, GetResText(kTextTimerCounterValueExample));
  EXPECT_FALSE(hintAfterT0);
  EXPECT_TRUE(openAfterEnter);
  EXPECT_TRUE(hintAfterEnter);
  EXPECT_EQ(reason, GetResText(kTextOutNeedsSettingValue));
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].operand, "T0");
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].instruction, "K1");
  EXPECT_TRUE(boxes_.boxes.isEmpty()) << boxes_.boxes.first().text.toStdString();
}

// Every editing key that changes the grid marks the project changed.
TEST_F(DrawingTest, EditingKeysMarkTheProjectChanged) {
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  const auto key = [this](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { Key(k, m); };
  const Case cases[] = {
      {"insert a row (Ctrl+Down)", [&] { CursorAt(0, 0); key(Qt::Key_Down, Qt::ControlModifier); }},
      {"delete a row (Ctrl+Up)", [&] { CursorAt(0, 1); key(Qt::Key_Up, Qt::ControlModifier); }},
      {"row below (Enter)", [&] { CursorAt(0, 0); key(Qt::Key_Return); }},
      {"backspace", [&] { CursorAt(2, 0); key(Qt::Key_Backspace); }},
      {"delete", [&] { CursorAt(1, 0); key(Qt::Key_Delete); }},
      {"branch (V)", [&] { CursorAt(1, 0); key(Qt::Key_V); }},
      {"line (H)", [&] { CursorAt(4, 6); key(Qt::Key_H); }},
      {"copy marked lines (Alt+L, Alt+Z)",
       [&] {
         CursorAt(0, 0);
         key(Qt::Key_L, Qt::AltModifier);
         key(Qt::Key_L, Qt::AltModifier);
         CursorAt(0, 4);
         key(Qt::Key_Z, Qt::AltModifier);
       }},
  };
  const auto grid = [this] {
    QStringList out;
    for (int r = 0; r < 20; ++r) {
      QString row;
      for (int c = 0; c < kLadderColumns; ++c) {
        const typLadderCell& cell = ed_->ladder.udtContactCells[c][r];
        row += QString::number(cell.code) + cell.component + u'/' + QString::number(cell.downLink) + u' ';
      }
      row += QString::number(ed_->ladder.udtOcfCells[r].code) + ed_->ladder.udtOcfCells[r].operand;
      out << row;
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Draw(QStringLiteral("X0 X1 ~ (Y0)\nX2 ~ (Y1)"));
    ed_->doc.blnModified = false;
    const QStringList before = grid();
    c.act();
    ASSERT_NE(grid(), before);
    EXPECT_TRUE(ed_->doc.blnModified);
  }
  EXPECT_TRUE(boxes_.boxes.isEmpty()) << boxes_.boxes.first().text.toStdString();
}

}  // namespace
