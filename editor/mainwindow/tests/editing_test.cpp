// The Edit menu of the main window driven offscreen: contacts, lines,
// branches and outputs through their dialogs, insert mode and quick entry
// switched from the menu, Insert a Horizontal Line, the toolbar's element,
// Undo and Redo buttons and their tooltips; the grid and the instruction
// list it translates to are checked after each step.
#include <QInputDialog>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/tests/atmodal.h"
#include "editor/core/tests/qt_print.h"
#include "editor/core/textids.h"
#include "editor/editing/editstate.h"
#include "editor/entry/entrystate.h"
#include "editor/ladderview/frm16x12.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/mainwindow/tests/mainfixture.h"

namespace {

// The main window with the entry dialogs answered as a user would: OK with
// the operand the test gives next.
class EditingMain : public TwentyRowMain {
 public:
  using TwentyRowMain::TwentyRowMain;
  QString nextOperand;
  QStringList dialogs;

  bool RunContactDialog(const EntryRequest& r) override { return Answer("Contact", r, true); }
  bool RunOutputDialog(const EntryRequest& r) override { return Answer("Out2", r, false); }
  bool RunCoilDialog(const EntryRequest& r) override { return Answer("Coil", r, false); }

 private:
  bool Answer(const char* name, const EntryRequest& request, bool contact) {
    dialogs << QString::fromLatin1(name);
    Editor& e = editor();
    const int row = CursorGridRow(e);
    if (contact) {
      typLadderCell& cell = e.ladder.udtContactCells[e.view.intCursorCol][row];
      cell.code = request.elementCode;
      cell.component = nextOperand;
    } else {
      e.ladder.udtOcfCells[row].operand = nextOperand;
    }
    return true;
  }
  Editor& editor();
  friend class EditMenuTest;
  Editor* ed_ptr = nullptr;
};

class EditMenuTest : public MainFixture<EditingMain> {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    main_->ed_ptr = ed_.get();
  }
  QString Codes(int row) const {
    QString s;
    for (int c = 0; c < kLadderColumns; ++c) {
      const int16_t code = ed_->ladder.udtContactCells[c][row].code;
      s += code == 0 ? QChar(u'.') : QChar(code);
    }
    return s;
  }
};

}  // namespace

Editor& EditingMain::editor() { return *ed_ptr; }

TEST_F(EditMenuTest, ModesSwitchFromTheMenuAndShowInTheStatusBar) {
  EXPECT_TRUE(ed_->view.blnEditModes[0]);
  Click("mnuEditModeInsert");
  EXPECT_FALSE(ed_->view.blnEditModes[0]);
  main_->Timer1_Timer();
  EXPECT_EQ(main_->PanelText(3), GetResText(kTextOverwrite));
  Click("mnuEditModeQuick");
  EXPECT_TRUE(ed_->view.blnEditModes[1]);
  Click("mnuEditModeInsert");
  main_->Timer1_Timer();
  EXPECT_EQ(main_->PanelText(3), GetResText(kTextInsert));
}

TEST_F(EditMenuTest, ContactsBranchAndCoilThroughTheEditMenu) {
  Click("mnuEditModeInsert");  // overwrite
  CursorAt(0, 0);
  main_->nextOperand = QStringLiteral("X0");
  Click("mnuEditLadderContact_A");
  main_->nextOperand = QStringLiteral("X1");
  Click("mnuEditLadderContact_B");
  main_->nextOperand = QStringLiteral("Y0");
  Click("mnuEditLadder_Out");
  EXPECT_EQ(Codes(0), "ABHHHHHHHH");
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].code, 'O');
  EXPECT_EQ(main_->dialogs, QStringList({"Contact", "Contact", "Out2"}));
  EXPECT_EQ(Il(*ed_), QStringList({"LD X0", "ANI X1", "OUT Y0"}));

  // A parallel contact joined by a branch line.
  CursorAt(0, 1);
  main_->nextOperand = QStringLiteral("X2");
  Click("mnuEditLadderContact_A");
  CursorAt(1, 0);
  Click("mnuEditLadderBranch");
  EXPECT_EQ(ed_->ladder.udtContactCells[1][0].downLink, 2);
  EXPECT_EQ(ed_->ladder.udtContactCells[1][1].upLink, 1);
  EXPECT_EQ(Il(*ed_), IlOf(QStringLiteral("X0 /X1 ~ (Y0)\nX2 |.")));

  // Insert mode: a contact goes in front of X1.
  Click("mnuEditModeInsert");
  CursorAt(1, 0);
  main_->nextOperand = QStringLiteral("M3");
  Click("mnuEditLadderContact_A");
  EXPECT_EQ(Codes(0), "AABHHHHHHH");
  EXPECT_EQ(Il(*ed_), IlOf(QStringLiteral("X0 M3 /X1 ~ (Y0)\nX2 |.")));

  // Insert a Horizontal Line before the whole network.
  CursorAt(0, 0);
  Click("mnuInsertComponent");
  EXPECT_EQ(Codes(0), "HAABHHHHHH");
  EXPECT_EQ(Codes(1), "HA........");
  EXPECT_EQ(Il(*ed_), IlOf(QStringLiteral("- X0 M3 /X1 ~ (Y0)\n- X2 |.")));

  // Delete Branch takes the line away again.
  CursorAt(2, 0);
  Click("mnuEditLadderDelBranch");
  EXPECT_EQ(ed_->ladder.udtContactCells[2][0].downLink, 0);
  EXPECT_TRUE(ed_->doc.blnModified);
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

// Edit > Set Label: the user names the label in the label dialog; a page
// comment row goes in above the cursor's network and the page's tab shows
// the name. Cancelled, the dialog leaves the ladder as it was.
TEST_F(EditMenuTest, SetLabelAsksForTheNameAndAddsThePage) {
  ASSERT_NE(ShowLadderWindow(), nullptr);
  Draw(QStringLiteral("X0 ~ (Y0)\nX1 ~ (Y1)"));
  const auto tabs = [this] {
    QStringList texts;
    const QTabBar* bar = main_->LadderWindow()->SSTab1;
    for (int i = 0; i < bar->count(); ++i) texts << bar->tabText(i);
    return texts;
  };
  CursorAt(0, 1);
  {
    AtModal<QInputDialog> user([](QInputDialog& d) {
      EXPECT_EQ(d.windowTitle(), GetResText(kTextLabelEdit));
      EXPECT_EQ(d.labelText(), GetResText(kTextLabelName));
      d.setTextValue(QStringLiteral("PUMP"));
      d.accept();
    });
    Click("mnuBookmarkSet");
    EXPECT_EQ(user.shown, 1);
  }
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].instruction, QStringLiteral("CMT"));
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].operand, QStringLiteral("#PUMP"));
  EXPECT_EQ(ed_->ladder.udtOcfCells[2].operand, QStringLiteral("Y1"));
  EXPECT_TRUE(tabs().contains(QStringLiteral("PUMP"))) << tabs().join(u'|').toStdString();
  EXPECT_TRUE(ed_->doc.blnModified);

  ed_->doc.blnModified = false;
  CursorAt(0, 0);
  {
    AtModal<QInputDialog> user([](QInputDialog& d) { d.reject(); });
    Click("mnuBookmarkSet");
    EXPECT_EQ(user.shown, 1);
  }
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].operand, QStringLiteral("Y0"));
  EXPECT_FALSE(ed_->doc.blnModified);
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

TEST_F(EditMenuTest, QuickEntryFromTheMenu) {
  Click("mnuEditModeQuick");
  Click("mnuEditModeInsert");  // overwrite
  CursorAt(0, 2);
  Click("mnuEditLadderContact_A");
  Click("mnuEditLadderContact_H");
  Click("mnuEditLadderContact_I");
  Click("mnuEditLadder_Timer");
  EXPECT_EQ(Codes(2), "AHIHHHHHHH");
  EXPECT_EQ(ed_->ladder.udtOcfCells[2].code, 'O');
  EXPECT_EQ(ed_->ladder.udtOcfCells[2].operand, "T");
  CursorAt(10, 2);
  Click("mnuEditLadder_SET");
  EXPECT_EQ(ed_->ladder.udtOcfCells[2].code, 'U');
  EXPECT_EQ(ed_->ladder.udtOcfCells[2].instruction, "SET");
  EXPECT_TRUE(main_->dialogs.isEmpty());
  // Quick elements carry no operand; with the numbers filled in, the row
  // translates as drawn.
  ed_->ladder.udtContactCells[0][2].component = QStringLiteral("X7");
  ed_->ladder.udtOcfCells[2].operand = QStringLiteral("M7");
  EXPECT_EQ(Il(*ed_), IlOf(QStringLiteral("\n\nX7 - INV ~ [SET M7]")));
  // Without a project the menu says so.
  ed_->doc.strFileState.clear();
  Click("mnuEditLadderContact_A");
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, GetResText(kTextWorkAreaCreatedYet));
}

// The toolbar's element buttons enter their element at the cursor (quick
// entry: no dialog); its Undo takes the last entry back, its Redo puts it
// again.
TEST_F(EditMenuTest, ToolbarButtonsEnterTheirElements) {
  Click("mnuEditModeQuick");
  Click("mnuEditModeInsert");  // overwrite
  const auto cell = [this](int column, int row) {
    if (column < kLadderColumns) return QString(QChar(ed_->ladder.udtContactCells[column][row].code));
    const typLadderRow& out = ed_->ladder.udtOcfCells[row];
    return QStringLiteral("%1|%2|%3").arg(out.code == 0 ? QChar(u'.') : QChar(out.code), out.instruction, out.operand);
  };
  const struct {
    const char* key;
    int column, row;
    const char* entered;
  } cases[] = {
      {"Acontact", 0, 0, "A"},  {"STL", 0, 1, "S"},          {"Out_T", 10, 0, "O||T"},
      {"PLS", 10, 1, "U|PLS|"}, {"Function", 10, 2, "U|Function|"},
  };
  for (const auto& c : cases) {
    CursorAt(c.column, c.row);
    main_->tbToolBar_ButtonClick(QString::fromLatin1(c.key));
    EXPECT_EQ(cell(c.column, c.row), QString::fromLatin1(c.entered)) << c.key;
  }
  EXPECT_TRUE(main_->dialogs.isEmpty());
  main_->tbToolBar_ButtonClick(QStringLiteral("Undo"));
  EXPECT_EQ(cell(10, 2), QStringLiteral(".||"));
  EXPECT_EQ(cell(10, 1), QStringLiteral("U|PLS|"));
  main_->tbToolBar_ButtonClick(QStringLiteral("Redo"));
  EXPECT_EQ(cell(10, 2), QStringLiteral("U|Function|"));
}

// The tooltips of the Undo and Redo buttons name the edit they would take
// back or put again, refreshed when the pointer moves over the button (not
// on its left edge pixel).
TEST_F(EditMenuTest, UndoAndRedoTooltipsFollowThePointer) {
  main_->show();
  main_->resize(1200, 700);
  QApplication::processEvents();
  QWidget* undo = main_->tbToolBar->widgetForAction(main_->Button(11));
  QWidget* redo = main_->tbToolBar->widgetForAction(main_->Button(12));
  ASSERT_NE(undo, nullptr);
  ASSERT_NE(redo, nullptr);
  Click("mnuEditModeQuick");
  CursorAt(0, 0);
  Click("mnuEditLadderContact_A");
  const QString before = main_->Button(11)->toolTip();
  main_->tbToolBar_MouseMove(undo->x());  // the left edge pixel: no refresh
  EXPECT_EQ(main_->Button(11)->toolTip(), before);
  main_->tbToolBar_MouseMove(undo->x() + 1);
  const QString undoTip = main_->Button(11)->toolTip();
  EXPECT_NE(undoTip, before);
  EXPECT_TRUE(undoTip.startsWith(GetResText(kTextUndo) + QLatin1Char(' '))) << undoTip.toStdString();
  main_->tbToolBar_MouseMove(redo->x() + redo->width() / 2);
  EXPECT_EQ(main_->Button(12)->toolTip(), GetResText(kTextRedo));  // empty history: the text alone
  // Undone, the edit is what Redo would put again.
  Click("mnuUndo");
  main_->tbToolBar_MouseMove(redo->x() + redo->width() / 2);
  EXPECT_EQ(main_->Button(12)->toolTip(), GetResText(kTextRedo) + undoTip.mid(GetResText(kTextUndo).size()));
}

TEST_F(EditMenuTest, KeysOfTheLadderWindowEnterElements) {
  main_->LoadLadderWindowHidden(0);
  QWidget* ladder = main_->LadderWindow();
  ASSERT_NE(ladder, nullptr);
  Click("mnuEditModeQuick");
  Click("mnuEditModeInsert");  // overwrite
  CursorAt(0, 3);
  QTest::keyClick(ladder, Qt::Key_A);
  QTest::keyClick(ladder, Qt::Key_U, Qt::ShiftModifier);
  QTest::keyClick(ladder, Qt::Key_O);
  EXPECT_EQ(Codes(3), "APHHHHHHHH");
  EXPECT_EQ(ed_->ladder.udtOcfCells[3].code, 'O');
  CursorAt(2, 5);
  QTest::keyClick(ladder, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(ed_->ladder.udtContactCells[2][4].downLink, 2);
  EXPECT_EQ(ed_->ladder.udtContactCells[2][5].upLink, 1);
  QTest::keyClick(ladder, Qt::Key_Insert);
  EXPECT_TRUE(ed_->view.blnEditModes[0]);
}
