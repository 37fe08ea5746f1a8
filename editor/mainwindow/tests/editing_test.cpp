// The Edit menu of the main window driven offscreen: contacts, lines,
// branches and outputs through their dialogs, insert mode and quick entry
// switched from the menu, Insert a Horizontal Line; the grid and the
// instruction list it translates to are checked after each step.
#include <QTest>

#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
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
